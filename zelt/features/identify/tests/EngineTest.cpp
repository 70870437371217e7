/*
 * Tests the table engine that turns rows describing byte and bit fields into text and XML objects,
 * on small made-up structures instead of real identify data. The first test calls valueOf row by
 * row for the value formats. The second renders one small table under several gate sets and checks
 * which objects, properties and group instances come out. Between them, static_asserts hold
 * fieldsInside to its limits while compiling, so a wrong bound there stops the build and not a
 * test run.
 */
#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "zelt/core/ByteReader.h"

namespace {

using namespace identify_test;
using namespace zelt::features::identify::rows;

// Every value format over one 64-byte synthetic structure, with hand-computed texts.
TEST(IdentifyEngine, EveryValueFormat) {
    // Multi-byte numbers are little-endian: bytes 2-3 hold 34 12 and read as 0x1234, or 4660.
    // Bytes 48-63 stay zero for the cases about empty fields, and bytes 32 and 47 mark the lowest
    // and highest byte of the 128-bit case.
    Payload data =
        bytes(64, {{0, 0xFF},  {1, 0xFF},  {2, 0x34},  {3, 0x12},  {4, 0x78},  {5, 0x56},  {6, 0x01}, {7, 0x02},
                   {8, 0x0A},  {9, 0x00},  {10, 0x2A}, {11, ' '},  {12, 'A'},  {13, 0x01}, {14, 'B'}, {15, ' '},
                   {16, 0x03}, {17, 0x09}, {18, 0xAB}, {19, 0xCD}, {47, 0x80}, {32, 0x01}});
    const std::string serial = "  raw\x01 ";
    Context context;
    context.bytes = zelt::core::bytesOf(data);
    // The context keeps a pointer, so the string must outlive it. The model number entry is left
    // unset, and its case expects an empty text.
    context.deviceTexts[SerialNumberText] = &serial;
    struct Case {
        Row row;
        const char* expected;
    };
    // HexDigits takes bits first: 0xFFFF shifted by 2 and cut to 12 bits gives 0FFF. The word
    // formats differ in word order, ByteDump keeps memory order. HexMin pads to a minimum but
    // doesn't shorten, so 0x56781234 survives a minimum of 4. HexValue keeps memory order, and a
    // zero field gives 0x0 at 16 bytes but full digits at 8. Text trims the outer spaces and drops
    // the control byte, turning ' ', 'A', 0x01, 'B', ' ' into AB. Byte 17 is 9, binary 1001, so
    // its low three bits select protection type 1.
    const Case cases[] = {
        {P(0, 2, 2, 12, Format::HexDigits, 4, "Bit 13:2", ""), "0FFF"},
        {O(2, 2, Format::HexDigits, 4, "Word 1", ""), "1234"},
        {O(2, 4, Format::WordsAscending, 4, "Word 1-2", ""), "12345678"},
        {O(2, 4, Format::WordsDescending, 4, "Word 1-2", ""), "56781234"},
        {O(2, 4, Format::HexDigits, 8, "Word 1-2", ""), "56781234"},
        {O(2, 4, Format::ByteDump, 8, "Word 1-2", ""), "34127856"},
        {O(20, 20, Format::DeviceText, SerialNumberText, "Word 10-19", ""), "  raw\x01 "},
        {O(20, 20, Format::DeviceText, ModelNumberText, "Word 27-46", ""), ""},
        {O(2, 2, Format::Dec, 0, 0, 0, "Byte 2-3", ""), "4660"},
        {P(6, 1, 0, 1, Format::Bit, 0, 0, 0, "Bit 0", ""), "1"},
        {O(2, 2, Format::Hex, 0, 0, 0, "Byte 2-3", ""), "1234"},
        {O(9, 1, Format::Hex, 0, 0, 0, "Byte 9", ""), "0"},
        {O(9, 1, Format::HexMin, 1, 0, 0, "Byte 9", ""), "0x0"},
        {O(6, 1, Format::HexMin, 4, 0, 0, "Byte 6", ""), "0x0001"},
        {O(2, 4, Format::HexMin, 4, 0, 0, "Byte 2-5", ""), "0x56781234"},
        {O(32, 16, Format::Hex128, 0, 0, 0, "Byte 32-47", ""), "0x80000000000000000000000000000001"},
        {O(2, 3, Format::Bytes0x, 0, 0, 0, "Byte 2-4", ""), "0x341278"},
        {O(48, 16, Format::HexValue, 0, 0, 0, "Byte 48-63", ""), "0x0"},
        {O(48, 8, Format::HexValue, 0, 0, 0, "Byte 48-55", ""), "0x0000000000000000"},
        {O(2, 3, Format::HexValue, 0, 0, 0, "Byte 2-4", ""), "0x341278"},
        {O(2, 3, Format::HexValueReversed, 0, 0, 0, "Byte 2-4", ""), "0x781234"},
        {O(11, 5, Format::Text, 0, 0, 0, "Byte 11-15", ""), "AB"},
        {O(48, 8, Format::TextOrHealthy, 0, 0, 0, "Byte 48-55", ""), "Healthy"},
        {O(16, 1, Format::DecSuffix, StripeSize, 0, 0, "Byte 16", ""), "3 (32 KiB of user data)"},
        {O(17, 1, Format::DecSuffix, StripeSize, 0, 0, "Byte 17", ""), "9 (Unknown)"},
        {O(9, 1, Format::DecSuffix, StripeSize, 0, 0, "Byte 9", ""),
         "0 (Driver assisted striping not supported by FW)"},
        {P(16, 1, 0, 2, Format::HexSuffix, RelativePerformance, 0, 0, "Bits 1:0", ""), "0x3 (Degraded performance)"},
        {P(0, 1, 0, 2, Format::Named, IdentifierAssociation, 0, 0, "Byte 0", ""), "Reserved"},
        {P(6, 1, 0, 2, Format::Named, IdentifierAssociation, 0, 0, "Byte 0", ""),
         "The UUID is associated with the vendor reported in the PCI Vendor ID field of the Identify Controller data "
         "structure"},
        {P(17, 1, 0, 3, Format::DecSuffix, ProtectionType, 0, 0, "Bits 2:0", ""),
         "1 (Protection Information is enabled, Type 1)"},
        {P(0, 1, 0, 3, Format::DecSuffix, ProtectionType, 0, 0, "Bits 2:0", ""), "7 (Reserved)"},
        {O(0, 8, Format::Empty, 0, 0, 0, "Byte 0-7", ""), ""},
    };
    for (const auto& c : cases) {
        // Format and name go into the message because several rows share a name, such as "Byte
        // 2-3".
        EXPECT_EQ(valueOf(c.row, context, 0), c.expected) << c.row.name << " " << int(c.row.format);
    }
    // A field beyond the span throws rather than reads.
    EXPECT_THROW(valueOf(O(60, 8, Format::Dec, 0, 0, 0, "Byte 60-67", ""), context, 0), zelt::core::Status);
    // Bytes 60-67 would end at 68, four past the 64-byte span. Text takes its bytes one at a time
    // where Dec builds a number, so both are tried.
    EXPECT_THROW(valueOf(O(60, 8, Format::Text, 0, 0, 0, "Byte 60-67", ""), context, 0), zelt::core::Status);
}

// Shapes, gates, alternatives, child objects and the count rules on a small table.
constexpr Row entryRows[] = {
    O(0, 4, Format::Empty, 0, 0, 0, "Entry {m} at {f}-{l}", "E{n}", Shape::NameOnly),
    C(0, 2, Format::Dec, 0, "Byte 0-1", "Low"),
    P(0, 2, 0, 1, Format::Bit, 0, 0, 0, "Bit 0", "Flag"),
    P(2, 2, 0, 0, Format::Dec, 0, 0, 0, "Byte 2-3", "High"),
};
// At most three entries, ended early by a zero one. With entries at 8, 12 and 16 and byte 16 zero,
// two are rendered. In the names {m} counts from 1, {n} from 0, and {f}-{l} is the entry's own
// byte range, hence "Entry 2 at 12-15".
constexpr Group entries{CountRule::UntilZero, 0, 0, 3, 0, 4, -1, entryRows};
constexpr Row counted[] = {P(0, 1, 0, 0, Format::Dec, 0, 0, 0, "N", "")};
// The count is the value of byte 0 plus 1, with a ceiling of 4; a byte of 1 gives two instances.
constexpr Group fromField{CountRule::FromField, 0, 1, 4, 0, 0, -1, counted};
constexpr Row decodedRows[] = {
    O(0, 1, Format::Dec, 0, Decoded, 0, "D{n}", "decoded"),
    O(0, 1, Format::Dec, 0, 0, Decoded, "D{n}", "not decoded"),
};
// Fixed at three instances. The 1 before the rows is the offset of the byte holding the last
// decoded index, where the other groups pass -1. The two rows ask for Decoded held and not held,
// so an instance shows exactly one of them.
constexpr Group decoded{CountRule::Fixed, 0, 0, 3, 0, 0, 1, decodedRows};
// Order matters here. The first group stands before any object, so its properties land on the
// root. A child or property row belongs to the nearest object above it and vanishes when that
// object is gated out. Of adjoining alternatives the first whose gates hold wins, so Alt14 must
// precede Alt11, and the ungated one must come last.
constexpr Row table[] = {
    G(0, 1, fromField),
    O(0, 1, Format::Dec, 0, 0, 0, "Full", "d"),
    O(0, 1, Format::Dec, 0, 0, 0, "Pair", "d", Shape::NameValue),
    O(0, 1, Format::Dec, 0, V12, 0, "Gated", "d"),
    C(0, 1, Format::Dec, 0, "Gated child", "hidden with its object"),
    P(0, 1, 0, 1, Format::Bit, 0, 0, 0, "Bit 0", "hidden with its object"),
    O(0, 1, Format::Dec, 0, V11, V12, "Not12", "d"),
    P(0, 1, 0, 1, Format::Bit, 0, V13, 0, "Bit 0", "only with 1.3"),
    A(0, 1, Format::Empty, 0, V14, 0, "Alt14", ""),
    A(0, 1, Format::Empty, 0, V11, 0, "Alt11", ""),
    A(0, 1, Format::Empty, 0, 0, 0, "AltOtherwise", ""),
    G(8, 4, entries),
    G(20, 1, decoded),
};

// The compile-time check catches a field past the end, bits past their field and a group whose
// last instance reaches past the structure.
constexpr Row pastTheEnd[] = {O(3, 2, Format::Dec, 0, 0, 0, "Byte 3-4", "")};
// Bits 6 to 8 need nine bits, one more than the single byte has.
constexpr Row bitsPastField[] = {P(0, 1, 6, 3, Format::Dec, 0, 0, 0, "Bit 8:6", "")};
constexpr Row fourEntries[] = {O(0, 4, Format::Dec, 0, 0, 0, "E", "")};
// Five instances of 4 bytes end at 20, so the table must fail for a 16-byte structure and pass for
// one of exactly 20.
constexpr Group tooMany{CountRule::Fixed, 0, 0, 5, 0, 0, -1, fourEntries};
constexpr Row groupPastTheEnd[] = {G(0, 4, tooMany)};
// The same 32 bytes that the render test supplies. The furthest group instance reaches 23: three
// instances of one byte from offset 20.
static_assert(fieldsInside(table, 32));
static_assert(!fieldsInside(pastTheEnd, 4));
static_assert(!fieldsInside(bitsPastField, 4));
static_assert(!fieldsInside(groupPastTheEnd, 16));
static_assert(fieldsInside(groupPastTheEnd, 20));

TEST(IdentifyEngine, ShapesGatesAlternativesAndGroups) {
    // Byte 0 drives the counted group, byte 1 the decoding limit, bytes 8 and 12 keep two entries
    // alive, and the zero at 16 ends them.
    Payload data = bytes(32, {{0, 1}, {1, 1}, {8, 5}, {10, 7}, {12, 1}, {14, 9}, {16, 0}});
    struct Case {
        uint16_t gates;
        std::vector<std::string> names;
        // Leaves out the two properties of the counted group. The base of 4 is two for the child
        // of each entry; V13 adds one under Not12, and V12 adds one under the child of Gated.
        size_t properties;
    };
    const Case cases[] = {
        {0, {"Full", "Pair", "AltOtherwise", "Entry 1 at 8-11", "Entry 2 at 12-15", "D0", "D1", "D2"}, 4},
        {V11, {"Full", "Pair", "Not12", "Alt11", "Entry 1 at 8-11", "Entry 2 at 12-15", "D0", "D1", "D2"}, 4},
        {V11 | V13, {"Full", "Pair", "Not12", "Alt11", "Entry 1 at 8-11", "Entry 2 at 12-15", "D0", "D1", "D2"}, 5},
        {V12 | V14, {"Full", "Pair", "Gated", "Alt14", "Entry 1 at 8-11", "Entry 2 at 12-15", "D0", "D1", "D2"}, 5},
    };
    for (const auto& c : cases) {
        XmlObject root;
        Context context;
        context.bytes = zelt::core::bytesOf(data);
        context.gates = c.gates;
        const size_t instances = render(table, context, root);
        EXPECT_EQ(childNames(root), c.names) << c.gates;
        EXPECT_EQ(countProperties(root), c.properties + 2 /* the counted group */) << c.gates;
        // Two counted, two entries and three fixed instances; render counts them the same way
        // whatever the gates are.
        EXPECT_EQ(instances, 2u + 2u + 3u);
        EXPECT_EQ(child(root, "Full").getAttributes().size(), 3u);
        EXPECT_EQ(attr(child(root, "Pair"), "description"), "<none>");
        // A gated-out object's child object goes with it, never to the object before it.
        const bool gated = (c.gates & V12) != 0;
        EXPECT_TRUE(child(root, "Pair").getObjects().empty()) << c.gates;
        if (gated) {
            EXPECT_EQ(childNames(child(root, "Gated")), std::vector<std::string>{"Gated child"});
        }
        const auto& entry = child(root, "Entry 2 at 12-15");
        EXPECT_EQ(entry.getAttributes().size(), 1u);
        // The properties after a child object go to the child.
        EXPECT_EQ(childNames(entry), (std::vector<std::string>{"Byte 0-1"}));
        // Bit 0 of byte 12 is 1 and bytes 14-15 hold 9. Both sit on the child because their rows
        // follow the child row.
        EXPECT_EQ(propertyValues(*entry.getObjects().front()), (std::vector<std::string>{"1", "9"}));
        // Byte 1 (1) decides how many group instances are decoded: 0 and 1.
        EXPECT_EQ(attr(child(root, "D1"), "description"), "decoded");
        EXPECT_EQ(attr(child(root, "D2"), "description"), "not decoded");
        // FromField: byte 0 (1) plus one.
        EXPECT_EQ(propertyNames(root), (std::vector<std::string>{"N", "N"}));
    }
}

} // namespace
