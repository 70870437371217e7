/*
 * Decides whether a drive answers ATA commands, using whatever sendCommand() the concrete path
 * provides. test() sends two commands in a fixed order and judges only the second, which must both
 * succeed and return data with a valid checksum.
 */
#include "zelt/command_paths/common/ata/command_path_ata/CommandPath_ATA.h"

#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"

namespace zelt::command_paths::ata::common {

CommandPath::CommandPath(const std::shared_ptr<zelt::core::Connection>& connection, const std::string& name)
    : zelt::core::CommandPath(connection, name) {}

bool CommandPath::test(const zelt::core::AttributeCollection& attributes) {
    ZELT_TRACE_SCOPE();
    {
        zelt::commands::ata::CheckPowerMode checkPowerMode;
        ZELT_LOG(debug) << "Sending check power mode to clear potential sticky aborts";
        zelt::core::Payload none;
        sendCommand(checkPowerMode, none, attributes);
    }
    zelt::commands::ata::IdentifyDevice identify;
    // The input buffer stays empty because identify sends nothing to the drive; its data comes
    // back in the record's output payload.
    zelt::core::Payload none;
    zelt::core::CommandResult record = sendCommand(identify, none, attributes);
    // Stays false when the command fails, in which case the payload is not examined.
    bool result = false;
    if (record.getStatus() != zelt::core::Status::completedSuccessfully()) {
        ZELT_LOG(debug) << "Identify command failed.";
    } else {
        result =
            zelt::protocol_identifiers::ata::ProtocolIdentifier::validateIdentifyChecksum(record.getOutputPayload());
        if (!result) ZELT_LOG(warning) << "Failed to validate the identify checksum.";
    }
    ZELT_LOG(debug) << "Test result: " << zelt::core::Strings::toString(result);
    return result;
}

} // namespace zelt::command_paths::ata::common
