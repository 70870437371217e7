/*
 * Pins the exact text that the SCSI sense dump functions produce, down to column spacing and line
 * breaks. Long dumps are compared with golden files from VRK_SENSE_GOLDEN_DIR, short ones with
 * literals, so a change to the output format must update both. senseToString is tested at the
 * payload lengths where its output changes, and the field dumps are also called directly on raw
 * byte arrays.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "zelt/protocol_results/protocol_result_scsi/SenseDumps.h"

namespace {

using zelt::core::Payload;
namespace scsi = zelt::protocol_results::scsi;

// A file that cannot be opened reads as empty text, so a wrong directory or name shows up as a
// mismatch in the calling test.
std::string golden(const std::string& name) {
    std::ifstream file(std::string(VRK_SENSE_GOLDEN_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Payload bytes(std::vector<uint8_t> values) { return Payload(values.data(), values.size()); }

TEST(SenseDumps, FixedFormatOf32Bytes) {
    std::vector<uint8_t> sense(32, 0);
    // Byte 7 is the additional length: 8 + 0x0A = 18 bytes of sense data, which leaves 14 zero
    // bytes of the 32 as trailing padding.
    sense[0] = 0x70, sense[2] = 0x05, sense[3] = 0x04, sense[4] = 0x51, sense[5] = 0x40, sense[7] = 0x0A,
    sense[12] = 0x24;
    EXPECT_EQ(scsi::senseToString(bytes(sense)), golden("fixed_32.txt"));
}

TEST(SenseDumps, DescriptorFormatOfExactlyEightBytes) {
    // The format depends on the low seven bits: 0xF2 & 0x7F = 0x72, descriptor format. Eight bytes
    // is the shortest payload that gets a field dump.
    EXPECT_EQ(scsi::senseToString(bytes({0xF2, 0xA1, 0x00, 0x1D, 0, 0, 0, 0x0E})), golden("descriptor_8.txt"));
}

TEST(SenseDumps, PayloadsOfSevenBytesOrFewerGetNoFieldDump) {
    EXPECT_EQ(scsi::senseToString(Payload()), "\nRaw:\n\n");
    // 0x70 alone would select the fixed format, but seven bytes is too short. In the text column
    // 0x70 prints as 'p' and unprintable bytes as dots.
    EXPECT_EQ(scsi::senseToString(bytes({0x70, 0, 0x05, 0, 0, 0, 0})), "\nRaw:\n0000: 70 00 05 00 00 00 00  p......\n");
}

TEST(SenseDumps, ShortFixedPayloadsShowMissingBytesAsZero) {
    // 8 to 17 bytes: the dump still has its 17 lines, the bytes beyond the end as 0.
    for (size_t size = 8; size < 18; ++size) {
        // The 0xFF fill makes real bytes differ from substituted ones. Index 17 lies past the end
        // even at size 17, so its 0x00 can only be a substitute.
        std::vector<uint8_t> sense(size, 0xFF);
        sense[0] = 0x70;
        std::string text = scsi::senseToString(bytes(sense));
        EXPECT_EQ(text.rfind("Fixed Format Sense Data:\n", 0), 0u) << size;
        const char* last = "  Sense Key Specific 3 (Byte 17):  0x00 (0)\n";
        EXPECT_NE(text.find(last), std::string::npos) << size;
    }
}

TEST(SenseDumps, AtaReturnDumpsOfTheFixedFormatFields) {
    const uint8_t block[] = {0x04, 0x51, 0x40, 0x00, 0x2F, 0x11, 0x22, 0x33};
    EXPECT_EQ(scsi::ataReturnFixedToString(block), golden("ata_return_fixed.txt"));
    // Only the first four bytes of the block appear here.
    EXPECT_EQ(scsi::ataReturnInformationToString(block), "ATA_RETURN_FIXED Information data:\n"
                                                         "  Error:                   0x04 (4)\n"
                                                         "  Status:                  0x51 (81)\n"
                                                         "  Device:                  0x40 (64)\n"
                                                         "  SectorCount:             0x00 (0)\n");
    // 0x80 sets just the top bit, which must land in Extend and leave the other flags at 0.
    const uint8_t extend[] = {0x80, 0, 0, 0};
    EXPECT_EQ(scsi::ataReturnCommandSpecificToString(extend), "ATA_RETURN_FIXED CmdSpecificInformation data:\n"
                                                              "  LogIndex:                0x0 (0)\n"
                                                              "  Reserved:                0x0 (0)\n"
                                                              "  LBAUpperNonZero:         0x0 (0)\n"
                                                              "  SectorCountUpperNonZero: 0x0 (0)\n"
                                                              "  Extend:                  0x1 (1)\n"
                                                              "  LBALow:                  0x00 (0)\n"
                                                              "  LBAMid:                  0x00 (0)\n"
                                                              "  LBAHigh:                 0x00 (0)\n");
}

TEST(SenseDumps, DirectFieldDumpsStartWithTheirHeaders) {
    // These functions take a bare pointer without a length, so the buffer must cover the bytes
    // they read; the fixed dump goes up to byte 17.
    std::vector<uint8_t> sense(18, 0);
    sense[0] = 0xF0;
    std::string fixed = scsi::fixedSenseToString(sense.data());
    // rfind with position 0 matches only at the start. 0xF0 splits into Valid = 1 and response
    // code 0x70.
    EXPECT_EQ(fixed.rfind("Fixed Format Sense Data:\n  Response Code:                   0x70 (112)\n"
                          "  Valid:                           0x1 (1)\n",
                          0),
              0u);
    // The first byte still holds a fixed format code, so this function does not choose the format;
    // senseToString does.
    std::string descriptor = scsi::descriptorSenseToString(sense.data());
    EXPECT_EQ(descriptor.rfind("Descriptor Format Sense Data:\n", 0), 0u);
    EXPECT_EQ(std::count(descriptor.begin(), descriptor.end(), '\n'), 11);
}

} // namespace
