/*
 * Checks the SG finder against a simulated system whose shell answers and /dev/disks nodes are
 * scripted and whose log is captured. The scanning tests build a SimulatedSystem, add nodes and
 * listing answers, run a scan and compare the devices with the script. Answers are keyed by the
 * full command line, so the two listing strings below have to equal the finder's own constants
 * character for character. One test leaves the simulation and runs the listing filters in a real
 * shell.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "zelt/connections/linux/connection_path/testsupport/LogCapture.h"
#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"
#include "zelt/core/Globals.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"

namespace {

using zelt::core::Device;
using zelt::device_finders::sg::DeviceFinder;
using zelt::testsupport::sg::LogCapture;
using zelt::testsupport::sg::SimulatedDisk;
using zelt::testsupport::sg::SimulatedSystem;
using Devices = std::vector<std::unique_ptr<Device>>;

const std::string disks = "ls /dev/disks 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -vE ':[[:digit:]]+$'";
// The glob makes ls print full paths where the disk listing prints bare names, which is why the
// scripted partition answers below start with /dev/disks/ and the disk answers do not.
const std::string partitions = "ls /dev/disks/* 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -E ':[[:digit:]]+$'";

std::string devicePath(const Device& device) {
    return device.getAttributes().getStringAttribute(zelt::core::attributes::DevicePath());
}

std::vector<std::string> partitionPaths(const Device& device) {
    std::vector<std::string> paths;
    for (const auto& partition : device.getPartitions())
        paths.push_back(partition.getStringAttribute(zelt::core::attributes::Path()));
    return paths;
}

// The sizes are compared as well as the entries, so a surplus command set or protocol identifier
// fails the check just as a lacking one does.
bool equipped(const Device& device) {
    return device.getCommandPath("ata::scsi_sg") != nullptr && device.getCommandSets().size() == 1 &&
           device.getCommandSets().at("ATA") == "ata::scsi_sg" && device.getProtocolIdentifiers().size() == 1 &&
           device.getProtocolIdentifiers().count(typeid(zelt::protocol_identifiers::ata::ProtocolIdentifier)) == 1;
}

TEST(SgDeviceFinder, ListingFiltersRunThroughTheShell) {
    // The pipelines' filters on literal names, in the build machine's own shell.
    const std::string names = "printf '%s\\n' t10.ATA_A vml.0100 t10.NVMe_X nvme_lower 'naa.1:1' 'naa.1:10' naa.1 ";
    std::vector<std::string> found;
    // Cutting at the first '|' replaces ls by printf and leaves the grep chain as it is, so the
    // filters see these seven names whatever the host's own /dev/disks holds.
    ASSERT_TRUE(zelt::core::callCommand(names + disks.substr(disks.find('|')), found));
    // grep is case-sensitive: vml.0100 and t10.NVMe_X drop out, nvme_lower stays. The last filter
    // removes naa.1:1 and naa.1:10 for their colon and closing digits, while naa.1 has no colon
    // and remains.
    EXPECT_EQ(found, (std::vector<std::string>{"t10.ATA_A", "nvme_lower", "naa.1"}));
    found.clear();
    ASSERT_TRUE(zelt::core::callCommand(names + partitions.substr(partitions.find('|')), found));
    EXPECT_EQ(found, (std::vector<std::string>{"naa.1:1", "naa.1:10"}));
    EXPECT_EQ(DeviceFinder::diskListing, disks);
    EXPECT_EQ(DeviceFinder::partitionListing, partitions);
}

TEST(SgDeviceFinder, EveryQueriedDiskIsListedConnectedOrNot) {
    SimulatedSystem system;
    system.addNode("/dev/disks/t10.ATA_A", SimulatedDisk::sat());
    system.addNode("/dev/disks/naa.SCSI", SimulatedDisk::scsiOnly());
    system.addNode("/dev/disks/nvme_lower", SimulatedDisk::sat());
    system.addUnopenableNode("/dev/disks/t10.ATA_BUSY", EBUSY);
    system.shell.answers[disks] = {"t10.ATA_A", "gone", "naa.SCSI", "t10.ATA_BUSY", "nvme_lower"};
    LogCapture log;
    DeviceFinder finder;
    Devices devices;
    devices.push_back(std::make_unique<Device>()); // another finder's device stays in front
    finder.scan(devices);
    // Five names are listed and "gone" has no node, so four devices are added behind the one
    // already there. The busy disk has a node that cannot be opened and still counts.
    ASSERT_EQ(devices.size(), 5u);
    EXPECT_EQ(devicePath(*devices[1]), "/dev/disks/t10.ATA_A");
    EXPECT_EQ(devicePath(*devices[2]), "/dev/disks/naa.SCSI");
    EXPECT_EQ(devicePath(*devices[3]), "/dev/disks/t10.ATA_BUSY");
    EXPECT_EQ(devicePath(*devices[4]), "/dev/disks/nvme_lower");
    EXPECT_TRUE(equipped(*devices[1]));
    EXPECT_TRUE(equipped(*devices[4]));
    for (size_t i : {2, 3}) {
        EXPECT_EQ(devices[i]->getAttributes().size(), 1u) << i;
        EXPECT_TRUE(devices[i]->getCommandPaths().empty()) << i;
        EXPECT_TRUE(devices[i]->getCommandSets().empty()) << i;
        EXPECT_TRUE(devices[i]->getProtocolIdentifiers().empty()) << i;
    }
    // One listing per scan; the connections of the two unequipped disks are closed again.
    EXPECT_EQ(system.commandLines(), std::vector<std::string>{disks});
    EXPECT_EQ(system.openCount(), 2u);
    EXPECT_TRUE(log.contains("Failed to find /dev/disks/gone"));
    EXPECT_TRUE(log.contains("Checking device: /dev/disks/t10.ATA_A"));
    EXPECT_TRUE(log.contains("Found a supported command path: ata::scsi_sg"));

    // A second scan makes new devices.
    Devices again;
    finder.scan(again);
    ASSERT_EQ(again.size(), 4u);
    // The first scan's devices are still alive here, so equal addresses could only mean that an
    // object was reused.
    EXPECT_NE(again[0].get(), devices[1].get());
    EXPECT_NE(again[0]->getCommandPath("ata::scsi_sg"), devices[1]->getCommandPath("ata::scsi_sg"));
}

TEST(SgDeviceFinder, ListingFailures) {
    {
        SimulatedSystem system;
        system.shell.failToStart = true;
        LogCapture log;
        DeviceFinder finder;
        finder.setIncludeLogicalDevices(true);
        Devices devices;
        finder.scan(devices);
        EXPECT_TRUE(devices.empty());
        EXPECT_TRUE(log.contains("Failed to call command to retrieve list of /dev/disks paths."));
    }
    { // Nothing listed: no error, and no partition listing without a disk.
        SimulatedSystem system;
        LogCapture log;
        DeviceFinder finder;
        // Switched on so that the missing partition command below is due to the empty disk list
        // and not to the option.
        finder.setIncludeLogicalDevices(true);
        Devices devices;
        finder.scan(devices);
        EXPECT_TRUE(devices.empty());
        EXPECT_EQ(system.commandLines(), std::vector<std::string>{disks});
        EXPECT_EQ(log.text().find("error"), std::string::npos);
    }
}

TEST(SgDeviceFinder, Partitions) {
    SimulatedSystem system;
    system.addNode("/dev/disks/t10.ATA_A", SimulatedDisk::sat());
    system.addNode("/dev/disks/naa.SCSI", SimulatedDisk::scsiOnly());
    system.shell.answers[disks] = {"t10.ATA_A", "naa.SCSI"};
    // The last two entries match no listed disk: T10.ata_a differs from t10.ATA_A in case alone,
    // and "other" is not in the disk listing.
    system.shell.answers[partitions] = {"/dev/disks/t10.ATA_A:1",  "/dev/disks/naa.SCSI:1",  "/dev/disks/t10.ATA_A:2",
                                        "/dev/disks/t10.ATA_A:10", "/dev/disks/T10.ata_a:3", "/dev/disks/other:1"};
    { // Off after construction: no partition listing.
        DeviceFinder finder;
        EXPECT_FALSE(finder.getIncludeLogicalDevices());
        Devices devices;
        finder.scan(devices);
        EXPECT_TRUE(devices[0]->getPartitions().empty());
        EXPECT_EQ(system.commandLines(), std::vector<std::string>{disks});
    }
    // Forgets the first scan's command, so that the check of the command lines further down covers
    // the second scan alone.
    system.shell.commands.clear();
    LogCapture log;
    DeviceFinder finder;
    finder.setIncludeLogicalDevices(true);
    Devices devices;
    finder.scan(devices);
    ASSERT_EQ(devices.size(), 2u);
    // The partitions keep the order of the listing, with the other disk's entry taken out from
    // between them.
    EXPECT_EQ(partitionPaths(*devices[0]), (std::vector<std::string>{"/dev/disks/t10.ATA_A:1", "/dev/disks/t10.ATA_A:2",
                                                                     "/dev/disks/t10.ATA_A:10"}));
    // Partitions go to any listed disk, detected or not; case must match.
    EXPECT_EQ(partitionPaths(*devices[1]), std::vector<std::string>{"/dev/disks/naa.SCSI:1"});
    EXPECT_EQ(system.commandLines(), (std::vector<std::string>{disks, partitions}));
    EXPECT_TRUE(log.contains("Searching for a device for partition: /dev/disks/T10.ata_a:3"));
    EXPECT_TRUE(log.contains("Partition match found found! Device Path: /dev/disks/t10.ATA_A"));

    // A disk listed twice: its partitions go to the first of the two.
    system.shell.answers[disks] = {"t10.ATA_A", "naa.SCSI", "t10.ATA_A"};
    Devices twice;
    finder.scan(twice);
    ASSERT_EQ(twice.size(), 3u);
    // The three are :1, :2 and :10. Each partition is attached once, so the second device for the
    // same path stays without any.
    EXPECT_EQ(twice[0]->getPartitions().size(), 3u);
    EXPECT_TRUE(twice[2]->getPartitions().empty());
}

TEST(SgDeviceFinder, OneDeviceAndCopies) {
    SimulatedSystem system;
    system.addNode("/dev/disks/t10.ATA_A", SimulatedDisk::sat());
    DeviceFinder finder;
    auto bare = std::make_unique<Device>();
    // Without a "DevicePath" attribute the path is an empty string; the scan then reports failure
    // through its return value and does not throw.
    EXPECT_FALSE(finder.scan(bare));
    EXPECT_EQ(system.opens, 1); // an empty path was tried
    auto device = std::make_unique<Device>();
    device->addAttribute(zelt::core::Attribute(zelt::core::attributes::DevicePath(), "/dev/disks/t10.ATA_A"));
    EXPECT_TRUE(finder.scan(device));
    EXPECT_TRUE(equipped(*device));

    // All three values differ from the defaults (false, false, empty text), as a clone that lost
    // one of them would otherwise still pass.
    finder.setIncludeLogicalDevices(true);
    finder.setSecondFlag(true);
    finder.setText("kept");
    auto copy = finder.clone();
    // clone returns the base type, so the cast also proves that the copy is an SG finder and not a
    // plain base object.
    auto* sg = dynamic_cast<DeviceFinder*>(copy.get());
    ASSERT_NE(sg, nullptr);
    EXPECT_EQ(sg->getName(), "SG");
    EXPECT_TRUE(sg->getIncludeLogicalDevices());
    EXPECT_TRUE(sg->getSecondFlag());
    EXPECT_EQ(sg->getText(), "kept");
}

} // namespace
