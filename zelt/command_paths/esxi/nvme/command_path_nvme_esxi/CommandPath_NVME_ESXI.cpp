/*
 * Hands one NVMe command to the inbox driver and turns its answer back into a completion entry.
 * send() fills a request record from the submission entry and the pass-through's buffer, invokes
 * the callback, and reports either a failed invocation or the completion. The PassThrough must
 * have been through a successful prepare(), which sizes and fills that buffer.
 */
#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/CommandPath_NVME_ESXI.h"

#include <cstring>

#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"

namespace zelt::command_paths::nvme::esxi {

namespace {
constexpr uint64_t passThroughCallback = 17;
constexpr uint64_t microsecondsPerSecond = 1'000'000;
// Covers bits 12 and 13: a status word of 0x7002 becomes 0x4002 once they are cleared.
constexpr uint16_t retryDelayBits = 0x3000;
} // namespace

const char* const InboxDriver::unit = __FILE__;

void InboxDriver::send(Connection& connection, const commands::nvme::Command& command, PassThrough& passThrough,
                       int64_t timeoutSeconds) {
    connections::management::records::InboxPassThrough request{};
    const commands::nvme::SubmissionQueueEntry& entry = command.getSubmissionQueueEntry();
    // Stops the build if the sizes ever differ, since the copy below relies on them being equal.
    static_assert(sizeof entry == sizeof request.entry);
    std::memcpy(request.entry, &entry, sizeof request.entry);
    // The copied entry still holds the full id; 0xFFFFFFFF becomes 0xFF in this field.
    request.namespaceId = uint8_t(entry.namespaceId & 0xFF); // only the low 8 bits fit
    // Commands without data also get 1; only a transfer to the drive gets 0.
    request.readFlag = command.getFlags().DataOut ? 0 : 1;
    request.dataLength = passThrough.dataLength();
    request.timeoutMicroseconds = uint64_t(timeoutSeconds) * microsecondsPerSecond;
    // Points into the pass-through's own buffer, which must not be resized or freed before the
    // invocation returns.
    request.dataAddress = reinterpret_cast<uintptr_t>(passThrough.data().data());
    uint32_t one = 1;

    passThrough.markStart();
    int32_t result = connections::management::invoke(connection.getHandle(), passThroughCallback, &one, &request);
    // The call itself failed, so the completion fields of the record are not read.
    if (result != 0) {
        passThrough.invocationFailed(result);
        return;
    }
    protocol_results::nvme::Completion completion;
    completion.dw0 = request.dw0;
    completion.dw1 = request.dw1;
    // One word holds two fields: 0x00010005 gives head 5 and queue 1.
    completion.sqHead = uint16_t(request.dw2 & 0xFFFF);
    completion.sqId = uint16_t(request.dw2 >> 16);
    completion.commandId = request.commandId;
    // The driver's status word in the entry's layout; its retry delay (bits 13:12) is not carried.
    completion.status = uint16_t(request.statusWord & ~retryDelayBits);
    passThrough.completed(command, completion);
}

} // namespace zelt::command_paths::nvme::esxi
