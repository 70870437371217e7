#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zelt/core/xml/XmlElement.h"
#include "zelt/core/xml/XmlList.h"
#include "zelt/core/xml/XmlProperty.h"

namespace zelt::core::xml {

// The element "Object": attributes and three owned child lists (properties, lists, objects), each
// in order of appending; written in that order.
class XmlObject : public XmlElement {
public:
    XmlObject() : XmlElement(elementNames::Object) {}
    // Sets exactly the attributes name, description and value.
    XmlObject(const std::string& name, const std::string& description, const std::string& value);
    XmlObject(const XmlObject& other);
    ~XmlObject() override = default;

    XmlObject* clone() const override { return new XmlObject(*this); }
    // True only with no attribute and no child.
    bool isEmpty() const override;
    void writeTo(std::string& out) const override;
    size_t textSize() const override;
    void collect(const std::string& tag, const std::string& key, const std::string& value, int depth,
                 Elements& found) const override;

    // Appends a Property with name and the value cleaned of bytes outside 0x20-0x7E and trimmed.
    XmlProperty& addProperty(const std::string& name, const std::string& value);
    XmlProperty& addProperty(const std::string& name, const std::string& description, const std::string& value);
    void addProperty(std::unique_ptr<XmlProperty> property);
    void addList(std::unique_ptr<XmlList> list);
    void addObject(std::unique_ptr<XmlObject> object);
    // Sets the child's name attribute, then appends it.
    void addObject(const std::string& name, std::unique_ptr<XmlObject> object);

    std::vector<std::unique_ptr<XmlProperty>>& getProperties() { return properties_; }
    const std::vector<std::unique_ptr<XmlProperty>>& getProperties() const { return properties_; }
    std::vector<std::unique_ptr<XmlList>>& getLists() { return lists_; }
    const std::vector<std::unique_ptr<XmlList>>& getLists() const { return lists_; }
    std::vector<std::unique_ptr<XmlObject>>& getObjects() { return objects_; }
    const std::vector<std::unique_ptr<XmlObject>>& getObjects() const { return objects_; }

    // For each name in order: removes the first Property whose name attribute equals it exactly,
    // here and then in every child Object, recursively. Objects inside Lists are not visited.
    void setAttributes(const std::vector<std::string>& names);

protected:
    explicit XmlObject(std::string tag) : XmlElement(std::move(tag)) {}

private:
    void writeChildren(std::string& out) const;
    size_t childrenSize() const;

    std::vector<std::unique_ptr<XmlProperty>> properties_;
    std::vector<std::unique_ptr<XmlList>> lists_;
    std::vector<std::unique_ptr<XmlObject>> objects_;
};

} // namespace zelt::core::xml
