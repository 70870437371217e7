#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelt::core::utf8 {

// U+FFFD, written in place of bytes that are not UTF-8 and of characters a form cannot carry.
inline constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Length (1 to 4) of the well-formed UTF-8 sequence that starts at text[position], with its code
// point in codePoint; 0 when the bytes there are not one (overlong forms, surrogates and code
// points above U+10FFFF included). position must lie inside the text.
size_t sequenceAt(std::string_view text, size_t position, char32_t& codePoint);

// A character that an XML 1.0 document may hold: tab, line feed, carriage return, U+0020 to
// U+D7FF, U+E000 to U+FFFD and U+10000 to U+10FFFF.
constexpr bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// True when every byte belongs to a well-formed UTF-8 sequence.
bool isValid(std::string_view text);

// True when the text is valid UTF-8 and holds no control character (below U+0020, or U+007F).
bool isPrintable(std::string_view text);

// The characters of a valid XML name start and of the rest of a name (the colon included).
bool isXmlNameStart(char32_t c);
bool isXmlNameChar(char32_t c);

// Appends the text as a valid XML name that needs no namespace: a character that no name may hold,
// and the colon, becomes "_", and "_" goes in front of a first character that may only stand
// later in a name (a digit, "-", "."); the empty text gives "_". A valid name without a colon is
// appended unchanged.
void appendXmlName(std::string& out, std::string_view name);

} // namespace zelt::core::utf8
