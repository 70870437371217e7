#include "zelt/protocol_results/protocol_result_scsi/SenseDumps.h"

#include <algorithm>
#include <cstring>

#include "zelt/commands/commands_ata/CommandText.h"
#include "zelt/core/Strings.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseData.h"

namespace zelt::protocol_results::scsi {

using zelt::commands::text::appendField;

namespace {

constexpr size_t fixedDumpBytes = 18;

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

void appendFixed(std::string& out, const uint8_t* s) {
    out += "Fixed Format Sense Data:\n";
    appendField(out, "  Response Code:                   0x", s[0] & 0x7F, 2);
    appendField(out, "  Valid:                           0x", s[0] >> 7 & 1, 1);
    appendField(out, "  Obsolete:                        0x", s[1], 2);
    appendField(out, "  Sense Key:                       0x", s[2] & 0x0F, 1);
    appendField(out, "  Reserved (Byte 2, Bit 4):        0x", s[2] >> 4 & 1, 1);
    appendField(out, "  Incorrect Length Indicator:      0x", s[2] >> 5 & 1, 1);
    appendField(out, "  End-of-Medium Bit:               0x", s[2] >> 6 & 1, 1);
    appendField(out, "  Filemark:                        0x", s[2] >> 7 & 1, 1);
    appendField(out, "  Information                      0x", bigEndian32(s + 3), 8);
    appendField(out, "  Additional Sense Length:         0x", s[7], 2);
    appendField(out, "  Command Specific Information     0x", bigEndian32(s + 8), 8);
    appendField(out, "  Additional Sense Code:           0x", s[12], 2);
    appendField(out, "  Additional Sense Code Qualifier: 0x", s[13], 2);
    appendField(out, "  Field Replaceable Unit Code:     0x", s[14], 2);
    appendField(out, "  Sense Key Specific 1 (Byte 15):  0x", s[15], 2);
    appendField(out, "  Sense Key Specific 2 (Byte 16):  0x", s[16], 2);
    appendField(out, "  Sense Key Specific 3 (Byte 17):  0x", s[17], 2);
}

void appendDescriptor(std::string& out, const uint8_t* s) {
    out += "Descriptor Format Sense Data:\n";
    appendField(out, "  Response Code:                   0x", s[0] & 0x7F, 2);
    appendField(out, "  Reserved (Byte 0, 7th Bit):      0x", s[0] >> 7 & 1, 1);
    appendField(out, "  Sense Key:                       0x", s[1] & 0x0F, 1);
    appendField(out, "  Reserved (Byte 2, 2nd Nibble):   0x", s[1] >> 4, 1);
    appendField(out, "  Additional Sense Code:           0x", s[2], 2);
    appendField(out, "  Additional Sense Code Qualifier: 0x", s[3], 2);
    appendField(out, "  Reserved (Byte 4):               0x", s[4], 2);
    appendField(out, "  Reserved (Byte 5):               0x", s[5], 2);
    appendField(out, "  Reserved (Byte 6):               0x", s[6], 2);
    appendField(out, "  Additional Sense Length:         0x", s[7], 2);
}

void appendInformation(std::string& out, const uint8_t* b) {
    out += "ATA_RETURN_FIXED Information data:\n";
    appendField(out, "  Error:                   0x", b[0], 2);
    appendField(out, "  Status:                  0x", b[1], 2);
    appendField(out, "  Device:                  0x", b[2], 2);
    appendField(out, "  SectorCount:             0x", b[3], 2);
}

void appendCommandSpecific(std::string& out, const uint8_t* b) {
    out += "ATA_RETURN_FIXED CmdSpecificInformation data:\n";
    appendField(out, "  LogIndex:                0x", b[0] & 0x0F, 1);
    appendField(out, "  Reserved:                0x", b[0] >> 4 & 1, 1);
    appendField(out, "  LBAUpperNonZero:         0x", b[0] >> 5 & 1, 1);
    appendField(out, "  SectorCountUpperNonZero: 0x", b[0] >> 6 & 1, 1);
    appendField(out, "  Extend:                  0x", b[0] >> 7 & 1, 1);
    appendField(out, "  LBALow:                  0x", b[1], 2);
    appendField(out, "  LBAMid:                  0x", b[2], 2);
    appendField(out, "  LBAHigh:                 0x", b[3], 2);
}

} // namespace

std::string senseToString(const zelt::core::Payload& sense) {
    const uint8_t* bytes = sense.data();
    const size_t size = bytes ? sense.size() : 0;
    std::string text;
    text.reserve(18 * 48 + size * 4 + 32);
    if (size > 7) {
        uint8_t code = bytes[0] & 0x7F;
        if (code == descriptorCurrent || code == descriptorDeferred) {
            appendDescriptor(text, bytes);
        } else if (size >= fixedDumpBytes) {
            appendFixed(text, bytes);
        } else {
            // The fixed dump shows 18 bytes; the bytes a short payload lacks read as 0.
            uint8_t padded[fixedDumpBytes] = {};
            std::memcpy(padded, bytes, size);
            appendFixed(text, padded);
        }
    }
    text += "\nRaw:\n";
    if (size > 0) text += zelt::core::Strings::toHexDump(sense, int(std::min<size_t>(size, 0x7FFFFFFF)));
    text += "\n";
    return text;
}

namespace {
std::string dumpOf(void (*append)(std::string&, const uint8_t*), const uint8_t* bytes) {
    std::string text;
    append(text, bytes);
    return text;
}
} // namespace

std::string fixedSenseToString(const uint8_t* sense) { return dumpOf(appendFixed, sense); }
std::string descriptorSenseToString(const uint8_t* sense) { return dumpOf(appendDescriptor, sense); }
std::string ataReturnInformationToString(const uint8_t* information) { return dumpOf(appendInformation, information); }
std::string ataReturnCommandSpecificToString(const uint8_t* commandSpecific) {
    return dumpOf(appendCommandSpecific, commandSpecific);
}

std::string ataReturnFixedToString(const uint8_t* block) {
    std::string text = "ATA_RETURN_FIXED data:\n";
    appendInformation(text, block);
    appendCommandSpecific(text, block + 4);
    return text;
}

} // namespace zelt::protocol_results::scsi
