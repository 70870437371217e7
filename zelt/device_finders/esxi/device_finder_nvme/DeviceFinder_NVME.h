#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "zelt/core/device/Device.h"
#include "zelt/core/device/DeviceFinder.h"

namespace zelt::device_finders::nvme {

// Finds the host's NVMe drives: adapter names from the TAVO or else the inbox NVMe driver (or
// the 99 probe names when neither lists them), one connected candidate per name, one device per
// active namespace. Each device carries its path, connection, the NVMe identifier and the
// command set "NVME"; identification is left to the device manager.
class DeviceFinder : public core::DeviceFinder {
public:
    static constexpr const char* finderName = "NVME";
    static constexpr int probeNameCount = 99;
    // The controller route sends at most this many Identify Namespace commands.
    static constexpr int32_t largestNamespaceScan = 1024;

    // Adapter lists: 5120 bytes of fixed-size entries, the name at an offset in each.
    static constexpr size_t adapterListSize = 5120;
    struct AdapterListLayout {
        size_t entrySize;
        size_t nameOffset;
        size_t capacity;
    };
    static constexpr AdapterListLayout inboxList{80, 32, 64};
    static constexpr AdapterListLayout tavoList{20, 0, 256};

    DeviceFinder();

    void scan(std::vector<std::unique_ptr<core::Device>>& devices) override;
    bool scan(std::unique_ptr<core::Device>& device) override;
    std::unique_ptr<core::DeviceFinder> clone() const override;
    using core::DeviceFinder::copyFrom;
    virtual void copyFrom(const DeviceFinder& other);

    void scanPhysicalDevices(std::vector<std::unique_ptr<core::Device>>& devices);
    bool enumerateActiveNamespaces(std::unique_ptr<core::Device>& device,
                                   std::vector<std::unique_ptr<core::Device>>& devices);
    bool connectESXi(core::Device& device);
    bool connectTAVO(core::Device& device);
    // Append the driver's adapter names; false, names untouched, when the list cannot be had.
    bool getNVMeAdaptersESXi(std::vector<std::string>& names);
    bool getNVMeAdaptersTAVO(std::vector<std::string>& names);

    // Appends the names of a driver's list: the count cut to the list's capacity (with a warning
    // record), each name read within its own entry, cleaned; a count of 0 or less appends nothing.
    static void appendAdapterNames(std::span<const uint8_t> list, int32_t count, const AdapterListLayout& layout,
                                   std::vector<std::string>& names);

    uint8_t getFlag() const { return flag_; }
    void setFlag(uint8_t flag) { flag_ = flag; }
    std::string getText() const { return text_; }
    void setText(const std::string& text) { text_ = text; }

protected:
    DeviceFinder(const DeviceFinder&) = default;
    DeviceFinder& operator=(const DeviceFinder&) = default;

private:
    void handleCandidate(std::unique_ptr<core::Device> candidate, std::vector<std::unique_ptr<core::Device>>& devices);

    uint8_t flag_ = 0;
    std::string text_;
};

} // namespace zelt::device_finders::nvme
