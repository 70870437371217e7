#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/device/ProtocolIdentifier.h"

namespace zelt::protocol_identifiers::nvme {

// The maker's PCI vendor identifiers for the maker test: its own and those of its former parent
// firm and its parent firm. These are placeholders until the maker supplies the real values; the
// management-library stand-in's default drives report the own one.
struct MakerVendorIds {
    uint16_t own;
    uint16_t formerParent;
    uint16_t parent;
};
inline constexpr MakerVendorIds makerVendorIds{0x1E5A, 0x1E5B, 0x1E5C};

// Fills an NVMe device's attributes from Identify Controller and Identify Namespace, sent through
// the device itself. Never fails on what the drive answers: that shows as log records and missing
// attributes.
class ProtocolIdentifier : public core::ProtocolIdentifier {
public:
    static constexpr uint8_t defaultPriority = 100;
    static constexpr size_t identifySize = 4096;

    ProtocolIdentifier();

    // "Not run." without the "NVME" command set, else success whatever the drive answered.
    core::Status identify(core::Device& device) override;
    std::unique_ptr<core::ProtocolIdentifier> clone() const override;
    using core::ProtocolIdentifier::copyFrom;
    virtual void copyFrom(const ProtocolIdentifier& other);

    // Gives the device the default "NamespaceId" FFFFFFFFh when it needs one, then reads its
    // Identify Namespace data (empty when none).
    core::Payload setupNamespaceId(core::Device& device);
    core::Payload getIdentifyNamespaceForThisDeviceViaNVMeCommands(core::Device& device);

    // The decoders behind identify; both ignore data shorter than 4096 bytes.
    static void setControllerAttributes(core::AttributeCollection& attributes, std::span<const uint8_t> data);
    static void setNamespaceAttributes(core::AttributeCollection& attributes, std::span<const uint8_t> data);

protected:
    ProtocolIdentifier(const ProtocolIdentifier&) = default;
    ProtocolIdentifier& operator=(const ProtocolIdentifier&) = default;
};

// Sixteen bytes that start as FFh with the payload copied over the start; a payload longer than
// 16 bytes is refused by the copy and the value stays all FFh.
std::array<uint8_t, 16> payloadToUint128(const core::Payload& payload);

} // namespace zelt::protocol_identifiers::nvme
