#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "zelt/features/identify/NVMeIdentifyNamespace.h"
#include "zelt/features/identify/NVMeIdentifyNamespaceRows.h"

namespace {

using namespace identify_test;
using zelt::features::identify::nvme::IdentifyNamespace;
namespace rows = zelt::features::identify::rows;
namespace ns = zelt::features::identify::nvme::namespaceRows;

bool shown(const rows::Row& row, uint16_t gates) {
    return (row.gatesHeld & gates) == row.gatesHeld && (row.gatesNotHeld & gates) == 0;
}

std::vector<const rows::Row*> shownObjects(uint16_t gates) {
    std::vector<const rows::Row*> objects;
    for (const auto& row : ns::table)
        if (row.kind == rows::Kind::Object && shown(row, gates)) objects.push_back(&row);
    return objects;
}

TEST(IdentifyNamespaceTable, BoundsNamesOrderAndCoverage) {
    checkTable(ns::table, {4096, {}}, "namespace");
    for (uint16_t gates = 0; gates < 32; gates += 2) { // the 1.1 gate is not read here
        size_t next = 0;
        for (const auto* row : shownObjects(gates)) {
            EXPECT_GE(row->offset, next) << gates << " " << row->name;
            next = row->offset + row->width;
        }
        EXPECT_LE(next, 128u);
        if (gates & G12) {
            EXPECT_EQ(next, 128u) << gates;
        }
    }
    for (uint16_t gates : {G12, G12 | G13, G12 | G14, G12 | G13 | G14}) {
        size_t next = 0;
        for (const auto* row : shownObjects(gates)) {
            EXPECT_EQ(row->offset, next) << gates << " " << row->name;
            next = row->offset + row->width;
        }
    }
    // Without gates: rows 1 to 9 only, then the LBA formats.
    EXPECT_EQ(shownObjects(0).size(), 9u);
    EXPECT_EQ(shownObjects(0).back()->offset, 29);
}

TEST(IdentifyNamespace, FixtureValues) {
    auto root = IdentifyNamespace::toXmlObject(fixture("nvme_id_ns1.bin"), gates(G12 | G13 | G14));
    EXPECT_EQ(attr(*root, "name"), "Identify Namespace");
    EXPECT_EQ(attr(*root, "key"), "Identify Namespace");
    EXPECT_EQ(root->getObjects().size(), 50u);
    EXPECT_EQ(countProperties(*root), 74u);
    const std::pair<const char*, const char*> values[] = {
        {"Bytes 07:00", "524288"},
        {"Bytes 15:08", "524288"},
        {"Bytes 23:16", "524288"},
        {"Byte 24", "0x14"},
        {"Byte 25", "0x07"},
        {"Byte 26", "0x00"},
        {"Byte 27", "0x03"},
        {"Byte 28", "0x1F"},
        {"Byte 29", "0x00"},
        {"Byte 30", "01"},
        {"Byte 33", "0x01"},
        {"Bytes 69:68", "0x0007"},
        {"Bytes 71:70", "0x0007"},
        {"Bytes 91:74", ""},
        {"Bytes 119:104", "0x00000000000000000000000000000000"},
        {"Bytes 127:120", "0x0000000000000000"},
        {"Bytes 131:128", "0x00090000"},
        {"Bytes 135:132", "0x00090008"},
        {"Bytes 147:144", "0x000C0000"},
        {"Bytes 163:160", "0x00000000"},
        {"Bytes 191:188", "0x00000000"},
    };
    for (auto [name, value] : values) {
        EXPECT_EQ(attr(child(*root, name), "value"), value) << name;
    }
    EXPECT_EQ(propertyValues(child(*root, "Byte 24")), (std::vector<std::string>{"0", "1", "0", "1", "0", "0"}));
    EXPECT_EQ(property(child(*root, "Byte 29"), "Bit 3"), "0 (Transferred as the last eight bytes of metadata.)");
    EXPECT_EQ(property(child(*root, "Byte 29"), "Bits 2:0"), "0 (Protection Information is not enabled)");
    EXPECT_EQ(property(child(*root, "Byte 33"), "Bits 2:0"), "1");
    EXPECT_EQ(propertyValues(child(*root, "Bytes 119:104")),
              (std::vector<std::string>{"0x0000000000000000", "0x000000", "0x0000000000"}));
    const auto& lba0 = child(*root, "Bytes 131:128");
    EXPECT_EQ(attr(lba0, "description"), "LBA Format 0 Support");
    EXPECT_EQ(property(lba0, "Bits 25:24"), "0x0 (Best performance)");
    EXPECT_EQ(property(lba0, "Bits 23:16"), "0x09");
    EXPECT_EQ(property(lba0, "Bits 15:0"), "0x0000");
    EXPECT_EQ(property(lba0, "Bits 31:26"), "0x0");
    const auto& lba8 = child(*root, "Bytes 163:160");
    EXPECT_EQ(attr(lba8, "description"), "LBA Format 8 Support (N/A)");
    EXPECT_TRUE(lba8.getProperties().empty());
    EXPECT_EQ(attr(*root->getObjects().back(), "name"), "Bytes 191:188");
    // A clone is a plain object.
    std::unique_ptr<zelt::core::xml::XmlObject> clone(root->clone());
    EXPECT_EQ(typeid(*clone), typeid(zelt::core::xml::XmlObject));
    EXPECT_EQ(clone->write(), root->write());
}

TEST(IdentifyNamespace, GateSets) {
    const std::vector<std::string> lba = {"Bytes 131:128", "Bytes 135:132", "Bytes 139:136", "Bytes 143:140",
                                          "Bytes 147:144", "Bytes 151:148", "Bytes 155:152", "Bytes 159:156",
                                          "Bytes 163:160", "Bytes 167:164", "Bytes 171:168", "Bytes 175:172",
                                          "Bytes 179:176", "Bytes 183:180", "Bytes 187:184", "Bytes 191:188"};
    const std::vector<std::string> first9 = {"Bytes 07:00", "Bytes 15:08", "Bytes 23:16", "Byte 24", "Byte 25",
                                             "Byte 26",     "Byte 27",     "Byte 28",     "Byte 29"};
    const std::vector<std::string> mid = {"Byte 30",     "Byte 31",     "Byte 32",     "Byte 33",
                                          "Bytes 35:34", "Bytes 37:36", "Bytes 39:38", "Bytes 41:40",
                                          "Bytes 43:42", "Bytes 45:44", "Bytes 47:46", "Bytes 63:48"};
    const std::vector<std::string> v14 = {"Bytes 65:64", "Bytes 67:66",   "Bytes 69:68",  "Bytes 71:70",
                                          "Bytes 73:72", "Bytes 91:74",   "Bytes 95:92",  "Bytes 98:96",
                                          "Byte 99",     "Bytes 101:100", "Bytes 103:102"};
    const std::vector<std::string> tail = {"Bytes 119:104", "Bytes 127:120"};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        uint16_t gates;
        std::vector<std::string> names;
        std::vector<std::string> byte24;
    };
    const Case cases[] = {
        {0, join({first9, lba}), {"Bits 7:5", "Bit 0"}},
        {G12, join({first9, mid, {"Bytes 103:64"}, tail, lba}), {"Bits 7:5", "Bit 2", "Bit 1", "Bit 0"}},
        {G12 | G13, join({first9, mid, {"Bytes 103:64"}, tail, lba}), {"Bits 7:5", "Bit 3", "Bit 2", "Bit 1", "Bit 0"}},
        {G12 | G14, join({first9, mid, v14, tail, lba}), {"Bits 7:5", "Bit 4", "Bit 2", "Bit 1", "Bit 0"}},
        {G14, join({first9, lba}), {"Bits 7:5", "Bit 4", "Bit 0"}},
        {31, join({first9, mid, v14, tail, lba}), {"Bits 7:5", "Bit 4", "Bit 3", "Bit 2", "Bit 1", "Bit 0"}},
    };
    const Payload data = fixture("nvme_id_ns1.bin");
    for (const auto& c : cases) {
        auto root = IdentifyNamespace::toXmlObject(data, gates(c.gates));
        EXPECT_EQ(childNames(*root), c.names) << c.gates;
        EXPECT_EQ(propertyNames(child(*root, "Byte 24")), c.byte24) << c.gates;
    }
    auto v12 = IdentifyNamespace::toXmlObject(data, gates(G12));
    EXPECT_EQ(attr(child(*v12, "Byte 33"), "description"), "Reserved");
    EXPECT_EQ(attr(child(*v12, "Byte 33"), "value"), "");
    EXPECT_TRUE(child(*v12, "Byte 33").getProperties().empty());
    EXPECT_EQ(attr(child(*v12, "Bytes 47:46"), "value"), "");
    EXPECT_EQ(property(child(*v12, "Byte 31"), "Bit 7"), "<none>");
}

TEST(IdentifyNamespace, FieldForms) {
    struct Case {
        std::initializer_list<std::pair<size_t, uint8_t>> set;
        const char* row;
        const char* bit;
        const char* expected;
    };
    const Case cases[] = {
        {{{1, 2}}, "Bytes 07:00", nullptr, "512"},
        {{{30, 1}}, "Byte 30", nullptr, "01"},
        {{{30, 1}}, "Byte 30", "Bits 7:1", "0x0"},
        {{{30, 1}}, "Byte 30", "Bit 0", "1"},
        {{{29, 0x0C}}, "Byte 29", "Bit 3", "1 (Transferred as the first eight bytes of metadata.)"},
        {{{29, 0x0C}}, "Byte 29", "Bits 2:0", "4 (Reserved)"},
        {{{29, 0xF3}}, "Byte 29", "Bits 7:4", "0xF"},
        {{{29, 0xF3}}, "Byte 29", "Bits 2:0", "3 (Protection Information is enabled, Type 3)"},
        {{{26, 0x1A}}, "Byte 26", "Bits 0:3", "10"},
        {{{25, 15}, {191, 0x03}}, "Bytes 191:188", "Bits 25:24", "0x3 (Degraded performance)"},
        {{{25, 0}, {191, 0x03}}, "Bytes 191:188", nullptr, "0x03000000"},
        {{{104, 0x11}, {112, 0x22}, {114, 0x33}, {119, 0x44}},
         "Bytes 119:104",
         nullptr,
         "0x44000000003300220000000000000011"},
        {{{104, 0x11}, {112, 0x22}, {114, 0x33}, {119, 0x44}}, "Bytes 119:104", "Bytes 114:112", "0x330022"},
        {{{104, 0x11}, {112, 0x22}, {114, 0x33}, {119, 0x44}}, "Bytes 119:104", "Bytes 119:115", "0x4400000000"},
        {{{120, 0x01}, {127, 0xAB}}, "Bytes 127:120", nullptr, "0xAB00000000000001"},
    };
    for (const auto& c : cases) {
        auto root = IdentifyNamespace::toXmlObject(bytes(4096, c.set), gates(31));
        const auto& row = child(*root, c.row);
        EXPECT_EQ(c.bit ? property(row, c.bit) : attr(row, "value"), c.expected)
            << c.row << " " << (c.bit ? c.bit : "");
    }
    // NLBAF 0 decodes only the first format; 15 or more all 16.
    for (auto [nlbaf, decoded] : {std::pair<uint8_t, size_t>{0, 1}, {15, 16}, {200, 16}}) {
        auto root = IdentifyNamespace::toXmlObject(bytes(4096, {{25, nlbaf}}), AttributeCollection());
        size_t n = 0;
        for (const auto& o : root->getObjects())
            n += !o->getProperties().empty() && attr(*o, "name").rfind("Bytes 1", 0) == 0 &&
                 attr(*o, "description").find("LBA Format") == 0;
        EXPECT_EQ(n, decoded) << int(nlbaf);
        EXPECT_EQ(root->getObjects().size(), 9u + 16u);
    }
}

TEST(IdentifyNamespace, AddChildObjectStoresItsTextsUnchanged) {
    zelt::features::identify::nvme::namespaceData::XmlObject root;
    root.addChildObject(" Bytes 1:0", "a\x01b", "  v ");
    ASSERT_EQ(root.getObjects().size(), 1u);
    const auto& row = *root.getObjects().front();
    EXPECT_EQ(attr(row, "name"), " Bytes 1:0");
    EXPECT_EQ(attr(row, "description"), "a\x01b");
    EXPECT_EQ(attr(row, "value"), "  v ");
    EXPECT_EQ(row.getAttributes().size(), 3u);
}

TEST(IdentifyNamespace, ShortDataAndGoldens) {
    EXPECT_TRUE(IdentifyNamespace::toXmlObject(bytes(4095), gates(31))->isEmpty());
    const Payload data = fixture("nvme_id_ns1.bin");
    expectGolden("nvme_id_ns.v12-14.golden.xml", IdentifyNamespace::toXmlObject(data, gates(G12 | G13 | G14))->write());
    expectGolden("nvme_id_ns.none.golden.xml", IdentifyNamespace::toXmlObject(data, AttributeCollection())->write());
}

} // namespace
