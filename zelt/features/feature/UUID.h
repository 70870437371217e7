#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "zelt/core/device/Device.h"

namespace zelt::features::uuid {

// 16 bytes in the order of a UUID List entry's UUID field (bytes 16-31).
using UUID = std::array<uint8_t, 16>;

constexpr UUID reversed(const UUID& uuid) {
    UUID out{};
    for (size_t i = 0; i < uuid.size(); ++i) out[i] = uuid[uuid.size() - 1 - i];
    return out;
}

// Index 0: no UUID selected.
inline constexpr UUID zeroUUID{};
// The maker's vendor log UUID. A placeholder ("KORVANTA-VENDOR1"): the maker's own value is not
// known here. It is neither zero, nor the OCP UUID, nor its own reverse.
inline constexpr UUID vendorUUID = {0x4B, 0x4F, 0x52, 0x56, 0x41, 0x4E, 0x54, 0x41,
                                    0x2D, 0x56, 0x45, 0x4E, 0x44, 0x4F, 0x52, 0x31};
// The OCP Datacenter NVMe SSD log pages' UUID, in the order that document writes it.
inline constexpr UUID ocpUUID = {0xC1, 0x94, 0xD5, 0x5B, 0xE0, 0x94, 0x47, 0x94,
                                 0xA2, 0x1D, 0x29, 0x99, 0x8F, 0x56, 0xBE, 0x6F};
static_assert(vendorUUID != zeroUUID && vendorUUID != ocpUUID && vendorUUID != reversed(vendorUUID));

// A drive's UUIDs by their UUID index (the zero UUID at 0).
using UUIDIndexMap = std::map<UUID, uint8_t>;

// Finds the UUID index of one log request on one drive: the index of the first candidate UUID
// that the drive's UUID List holds. The list is read once per serial number and run, into a
// process-wide cache that is never refreshed.
class UUIDManager {
public:
    explicit UUIDManager(std::shared_ptr<core::Device> device) : device(std::move(device)) {}

    // The generic candidates of a log below C0h: zero, vendor, vendor reversed, OCP, OCP reversed.
    void addCandidatesForLogId(uint8_t logId);
    // Vendor and vendor reversed; the zero UUID too for the maker's drives that may fall back to it.
    void addVendorCandidates();
    void addOcpCandidates();
    void addOemCandidates();

    // A copy of the drive's map (read or from the cache); empty without "UUIDSupported".
    UUIDIndexMap readUUIDList();
    // The index of the first candidate the drive lists, -1 when none is.
    int getIndex();
    bool hasCandidateWithIndex(uint8_t index);
    bool isSupportedUUID(const UUID& uuid);

    const std::vector<UUID>& getCandidates() const { return candidates; }

private:
    bool has(const core::Attribute& definition) const;

    // In this order: the candidates are released before the device.
    std::shared_ptr<core::Device> device;
    std::vector<UUID> candidates;
};

} // namespace zelt::features::uuid
