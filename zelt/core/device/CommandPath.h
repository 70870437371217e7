#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Connection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"
#include "zelt/core/device/Command.h"

namespace zelt::core {

class AsyncEngine;
// Declared only: a record holds a clone of its path, so the record includes this header, and a
// path's users include CommandResult.h where they read a record.
class CommandResult;

// The route that carries one command to a drive over one connection, with one timeout, and
// brings its record back. A device holds its paths by name and picks one per command set.
class CommandPath {
public:
    static constexpr uint64_t defaultTimeoutNanoseconds = 5'000'000'000ULL;

    // Only concrete paths construct it: shares the connection, timeout five seconds, no engine.
    CommandPath(std::shared_ptr<Connection> connection, std::string name);
    // An attached engine is stopped and destroyed first; the connection is released, not closed.
    virtual ~CommandPath();

    virtual std::string getName() const;
    // Formed in 64 bits, so every 32-bit count of seconds is stored exactly.
    virtual void setTimeout(uint32_t seconds);
    virtual void setTimeoutNanoseconds(uint64_t nanoseconds);
    virtual Status close();
    // Closes through the virtual table, so a path that overrides close is disconnected by it.
    virtual Status disconnect();
    virtual std::unique_ptr<CommandPath> clone() const = 0;
    virtual CommandResult sendCommand(const Command& command, Payload& buffer,
                                      const AttributeCollection& attributes) = 0;
    virtual bool test(const AttributeCollection& attributes) = 0;
    // Name, timeout, the shared connection; an engine only when the other path has one.
    virtual void copyFrom(const CommandPath& other);

    Status open();
    // False without a connection: there is nothing that could be open.
    bool isOpen();
    Status checkPartitions();
    // The timeout raised to whole seconds.
    int64_t getTimeoutSeconds() const;
    uint64_t getTimeoutNanoseconds() const { return timeoutNanoseconds_; }
    std::shared_ptr<Connection>& getConnection() { return connection_; }
    const std::shared_ptr<Connection>& getConnection() const { return connection_; }
    std::unique_ptr<AsyncEngine>& getAsyncEngine() { return asyncEngine_; }
    const std::unique_ptr<AsyncEngine>& getAsyncEngine() const { return asyncEngine_; }

    CommandPath(const CommandPath&) = delete;
    CommandPath& operator=(const CommandPath&) = delete;

private:
    // Stops and destroys the attached engine, if any.
    void releaseEngine();

    std::shared_ptr<Connection> connection_;
    std::string name_;
    std::unique_ptr<AsyncEngine> asyncEngine_;
    uint64_t timeoutNanoseconds_ = defaultTimeoutNanoseconds;
};

} // namespace zelt::core
