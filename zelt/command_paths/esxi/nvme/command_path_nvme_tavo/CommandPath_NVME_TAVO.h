#pragma once

#include <cstdint>

#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/DriverCommandPath.h"
#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"

namespace zelt::command_paths::nvme::tavo {

// The TAVO NVMe driver: the command's own entry, with the data buffer's address and length
// written into it, and a 32-bit answer (callback 16).
struct TavoDriver {
    using Connection = connections::path_tavo::Connection;
    static constexpr const char* pathName = "nvme::tavo";
    static constexpr const char* refusedConnection = "Couldn't cast command as an TAVO connection!";
    static const char* const unit;
    static void send(Connection& connection, const commands::nvme::Command& command, PassThrough& passThrough,
                     int64_t timeoutSeconds);
};

// Carries one NVMe command to a drive of the TAVO NVMe driver.
using CommandPath = DriverCommandPath<TavoDriver>;

} // namespace zelt::command_paths::nvme::tavo
