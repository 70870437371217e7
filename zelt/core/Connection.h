#pragma once

#include <memory>

#include "zelt/core/Status.h"

namespace zelt::core {

// The open handle below a command path: a device node, a driver handle, a loaded library.
// Copies follow the kit's convention: clone builds the least object, then copyFrom fills it.
class Connection {
public:
    Connection() = default;
    virtual ~Connection() = default;

    virtual Status open() = 0;
    virtual Status close() = 0;
    virtual bool isOpen() = 0;
    // Only a device-node connection can tell; every other one has no partitions.
    virtual Status checkPartitions() { return Status::deviceHasNoPartitions(); }
    virtual std::unique_ptr<Connection> clone() const = 0;
    // The base holds nothing to copy; each level copies its own fields after calling this.
    virtual void copyFrom(const Connection&) {}

protected:
    Connection(const Connection&) = default;
    Connection& operator=(const Connection&) = default;
};

} // namespace zelt::core
