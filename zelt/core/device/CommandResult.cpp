/*
 * Implements copying and text reporting for the record of one command. The record owns its
 * command, protocol result and path through pointers to base classes, so copies and setters go
 * through their clone methods. The report asks holdsSecret first and then leaves the payload bytes
 * out, giving only their sizes.
 */
#include "zelt/core/device/CommandResult.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include "zelt/core/Strings.h"
#include "zelt/core/device/Command.h"
#include "zelt/core/device/CommandPath.h"
#include "zelt/core/device/ProtocolResult.h"
#include "zelt/core/device/SecretCommands.h"

namespace zelt::core {

// Both times start as not_a_date_time, which marks them as not set yet.
CommandResult::CommandResult()
    : duration_(0, 0, 0, 0), startTime_(boost::posix_time::not_a_date_time),
      endTime_(boost::posix_time::not_a_date_time) {}

// Delegates to the default constructor so that the members are fully formed before the assignment
// replaces them.
CommandResult::CommandResult(const CommandResult& other) : CommandResult() { *this = other; }

// Defaulted here and not in the header, where the owned types are only declared: unique_ptr needs
// the complete types to delete them.
CommandResult::CommandResult(CommandResult&& other) noexcept = default;
CommandResult& CommandResult::operator=(CommandResult&& other) noexcept = default;
CommandResult::~CommandResult() = default;

CommandResult& CommandResult::operator=(const CommandResult& other) {
    if (&other == this) return *this;
    // Clone first and replace after: a failed clone leaves this record as it was.
    std::unique_ptr<Command> command = other.command_ ? other.command_->clone() : nullptr;
    std::unique_ptr<ProtocolResult> protocolResult = other.protocolResult_ ? other.protocolResult_->clone() : nullptr;
    std::unique_ptr<CommandPath> path = other.commandPath_ ? other.commandPath_->clone() : nullptr;
    command_ = std::move(command);
    status_ = other.status_;
    // Payload copies share their buffer, so wipeOutputPayload on one record also zeros the output
    // seen through the other.
    inputPayload_ = other.inputPayload_;
    outputPayload_ = other.outputPayload_;
    protocolResult_ = std::move(protocolResult);
    duration_ = other.duration_;
    endTime_ = other.endTime_;
    startTime_ = other.startTime_;
    commandPath_ = std::move(path);
    quietToXml_ = other.quietToXml_;
    return *this;
}

// The clone is made before the old command is destroyed, so passing this record's own command
// works.
void CommandResult::setCommand(const Command& command) { command_ = command.clone(); }

void CommandResult::setProtocolResult(const ProtocolResult& protocolResult) {
    protocolResult_ = protocolResult.clone();
}

void CommandResult::setCommandPath(const CommandPath& path) { commandPath_ = path.clone(); }

bool CommandResult::holdsSecret() const {
    // A record without a command counts as holding no secret.
    return command_ && isSecretCommand(command_->getCommandSet(), command_->getName());
}

std::string durationText(const CommandResult::Duration& duration) {
    // One and a half seconds give 00:00:01.500000, while exactly two seconds give 00:00:02 without
    // a fraction.
    return boost::posix_time::to_simple_string(duration);
}

namespace {

void appendPayload(std::string& out, const char* title, const Payload& payload, bool dump) {
    out += title;
    out += " (";
    out += std::to_string(payload.size());
    out += " bytes)\n";
    if (dump) out += Strings::toHexDump(payload, 16);
    out += "\n\n";
}

} // namespace

// Command, protocol result and path are left out when not set; both payload sections appear even
// when empty.
std::string CommandResult::toString() const {
    // Only a secret suppresses the dumps here; the quiet flag has no effect on this text.
    const bool dump = !holdsSecret();
    std::string out;
    if (command_) {
        out += command_->toString();
        out += '\n';
    }
    appendPayload(out, "Input Payload", inputPayload_, dump);
    if (protocolResult_) {
        out += protocolResult_->toString();
        out += '\n';
    }
    appendPayload(out, "Output Payload", outputPayload_, dump);
    out += "Status Code: " + std::to_string(status_.getCode()) + "\n";
    out += "Status Category: " + std::to_string(status_.getCategory()) + "\n";
    out += "Status Message: " + status_.getMessage() + "\n";
    out += "Duration: " + durationText(duration_) + "\n";
    if (commandPath_) {
        out += "Command Path Name: " + commandPath_->getName() + "\n";
        // Whole seconds, rounded up, so a path timeout of 1.5 seconds is reported as 2.
        out += "Command Path Timeout (seconds): " + std::to_string(uint64_t(commandPath_->getTimeoutSeconds())) + "\n";
    }
    return out;
}

} // namespace zelt::core
