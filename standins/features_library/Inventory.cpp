#include "standins/features_library/Inventory.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace standin::features {

namespace {

using Definition = zelt::core::Attribute (*)();

struct Known {
    std::string_view key;
    Definition define;
    size_t order;  // catalogue order: device attributes first
};

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Keys compared without regard to ASCII case; on equal keys the earlier row first.
constexpr int compareKeys(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const char x = upper(a[i]), y = upper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr Known catalogueRows[] = {
#define ZELT_DEFINITION(function, type, key, ...) {key, &zelt::core::attributes::function, 0},
#define ZELT_ALIAS(function, target)
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#define ZELT_DEFINITION(function, type, key, ...) {key, &zelt::features::properties::function, 0},
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS
};

// Every key of the catalogue with its definition, sorted once while compiling, so that a lookup
// builds nothing: a key that is both a device attribute and a feature property keeps its device type.
constexpr auto sortedCatalogue() {
    std::array<Known, std::size(catalogueRows)> rows{};
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = {catalogueRows[i].key, catalogueRows[i].define, i};
    std::sort(rows.begin(), rows.end(), [](const Known& a, const Known& b) {
        const int order = compareKeys(a.key, b.key);
        return order != 0 ? order < 0 : a.order < b.order;
    });
    return rows;
}

constexpr auto knownKeys = sortedCatalogue();

Definition definitionOf(std::string_view key) {
    const auto found = std::lower_bound(knownKeys.begin(), knownKeys.end(), key,
                                        [](const Known& row, std::string_view wanted) { return compareKeys(row.key, wanted) < 0; });
    return found != knownKeys.end() && compareKeys(found->key, key) == 0 ? found->define : nullptr;
}

zelt::core::Attribute typed(const std::string& key, const std::string& value) {
    if (const Definition define = definitionOf(key)) {
        zelt::core::Attribute attribute = define();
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
