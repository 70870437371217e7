#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "zelt/core/Attribute.h"

namespace zelt::core {

// Attributes stored by exact name, looked up without regard to case. Iteration follows the byte-wise
// order of the names (not the order of insertion), so "the first match ignoring case" is reproducible.
class AttributeCollection {
public:
    using Map = std::map<std::string, Attribute, std::less<>>; // std::less<>: sought by string_view too
    using const_iterator = Map::const_iterator;

    const_iterator begin() const { return attributes_.begin(); }
    const_iterator end() const { return attributes_.end(); }
    size_t size() const { return attributes_.size(); }
    // Grows with each entry added or removed and each assignment of the whole collection: while
    // it stays the same, so do the entries and their addresses (values may change). Lets a reader
    // keep the entries it found.
    uint64_t entryChanges() const { return changes_.count; }

    // Stores a copy under the exact name, replacing only an entry of exactly that name.
    void add(const Attribute& attribute);
    void add(Attribute&& attribute); // the same, taking the attribute's texts and bytes over
    // add(Attribute(definition, data, size)), but an entry of that exact name keeps its buffer
    // where it alone holds one of that size: replacing a value with one of its size allocates nothing.
    void store(const Attribute& definition, const void* data, size_t size);
    // The first entry whose name equals the given one ignoring case, or null.
    const Attribute* find(const std::string& name) const;
    Attribute* find(const std::string& name);
    bool contains(const std::string& name) const { return find(name) != nullptr; }
    bool contains(const Attribute& attribute) const { return contains(attribute.getName()); }
    // Removes the first entry whose name equals the attribute's ignoring case.
    void remove(const Attribute& attribute);

    // Typed reads by a definition's name. Integers: the first bytes little-endian, zero-extended.
    int32_t getInt32Attribute(const Attribute& definition) const; // -1 when missing or empty
    uint32_t getUInt32Attribute(const Attribute& definition) const; // 0 when missing or empty
    uint8_t getUInt8Attribute(const Attribute& definition) const; // the first byte, 0 when missing
    uint64_t getIntegerAttribute(const Attribute& definition) const; // 0 when missing; text is not parsed
    std::string getStringAttribute(const Attribute& definition) const; // all bytes but the last (the NUL)
    bool getBooleanAttribute(const Attribute& definition) const; // the first byte is 1

    void setBooleanAttribute(const Attribute& definition, bool value);
    void setUInt8Attribute(const Attribute& definition, uint8_t value);
    void setUInt16Attribute(const Attribute& definition, uint16_t value);

private:
    // The first entry in map order whose name equals the given one ignoring case, or end().
    const_iterator seek(const std::string& name) const;
    // The value of the named entry, null when missing or empty.
    const Payload* valueOf(const Attribute& definition) const;
    uint64_t readLittleEndian(const Attribute& definition, size_t width) const;

    // Not carried by a copy: an assigned collection counts as changed, and so does one whose
    // entries were moved out.
    struct ChangeCount {
        uint64_t count = 0;
        ChangeCount() = default;
        ChangeCount(const ChangeCount&) {}
        ChangeCount(ChangeCount&& from) noexcept { ++from.count; }
        ChangeCount& operator=(const ChangeCount&) {
            ++count;
            return *this;
        }
        ChangeCount& operator=(ChangeCount&& from) noexcept {
            ++count;
            ++from.count;
            return *this;
        }
    };

    Map attributes_;
    ChangeCount changes_;
};

} // namespace zelt::core
