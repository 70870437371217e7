#include "zelt/command_paths/esxi/nvme/command_path_nvme_tavo/CommandPath_NVME_TAVO.h"

#include <cstring>

#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"

namespace zelt::command_paths::nvme::tavo {

namespace {
constexpr uint64_t passThroughCallback = 16;
} // namespace

const char* const TavoDriver::unit = __FILE__;

void TavoDriver::send(Connection& connection, const commands::nvme::Command& command, PassThrough& passThrough,
                      int64_t) {
    // The command object keeps its entry; the driver gets a copy with the buffer written in.
    connections::management::records::TavoPassThrough request{};
    static_assert(sizeof(commands::nvme::SubmissionQueueEntry) == 64);
    std::memcpy(&request, &command.getSubmissionQueueEntry(), 64);
    request.dataAddress = reinterpret_cast<uintptr_t>(passThrough.data().data());
    request.dataLength = passThrough.dataLength();
    uint32_t answer = 0;

    passThrough.markStart();
    int32_t result = connections::management::invoke(connection.getHandle(), passThroughCallback, &request, &answer);
    if (result != 0) {
        // The driver reports a drive's error status this way too: the entry carries no status.
        passThrough.invocationFailed(result);
        return;
    }
    // DW0 the answer; DW1 bytes 2-3 of the entry (its command identifier field) as the driver left
    // them. The driver reports no status: a failure came back as the invocation's result.
    protocol_results::nvme::Completion completion;
    completion.dw0 = answer;
    completion.dw1 = uint32_t(request.entryHead[2]) | uint32_t(request.entryHead[3]) << 8;
    passThrough.completed(command, completion);
}

} // namespace zelt::command_paths::nvme::tavo
