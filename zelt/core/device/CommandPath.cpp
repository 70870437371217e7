/*
 * Holds what command paths have in common: a shared connection, a name, a timeout and an optional
 * engine of their own. Opening, closing and checking partitions are forwarded to the connection,
 * and a path without one answers with a status instead.
 */
#include "zelt/core/device/CommandPath.h"

#include <cmath>

#include "zelt/core/device/AsyncEngine.h"

namespace zelt::core {

CommandPath::CommandPath(std::shared_ptr<Connection> connection, std::string name)
    : connection_(std::move(connection)), name_(std::move(name)) {}

CommandPath::~CommandPath() { releaseEngine(); }

void CommandPath::releaseEngine() {
    if (!asyncEngine_) return;
    // stop runs while the engine is still a whole object, so commands in its queue can still reach
    // the concrete send.
    asyncEngine_->stop();
    asyncEngine_.reset();
}

std::string CommandPath::getName() const { return name_; }

void CommandPath::setTimeout(uint32_t seconds) { timeoutNanoseconds_ = uint64_t(seconds) * 1'000'000'000ULL; }

void CommandPath::setTimeoutNanoseconds(uint64_t nanoseconds) { timeoutNanoseconds_ = nanoseconds; }

Status CommandPath::close() {
    if (!connection_) return Status::thereWasNoConnectionToClose();
    return connection_->close();
}

Status CommandPath::disconnect() { return close(); }

void CommandPath::copyFrom(const CommandPath& other) {
    if (&other == this) return;
    name_ = other.name_;
    timeoutNanoseconds_ = other.timeoutNanoseconds_;
    // Both paths now hold the same connection object, so closing through one closes it for the
    // other.
    connection_ = other.connection_;
    // When the other path has no engine, this path keeps the one it has.
    if (other.asyncEngine_) {
        // Clone first, so the old engine is released only once the new one exists.
        std::unique_ptr<AsyncEngine> engine = other.asyncEngine_->clone();
        releaseEngine();
        asyncEngine_ = std::move(engine);
    }
}

Status CommandPath::open() {
    if (!connection_) return Status::thereWasNoConnectionToOpen();
    return connection_->open();
}

bool CommandPath::isOpen() { return connection_ && connection_->isOpen(); }

Status CommandPath::checkPartitions() {
    if (!connection_) return Status::deviceHasNoPartitions();
    return connection_->checkPartitions();
}

int64_t CommandPath::getTimeoutSeconds() const {
    // Rounds up: 1'500'000'000 nanoseconds give 2 seconds, 5'000'000'000 give exactly 5, and 0
    // stays 0.
    return int64_t(std::ceil(double(int64_t(timeoutNanoseconds_)) / 1'000'000'000.0));
}

} // namespace zelt::core
