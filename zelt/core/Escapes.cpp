#include "zelt/core/Escapes.h"

#include <array>
#include <cstdint>

#include "zelt/core/Utf8.h"

namespace zelt::core::escapes {

namespace {

void appendCode(std::string& out, unsigned char byte, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    out += "\\u00";
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 15]);
}

// Length of each byte in the XML text form: 0 when left out, 1 when written as it is, else the
// length of its entity, character reference or U+FFFD; nonAscii for a byte that starts or
// continues a UTF-8 sequence, checked on its own. A table per set of rules, so that hex payloads
// of many MiB cost one load per byte.
using XmlLengths = std::array<uint8_t, 256>;
constexpr uint8_t nonAscii = 0xFF;

constexpr XmlLengths xmlLengths(const XmlRules& rules) {
    XmlLengths table{};
    for (int c = 0; c < 128; ++c) table[size_t(c)] = 1;
    for (int c = 128; c < 256; ++c) table[size_t(c)] = nonAscii;
    for (int c = 0; c < 0x20; ++c) table[size_t(c)] = 3; // U+FFFD
    table[size_t('\t')] = rules.whitespaceReferences ? 4 : 1;
    table[size_t('\n')] = rules.whitespaceReferences ? 5 : 1;
    table[size_t('\r')] = rules.whitespaceReferences ? 5 : 1;
    if (rules.dropNul) table[0] = 0;
    table[size_t('&')] = 5;
    table[size_t('<')] = 4;
    table[size_t('>')] = 4;
    if (rules.quote) table[size_t('"')] = 6;
    if (rules.apostrophe) table[size_t('\'')] = 6;
    return table;
}

const XmlLengths& lengthsFor(const XmlRules& rules) {
    // Sixteen sets of rules: every table is made once, at compile time.
    static constexpr std::array<XmlLengths, 16> tables = [] {
        std::array<XmlLengths, 16> all{};
        for (unsigned i = 0; i < 16; ++i) all[i] = xmlLengths({bool(i & 1), bool(i & 2), bool(i & 4), bool(i & 8)});
        return all;
    }();
    return tables[unsigned(rules.quote) | unsigned(rules.apostrophe) << 1 | unsigned(rules.whitespaceReferences) << 2 |
                  unsigned(rules.dropNul) << 3];
}

// 1 for a byte written as it is, else 0: an int, so that eight of them combine with & in one branch.
unsigned plain(const XmlLengths& lengths, const char* p) {
    return lengths[static_cast<unsigned char>(*p)] == 1 ? 1u : 0u;
}

// Skips the bytes written as they are; eight at a time (one branch) while all eight are.
const char* endOfPlainRun(const XmlLengths& t, const char* p, const char* end) {
    while (end - p >= 8 && (plain(t, p) & plain(t, p + 1) & plain(t, p + 2) & plain(t, p + 3) & plain(t, p + 4) &
                            plain(t, p + 5) & plain(t, p + 6) & plain(t, p + 7)))
        p += 8;
    while (p < end && plain(t, p)) ++p;
    return p;
}

// Length in the source of the non-ASCII character at p; keep tells whether it is written as it
// is. A byte that starts no UTF-8 sequence, or a character XML cannot carry, becomes U+FFFD.
size_t nonAsciiAt(const char* p, const char* end, bool& keep) {
    char32_t c;
    const size_t length = utf8::sequenceAt(std::string_view(p, size_t(end - p)), 0, c);
    keep = length != 0 && utf8::isXmlChar(c);
    return length == 0 ? 1 : length;
}

} // namespace

void appendJson(std::string& out, std::string_view text, JsonRules rules) {
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            char32_t point = 0;
            const size_t length = utf8::sequenceAt(text, i, point);
            if (length == 0) {
                appendCode(out, byte, rules.upperCaseHex);
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += rules.escapeSlash ? "\\/" : "/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20) appendCode(out, byte, rules.upperCaseHex);
            else out.push_back(static_cast<char>(byte));
        }
        ++i;
    }
}

size_t xmlSize(std::string_view text, const XmlRules& rules) {
    const XmlLengths& lengths = lengthsFor(rules);
    size_t size = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const uint8_t length = lengths[static_cast<unsigned char>(*p)];
        if (length != nonAscii) {
            size += length;
            ++p;
            continue;
        }
        bool keep;
        const size_t sequence = nonAsciiAt(p, end, keep);
        size += keep ? sequence : utf8::replacement.size();
        p += sequence;
    }
    return size;
}

void appendXml(std::string& out, std::string_view text, const XmlRules& rules) {
    const XmlLengths& lengths = lengthsFor(rules);
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* run = p;
        p = endOfPlainRun(lengths, p, end);
        out.append(run, size_t(p - run)); // long runs (hex payloads) go in one copy
        if (p == end) break;
        if (static_cast<unsigned char>(*p) >= 0x80) {
            bool keep;
            const size_t length = nonAsciiAt(p, end, keep);
            if (keep) {
                out.append(p, length);
            } else {
                out += utf8::replacement;
            }
            p += length;
            continue;
        }
        const auto c = static_cast<unsigned char>(*p++);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\t':
        case '\n':
        case '\r':
            out += "&#";
            if (c >= 10) out.push_back(char('0' + c / 10));
            out.push_back(char('0' + c % 10));
            out.push_back(';');
            break;
        default:
            if (c != 0 || !rules.dropNul) out += utf8::replacement; // a control character XML 1.0 cannot carry
        }
    }
}

} // namespace zelt::core::escapes
