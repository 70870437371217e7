#pragma once

// Turns the words after the program name into typed tokens, guided by the registered
// specifications. Never rejects input: what makes no sense becomes a syntax error of the parser.

#include <string>
#include <vector>

#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/Token.h"

namespace plugin::cli {

using TokenList = std::vector<Token>;

namespace Lexer {

TokenList tokenize(const std::vector<std::string>& words, const CommandSpecList& specs);
// Value or Property for a plain word; sets propertiesStarted for Property.
TokenType classifyWord(const TokenList& tokens, const std::string& word, const CommandSpecList& specs,
                       bool& propertiesStarted);

} // namespace Lexer

} // namespace plugin::cli
