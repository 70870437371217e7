#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CommandEntry.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

// Parses the tokens of one command line with the grammar
// "<verb>[<options>][<targets>][<properties>]", narrowing the candidate list in place to the
// commands that accept what was given and marking the parts that were named.
class Parser {
public:
    Parser() = default;

    // Null when the line parsed; otherwise a new syntax error result, owned by the caller. The
    // candidate list must outlive the parser.
    std::unique_ptr<ResultBase> parse(const std::vector<Token>& tokens, std::vector<CommandEntry>& commands);
    std::unique_ptr<ResultBase> parse(const std::vector<Token>& tokens);

    void initialize();
    ParsedCommand getParsedCommand() const;

    void filterOnVerb(const std::string& verb);
    bool filterOn(const Token& token);
    void eraseAllRemainingCommands();

    // The given parts of the chosen command held against their value flags: options first,
    // then targets, then properties; null when every part passes.
    std::unique_ptr<ResultBase> checkValues(const CommandSpec& spec) const;
    std::unique_ptr<ResultBase> checkPartValues(const std::vector<CommandSpecPart>& parts,
                                                const std::map<std::string, std::string>& values, TokenType kind) const;

private:
    // The states of the grammar. They hand the next token on through a loop rather than by
    // calling each other, so that a long command line cannot exhaust the stack.
    enum class State {
        Done,
        Option,
        OptionValue,
        Target,
        TargetValue,
        Property,
        PropertyValue,
        Equals,
        OptionComma,
        TargetComma
    };

    std::unique_ptr<ResultBase> runStates(State first, int index, const std::vector<Token>& tokens);
    std::unique_ptr<ResultBase> enterState(State state, int index, const std::vector<Token>& tokens, State& next);

    std::unique_ptr<ResultBase> stateOption(int index, const std::vector<Token>& tokens, State& next);
    std::unique_ptr<ResultBase> stateOptionValue(int index, const std::vector<Token>& tokens, State& next);
    std::unique_ptr<ResultBase> stateTarget(int index, const std::vector<Token>& tokens, State& next);
    std::unique_ptr<ResultBase> stateTargetValue(int index, const std::vector<Token>& tokens, State& next);
    std::unique_ptr<ResultBase> stateProperty(int index, const std::vector<Token>& tokens, State& next);
    std::unique_ptr<ResultBase> statePropertyValue(int index, const std::vector<Token>& tokens, State& next);
    std::unique_ptr<ResultBase> stateEquals(int index, const std::vector<Token>& tokens, State& next);
    std::unique_ptr<ResultBase> stateComma(int index, const std::vector<Token>& tokens, TokenType list, State& next);

    // The next token's type picks the next state from the allowed pairs; any other type is a
    // parse error at that token, after which no candidate remains.
    struct Transition {
        TokenType type;
        State state;
    };
    std::unique_ptr<ResultBase> moveOn(int index, const std::vector<Token>& tokens,
                                       std::initializer_list<Transition> allowed, State& next);
    std::unique_ptr<ResultBase> rejectAll(const Token& token);
    void fixOutputOption(const std::vector<Token>& tokens);

    std::vector<CommandEntry>* candidates = nullptr;
    ParsedCommand parsed;
    std::string currentProperty;
    std::string currentOption;
    std::string currentTarget;
    std::vector<CommandSpec> removedCommands;
};

} // namespace cli::framework
