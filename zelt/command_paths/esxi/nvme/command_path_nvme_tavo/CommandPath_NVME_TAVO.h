#pragma once

#include <memory>

#include "zelt/core/Connection.h"
#include "zelt/core/device/CommandPath.h"

namespace zelt::command_paths::nvme::tavo {

// Carries one NVMe command to a drive of the TAVO NVMe driver: the command's own entry, with the
// data buffer's address and length written into it, and a 32-bit answer (callback 16).
class CommandPath : public core::CommandPath {
public:
    static constexpr const char* pathName = "nvme::tavo";

    explicit CommandPath(std::shared_ptr<core::Connection> connection);

    std::unique_ptr<core::CommandPath> clone() const override;
    core::CommandResult sendCommand(const core::Command& command, core::Payload& buffer,
                                    const core::AttributeCollection& attributes) override;
    // Identify Controller through this path: true when it completed successfully.
    bool test(const core::AttributeCollection& attributes) override;
};

} // namespace zelt::command_paths::nvme::tavo
