#include "zelt/core/AttributeCollection.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "zelt/core/ByteReader.h"

namespace zelt::core {

namespace {

unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? (unsigned char)(c - 32) : c; }
unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c; }
unsigned char at(std::string_view text, size_t i) { return static_cast<unsigned char>(text[i]); }

} // namespace

void AttributeCollection::add(const Attribute& attribute) {
    const std::string& name = attribute.name();
    auto it = attributes_.lower_bound(name);
    if (it != attributes_.end() && it->first == name) {
        it->second = attribute;
        return;
    }
    attributes_.emplace_hint(it, name, attribute);
    ++changes_.count;
}

void AttributeCollection::add(Attribute&& attribute) {
    auto it = attributes_.lower_bound(attribute.name());
    if (it != attributes_.end() && it->first == attribute.name()) {
        it->second = std::move(attribute);
        return;
    }
    std::string key = attribute.name(); // taken before the attribute is moved into the map
    attributes_.emplace_hint(it, std::move(key), std::move(attribute));
    ++changes_.count;
}

void AttributeCollection::store(const Attribute& definition, const void* data, size_t size) {
    auto it = attributes_.find(definition.name());
    if (it != attributes_.end()) it->second.assign(definition, data, size);
    else add(Attribute(definition, data, int(size)));
}

// The spellings of a name ignoring case sort, byte-wise, from its all-capital form to its
// all-small one, with other keys among them. From each key that is not a spelling the walk
// seeks the smallest spelling above it, so it visits a few keys, not the whole map.
AttributeCollection::const_iterator AttributeCollection::seek(const std::string& name) const {
    const size_t n = name.size();
    // Every spelling sought has the name's length: a start taken from a key, then capitals.
    char local[64];
    std::string spare;
    char* probe = local;
    if (n > sizeof local) {
        spare.resize(n);
        probe = spare.data();
    }
    auto capitalsFrom = [&](size_t from) {
        for (size_t i = from; i < n; ++i) probe[i] = char(upperAscii(at(name, i)));
    };
    capitalsFrom(0);
    auto it = attributes_.lower_bound(std::string_view(probe, n));
    while (it != attributes_.end()) {
        const std::string& key = it->first;
        size_t i = 0; // key[0, i) spells name[0, i)
        while (i < n && i < key.size() && lowerAscii(at(key, i)) == lowerAscii(at(name, i))) ++i;
        if (i == n && key.size() == n) return it;
        std::memcpy(probe, key.data(), i);
        capitalsFrom(i);
        if (i < key.size()) {
            // The smallest byte above key[i] that can stand at i, else the start turned up at its
            // last capital letter (a spelling's start and anything longer: i == n).
            const unsigned char capital = i < n ? upperAscii(at(name, i)) : 0, small = lowerAscii(capital);
            if (i < n && capital > at(key, i)) {
                // probe[i] is the capital already
            } else if (i < n && small > at(key, i)) {
                probe[i] = char(small);
            } else {
                size_t j = i;
                while (j > 0 && !(at(key, j - 1) >= 'A' && at(key, j - 1) <= 'Z')) --j;
                if (j == 0) return attributes_.end();
                probe[j - 1] = char(lowerAscii(at(key, j - 1)));
                capitalsFrom(j);
            }
        } // else key is a spelling's start: that spelling in capitals follows it
        it = attributes_.lower_bound(std::string_view(probe, n));
    }
    return it;
}

const Attribute* AttributeCollection::find(const std::string& name) const {
    const auto it = seek(name);
    return it == attributes_.end() ? nullptr : &it->second;
}

Attribute* AttributeCollection::find(const std::string& name) {
    return const_cast<Attribute*>(static_cast<const AttributeCollection*>(this)->find(name));
}

void AttributeCollection::remove(const Attribute& attribute) {
    const auto it = seek(attribute.name());
    if (it == attributes_.end()) return;
    attributes_.erase(it);
    ++changes_.count;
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
    const uint8_t byte = value ? 1 : 0;
    store(definition, &byte, 1);
}

void AttributeCollection::setUInt8Attribute(const Attribute& definition, uint8_t value) {
    store(definition, &value, 1);
}

void AttributeCollection::setUInt16Attribute(const Attribute& definition, uint16_t value) {
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    store(definition, bytes, 2);
}

} // namespace zelt::core
