#include "zelt/core/xml/XmlElement.h"

#include <array>
#include <cstdint>

#include "zelt/core/Strings.h"
#include "zelt/core/Utf8.h"

namespace zelt::core::xml {

namespace {

// Length of each byte in the text form: 0 for NUL (dropped), 1 when written as it is, else the
// length of its entity or character reference. A table, so hex payloads of many MiB cost one load
// per byte.
constexpr std::array<uint8_t, 256> makeEscapedLengths() {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[size_t(c)] = 1;
    // XML 1.0 carries no control character but tab, line feed and carriage return: the others
    // become U+FFFD (three bytes), those three character references, so attributes keep them.
    for (int c = 1; c < 0x20; ++c) table[size_t(c)] = 3;
    table[size_t('\t')] = 4;  // &#9;
    table[size_t('\n')] = 5;  // &#10;
    table[size_t('\r')] = 5;  // &#13;
    table[0] = 0;
    // Bytes from 0x80 up start a UTF-8 sequence, checked on its own (plain() is false for them).
    for (int c = 0x80; c < 0x100; ++c) table[size_t(c)] = 1;
    table[size_t('&')] = 5;  // &amp;
    table[size_t('<')] = 4;  // &lt;
    table[size_t('>')] = 4;  // &gt;
    table[size_t('"')] = 6;  // &quot;
    table[size_t('\'')] = 6; // &apos;
    return table;
}
constexpr std::array<uint8_t, 256> escapedLengths = makeEscapedLengths();

uint8_t escapedLength(char c) { return escapedLengths[static_cast<unsigned char>(c)]; }

// 1 for a byte written as it is, else 0: an int, so that eight of them combine with & in one branch.
unsigned plain(const char* p) { return escapedLength(*p) == 1 && static_cast<unsigned char>(*p) < 0x80 ? 1u : 0u; }

// Length in the source of the non-ASCII character at p; keep tells whether it is written as it
// is. A byte that starts no UTF-8 sequence, or a character XML cannot carry, becomes U+FFFD.
size_t nonAsciiAt(const char* p, const char* end, bool& keep) {
    char32_t c;
    const size_t length = utf8::sequenceAt(std::string_view(p, size_t(end - p)), 0, c);
    keep = length != 0 && utf8::isXmlChar(c);
    return length == 0 ? 1 : length;
}

// Skips the bytes written as they are; eight at a time (one branch) while all eight are.
const char* endOfPlainRun(const char* p, const char* end) {
    while (end - p >= 8 && (plain(p) & plain(p + 1) & plain(p + 2) & plain(p + 3) & plain(p + 4) & plain(p + 5) &
                            plain(p + 6) & plain(p + 7)))
        p += 8;
    while (p < end && plain(p)) ++p;
    return p;
}

} // namespace

size_t escapedSize(const std::string& value) {
    size_t size = 0;
    const char* p = value.data();
    const char* end = p + value.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            size += escapedLength(*p++);
            continue;
        }
        bool keep;
        const size_t length = nonAsciiAt(p, end, keep);
        size += keep ? length : utf8::replacement.size();
        p += length;
    }
    return size;
}

void appendEscaped(std::string& out, const std::string& value) {
    const char* p = value.data();
    const char* end = p + value.size();
    while (p < end) {
        const char* run = p;
        p = endOfPlainRun(p, end);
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
        unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
        case 0: break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\t':
        case '\n':
        case '\r':
            out += "&#";
            if (c >= 10) out.push_back(char('0' + c / 10));
            out.push_back(char('0' + c % 10));
            out.push_back(';');
            break;
        default: out += utf8::replacement; // a control character XML 1.0 cannot carry
        }
    }
}

std::string XmlElement::write() const {
    std::string out;
    out.reserve(textSize());
    writeTo(out);
    return out;
}

XmlElement::Elements XmlElement::find(const std::string& tag, const std::string& key, const std::string& value,
                                      int depth) const {
    Elements found;
    collect(tag, key, value, depth, found);
    return found;
}

bool XmlElement::isEmpty() const { return attributes_.empty(); }

std::string XmlElement::getAttribute(const std::string& key) const {
    auto it = attributes_.find(key);
    return it == attributes_.end() ? std::string() : it->second;
}

void XmlElement::setAttribute(const std::string& key, std::string value) {
    if (attributes_.empty()) attributes_.reserve(4);  // most elements have up to four
    attributes_.insert_or_assign(key, std::move(value));
}

bool XmlElement::matches(const std::string& tag, const std::string& key, const std::string& value) const {
    if (!tag.empty() && tag != tag_) return false;
    if (key.empty()) return true;
    auto it = attributes_.find(key);
    return it == attributes_.end() ? value.empty() : it->second == value;
}

void XmlElement::writeOpening(std::string& out) const {
    out.push_back('<');
    out += tag_;
    for (const auto& [key, value] : attributes_) {
        out.push_back(' ');
        out += key;
        out += "=\"";
        appendEscaped(out, value);
        out.push_back('"');
    }
}

size_t XmlElement::openingSize() const {
    size_t size = 1 + tag_.size();
    for (const auto& [key, value] : attributes_) size += key.size() + 4 + escapedSize(value);
    return size;
}

} // namespace zelt::core::xml

namespace zelt::core {

std::string Strings::toString(const xml::XmlElement& element) {
    static constexpr const char declaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    std::string out;
    out.reserve(sizeof declaration - 1 + element.textSize());
    out.append(declaration, sizeof declaration - 1);
    element.writeTo(out);
    return out;
}

} // namespace zelt::core
