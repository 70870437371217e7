#pragma once

#include <memory>
#include <string>

#include "zelt/command_paths/common/ata/command_path_ata/CommandPath_ATA.h"

namespace zelt::commands::ata {
class Command;
}
namespace zelt::command_paths::scsi::sg {
class CommandPath;
}

namespace zelt::command_paths::ata::scsi_sg {

// ATA commands to SATA drives behind a SCSI/ATA translator: each goes out as ATA PASS-THROUGH
// through an inner SCSI generic path on the same connection, and the registers the drive returned
// are rebuilt from the sense data (descriptor or fixed format).
class CommandPath : public zelt::command_paths::ata::common::CommandPath {
public:
    static const std::string pathName; // "ata::scsi_sg"

    explicit CommandPath(const std::shared_ptr<zelt::core::Connection>& connection);
    ~CommandPath() override;

    std::unique_ptr<zelt::core::CommandPath> clone() const override;
    zelt::core::CommandResult sendCommand(const zelt::core::Command& command, zelt::core::Payload& buffer,
                                          const zelt::core::AttributeCollection& attributes) override;

    // Judges the inner SCSI record of an ATA command, answered GOOD or not (the status byte the
    // inner path judged: GOOD with DRIVER_SENSE is a CHECK CONDITION there), and gives the record
    // its status and ATA protocol result; the rest of the record is already filled. A failed inner
    // record whose sense is not current (a CHECK CONDITION with none, with deferred sense or an
    // unknown response code) returns no registers: "No sense data available ...". A GOOD answer
    // without sense that carries registers (current descriptor sense with the ATA Status Return
    // descriptor, or current fixed sense with the ATA return fields) returns none either: its ATA
    // result says so, and the record succeeds, except for a command whose answer is its registers
    // (CHECK POWER MODE, SMART RETURN STATUS, READ NATIVE MAX ADDRESS, ...), which gets "No sense
    // data available ...". Its records carry the name of the operation it completes, sendCommand.
    static void rebuildRegisters(const zelt::commands::ata::Command& command, const zelt::core::CommandResult& inner,
                                 bool answeredGood, zelt::core::CommandResult& record);

private:
    std::unique_ptr<zelt::command_paths::scsi::sg::CommandPath> scsiCommandPath_;
};

} // namespace zelt::command_paths::ata::scsi_sg
