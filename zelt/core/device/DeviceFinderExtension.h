#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelt::core {

class Device;

// Reworks the whole list of found devices after every finder has run; extensions run from the
// lowest priority to the highest.
class DeviceFinderExtension {
public:
    static constexpr uint8_t defaultPriority = 100;

    explicit DeviceFinderExtension(std::string name) : name_(std::move(name)) {}
    DeviceFinderExtension(std::string name, uint8_t priority) : name_(std::move(name)), priority_(priority) {}
    virtual ~DeviceFinderExtension() = default;

    virtual void scan(std::vector<std::unique_ptr<Device>>& devices) = 0;
    virtual std::unique_ptr<DeviceFinderExtension> clone() const = 0;
    virtual void copyFrom(const DeviceFinderExtension& other) {
        name_ = other.name_;
        priority_ = other.priority_;
    }

    std::string getName() const { return name_; }
    uint8_t getPriority() const { return priority_; }

protected:
    DeviceFinderExtension(const DeviceFinderExtension&) = default;
    DeviceFinderExtension& operator=(const DeviceFinderExtension&) = default;

private:
    std::string name_;
    uint8_t priority_ = defaultPriority;
};

} // namespace zelt::core
