#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zelt/core/device/DeviceFinder.h"

namespace zelt::core {
class Connection;
class Device;
} // namespace zelt::core

namespace zelt::device_finders::sg {

// Finds the disks listed under /dev/disks (names with "vml" or "NVMe" and partition nodes left
// out), makes one device for each and equips every disk that answers ATA PASS-THROUGH with the
// ATA-over-SCSI path, the "ATA" command set and the ATA protocol identifier. Disks that do not
// answer stay in the list with their "DevicePath" alone.
class DeviceFinder : public zelt::core::DeviceFinder {
public:
    static const std::string finderName; // "SG"
    static const std::string disksFolder; // "/dev/disks/"
    static const std::string diskListing;
    static const std::string partitionListing;

    DeviceFinder();

    void scan(std::vector<std::unique_ptr<zelt::core::Device>>& devices) override;
    // Opens a connection on the device's "DevicePath" and detects its command path.
    bool scan(std::unique_ptr<zelt::core::Device>& device) override;
    std::unique_ptr<zelt::core::DeviceFinder> clone() const override;
    using zelt::core::DeviceFinder::copyFrom;
    virtual void copyFrom(const DeviceFinder& other);

    void scanPhysicalDevices(std::vector<std::unique_ptr<zelt::core::Device>>& found);
    // Attaches each listed partition to its disk among found.
    void scanLogicalDevices(std::vector<std::unique_ptr<zelt::core::Device>>& found);
    bool detectCommandPath(zelt::core::Device& device, const std::shared_ptr<zelt::core::Connection>& connection);

    bool getIncludeLogicalDevices() const { return includeLogicalDevices_; }
    void setIncludeLogicalDevices(bool include) { includeLogicalDevices_ = include; }
    // Carried by clone and copyFrom; no scan reads them.
    bool getSecondFlag() const { return secondFlag_; }
    void setSecondFlag(bool flag) { secondFlag_ = flag; }
    std::string getText() const { return text_; }
    void setText(const std::string& text) { text_ = text; }

protected:
    DeviceFinder(const DeviceFinder&) = default;
    DeviceFinder& operator=(const DeviceFinder&) = default;

private:
    bool includeLogicalDevices_ = false;
    bool secondFlag_ = false;
    std::string text_;
};

} // namespace zelt::device_finders::sg
