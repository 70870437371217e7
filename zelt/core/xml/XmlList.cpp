#include "zelt/core/xml/XmlList.h"

#include "zelt/core/xml/XmlObject.h"

namespace zelt::core::xml {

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
