/*
 * Turns the answers to two NVMe Identify commands into device attributes. identify sends Identify
 * Controller and decodes it into the device's collection, then has setupNamespaceId settle the
 * "NamespaceId" attribute and fetch Identify Namespace for it. The controller decode has to come
 * first, because the namespace decode looks up the 1.4 flag that setVersionAttributes stores. That
 * collection is the only state the steps share; the decoders are static and need just it and the
 * bytes. Data shorter than identifySize is skipped and does not change the returned status.
 */
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"

#include <algorithm>
#include <string>

#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/commands/commands_nvme/IdentifyControllerFields.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/Memory.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"

namespace zelt::protocol_identifiers::nvme {

namespace attr = core::attributes;
namespace field = commands::nvme::controllerFields;

namespace {

// Used both as the default stored for a device without a namespace and as the marker that keeps
// Identify Namespace from being sent.
constexpr uint32_t noNamespaceId = 0xFFFFFFFF;
// 512 bytes to 64 KiB: LBADS 0 marks an unused format entry, and larger values overflow the
// signed sector size every later buffer is sized from.
constexpr uint8_t smallestLbads = 9;
// At this limit the largest sector is 65536 data bytes plus 65535 of metadata, 131071 in all,
// which fits int32_t easily.
constexpr uint8_t largestLbads = 16;

// n counts from the least significant bit: bit(0x12, 4) is true, bit(0x12, 0) is false.
bool bit(uint8_t byte, unsigned n) { return ((byte >> n) & 1) != 0; }

// Takes exactly length bytes, so the field needs no terminating zero. Nothing is checked here: the
// caller must know that offset + length lies inside data.
std::string textAt(std::span<const uint8_t> data, size_t offset, size_t length) {
    return core::Strings::clean(std::string(reinterpret_cast<const char*>(data.data() + offset), length));
}

// The first min(4, size) bytes of "NamespaceId", little-endian; an empty value reads 0.
uint32_t namespaceIdOf(const core::Attribute& attribute) {
    // Missing high bytes count as zero, so a two-byte value FFFFh reads 0000FFFFh and is not the
    // no-namespace marker.
    const core::Payload& value = attribute.getValue();
    return uint32_t(core::leBytes(core::bytesOf(value), 0, std::min<size_t>(value.size(), 4)));
}

// Has a non-empty "NamespaceId" that reads FFFFFFFFh.
bool hasNoNamespaceMarker(const core::AttributeCollection& attributes) {
    // A missing attribute gives false here, which is why setupNamespaceId tests for absence
    // separately.
    const core::Attribute* id = attributes.find(attr::NamespaceId().getName());
    return id != nullptr && id->getValueSize() != 0 && namespaceIdOf(*id) == noNamespaceId;
}

// Either Korvanta condition also satisfies the Orvex one, so a Korvanta drive carries both
// attributes. The Orvex name or one of the two other vendor identifiers gives Orvex alone.
void setMakerAttributes(core::AttributeCollection& attributes, uint16_t vendorId, const std::string& model) {
    bool makerVendor =
        vendorId == makerVendorIds.own || vendorId == makerVendorIds.formerParent || vendorId == makerVendorIds.parent;
    // The last argument makes the match ignore case; the tests rely on a lower-case "korvanta"
    // being found.
    bool namesKorvanta = core::Strings::contains(model, "Korvanta", true);
    // Neither is ever set to false: a failed test leaves the attribute as it was.
    if (makerVendor || core::Strings::contains(model, "Orvex", true) || namesKorvanta)
        attributes.setBooleanAttribute(attr::Orvex(), true);
    if (vendorId == makerVendorIds.own || namesKorvanta) attributes.setBooleanAttribute(attr::Korvanta(), true);
}

// Reached only from the 1.3 branch of setVersionAttributes, so on older drives these attributes
// are missing rather than false.
void setSanitizeAndGranularity(core::AttributeCollection& attributes, std::span<const uint8_t> data) {
    // Each of the three low bits stands for one method: a value of 2h gives block erase true,
    // crypto scramble and overwrite false.
    uint32_t sanicap = core::le32(data, field::sanitizeCapabilities.offset);
    attributes.setBooleanAttribute(attr::SanitizeBlockEraseSupported(), (sanicap >> 1) & 1);
    attributes.setBooleanAttribute(attr::SanitizeCryptoScrambleSupported(), sanicap & 1);
    attributes.setBooleanAttribute(attr::SanitizeOverwriteSupported(), (sanicap >> 2) & 1);
    attributes.setBooleanAttribute(attr::SanitizeSupported(), sanicap != 0);
    // The field counts units of 4096 bytes: FFh gives 255 * 4096 = 1044480.
    attributes.add(core::Attribute(attr::FirmwareUpdateGranularityRequirements(),
                                   int32_t(core::le8(data, field::firmwareUpdateGranularity.offset)) * 4096));
}

// The flags add up: 1.3 sets the 1.1, 1.2 and 1.3 flags and leaves the later ones missing. From
// major version 2 on the minor number no longer matters, so 2.0 passes every test although its
// minor is 0.
void setVersionAttributes(core::AttributeCollection& attributes, std::span<const uint8_t> data) {
    uint16_t major = core::le16(data, field::version.offset + 2);
    uint8_t minor = core::le8(data, field::version.offset + 1);
    // Without this return a version of 0.3 would pass the minor tests below as if it were 1.3.
    if (major == 0) return;
    bool atLeast2 = major >= 2;
    if (atLeast2 || minor >= 1) attributes.setBooleanAttribute(attr::NVMe1Point1OrGreater(), true);
    if (atLeast2 || minor >= 2) attributes.setBooleanAttribute(attr::NVMe1Point2OrGreater(), true);
    if (atLeast2 || minor >= 3) {
        attributes.setBooleanAttribute(attr::NVMe1Point3OrGreater(), true);
        setSanitizeAndGranularity(attributes, data);
    }
    if (atLeast2 || minor >= 4) attributes.setBooleanAttribute(attr::NVMe1Point4OrGreater(), true);
    if (atLeast2) {
        attributes.setBooleanAttribute(attr::NVMe2Point0OrGreater(), true);
        // Both come from the same OAES bit.
        bool zoneNotices = bit(core::le8(data, field::asyncEventsSupported.offset + 3), 3);
        // Unlike the version flags these are also written as false. Bit 3 of byte 3 is bit 27 of
        // the little-endian field.
        attributes.setBooleanAttribute(attr::ZoneDescriptorChangedNoticesSupported(), zoneNotices);
        attributes.setBooleanAttribute(attr::ZonedNamespaceSupported(), zoneNotices);
    }
}

} // namespace

ProtocolIdentifier::ProtocolIdentifier() : core::ProtocolIdentifier(defaultPriority) {}

std::unique_ptr<core::ProtocolIdentifier> ProtocolIdentifier::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<core::ProtocolIdentifier>(*this);
}

// The class has no fields of its own, so the base part is all there is to copy; a new field would
// have to be copied here too.
void ProtocolIdentifier::copyFrom(const ProtocolIdentifier& other) { core::ProtocolIdentifier::copyFrom(other); }

void ProtocolIdentifier::setControllerAttributes(core::AttributeCollection& attributes, std::span<const uint8_t> data) {
    // This one check stands in front of every read below. textAt and the vendor-specific copy work
    // on raw pointers and have no check of their own.
    if (data.size() < identifySize) return;
    attributes.add(core::Attribute(attr::VendorUniqueIdentifyPayload(), data.data() + field::vendorSpecific.offset,
                                   field::vendorSpecific.length));
    std::string model = textAt(data, field::modelNumber.offset, field::modelNumber.length);
    attributes.add(core::Attribute(attr::ModelNumber(), model));
    setMakerAttributes(attributes, core::le16(data, field::vendorId.offset), model);

    // Bits 1, 4 and 5 add their attribute only when set, so missing means unsupported. Bit 3, the
    // telemetry log, is stored at the end as 0 or 1 either way.
    uint8_t lpa = core::le8(data, field::logPageAttributes.offset);
    if (bit(lpa, 1)) attributes.setBooleanAttribute(attr::SupportCommandEffectsLog(), true);
    if (bit(lpa, 4)) {
        attributes.setBooleanAttribute(attr::SupportPersistentEventLog(), true);
        attributes.add(core::Attribute(attr::PELLogSizeMax(), core::le32(data, field::persistentEventLogSize.offset)));
    }
    if (bit(lpa, 5)) attributes.setBooleanAttribute(attr::SupportCommandEffectsLogEnhancements(), true);
    attributes.add(core::Attribute(attr::Firmware(),
                                   textAt(data, field::firmwareRevision.offset, field::firmwareRevision.length)));
    attributes.add(
        core::Attribute(attr::SerialNumber(), textAt(data, field::serialNumber.offset, field::serialNumber.length)));
    attributes.add(
        core::Attribute(attr::MaximumDataTransferSize(), core::le8(data, field::maximumDataTransferSize.offset)));
    attributes.setUInt16Attribute(attr::NVMeControllerID(), core::le16(data, field::controllerId.offset));
    // The 16-bit setter widens the stored value of this one-byte field to two bytes but leaves the
    // catalogue's type, "uint8", in place.
    attributes.setUInt16Attribute(attr::NumErrorLogPageEntries(), core::le8(data, field::errorLogPageEntries.offset));
    // The field is a little-endian dword, so bit 1 of its second byte is bit 9 of the whole.
    if (bit(core::le8(data, field::controllerAttributes.offset + 1), 1))
        attributes.setBooleanAttribute(attr::UUIDSupported(), true);
    if (bit(core::le8(data, field::controllerAttributes.offset), 4))
        attributes.setBooleanAttribute(attr::EnduranceGroupsSupported(), true);

    // The low byte of each field holds all the bits tested here. The flags made from them are
    // written as false too, so they are present after every successful decode.
    uint8_t oacs = core::le8(data, field::adminCommandsSupported.offset);
    uint8_t oncs = core::le8(data, field::nvmCommandsSupported.offset);
    uint8_t fna = core::le8(data, field::formatNvmAttributes.offset);
    attributes.setBooleanAttribute(attr::TCGSupported(), bit(oacs, 0));
    attributes.setBooleanAttribute(attr::TrimSupported(), bit(oncs, 2));
    attributes.setBooleanAttribute(attr::DirectivesSupported(), bit(oacs, 5));
    attributes.setBooleanAttribute(attr::NamespaceManagementSupported(), bit(oacs, 3));
    attributes.setBooleanAttribute(attr::SelfTestSupported(), bit(oacs, 4));
    attributes.setBooleanAttribute(attr::FormatNVMSupported(), bit(oacs, 1));
    attributes.setBooleanAttribute(attr::FormatNVMCryptoEraseSupported(), bit(fna, 2));
    attributes.setBooleanAttribute(attr::FormatNVMSecureEraseApplyToAllNS(), bit(fna, 1));

    uint16_t major = core::le16(data, field::version.offset + 2);
    attributes.setUInt16Attribute(attr::NVMeMajorVersion(), major);
    // Replaces the 0 just stored with 1, and with it the stored width, which goes from two bytes
    // to four.
    if (major == 0) attributes.add(core::Attribute(attr::NVMeMajorVersion(), int32_t(1)));
    attributes.add(core::Attribute(attr::NVMeMinorVersion(), core::le8(data, field::version.offset + 1)));
    attributes.add(core::Attribute(attr::NVMeTertiaryVersion(), core::le8(data, field::version.offset)));
    // Reads the version from data again, so the 1 put in place of a major version 0 does not
    // switch on any flag.
    setVersionAttributes(attributes, data);

    // The low three bits count the RPMB units; with none, both attributes are left out. The access
    // size is the field's top byte, stored unscaled.
    if ((core::le8(data, field::replayProtectedMemory.offset) & 7) != 0) {
        attributes.setBooleanAttribute(attr::RPMBSupported(), true);
        attributes.add(core::Attribute(attr::RPMBAccessSize(),
                                       uint32_t(core::le8(data, field::replayProtectedMemory.offset + 3))));
    }
    attributes.add(
        core::Attribute(attr::NumberOfNamespacesSupported(), core::le32(data, field::namespaceCount.offset)));
    // The order is the bit order of oncs: entry n belongs to bit n, so moving an entry changes
    // which bit it reports. A value of 5Dh sets entries 0, 2, 3, 4 and 6.
    const core::Attribute optional[] = {
        attr::OptionalNVMCompareSupported(),     attr::OptionalNVMWriteUncorrectableSupported(),
        attr::OptionalNVMDatasetMgmtSupported(), attr::OptionalNVMWriteZeroesSupported(),
        attr::OptionalNVMSaveFieldSupported(),   attr::OptionalNVMReservationsSupported(),
        attr::OptionalNVMTimestampSupported(),   attr::OptionalNVMVerifySupported(),
    };
    // The bound must match the length of the list above. Bit 2 ends up in two attributes, here and
    // in TrimSupported.
    for (unsigned n = 0; n < 8; ++n) attributes.setUInt16Attribute(optional[n], uint16_t(bit(oncs, n)));
    attributes.add(core::Attribute(attr::TelemetryLogSupported(), uint8_t(bit(lpa, 3))));
}

void ProtocolIdentifier::setNamespaceAttributes(core::AttributeCollection& attributes, std::span<const uint8_t> data) {
    if (data.size() < identifySize) return;
    uint8_t flbas = core::le8(data, 26);
    uint8_t dps = core::le8(data, 29);
    // The field counts blocks, so the last address is one less: 524288 blocks give 524287. A count
    // of 0 wraps to FFFFFFFFFFFFFFFFh.
    attributes.add(core::Attribute(attr::MaximumLBA(), uint64_t(core::le64(data, 0) - 1)));
    attributes.add(core::Attribute(attr::EndToEndDataProtCapabilities(), core::le8(data, 28)));
    // Stored zero-based as the drive reports it: 7 means eight formats.
    attributes.add(core::Attribute(attr::NumLBAFormats(), core::le8(data, 25)));
    attributes.add(core::Attribute(attr::ProtectionInformation(), uint8_t(dps & 7)));
    attributes.add(core::Attribute(attr::ProtectionInformationLocation(), uint8_t((dps >> 3) & 1)));
    attributes.add(core::Attribute(attr::MetadataSetting(), uint8_t((flbas >> 4) & 1)));
    // Without the 1.4 flag from the controller decode the endurance group is not stored at all.
    // The size test keeps at(0) away from an empty value.
    const core::Attribute* version14 = attributes.find(attr::NVMe1Point4OrGreater().getName());
    if (version14 != nullptr && version14->getValueSize() != 0 && version14->getValue().at(0) == 1)
        attributes.setUInt16Attribute(attr::EnduranceGroupIdentifier(), core::le16(data, 102));

    // Entry n is read whatever NLBAF says: it always lies inside the structure.
    uint8_t n = flbas & 0xF;
    // Entries are four bytes each from offset 128: two of metadata size, then LBADS. FLBAS 12h
    // picks entry 2 at offset 136, and the last entry, 15, ends at 192.
    size_t format = 128 + 4 * size_t(n);
    uint16_t metadataSize = core::le16(data, format);
    uint8_t lbads = core::le8(data, format + 2);
    attributes.setUInt16Attribute(attr::LBAFormat(), n);
    attributes.add(core::Attribute(attr::MetadataSize(), uint32_t(metadataSize)));
    // Has to come before the shift, which is undefined for int32_t from 32 on. The format number
    // and metadata size are already stored and stay.
    if (lbads < smallestLbads || lbads > largestLbads) {
        ZELT_LOG(warning) << "Not setting the sector size: LBA format " << unsigned(n) << " has LBADS "
                          << unsigned(lbads) << ", outside 9 to 16";
        return;
    }
    int32_t dataSize = int32_t(1) << lbads;
    attributes.add(core::Attribute(attr::SectorDataSize(), dataSize));
    // FLBAS bit 4 says that metadata is transferred along with the data. With 512 data bytes and 8
    // of metadata, FLBAS 12h gives 520 and 02h gives 512.
    int32_t sectorSize = bit(flbas, 4) ? dataSize + int32_t(metadataSize) : dataSize;
    attributes.add(core::Attribute(attr::SectorSize(), sectorSize));
}

core::Status ProtocolIdentifier::identify(core::Device& device) {
    ZELT_TRACE_SCOPE();
    core::Status result = core::Status::notRun();
    core::Payload controller;
    core::Payload namespaceData;
    if (device.supports("NVME")) {
        commands::nvme::Identify identifyController;
        identifyController.setCNS(1);
        core::CommandResult record = device.execute(identifyController);
        // Set before the answer is looked at. A failed command only leaves controller empty, which
        // the size check below treats like a short answer.
        result = core::Status::completedSuccessfully();
        if (record.getStatus() == core::Status::completedSuccessfully()) controller = record.getOutputPayload();
        if (controller.size() < identifySize) {
            ZELT_LOG(warning) << "Not parsing controller identify data. Not enough bytes: " << controller.size();
        } else {
            ZELT_LOG(debug) << "Parsing controller identify data";
            setControllerAttributes(device.getAttributes(), core::bytesOf(controller));
        }
        // Runs even when the controller data was too short, so a device can end up with namespace
        // attributes and no controller ones.
        namespaceData = setupNamespaceId(device);
    }
    // A device with the FFFFFFFFh marker also ends here: no command was sent for it, so the
    // warning reports 0 bytes.
    if (namespaceData.size() < identifySize || hasNoNamespaceMarker(device.getAttributes())) {
        ZELT_LOG(warning) << "Not parsing namespace identify data. Not enough bytes: " << namespaceData.size();
        return result;
    }
    ZELT_LOG(debug) << "Parsing namespace identify data";
    setNamespaceAttributes(device.getAttributes(), core::bytesOf(namespaceData));
    return result;
}

// A usable "NamespaceId" that is already present is kept, so whoever set up the device decides
// which namespace is read.
core::Payload ProtocolIdentifier::setupNamespaceId(core::Device& device) {
    if (!device.hasAttribute(attr::NamespaceId()) || hasNoNamespaceMarker(device.getAttributes())) {
        device.addAttribute(core::Attribute(attr::NamespaceId(), noNamespaceId));
    } else {
        // The dereference relies on the hasAttribute test above: this branch is reached only when
        // the attribute exists.
        ZELT_LOG(info) << "Device already has a NSID field of: "
                       << namespaceIdOf(*device.getAttributes().find(attr::NamespaceId().getName()));
    }
    return getIdentifyNamespaceForThisDeviceViaNVMeCommands(device);
}

core::Payload ProtocolIdentifier::getIdentifyNamespaceForThisDeviceViaNVMeCommands(core::Device& device) {
    const core::Attribute* id = device.getAttributes().find(attr::NamespaceId().getName());
    // setupNamespaceId adds the attribute before calling, so this case needs a direct call to this
    // public method.
    if (id == nullptr) {
        ZELT_LOG(error) << "Somehow we got to getIdentifyNamespaceForThisDeviceViaNVMeCommands() without a NSID or "
                           "LUN... should it have been 0xFFFFFFFF?";
        return core::Payload();
    }
    uint32_t namespaceId = namespaceIdOf(*id);
    // FFFFFFFFh is the NVMe broadcast value and does not name a single namespace.
    if (namespaceId == noNamespaceId) return core::Payload();
    // CNS keeps its default, which the tests see as 0, the code for Identify Namespace.
    commands::nvme::Identify identifyNamespace;
    identifyNamespace.setNamespaceId(namespaceId);
    core::CommandResult record = device.execute(identifyNamespace);
    if (record.getStatus() == core::Status::completedSuccessfully()) return record.getOutputPayload();
    return core::Payload();
}

// A short payload fills from the front: {1, 2, 3} gives 1, 2, 3 and then thirteen FFh bytes.
std::array<uint8_t, 16> payloadToUint128(const core::Payload& payload) {
    std::array<uint8_t, 16> value;
    value.fill(0xFF);
    if (payload.size() != 0) core::memCopy(value.data(), value.size(), payload.data(), payload.size());
    return value;
}

} // namespace zelt::protocol_identifiers::nvme
