#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/CommandPath_NVME_ESXI.h"

#include <cstring>

#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/NVMePassThrough.h"
#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"
#include "zelt/connections/esxi/connection_path_esxi/ManagementInterface.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"

namespace zelt::command_paths::nvme::esxi {

namespace {
constexpr uint64_t passThroughCallback = 17;
constexpr uint64_t microsecondsPerSecond = 1'000'000;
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
    auto* connection = dynamic_cast<connections::path_esxi::Connection*>(getConnection().get());
    const commands::nvme::Command* nvmeCommand = passThrough.prepare(
        command, buffer, attributes, connection != nullptr, "Couldn't cast command as an ESXi connection!");
    if (nvmeCommand == nullptr) return record;

    connections::management::records::InboxPassThrough request{};
    const commands::nvme::SubmissionQueueEntry& entry = nvmeCommand->getSubmissionQueueEntry();
    static_assert(sizeof entry == sizeof request.entry);
    std::memcpy(request.entry, &entry, sizeof request.entry);
    request.namespaceId = uint8_t(entry.namespaceId & 0xFF); // only the low 8 bits fit
    request.readFlag = nvmeCommand->getFlags().DataOut ? 0 : 1;
    request.dataLength = passThrough.dataLength();
    request.timeoutMicroseconds = uint64_t(getTimeoutSeconds()) * microsecondsPerSecond;
    request.dataAddress = reinterpret_cast<uintptr_t>(passThrough.data().data());
    uint32_t one = 1;

    passThrough.markStart();
    int32_t result = connections::management::invoke(connection->getHandle(), passThroughCallback, &one, &request);
    if (result != 0) {
        passThrough.invocationFailed(result);
        return record;
    }
    // DW3: command identifier in 15:0, then the status word's fields one by one; the retry delay
    // (word bits 13:12, DW3 bits 29:28) is not carried.
    uint16_t word = request.statusWord;
    uint32_t dw3 = uint32_t(request.commandId) | uint32_t(word & 1) << 16 | uint32_t((word >> 1) & 0xFF) << 17 |
                   uint32_t((word >> 9) & 7) << 25 | uint32_t((word >> 14) & 1) << 30 | uint32_t((word >> 15) & 1) << 31;
    uint8_t completion[16];
    PassThrough::storeCompletion(completion, request.dw0, request.dw1, request.dw2, dw3);
    passThrough.completed(*nvmeCommand, completion);
    return record;
}

bool CommandPath::test(const core::AttributeCollection& attributes) {
    ZELT_TRACE_SCOPE();
    return testWithIdentifyController(*this, attributes, __FILE__);
}

} // namespace zelt::command_paths::nvme::esxi
