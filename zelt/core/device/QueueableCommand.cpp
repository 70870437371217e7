#include "zelt/core/device/QueueableCommand.h"

namespace zelt::core {

namespace {

// The engine's copy of the command: a clone of a queueable command is itself queueable.
std::unique_ptr<QueueableCommand> cloneQueueable(const QueueableCommand& command) {
    std::unique_ptr<Command> copy = command.clone();
    if (auto* queueable = dynamic_cast<QueueableCommand*>(copy.get())) {
        copy.release();
        return std::unique_ptr<QueueableCommand>(queueable);
    }
    return nullptr;
}

} // namespace

AsyncEngineCommand::AsyncEngineCommand(void* context, const QueueableCommand& command, Payload payload, uint64_t tag)
    : tag_(tag), context_(context), command_(cloneQueueable(command)), payload_(std::move(payload)) {}

void AsyncEngineCommand::complete() {
    if (!command_) return;
    QueueableCommand::CallbackInfo& info = command_->getCallbackInfo();
    if (info.callback == nullptr) return;
    info.data = payload_;
    info.statusCode = status_.getCode();
    info.elapsed = elapsed_;
    info.callback(&info);
}

} // namespace zelt::core
