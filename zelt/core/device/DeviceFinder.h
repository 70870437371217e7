#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zelt::core {

class Device;

// Finds devices of one kind and equips each with its connection, path, protocol identifier and
// command set. The device manager stores clones and calls them in the order they were added.
class DeviceFinder {
public:
    explicit DeviceFinder(std::string name) : name_(std::move(name)) {}
    virtual ~DeviceFinder() = default;

    // Appends the devices this finder finds.
    virtual void scan(std::vector<std::unique_ptr<Device>>& devices) = 0;
    // Prepares one already found device and answers whether it did; the base declines.
    virtual bool scan(std::unique_ptr<Device>& /*device*/) { return false; }
    virtual std::unique_ptr<DeviceFinder> clone() const = 0;
    virtual void copyFrom(const DeviceFinder& other) { name_ = other.name_; }

    std::string getName() const { return name_; }

protected:
    DeviceFinder(const DeviceFinder&) = default;
    DeviceFinder& operator=(const DeviceFinder&) = default;

private:
    std::string name_;
};

} // namespace zelt::core
