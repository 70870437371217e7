#pragma once

// The device-manager interface over one of the kit's device managers. It lives in the drive
// library (libvrk_devicemanager.so), beside vrk, which the program opens at the first drive
// command and drive plug-ins link: the kit stays out of vrk's own start-up.

#include <memory>

#include "plugins/plugin.cliframework/IDeviceManager.h"
#include "zelt/core/device/DeviceManager.h"

#define VRK_DRIVE_API __attribute__((visibility("default")))

namespace plugin::cli {

class VRK_DRIVE_API DeviceManagerAdapter : public IDeviceManager {
public:
    explicit DeviceManagerAdapter(std::unique_ptr<zelt::core::DeviceManager> manager);
    ~DeviceManagerAdapter() override;

    void scan() override;
    const Devices& getDevices() override;
    // A "DevicePath" tries a one-device scan first, anything else (or a path it does not accept)
    // scans fully. A serial number alone is then compared with every device's, ignoring case;
    // the rest is the manager's lookup by index, serial and namespace, or path and namespace.
    // An empty selector finds nothing.
    std::shared_ptr<zelt::core::Device> getDevice(const zelt::core::AttributeCollection& selector) override;

    zelt::core::DeviceManager& getManager() { return *manager; }

private:
    std::unique_ptr<zelt::core::DeviceManager> manager;
};

// An adapter over a manager that identifies what it scans, with the maker's product identifier
// (when built), the SCSI generic finder and then the NVMe finder. It does not scan.
VRK_DRIVE_API std::unique_ptr<IDeviceManager> createDeviceManager();

// The manager's getDevice, for callers that hold the pointer.
VRK_DRIVE_API std::shared_ptr<zelt::core::Device> getDevice(std::unique_ptr<IDeviceManager>& manager,
                                                            const zelt::core::AttributeCollection& selector);

} // namespace plugin::cli

// The program's one way into the library (it links none of it): follows the program's log with
// the given settings, then makes an adapter as createDeviceManager does. The caller owns it.
extern "C" VRK_DRIVE_API plugin::cli::IDeviceManager* vrk_create_device_manager(bool logEnabled, const char* logFile);
