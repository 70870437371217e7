#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "zelt/features/identify/NVMe_NamespaceIdentification.h"

namespace {

using namespace identify_test;
using zelt::features::identify::nvme::NamespaceIdentification;

// Descriptors laid one after another from byte 0: type, identifier bytes.
Payload descriptors(std::initializer_list<std::pair<uint8_t, std::vector<uint8_t>>> list, size_t at = 0) {
    Payload data(4096);
    for (const auto& [type, id] : list) {
        data.at(at) = type;
        data.at(at + 1) = uint8_t(id.size());
        for (size_t i = 0; i < id.size(); ++i) data.at(at + 4 + i) = id[i];
        at += 4 + id.size();
    }
    return data;
}

TEST(NamespaceIdentification, TypeNames) {
    const std::pair<uint32_t, const char*> cases[] = {{0, "Reserved"},
                                                      {1, "IEEE Extended Unique Identifier"},
                                                      {2, "Namespace Globally Unique Identifier"},
                                                      {3, "Namespace UUID"},
                                                      {4, "Reserved"},
                                                      {255, "Reserved"},
                                                      {0x101, "IEEE Extended Unique Identifier"}};
    for (auto [type, text] : cases) {
        EXPECT_EQ(NamespaceIdentification::identifierTypeName(type), text) << type;
    }
}

TEST(NamespaceIdentification, Fixture) {
    auto root = NamespaceIdentification::toXmlObject(fixture("nvme_ns_descs.bin"));
    EXPECT_EQ(attr(*root, "name"), "Namespace Identification Descriptors");
    EXPECT_EQ(attr(*root, "key"), "Namespace Identification Descriptors");
    ASSERT_EQ(root->getObjects().size(), 1u);
    const auto& d = *root->getObjects().front();
    EXPECT_EQ(attr(d, "name"), "Namespace Identification Descriptor 0");
    EXPECT_EQ(attr(d, "description"), "");
    EXPECT_EQ(attr(d, "value"), "");
    EXPECT_EQ(propertyNames(d), (std::vector<std::string>{"Byte 0", "Byte 1", "Byte 2-3", "Byte 4-4"}));
    EXPECT_EQ(propertyValues(d), (std::vector<std::string>{"Reserved", "1", "0", "0x00"}));
    expectGolden("nvme_ns_descs.golden.xml", root->write());
}

TEST(NamespaceIdentification, Walks) {
    std::vector<uint8_t> eui = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<uint8_t> zero16(16, 0);
    struct Case {
        Payload data;
        std::vector<std::string> identifierNames;
        std::vector<std::string> identifierValues;
    };
    const Case cases[] = {
        {descriptors({}), {}, {}},
        {descriptors({{1, eui}}), {"Byte 4-11"}, {"0x0807060504030201"}},
        {descriptors({{1, std::vector<uint8_t>(8, 0)}, {2, zero16}, {3, zero16}}),
         {"Byte 4-11", "Byte 4-19", "Byte 4-19"},
         {"0x0000000000000000", "0x0", "0x0"}},
        {descriptors({{4, {0xAB}}}), {"Byte 4-4"}, {"0xAB"}},
    };
    for (const auto& c : cases) {
        auto root = NamespaceIdentification::toXmlObject(c.data);
        std::vector<std::string> names, values;
        for (const auto& d : root->getObjects()) {
            names.push_back(attr(*d->getProperties().back(), "name"));
            values.push_back(attr(*d->getProperties().back(), "value"));
        }
        EXPECT_EQ(names, c.identifierNames);
        EXPECT_EQ(values, c.identifierValues);
    }
    auto eui64 = NamespaceIdentification::toXmlObject(descriptors({{1, eui}}));
    EXPECT_EQ(propertyValues(*eui64->getObjects().front()),
              (std::vector<std::string>{"IEEE Extended Unique Identifier", "8", "0", "0x0807060504030201"}));
}

// Nothing beyond byte 4095 is read: a descriptor that would reach past it ends the walk.
TEST(NamespaceIdentification, DescriptorsAtTheEndOfTheStructure) {
    // 819 five-byte descriptors fill bytes 0-4094; the next header would start at 4095.
    Payload fives(4096);
    for (size_t at = 0; at + 5 <= 4096; at += 5) {
        fives.at(at) = 4;
        fives.at(at + 1) = 1;
        fives.at(at + 4) = uint8_t(at);
    }
    fives.at(4095) = 0xEE;
    EXPECT_EQ(NamespaceIdentification::toXmlObject(fives)->getObjects().size(), 819u);

    // The last descriptor straddles byte 4095: 4080 + 4 + 16 > 4096.
    Payload straddle(4096);
    straddle.at(0) = 1;
    straddle.at(1) = 252;
    straddle.at(256) = 3;
    straddle.at(257) = 16;
    for (size_t at = 256 + 20; at + 20 <= 4080; at += 20) {
        straddle.at(at) = 3;
        straddle.at(at + 1) = 16;
    }
    straddle.at(4080) = 3;
    straddle.at(4081) = 16;
    auto root = NamespaceIdentification::toXmlObject(straddle);
    EXPECT_EQ(root->getObjects().size(), 2u + (4080u - 276u) / 20u);

    // A header that starts at 4093.
    Payload late(4096);
    size_t at = 0;
    for (; at + 4 + 9 <= 4093; at += 13) {
        late.at(at) = 2;
        late.at(at + 1) = 9;
    }
    late.at(at) = 2;
    late.at(at + 1) = uint8_t(4093 - at - 4);
    late.at(4093) = 1;
    late.at(4094) = 1;
    auto lateRoot = NamespaceIdentification::toXmlObject(late);
    EXPECT_EQ(lateRoot->getObjects().size(), at / 13 + 1);
}

TEST(NamespaceIdentification, Records) {
    struct Case {
        Payload data;
        const char* info; // the ending of the info record, or null for none
    };
    Payload noZeroLength(4096);
    for (size_t at = 0; at + 5 <= 4096; at += 5) noZeroLength.at(at + 1) = 1;
    const Case cases[] = {
        {fixture("nvme_ns_descs.bin"),
         "NVMe_NamespaceIdentification toXmlObject: namespace identifier length set to 0, break. Total count : 1"},
        {bytes(4096), "toXmlObject: namespace identifier length set to 0, break. Total count : 0"},
        {noZeroLength, nullptr},
        {bytes(4095), nullptr},
    };
    for (const auto& c : cases) {
        const auto records = logRecords([&] { NamespaceIdentification::toXmlObject(c.data); });
        std::string joined;
        for (const auto& r : records) joined += r + "\n";
        EXPECT_TRUE(hasRecord(records, "toXmlObject: toXmlObject: Entering")) << joined;
        EXPECT_TRUE(hasRecord(records, "toXmlObject: toXmlObject: Exiting")) << joined;
        bool info = false;
        for (const auto& r : records) info |= r.find("[info]") != std::string::npos;
        EXPECT_EQ(info, c.info != nullptr) << joined;
        if (c.info != nullptr) {
            const std::string ending = c.info;
            const std::string text = ending.substr(ending.find("toXmlObject"));
            EXPECT_TRUE(hasRecord(records, text)) << joined;
            if (ending.rfind("NVMe_", 0) == 0) {
                EXPECT_NE(joined.find("[info] NVMe_NamespaceIdentification("), std::string::npos) << joined;
            }
        }
    }
}

TEST(NamespaceIdentification, ShortDataKeepsTheTitle) {
    for (const Payload& data : {bytes(4095, {{0, 1}, {1, 8}}), Payload()}) {
        auto root = NamespaceIdentification::toXmlObject(data);
        EXPECT_EQ(attr(*root, "name"), "Namespace Identification Descriptors");
        EXPECT_EQ(attr(*root, "key"), "Namespace Identification Descriptors");
        EXPECT_TRUE(root->getObjects().empty());
    }
}

} // namespace
