// Hand-aligned rows, one per line: the formatter leaves this file as it is.
// clang-format off
#pragma once

// The row tables of the NVMe lists: controller lists and capabilities, namespace lists, the
// granularity list, the command set vectors and the UUID List.

#include "zelt/features/identify/IdentifyRows.h"

namespace zelt::features::identify::nvme::listRows {

using namespace rows;

// The group limits below follow from this size: 2 + 2047 * 2, 1024 * 4, 512 * 8 and 32 + 127 * 32
// all give 4096. Raising a limit or a stride without the size would take entries past the end.
inline constexpr size_t structureSize = 4096;
// A 32-byte header and 16 descriptors of 16 bytes: 32 + 16 * 16 = 288.
inline constexpr size_t granularityListSize = 288;

// Controller List: identifiers to the first zero one, the first always when the count is not 0.
inline constexpr Row controllerIdRows[] = {
    P(0, 2, 0, 0, Format::Dec, 0, 0, 0, "Controller ID", ""),
};
// Zero can be a real controller identifier in the first place, so only later zeros end the list.
// With a count of 2 and the identifiers 0 and 1, both are shown; a plain stop at zero would show
// none. With a count of 0 the first is left out too.
inline constexpr Group controllerIds{CountRule::FirstThenUntilZero, 0, 0, 2047, 0, 2, -1, controllerIdRows};
inline constexpr Row controllerList[] = {
    P(0, 2, 0, 0, Format::Dec, 0, 0, 0, "Number of Controller Entries", ""),
    G(2, 2, controllerIds),
};

// The rows cover bytes 0 to 4095 without a gap. Byte 4 appears whole and then again as bit fields,
// where the third and fourth arguments of P are the lowest bit and the number of bits: 2, 6 is
// bits 7:2. A byte 4 of 0x03 therefore gives 1 for both VI and VQ support.
inline constexpr Row primaryControllerCapabilities[] = {
    O( 0,  2, Format::Hex,    0, 0, 0, "Byte 0-1", "Controller Identifier"),
    O( 2,  2, Format::Hex,    0, 0, 0, "Byte 2-3", "Port Identifier"),
    O( 4,  1, Format::Hex,    0, 0, 0, "Byte 4", "Controller Resource Types"),
    P( 4,  1, 2, 6, Format::HexMin, 1, 0, 0, "Bit 7:2", "Reserved"),
    P( 4,  1, 1, 1, Format::Bit, 0, 0, 0, "Bit 1", "VI Resources Supported"),
    P( 4,  1, 0, 1, Format::Bit, 0, 0, 0, "Bit 0", "VQ Resources Supported"),
    O( 5, 27, Format::Empty,  0, 0, 0, "Byte 5-31", "Reserved"),
    O(32,  4, Format::Hex,    0, 0, 0, "Byte 32-35", "VQ Resources Flexible Total"),
    O(36,  4, Format::Hex,    0, 0, 0, "Byte 36-39", "VQ Resources Flexible Assigned"),
    O(40,  2, Format::Hex,    0, 0, 0, "Byte 40-41", "VQ Resources Flexible Allocated to Primary"),
    O(42,  2, Format::Hex,    0, 0, 0, "Byte 42-43", "VQ Resources Private Total"),
    O(44,  2, Format::Hex,    0, 0, 0, "Byte 44-45", "VQ Resources Flexible Secondary Maximum"),
    O(46,  2, Format::Hex,    0, 0, 0, "Byte 46-47", "VQ Flexible Resource Preferred Granularity"),
    O(48, 16, Format::Empty,  0, 0, 0, "Byte 48-63", "Reserved"),
    O(64,  4, Format::Hex,    0, 0, 0, "Byte 64-67", "VI Resources Flexible Total"),
    O(68,  4, Format::Hex,    0, 0, 0, "Byte 68-71", "VI Resources Flexible Assigned"),
    O(72,  2, Format::Hex,    0, 0, 0, "Byte 72-73", "VI Resources Flexible Allocated to Primary"),
    O(74,  2, Format::Hex,    0, 0, 0, "Byte 74-75", "VI Resources Private Total"),
    O(76,  2, Format::Hex,    0, 0, 0, "Byte 76-77", "VI Resources Flexible Secondary Maximum"),
    O(78,  2, Format::Hex,    0, 0, 0, "Byte 78-79", "VI Flexible Resource Preferred Granularity"),
    O(80, 4016, Format::Empty, 0, 0, 0, "Byte 80-4095", "Reserved"),
};

// Offsets within one 32-byte secondary controller entry.
inline constexpr Row secondaryEntryRows[] = {
    O( 0, 32, Format::Empty, 0, 0, 0, "Byte {f}-{l}", "SC Entry {n}"),
    C( 0,  2, Format::Hex,   0, "Byte 0-1", "Secondary Controller Identifier"),
    C( 2,  2, Format::Hex,   0, "Byte 2-3", "Primary Controller Identifier"),
    C( 4,  1, Format::Dec,   0, "Byte 4", "Secondary Controller State"),
    P( 4,  1, 1, 7, Format::HexMin, 1, 0, 0, "Bit 7:1", "Reserved"),
    P( 4,  1, 0, 1, Format::Bit, 0, 0, 0, "Bit 0", "Online State"),
    C( 5,  3, Format::Empty, 0, "Byte 5-7", "Reserved"),
    C( 8,  2, Format::Hex,   0, "Byte 8-9", "Virtual Function Number"),
    C(10,  2, Format::Hex,   0, "Byte 10-11", "Number of VQ Flexible Resources Assigned"),
    C(12,  2, Format::Hex,   0, "Byte 12-13", "Number of VI Flexible Resources Assigned"),
    C(14, 18, Format::Empty, 0, "Byte 14-31", "Reserved"),
};
// The number of entries comes from byte 0 of the list, not of an entry. That byte can hold up to
// 255, but only 127 entries of 32 bytes fit after the 32-byte header, hence the limit.
inline constexpr Group secondaryEntries{CountRule::FromField, 0, 0, 127, 0, 0, -1, secondaryEntryRows};
inline constexpr Row secondaryControllerList[] = {
    O(0,  1, Format::Hex,   0, 0, 0, "Byte 0", "Number of Identifiers"),
    O(1, 31, Format::Empty, 0, 0, 0, "Byte 1-31", "Reserved"),
    G(32, 32, secondaryEntries),
};

inline constexpr Row namespaceIdRows[] = {
    P(0, 4, 0, 0, Format::Dec, 0, 0, 0, "Namespace ID", ""),
};
// Here no count is stored: the 4-byte identifiers run to the first zero or to the end of the
// structure. The identifiers 1, 2, 0, 5 give two rows, and the 5 is not shown.
inline constexpr Group namespaceIds{CountRule::UntilZero, 0, 0, 1024, 0, 4, -1, namespaceIdRows};
inline constexpr Row namespaceIdList[] = {
    G(0, 4, namespaceIds),
};

// Offsets within one 16-byte granularity descriptor; byte 4 counts from 0.
inline constexpr Row granularityDescriptorRows[] = {
    P(0, 8, 0, 0, Format::HexMin, 16, 0, 0, "Namespace Size Granularity", ""),
    P(8, 8, 0, 0, Format::HexMin, 16, 0, 0, "Namespace Capacity Granularity", ""),
};
// The 1 is added to the value of byte 4: a stored 3 means four descriptors, at bytes 32, 48, 64
// and 80. The limit of 16 keeps a larger stored value inside the 288 bytes.
inline constexpr Group granularityDescriptors{CountRule::FromField, 4, 1, 16, 0, 0, -1, granularityDescriptorRows};
// "Number of Descriptors" shows byte 4 as stored, so it reads one less than the number of
// descriptors that follow. Bytes 5 to 31 appear in no row.
inline constexpr Row namespaceGranularityList[] = {
    P(0, 4, 0, 1, Format::Bit, 0, 0, 0, "Namespace Granularity Attributes", "Granularity Descriptor Mapping"),
    P(4, 1, 0, 0, Format::Dec, 0, 0, 0, "Number of Descriptors", ""),
    G(32, 16, granularityDescriptors),
};

// Offsets within one 64-bit vector; bits 63:8 appear in no row.
inline constexpr Row commandSetVectorRows[] = {
    P(0, 1, 0, 0, Format::HexMin, 2, 0, 0, "Command Set Vector {n}", ""),
    P(0, 8, 0, 1, Format::Bit, 0, 0, 0, "Bit 0", "NVM Command Set"),
    P(0, 8, 1, 1, Format::Bit, 0, 0, 0, "Bit 1", "Key Value Command Set"),
    P(0, 8, 2, 1, Format::Bit, 0, 0, 0, "Bit 2", "Zoned Namespace Command Set"),
};
// The end test takes all 8 bytes of a vector, while the first row shows only its lowest byte. A
// vector of 0x05 gives "05" in hexadecimal digits, with bits 0 and 2 set and bit 1 clear.
inline constexpr Group commandSetVectors{CountRule::UntilZero, 0, 0, 512, 0, 8, -1, commandSetVectorRows};
inline constexpr Row ioCommandSetVector[] = {
    G(0, 8, commandSetVectors),
};

// Offsets within one 32-byte UUID List entry; a zero UUID ends the list.
inline constexpr Row uuidEntryRows[] = {
    O( 0, 32, Format::Empty, 0, 0, 0, "UUID List Entry {m}", "", Shape::NameOnly),
    P( 0,  1, 0, 2, Format::Named, IdentifierAssociation, 0, 0, "Byte 0", "Identifier Association"),
    P( 1, 15, 0, 0, Format::HexValue, 0, 0, 0, "Byte 1-15", "Reserved"),
    P(16, 16, 0, 0, Format::HexValueReversed, 0, 0, 0, "Byte 16-31", "UUID"),
};
// The test for zero covers the 16 UUID bytes at offset 16 of the entry, so an entry with an
// association but a zero UUID still ends the list. UUIDList::getEntries stops by the same rule;
// change both together.
inline constexpr Group uuidEntries{CountRule::UntilZero, 0, 0, 127, 16, 16, -1, uuidEntryRows};
inline constexpr Row uuidList[] = {
    O(0, 32, Format::HexValue, 0, 0, 0, "Byte 0-31", "Reserved"),
    G(32, 32, uuidEntries),
};


// Checked at compile time against the sizes to which the renderers cut their data, so a mistyped
// offset or width stops the build instead of reading outside the structure.
static_assert(fieldsInside(controllerList, structureSize) && fieldsInside(primaryControllerCapabilities, structureSize) &&
              fieldsInside(secondaryControllerList, structureSize) && fieldsInside(namespaceIdList, structureSize) &&
              fieldsInside(namespaceGranularityList, granularityListSize) &&
              fieldsInside(ioCommandSetVector, structureSize) && fieldsInside(uuidList, structureSize));

} // namespace zelt::features::identify::nvme::listRows
