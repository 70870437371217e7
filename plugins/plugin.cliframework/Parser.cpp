/*
 * Runs a state machine over the typed tokens and fills a Command with options, targets and
 * properties. Each round first acts on the current token, by opening a new part or adding a value
 * to the open one, and then picks the next state from the type of the following token. The
 * permitted transitions are the grammar: no state leads from targets back to options, or from
 * properties back to either. The first token that does not fit ends the parse with a syntax
 * result.
 */
#include "plugins/plugin.cliframework/Parser.h"

#include <unordered_set>

namespace plugin::cli {

namespace {

// Folds ASCII letters only, independent of the locale; other bytes must match exactly to count as
// a duplicate.
std::string folded(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

} // namespace

Parser::Parser(const TokenList& tokens) : tokens(tokens) {}

// After a failure the command may hold the parts read so far, so it is meaningful only when this
// returns true.
bool Parser::parse() {
    if (tokens.empty()) {
        result = std::make_shared<NoInputStatusResult>();
        return false;
    }
    if (tokens[0].getType() != Verb) {
        result = std::make_shared<InvalidCommandStatusResult>(tokens[0]);
        return false;
    }
    command = Command(tokens[0].getText());
    // A verb alone is a complete command, and the code below relies on tokens[1] being there.
    if (tokens.size() == 1) return true;

    // Names already in each list, folded: the duplicate test stays linear over long commands.
    std::unordered_set<std::string> seen[3];
    std::shared_ptr<CommandPart> current; // the part that values belong to
    State continueIn = State::Done; // the value state a comma list continues in
    State state;
    // A value, comma or equal sign cannot directly follow the verb, because no part is open yet to
    // take it.
    switch (tokens[1].getType()) {
    case Option:
        state = State::Option;
        break;
    case Target:
        state = State::Target;
        break;
    case Property:
        state = State::Property;
        break;
    default:
        result = std::make_shared<InvalidCommandStatusResult>(tokens[1]);
        return false;
    }

    for (size_t i = 1;; ++i) {
        const Token& token = tokens[i];
        // On entry.
        switch (state) {
        case State::Option:
        case State::Target:
        case State::Property: {
            const int listIndex = state == State::Option ? 0 : state == State::Target ? 1 : 2;
            CommandPartList& list = listIndex == 0   ? command.options
                                    : listIndex == 1 ? command.targets
                                                     : command.properties;
            // Each list has its own set, so the same name may be both an option and a target,
            // while -Output after -output is refused.
            if (!seen[listIndex].insert(folded(token.textRef())).second) {
                result = std::make_shared<DuplicateTokenStatusResult>(token);
                return false;
            }
            current = std::make_shared<CommandPart>(token.getText(), std::string());
            list.parts.push_back(current);
            break;
        }
        case State::OptionValue:
        case State::TargetValue:
        case State::PropertyValue:
            // A part is open here, because the value states are reached only by way of a name.
            // Later values of a comma list go to the same part.
            current->addValue(token.textRef());
            break;
        default:
            break;
        }
        const bool last = i + 1 == tokens.size();
        if (last) {
            // The command may end in any state but this one, where a property has its equal sign
            // and no value.
            if (state == State::Equals) {
                result = std::make_shared<InvalidCommandStatusResult>(token);
                return false;
            }
            return true;
        }
        const TokenType next = tokens[i + 1].getType();
        State following = State::Done;
        switch (state) {
        case State::Option:
            following = next == Value      ? State::OptionValue
                        : next == Option   ? State::Option
                        : next == Target   ? State::Target
                        : next == Property ? State::Property
                                           : State::Done;
            break;
        case State::OptionValue:
            following = next == Option     ? State::Option
                        : next == Target   ? State::Target
                        : next == Property ? State::Property
                        : next == Comma    ? State::Comma
                                           : State::Done;
            // Remembers where the list came from, since Comma serves several states. An option
            // with a,b passes through Option, OptionValue, Comma and OptionValue again, and its
            // part receives two values.
            if (following == State::Comma) continueIn = State::OptionValue;
            break;
        case State::Target:
            following = next == Value      ? State::TargetValue
                        : next == Target   ? State::Target
                        : next == Property ? State::Property
                                           : State::Done;
            break;
        case State::TargetValue:
            following = next == Target     ? State::Target
                        : next == Property ? State::Property
                        : next == Comma    ? State::Comma
                                           : State::Done;
            if (following == State::Comma) continueIn = State::TargetValue;
            break;
        case State::Property:
            following = next == Equal      ? State::Equals
                        : next == Comma    ? State::Comma
                        : next == Property ? State::Property
                                           : State::Done;
            // After a comma between bare property names a plain value has no owner; Done makes the
            // Comma state refuse it, and only another property may follow.
            if (following == State::Comma) continueIn = State::Done;
            break;
        case State::Equals:
            following = next == Value ? State::PropertyValue : State::Done;
            break;
        case State::PropertyValue:
            // A property takes a single value, so unlike the option and target values there is no
            // way to a comma from here.
            following = next == Property ? State::Property : State::Done;
            break;
        case State::Comma:
            following = next == Value ? continueIn : next == Property ? State::Property : State::Done;
            break;
        case State::Done:
            break;
        }
        // Done stands for "nothing fits" here; success is returned above, at the last token, and
        // never through this state.
        if (following == State::Done) {
            result = std::make_shared<InvalidCommandStatusResult>(token);
            return false;
        }
        state = following;
    }
}

} // namespace plugin::cli
