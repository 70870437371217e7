/*
 * Does the part of sending an NVMe command that does not depend on the driver: checks, buffer
 * setup and filling in the command record. The order is prepare(), markStart() right before the
 * driver call, then either invocationFailed() or completed(). When prepare() returns null it has
 * already set an error status, and the driver must not be called. The steps share record_, which
 * becomes the caller's result, and data_, the buffer the driver works on.
 */
#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/NVMePassThrough.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

namespace zelt::command_paths::nvme {

namespace {
constexpr uint32_t defaultSectorSize = 512;
constexpr uint64_t largestRecordLength = 0xFFFFFFFFULL;

core::CommandResult::Time now() { return boost::posix_time::microsec_clock::local_time(); }
} // namespace

// The unit comes from the driver, so shared code logs under the source unit of the path in use.
void PassThrough::log(core::log::Severity severity, int line, const std::string& text) const {
    core::log::write(severity, unit_, line, "sendCommand", text);
}

uint32_t PassThrough::sectorSize(const core::AttributeCollection& attributes) {
    // A size of 0 would turn every block transfer into a zero-length one, so 512 stands in for it.
    const uint32_t size = attributes.getUInt32Attribute(core::attributes::SectorSize());
    return size == 0 ? defaultSectorSize : size;
}

uint64_t PassThrough::transferLength(const commands::nvme::Command& command, uint32_t sectorSize) {
    // A block count takes precedence over a byte count: 8 blocks of 512 give 4096 bytes. Widening
    // before the multiplication keeps large products from wrapping at 32 bits, which the length
    // check in prepare() depends on.
    if (command.getTransferBlocks() != 0) return uint64_t(command.getTransferBlocks()) * sectorSize;
    return command.getTransferBytes();
}

const commands::nvme::Command* PassThrough::prepare(const core::Command& command, const core::Payload& input,
                                                    const core::AttributeCollection& attributes, bool connectionMatches,
                                                    const char* connectionError) {
    const auto* nvmeCommand = dynamic_cast<const commands::nvme::Command*>(&command);
    // The set's name alone is not enough: the code below needs the cast pointer.
    if (command.getCommandSet() != "NVME" || nvmeCommand == nullptr) {
        record_.setStatus(core::Status::unsupportedCommandOnlyNVMeCommandsAreSupportedByThisCommandPath());
        if (core::log::isEnabled()) log(core::log::error, __LINE__, "A non-NVMe command was sent.");
        return nullptr;
    }
    uint32_t blockSize = sectorSize(attributes);
    // Checked after the command type, so a wrong command on a wrong connection is reported as an
    // unsupported command.
    if (!connectionMatches) {
        record_.setStatus(core::Status::unableToDynamicallyCastADataStructureAsAnotherType());
        if (core::log::isEnabled()) log(core::log::error, __LINE__, connectionError);
        return nullptr;
    }
    if (core::log::isEnabled()) log(core::log::debug, __LINE__, "Sending command: " + command.toString());
    // From here on even a refused command is kept in the record with its input; the two refusals
    // above leave both unset.
    record_.setCommand(command);
    record_.setInputPayload(input);

    // The records carry a 32-bit length while the entry tells the drive the full one: a longer
    // transfer would let the drive move more than the buffer the driver maps, so it is not sent.
    uint64_t length = transferLength(*nvmeCommand, blockSize);
    // A length of exactly 0xFFFFFFFF still passes; 0x100000000 is the first one refused.
    if (length > largestRecordLength) {
        record_.setStatus(
            core::Status(1, EOVERFLOW, "The NVMe command wants to send more than 0xFFFFFFFFF bytes of data."));
        if (core::log::isEnabled())
            log(core::log::error, __LINE__, "The NVMe command wants to send more than 0xFFFFFFFFF bytes of data.");
        return nullptr;
    }
    // Sized by what the command transfers, not by the caller's input.
    data_ = core::Payload(size_t(length));
    if (nvmeCommand->getFlags().DataOut) {
        // Copies the shorter of the two: 512 input bytes for a 4096-byte transfer fill only the
        // start, while surplus input is dropped with just a debug message.
        size_t copied = std::min<size_t>(input.size(), data_.size());
        if (copied != 0) std::memcpy(data_.data(), input.data(), copied);
        if (input.size() > data_.size() && core::log::isEnabled())
            log(core::log::debug, __LINE__,
                "Not all input payload data was used. Input size = " + core::Strings::toString(uint64_t(input.size())) +
                    " and Transfer size = " + core::Strings::toString(uint64_t(data_.size())));
    }
    return nvmeCommand;
}

void PassThrough::markStart() { record_.setStartTime(now()); }

void PassThrough::invocationFailed(int32_t code) {
    record_.setStatus(core::Status(1, code, "Invoking VMware's callback function was unsuccessful."));
    // No data is handed out after a failed call, and neither an end time nor a protocol result is
    // set.
    record_.setOutputPayload(core::Payload());
    if (core::log::isEnabled()) log(core::log::error, __LINE__, "IOCTL failed: " + core::Strings::toString(code));
}

void PassThrough::completed(const commands::nvme::Command& command,
                            const protocol_results::nvme::Completion& completion) {
    // Taken first, so copying and logging do not count towards the command's duration.
    record_.setEndTime(now());
    // Decided by direction alone, so a read that ends with an error status still returns the
    // buffer.
    if (command.getFlags().DataIn || command.getFlags().DataBi) record_.setOutputPayload(data_);

    protocol_results::nvme::ProtocolResult result;
    result.setCompletion(completion);
    // Stored before the status is judged, so a failed command also carries its completion.
    record_.setProtocolResult(result);
    if (core::log::isEnabled()) log(core::log::debug, __LINE__, result.toString());

    // Only the status code and its type count; phase, more and do-not-retry do not.
    if (completion.statusCode() != 0 || completion.statusCodeType() != 0) {
        record_.setStatus(core::Status::nvmeCommandReportedAProblem());
        if (core::log::isEnabled()) log(core::log::error, __LINE__, "Status reported an issue");
    } else {
        record_.setStatus(core::Status());
        if (core::log::isEnabled()) log(core::log::debug, __LINE__, "No error detected when sending command");
    }
}

} // namespace zelt::command_paths::nvme
