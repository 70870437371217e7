#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "zelt/core/device/CommandPath.h"

namespace zelt::commands::scsi {
class Command;
}

namespace zelt::command_paths::scsi::sg {

// Carries one SCSI command as one Linux SCSI generic (SG_IO) request on the descriptor of a
// device-node connection: the command's CDB, a data buffer sized from the command and the device's
// "SectorSize", a 32-byte sense buffer and the path's timeout in milliseconds. A command succeeds
// exactly when it ran to its end: GOOD, or CHECK CONDITION with current sense (70h, 72h) of NO
// SENSE or RECOVERED ERROR. GOOD with DRIVER_SENSE (08h in the driver status: autosense, as older
// kernels and drivers return it) is judged as that CHECK CONDITION. Any other CHECK CONDITION
// (another key, MEDIUM ERROR and ABORTED COMMAND included, or no current sense: none, deferred, an
// unknown response code) is "SCSI command reported a problem.", another status byte category 9,
// and a host error or a driver code other than DRIVER_OK (the driver status's low three bits) the
// OS error (ETIMEDOUT, EIO) with no protocol result; the driver's suggestion bits (10h-F0h) decide
// nothing. The record of a data-in command holds only the bytes the driver says it transferred
// (the length less its residue); a command that did not run to its end with a residue of 0 or out
// of range keeps none.
class CommandPath : public zelt::core::CommandPath {
public:
    static const std::string pathName; // "scsi::sg"
    static constexpr uint8_t senseBufferSize = 32;
    static constexpr uint32_t defaultSectorSize = 512;

    // The device's "SectorSize" (up to four bytes, little-endian); missing, empty or 0: 512.
    static uint32_t sectorSizeOf(const zelt::core::AttributeCollection& attributes);

    // The bytes one request of the command moves: its blocks times the sector size, else its
    // bytes; none when they do not fit the request's 32-bit length (at most 0xFFFFFFFF bytes).
    static std::optional<uint64_t> transferSizeOf(const zelt::commands::scsi::Command& command,
                                                  const zelt::core::AttributeCollection& attributes);

    explicit CommandPath(const std::shared_ptr<zelt::core::Connection>& connection);

    std::unique_ptr<zelt::core::CommandPath> clone() const override;
    zelt::core::CommandResult sendCommand(const zelt::core::Command& command, zelt::core::Payload& buffer,
                                          const zelt::core::AttributeCollection& attributes) override;
    // The same, also giving the status byte the answer was judged by (the driver's masked status:
    // 0 GOOD, 1 CHECK CONDITION, ...; GOOD with DRIVER_SENSE gives 1): none when no answer was
    // judged (the command was refused, the request failed, or a host or driver error ended it). The
    // record alone does not tell GOOD from a CHECK CONDITION that ran to its end.
    zelt::core::CommandResult sendCommand(const zelt::core::Command& command, zelt::core::Payload& buffer,
                                          const zelt::core::AttributeCollection& attributes,
                                          std::optional<uint8_t>& maskedStatus);
    // REQUEST SENSE answers with current sense data of NO SENSE or RECOVERED ERROR.
    bool test(const zelt::core::AttributeCollection& attributes) override;
    using zelt::core::CommandPath::copyFrom;
    virtual void copyFrom(const CommandPath& other);
};

} // namespace zelt::command_paths::scsi::sg
