#include <gtest/gtest.h>

#include <vector>

#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"

namespace {

using zelt::core::Payload;
using zelt::protocol_identifiers::ata::ProtocolIdentifier;

struct Byte {
    size_t index;
    uint8_t value;
};

Payload block(size_t size, std::vector<Byte> set) {
    Payload payload(size);
    for (const Byte& byte : set) payload[byte.index] = byte.value;
    return payload;
}

TEST(IdentifyChecksum, AcceptsAndRefuses) {
    struct Row {
        const char* name;
        Payload data;
        bool accepted;
    };
    const Row rows[] = {
        {"no buffer", Payload(), false},
        {"511 bytes", block(511, {{100, 1}}), false},
        {"512 zero bytes", block(512, {}), false},
        {"one non-zero byte", block(512, {{100, 1}}), true},
        {"A5h with 5Bh", block(512, {{510, 0xA5}, {511, 0x5B}}), true},
        {"A5h with 5Ch", block(512, {{510, 0xA5}, {511, 0x5C}}), false},
        {"A5h, data and checksum", block(512, {{0, 0x10}, {300, 0x20}, {510, 0xA5}, {511, 0x2B}}), true},
        {"5Ah accepted unchecked", block(512, {{510, 0x5A}, {511, 0x77}}), true},
        {"FFh accepted unchecked", block(512, {{510, 0xFF}}), true},
        {"1024 bytes, A5h: only the first 512 decide", block(1024, {{510, 0xA5}, {511, 0x5B}, {700, 9}}), true},
        {"1024 bytes, A5h, bad checksum", block(1024, {{510, 0xA5}, {511, 0x5A}}), false},
        {"1024 bytes, 00h, non-zero beyond 512", block(1024, {{1000, 1}}), true},
        {"1024 zero bytes", block(1024, {}), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ProtocolIdentifier::validateIdentifyChecksum(row.data), row.accepted) << row.name;
}

TEST(IdentifyChecksum, ByteSumChecksum) {
    uint16_t checksum = 0x1234;
    EXPECT_FALSE(ProtocolIdentifier::computeChecksum(Payload(), 0xFF, checksum));
    EXPECT_EQ(checksum, 0x1234);
    const uint8_t three[] = {1, 2, 3};
    ASSERT_TRUE(ProtocolIdentifier::computeChecksum(Payload(three, 3), 0xFF, checksum));
    EXPECT_EQ(checksum, 0xFA);
    // The sum wraps in the mask, whatever the number of bytes.
    ASSERT_TRUE(ProtocolIdentifier::computeChecksum(block(600, {{0, 0xFF}, {599, 0x02}}), 0xFF, checksum));
    EXPECT_EQ(checksum, 0xFF);
    ASSERT_TRUE(ProtocolIdentifier::computeChecksum(Payload(three, 3), 0xFFFF, checksum));
    EXPECT_EQ(checksum, 0xFFFA);
}

} // namespace
