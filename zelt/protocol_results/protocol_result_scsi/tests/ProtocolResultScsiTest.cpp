#include <gtest/gtest.h>

#include <vector>

#include "zelt/core/xml/XmlProperty.h"
#include "zelt/protocol_results/protocol_result_scsi/ProtocolResult_SCSI.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseData.h"

namespace {

using zelt::core::Payload;
using zelt::protocol_results::scsi::ProtocolResult;
using zelt::protocol_results::scsi::SenseData;

Payload bytes(std::vector<uint8_t> values) { return Payload(values.data(), values.size()); }

TEST(SenseData, FieldPositionsFollowTheResponseCode) {
    struct Row {
        uint8_t byte0;
        uint8_t code, key, asc, ascq;
    };
    // Byte 1 = A3h, byte 2 = 25h, byte 3 = 1Dh, byte 7 = 0Ah, byte 12 = 24h, byte 13 = 01h: the
    // descriptor positions give key 3, ASC 25h, ASCQ 1Dh; the fixed ones key 5, ASC 24h, ASCQ 01h.
    const Row rows[] = {
        {0x70, 0x70, 5, 0x24, 0x01}, {0x71, 0x71, 5, 0x24, 0x01}, {0x72, 0x72, 3, 0x25, 0x1D},
        {0x73, 0x73, 3, 0x25, 0x1D}, {0xF2, 0x72, 3, 0x25, 0x1D}, {0xF0, 0x70, 5, 0x24, 0x01},
        {0x00, 0x00, 5, 0x24, 0x01}, {0x74, 0x74, 5, 0x24, 0x01},
    };
    for (const Row& row : rows) {
        Payload sense = bytes({row.byte0, 0xA3, 0x25, 0x1D, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x24, 0x01, 0, 0, 0, 0});
        SenseData data(sense);
        EXPECT_EQ(data.getResponseCode(), row.code) << int(row.byte0);
        EXPECT_EQ(data.getSenseKey(), row.key) << int(row.byte0);
        EXPECT_EQ(data.getAdditionalSenseCode(), row.asc) << int(row.byte0);
        EXPECT_EQ(data.getAdditionalSenseCodeQualifier(), row.ascq) << int(row.byte0);
        EXPECT_EQ(data.getAdditionalLength(), 0x0A);
        EXPECT_EQ(data.raw.data(), sense.data()); // shared, not copied
    }
}

TEST(SenseData, MissingBytesOfShortPayloadsReadAsZero) {
    for (size_t size = 0; size <= 14; ++size) {
        std::vector<uint8_t> values = {0x70, 0xFF, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x24, 0x01};
        values.resize(size);
        SenseData data(bytes(values));
        EXPECT_EQ(data.getResponseCode(), size > 0 ? 0x70 : 0) << size;
        EXPECT_EQ(data.getSenseKey(), size > 2 ? 5 : 0) << size;
        EXPECT_EQ(data.getAdditionalLength(), size > 7 ? 0x0A : 0) << size;
        EXPECT_EQ(data.getAdditionalSenseCode(), size > 12 ? 0x24 : 0) << size;
        EXPECT_EQ(data.getAdditionalSenseCodeQualifier(), size > 13 ? 0x01 : 0) << size;
    }
}

TEST(ScsiProtocolResult, ClonesShareTheSenseBytesUntilOneIsGivenOthers) {
    ProtocolResult result;
    EXPECT_EQ(result.getName(), "SCSI");
    EXPECT_EQ(result.getSenseData().size(), 0u);
    EXPECT_EQ(result.getStatus().getCode(), 93);
    Payload sense = bytes({0x70, 0, 0x05, 0, 0, 0, 0, 0x0A});
    result.setSenseData(sense);
    auto copy = result.clone();
    auto* scsi = dynamic_cast<ProtocolResult*>(copy.get());
    ASSERT_NE(scsi, nullptr);
    sense[2] = 0x06;
    EXPECT_EQ(scsi->getSenseData()[2], 0x06);
    result.setSenseData(bytes({0x72}));
    EXPECT_EQ(scsi->getSenseData().size(), 8u);
    EXPECT_EQ(scsi->getStatus().getMessage(), "Not implemented.");
}

TEST(ScsiProtocolResult, TextAndXmlForms) {
    ProtocolResult empty;
    EXPECT_EQ(empty.toString(), "Sense Data\n\nRaw:\n\n\n");
    auto xml = empty.toXmlObject();
    EXPECT_EQ(xml->getAttribute("category"), "protocolResult");
    EXPECT_EQ(xml->getAttribute("name"), "SCSI");
    ASSERT_EQ(xml->getProperties().size(), 1u);
    EXPECT_EQ(xml->getProperties()[0]->getAttribute("name"), "sense");
    EXPECT_EQ(xml->getProperties()[0]->getAttribute("size"), "0");
    EXPECT_EQ(xml->getProperties()[0]->getAttribute("value"), "");

    ProtocolResult result;
    result.setSenseData(bytes({0x70, 0x00, 0x05, 0xAB}));
    EXPECT_EQ(result.toString(), "Sense Data\n\nRaw:\n0000: 70 00 05 AB  p...\n\n");
    EXPECT_EQ(result.toXmlObject()->getProperties()[0]->getAttribute("value"), "700005AB");
    EXPECT_EQ(result.toXmlObject()->getProperties()[0]->getAttribute("size"), "4");
}

} // namespace
