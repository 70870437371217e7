#pragma once

#include <memory>
#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"

namespace zelt::core {

class Command;
class CommandPath;
class ProtocolResult;

// The record of one executed drive command: what was sent, with which data, what came back, how
// long it took, over which path and with which outcome. Copies are deep for the command, the
// protocol result and the path; the payloads are shared handles.
class CommandResult {
public:
    using Duration = boost::posix_time::time_duration;
    using Time = boost::posix_time::ptime;

    CommandResult();
    CommandResult(const CommandResult& other);
    CommandResult& operator=(const CommandResult& other);
    // Moves hand the owned objects over; a record returned from a path is not cloned again.
    CommandResult(CommandResult&& other) noexcept;
    CommandResult& operator=(CommandResult&& other) noexcept;
    ~CommandResult();

    std::unique_ptr<Command>& getCommand() { return command_; }
    const std::unique_ptr<Command>& getCommand() const { return command_; }
    Status& getStatus() { return status_; }
    const Status& getStatus() const { return status_; }
    Payload& getInputPayload() { return inputPayload_; }
    const Payload& getInputPayload() const { return inputPayload_; }
    Payload& getOutputPayload() { return outputPayload_; }
    const Payload& getOutputPayload() const { return outputPayload_; }
    std::unique_ptr<ProtocolResult>& getProtocolResult() { return protocolResult_; }
    const std::unique_ptr<ProtocolResult>& getProtocolResult() const { return protocolResult_; }
    Duration& getDuration() { return duration_; }
    const Duration& getDuration() const { return duration_; }
    std::unique_ptr<CommandPath>& getCommandPath() { return commandPath_; }
    const std::unique_ptr<CommandPath>& getCommandPath() const { return commandPath_; }
    Time getStartTime() const { return startTime_; }
    Time getEndTime() const { return endTime_; }
    bool getQuietToXml() const { return quietToXml_; }

    // Each stores a clone and destroys the one stored before.
    void setCommand(const Command& command);
    void setProtocolResult(const ProtocolResult& protocolResult);
    void setCommandPath(const CommandPath& path);
    void setStatus(const Status& status) { status_ = status; }
    void setInputPayload(const Payload& payload) { inputPayload_ = payload; }
    void setOutputPayload(const Payload& payload) { outputPayload_ = payload; }
    // Zeros the output buffer in place: every holder of it sees zeros.
    void wipeOutputPayload() { outputPayload_.wipe(); }
    void setDuration(const Duration& duration) { duration_ = duration; }
    void setStartTime(const Time& time) { startTime_ = time; }
    void setEndTime(const Time& time) { endTime_ = time; }
    void setQuietToXml(bool quiet) { quietToXml_ = quiet; }

    // Whether the command carries a password, PIN or key in its data-out buffer. Such records
    // never show their payloads, and the history keeps them without.
    bool holdsSecret() const;
    // The payloads may be shown: neither quiet nor holding a secret.
    bool showsPayloads() const { return !quietToXml_ && !holdsSecret(); }

    // The multi-line text report.
    std::string toString() const;

private:
    std::unique_ptr<Command> command_;
    Status status_;
    Payload inputPayload_;
    Payload outputPayload_;
    std::unique_ptr<ProtocolResult> protocolResult_;
    Duration duration_;
    Time startTime_;
    Time endTime_;
    std::unique_ptr<CommandPath> commandPath_;
    bool quietToXml_ = false;
};

// The duration as the record's report and XML form give it: "-" only when negative, then
// hours (at least two digits), minutes, seconds and six digits of fraction when it is not zero.
std::string durationText(const CommandResult::Duration& duration);

} // namespace zelt::core
