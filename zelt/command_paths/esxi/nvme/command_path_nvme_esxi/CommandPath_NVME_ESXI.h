#pragma once

#include <memory>

#include "zelt/core/Connection.h"
#include "zelt/core/device/CommandPath.h"

namespace zelt::command_paths::nvme::esxi {

// Carries one NVMe command to a drive of the inbox NVMe driver: the entry, buffer, namespace
// byte, direction and timeout go into the driver's 120-byte pass-through record (callback 17).
class CommandPath : public core::CommandPath {
public:
    static constexpr const char* pathName = "nvme::esxi";

    explicit CommandPath(std::shared_ptr<core::Connection> connection);

    std::unique_ptr<core::CommandPath> clone() const override;
    core::CommandResult sendCommand(const core::Command& command, core::Payload& buffer,
                                    const core::AttributeCollection& attributes) override;
    // Identify Controller through this path: true when it completed successfully.
    bool test(const core::AttributeCollection& attributes) override;
};

} // namespace zelt::command_paths::nvme::esxi
