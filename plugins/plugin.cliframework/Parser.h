#pragma once

// Parses the token list into a Command, or into the syntax error that names the offending token.
// Grammar: the verb; options, each with an optional value list; targets likewise; then properties,
// bare, in a comma list of names, or with "=" and one value.

#include <memory>

#include "plugins/plugin.cliframework/Command.h"
#include "plugins/plugin.cliframework/Lexer.h"
#include "plugins/plugin.cliframework/StatusResult.h"

namespace plugin::cli {

class Parser {
public:
    explicit Parser(const TokenList& tokens);

    // True when the tokens form a command; false with the syntax result set otherwise. Runs as a
    // loop over the states, so the stack depth does not grow with the number of tokens.
    bool parse();
    const Command& getCommand() const { return command; }
    std::shared_ptr<SyntaxStatusResult> getResult() const { return result; }

private:
    enum class State { Option, OptionValue, Target, TargetValue, Property, Equals, PropertyValue, Comma, Done };

    std::shared_ptr<SyntaxStatusResult> result;
    TokenList tokens;
    Command command;
};

} // namespace plugin::cli
