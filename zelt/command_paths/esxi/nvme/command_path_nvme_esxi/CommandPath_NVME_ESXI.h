#pragma once

#include <cstdint>

#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/DriverCommandPath.h"
#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"

namespace zelt::command_paths::nvme::esxi {

// The inbox NVMe driver: the entry, buffer, namespace byte, direction and timeout go into the
// driver's 120-byte pass-through record (callback 17).
struct InboxDriver {
    using Connection = connections::path_esxi::Connection;
    static constexpr const char* pathName = "nvme::esxi";
    static constexpr const char* refusedConnection = "Couldn't cast command as an ESXi connection!";
    static const char* const unit;
    static void send(Connection& connection, const commands::nvme::Command& command, PassThrough& passThrough,
                     int64_t timeoutSeconds);
};

// Carries one NVMe command to a drive of the inbox NVMe driver.
using CommandPath = DriverCommandPath<InboxDriver>;

} // namespace zelt::command_paths::nvme::esxi
