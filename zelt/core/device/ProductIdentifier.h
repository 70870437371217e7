#pragma once

#include <cstdint>
#include <memory>

#include "zelt/core/Status.h"

namespace zelt::core {

class Device;

// Decides from the attributes the protocol identifiers stored which product a drive is. Runs
// after the protocol identifiers; the device manager sorts its identifiers by ascending priority.
class ProductIdentifier {
public:
    static constexpr uint8_t defaultPriority = 100;

    ProductIdentifier() = default;
    explicit ProductIdentifier(uint8_t priority) : priority_(priority) {}
    virtual ~ProductIdentifier() = default;

    virtual Status identify(Device& device) const = 0;
    virtual std::unique_ptr<ProductIdentifier> clone() const = 0;
    virtual void copyFrom(const ProductIdentifier& other) { priority_ = other.priority_; }

    uint8_t getPriority() const { return priority_; }

protected:
    ProductIdentifier(const ProductIdentifier&) = default;
    ProductIdentifier& operator=(const ProductIdentifier&) = default;

private:
    uint8_t priority_ = defaultPriority;
};

} // namespace zelt::core
