#pragma once

// The row tables of the identify renderers and the one engine that walks them. Each structure is
// a constant table of rows: object rows, their property rows, alternatives (the first whose gate
// holds is shown) and repeated groups (a sub-table with a stride and a count rule). The engine
// reads every field through the core's little-endian reader over a span of exactly the
// structure's size; the table checks prove every row inside it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::features::identify::rows {

enum class Kind : uint8_t {
    Object, // a child of the table's parent
    ChildObject, // a child of the last object row
    Property, // a property of the last object row (or of the parent when there is none yet)
    Alternative, // one of a run of consecutive alternatives: the first whose gate holds is shown
    Group, // a repeated sub-table
};

// Every value text of the identify renderers.
enum class Format : uint8_t {
    HexDigits, // upper-case hex of the field, exactly `param` digits, no prefix
    WordsAscending, // each 16-bit word of the field in `param` digits, lowest word first
    WordsDescending, // the same, highest word first
    ByteDump, // two digits per byte, memory order
    DeviceText, // a device attribute's text, unchanged (`param`: DeviceText)
    Dec, // unsigned decimal
    Bit, // "0" or "1"
    Hex, // upper-case hex without prefix or leading zeros
    HexMin, // "0x" and the hex digits, at least `param` digits
    Hex128, // 16 bytes as one little-endian number, "0x" and 32 digits
    Bytes0x, // "0x" and two digits per byte, storage order
    HexValue, // Strings::toHexValue in storage order ("0x0" for more than 8 zero bytes)
    HexValueReversed, // Strings::toHexValue, last byte first
    Text, // the bytes as characters, cleaned
    TextOrHealthy, // Text, "Healthy" when that is empty
    DecSuffix, // decimal and a text of the suffix table `param`
    HexSuffix, // "0x", the hex digits and a text of the suffix table `param`
    Named, // only the text of the suffix table `param`
    Empty,
};

// The attributes an element carries.
enum class Shape : uint8_t { Full, NameValue, NameOnly };

// Version gates as bits of a mask. Decoded holds for a group instance that its group's limit
// byte counts (the LBA formats up to NLBAF). EffectsEnhancements holds for a device with
// "SupportCommandEffectsLogEnhancements" (the scope bits of a command's effects).
enum Gate : uint16_t {
    V11 = 1u << 0,
    V12 = 1u << 1,
    V13 = 1u << 2,
    V14 = 1u << 3,
    V20 = 1u << 4,
    Decoded = 1u << 5,
    EffectsEnhancements = 1u << 6,
};
inline constexpr uint16_t versionGateCount = 5;

enum DeviceText : uint8_t { SerialNumberText, FirmwareText, ModelNumberText, deviceTextCount };

enum Suffix : uint8_t {
    ProtectionTransfer, // Identify Namespace byte 29 bit 3
    ProtectionType, // byte 29 bits 2:0
    RelativePerformance, // LBA format bits 25:24
    StripeSize, // vendor area byte 3075
    IdentifierAssociation,
    IdentifierType,
    suffixTableCount,
};

enum class CountRule : uint8_t {
    Fixed, // `max` instances
    FromField, // the byte at countOffset plus countAdd, at most `max`
    UntilZero, // up to the first instance whose zero field is all zero, at most `max`
    FirstThenUntilZero, // none when the 16-bit field at countOffset is 0; else the first always,
    // then up to the first zero instance, at most `max`
};

struct Row;

struct Group {
    CountRule rule;
    uint16_t countOffset; // structure offset of the count (FromField, FirstThenUntilZero)
    uint8_t countAdd;
    uint16_t max;
    uint16_t zeroOffset; // within the instance
    uint8_t zeroWidth;
    int32_t limitOffset; // structure offset of the byte that sets Decoded, or -1
    std::span<const Row> rows;
    uint8_t bitStride = 0; // instance n reads its properties' bits n * bitStride higher
};

// One row. Offsets are bytes from the start of the table's base (the structure, or a group
// instance). A property reads bitCount bits from lowBit of its own field (offset, width); a
// bitCount of 0 takes the whole field. In a group, names and descriptions may hold {n} (the
// instance number from 0), {m} (from 1), {f} and {l} (the instance's first and last byte).
struct Row {
    Kind kind;
    uint16_t offset;
    uint16_t width; // a group's stride
    uint8_t lowBit;
    uint8_t bitCount;
    Format format;
    uint8_t param;
    uint16_t gatesHeld;
    uint16_t gatesNotHeld;
    Shape shape;
    const char* name;
    const char* description;
    const Group* group;
};

constexpr Row O(uint16_t offset, uint16_t width, Format format, uint8_t param, uint16_t held, uint16_t notHeld,
                const char* name, const char* description, Shape shape = Shape::Full) {
    return {Kind::Object, offset, width, 0, 0, format, param, held, notHeld, shape, name, description, nullptr};
}
// An ungated object (the ATA words).
constexpr Row O(uint16_t offset, uint16_t width, Format format, uint8_t param, const char* name,
                const char* description) {
    return O(offset, width, format, param, 0, 0, name, description);
}
constexpr Row C(uint16_t offset, uint16_t width, Format format, uint8_t param, const char* name,
                const char* description) {
    return {Kind::ChildObject, offset, width, 0, 0, format, param, 0, 0, Shape::Full, name, description, nullptr};
}
constexpr Row A(uint16_t offset, uint16_t width, Format format, uint8_t param, uint16_t held, uint16_t notHeld,
                const char* name, const char* description) {
    return {Kind::Alternative, offset,      width, 0,           0,      format, param, held,
            notHeld,           Shape::Full, name,  description, nullptr};
}
constexpr Row P(uint16_t offset, uint16_t width, uint8_t lowBit, uint8_t bitCount, Format format, uint8_t param,
                uint16_t held, uint16_t notHeld, const char* name, const char* description) {
    return {Kind::Property, offset,  width,       lowBit, bitCount,    format, param,
            held,           notHeld, Shape::Full, name,   description, nullptr};
}
// An ungated property (the ATA bit fields).
constexpr Row P(uint16_t offset, uint16_t width, uint8_t lowBit, uint8_t bitCount, Format format, uint8_t param,
                const char* name, const char* description) {
    return P(offset, width, lowBit, bitCount, format, param, 0, 0, name, description);
}
// A group whose instances start at offset and follow each other every stride bytes.
constexpr Row G(uint16_t offset, uint16_t stride, const Group& group, uint16_t held = 0) {
    return {Kind::Group, offset, stride, 0, 0, Format::Empty, 0, held, 0, Shape::Full, "", "", &group};
}

// True when every field of the table, in every instance of its groups, lies inside size bytes
// and every property's bits inside its own field. Each table asserts it at compile time, so the
// reader's bounds check never fires on a structure of full size.
constexpr bool fieldsInside(std::span<const Row> table, size_t size) {
    for (const Row& row : table) {
        if (row.kind == Kind::Group) {
            const Group& g = *row.group;
            if (g.max == 0) return false;
            const size_t last = size_t(row.offset) + size_t(g.max - 1) * row.width;
            if (row.width != 0 && last + row.width > size) return false;
            if (size_t(g.zeroOffset) + g.zeroWidth > (row.width != 0 ? row.width : size)) return false;
            if (!fieldsInside(g.rows, row.width != 0 ? row.width : size)) return false;
            if (row.width == 0) // a group over bits: its last instance's bits stay inside the field
                for (const Row& p : g.rows)
                    if (size_t(p.lowBit) + p.bitCount + size_t(g.max - 1) * g.bitStride > size_t(p.width) * 8)
                        return false;
            continue;
        }
        if (size_t(row.offset) + row.width > size) return false;
        if (row.kind == Kind::Property && size_t(row.lowBit) + row.bitCount > size_t(row.width) * 8) return false;
        const bool numeric =
            row.format != Format::ByteDump && row.format != Format::DeviceText && row.format != Format::Hex128 &&
            row.format != Format::Bytes0x && row.format != Format::HexValue && row.format != Format::HexValueReversed &&
            row.format != Format::Text && row.format != Format::TextOrHealthy && row.format != Format::Empty &&
            row.format != Format::WordsAscending && row.format != Format::WordsDescending;
        if (numeric && row.width > 8) return false; // numbers are read as at most 64 bits
        if (row.format == Format::Hex128 && row.width != 16) return false;
    }
    return true;
}

// What one call reads besides the bytes: the gates held (read once per call) and the texts of
// the device attributes that ATA rows show.
struct Context {
    std::span<const uint8_t> bytes; // exactly the structure
    uint16_t gates = 0;
    const std::string* deviceTexts[deviceTextCount] = {};
};

// The gates held by a device: the five version gates of its attributes.
uint16_t versionGates(const core::AttributeCollection& attributes);

// Walks the rows into parent; returns the number of group instances rendered.
size_t render(std::span<const Row> table, const Context& context, core::xml::XmlObject& parent);

// The value text of one row at a base offset, its bits moved up by bitShift.
std::string valueOf(const Row& row, const Context& context, size_t base, uint32_t bitShift = 0);

// A root titled with name and key.
void setTitle(core::xml::XmlObject& root, const std::string& title);

const char* suffixText(Suffix table, uint64_t value);

} // namespace zelt::features::identify::rows
