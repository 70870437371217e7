#pragma once

// How plug-in commands reach drives. It crosses to plug-ins: the order of the virtual operations
// (scan, getDevices, getDevice, then the destructors) is a binary interface.

#include <memory>
#include <vector>

#include "zelt/core/AttributeCollection.h"

namespace zelt::core {
class Device;
}

namespace plugin::cli {

class IDeviceManager {
public:
    using Devices = std::vector<std::shared_ptr<zelt::core::Device>>;

    // The full scan.
    virtual void scan() = 0;
    // The list of the last scan, in the manager's order; empty before any scan.
    virtual const Devices& getDevices() = 0;
    // The one device the selector names (scanning first), empty when none fits.
    virtual std::shared_ptr<zelt::core::Device> getDevice(const zelt::core::AttributeCollection& selector) = 0;
    virtual ~IDeviceManager() = default;
};

} // namespace plugin::cli
