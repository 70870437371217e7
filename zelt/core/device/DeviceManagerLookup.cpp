#include <algorithm>

#include "zelt/core/ByteReader.h"
#include "zelt/core/Log.h"
#include "zelt/core/Memory.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/DeviceManager.h"

namespace zelt::core {

namespace attr = zelt::core::attributes;

namespace {

constexpr uint32_t anyNamespace = 0xFFFFFFFFU;

// The value of a lookup key as text: every byte but the last (the terminating zero).
std::string valueText(const Attribute& attribute) {
    const Payload& value = attribute.getValue();
    if (value.size() == 0) return std::string();
    return std::string(reinterpret_cast<const char*>(value.data()), value.size() - 1);
}

template <class Predicate>
std::shared_ptr<Device> firstDevice(const DeviceManager::Devices& devices, Predicate matches) {
    for (const auto& device : devices)
        if (matches(*device)) return device;
    return nullptr;
}

// The first device whose text attribute equals the text ignoring case.
std::shared_ptr<Device> firstWithText(const DeviceManager::Devices& devices, const Attribute& key,
                                      const std::string& text) {
    return firstDevice(devices, [&](const Device& device) {
        return Strings::equals(device.getAttributes().getStringAttribute(key), text, true);
    });
}

// One device of those collected: the only one when no namespace is asked for, else the first
// whose own namespace id is the one asked for.
std::shared_ptr<Device> chooseNamespace(const DeviceManager::Devices& collected, uint32_t namespaceId) {
    if (collected.empty()) return nullptr;
    if (collected.size() == 1 && (namespaceId == 0 || namespaceId == anyNamespace)) return collected.front();
    const Attribute key = attr::NamespaceId();
    return firstDevice(
        collected, [&](const Device& device) { return device.getAttributes().getUInt32Attribute(key) == namespaceId; });
}

} // namespace

std::shared_ptr<Device> DeviceManager::GetDevice(const Attribute& key) const {
    const std::string name = key.getName();
    const std::string value = valueText(key);
    if (name == "Index") {
        if (!Strings::isNumber(value)) return nullptr;
        // Only the low 32 bits of the number count.
        return getDeviceByIndex(int32_t(uint32_t(Strings::toInt<unsigned long>(value))));
    }
    if (name == "SerialNumber") return getDeviceBySerialNumber(value);
    if (name == "CSMIIdentifiers") {
        std::vector<std::string> parts = Strings::split(value, ",");
        if (parts.size() != 2) {
            ZELT_LOG(debug) << "Failed to split passed in CSMI string into the two recognized identifiers";
            return nullptr;
        }
        int32_t port = int32_t(uint32_t(Strings::toInt<unsigned long>(parts[0])));
        // A 32-bit address with its bytes reversed, widened with a zero upper half.
        uint64_t address = byteSwap32(Strings::hexToInt<unsigned int>("0x" + parts[1]));
        return getDeviceByCSMIIdentifiers(port, address);
    }
    if (name == "DriveId") return getDeviceByDriveId(value);
    if (name == "DriveLetter") return getDeviceByDriveLetter(value);
    if (name == "Path") return getDeviceByPath(value);
    if (name == "Generic") {
        if (auto device = getDeviceBySerialNumber(value)) return device;
        return getDeviceByPath(value);
    }
    return nullptr;
}

std::shared_ptr<Device> DeviceManager::getDeviceByIndex(int32_t index) const {
    const Attribute key = attr::Index();
    return firstDevice(devices_,
                       [&](const Device& device) { return device.getAttributes().getInt32Attribute(key) == index; });
}

std::shared_ptr<Device> DeviceManager::getDeviceBySerialNumber(const std::string& serialNumber) const {
    return firstWithText(devices_, attr::SerialNumber(), serialNumber);
}

std::shared_ptr<Device> DeviceManager::getDeviceByPath(const std::string& path) const {
    return firstWithText(devices_, attr::DevicePath(), path);
}

std::shared_ptr<Device> DeviceManager::getDeviceByDriveId(const std::string& driveId) const {
    std::string text = driveId;
    if (text.find("\\\\?\\") != std::string::npos) {
        std::replace(text.begin(), text.end(), '#', '\\');
        if (text.size() <= 4) return nullptr;
        text.erase(0, 4);
        size_t brace = text.rfind('{');
        // The separator in front of the brace goes with it; a leading brace keeps the text whole.
        if (brace != std::string::npos && brace > 0) text.resize(brace - 1);
    } else if (text.size() <= 4) {
        return nullptr;
    }
    // An empty reduction would match the first device without a "PNPString".
    if (text.empty()) return nullptr;
    text = Strings::toUpper(text);
    const Attribute key = attr::PNPString();
    return firstDevice(devices_,
                       [&](const Device& device) { return device.getAttributes().getStringAttribute(key) == text; });
}

std::shared_ptr<Device> DeviceManager::getDeviceByDriveLetter(const std::string& driveLetter) const {
    const Attribute key = attr::Path();
    return firstDevice(devices_, [&](const Device& device) {
        const auto& partitions = device.getPartitions();
        return std::any_of(partitions.begin(), partitions.end(), [&](const AttributeCollection& partition) {
            return partition.getStringAttribute(key) == driveLetter;
        });
    });
}

std::shared_ptr<Device> DeviceManager::getDeviceByCSMIIdentifiers(int32_t portNumber, uint64_t sasAddress) const {
    const Attribute csmi = attr::CSMI();
    const Attribute port = attr::SCSIPortNumber();
    const Attribute address = attr::SASAddress();
    return firstDevice(devices_, [&](const Device& device) {
        const AttributeCollection& attributes = device.getAttributes();
        if (!attributes.getBooleanAttribute(csmi) || attributes.getInt32Attribute(port) != portNumber) return false;
        const Payload value = device.getAttribute(address).getValue();
        return value.size() == 8 && le64(value, 0) == sasAddress;
    });
}

std::shared_ptr<Device> DeviceManager::getDeviceByPartitionPath(const std::string& partitionPath,
                                                                const std::string& serialNumber) const {
    auto device = getDeviceBySerialNumber(serialNumber);
    if (!device) return nullptr;
    const Attribute key = attr::Path();
    for (const auto& partition : device->getPartitions())
        if (partition.getStringAttribute(key) == partitionPath) return device;
    return nullptr;
}

std::shared_ptr<Device> DeviceManager::findDevice(const AttributeCollection& request) const {
    if (auto device = findDeviceByIndex(request)) return device;
    if (auto device = findDeviceBySerialNumberAndNamespace(request)) return device;
    return findDeviceByPathAndNamespace(request);
}

std::shared_ptr<Device> DeviceManager::findDeviceByIndex(const AttributeCollection& request) const {
    const Attribute indexKey = attr::Index();
    if (!request.contains(indexKey)) return nullptr;
    auto device = getDeviceByIndex(request.getInt32Attribute(indexKey));
    if (!device) return nullptr;
    const Attribute namespaceKey = attr::NamespaceId();
    uint32_t namespaceId = request.getUInt32Attribute(namespaceKey);
    if (namespaceId == 0 || namespaceId == anyNamespace ||
        device->getAttributes().getUInt32Attribute(namespaceKey) == namespaceId)
        return device;
    return nullptr;
}

std::shared_ptr<Device> DeviceManager::findDeviceBySerialNumberAndNamespace(const AttributeCollection& request) const {
    const Attribute key = attr::SerialNumber();
    if (!request.contains(key)) return nullptr;
    const std::string serial = request.getStringAttribute(key);
    Devices collected;
    for (const auto& device : devices_)
        if (Strings::equals(device->getAttributes().getStringAttribute(key), serial, true)) collected.push_back(device);
    return chooseNamespace(collected, request.getUInt32Attribute(attr::NamespaceId()));
}

std::shared_ptr<Device> DeviceManager::findDeviceByPathAndNamespace(const AttributeCollection& request) const {
    const Attribute pathKey = attr::DevicePath();
    if (!request.contains(pathKey)) return nullptr;
    const std::string path = request.getStringAttribute(pathKey);
    // A request naming only the path compares the device paths first.
    if (request.size() == 1) {
        if (auto device = firstWithText(devices_, pathKey, path)) return device;
    }
    const Attribute adminKey = attr::AdminPath();
    Devices collected;
    for (const auto& device : devices_)
        if (Strings::equals(device->getAttributes().getStringAttribute(adminKey), path, true))
            collected.push_back(device);
    return chooseNamespace(collected, request.getUInt32Attribute(attr::NamespaceId()));
}

} // namespace zelt::core
