#include "plugins/plugin.cliframework/DeviceManagerAdapter.h"

#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#ifdef VRK_DRIVE_NVME
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#endif
#ifdef VRK_DRIVE_PRODUCT_IDENTIFIER
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#endif

namespace plugin::cli {

using zelt::core::Attribute;
namespace attr = zelt::core::attributes;

DeviceManagerAdapter::DeviceManagerAdapter(std::unique_ptr<zelt::core::DeviceManager> manager)
    : manager(std::move(manager)) {}

DeviceManagerAdapter::~DeviceManagerAdapter() = default;

void DeviceManagerAdapter::scan() { manager->scan(); }

const IDeviceManager::Devices& DeviceManagerAdapter::getDevices() { return manager->getDevices(); }

std::shared_ptr<zelt::core::Device> DeviceManagerAdapter::getDevice(const zelt::core::AttributeCollection& selector) {
    const Attribute pathKey = attr::DevicePath();
    bool scanned = false;
    if (selector.contains(pathKey)) {
        auto device = std::make_shared<zelt::core::Device>();
        device->setStringAttribute(pathKey, selector.getStringAttribute(pathKey));
        scanned = manager->scan(device);
    }
    if (!scanned) scan(); // through the virtual operation, so that a subclass's scan is honoured
    if (selector.size() == 0) return {};
    const Attribute serialKey = attr::SerialNumber();
    // Only a serial number alone: with a namespace beside it the manager's lookup must weigh both.
    if (selector.size() == 1 && selector.begin()->second == serialKey) {
        const std::string serial = selector.getStringAttribute(serialKey);
        for (const auto& device : manager->getDevices())
            if (zelt::core::Strings::equals(device->getAttributes().getStringAttribute(serialKey), serial, true))
                return device;
    }
    return manager->findDevice(selector);
}

std::unique_ptr<IDeviceManager> createDeviceManager() {
    auto adapter = std::make_unique<DeviceManagerAdapter>(std::make_unique<zelt::core::DeviceManager>());
    zelt::core::DeviceManager& manager = adapter->getManager();
    manager.setIdentifyOnScan(true);
#ifdef VRK_DRIVE_PRODUCT_IDENTIFIER
    manager.addProductIdentifier(zelt::features::product_identifiers::korvanta_ssd::ProductIdentifier());
#endif
    manager.addDeviceFinder(zelt::device_finders::sg::DeviceFinder());
#ifdef VRK_DRIVE_NVME
    manager.addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
#endif
    return adapter;
}

std::shared_ptr<zelt::core::Device> getDevice(std::unique_ptr<IDeviceManager>& manager,
                                              const zelt::core::AttributeCollection& selector) {
    return manager->getDevice(selector);
}

} // namespace plugin::cli

plugin::cli::IDeviceManager* vrk_create_device_manager(bool logEnabled, const char* logFile) {
    zelt::core::log::follow(logEnabled, logFile != nullptr ? logFile : "");
    return plugin::cli::createDeviceManager().release();
}
