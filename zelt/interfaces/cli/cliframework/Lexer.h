#pragma once

#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

namespace cli::framework {

// Splits the words of one command line at "=" and "," and classifies each piece against the
// specifications of every registered command.
class Lexer {
public:
    // Keeps its own copy of the commands, with "-" put in front of target and option names
    // (and option short names) that lack it.
    explicit Lexer(const std::vector<CommandEntry>& commands);

    std::vector<Token> tokenize(int argc, const char* const* argv) const;
    std::vector<Token> tokenize(const std::vector<std::string>& words) const;

private:
    std::vector<CommandEntry> commands;
};

} // namespace cli::framework
