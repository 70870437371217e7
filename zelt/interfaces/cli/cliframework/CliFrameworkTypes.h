#pragma once

// Tokens, the parsed command line and the small text helpers shared by the
// lexer, the parser, the help writers and the result writers.

#include <map>
#include <string>
#include <vector>

namespace cli::framework {

// The numeric values are part of the contract: the parser and the command
// execution pass them around as plain integers (3, 4 and 5 pick a command's
// option, target and property lists).
enum TokenType : int {
    Unknown = 0,
    Value = 1,
    Verb = 2,
    Option = 3,
    Target = 4,
    Property = 5,
    Equal = 6,
    Comma = 7,
};

struct Token {
    std::string text;
    TokenType type = Unknown;
};

// What one command line said: the verb and the given options, targets and
// properties, each mapped to its value text (empty when given without one).
// Keys compare byte-wise, so look-ups are case-sensitive.
struct ParsedCommand {
    std::string verb;
    std::map<std::string, std::string> options;
    std::map<std::string, std::string> targets;
    std::map<std::string, std::string> properties;
};

// ASCII lowering of one byte; bytes from 128 up are returned unchanged.
inline char lowerAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<char>(u - 'A' + 'a') : c;
}

// Copy of the text with the ASCII letters A to Z lowered; every other byte,
// including those from 128 up, is kept.
std::string toLower(const std::string& text);

// Copy without leading and trailing blanks (space and tab only).
std::string trim(const std::string& text);

// Equal ignoring ASCII letter case; texts of different length are never equal.
bool stringsIEqual(const std::string& a, const std::string& b);

// Decimal number without plus sign or exponent and without a superfluous
// leading zero ("0", "-42", "3.14"); with allowHex also "0x" followed by
// hexadecimal digits. Every accepted decimal text is a valid JSON number.
bool stringIsNumeric(const std::string& text, bool allowHex);

// "UNKNOWN", "Value", "Verb", "Option", "Target", "Property", "Equal",
// "Comma"; the empty text for any other value.
std::string tokenTypeToString(TokenType type);

// Splits at every separator; each piece is trimmed and kept even when empty,
// so k separators give k + 1 pieces. A null text counts as the empty text.
std::vector<std::string> splitString(const char* text, char separator);

bool containsKey(const std::string& key, const std::map<std::string, std::string>& map);
bool containsKey(const std::map<std::string, std::string>& map, const std::string& key);

// The mapped text, or the empty text when the key is absent.
std::string valueOf(const std::string& key, const std::map<std::string, std::string>& map);
std::string valueOf(const std::map<std::string, std::string>& map, const std::string& key);

} // namespace cli::framework
