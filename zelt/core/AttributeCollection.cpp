#include "zelt/core/AttributeCollection.h"

#include <algorithm>

#include "zelt/core/ByteReader.h"
#include "zelt/core/Strings.h"

namespace zelt::core {

void AttributeCollection::add(const Attribute& attribute) {
    attributes_.insert_or_assign(attribute.getName(), attribute);
}

void AttributeCollection::add(Attribute&& attribute) {
    std::string key = attribute.getName(); // taken before the attribute is moved into the map
    attributes_.insert_or_assign(std::move(key), std::move(attribute));
}

const Attribute* AttributeCollection::find(const std::string& name) const {
    for (const auto& entry : attributes_)
        if (Strings::equals(entry.first, name, true)) return &entry.second;
    return nullptr;
}

Attribute* AttributeCollection::find(const std::string& name) {
    return const_cast<Attribute*>(static_cast<const AttributeCollection*>(this)->find(name));
}

void AttributeCollection::remove(const Attribute& attribute) {
    for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
        if (Strings::equals(it->first, attribute.getName(), true)) {
            attributes_.erase(it);
            return;
        }
    }
}

const Payload* AttributeCollection::valueOf(const Attribute& definition) const {
    const Attribute* found = find(definition.getName());
    if (found == nullptr || found->getValueSize() == 0) return nullptr;
    return &found->getValue();
}

uint64_t AttributeCollection::readLittleEndian(const Attribute& definition, size_t width) const {
    const Payload* value = valueOf(definition);
    if (value == nullptr) return 0;
    return leBytes(bytesOf(*value), 0, std::min(width, value->size()));
}

int32_t AttributeCollection::getInt32Attribute(const Attribute& definition) const {
    if (valueOf(definition) == nullptr) return -1;
    return int32_t(uint32_t(readLittleEndian(definition, 4)));
}

uint32_t AttributeCollection::getUInt32Attribute(const Attribute& definition) const {
    return uint32_t(readLittleEndian(definition, 4));
}

uint8_t AttributeCollection::getUInt8Attribute(const Attribute& definition) const {
    return uint8_t(readLittleEndian(definition, 1));
}

uint64_t AttributeCollection::getIntegerAttribute(const Attribute& definition) const {
    return readLittleEndian(definition, 8);
}

std::string AttributeCollection::getStringAttribute(const Attribute& definition) const {
    const Payload* value = valueOf(definition);
    if (value == nullptr) return std::string();
    return std::string(reinterpret_cast<const char*>(value->data()), value->size() - 1);
}

bool AttributeCollection::getBooleanAttribute(const Attribute& definition) const {
    const Payload* value = valueOf(definition);
    return value != nullptr && value->data()[0] == 1;
}

void AttributeCollection::setBooleanAttribute(const Attribute& definition, bool value) {
    add(Attribute(definition, value));
}

void AttributeCollection::setUInt8Attribute(const Attribute& definition, uint8_t value) {
    add(Attribute(definition, value));
}

void AttributeCollection::setUInt16Attribute(const Attribute& definition, uint16_t value) {
    add(Attribute(definition, value));
}

} // namespace zelt::core
