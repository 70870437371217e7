#pragma once

#include <cstdint>
#include <memory>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/ProtocolIdentifier.h"

namespace zelt::core {
class Device;
}

namespace zelt::protocol_identifiers::ata {

// Reads a SATA drive's IDENTIFY DEVICE data into the device's attributes, through whatever path
// serves the "ATA" command set. It does not check the data's integrity word; the ATA paths' drive
// test does that once, with validateIdentifyChecksum.
class ProtocolIdentifier : public zelt::core::ProtocolIdentifier {
public:
    static constexpr uint8_t defaultPriority = 100;
    // Identify data and logical sectors of this size range are believed; see identify.
    static constexpr uint32_t minimumSectorSize = 512;
    static constexpr uint32_t maximumSectorSize = 65536;

    ProtocolIdentifier();
    // "Not run." without the "ATA" command set; else the IDENTIFY DEVICE command's Status.
    zelt::core::Status identify(zelt::core::Device& device) override;
    std::unique_ptr<zelt::core::ProtocolIdentifier> clone() const override;
    using zelt::core::ProtocolIdentifier::copyFrom;
    virtual void copyFrom(const ProtocolIdentifier& other);

    // Whether 512 or more bytes of identify data are acceptable: with the signature A5h in byte
    // 510 the checksum in byte 511 decides; with 00h any non-zero byte; any other signature passes.
    static bool validateIdentifyChecksum(zelt::core::Payload identifyData);
    // The byte-sum checksum: (mask + 1 - sum of all bytes) AND mask. False, checksum untouched,
    // when the payload has no buffer.
    static bool computeChecksum(const zelt::core::Payload& data, uint16_t mask, uint16_t& checksum);

    // Decodes 512 or more bytes of identify data into the attributes (the text fields are swapped
    // in place in the data). Used by identify; public so that it can be measured and fuzzed alone.
    static void decode(zelt::core::Payload& identifyData, zelt::core::AttributeCollection& attributes);

protected:
    ProtocolIdentifier(const ProtocolIdentifier&) = default;
    ProtocolIdentifier& operator=(const ProtocolIdentifier&) = default;
};

} // namespace zelt::protocol_identifiers::ata
