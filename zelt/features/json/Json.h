#pragma once

// A JSON value tree of named nodes: each node holds one scalar (unsigned, signed, floating point or
// text) or an ordered list of children written as an object or an array. Children are shared, so
// copying and conversion never copy subtrees.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <boost/json/value.hpp>

namespace zelt::features {

class Json {
public:
    // Kinds.
    static constexpr int32_t OBJECT = 0;
    static constexpr int32_t UNSIGNED = 1;
    static constexpr int32_t SIGNED = 2;
    static constexpr int32_t DOUBLE = 3;
    static constexpr int32_t TEXT = 4;
    static constexpr int32_t ARRAY = 5;

    Json();
    // Parses the text into a new node; a top level that is not an object gives an empty node.
    explicit Json(const std::string& text);
    // Up to 8 bytes: their little-endian value (kind 1). 9 or more: 0 when all zero, else "0x" and
    // the bytes last to first in hexadecimal. The caller's buffer is never changed.
    Json(const uint8_t* data, uint32_t length);
    // Up to 8 bytes read as an integer of 8, 16, 32 or 64 bits by the length; more throws.
    Json(const uint8_t* data, uint32_t length, bool isSigned);
    ~Json();

    void setString(const std::string& value);
    void setInt64(int64_t value);
    void setInt32(int32_t value);
    void setInt16(int16_t value);
    void setInt8(int8_t value);
    void setUInt64(uint64_t value);
    void setUInt32(uint32_t value);
    void setUInt16(uint16_t value);
    void setUInt8(uint8_t value);
    void setDouble(double value);

    // The first child of that name (case counts), appended when missing.
    Json& getChild(const std::string& name);
    bool hasChild(const std::string& name) const;
    void clearChildren() { children.clear(); }
    int32_t getKind() const { return kind; }
    void setKind(int32_t newKind) { kind = newKind; }
    const std::string& getName() const { return name; }
    const std::vector<std::shared_ptr<Json>>& getChildren() const { return children; }
    uint64_t getUInt64() const { return unsignedValue; }
    int64_t getInt64() const { return signedValue; }
    double getDouble() const { return doubleValue; }
    const std::string& getString() const { return textValue; }
    // Objects and arrays share their children; scalars copy the four value fields. Never the name.
    void copyFrom(const Json& other);

    // Each appends an unnamed element (appendNode: one named like the other node) and makes this
    // node an array.
    void appendString(const std::string& value);
    void appendStrings(const std::vector<std::string>& values);
    void appendInt64(int64_t value);
    void appendInt32(int32_t value);
    void appendInt16(int16_t value);
    void appendInt8(int8_t value);
    void appendUInt64(uint64_t value);
    void appendUInt32(uint32_t value);
    void appendUInt16(uint16_t value);
    void appendUInt8(uint8_t value);
    void appendDouble(double value);
    void appendNode(const Json& other);

    // Indented JSON at the depth; no final line feed.
    void toString(std::ostream& stream, int32_t depth) const;
    std::string toString() const;
    // The node's own value by its kind; a non-finite double is null.
    void writeValue(std::ostream& stream) const;
    // Quote, backslash and control bytes escaped; a byte that belongs to no UTF-8 sequence as \u00xx.
    static std::string escape(const std::string& text);
    static void appendEscaped(std::string& out, const std::string& text);

    // A new unnamed node; throws "Unrecgnized JSON value." on a null.
    static Json fromValue(const boost::json::value& value);
    // True when the top level is an object, whose members are merged into the target.
    static bool parse(const std::string& text, Json& target);
    static bool parseFile(const std::string& path, Json& target);
    // parseFile into this node; every failure is false.
    bool loadFile(const std::string& path);

private:
    std::string name;
    std::vector<std::shared_ptr<Json>> children;
    int32_t kind = OBJECT;
    uint64_t unsignedValue = 0;
    int64_t signedValue = -1;
    std::string textValue;
    double doubleValue = 0.0;

    Json& append(std::shared_ptr<Json> child);
    void write(std::ostream& stream, int32_t depth, bool member) const;
    void appendText(std::string& out, std::ostream& stream, bool plainIntegers, int32_t depth, bool member) const;
    static void mergeMembers(const boost::json::object& object, Json& target);
};

std::ostream& operator<<(std::ostream& stream, const Json& node);

// The parsed value of a file: true when it is an object; every failure is false, value unchanged.
bool readJsonFile(boost::json::value& value, const std::string& path);
bool jsonHasKey(const boost::json::value& value, const std::string& key);

} // namespace zelt::features
