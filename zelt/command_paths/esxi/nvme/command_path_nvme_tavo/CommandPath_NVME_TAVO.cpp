#include "zelt/command_paths/esxi/nvme/command_path_nvme_tavo/CommandPath_NVME_TAVO.h"

#include <cstring>

#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/NVMePassThrough.h"
#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"
#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"

namespace zelt::command_paths::nvme::tavo {

namespace {
constexpr uint64_t passThroughCallback = 16;
} // namespace

CommandPath::CommandPath(std::shared_ptr<core::Connection> connection)
    : core::CommandPath(std::move(connection), pathName) {}

std::unique_ptr<core::CommandPath> CommandPath::clone() const {
    auto copy = std::make_unique<CommandPath>(getConnection());
    copy->core::CommandPath::copyFrom(*this);
    return copy;
}

core::CommandResult CommandPath::sendCommand(const core::Command& command, core::Payload& buffer,
                                             const core::AttributeCollection& attributes) {
    core::CommandResult record;
    PassThrough passThrough(__FILE__, record);
    auto* connection = dynamic_cast<connections::path_tavo::Connection*>(getConnection().get());
    const commands::nvme::Command* nvmeCommand = passThrough.prepare(
        command, buffer, attributes, connection != nullptr, "Couldn't cast command as an TAVO connection!");
    if (nvmeCommand == nullptr) return record;

    // The command object keeps its entry; the driver gets a copy with the buffer written in.
    connections::management::records::TavoPassThrough request{};
    static_assert(sizeof(commands::nvme::SubmissionQueueEntry) == 64);
    std::memcpy(&request, &nvmeCommand->getSubmissionQueueEntry(), 64);
    request.dataAddress = reinterpret_cast<uintptr_t>(passThrough.data().data());
    request.dataLength = passThrough.dataLength();
    uint32_t answer = 0;

    passThrough.markStart();
    int32_t result = connections::management::invoke(connection->getHandle(), passThroughCallback, &request, &answer);
    if (result != 0) {
        // The driver reports a drive's error status this way too: the entry carries no status.
        passThrough.invocationFailed(result);
        return record;
    }
    // Bytes 2-3, the entry's command identifier field, as the driver left them.
    uint32_t dw1 = uint32_t(request.entryHead[2]) | uint32_t(request.entryHead[3]) << 8;
    uint8_t completion[16];
    PassThrough::storeCompletion(completion, answer, dw1, 0, 0);
    passThrough.completed(*nvmeCommand, completion);
    return record;
}

bool CommandPath::test(const core::AttributeCollection& attributes) {
    ZELT_TRACE_SCOPE();
    return testWithIdentifyController(*this, attributes, __FILE__);
}

} // namespace zelt::command_paths::nvme::tavo
