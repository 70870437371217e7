#include "zelt/core/Utf8.h"

namespace zelt::core::utf8 {

size_t sequenceAt(std::string_view text, size_t position, char32_t& codePoint) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[position + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length;
    char32_t value;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - position < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(i);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

bool isValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        const size_t length = sequenceAt(text, i, c);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

bool isPrintable(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        const size_t length = sequenceAt(text, i, c);
        if (length == 0 || c < 0x20 || c == 0x7F) return false;
        i += length;
    }
    return true;
}

bool isXmlNameStart(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isXmlNameChar(char32_t c) {
    return isXmlNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

void appendXmlName(std::string& out, std::string_view name) {
    if (name.empty()) {
        out += '_';
        return;
    }
    for (size_t i = 0; i < name.size();) {
        char32_t c = 0;
        const size_t length = sequenceAt(name, i, c);
        if (length == 0) {
            out += '_';
            ++i;
            continue;
        }
        if (i == 0 && !isXmlNameStart(c) && isXmlNameChar(c)) out += '_';
        // A colon is a name character, but a reader that knows namespaces takes it for a prefix
        // that no declaration binds.
        if (isXmlNameChar(c) && c != ':') {
            out.append(name.substr(i, length));
        } else {
            out += '_';
        }
        i += length;
    }
}

} // namespace zelt::core::utf8
