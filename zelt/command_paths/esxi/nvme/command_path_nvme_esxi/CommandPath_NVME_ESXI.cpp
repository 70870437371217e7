#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/CommandPath_NVME_ESXI.h"

#include <cstring>

#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"

namespace zelt::command_paths::nvme::esxi {

namespace {
constexpr uint64_t passThroughCallback = 17;
constexpr uint64_t microsecondsPerSecond = 1'000'000;
} // namespace

const char* const InboxDriver::unit = __FILE__;

void InboxDriver::send(Connection& connection, const commands::nvme::Command& command, PassThrough& passThrough,
                       int64_t timeoutSeconds) {
    connections::management::records::InboxPassThrough request{};
    const commands::nvme::SubmissionQueueEntry& entry = command.getSubmissionQueueEntry();
    static_assert(sizeof entry == sizeof request.entry);
    std::memcpy(request.entry, &entry, sizeof request.entry);
    request.namespaceId = uint8_t(entry.namespaceId & 0xFF); // only the low 8 bits fit
    request.readFlag = command.getFlags().DataOut ? 0 : 1;
    request.dataLength = passThrough.dataLength();
    request.timeoutMicroseconds = uint64_t(timeoutSeconds) * microsecondsPerSecond;
    request.dataAddress = reinterpret_cast<uintptr_t>(passThrough.data().data());
    uint32_t one = 1;

    passThrough.markStart();
    int32_t result = connections::management::invoke(connection.getHandle(), passThroughCallback, &one, &request);
    if (result != 0) {
        passThrough.invocationFailed(result);
        return;
    }
    // DW3: command identifier in 15:0, then the status word's fields one by one; the retry delay
    // (word bits 13:12, DW3 bits 29:28) is not carried.
    uint16_t word = request.statusWord;
    uint32_t dw3 = uint32_t(request.commandId) | uint32_t(word & 1) << 16 | uint32_t((word >> 1) & 0xFF) << 17 |
                   uint32_t((word >> 9) & 7) << 25 | uint32_t((word >> 14) & 1) << 30 | uint32_t((word >> 15) & 1) << 31;
    uint8_t completion[16];
    PassThrough::storeCompletion(completion, request.dw0, request.dw1, request.dw2, dw3);
    passThrough.completed(command, completion);
}

} // namespace zelt::command_paths::nvme::esxi
