#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "zelt/features/identify/ATAIdentifyDeviceData.h"
#include "zelt/features/identify/ATAIdentifyDeviceRows.h"

namespace {

using namespace identify_test;
using zelt::features::identify::ata::IdentifyDeviceData;
namespace rows = zelt::features::identify::rows;
constexpr auto& table = zelt::features::identify::ata::identifyDeviceRows;

AttributeCollection sataAttributes() {
    AttributeCollection attributes;
    addText(attributes, "SerialNumber", "SATASERIAL01");
    addText(attributes, "Firmware", "2.5+");
    addText(attributes, "ModelNumber", "TESTSATA-SSD");
    return attributes;
}

TEST(AtaIdentifyTable, BoundsNamesAndDigits) {
    checkTable(table, {512, {"ata:Bit 13:2@100", "ata:Bit 11:8@412"}}, "ata");
}

TEST(AtaIdentifyTable, WordsCoverTheStructureOnceInOrderAndBitsCoverEachWord) {
    size_t objects = 0, ranges = 0, properties = 0, next = 0, wordsWithBits = 0;
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        if (row.kind != rows::Kind::Object) continue;
        ++objects;
        ranges += row.width > 2;
        EXPECT_EQ(row.offset, next) << row.name;
        next = row.offset + row.width;
        // The bit fields beneath a word run from bit 15 down to bit 0 without gap or overlap.
        int expectedHigh = 15;
        size_t j = i + 1;
        for (; j < std::size(table) && table[j].kind == rows::Kind::Property; ++j) {
            const auto& p = table[j];
            EXPECT_EQ(p.offset, row.offset) << p.name;
            EXPECT_EQ(int(p.lowBit + p.bitCount - 1), expectedHigh) << row.name << " " << p.name;
            expectedHigh = int(p.lowBit) - 1;
            ++properties;
        }
        if (j > i + 1) {
            ++wordsWithBits;
            EXPECT_EQ(expectedHigh, -1) << row.name;
            EXPECT_EQ(row.width, 2) << row.name;
        }
    }
    EXPECT_EQ(next, 512u);
    EXPECT_EQ(objects, 98u);
    EXPECT_EQ(objects - ranges, 71u);
    EXPECT_EQ(ranges, 27u);
    EXPECT_EQ(properties, 308u);
    EXPECT_EQ(wordsWithBits, 36u);
}

TEST(AtaIdentify, ShortDataGivesARootWithoutAttributesAndOnly512BytesAreRead) {
    const auto attributes = sataAttributes();
    auto shortRoot = IdentifyDeviceData::toXmlObject(bytes(511), attributes);
    EXPECT_TRUE(shortRoot->isEmpty());
    EXPECT_TRUE(IdentifyDeviceData::toXmlObject(Payload(), attributes)->isEmpty());

    const Payload data = fixture("ata_identify.bin");
    Payload longer(4096);
    longer.write(0, data);
    for (size_t i = 512; i < 4096; ++i) longer.at(i) = 0xA5;
    auto exact = IdentifyDeviceData::toXmlObject(data, attributes);
    auto fromLonger = IdentifyDeviceData::toXmlObject(longer, attributes);
    EXPECT_EQ(exact->write(), fromLonger->write());
    EXPECT_EQ(attr(*exact, "name"), "ATA Identify Device");
    EXPECT_EQ(attr(*exact, "key"), "ATA Identify Device");
    EXPECT_EQ(exact->getObjects().size(), 98u);
    EXPECT_EQ(countProperties(*exact), 308u);
    EXPECT_EQ(childNames(*exact).front(), "Word 0");
    EXPECT_EQ(childNames(*exact).back(), "Word 255");
}

TEST(AtaIdentify, FixtureValues) {
    auto root = IdentifyDeviceData::toXmlObject(fixture("ata_identify.bin"), sataAttributes());
    struct Case {
        const char* word;
        const char* value;
        std::vector<std::pair<const char*, const char*>> bits;
    };
    const Case cases[] = {
        {"Word 0", "0040", {}},
        {"Word 10-19", "SATASERIAL01", {}},
        {"Word 23-26", "2.5+", {}},
        {"Word 27-46", "TESTSATA-SSD", {}},
        {"Word 47", "8010", {{"Bit 15:8", "80"}, {"Bit 7:0", "10"}}},
        {"Word 49", "0B00", {{"Bit 11", "1"}, {"Bit 9", "1"}, {"Bit 8", "1"}}},
        {"Word 60-61", "00080000", {}},
        {"Word 69", "4000", {{"Bit 14", "1"}}},
        {"Word 75", "001F", {{"Bit 15:5", "000"}, {"Bit 4:0", "1F"}}},
        {"Word 76", "0100", {{"Bit 8", "1"}}},
        {"Word 80", "00F0", {{"Bit 7", "1"}, {"Bit 6", "1"}, {"Bit 5", "1"}, {"Bit 4", "1"}}},
        {"Word 88",
         "203F",
         {{"Bit 13", "1"},
          {"Bit 5", "1"},
          {"Bit 4", "1"},
          {"Bit 3", "1"},
          {"Bit 2", "1"},
          {"Bit 1", "1"},
          {"Bit 0", "1"}}},
        {"Word 100-103", "0000000000080000", {}},
        {"Word 106", "6000", {{"Bit 14", "1"}, {"Bit 13", "1"}, {"Bit 3:0", "0"}}},
        {"Word 108-111", "0000000000000000", {}},
        {"Word 169", "0001", {{"Bit 0", "1"}}},
        {"Word 255", "0000", {}},
    };
    for (const auto& c : cases) {
        const auto& word = child(*root, c.word);
        EXPECT_EQ(attr(word, "value"), c.value) << c.word;
        for (auto [bit, value] : c.bits) {
            EXPECT_EQ(property(word, bit), value) << c.word << " " << bit;
        }
    }
    EXPECT_EQ(propertyValues(child(*root, "Word 0")), (std::vector<std::string>{"0", "00", "1", "0", "0", "0", "0"}));
    // Word objects carry exactly name, description and value.
    EXPECT_EQ(child(*root, "Word 9").getAttributes().size(), 3u);
}

TEST(AtaIdentify, ValueForms) {
    struct Case {
        std::initializer_list<std::pair<size_t, uint8_t>> set;
        const char* word;
        const char* bit; // null: the word's value
        const char* expected;
    };
    const Case cases[] = {
        {{{0, 0x38}}, "Word 0", "Bit 5:3", "7"},
        {{{0, 0x38}}, "Word 0", "Bit 7:6", "0"},
        {{{14, 0xCD}, {15, 0xAB}, {16, 0x12}}, "Word 7-8", nullptr, "ABCD0012"},
        {{{120, 0x78}, {121, 0x56}, {122, 0x34}, {123, 0x12}}, "Word 60-61", nullptr, "12345678"},
        {{{140, 1}, {141, 2}, {142, 3}, {143, 4}, {144, 5}, {145, 6}, {146, 7}, {147, 8}, {148, 9}, {149, 10}},
         "Word 70-74",
         nullptr,
         "0102030405060708090A"},
        {{{150, 0xFF}, {151, 0xFF}}, "Word 75", "Bit 15:5", "7FF"},
        {{{150, 0xFF}, {151, 0xFF}}, "Word 75", "Bit 4:0", "1F"},
        {{{100, 0xFF}, {101, 0xFF}}, "Word 50", "Bit 13:2", "0FFF"},
        {{{201, 0x10}}, "Word 100-103", nullptr, "0000000000001000"},
        {{{234, 0x00}, {235, 0x02}}, "Word 117-118", nullptr, "00000200"},
        {{{216, 0x01}, {223, 0x80}}, "Word 108-111", nullptr, "8000000000000001"},
        {{{256, 0x21}}, "Word 128", "Bit 15:9", "00"},
        {{{256, 0x21}}, "Word 128", "Bit 5", "1"},
        {{{256, 0x21}}, "Word 128", "Bit 0", "1"},
        {{{444, 0x7F}, {445, 0x10}}, "Word 222", "Bit 15:12", "1"},
        {{{444, 0x7F}, {445, 0x10}}, "Word 222", "Bit 11:7", "00"},
        {{{444, 0x7F}, {445, 0x10}}, "Word 222", "Bit 6", "1"},
        {{{510, 0x12}, {511, 0x34}}, "Word 255", nullptr, "3412"},
    };
    for (const auto& c : cases) {
        auto root = IdentifyDeviceData::toXmlObject(bytes(512, c.set), AttributeCollection());
        const auto& word = child(*root, c.word);
        EXPECT_EQ(c.bit ? property(word, c.bit) : attr(word, "value"), c.expected)
            << c.word << " " << (c.bit ? c.bit : "");
    }
    auto root = IdentifyDeviceData::toXmlObject(bytes(512), AttributeCollection());
    EXPECT_EQ(attr(child(*root, "Word 129-159"), "value").size(), 124u);
    EXPECT_EQ(attr(child(*root, "Word 236-254"), "value").size(), 76u);
}

TEST(AtaIdentify, AttributeRowsFoundWithoutRegardToCaseAndKeptUnchanged) {
    AttributeCollection attributes;
    addText(attributes, "MODELNUMBER", "ABC");
    addText(attributes, "firmware", "  f\x01w ");
    const Payload data = bytes(512, {{54, 'X'}, {55, 'Y'}});
    auto root = IdentifyDeviceData::toXmlObject(data, attributes);
    EXPECT_EQ(attr(child(*root, "Word 10-19"), "value"), "");
    EXPECT_EQ(attr(child(*root, "Word 27-46"), "value"), "ABC");
    EXPECT_EQ(attr(child(*root, "Word 23-26"), "value"), "  f\x01w ");
    // Two calls give equal, separate trees.
    auto again = IdentifyDeviceData::toXmlObject(data, attributes);
    EXPECT_NE(root.get(), again.get());
    EXPECT_EQ(root->write(), again->write());
}

TEST(AtaIdentify, Golden) {
    auto root = IdentifyDeviceData::toXmlObject(fixture("ata_identify.bin"), sataAttributes());
    expectGolden("ata_identify.golden.xml", root->write());
}

} // namespace
