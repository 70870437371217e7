/*
 * Checks the ATA result through its public methods: the error check over a table of register
 * values, the exact text and XML, and the independence of clones. Each test builds its own result,
 * so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "zelt/core/xml/XmlProperty.h"
#include "zelt/protocol_results/protocol_result_ata/ProtocolResult_ATA.h"

namespace {

using zelt::commands::ata::TaskFile;
using zelt::protocol_results::ata::ProtocolResult;

TEST(AtaProtocolResult, ErrorCheckLooksOnlyAtBitsZeroAndSevenOfStatus) {
    struct Row {
        uint8_t status;
        uint8_t error;
        int code;
    };
    // 0x51 is 0x50 with bit 0 added and 0xD0 is 0x50 with bit 7 added; both fail with code 10.
    // 0x7E sets the six bits in between and passes, even with 0xFF in the Error register.
    const Row rows[] = {
        {0x50, 0x00, 0}, {0x51, 0x00, 10}, {0xD0, 0x00, 10}, {0x01, 0x00, 10},
        {0x50, 0x04, 0}, {0x7E, 0xFF, 0},  {0x80, 0x00, 10}, {0x00, 0x00, 0},
    };
    for (const Row& row : rows) {
        ProtocolResult result;
        TaskFile registers;
        registers.Command = row.status;
        registers.Feature = row.error;
        result.setCurrentTaskFile(registers);
        // The previous task file never counts.
        TaskFile previous;
        // 0xFF has both tested bits set, so the passing rows would fail if the check read this
        // task file.
        previous.Command = 0xFF;
        result.setPreviousTaskFile(previous);
        zelt::core::Status status = result.checkErrorResult();
        // The cast makes a failure print a number, as a uint8_t would be streamed as a character.
        EXPECT_EQ(status.getCategory(), 0) << int(row.status);
        EXPECT_EQ(status.getCode(), row.code) << int(row.status);
        EXPECT_EQ(status.getMessage(), row.code ? "ATA command reported a problem." : "Completed successfully.");
        // checkErrorResult returns its finding and leaves the status held by the result at its
        // initial 93.
        EXPECT_EQ(result.getStatus().getCode(), 93);
        EXPECT_EQ(result.getStatus().getMessage(), "Not implemented.");
    }
}

TEST(AtaProtocolResult, TextAndXmlOfANewResult) {
    ProtocolResult result;
    const char* labels[] = {"  Feature / Error  : 0x", "  Sector Count     : 0x", "  LBA Low          : 0x",
                            "  LBA Mid          : 0x", "  LBA High         : 0x", "  Device           : 0x",
                            "  Command / Status : 0x", "  Unused           : 0x"};
    std::string block;
    for (const char* label : labels) block += std::string(label) + "00 (0)\n";
    EXPECT_EQ(result.toString(), "Response\nCurrent Task File:\n" + block + "\nPrevious Task File:\n" + block + "\n");

    auto xml = result.toXmlObject();
    EXPECT_EQ(xml->getAttribute("category"), "protocolResult");
    EXPECT_EQ(xml->getAttribute("name"), "ATA");
    // ASSERT ends the test here on a wrong count, before the loop indexes the properties.
    ASSERT_EQ(xml->getProperties().size(), 2u);
    const char* names[] = {"currentTaskFile", "previousTaskFile"};
    for (size_t i = 0; i < 2; ++i) {
        const auto& property = *xml->getProperties()[i];
        EXPECT_EQ(property.getAttribute("name"), names[i]);
        // Sixteen hex digits stand for the eight register bytes.
        EXPECT_EQ(property.getAttribute("value"), "0000000000000000");
        EXPECT_EQ(property.getAttribute("size"), "8");
        EXPECT_EQ(property.getAttribute("type"), "bytepointer");
        EXPECT_EQ(property.getAttribute("category"), "payload");
    }
}

TEST(AtaProtocolResult, RegistersShowInRegisterOrderAndClonesAreIndependent) {
    ProtocolResult result;
    // The values run in register order from Feature to Unused, so 0x51 is the seventh byte here
    // and the seventh pair of digits in the XML value.
    result.setCurrentTaskFile(TaskFile{0x04, 0x01, 0x11, 0x22, 0x33, 0x40, 0x51, 0x00});
    result.setPreviousTaskFile(TaskFile{0x00, 0x02, 0x44, 0x55, 0x66, 0x00, 0x00, 0x00});
    EXPECT_NE(result.toString().find("  Command / Status : 0x51 (81)\n"), std::string::npos);
    auto xml = result.toXmlObject();
    EXPECT_EQ(xml->getProperties()[0]->getAttribute("value"), "0401112233405100");
    EXPECT_EQ(xml->getProperties()[1]->getAttribute("value"), "0002445566000000");

    auto copy = result.clone();
    // Changing the original after the clone would reveal shared data: the copy must keep 0x51 and
    // 0x44.
    result.getCurrentTaskFile().Command = 0x50;
    result.getPreviousTaskFile().LBALow = 0;
    auto* ata = dynamic_cast<ProtocolResult*>(copy.get());
    ASSERT_NE(ata, nullptr);
    EXPECT_EQ(ata->getName(), "ATA");
    EXPECT_EQ(ata->getCurrentTaskFile().Command, 0x51);
    EXPECT_EQ(ata->getPreviousTaskFile().LBALow, 0x44);
    EXPECT_EQ(ata->checkErrorResult().getCode(), 10);
}

TEST(AtaProtocolResult, AResultWithoutRegistersSaysSoInTextXmlAndClones) {
    ProtocolResult result;
    EXPECT_TRUE(result.getRegistersReturned());
    EXPECT_EQ(result.toXmlObject()->getAttribute("registersReturned"), "");
    EXPECT_EQ(result.toString().find("No registers returned"), std::string::npos);

    result.setRegistersReturned(false);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(result.toString().rfind(
                  "Response\nNo registers returned (a GOOD answer without them)\n\nCurrent Task File:\n", 0),
              0u);
    auto xml = result.toXmlObject();
    EXPECT_EQ(xml->getAttribute("registersReturned"), "false");
    EXPECT_EQ(xml->getProperties().size(), 2u);
    auto copy = result.clone();
    // Set back on the original only, so the copy still has to answer false.
    result.setRegistersReturned(true);
    auto* ata = dynamic_cast<ProtocolResult*>(copy.get());
    ASSERT_NE(ata, nullptr);
    EXPECT_FALSE(ata->getRegistersReturned());
}

} // namespace
