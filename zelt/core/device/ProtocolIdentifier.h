#pragma once

#include <cstdint>
#include <memory>

#include "zelt/core/Status.h"

namespace zelt::core {

class Device;

// Reads a device's protocol-level identify data and stores what it learns as device attributes.
// A device keeps at most one identifier per concrete class and runs them by ascending priority.
class ProtocolIdentifier {
public:
    explicit ProtocolIdentifier(uint8_t priority) : priority_(priority) {}
    virtual ~ProtocolIdentifier() = default;

    virtual Status identify(Device& device) = 0;
    virtual std::unique_ptr<ProtocolIdentifier> clone() const = 0;
    virtual void copyFrom(const ProtocolIdentifier& other) { priority_ = other.priority_; }

    uint8_t getPriority() const { return priority_; }

protected:
    ProtocolIdentifier(const ProtocolIdentifier&) = default;
    ProtocolIdentifier& operator=(const ProtocolIdentifier&) = default;

private:
    uint8_t priority_;
};

} // namespace zelt::core
