#pragma once

// The program's dispatch of one plug-in command line (the registry's tokenize, findCommand and
// execute) and the resolution of the drive that "-ssd" names.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "plugins/plugin.cliframework/Command.h"
#include "plugins/plugin.cliframework/IDeviceManager.h"

namespace plugin::cli {

// A matched feature's registerDevice or run threw: what it said, copied (the plug-in's exception
// object is gone by then), and the output type that "-output" asked for.
class FeatureFailure : public std::runtime_error {
public:
    FeatureFailure(const std::string& what, int32_t outputType) : std::runtime_error(what), outputType(outputType) {}
    int32_t outputType;
};

// Makes the device manager of one drive resolution; null when none can be had (the line on
// standard error is the factory's).
using DeviceManagerFactory = std::function<std::unique_ptr<IDeviceManager>()>;

// Replaces the factory that resolveDriveTarget uses, giving back the one it had. The program's
// own opens the drive library.
DeviceManagerFactory setDeviceManagerFactory(DeviceManagerFactory factory);

// The drive that "-ssd" (and "-namespace") select, empty when none fits. A selector that could
// pick another drive than the one meant (an empty value, an index beyond 32-bit signed, a
// namespace that is no 32-bit number) selects none, without asking for a device manager.
std::shared_ptr<zelt::core::Device> resolveDriveTarget(Command& command);

} // namespace plugin::cli
