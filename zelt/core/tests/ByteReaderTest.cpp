#include <gtest/gtest.h>

#include "zelt/core/ByteReader.h"
#include "zelt/core/Connection.h"

namespace zelt::core {
namespace {

TEST(ByteReader, ReadsLittleEndianAndRefusesReadsPastTheEnd) {
    const uint8_t raw[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
    Payload p(raw, sizeof raw);
    EXPECT_EQ(le8(p, 8), 0x09u);
    EXPECT_EQ(le16(p, 0), 0x0201u);
    EXPECT_EQ(le32(p, 1), 0x05040302u);
    EXPECT_EQ(le64(p, 1), 0x0908070605040302ull);
    struct Row {
        size_t offset;
        int width;
    };
    for (Row r : {Row{8, 2}, Row{6, 4}, Row{2, 8}, Row{9, 1}, Row{SIZE_MAX, 2}, Row{SIZE_MAX - 1, 4}}) {
        SCOPED_TRACE(r.offset);
        auto read = [&] {
            switch (r.width) {
            case 1:
                return uint64_t(le8(p, r.offset));
            case 2:
                return uint64_t(le16(p, r.offset));
            case 4:
                return uint64_t(le32(p, r.offset));
            default:
                return le64(p, r.offset);
            }
        };
        try {
            read();
            ADD_FAILURE() << "read past the end";
        } catch (const Status& s) {
            EXPECT_EQ(s, Status::requestIsOutOfBounds());
        }
    }
    EXPECT_THROW(le16(Payload(), 0), Status);
}

TEST(ByteReader, ShortNumbersReadOnlyTheBytesAsked) {
    const uint8_t raw[] = {0x01, 0x02, 0x03};
    const Payload p(raw, sizeof raw);
    EXPECT_EQ(leBytes(bytesOf(p), 0, 3), 0x030201u);
    EXPECT_EQ(leBytes(bytesOf(p), 1, 2), 0x0302u);
    EXPECT_EQ(leBytes(bytesOf(p), 3, 0), 0u);
    EXPECT_THROW(leBytes(bytesOf(p), 2, 2), Status);
    EXPECT_THROW(leBytes(bytesOf(p), 4, 0), Status);
    EXPECT_THROW(leBytes(bytesOf(Payload(16)), 0, 9), Status);
}

struct NoPartitionsConnection : Connection {
    Status open() override { return {}; }
    Status close() override { return {}; }
    bool isOpen() override { return false; }
    std::unique_ptr<Connection> clone() const override { return std::make_unique<NoPartitionsConnection>(); }
};

TEST(Connection, BaseAnswersNoPartitions) {
    NoPartitionsConnection c;
    const Status s = c.checkPartitions();
    EXPECT_EQ(s.getCategory(), 0);
    EXPECT_EQ(s.getCode(), 3);
    EXPECT_EQ(s.getMessage(), "Device has no partitions.");
    c.copyFrom(c);
}

} // namespace
} // namespace zelt::core
