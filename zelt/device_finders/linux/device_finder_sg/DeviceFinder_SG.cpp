/*
 * Holds the parts of the SG finder that need no platform calls: construction, copying and the full
 * scan. A scan gathers the disks in a list of its own, attaches partitions to them if that is
 * switched on, and then appends them to the caller's list.
 */
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"

#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/device/Device.h"

namespace zelt::device_finders::sg {

const std::string DeviceFinder::finderName = "SG";

DeviceFinder::DeviceFinder() : zelt::core::DeviceFinder(finderName) {}

std::unique_ptr<zelt::core::DeviceFinder> DeviceFinder::clone() const {
    return ::zelt::core::cloneThroughCopyFrom<zelt::core::DeviceFinder>(*this);
}

void DeviceFinder::copyFrom(const DeviceFinder& other) {
    // A field added to this class must be copied here too, or the target keeps its old value.
    includeLogicalDevices_ = other.includeLogicalDevices_;
    secondFlag_ = other.secondFlag_;
    text_ = other.text_;
    zelt::core::DeviceFinder::copyFrom(other);
}

void DeviceFinder::scan(std::vector<std::unique_ptr<zelt::core::Device>>& devices) {
    ZELT_TRACE_SCOPE();
    std::vector<std::unique_ptr<zelt::core::Device>> found;
    scanPhysicalDevices(found);
    // Partitions belong to the disks of this scan only, never to other finders' devices.
    if (includeLogicalDevices_ && !found.empty()) scanLogicalDevices(found);
    devices.reserve(devices.size() + found.size());
    for (auto& device : found) devices.push_back(std::move(device));
}

} // namespace zelt::device_finders::sg
