#include "zelt/interfaces/cli/cliframework/Parser.h"

#include <cstddef>
#include <utility>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/FrameworkInternal.h"
#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {

const char* const UNIT = "zelt/interfaces/cli/cliframework/Parser";

bool isLast(int index, const std::vector<Token>& tokens) {
    return static_cast<std::size_t>(index) + 1 >= tokens.size();
}

} // namespace

std::unique_ptr<ResultBase> Parser::parse(const std::vector<Token>& tokens, std::vector<CommandEntry>& commands) {
    CLI_TRACE_SCOPE(UNIT);
    candidates = &commands;
    return parse(tokens);
}

std::unique_ptr<ResultBase> Parser::parse(const std::vector<Token>& tokens) {
    CLI_TRACE_SCOPE(UNIT);
    initialize();
    std::unique_ptr<ResultBase> result;
    if (tokens.empty()) {
        auto error = std::make_unique<NoInputErrorResult>();
        if (candidates != nullptr) {
            std::vector<CommandSpec> all;
            all.reserve(candidates->size());
            for (const CommandEntry& entry : *candidates) {
                all.push_back(entry.spec);
            }
            error->setPotentialCommands(all);
        }
        result = std::move(error);
    } else if (tokens.front().type != TokenType::Verb) {
        result = std::make_unique<ParseErrorResult>(tokens.front());
    } else {
        parsed.verb = tokens.front().text;
        filterOnVerb(tokens.front().text);
        // "help -help ..." asks for help on the help command's own words: skip the option.
        int start = 1;
        if (tokens.size() > 2 && tokens[0].text == VERB_HELP && tokens[1].text == OPTION_HELP.name) {
            start = 2;
        }
        if (tokens.size() > 1) {
            const Token& first = tokens[static_cast<std::size_t>(start)];
            if (first.type == TokenType::Target) {
                result = runStates(State::Target, start, tokens);
            } else if (first.type == TokenType::Property) {
                result = runStates(State::Property, start, tokens);
            } else if (first.type == TokenType::Option) {
                result = runStates(State::Option, start, tokens);
            } else {
                result = rejectAll(first);
            }
        }
        // Options are filtered last, after every target and property; "-help" and "-output"
        // are accepted by every command and never narrow the list.
        if (!result) {
            for (const auto& entry : parsed.options) {
                if (entry.first == OPTION_HELP.name || entry.first == OPTION_OUTPUT.name) {
                    continue;
                }
                const Token option{entry.first, TokenType::Option};
                if (!filterOn(option)) {
                    auto error = std::make_unique<ParseErrorResult>(option);
                    error->setPotentialCommands(removedCommands);
                    result = std::move(error);
                    break;
                }
            }
        }
    }
    if (result) {
        fixOutputOption(tokens);
    }
    return result;
}

// An error is printed in the form the line asked for, as far as the line could be read: the
// value stored for "-output", or else nvmxml when that word follows an "-output" option.
void Parser::fixOutputOption(const std::vector<Token>& tokens) {
    std::string& output = parsed.options[OPTION_OUTPUT.name];
    if (!output.empty()) {
        return;
    }
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.type == TokenType::Option &&
            (token.text == OPTION_OUTPUT.name || token.text == OPTION_OUTPUT.shortName) &&
            stringsIEqual(tokens[i + 1].text, OUTPUT_TYPE_NVMXML)) {
            output = OUTPUT_TYPE_NVMXML;
        }
    }
}

void Parser::initialize() {
    CLI_TRACE_SCOPE(UNIT);
    parsed.verb.clear();
    parsed.options.clear();
    parsed.targets.clear();
    parsed.properties.clear();
    removedCommands.clear();
}

ParsedCommand Parser::getParsedCommand() const {
    CLI_TRACE_SCOPE(UNIT);
    return parsed;
}

void Parser::filterOnVerb(const std::string& verb) {
    CLI_TRACE_SCOPE(UNIT);
    if (candidates == nullptr) {
        return;
    }
    detail::traceLine("Filtering on verb", ": ", verb);
    detail::eraseCandidatesFromBack(*candidates, removedCommands, [&verb](const CommandEntry& entry) {
        return stringsIEqual(entry.spec.verb, verb);
    });
}

bool Parser::filterOn(const Token& token) {
    CLI_TRACE_SCOPE(UNIT);
    if (candidates == nullptr) {
        return true;
    }
    removedCommands.clear();
    detail::traceLine("Filtering on ", tokenTypeToString(token.type), ": ", token.text);
    detail::eraseCandidatesFromBack(*candidates, removedCommands, [&token](CommandEntry& entry) {
        std::vector<CommandSpecPart>* parts = getCommandPart(token.type, entry.spec);
        if (parts == nullptr) {
            detail::traceLine("filterOn only accepts Token Types Target, Property, and Options, but '", token.text,
                              "' is type: ", tokenTypeToString(token.type));
            return true;
        }
        for (CommandSpecPart& part : *parts) {
            if (stringsIEqual(part.name, token.text)) {
                part.given = true;
                return true;
            }
        }
        return false;
    });
    return !candidates->empty();
}

void Parser::eraseAllRemainingCommands() {
    CLI_TRACE_SCOPE(UNIT);
    if (candidates == nullptr) {
        return;
    }
    removedCommands.clear();
    removedCommands.reserve(candidates->size());
    for (std::size_t i = candidates->size(); i-- > 0;) {
        removedCommands.push_back(std::move((*candidates)[i].spec));
    }
    candidates->clear();
}

std::unique_ptr<ResultBase> Parser::rejectAll(const Token& token) {
    auto error = std::make_unique<ParseErrorResult>(token);
    eraseAllRemainingCommands();
    error->setPotentialCommands(removedCommands);
    return error;
}

std::unique_ptr<ResultBase> Parser::runStates(State first, int index, const std::vector<Token>& tokens) {
    State state = first;
    while (state != State::Done) {
        State next = State::Done;
        std::unique_ptr<ResultBase> result = enterState(state, index, tokens, next);
        if (result) {
            return result;
        }
        state = next;
        ++index;
    }
    return nullptr;
}

std::unique_ptr<ResultBase> Parser::enterState(State state, int index, const std::vector<Token>& tokens, State& next) {
    switch (state) {
    case State::Option:
        return stateOption(index, tokens, next);
    case State::OptionValue:
        return stateOptionValue(index, tokens, next);
    case State::Target:
        return stateTarget(index, tokens, next);
    case State::TargetValue:
        return stateTargetValue(index, tokens, next);
    case State::Property:
        return stateProperty(index, tokens, next);
    case State::PropertyValue:
        return statePropertyValue(index, tokens, next);
    case State::Equals:
        return stateEquals(index, tokens, next);
    case State::OptionComma:
        return stateComma(index, tokens, TokenType::Option, next);
    case State::TargetComma:
        return stateComma(index, tokens, TokenType::Target, next);
    case State::Done:
        break;
    }
    return nullptr;
}

std::unique_ptr<ResultBase> Parser::moveOn(int index, const std::vector<Token>& tokens,
                                           std::initializer_list<Transition> allowed, State& next) {
    next = State::Done;
    if (isLast(index, tokens)) {
        return nullptr;
    }
    const Token& following = tokens[static_cast<std::size_t>(index) + 1];
    for (const Transition& transition : allowed) {
        if (transition.type == following.type) {
            next = transition.state;
            return nullptr;
        }
    }
    return rejectAll(following);
}

std::unique_ptr<ResultBase> Parser::stateOption(int index, const std::vector<Token>& tokens, State& next) {
    CLI_TRACE_SCOPE(UNIT);
    const Token& token = tokens[static_cast<std::size_t>(index)];
    currentOption = token.text;
    if (!parsed.options.emplace(token.text, std::string()).second) {
        return std::make_unique<DuplicateTokenErrorResult>(token);
    }
    return moveOn(index, tokens,
                  {{TokenType::Option, State::Option},
                   {TokenType::Value, State::OptionValue},
                   {TokenType::Property, State::OptionValue},
                   {TokenType::Target, State::Target}},
                  next);
}

std::unique_ptr<ResultBase> Parser::stateOptionValue(int index, const std::vector<Token>& tokens, State& next) {
    CLI_TRACE_SCOPE(UNIT);
    parsed.options[currentOption] += tokens[static_cast<std::size_t>(index)].text;
    return moveOn(index, tokens,
                  {{TokenType::Option, State::Option},
                   {TokenType::Target, State::Target},
                   {TokenType::Property, State::Property},
                   {TokenType::Comma, State::OptionComma}},
                  next);
}

std::unique_ptr<ResultBase> Parser::stateTarget(int index, const std::vector<Token>& tokens, State& next) {
    CLI_TRACE_SCOPE(UNIT);
    const Token& token = tokens[static_cast<std::size_t>(index)];
    currentTarget = token.text;
    if (!parsed.targets.emplace(token.text, std::string()).second) {
        return std::make_unique<DuplicateTokenErrorResult>(token);
    }
    if (!filterOn(token)) {
        auto error = std::make_unique<ParseErrorResult>(token);
        error->setPotentialCommands(removedCommands);
        return error;
    }
    return moveOn(index, tokens,
                  {{TokenType::Target, State::Target},
                   {TokenType::Property, State::Property},
                   {TokenType::Value, State::TargetValue}},
                  next);
}

std::unique_ptr<ResultBase> Parser::stateTargetValue(int index, const std::vector<Token>& tokens, State& next) {
    CLI_TRACE_SCOPE(UNIT);
    parsed.targets[currentTarget] += tokens[static_cast<std::size_t>(index)].text;
    return moveOn(index, tokens,
                  {{TokenType::Property, State::Property},
                   {TokenType::Comma, State::TargetComma},
                   {TokenType::Target, State::Target}},
                  next);
}

std::unique_ptr<ResultBase> Parser::stateProperty(int index, const std::vector<Token>& tokens, State& next) {
    CLI_TRACE_SCOPE(UNIT);
    const Token& token = tokens[static_cast<std::size_t>(index)];
    currentProperty = token.text;
    if (!parsed.properties.emplace(token.text, std::string()).second) {
        auto error = std::make_unique<DuplicateTokenErrorResult>(token);
        eraseAllRemainingCommands();
        error->setPotentialCommands(removedCommands);
        return error;
    }
    if (!filterOn(token)) {
        auto error = std::make_unique<ParseErrorResult>(token);
        error->setPotentialCommands(removedCommands);
        return error;
    }
    return moveOn(index, tokens, {{TokenType::Property, State::Property}, {TokenType::Equal, State::Equals}}, next);
}

std::unique_ptr<ResultBase> Parser::stateEquals(int index, const std::vector<Token>& tokens, State& next) {
    CLI_TRACE_SCOPE(UNIT);
    if (isLast(index, tokens)) {
        next = State::Done;
        return rejectAll(tokens[static_cast<std::size_t>(index)]);
    }
    // Any word may stand after "=", even one that names another part.
    return moveOn(index, tokens,
                  {{TokenType::Unknown, State::PropertyValue},
                   {TokenType::Value, State::PropertyValue},
                   {TokenType::Verb, State::PropertyValue},
                   {TokenType::Option, State::PropertyValue},
                   {TokenType::Target, State::PropertyValue},
                   {TokenType::Property, State::PropertyValue}},
                  next);
}

std::unique_ptr<ResultBase> Parser::statePropertyValue(int index, const std::vector<Token>& tokens, State& next) {
    CLI_TRACE_SCOPE(UNIT);
    parsed.properties[currentProperty] = tokens[static_cast<std::size_t>(index)].text;
    return moveOn(index, tokens, {{TokenType::Property, State::Property}}, next);
}

std::unique_ptr<ResultBase> Parser::stateComma(int index, const std::vector<Token>& tokens, TokenType list,
                                               State& next) {
    CLI_TRACE_SCOPE(UNIT);
    const State item = list == TokenType::Option ? State::OptionValue : State::TargetValue;
    std::unique_ptr<ResultBase> result =
        moveOn(index, tokens, {{TokenType::Value, item}, {TokenType::Property, item}}, next);
    if (!result && next != State::Done) {
        std::string& value = list == TokenType::Option ? parsed.options[currentOption] : parsed.targets[currentTarget];
        value += ",";
    }
    return result;
}

std::unique_ptr<ResultBase> Parser::checkValues(const CommandSpec& spec) const {
    std::unique_ptr<ResultBase> result = checkPartValues(spec.options, parsed.options, TokenType::Option);
    if (!result) {
        result = checkPartValues(spec.targets, parsed.targets, TokenType::Target);
    }
    if (!result) {
        result = checkPartValues(spec.properties, parsed.properties, TokenType::Property);
    }
    return result;
}

std::unique_ptr<ResultBase> Parser::checkPartValues(const std::vector<CommandSpecPart>& parts,
                                                    const std::map<std::string, std::string>& values,
                                                    TokenType kind) const {
    for (const CommandSpecPart& part : parts) {
        const auto found = values.find(part.name);
        if (found == values.end()) {
            continue;
        }
        if (part.valueRequired && found->second.empty()) {
            return std::make_unique<SyntaxErrorMissingValueResult>(kind, part.name);
        }
        if (part.noValue && !found->second.empty()) {
            return std::make_unique<SyntaxErrorBadValueResult>(kind, part.name, found->second);
        }
    }
    return nullptr;
}

} // namespace cli::framework
