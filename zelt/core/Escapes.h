#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one JSON and the one XML escaper of the tree: the kit's XML model, the command-line
// framework's writers, the plug-in framework's writers and the JSON tree all append through
// these, each with the rules of its own form.
namespace zelt::core::escapes {

// JSON string content: quote and backslash get a backslash, control bytes their short form or
// \u00XX; well-formed UTF-8 passes whole, and a byte that starts no UTF-8 sequence is written as
// \u00XX of its value, so that nothing is lost and every reader accepts the text.
struct JsonRules {
    bool escapeSlash = false; // "/" as "\/"
    bool upperCaseHex = false; // \u001F rather than \u001f
};
void appendJson(std::string& out, std::string_view text, JsonRules rules = {});

// XML character data: "&", "<" and ">" as entities always; a byte that is not UTF-8, and a
// character XML 1.0 cannot carry, become U+FFFD; other characters pass unchanged.
struct XmlRules {
    bool quote = false; // '"' as &quot;
    bool apostrophe = false; // "'" as &apos;
    bool whitespaceReferences = false; // tab, line feed, carriage return as &#9; &#10; &#13;
    bool dropNul = false; // NUL left out rather than made U+FFFD
};
// Text content of an element.
inline constexpr XmlRules xmlText{};
// An attribute value: the quote and the three blanks a reader would otherwise turn into spaces.
inline constexpr XmlRules xmlAttribute{true, false, true, false};
void appendXml(std::string& out, std::string_view text, const XmlRules& rules);
// The length appendXml would add.
size_t xmlSize(std::string_view text, const XmlRules& rules);

} // namespace zelt::core::escapes
