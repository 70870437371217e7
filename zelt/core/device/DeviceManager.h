#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/device/DeviceFinder.h"
#include "zelt/core/device/DeviceFinderExtension.h"
#include "zelt/core/device/ProductIdentifier.h"

namespace zelt::core {

// Owns the scan participants and the device list of the last scan. A scan asks every finder,
// lets the extensions rework the list, sorts, numbers and organises the devices and drops the
// second sight of a drive behind an "LSI" path. Used from one thread at a time; takes no lock.
class DeviceManager {
public:
    using Devices = std::vector<std::shared_ptr<Device>>;
    using DeviceFinders = std::vector<std::shared_ptr<DeviceFinder>>;
    using DeviceFinderExtensions = std::vector<std::shared_ptr<DeviceFinderExtension>>;
    using ProductIdentifiers = std::vector<std::shared_ptr<ProductIdentifier>>;

    DeviceManager() = default;
    virtual ~DeviceManager() = default;
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    // The full scan: the list is replaced.
    virtual void scan();
    // Rescans one device: a copy is offered to the finders in order; the first that accepts it
    // puts it at the front of the list, which is sorted and organised again. No "Index" is written
    // and no de-duplication runs, so the old entry stays beside the new one.
    virtual bool scan(const std::shared_ptr<Device>& device);

    void setIdentifyOnScan(bool identify) { identifyOnScan_ = identify; }
    Devices& getDevices() { return devices_; }
    const Devices& getDevices() const { return devices_; }
    DeviceFinders& getDeviceFinders() { return deviceFinders_; }
    DeviceFinderExtensions& getDeviceFinderExtensions() { return deviceFinderExtensions_; }
    const ProductIdentifiers& getProductIdentifiers() const { return productIdentifiers_; }

    // Both drop the stored participant of exactly that name, then append the new one's clone.
    void addDeviceFinder(const DeviceFinder& finder);
    void addDeviceFinderExtension(const DeviceFinderExtension& extension);
    void addProductIdentifier(const ProductIdentifier& identifier);
    void addDevice(const Device& device);
    std::shared_ptr<DeviceFinder> getDeviceFinder(const std::string& name) const;
    std::shared_ptr<DeviceFinderExtension> getDeviceFinderExtension(const std::string& name) const;
    void removeDeviceFinder(const DeviceFinder& finder);
    // Both renumber the remaining devices from 0, whether or not one was removed.
    bool removeDevice(int index);
    bool removeDevice(const std::shared_ptr<Device>& device);

    void organize(Device& device);
    // Removes every device whose path holds "LSI" when another device of the same serial number
    // has another path. With logging on it walks the whole list per device, writing its records.
    void removeDuplicateLSIDevices();
    // Devices that are not RAID members first, then by "DevicePath" byte for byte.
    static bool compareDevices(const std::shared_ptr<Device>& a, const std::shared_ptr<Device>& b);

    // Lookups over the list in its current order; an empty pointer when nothing qualifies.
    // The key is the attribute's exact name: "Index", "SerialNumber", "CSMIIdentifiers",
    // "DriveId", "DriveLetter", "Path" or "Generic"; the value is its text.
    std::shared_ptr<Device> GetDevice(const Attribute& key) const;
    // By index, then serial number, then path, each with the optional NVMe namespace id.
    std::shared_ptr<Device> findDevice(const AttributeCollection& request) const;
    std::shared_ptr<Device> getDeviceByIndex(int32_t index) const;
    std::shared_ptr<Device> getDeviceBySerialNumber(const std::string& serialNumber) const;
    std::shared_ptr<Device> getDeviceByPath(const std::string& path) const;
    std::shared_ptr<Device> getDeviceByDriveId(const std::string& driveId) const;
    std::shared_ptr<Device> getDeviceByDriveLetter(const std::string& driveLetter) const;
    std::shared_ptr<Device> getDeviceByCSMIIdentifiers(int32_t portNumber, uint64_t sasAddress) const;
    std::shared_ptr<Device> getDeviceByPartitionPath(const std::string& partitionPath,
                                                     const std::string& serialNumber) const;
    std::shared_ptr<Device> findDeviceByIndex(const AttributeCollection& request) const;
    std::shared_ptr<Device> findDeviceBySerialNumberAndNamespace(const AttributeCollection& request) const;
    std::shared_ptr<Device> findDeviceByPathAndNamespace(const AttributeCollection& request) const;

private:
    void sortDevices();
    void sortProductIdentifiers();
    void runExtensions(std::vector<std::unique_ptr<Device>>& devices, const char* operation);
    void renumber();
    void logDevice(const Device& device, const char* operation) const;

    DeviceFinders deviceFinders_;
    DeviceFinderExtensions deviceFinderExtensions_;
    ProductIdentifiers productIdentifiers_;
    Devices devices_;
    bool identifyOnScan_ = false;
};

} // namespace zelt::core
