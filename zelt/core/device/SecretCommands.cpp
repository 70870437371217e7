#include "zelt/core/device/SecretCommands.h"

#include <array>
#include <string_view>

namespace zelt::core {

namespace {

struct SecretCommand {
    std::string_view commandSet;
    std::string_view commandName;
};

// The commands whose data-out buffer holds a password, PIN or key. An ATA command carried over
// SCSI keeps its name under the set "SCSI", with the same buffer, so those names count there too.
constexpr std::array<SecretCommand, 14> secretCommands{{
    {"ATA", "SecuritySetPassword"},
    {"ATA", "SecurityUnlock"},
    {"ATA", "SecurityDisablePassword"},
    {"ATA", "SecurityEraseUnit"},
    {"ATA", "TrustedSend"},
    {"ATA", "TrustedSendDMA"},
    {"NVME", "SecuritySend"},
    {"SCSI", "SecurityProtocolOut"},
    {"SCSI", "SecuritySetPassword"},
    {"SCSI", "SecurityUnlock"},
    {"SCSI", "SecurityDisablePassword"},
    {"SCSI", "SecurityEraseUnit"},
    {"SCSI", "TrustedSend"},
    {"SCSI", "TrustedSendDMA"},
}};

} // namespace

bool isSecretCommand(const std::string& commandSet, const std::string& commandName) {
    for (const SecretCommand& row : secretCommands)
        if (row.commandSet == commandSet && row.commandName == commandName) return true;
    return false;
}

} // namespace zelt::core
