#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "zelt/core/Log.h"
#include "zelt/features/identify/NVMeListRows.h"
#include "zelt/features/identify/NVMeLists.h"
#include "zelt/features/identify/NVMe_UUIDList.h"

namespace {

using namespace identify_test;
using namespace zelt::features::identify::nvme;
namespace lr = zelt::features::identify::nvme::listRows;

TEST(ListTables, BoundsAndNames) {
    checkTable(lr::controllerList, {4096, {}}, "controllers");
    checkTable(lr::primaryControllerCapabilities, {4096, {}}, "primary");
    checkTable(lr::secondaryControllerList, {4096, {}}, "secondary");
    checkTable(lr::namespaceIdList, {4096, {}}, "namespaces");
    checkTable(lr::namespaceGranularityList, {288, {}}, "granularity");
    checkTable(lr::ioCommandSetVector, {4096, {}}, "vectors");
    checkTable(lr::uuidList, {4096, {}}, "uuids");
}

Payload le16s(std::initializer_list<uint16_t> values, size_t at = 0) {
    Payload data(4096);
    for (uint16_t v : values) {
        data.at(at++) = uint8_t(v);
        data.at(at++) = uint8_t(v >> 8);
    }
    return data;
}

TEST(ControllerList, RowsRunToTheFirstZeroIdentifier) {
    struct Case {
        std::initializer_list<uint16_t> words; // count, then identifiers
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {{0, 5, 6}, {"0"}},
        {{3, 0, 4, 9}, {"3", "0", "4", "9"}},
        {{2, 5, 0, 7}, {"2", "5"}},
        {{1, 1, 2, 3}, {"1", "1", "2", "3"}},
    };
    for (const auto& c : cases) {
        auto root = ControllerList::toXmlObject(le16s(c.words));
        EXPECT_EQ(propertyValues(*root), c.values);
        EXPECT_EQ(attr(*root, "name"), "<none>");
        EXPECT_EQ(root->getProperties().front()->getAttributes().size(), 3u);
    }
    Payload full(4096);
    for (size_t i = 0; i < 4096; i += 2) full.at(i) = 1;
    auto root = ControllerList::toXmlObject(full);
    EXPECT_EQ(root->getProperties().size(), 1u + 2047u);
    EXPECT_TRUE(ControllerList::toXmlObject(bytes(4095, {{0, 1}, {2, 1}}))->isEmpty());
}

TEST(PrimaryControllerCapabilities, RowsAndForms) {
    auto root = PrimaryControllerCapabilities::toXmlObject(bytes(4096, {{4, 3}, {33, 1}}));
    EXPECT_EQ(attr(*root, "name"), "Primary Controller Capabilities");
    EXPECT_EQ(attr(*root, "key"), "Primary Controller Capabilities");
    EXPECT_EQ(root->getObjects().size(), 18u);
    EXPECT_EQ(attr(child(*root, "Byte 4"), "value"), "3");
    EXPECT_EQ(propertyValues(child(*root, "Byte 4")), (std::vector<std::string>{"0x0", "1", "1"}));
    EXPECT_EQ(attr(child(*root, "Byte 32-35"), "value"), "100");
    EXPECT_EQ(attr(child(*root, "Byte 0-1"), "value"), "0");
    EXPECT_EQ(attr(child(*root, "Byte 80-4095"), "value"), "");
    EXPECT_TRUE(PrimaryControllerCapabilities::toXmlObject(bytes(4095))->isEmpty());
}

TEST(SecondaryControllerList, EntriesByCountAtMost127) {
    struct Case {
        uint8_t count;
        size_t entries;
        const char* last;
        const char* description;
    };
    for (const Case& c : {Case{10, 10, "Byte 320-351", "SC Entry 9"}, Case{200, 127, "Byte 4064-4095", "SC Entry 126"},
                          Case{0, 0, "Byte 1-31", "Reserved"}}) {
        auto root = SecondaryControllerList::toXmlObject(bytes(4096, {{0, c.count}}));
        EXPECT_EQ(attr(*root, "name"), "Secondary Controller List");
        EXPECT_EQ(root->getObjects().size(), 2 + c.entries);
        EXPECT_EQ(attr(*root->getObjects().back(), "name"), c.last);
        EXPECT_EQ(attr(*root->getObjects().back(), "description"), c.description);
    }
    auto root = SecondaryControllerList::toXmlObject(bytes(4096, {{0, 10}, {32, 0xAB}, {36, 3}, {64 + 4, 0}}));
    EXPECT_EQ(attr(child(*root, "Byte 0"), "value"), "A");
    const auto& entry = child(*root, "Byte 32-63");
    EXPECT_EQ(childNames(entry), (std::vector<std::string>{"Byte 0-1", "Byte 2-3", "Byte 4", "Byte 5-7", "Byte 8-9",
                                                           "Byte 10-11", "Byte 12-13", "Byte 14-31"}));
    EXPECT_EQ(attr(child(entry, "Byte 0-1"), "value"), "AB");
    EXPECT_EQ(attr(child(entry, "Byte 4"), "value"), "3");
    EXPECT_EQ(propertyValues(child(entry, "Byte 4")), (std::vector<std::string>{"0x1", "1"}));
    EXPECT_EQ(propertyValues(child(child(*root, "Byte 64-95"), "Byte 4")), (std::vector<std::string>{"0x0", "0"}));
    EXPECT_TRUE(SecondaryControllerList::toXmlObject(bytes(4095, {{0, 3}}))->isEmpty());
}

TEST(NamespaceIdList, TitledRowsToTheFirstZeroEntry) {
    const std::string title = "I/O Command Set specific Allocated Namespace ID list";
    auto empty = NamespaceIdList::toXmlObject(bytes(4096));
    EXPECT_EQ(attr(*empty, "name"), title);
    EXPECT_TRUE(empty->getProperties().empty());
    auto three = NamespaceIdList::toXmlObject(
        bytes(4096, {{0, 1}, {4, 2}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {16, 9}}));
    EXPECT_EQ(propertyValues(*three), (std::vector<std::string>{"1", "2", "4294967295"}));
    Payload full(4096);
    for (size_t i = 0; i < 4096; i += 4) full.at(i) = 1;
    EXPECT_EQ(NamespaceIdList::toXmlObject(full)->getProperties().size(), 1024u);
    auto shortList = NamespaceIdList::toXmlObject(bytes(4095, {{0, 1}}));
    EXPECT_EQ(attr(*shortList, "key"), title);
    EXPECT_TRUE(shortList->getProperties().empty());
}

TEST(NamespaceGranularityList, DescriptorPairsByCount) {
    struct Case {
        size_t size;
        uint8_t count;
        size_t pairs;
    };
    for (const Case& c : {Case{288, 0, 1}, Case{288, 3, 4}, Case{288, 200, 16}, Case{4096, 15, 16}}) {
        auto root =
            NamespaceGranularityList::toXmlObject(bytes(c.size, {{4, c.count}, {0, 0xFF}, {33, 0x10}, {286, 1}}));
        EXPECT_EQ(root->getProperties().size(), 2 + 2 * c.pairs) << int(c.count);
        EXPECT_EQ(attr(*root, "name"), "<none>");
        EXPECT_EQ(property(*root, "Namespace Granularity Attributes"), "1");
        EXPECT_EQ(property(*root, "Namespace Size Granularity"), "0x0000000000001000");
        if (c.pairs == 16) {
            EXPECT_EQ(attr(*root->getProperties().back(), "value"), "0x0001000000000000");
        }
    }
    EXPECT_TRUE(NamespaceGranularityList::toXmlObject(bytes(287, {{4, 3}}))->isEmpty());
}

TEST(IOCommandSetVector, FourRowsPerVectorToTheFirstZero) {
    auto root = IOCommandSetVector::toXmlObject(bytes(4096, {{0, 1}, {8, 5}, {23, 0x80}, {24, 7}}));
    EXPECT_EQ(propertyNames(*root),
              (std::vector<std::string>{"Command Set Vector 0", "Bit 0", "Bit 1", "Bit 2", "Command Set Vector 1",
                                        "Bit 0", "Bit 1", "Bit 2", "Command Set Vector 2", "Bit 0", "Bit 1", "Bit 2",
                                        "Command Set Vector 3", "Bit 0", "Bit 1", "Bit 2"}));
    EXPECT_EQ(propertyValues(*root), (std::vector<std::string>{"0x01", "1", "0", "0", "0x05", "1", "0", "1", "0x00",
                                                               "0", "0", "0", "0x07", "1", "1", "1"}));
    EXPECT_TRUE(IOCommandSetVector::toXmlObject(bytes(4096, {{8, 1}}))->getProperties().empty());
    Payload full(4096);
    for (size_t i = 0; i < 4096; i += 8) full.at(i) = 1;
    EXPECT_EQ(IOCommandSetVector::toXmlObject(full)->getProperties().size(), 4u * 512u);
    EXPECT_TRUE(IOCommandSetVector::toXmlObject(bytes(4095, {{0, 1}}))->isEmpty());
}

// A UUID List with the given entries (1-based), each its association byte and UUID bytes.
Payload uuidList(std::initializer_list<std::pair<size_t, std::vector<uint8_t>>> entries) {
    Payload data(4096);
    for (const auto& [index, uuid] : entries)
        for (size_t i = 0; i < uuid.size(); ++i) data.at(32 * index + i) = uuid[i];
    return data;
}

const std::vector<uint8_t> ocpEntry = {1,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                       0,    0,    0,    0,    0,    0xC1, 0x94, 0xD5, 0x5B, 0xE0, 0x94,
                                       0x47, 0x94, 0xA2, 0x1D, 0x29, 0x99, 0x8F, 0x56, 0xBE, 0x6F};

TEST(UUIDList, EntriesAndRendering) {
    std::vector<uint8_t> ascending(32, 0);
    ascending[0] = 0xFF;
    ascending[5] = 0x01;
    for (int i = 0; i < 16; ++i) ascending[16 + i] = uint8_t(i);
    auto data = uuidList({{1, ocpEntry}, {2, ascending}});
    const auto entries = UUIDList::getEntries(data);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].uuid[0], 0xC1);
    auto root = UUIDList::toXmlObject(data);
    EXPECT_EQ(attr(*root, "name"), "Universally Unique Identifier (UUID) List");
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"Byte 0-31", "UUID List Entry 1", "UUID List Entry 2"}));
    EXPECT_EQ(attr(child(*root, "Byte 0-31"), "value"), "0x0");
    const auto& ocp = child(*root, "UUID List Entry 1");
    EXPECT_EQ(ocp.getAttributes().size(), 1u);
    EXPECT_EQ(property(ocp, "Byte 16-31"), "0x6FBE568F99291DA2944794E05BD594C1");
    EXPECT_EQ(property(ocp, "Byte 0"), "The UUID is associated with the vendor reported in the PCI Vendor ID field of "
                                       "the Identify Controller data structure");
    EXPECT_EQ(property(ocp, "Byte 1-15"), "0x0");
    const auto& second = child(*root, "UUID List Entry 2");
    EXPECT_EQ(property(second, "Byte 0"), "Reserved");
    EXPECT_EQ(property(second, "Byte 1-15"), "0x000000000100000000000000000000");
    EXPECT_EQ(property(second, "Byte 16-31"), "0x0F0E0D0C0B0A09080706050403020100");
}

TEST(UUIDList, EdgeCases) {
    EXPECT_TRUE(UUIDList::getEntries(bytes(4096)).empty());
    auto zero = UUIDList::toXmlObject(bytes(4096));
    EXPECT_EQ(childNames(*zero), (std::vector<std::string>{"Byte 0-31"}));
    // A zero first UUID ends the list, whatever follows; so does association without a UUID.
    std::vector<uint8_t> associationOnly(32, 0);
    associationOnly[0] = 2;
    auto firstZero = uuidList({{1, associationOnly}, {2, ocpEntry}});
    EXPECT_TRUE(UUIDList::getEntries(firstZero).empty());
    EXPECT_EQ(UUIDList::toXmlObject(firstZero)->getObjects().size(), 1u);
    Payload full(4096);
    for (size_t n = 1; n <= 127; ++n) full.at(32 * n + 31) = uint8_t(n);
    EXPECT_EQ(UUIDList::getEntries(full).size(), 127u);
    auto fullRoot = UUIDList::toXmlObject(full);
    EXPECT_EQ(fullRoot->getObjects().size(), 128u);
    EXPECT_EQ(attr(*fullRoot->getObjects().back(), "name"), "UUID List Entry 127");
    Payload shortData(4095);
    shortData.write(0, uuidList({{1, ocpEntry}}));
    EXPECT_TRUE(UUIDList::getEntries(shortData).empty());
    EXPECT_TRUE(UUIDList::toXmlObject(shortData)->isEmpty());
}

TEST(UUIDList, CountRecord) {
    const std::pair<Payload, const char*> cases[] = {
        {bytes(4096), "toXmlObject: Total number of uuid fields : 0"},
        {uuidList({{1, ocpEntry}, {2, ocpEntry}}), "toXmlObject: Total number of uuid fields : 2"},
    };
    for (const auto& [data, ending] : cases) {
        const auto records = logRecords([&] { UUIDList::toXmlObject(data); });
        EXPECT_TRUE(hasRecord(records, ending)) << ending;
        bool prefixed = false;
        for (const auto& r : records) prefixed |= r.find("[debug] NVMe_UUIDList(") != std::string::npos;
        EXPECT_TRUE(prefixed);
    }
    EXPECT_TRUE(logRecords([] { UUIDList::toXmlObject(bytes(4095)); }).empty());
}

TEST(UUIDList, Golden) {
    expectGolden("uuid_list.golden.xml", UUIDList::toXmlObject(uuidList({{1, ocpEntry}}))->write());
}

} // namespace
