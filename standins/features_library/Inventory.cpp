#include "standins/features_library/Inventory.h"

#include <string_view>
#include <unordered_map>

#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace standin::features {

namespace {

using Definition = zelt::core::Attribute (*)();

// Every key of the catalogue with its definition: device attributes first, so that a key that is
// also a feature property keeps its device type.
const std::unordered_map<std::string, Definition>& definitions() {
    static const std::unordered_map<std::string, Definition> byKey = [] {
        std::unordered_map<std::string, Definition> map;
#define ZELT_DEFINITION(function, type, key, ...) map.emplace(zelt::core::Strings::toUpper(key), &zelt::core::attributes::function);
#define ZELT_ALIAS(function, target)
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#define ZELT_DEFINITION(function, type, key, ...) map.emplace(zelt::core::Strings::toUpper(key), &zelt::features::properties::function);
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS
        return map;
    }();
    return byKey;
}

zelt::core::Attribute typed(const std::string& key, const std::string& value) {
    const auto& known = definitions();
    const auto found = known.find(zelt::core::Strings::toUpper(key));
    if (found != known.end()) {
        zelt::core::Attribute attribute = found->second();
        if (attribute.setValueFromString(value) == zelt::core::Status::completedSuccessfully()) return attribute;
    }
    return zelt::core::Attribute(zelt::core::Attribute(key, key, zelt::core::Attribute::stringType()), value);
}

} // namespace

const zelt::core::Attribute* Drive::find(const std::string& key) const {
    for (const auto& attribute : attributes) {
        if (zelt::core::Strings::equals(attribute.getName(), key, true)) return &attribute;
    }
    return nullptr;
}

std::string Drive::text(const std::string& key) const {
    const zelt::core::Attribute* attribute = find(key);
    return attribute != nullptr ? attribute->toString() : std::string();
}

Drive makeDrive(const std::vector<std::pair<std::string, std::string>>& values) {
    Drive drive;
    drive.attributes.reserve(values.size());
    for (const auto& [key, value] : values) drive.attributes.push_back(typed(key, value));
    return drive;
}

const Inventory& defaultInventory() {
    static const Inventory inventory = [] {
        const auto nvme = [](const char* index, const char* serial, const char* path) {
            return makeDrive({
                {"ModelNumber", "Korvanta Simulated NVMe SSD"},
                {"SerialNumber", serial},
                {"Firmware", "7.2.22"},
                {"ProductFamily", "Simulated NVMe SSD"},
                {"Index", index},
                {"NamespaceId", "1"},
                {"DevicePath", path},
                {"Bootloader", "1.0"},
                {"FirmwareUpdateAvailable", "No"},
                {"DeviceStatus", "Healthy"},
                {"MaximumLBA", "524287"},
                {"SMARTEnabled", "true"},
                {"SectorDataSize", "512"},
                {"Capacity", "268.44 MB"},
                {"PercentOverProvisioned", "7"},
                {"ProductProtocol", "NVMe"},
                {"MultiComponentDevice", "true"},
            });
        };
        Inventory drives;
        drives.push_back(nvme("0", "NVMESERIAL0001", "nvmeMgmt-nvmhba0"));
        drives.push_back(nvme("1", "NVMESERIAL0001-2", "nvmeMgmt-nvmhba1"));
        drives.push_back(makeDrive({
            {"ModelNumber", "Korvanta Simulated SATA SSD"},
            {"SerialNumber", "SATASERIAL01"},
            {"Firmware", "2.5+"},
            {"ProductFamily", "Simulated SATA SSD"},
            {"Index", "2"},
            {"DevicePath", "/dev/disks/t10.ATA_Korvanta_Simulated_SATA_SSD_SATASERIAL01"},
            {"Bootloader", "N/A"},
            {"FirmwareUpdateAvailable", "No"},
            {"DeviceStatus", "Healthy"},
            {"MaximumLBA", "524287"},
            {"SMARTEnabled", "true"},
            {"SectorDataSize", "512"},
            {"Capacity", "268.44 MB"},
            {"PercentOverProvisioned", "7"},
            {"ProductProtocol", "ATA"},
            {"MultiComponentDevice", "false"},
        }));
        return drives;
    }();
    return inventory;
}

} // namespace standin::features
