#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CommandEntry.h"

namespace cli::framework {

// Where one piece of a command line lies: the index of the word it comes from and its bytes in
// that word. An "=" or "," piece is the separator's own byte.
struct LexerPiece {
    std::size_t word;
    std::size_t begin;
    std::size_t length;
};

// The pieces that the lexer classifies, in order: each word cut at its first "=" (which stands
// alone), then every part cut at its commas (each comma alone, empty texts dropped). One token of
// tokenize stands for each piece, unless tokenizing stops early.
std::vector<LexerPiece> splitIntoPieces(const std::vector<std::string>& words);

// A piece already lowered against a command's word, ignoring case: compared byte by byte, so that
// no lowered copy of every word of every command is made for every piece.
inline bool equalsLowered(std::string_view lowered, std::string_view word) {
    if (lowered.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lowerAscii(word[i]) != lowered[i]) {
            return false;
        }
    }
    return true;
}

// The same against a target or option name with "-" put in front when it lacks one, without
// making that name.
inline bool equalsLoweredDashed(std::string_view lowered, std::string_view name) {
    if (!name.empty() && name.front() == '-') {
        return equalsLowered(lowered, name);
    }
    return !lowered.empty() && lowered.front() == '-' && equalsLowered(lowered.substr(1), name);
}

// Splits the words of one command line at "=" and "," and classifies each piece against the
// command specifications of every registered command.
class Lexer {
public:
    // Reads target and option names (and option short names) with "-" put in front when they
    // lack it. The commands must outlive the lexer; a temporary list is kept by the lexer itself.
    explicit Lexer(const std::vector<CommandEntry>& commands);
    explicit Lexer(std::vector<CommandEntry>&& commands);
    // A copy would read the list its source kept.
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    std::vector<Token> tokenize(int argc, const char* const* argv) const;
    std::vector<Token> tokenize(const std::vector<std::string>& words) const;
    // The same over the words' pieces as splitIntoPieces cut them, so that a line is cut once
    // however often it is read.
    std::vector<Token> tokenize(const std::vector<std::string>& words, const std::vector<LexerPiece>& places) const;

private:
    std::vector<CommandEntry> owned;
    const std::vector<CommandEntry>* commands;
};

} // namespace cli::framework
