#pragma once

#include <cstdint>
#include <memory>

#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Command.h"

namespace zelt::core {

// A command that can run on the asynchronous engine: it carries the record that its completion
// callback receives. NVMe commands derive from it.
class QueueableCommand : public Command {
public:
    // Natural alignment, not 4-byte packing: packed, the shared Payload would sit misaligned,
    // and nothing reads this record's raw bytes.
    struct CallbackInfo {
        uint64_t context = 0;
        void (*callback)(CallbackInfo*) = nullptr;
        int32_t statusCode = 0;
        Payload data;
        int32_t reserved1 = 0;
        int32_t reserved2 = 0;
        double elapsed = 0.0;
        int32_t reserved3 = 0;
    };

    QueueableCommand(std::string commandSet, std::string name) : Command(std::move(commandSet), std::move(name)) {}
    ~QueueableCommand() override = default;

    using Command::copyFrom;
    virtual void copyFrom(const QueueableCommand& other) {
        callbackInfo_ = other.callbackInfo_;
        Command::copyFrom(other);
    }

    CallbackInfo& getCallbackInfo() { return callbackInfo_; }
    const CallbackInfo& getCallbackInfo() const { return callbackInfo_; }
    void setCallbackInfo(const CallbackInfo& info) { callbackInfo_ = info; }

protected:
    QueueableCommand(const QueueableCommand&) = default;
    QueueableCommand& operator=(const QueueableCommand&) = default;

private:
    CallbackInfo callbackInfo_;
};

// One unit of work of the asynchronous engine: a private copy of the command, its shared data
// buffer, the caller's context and tag, and the outcome the sending side records.
class AsyncEngineCommand {
public:
    AsyncEngineCommand(void* context, const QueueableCommand& command, Payload payload, uint64_t tag);
    virtual ~AsyncEngineCommand() = default;
    AsyncEngineCommand(const AsyncEngineCommand&) = delete;
    AsyncEngineCommand& operator=(const AsyncEngineCommand&) = delete;

    uint64_t getTag() const { return tag_; }
    void* getContext() const { return context_; }
    std::unique_ptr<QueueableCommand>& getCommand() { return command_; }
    Payload& getPayload() { return payload_; }
    void setPayload(const Payload& payload) { payload_ = payload; }
    double getElapsed() const { return elapsed_; }
    void setElapsed(double elapsed) { elapsed_ = elapsed; }
    Status& getStatus() { return status_; }

    // Hands payload, status code and elapsed value to the command's callback, if it has one.
    void complete();

private:
    uint64_t tag_;
    void* context_;
    std::unique_ptr<QueueableCommand> command_;
    Payload payload_;
    double elapsed_ = 0.0;
    Status status_;
};

} // namespace zelt::core
