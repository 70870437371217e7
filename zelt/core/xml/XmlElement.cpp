#include "zelt/core/xml/XmlElement.h"

#include <cstring>

#include "zelt/core/Strings.h"

namespace zelt::core::xml {

namespace {

// Length of the replacement of each byte: 0 for NUL (dropped), 1 when kept.
constexpr size_t replacementSize(unsigned char c) {
    switch (c) {
    case 0: return 0;
    case '&': return 5;  // &amp;
    case '<': case '>': return 4;
    case '"': case '\'': return 6;
    default: return c < 0x20 ? (c < 10 ? 4 : 5) : 1; // &#N; / &#NN;
    }
}

bool plain(unsigned char c) { return c >= 0x20 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\''; }

} // namespace

size_t escapedSize(const std::string& value) {
    size_t size = 0;
    for (char c : value) size += replacementSize(static_cast<unsigned char>(c));
    return size;
}

void appendEscaped(std::string& out, const std::string& value) {
    const char* p = value.data();
    const char* end = p + value.size();
    while (p < end) {
        const char* run = p;
        while (p < end && plain(static_cast<unsigned char>(*p))) ++p;
        out.append(run, size_t(p - run)); // long runs (hex payloads) go in one copy
        if (p == end) break;
        unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
        case 0: break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            out += "&#";
            if (c >= 10) out.push_back(char('0' + c / 10));
            out.push_back(char('0' + c % 10));
            out.push_back(';');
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
