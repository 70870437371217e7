#pragma once

#include <memory>

#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/NVMePassThrough.h"
#include "zelt/core/Clone.h"
#include "zelt/core/Connection.h"
#include "zelt/core/Log.h"
#include "zelt/core/device/CommandPath.h"
#include "zelt/core/device/CommandResult.h"

namespace zelt::command_paths::nvme {

// The NVMe command path of one driver. The inbox and TAVO paths differ only in their driver:
// its connection type, the path's name, the texts of a refused connection, the source unit its
// records name and the call itself (`Driver::send`: the driver's record built from the entry,
// the invocation, and the completion handed to the pass-through). esxi::CommandPath and
// tavo::CommandPath name the two.
template <class Driver>
class DriverCommandPath : public core::CommandPath {
public:
    static constexpr const char* pathName = Driver::pathName;

    explicit DriverCommandPath(std::shared_ptr<core::Connection> connection)
        : core::CommandPath(std::move(connection), pathName) {}

    std::unique_ptr<core::CommandPath> clone() const override {
        return ::zelt::core::cloneThroughCopyFrom<core::CommandPath>(*this, getConnection());
    }

    core::CommandResult sendCommand(const core::Command& command, core::Payload& buffer,
                                    const core::AttributeCollection& attributes) override {
        core::CommandResult record;
        PassThrough passThrough(Driver::unit, record);
        auto* connection = dynamic_cast<typename Driver::Connection*>(getConnection().get());
        const commands::nvme::Command* nvmeCommand =
            passThrough.prepare(command, buffer, attributes, connection != nullptr, Driver::refusedConnection);
        if (nvmeCommand != nullptr) Driver::send(*connection, *nvmeCommand, passThrough, getTimeoutSeconds());
        return record;
    }

    // Identify Controller through this path: true when it completed successfully.
    bool test(const core::AttributeCollection& attributes) override {
        const core::ScopeTracer tracer(__func__, __LINE__, Driver::unit);
        return testWithIdentifyController(*this, attributes, Driver::unit);
    }
};

} // namespace zelt::command_paths::nvme
