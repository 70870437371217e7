#include "zelt/core/xml/XmlElement.h"

#include <array>
#include <cstdint>

#include "zelt/core/Escapes.h"
#include "zelt/core/Strings.h"
#include "zelt/core/Utf8.h"

namespace zelt::core::xml {

namespace {
// The XML model writes every special character as a reference, in text and attributes alike, and
// leaves NUL out.
constexpr escapes::XmlRules modelRules{true, true, true, true};
} // namespace

size_t escapedSize(const std::string& value) { return escapes::xmlSize(value, modelRules); }

void appendEscaped(std::string& out, const std::string& value) { escapes::appendXml(out, value, modelRules); }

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
    if (attributes_.empty()) attributes_.reserve(4); // most elements have up to four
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
