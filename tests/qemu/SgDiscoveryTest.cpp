// The SG finder over the guest's /dev/disks: the real shell listings, the real nodes and the
// translators behind them.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "zelt/connections/linux/connection_path/testsupport/LogCapture.h"
#include "zelt/core/device/Device.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"

namespace vrk::qemu {
namespace {

using zelt::device_finders::sg::DeviceFinder;
using Devices = std::vector<std::unique_ptr<zelt::core::Device>>;

std::string path(const std::string& name) { return DeviceFinder::disksFolder + name; }

const zelt::core::Device* byPath(const Devices& devices, const std::string& devicePath) {
    for (const auto& device : devices)
        if (valueOf(device->getAttributes(), "DevicePath") == devicePath) return device.get();
    return nullptr;
}

Devices scan(bool includeLogicalDevices) {
    DeviceFinder finder;
    finder.setIncludeLogicalDevices(includeLogicalDevices);
    Devices devices;
    finder.scan(devices);
    return devices;
}

TEST(SgDiscovery, ListsTheDisksAndSkipsTheDecoys) {
    zelt::testsupport::sg::LogCapture log;
    const Devices devices = scan(false);
    std::set<std::string> paths;
    for (const auto& device : devices) paths.insert(valueOf(device->getAttributes(), "DevicePath"));
    // "sg1" is listed too: only "vml", "NVMe" and partition names are left out of the listing.
    EXPECT_EQ(paths, (std::set<std::string>{path(disk("SATA1_NAME")), path(disk("SATA2_NAME")), path(disk("SCSI_NAME")),
                                            path("sg1")}));
    EXPECT_EQ(devices.size(), paths.size());
    EXPECT_TRUE(log.contains("Failed to find " + path("eui.nvme_dangling_0001"))) << log.text();

    // Each SATA disk is connected through the translator, also where it refuses the kit's CK_COND
    // form of IDENTIFY (sg_raw, same boot): the path then reads the data without CK_COND.
    struct Row {
        std::string name;
        bool ata;
    };
    const Row table[] = {
        {disk("SATA1_NAME"), true}, {"sg1", true}, {disk("SATA2_NAME"), true}, {disk("SCSI_NAME"), false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const zelt::core::Device* device = byPath(devices, path(row.name));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->supports("ATA"), row.ata);
        EXPECT_EQ(device->getCommandPath("ata::scsi_sg") != nullptr, row.ata);
        if (!row.ata) {
            // A disk that does not answer keeps its "DevicePath" alone.
            EXPECT_EQ(device->getAttributes().size(), 1u);
            EXPECT_TRUE(device->getCommandPaths().empty());
        }
        EXPECT_TRUE(device->getPartitions().empty());
    }
}

TEST(SgDiscovery, PartitionsJoinTheirDiskAndTenIsAPartition) {
    const Devices devices = scan(true);
    for (const auto& device : devices)
        EXPECT_EQ(valueOf(device->getAttributes(), "DevicePath").find(':'), std::string::npos);
    const std::string sata1 = path(disk("SATA1_NAME"));
    const zelt::core::Device* disk1 = byPath(devices, sata1);
    ASSERT_NE(disk1, nullptr);
    std::vector<std::string> partitions;
    for (const auto& partition : disk1->getPartitions()) partitions.push_back(valueOf(partition, "Path"));
    std::sort(partitions.begin(), partitions.end());
    EXPECT_EQ(partitions, (std::vector<std::string>{sata1 + ":1", sata1 + ":10", sata1 + ":2"}));
    for (const char* other : {"SATA2_NAME", "SCSI_NAME"}) {
        const zelt::core::Device* device = byPath(devices, path(disk(other)));
        ASSERT_NE(device, nullptr) << other;
        EXPECT_TRUE(device->getPartitions().empty()) << other;
    }
}

} // namespace
} // namespace vrk::qemu
