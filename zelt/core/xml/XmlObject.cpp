#include "zelt/core/xml/XmlObject.h"

#include <algorithm>

#include "zelt/core/Strings.h"

namespace zelt::core::xml {

XmlObject::XmlObject(const std::string& name, const std::string& description, const std::string& value)
    : XmlElement(elementNames::Object) {
    setAttribute(attributeKeys::name, name);
    setAttribute(attributeKeys::description, description);
    setAttribute(attributeKeys::value, value);
}

XmlObject::XmlObject(const XmlObject& other) : XmlElement(other) {
    properties_.reserve(other.properties_.size());
    for (const auto& p : other.properties_) properties_.emplace_back(p->clone());
    lists_.reserve(other.lists_.size());
    for (const auto& l : other.lists_) lists_.emplace_back(l->clone());
    objects_.reserve(other.objects_.size());
    for (const auto& o : other.objects_) objects_.emplace_back(o->clone());
}

bool XmlObject::isEmpty() const {
    return getAttributes().empty() && properties_.empty() && lists_.empty() && objects_.empty();
}

void XmlObject::writeChildren(std::string& out) const {
    for (const auto& p : properties_) p->writeTo(out);
    for (const auto& l : lists_) l->writeTo(out);
    for (const auto& o : objects_) o->writeTo(out);
}

size_t XmlObject::childrenSize() const {
    size_t size = 0;
    for (const auto& p : properties_) size += p->textSize();
    for (const auto& l : lists_) size += l->textSize();
    for (const auto& o : objects_) size += o->textSize();
    return size;
}

void XmlObject::writeTo(std::string& out) const {
    writeOpening(out);
    out.push_back('>');
    writeChildren(out);
    out += "</";
    out += getTag();
    out.push_back('>');
}

size_t XmlObject::textSize() const { return openingSize() + 1 + childrenSize() + 3 + getTag().size(); }

void XmlObject::collect(const std::string& tag, const std::string& key, const std::string& value, int depth,
                        Elements& found) const {
    if (depth <= 0) return;
    if (matches(tag, key, value)) found.emplace_back(clone());
    for (const auto& o : objects_) o->collect(tag, key, value, depth - 1, found);
    for (const auto& l : lists_) l->collect(tag, key, value, depth - 1, found);
    for (const auto& p : properties_) p->collect(tag, key, value, depth - 1, found);
}

XmlProperty& XmlObject::addProperty(const std::string& name, const std::string& value) {
    auto property = std::make_unique<XmlProperty>();
    property->setAttribute(attributeKeys::name, name);
    property->setAttribute(attributeKeys::value, Strings::clean(value));
    properties_.push_back(std::move(property));
    return *properties_.back();
}

XmlProperty& XmlObject::addProperty(const std::string& name, const std::string& description, const std::string& value) {
    XmlProperty& property = addProperty(name, value);
    property.setAttribute(attributeKeys::description, description);
    return property;
}

void XmlObject::addProperty(std::unique_ptr<XmlProperty> property) {
    if (property) properties_.push_back(std::move(property));
}

void XmlObject::addList(std::unique_ptr<XmlList> list) {
    if (list) lists_.push_back(std::move(list));
}

void XmlObject::addObject(std::unique_ptr<XmlObject> object) {
    if (object) objects_.push_back(std::move(object));
}

void XmlObject::addObject(const std::string& name, std::unique_ptr<XmlObject> object) {
    if (!object) return;
    object->setAttribute(attributeKeys::name, name);
    objects_.push_back(std::move(object));
}

void XmlObject::setAttributes(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        auto it = std::find_if(properties_.begin(), properties_.end(),
                               [&](const auto& p) { return p->getAttribute(attributeKeys::name) == name; });
        if (it != properties_.end()) properties_.erase(it);
    }
    for (const auto& o : objects_) o->setAttributes(names);
}

// An object owns lists and a list owns objects: the two are one recursive structure, so the
// list's members are defined here, beside the object they hold.
XmlList::XmlList() : XmlElement(elementNames::List) {}

XmlList::XmlList(const XmlList& other) : XmlElement(other) {
    objects_.reserve(other.objects_.size());
    for (const auto& object : other.objects_) objects_.emplace_back(object->clone());
}

XmlList::~XmlList() = default;

bool XmlList::isEmpty() const { return getAttributes().empty() && objects_.empty(); }

void XmlList::writeTo(std::string& out) const {
    writeOpening(out);
    out.push_back('>');
    for (const auto& object : objects_) object->writeTo(out);
    out += "</";
    out += getTag();
    out.push_back('>');
}

size_t XmlList::textSize() const {
    size_t size = openingSize() + 1 + 3 + getTag().size();
    for (const auto& object : objects_) size += object->textSize();
    return size;
}

void XmlList::collect(const std::string& tag, const std::string& key, const std::string& value, int depth,
                      Elements& found) const {
    if (depth <= 0) return;
    if (matches(tag, key, value)) found.emplace_back(clone());
    for (const auto& object : objects_) object->collect(tag, key, value, depth - 1, found);
}

void XmlList::addObject(std::unique_ptr<XmlObject> object) {
    if (object) objects_.push_back(std::move(object));
}

} // namespace zelt::core::xml
