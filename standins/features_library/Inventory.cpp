#include "standins/features_library/Inventory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace standin::features {

namespace {

// The catalogue's rows by number: device attributes first, then feature properties.
enum CatalogueRow : uint16_t {
#define ZELT_DEFINITION(function, ...) deviceRow_##function,
#define ZELT_ALIAS(function, target)
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#define ZELT_DEFINITION(function, ...) featureRow_##function,
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_DEFINITION
    catalogueRowCount
};

// The definition of a row, called by number: a table of function pointers would be relocated,
// and its pages written, at every load of the library.
zelt::core::Attribute defineRow(uint16_t row) {
    switch (row) {
#define ZELT_DEFINITION(function, ...) \
    case deviceRow_##function:         \
        return zelt::core::attributes::function();
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#define ZELT_DEFINITION(function, ...) \
    case featureRow_##function:        \
        return zelt::features::properties::function();
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS
    }
    return zelt::core::Attribute("", "", zelt::core::Attribute::stringType()); // no such row
}

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Keys compared without regard to ASCII case.
constexpr int compareKeys(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const char x = upper(a[i]), y = upper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr std::string_view rowKeys[] = {
#define ZELT_DEFINITION(function, ...) zelt::core::attributes::function##Key,
#define ZELT_ALIAS(function, target)
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#define ZELT_DEFINITION(function, ...) zelt::features::properties::function##Key,
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS
};
static_assert(std::size(rowKeys) == catalogueRowCount);

constexpr size_t keysLength() {
    size_t length = 0;
    for (std::string_view key : rowKeys) length += key.size();
    return length;
}

// Every key of the catalogue with its row, sorted while compiling (equal keys in catalogue order,
// so that a key that is both a device attribute and a feature property keeps its device type) and
// stored as offsets into one text: read-only data with nothing to relocate.
struct SortedKeys {
    struct Entry {
        uint32_t offset;
        uint16_t length, row;
    };
    std::array<Entry, catalogueRowCount> entries{};
    std::array<char, keysLength()> text{};

    std::string_view key(const Entry& entry) const { return {text.data() + entry.offset, entry.length}; }
};

constexpr SortedKeys sortKeys() {
    std::array<uint16_t, catalogueRowCount> rows{};
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint16_t(i);
    std::sort(rows.begin(), rows.end(), [](uint16_t a, uint16_t b) {
        const int order = compareKeys(rowKeys[a], rowKeys[b]);
        return order != 0 ? order < 0 : a < b;
    });
    SortedKeys sorted;
    uint32_t used = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view key = rowKeys[rows[i]];
        sorted.entries[i] = {used, uint16_t(key.size()), rows[i]};
        for (char c : key) sorted.text[used++] = c;
    }
    return sorted;
}

constexpr SortedKeys knownKeys = sortKeys();

// The catalogue row of a key (case ignored), or catalogueRowCount when it has none.
uint16_t rowOf(std::string_view key) {
    const auto& entries = knownKeys.entries;
    const auto found = std::lower_bound(entries.begin(), entries.end(), key,
                                        [](const SortedKeys::Entry& entry, std::string_view wanted) {
                                            return compareKeys(knownKeys.key(entry), wanted) < 0;
                                        });
    return found != entries.end() && compareKeys(knownKeys.key(*found), key) == 0 ? found->row
                                                                                  : uint16_t(catalogueRowCount);
}

zelt::core::Attribute typed(const std::string& key, const std::string& value) {
    if (const uint16_t row = rowOf(key); row != catalogueRowCount) {
        zelt::core::Attribute attribute = defineRow(row);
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

std::string controllerSerial(const Drive& drive) {
    return drive.controllerSerial.empty() ? drive.text("SerialNumber") : drive.controllerSerial;
}

Drive makeDrive(const std::vector<std::pair<std::string, std::string>>& values) {
    Drive drive;
    drive.attributes.reserve(values.size());
    for (const auto& [key, value] : values) drive.attributes.push_back(typed(key, value));
    return drive;
}

const Inventory& defaultInventory() {
    static const Inventory inventory = [] {
        const auto nvme = [](const char* index, const char* serial, const char* namespaceId, const char* path) {
            Drive drive = makeDrive({
                {"ModelNumber", "Korvanta Simulated NVMe SSD"},
                {"SerialNumber", serial},
                {"Firmware", "7.2.22"},
                {"ProductFamily", "Simulated NVMe SSD"},
                {"Index", index},
                {"NamespaceId", namespaceId},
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
            drive.controllerSerial = "NVMESERIAL0001";
            return drive;
        };
        Inventory drives;
        drives.push_back(nvme("0", "NVMESERIAL0001", "1", "nvmeMgmt-nvmhba0"));
        drives.push_back(nvme("1", "NVMESERIAL0001-2", "2", "nvmeMgmt-nvmhba1"));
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

bool isOf(const Drive& drive, Protocol protocol) {
    switch (protocol) {
    case Protocol::Any:
        return true;
    case Protocol::ATA:
        return zelt::core::Strings::equals(drive.text("ProductProtocol"), "ATA", true);
    case Protocol::NVMe:
        return zelt::core::Strings::equals(drive.text("ProductProtocol"), "NVMe", true);
    }
    return false;
}

} // namespace standin::features
