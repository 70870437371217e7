#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <boost/container/flat_map.hpp>

#include "zelt/core/xml/XmlNames.h"

namespace zelt::core::xml {

// The base of the XML tree: a tag and attributes (written in key order). The text form has no
// white space: "<Tag key=\"value\"...>" children "</Tag>", or "<Tag .../>" for a property.
class XmlElement {
public:
    using Elements = std::vector<std::unique_ptr<XmlElement>>;
    // Key order, as a map has it, kept in one array: an element has a handful of attributes, and a
    // tree of thousands of elements would otherwise allocate a node for each attribute.
    using Attributes = boost::container::flat_map<std::string, std::string>;

    virtual ~XmlElement() = default;
    // The text form, written into one string reserved to its final size.
    virtual std::string write() const;
    // Deep copies of the matching elements. A match has the tag (empty: any) and the attribute key
    // with exactly the value (empty key: any; an absent attribute reads as ""). A Property tests
    // itself at any depth; an Object, List or Message finds nothing at depth 0, and at depth d tests
    // itself, then its Objects, Lists and Properties in that order with depth d - 1.
    virtual Elements find(const std::string& tag, const std::string& key, const std::string& value, int depth) const;
    // A new deep copy owned by the caller.
    virtual XmlElement* clone() const = 0;
    virtual bool isEmpty() const;

    // Appends the text form to out; textSize() is its exact length.
    virtual void writeTo(std::string& out) const = 0;
    virtual size_t textSize() const = 0;

    const std::string& getTag() const { return tag_; }
    std::string getAttribute(const std::string& key) const;
    void setAttribute(const std::string& key, std::string value);
    Attributes& getAttributes() { return attributes_; }
    const Attributes& getAttributes() const { return attributes_; }

    // Adds the matches within this element to found (see find).
    virtual void collect(const std::string& tag, const std::string& key, const std::string& value, int depth,
                         Elements& found) const = 0;

protected:
    explicit XmlElement(std::string tag) : tag_(std::move(tag)) {}
    XmlElement(const XmlElement&) = default;
    XmlElement& operator=(const XmlElement&) = delete;

    bool matches(const std::string& tag, const std::string& key, const std::string& value) const;
    // "<" + tag + the attributes, and its length.
    void writeOpening(std::string& out) const;
    size_t openingSize() const;

private:
    std::string tag_;
    Attributes attributes_;
};

// Attribute-value escaping of the text form: & < > " ' as entities, bytes 0x01-0x1F as "&#N;",
// NUL dropped, everything else (UTF-8 included) unchanged.
void appendEscaped(std::string& out, const std::string& value);
size_t escapedSize(const std::string& value);

} // namespace zelt::core::xml
