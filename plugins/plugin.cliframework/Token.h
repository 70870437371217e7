#pragma once

// One typed piece of the plug-in command line. The layout crosses to plug-ins: keep the fields.

#include <cstdint>
#include <string>

namespace plugin::cli {

enum TokenType : int32_t {
    UNKNOWN = 0,
    Value = 1,
    Verb = 2,
    Option = 3,
    Target = 4,
    Property = 5,
    Equal = 6,
    Comma = 7,
};

// The kind's name; the empty text for a number outside 0 to 7.
std::string tokenTypeToString(TokenType kind);

class Token {
public:
    Token() = default;
    Token(std::string text, TokenType kind) : kind(kind), text(std::move(text)) {}

    TokenType getType() const { return kind; }
    void setType(TokenType newKind) { kind = newKind; }
    std::string getText() const { return text; }
    const std::string& textRef() const { return text; }
    std::string getTypeName() const { return tokenTypeToString(kind); }

private:
    TokenType kind = UNKNOWN;
    std::string text;
};

} // namespace plugin::cli
