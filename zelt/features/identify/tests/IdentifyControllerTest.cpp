/*
 * Tests the Identify Controller page at two levels. The table tests walk the row tables directly,
 * with shown() and shownRows() as a second, independent reading of the gate rules, and check that
 * the objects cover bytes 0-2047 in order. The rendering tests pass a fixture or a mostly zero
 * page through IdentifyController::toXmlObject and look up objects by name. Several counts depend
 * on each other: the object and property totals for a gate set reappear in the fixture, power
 * state and vendor area tests, so a new table row changes all of these.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/identify/NVMeIdentifyController.h"
#include "zelt/features/identify/NVMeIdentifyControllerRows.h"

namespace {

using namespace identify_test;
using zelt::features::identify::nvme::IdentifyController;
namespace rows = zelt::features::identify::rows;
namespace ctrl = zelt::features::identify::nvme::controllerRows;
namespace fam = zelt::features::families;

// Fields of the power state descriptor that start on byte boundaries: 96 / 8 is byte 12 and 120 /
// 8 is byte 15. The list goes to the check of the main table; the vendor tables pass an empty one.
const std::vector<std::string> relativeFields = {"Bit 124:120", "Bit 116:112", "Bit 108:104", "Bit 100:96"};

TEST(IdentifyControllerTable, BoundsNamesAndDigits) {
    // 2048 + 1024 is 3072, the end of 32 descriptors of 32 bytes and the start of the vendor area.
    checkTable(ctrl::table, {4096, relativeFields}, "controller", 0, 2048 + 1024);
    checkTable(ctrl::referenceClockRows, {4096, {}}, "vendor");
    checkTable(ctrl::driveRows, {4096, {}}, "vendor");
    checkTable(ctrl::bridgeRows, {4096, {}}, "vendor");
    checkTable(ctrl::oemRows, {4096, {}}, "vendor");
    // The four arrays have different lengths and thus different types; as spans they share one
    // type and can stand in one list. Their rows must stay in bytes 3072-4095, clear of the
    // descriptors.
    for (auto table :
         {std::span<const rows::Row>(ctrl::referenceClockRows), std::span<const rows::Row>(ctrl::driveRows),
          std::span<const rows::Row>(ctrl::bridgeRows), std::span<const rows::Row>(ctrl::oemRows)})
        for (const auto& row : table) {
            EXPECT_TRUE(row.offset >= 3072 && row.offset + row.width <= 4096) << row.name;
        }
    // The descriptors lie within bytes 2048-3071.
    EXPECT_EQ(2048 + 31 * 32 + 32, 3072);
}

// A row shows when the gates it asks for are all set and none of those it excludes is. Zero in
// both masks shows it under any gates. A row that holds G12 and excludes G14 shows for G12 | G13
// and disappears for G12 | G14.
bool shown(const rows::Row& row, uint16_t gates) {
    return (row.gatesHeld & gates) == row.gatesHeld && (row.gatesNotHeld & gates) == 0;
}

// The object rows that a gate set shows, in table order (descriptors not counted).
struct Shown {
    // Pointers into the namespace-level table, so they stay valid after shownRows returns.
    std::vector<const rows::Row*> objects;
    size_t properties = 0;
};
// Walks the table once, remembering whether the latest object is shown, because property and group
// rows carry no link to their object and depend on that state. It repeats the engine's rules on
// purpose without calling the engine, so an error in one shows up as a difference from the other.
Shown shownRows(uint16_t gates) {
    Shown result;
    const auto& table = ctrl::table;
    bool objectShown = false;
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        if (row.kind == rows::Kind::Alternative) {
            const rows::Row* chosen = nullptr;
            // Runs to the end of the adjoining alternatives even after a match, so that the rest
            // are skipped and not taken as a new run.
            for (; i < std::size(table) && table[i].kind == rows::Kind::Alternative; ++i)
                if (chosen == nullptr && shown(table[i], gates)) chosen = &table[i];
            // The inner loop stops on the first row after the run; stepping back lets the outer
            // increment land on that row instead of passing over it.
            --i;
            // With no alternative chosen, the properties that follow have no object and must not
            // be counted.
            objectShown = chosen != nullptr;
            if (chosen) result.objects.push_back(chosen);
        } else if (row.kind == rows::Kind::Object) {
            objectShown = shown(row, gates);
            if (objectShown) result.objects.push_back(&row);
        } else if (row.kind == rows::Kind::Property) {
            result.properties += objectShown && shown(row, gates);
        } else if (row.kind == rows::Kind::Group && row.group != &ctrl::powerStates) {
            // Counts one property for each possible instance. That holds for groups with a single
            // property row and a fixed count, so a group of another shape needs its own rule here.
            // The power states are left out because their number depends on the data.
            result.properties += objectShown ? row.group->max : 0;
        }
    }
    return result;
}

TEST(IdentifyControllerTable, EveryGateSetInOrderWithoutOverlapAndNestedSetsWithoutGap) {
    // Runs through the 32 combinations of five gates, including ones such as a later gate without
    // an earlier one. Those may leave gaps, so this loop forbids overlap and disorder only.
    for (uint16_t gates = 0; gates < 32; ++gates) {
        size_t next = 0;
        for (const auto* row : shownRows(gates).objects) {
            EXPECT_GE(row->offset, next) << gates << " " << row->name;
            next = row->offset + row->width;
        }
        EXPECT_LE(next, 2048u) << gates;
    }
    // These sets each add a gate to the one before, as a device of a later version would report.
    // Here an object must start exactly where the previous one ended, and the last must end at
    // 2048, where the descriptors begin.
    for (uint16_t gates : {0, G11, G11 | G12, G11 | G12 | G13, G11 | G12 | G13 | G14, 31}) {
        size_t next = 0;
        for (const auto* row : shownRows(gates).objects) {
            EXPECT_EQ(row->offset, next) << gates << " " << row->name;
            next = row->offset + row->width;
        }
        EXPECT_EQ(next, 2048u) << gates;
    }
}

// Pins the totals so that a row lost or added by accident is noticed even if the coverage still
// closes. The 81 objects and 114 properties for the gates up to G14 return in the fixture test,
// with one descriptor added.
TEST(IdentifyControllerTable, RowCountsBeforeTheDescriptors) {
    struct Case {
        uint16_t gates;
        size_t objects, properties;
    };
    for (const Case& c :
         {Case{0, 31, 22}, Case{G11 | G12, 53, 48}, Case{G11 | G12 | G13 | G14, 81, 114}, Case{31, 81, 117}}) {
        const Shown s = shownRows(c.gates);
        EXPECT_EQ(s.objects.size(), c.objects) << c.gates;
        EXPECT_EQ(s.properties, c.properties) << c.gates;
    }
}

// The gates are cumulative: a 1.4 device also holds the three earlier ones.
AttributeCollection version14() { return gates(G11 | G12 | G13 | G14); }

TEST(IdentifyController, FixtureValues) {
    auto root = IdentifyController::toXmlObject(fixture("nvme_id_ctrl.bin"), version14());
    EXPECT_EQ(attr(*root, "name"), "Identify Controller");
    EXPECT_EQ(attr(*root, "key"), "Identify Controller");
    // 81 objects from the table plus one descriptor, since byte 263 is 0 in the fixture. Likewise
    // 114 properties plus the descriptor's 14 make 128.
    EXPECT_EQ(root->getObjects().size(), 82u);
    EXPECT_EQ(countProperties(*root), 128u);
    // Most numbers are read little-endian, but bytes 73-75 are printed in memory order. Prefix and
    // padding are part of the expected text, so 0x2 and 0x06 come from rows with different minimum
    // digits.
    const std::pair<const char*, const char*> values[] = {
        {"Byte 0-1", "0x1B36"},
        {"Byte 2-3", "0x1AF4"},
        {"Byte 4-23", "NVMESERIAL0001"},
        {"Byte 24-63", "QEMU NVMe Ctrl"},
        {"Byte 64-71", "7.2.22"},
        {"Byte 72", "0x06"},
        {"Byte 73-75", "0x005452"},
        {"Byte 76", "0x2"},
        {"Byte 77", "0x7"},
        {"Byte 78-79", "0"},
        {"Byte 80-83", "0x10400"},
        {"Byte 92-95", "0x00000100"},
        {"Byte 96-99", "0x8000"},
        {"Byte 111", "1"},
        {"Byte 112-127", "0x00000000000000000000000000000000"},
        {"Byte 256-257", "0x10A"},
        {"Byte 260", "0x3"},
        {"Byte 261", "0x7"},
        {"Byte 263", "0x0"},
        {"Byte 266-267", "343"},
        {"Byte 268-269", "373"},
        {"Byte 512", "0x66"},
        {"Byte 513", "0x44"},
        {"Byte 514-515", "0"},
        {"Byte 516-519", "0x100"},
        {"Byte 520-521", "0x15D"},
        {"Byte 525", "0x7"},
        {"Byte 536-539", "0x1"},
        {"Byte 768-1023", "nqn.2019-08.org.qemu:nqn.2026-12.test:subsys0"},
        {"Byte 2048-2079", ""},
    };
    for (auto [name, value] : values) {
        EXPECT_EQ(attr(child(*root, name), "value"), value) << name;
    }
    struct Bits {
        const char* row;
        std::vector<std::pair<const char*, const char*>> bits;
    };
    const Bits bits[] = {
        {"Byte 76", {{"Bit 3", "0"}, {"Bit 2", "0"}, {"Bit 1", "1"}, {"Bit 0", "0"}}},
        {"Byte 80-83", {{"Bit 7:0", "0"}, {"Bit 15:8", "4"}, {"Bit 31:16", "1"}}},
        {"Byte 92-95", {{"Bit 8", "1"}, {"Bit 31", "<none>"}, {"Bit 27", "<none>"}, {"Bit 15", "<none>"}}},
        {"Byte 256-257", {{"Bit 8", "1"}, {"Bit 3", "1"}, {"Bit 1", "1"}}},
        {"Byte 260", {{"Bit 4", "0x0"}, {"Bit 3:1", "0x1"}, {"Bit 0", "0x1"}}},
        {"Byte 261", {{"Bit 2", "1"}, {"Bit 1", "1"}, {"Bit 0", "1"}, {"Bit 5", "0"}, {"Bit 4", "0"}, {"Bit 3", "0"}}},
        {"Byte 512", {{"Bit 7:4", "0x6"}, {"Bit 3:0", "0x6"}}},
        {"Byte 520-521",
         {{"Bit 6", "0x1"},
          {"Bit 4", "0x1"},
          {"Bit 3", "0x1"},
          {"Bit 2", "0x1"},
          {"Bit 0", "0x1"},
          {"Bit 7", "0x0"},
          {"Bit 5", "0x0"},
          {"Bit 1", "0x0"}}},
        {"Byte 525", {{"Bit 1-2", "0x3"}, {"Bit 0", "0x1"}}},
        {"Byte 536-539", {{"Bit 0:1", "0x1"}}},
        {"Byte 2048-2079", {{"Bit 15:0", "0x9C4"}, {"Bit 63:32", "0x10"}, {"Bit 95:64", "0x4"}}},
    };
    for (const auto& b : bits)
        for (auto [name, value] : b.bits) {
            EXPECT_EQ(property(child(*root, b.row), name), value) << b.row << " " << name;
        }
    const auto descriptor = propertyValues(child(*root, "Byte 2048-2079"));
    // Three of the descriptor's 14 properties are nonzero in the fixture, which leaves 11.
    EXPECT_EQ(std::count(descriptor.begin(), descriptor.end(), "0x0"), 11);
    EXPECT_EQ(attr(child(*root, "Byte 2048-2079"), "description"), "Power State 0 Descriptor");
    EXPECT_EQ(childNames(*root).back(), "Byte 2048-2079"); // no vendor rows
}

// Follows reserved ranges as later gates carve fields out of them. Bytes 78-255 are one object
// without gates; G11 splits them into 78-79 and 80-255. The absent names make sure that the older
// alternative goes away when the newer one appears.
TEST(IdentifyController, GateSetsChooseTheirAlternativesAndProperties) {
    struct Case {
        uint16_t gates;
        std::vector<const char*> present, absent;
        // Numbers of properties under the three objects whose bits grow with the gates. The
        // descriptor goes from 7 to 14 with G12.
        size_t byte76, byte256, descriptor;
    };
    const Case cases[] = {
        {0, {"Byte 78-255", "Byte 265-511", "Byte 514-515", "Byte 531-2047"}, {"Byte 78-79", "Byte 80-255"}, 1, 3, 7},
        {G11, {"Byte 78-79", "Byte 80-255", "Byte 265-511", "Byte 531-2047"}, {"Byte 78-255"}, 3, 3, 7},
        {G11 | G12, {"Byte 96-239", "Byte 240-252", "Byte 316-511", "Byte 540-2047"}, {"Byte 96-99"}, 3, 4, 14},
        {G11 | G12 | G13, {"Byte 128-239", "Byte 332-511", "Byte 540-767", "Byte 100-111"}, {"Byte 111"}, 3, 9, 14},
        {31, {"Byte 134-239", "Byte 356-511", "Byte 544-767", "Byte 111"}, {"Byte 100-111", "Byte 128-239"}, 4, 10, 14},
    };
    const Payload data = fixture("nvme_id_ctrl.bin");
    for (const auto& c : cases) {
        auto root = IdentifyController::toXmlObject(data, gates(c.gates));
        for (const char* name : c.present) {
            EXPECT_TRUE(hasChild(*root, name)) << c.gates << " " << name;
        }
        for (const char* name : c.absent) {
            EXPECT_FALSE(hasChild(*root, name)) << c.gates << " " << name;
        }
        EXPECT_EQ(child(*root, "Byte 76").getProperties().size(), c.byte76) << c.gates;
        EXPECT_EQ(child(*root, "Byte 256-257").getProperties().size(), c.byte256) << c.gates;
        EXPECT_EQ(child(*root, "Byte 2048-2079").getProperties().size(), c.descriptor) << c.gates;
    }
    // A collection with nothing in it must give the base layout too: the 31 ungated objects and
    // one descriptor.
    auto none = IdentifyController::toXmlObject(data, AttributeCollection());
    EXPECT_EQ(childNames(*none),
              (std::vector<std::string>{
                  "Byte 0-1",      "Byte 2-3",      "Byte 4-23", "Byte 24-63",   "Byte 64-71",   "Byte 72",
                  "Byte 73-75",    "Byte 76",       "Byte 77",   "Byte 78-255",  "Byte 256-257", "Byte 258",
                  "Byte 259",      "Byte 260",      "Byte 261",  "Byte 262",     "Byte 263",     "Byte 264",
                  "Byte 265-511",  "Byte 512",      "Byte 513",  "Byte 514-515", "Byte 516-519", "Byte 520-521",
                  "Byte 522-523",  "Byte 524",      "Byte 525",  "Byte 526-527", "Byte 528-529", "Byte 530",
                  "Byte 531-2047", "Byte 2048-2079"}));
}

TEST(IdentifyController, FieldForms) {
    struct Case {
        uint16_t gates;
        // The list's backing array lives as long as the cases array it is initialized in. A copy
        // of a Case kept beyond that would point at dead storage.
        std::initializer_list<std::pair<size_t, uint8_t>> set;
        const char* row;
        const char* bit; // null: the row's value
        const char* expected;
    };
    // Single bytes are set so that a wrong offset, shift or width changes the text. Descriptor
    // byte 22 starts at bit 176, so 0xC7, binary 1100 0111, gives 3 for bits 183:182 and 7 for
    // bits 178:176. In bytes 328-331 the last byte is the highest, so 0xC0 in 331 gives 3 for bits
    // 30-31. Byte 254 at 0x85 splits into bit 7 and a remainder of 5.
    const Case cases[] = {
        {0, {{0, 0x0B}}, "Byte 0-1", nullptr, "0x000B"},
        {0, {}, "Byte 72", nullptr, "0x00"},
        {0, {}, "Byte 77", nullptr, "0x0"},
        {0, {{73, 0x12}, {74, 0x34}, {75, 0x56}}, "Byte 73-75", nullptr, "0x123456"},
        {0, {{4, ' '}, {5, ' '}, {6, 'A'}, {7, 'B'}, {8, '1'}, {9, '2'}, {10, ' '}}, "Byte 4-23", nullptr, "AB12"},
        {0, {}, "Byte 4-23", nullptr, ""},
        {G12, {{280, 1}}, "Byte 280-295", nullptr, "0x00000000000000000000000000000001"},
        {G12, {{280, 1}, {295, 0x80}}, "Byte 280-295", nullptr, "0x80000000000000000000000000000001"},
        {G13 | G14, {{100, 5}}, "Byte 100-101", nullptr, "5"},
        {G13 | G14, {{100, 5}}, "Byte 100-101", "Bit 0", "1"},
        {G13 | G14, {{100, 5}}, "Byte 100-101", "Bit 1", "0"},
        {G13 | G14, {{100, 5}}, "Byte 100-101", "Bit 2", "1"},
        {G13 | G14, {{100, 5}, {101, 0x80}}, "Byte 100-101", "Bit 15", "1"},
        {G12, {{254, 0x85}}, "Byte 254", nullptr, "0x85"},
        {G12, {{254, 0x85}}, "Byte 254", "Bit 7", "1"},
        {G12, {{254, 0x85}}, "Byte 254", "Bit 0-6", "0x5"},
        {G12 | G14, {{531, 2}}, "Byte 531", "Bit 2", "0"},
        {G12 | G14, {{531, 2}}, "Byte 531", "Bit 1", "1"},
        {G14, {{520, 0x80}}, "Byte 520-521", "Bit 7", "0x1"},
        {G14, {{520, 0x80}}, "Byte 520-521", "Bit 2", "0x0"},
        {0, {{2048 + 15, 0xE3}}, "Byte 2048-2079", "Bit 124:120", "0xE3"},
        {G12, {{2048 + 22, 0xC7}}, "Byte 2048-2079", "Bit 183:182", "0x3"},
        {G12, {{2048 + 22, 0xC7}}, "Byte 2048-2079", "Bit 178:176", "0x7"},
        {G13 | G14, {{328, 0}, {331, 0xC0}}, "Byte 328-331", "Bit 30-31", "3"},
        {G14, {{343, 0x1F}}, "Byte 343", nullptr, "0x1F"},
        {G14, {{343, 0x1F}}, "Byte 343", "Bit 5", "<none>"},
        {G14, {{343, 0x1F}}, "Byte 343", "Bit 4", "1"},
    };
    for (const auto& c : cases) {
        auto root = IdentifyController::toXmlObject(bytes(4096, c.set), gates(c.gates));
        const auto& row = child(*root, c.row);
        EXPECT_EQ(c.bit ? property(row, c.bit) : attr(row, "value"), c.expected)
            << c.row << " " << (c.bit ? c.bit : "");
    }
    auto root = IdentifyController::toXmlObject(bytes(4096, {{343, 0x1F}}), gates(G14));
    // Bit 5 has no row, so the list passes from 6 to 4. Properties keep table order, here from the
    // highest bit down.
    EXPECT_EQ(propertyNames(child(*root, "Byte 343")),
              (std::vector<std::string>{"Bit 7", "Bit 6", "Bit 4", "Bit 3", "Bit 2", "Bit 1", "Bit 0"}));
    EXPECT_EQ(attr(child(*root, "Byte 343"), "description"), "Asymmetric Namespace Access Capabilities");
}

// Byte 263 holds the index of the last state, so the number of descriptors is its value plus one,
// limited to 32. A value of 4 gives five, the last at 2048 + 4 * 32 = 2176; a value of 200 would
// ask for 201 and still stops at byte 3071.
TEST(IdentifyController, PowerStateCountFromByte263) {
    struct Case {
        uint8_t byte263;
        size_t rows;
        const char* last;
        const char* description;
    };
    for (const Case& c : {Case{0, 1, "Byte 2048-2079", "Power State 0 Descriptor"},
                          Case{4, 5, "Byte 2176-2207", "Power State 4 Descriptor"},
                          Case{31, 32, "Byte 3040-3071", "Power State 31 Descriptor"},
                          Case{200, 32, "Byte 3040-3071", "Power State 31 Descriptor"}}) {
        auto root = IdentifyController::toXmlObject(bytes(4096, {{263, c.byte263}}), AttributeCollection());
        // Without gates, 31 objects come before the descriptors.
        EXPECT_EQ(root->getObjects().size(), 31 + c.rows) << int(c.byte263);
        EXPECT_EQ(attr(*root->getObjects().back(), "name"), c.last);
        EXPECT_EQ(attr(*root->getObjects().back(), "description"), c.description);
    }
}

// One byte under 4096 is refused as a whole: the fields that would still fit are not rendered
// either.
TEST(IdentifyController, ShortDataGivesAnEmptyRoot) {
    EXPECT_TRUE(IdentifyController::toXmlObject(bytes(4095), version14())->isEmpty());
    EXPECT_TRUE(IdentifyController::toXmlObject(Payload(), version14())->isEmpty());
}

// The vendor area: which groups a device's flag, product and OEM texts select.
TEST(IdentifyControllerVendorArea, GroupSelection) {
    const std::string refclk = fam::name(fam::Role::ReferenceClockFamily2);
    const std::string bridge = fam::name(fam::Role::BridgeFamily1);
    const std::string oem = fam::name(fam::Role::OemFamily);
    struct Case {
        bool maker;
        std::string product, oemName;
        std::vector<std::string> first; // the names of the rows after the descriptor
    };
    // The clock family is expected to match in any letter case and inside a longer product text.
    // The same lowering applied to the bridge name must select nothing, because that comparison is
    // exact.
    std::string lowerRefclk = refclk;
    for (char& ch : lowerRefclk) ch = char(std::tolower(ch));
    std::string lowerBridge = bridge;
    for (char& ch : lowerBridge) ch = char(std::tolower(ch));
    const std::vector<std::string> drive = {"Byte 3075", "Byte 3076-3095", "Byte 3096",     "Byte 3097",
                                            "Byte 3098", "Byte 3099",      "Byte 3100-3107"};
    std::vector<std::string> driveWithClock = drive;
    // The clock row stands at byte 3072, before the drive rows, so it goes first.
    driveWithClock.insert(driveWithClock.begin(), "Byte 3072");
    const std::vector<std::string> bridgeRows = {
        "Byte 3840",      "Byte 3841", "Byte 3842", "Byte 3843", "Byte 3844", "Byte 3904", "Byte 3905-3912",
        "Byte 3913-3914", "Byte 3936", "Byte 3937", "Byte 3938", "Byte 3939", "Byte 3940", "Byte 3941"};
    const std::vector<std::string> oemRows = {"Byte 3108-3109",  "Byte 3110-3111", "Byte 3112-3113",
                                              " Byte 3114-3115", "Byte 3116-3123", "Byte 3124-3139"};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Drive rows follow the maker flag. Bridge rows need the exact product text and appear without
    // the flag. OEM rows need both the family somewhere in the product text and an OEM text of
    // exactly "Pendar"; a lower-case or space-padded one is refused, and so is the OEM text with
    // another product. The last case shows that drive and bridge rows can appear together, drive
    // first.
    const Case cases[] = {
        {false, "Other", "Pendar", {}},
        {true, "Other", "", drive},
        {true, "XX-" + lowerRefclk + "-YY", "", driveWithClock},
        {false, bridge, "", bridgeRows},
        {false, lowerBridge, "", {}},
        {false, bridge + "X", "", {}},
        {false, "A " + oem + " B", "Pendar", oemRows},
        {false, oem, "pendar", {}},
        {false, oem, "Pendar ", {}},
        {true, bridge, "", join({drive, bridgeRows})},
    };
    for (const auto& c : cases) {
        AttributeCollection attributes = version14();
        // In the other cases the flag is left out instead of being set to false.
        if (c.maker) addFlag(attributes, "KorvantaNVMe", true);
        addText(attributes, "Product", c.product);
        addText(attributes, "OEM", c.oemName);
        auto root = IdentifyController::toXmlObject(fixture("nvme_id_ctrl.bin"), attributes);
        auto names = childNames(*root);
        // Skips the 81 table objects and the one descriptor that the fixture yields with these
        // gates. If the table gains or loses an object, this offset has to move with it.
        const std::vector<std::string> vendor(names.begin() + 82, names.end());
        EXPECT_EQ(vendor, c.first) << c.product << " / " << c.oemName;
    }
}

TEST(IdentifyControllerVendorArea, AllThreeGroupsInOrderAndFieldValues) {
    Payload data = bytes(4096, {{3075, 3}, {3913, 0x34}, {3914, 0x12}, {3116, 'P'}, {3117, 'N'}});
    // No version gates are added, which shows that the vendor rows do not depend on them.
    AttributeCollection attributes;
    addFlag(attributes, "KorvantaNVMe", true);
    // One product text that holds the OEM family and equals no bridge family gets drive and OEM
    // rows; the bridge group needs the exact text, so a second device shows it.
    addText(attributes, "Product", fam::name(fam::Role::OemFamily));
    addText(attributes, "OEM", "Pendar");
    auto root = IdentifyController::toXmlObject(data, attributes);
    EXPECT_EQ(attr(child(*root, "Byte 3075"), "value"), "3 (32 KiB of user data)");
    // Bytes 3076-3095 are zero in this page, and the row then reads "Healthy" in place of an empty
    // text.
    EXPECT_EQ(attr(child(*root, "Byte 3076-3095"), "value"), "Healthy");
    EXPECT_EQ(attr(child(*root, "Byte 3116-3123"), "value"), "PN");
    auto names = childNames(*root);
    EXPECT_LT(std::find(names.begin(), names.end(), "Byte 3100-3107"),
              std::find(names.begin(), names.end(), "Byte 3108-3109"));

    AttributeCollection bridgeDevice;
    addText(bridgeDevice, "Product", fam::name(fam::Role::BridgeFamily2));
    auto bridgeRoot = IdentifyController::toXmlObject(data, bridgeDevice);
    // Bytes 3913 and 3914 hold 34 12, read little-endian.
    EXPECT_EQ(attr(child(*bridgeRoot, "Byte 3913-3914"), "value"), "0x1234");

    struct Stripe {
        uint8_t code;
        const char* text;
    };
    // Covers zero, a known code and an unknown one. The text beside it starts with a space and
    // three zero bytes, which must be dropped to leave "FM".
    for (const Stripe& s : {Stripe{0, "0 (Driver assisted striping not supported by FW)"},
                            Stripe{3, "3 (32 KiB of user data)"}, Stripe{9, "9 (Unknown)"}}) {
        auto r = IdentifyController::toXmlObject(bytes(4096, {{3075, s.code}, {3076, ' '}, {3080, 'F'}, {3081, 'M'}}),
                                                 attributes);
        EXPECT_EQ(attr(child(*r, "Byte 3075"), "value"), s.text);
        EXPECT_EQ(attr(child(*r, "Byte 3076-3095"), "value"), "FM");
    }
}

// Compares the complete text, so attribute order, nesting and escaping are covered where the tests
// above look up single values. A deliberate change to a row's wording needs new golden files.
TEST(IdentifyController, Goldens) {
    const Payload data = fixture("nvme_id_ctrl.bin");
    expectGolden("nvme_id_ctrl.v14.golden.xml", IdentifyController::toXmlObject(data, version14())->write());
    expectGolden("nvme_id_ctrl.none.golden.xml", IdentifyController::toXmlObject(data, AttributeCollection())->write());
}

} // namespace
