#pragma once

#include <string>

#include "zelt/command_paths/linux/scsi/command_path_scsi_sg/CommandPath_SCSI_SG.h"
#include "zelt/core/device/CommandResult.h"

namespace vrk::qemu {

// The unit serial number (VPD page 80h) the disk reports through the kit's own INQUIRY; checked
// before every write, so that only the emulated disks are ever written.
std::string unitSerial(zelt::command_paths::scsi::sg::CommandPath& path);

// IDENTIFY DEVICE through the kit's own translation and SCSI generic path, with CK_COND cleared so
// that the translator answers GOOD whatever the ending status (see DriveTests in the SCSI checks).
zelt::core::CommandResult identifyWithoutCheckCondition(const std::string& node);

} // namespace vrk::qemu
