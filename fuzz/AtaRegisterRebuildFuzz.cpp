// libFuzzer target: the ATA-over-SCSI path's judgement of any inner record. The first byte picks
// the inner status category (0, 1, 9), whether a SCSI result is present, the command and whether
// the answer was GOOD; the rest, at most 64 bytes, is its sense buffer. The registers must be read
// only inside the sense bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "zelt/command_paths/linux/ata/command_path_ata_scsi_sg/CommandPath_ATA_SCSI_SG.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/protocol_results/protocol_result_ata/ProtocolResult_ATA.h"
#include "zelt/protocol_results/protocol_result_scsi/ProtocolResult_SCSI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    zelt::core::CommandResult inner;
    const int categories[] = {0, 1, 9, 0};
    inner.setStatus(zelt::core::Status(categories[choice & 3], choice >> 4, "inner"));
    if (choice & 4) {
        zelt::protocol_results::scsi::ProtocolResult result;
        result.setSenseData(zelt::core::Payload(data + 1, std::min<size_t>(size - 1, 64)));
        inner.setProtocolResult(result);
    }
    zelt::core::CommandResult record;
    const bool good = choice & 0x10;
    if (choice & 8) {
        zelt::command_paths::ata::scsi_sg::CommandPath::rebuildRegisters(zelt::commands::ata::FlushCacheExtended(),
                                                                         inner, good, record);
    } else {
        zelt::command_paths::ata::scsi_sg::CommandPath::rebuildRegisters(zelt::commands::ata::IdentifyDevice(), inner,
                                                                         good, record);
    }
    const int category = record.getStatus().getCategory();
    if (category != 0 && category != 1 && category != 9) __builtin_trap();
    // A record with registers is judged from them; one without never claims success from nothing.
    if (record.getProtocolResult() == nullptr && category == 0 && record.getStatus().getCode() == 0) __builtin_trap();
    if (record.getProtocolResult() != nullptr && record.getProtocolResult()->toString().empty()) __builtin_trap();
    return 0;
}
