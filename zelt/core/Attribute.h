#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"

namespace zelt::core {

// A named, typed value: key, display name, description (also a unit), type name and value bytes.
// An attribute with an empty value is a definition. Values are stored little-endian in their width;
// a boolean is one byte (1 = true); a text is its bytes and one NUL. The type name always stays the
// definition's, whatever width a constructor writes. Pass fixed-width integer types: long long is
// ambiguous on LP64.
class Attribute {
public:
    Attribute(const std::string& name, const std::string& displayName, const std::string& typeName);
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute&) = default;
    Attribute(Attribute&&) noexcept = default;
    Attribute& operator=(Attribute&&) noexcept = default;

    // A copy of the definition's texts with a value.
    Attribute(const Attribute& definition, const std::string& value);
    Attribute(const Attribute& definition, const char* value); // else a literal would pick the bool form
    Attribute(const Attribute& definition, bool value);
    Attribute(const Attribute& definition, uint8_t value);
    Attribute(const Attribute& definition, uint16_t value);
    Attribute(const Attribute& definition, uint32_t value);
    Attribute(const Attribute& definition, uint64_t value);
    Attribute(const Attribute& definition, int8_t value);
    Attribute(const Attribute& definition, int16_t value);
    Attribute(const Attribute& definition, int32_t value);
    Attribute(const Attribute& definition, int64_t value);
    Attribute(const Attribute& definition, const boost::multiprecision::uint128_t& value); // 16 bytes
    Attribute(const Attribute& definition, double value); // 8 bytes IEEE
    Attribute(const Attribute& definition, const Payload& value); // shares the bytes
    Attribute(const Attribute& definition, const void* data, int size); // copies them
    Attribute(const Attribute& definition, const std::vector<std::string>& values); // each text + NUL
    Attribute(const Attribute& definition, const std::vector<uint64_t>& values); // 8 bytes each
    Attribute(const Attribute& definition, const std::vector<Payload>& values); // 4-byte length + bytes each

    static std::string stringType();
    static std::string sint8Type();
    static std::string sint16Type();
    static std::string sint32Type();
    static std::string sint64Type();
    static std::string uint8Type();
    static std::string uint16Type();
    static std::string uint32Type();
    static std::string uint64Type();
    static std::string uint128Type();
    static std::string ulongType();
    static std::string doubleType();
    static std::string booleanType();
    static std::string bytepointerType();
    static std::string list_uint64Type();
    static std::string vectorOfStringsType();
    static std::string hexValueType();
    static std::string vectorOfPayloadsType();

    std::string getName() const { return texts().name; }
    std::string getDisplayName() const { return texts().displayName; }
    std::string getDescription() const { return texts().description; }
    std::string getTypeName() const { return texts().typeName; }
    const Payload& getValue() const { return value_; }
    Payload& getValue() { return value_; }
    size_t getValueSize() const { return value_.size(); }

    void setDescription(const std::string& description);
    void setValue(uint16_t value);
    void setValue(uint32_t value);
    void setValue(uint64_t value);
    void setValue(const Payload& value) { value_ = value; }
    // Becomes what Attribute(definition, data, size) gives, reusing this attribute's buffer where it
    // alone holds one of that size (a store of a same-sized value then allocates nothing).
    void assign(const Attribute& definition, const void* data, size_t size);

    // Names equal ignoring case and identical type names; nothing else is compared.
    bool operator==(const Attribute& other) const;
    bool operator!=(const Attribute& other) const { return !(*this == other); }
    // Names compared after upper-casing both.
    bool operator<(const Attribute& other) const;

    // Sets the value from text by the type name: Status::notImplemented() for an unknown type,
    // Status::invalidInput() for a text that does not fit; the value is unchanged on failure.
    // "" gives an empty value for every type.
    Status setValueFromString(const std::string& text);
    // The value as text by the type name; "" for an empty value.
    std::string toString() const;

private:
    friend class AttributeCollection; // its map key is the name: read without a copy

    // The four texts, shared by every attribute made from one definition and never changed in
    // place: an attribute made or stored from a definition copies a pointer, not four strings.
    struct Texts {
        std::string name, displayName, description, typeName;
    };
    const Texts& texts() const; // empty texts for a moved-from attribute
    const std::string& name() const { return texts().name; }

    std::shared_ptr<const Texts> texts_;
    Payload value_;
};

} // namespace zelt::core
