#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"

#include <span>
#include <string>

#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/Memory.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"

namespace zelt::protocol_identifiers::ata {

namespace attributes = zelt::core::attributes;
using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::Payload;
using zelt::core::Strings;

namespace {

constexpr size_t identifySize = 512;
constexpr size_t signatureOffset = 510;
constexpr size_t checksumOffset = 511;
constexpr uint8_t checksumSignature = 0xA5;
constexpr uint32_t lba28Saturated = 0x0FFFFFFF;
const std::string ataCommandSet = "ATA";
const std::string bootloaderName = "OrvexBootloader";
const std::string makerName = "Orvex";

uint16_t checksumOf(std::span<const uint8_t> bytes, uint16_t mask) {
    uint32_t sum = 0;
    for (uint8_t byte : bytes) sum += byte;
    return uint16_t((uint32_t(mask) + 1 - sum) & mask);
}

// One boolean taken from one bit of one word.
struct BitRow {
    Attribute (*definition)();
    uint16_t word;
    uint8_t bit;
};

// Attributes 7, 8 and 15 to 36 of the decoding order; 9 to 14 and 29 to 31 are written between
// them by decode, so the table is split where they stand.
constexpr BitRow securityReportRows[] = {
    {attributes::EnhancedSecurityExtendedTimeReported, 89, 15},
    {attributes::EnhancedSecurityEraseReported, 128, 5},
};
constexpr BitRow featureRows[] = {
    {attributes::SecurityFrozen, 128, 3},
    {attributes::SecurityLocked, 128, 2},
    {attributes::SecurityEnabled, 128, 1},
    {attributes::SecuritySupported, 128, 0},
    {attributes::SMARTEnabled, 85, 0},
    {attributes::DIPMSupported, 78, 3},
    {attributes::DIPMEnabled, 79, 3},
    {attributes::WriteCacheSupported, 82, 5},
    {attributes::WriteCacheEnabled, 85, 5},
    {attributes::AccessibleMaxAddressSupported, 119, 8},
    {attributes::SSCEnabled, 129, 1},
    {attributes::TCGSupported, 48, 0},
    {attributes::DigitalFenceSupported, 157, 0},
    {attributes::RemoteSecureEraseSupported, 157, 1},
};
// Written only when the bit is set: a drive that reports no generation has none of them.
constexpr BitRow generationRows[] = {
    {attributes::SataGen1, 76, 1},
    {attributes::SataGen2, 76, 2},
    {attributes::SataGen3, 76, 3},
};
constexpr BitRow capabilityRows[] = {
    {attributes::EDriveSupported, 69, 7},
    {attributes::SanitizeSupported, 59, 12},
    {attributes::SanitizeCryptoScrambleSupported, 59, 13},
    {attributes::SanitizeBlockEraseSupported, 59, 15},
    {attributes::SMARTSelfTestSupported, 84, 1},
};

struct Words {
    std::span<const uint8_t> bytes;
    uint16_t operator()(size_t word) const { return zelt::core::le16(bytes, word * 2); }
    bool bit(const BitRow& row) const { return ((*this)(row.word) >> row.bit) & 1; }
};

void setBits(AttributeCollection& attributes, const Words& words, std::span<const BitRow> rows) {
    for (const BitRow& row : rows) attributes.setBooleanAttribute(row.definition(), words.bit(row));
}

// The text of words first..first+count-1, swapped in place (two characters a word, the first in
// the high byte; bytes outside 21h-7Ah become blanks).
std::string swappedText(Payload& data, size_t firstWord, size_t wordCount) {
    uint8_t* field = data.data() + firstWord * 2;
    zelt::core::swapAtaStringBytes(field, wordCount * 2);
    return std::string(reinterpret_cast<const char*>(field), wordCount * 2);
}

std::string negotiatedSpeed(uint16_t word77) {
    switch ((word77 >> 1) & 0x7) {
    case 1:
        return "1.5 Gbs";
    case 2:
        return "3.0 Gbs";
    case 3:
        return "6.0 Gbs";
    default:
        return "Unknown";
    }
}

} // namespace

ProtocolIdentifier::ProtocolIdentifier() : zelt::core::ProtocolIdentifier(defaultPriority) {}

std::unique_ptr<zelt::core::ProtocolIdentifier> ProtocolIdentifier::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::ProtocolIdentifier>(*this);
}

void ProtocolIdentifier::copyFrom(const ProtocolIdentifier& other) { zelt::core::ProtocolIdentifier::copyFrom(other); }

bool ProtocolIdentifier::computeChecksum(const Payload& data, uint16_t mask, uint16_t& checksum) {
    if (data.data() == nullptr) return false;
    checksum = checksumOf(zelt::core::bytesOf(data), mask);
    return true;
}

bool ProtocolIdentifier::validateIdentifyChecksum(Payload identifyData) {
    if (identifyData.data() == nullptr || identifyData.size() < identifySize) {
        ZELT_LOG(debug) << "Identify payload either empty or smaller than expected.";
        return false;
    }
    const std::span<const uint8_t> bytes = zelt::core::bytesOf(identifyData);
    const uint8_t signature = bytes[signatureOffset];
    if (signature == checksumSignature) {
        ZELT_LOG(info) << "Checksum signature matched expected..." << unsigned(checksumSignature);
        // Bytes 0 to 510, the signature included: the same sum as a copy of them would give.
        return checksumOf(bytes.first(signatureOffset + 1), 0xFF) == bytes[checksumOffset];
    }
    if (signature == 0) {
        ZELT_LOG(debug) << "Checksum signature was 0... will check for any nonzero data ";
        for (uint8_t byte : bytes)
            if (byte != 0) return true;
        return false;
    }
    ZELT_LOG(debug) << "Checksum signature was: " << unsigned(signature);
    return true;
}

void ProtocolIdentifier::decode(Payload& data, AttributeCollection& attributes) {
    const Words words{zelt::core::bytesOf(data)};
    // Throws before anything is written when the data are short.
    (void)words(identifySize / 2 - 1);

    const std::string serial = Strings::clean(swappedText(data, 10, 10));
    const std::string firmware = Strings::clean(swappedText(data, 23, 4));
    std::string model = swappedText(data, 27, 20);
    if (Strings::contains(model, bootloaderName, true)) model = bootloaderName;
    model = Strings::clean(model);
    attributes.add(Attribute(attributes::SerialNumber(), serial));
    attributes.add(Attribute(attributes::Firmware(), firmware));
    attributes.add(Attribute(attributes::ModelNumber(), model));
    if (Strings::contains(model, makerName, true)) attributes.setBooleanAttribute(attributes::Orvex(), true);

    std::string errorText = Strings::clean(swappedText(data, 140, 10));
    if (errorText.empty() && Strings::startsWith(serial, "*", false)) errorText = serial;
    attributes.add(Attribute(attributes::ErrorString(), errorText));

    const uint32_t count28 = zelt::core::le32(words.bytes, 60 * 2);
    const uint64_t maximumLBA =
        count28 == lba28Saturated ? zelt::core::le64(words.bytes, 100 * 2) - 1 : uint64_t(count28) - 1;
    attributes.add(Attribute(attributes::MaximumLBA(), maximumLBA));

    setBits(attributes, words, securityReportRows);
    // The standard counts erase times in two-minute units; kept as seconds.
    attributes.add(Attribute(attributes::NormalSecurityEraseUnit(), uint32_t(words(89) & 0x7FFF) * 120u));
    attributes.add(Attribute(attributes::EnhancedSecurityEraseUnit(), uint32_t(words(90) & 0x7FFF) * 120u));
    attributes.setBooleanAttribute(attributes::TrimSupported(), words(169) & 1);
    attributes.setBooleanAttribute(attributes::HDD(), words(217) != 1);

    uint32_t sectorSize = minimumSectorSize;
    const uint16_t word106 = words(106);
    if ((word106 >> 14) == 0x1 && (word106 >> 12 & 1)) {
        // Words 117-118 count the logical sector in 16-bit words. Every later buffer of the road
        // is sized from this, so only a plausible size is believed.
        const uint64_t bytes = uint64_t(zelt::core::le32(words.bytes, 117 * 2)) * 2;
        if (bytes >= minimumSectorSize && bytes <= maximumSectorSize) sectorSize = uint32_t(bytes);
        else ZELT_LOG(warning) << "Logical sector size of " << bytes << " bytes is out of range; 512 is used";
    }
    attributes.add(Attribute(attributes::SectorSize(), sectorSize));
    attributes.add(Attribute(attributes::WWID(), zelt::core::le64(words.bytes, 108 * 2)));

    setBits(attributes, words, featureRows);
    for (const BitRow& row : generationRows)
        if (words.bit(row)) attributes.setBooleanAttribute(row.definition(), true);
    setBits(attributes, words, capabilityRows);
    attributes.setUInt16Attribute(attributes::TrimSize(), words(105));
    attributes.setUInt16Attribute(attributes::PhyConfig(), words(138));
    attributes.add(Attribute(attributes::SataNegotiatedSpeed(), negotiatedSpeed(words(77))));

    if (!attributes.getBooleanAttribute(attributes::ControllerIDEMode()))
        attributes.setBooleanAttribute(attributes::DownloadMicrocodePossible(), true);
    if (!attributes.getBooleanAttribute(attributes::Orvex())) {
        attributes.setBooleanAttribute(attributes::DigitalFenceSupported(), false);
        attributes.setBooleanAttribute(attributes::RemoteSecureEraseSupported(), false);
    }
}

zelt::core::Status ProtocolIdentifier::identify(zelt::core::Device& device) {
    ZELT_TRACE_SCOPE();
    zelt::core::Status result = zelt::core::Status::notRun();
    if (!device.supports(ataCommandSet)) return result;

    if (!device.getAttributes().getBooleanAttribute(attributes::CSMI())) {
        ZELT_LOG(debug) << "Attempting CheckPowerMode first to clear potential PIO errors";
        Payload none;
        device.execute(zelt::commands::ata::CheckPowerMode(), none);
    }
    Payload none;
    zelt::core::CommandResult record = device.execute(zelt::commands::ata::IdentifyDevice(), none);
    result = record.getStatus();
    Payload identifyData;
    if (result == zelt::core::Status::completedSuccessfully()) identifyData = record.getOutputPayload();
    if (identifyData.size() < identifySize) return result;

    decode(identifyData, device.getAttributes());
    return result;
}

} // namespace zelt::protocol_identifiers::ata
