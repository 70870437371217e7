#pragma once

#include <cstdint>
#include <string>

#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Log.h"
#include "zelt/core/Payload.h"
#include "zelt/core/device/Command.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

namespace zelt::command_paths::nvme {

// The steps both NVMe paths share around their driver call. Every record they write carries the
// calling path's own source unit (passed as `unit`, the caller's __FILE__) and "sendCommand".
class PassThrough {
public:
    PassThrough(const char* unit, core::CommandResult& record) : unit_(unit), record_(record) {}

    // Command-set, connection and length checks, the record's command and input, the data buffer
    // and its DataOut copy. Null when the record is already complete (with its failure Status).
    const commands::nvme::Command* prepare(const core::Command& command, const core::Payload& input,
                                           const core::AttributeCollection& attributes, bool connectionMatches,
                                           const char* connectionError);

    core::Payload& data() { return data_; }
    // The data buffer's length as the driver records carry it (prepare refuses anything longer).
    uint32_t dataLength() const { return uint32_t(data_.size()); }

    void markStart();
    // A non-zero invocation result: category 1 with that code, an empty output payload.
    void invocationFailed(int32_t code);
    // A zero result: end time, output payload for DataIn/DataBi, the protocol result holding the
    // completion and the check of its status code and type.
    void completed(const commands::nvme::Command& command, const protocol_results::nvme::Completion& completion);

    // The sector size the path sizes blocks with: "SectorSize" read as up to four little-endian
    // bytes, 512 when missing, empty or 0.
    static uint32_t sectorSize(const core::AttributeCollection& attributes);

    // Transfer length in bytes: blocks x sector size when there are blocks, else the byte count.
    static uint64_t transferLength(const commands::nvme::Command& command, uint32_t sectorSize);

private:
    void log(core::log::Severity severity, int line, const std::string& text) const;

    const char* unit_;
    core::CommandResult& record_;
    core::Payload data_;
};

// The probe both paths run: Identify Controller through the path's own sendCommand.
template <class Path>
bool testWithIdentifyController(Path& path, const core::AttributeCollection& attributes, const char* unit) {
    commands::nvme::Identify identify;
    identify.setCNS(1);
    core::Payload empty;
    core::CommandResult record = path.sendCommand(identify, empty, attributes);
    bool outcome = record.getStatus() == core::Status::completedSuccessfully();
    if (core::log::isEnabled())
        core::log::write(core::log::debug, unit, __LINE__, "test",
                         std::string("Test result: ") + (outcome ? "True" : "False"));
    return outcome;
}

} // namespace zelt::command_paths::nvme
