// The SATA road from the listing to identified devices: the device manager with the SG finder
// (and then the NVMe finder, on a host without NVMe drivers, when it is built), over a scripted
// /dev/disks listing and simulated disks behind the POSIX seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#ifdef VRK_SG_ROAD_WITH_NVME
#include "VmkMgmtStandinControl.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#endif

namespace {

using zelt::testsupport::sg::SimulatedDisk;
using zelt::testsupport::sg::SimulatedSystem;
namespace attributes = zelt::core::attributes;

// These strings are the keys under which the simulated shell finds its answers, so they have to
// match the finder's command lines exactly.
const std::string disks = "ls /dev/disks 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -vE ':[[:digit:]]+$'";
const std::string partitions = "ls /dev/disks/* 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -E ':[[:digit:]]+$'";

TEST(SgRoad, ScanIdentifiesAtaDisksAndKeepsTheOthersBare) {
    SimulatedSystem system;
    auto first = SimulatedDisk::sat();
    auto second = SimulatedDisk::sat();
    // In IDENTIFY DEVICE data the serial number fills words 10-19, the model words 27-46 and the
    // firmware revision words 23-26, which gives the start and length of each call.
    second->setText(10, 10, "ORV123456789");
    second->setText(27, 20, "Orvex SA500 960GB");
    second->setText(23, 4, "FW01");
    second->setWord(60, 0xFFFF), second->setWord(61, 0x0FFF); // 0x0FFFFFFF: the 48-bit count counts
    // Words 100-103 hold the 48-bit sector count, lowest word first: 0x0100 in word 101 makes
    // 0x01000000 sectors, so the highest address is 0xFFFFFF, as expected below.
    second->setWord(100, 0x0000), second->setWord(101, 0x0100), second->setWord(102, 0), second->setWord(103, 0);
    // Bit 12 of word 106 says that words 117-118 give the logical sector size in 16-bit words:
    // 2048 words are 4096 bytes.
    second->setWord(106, 0x5000), second->setWord(117, 2048), second->setWord(118, 0);
    // Bit 3 of word 76 announces 6.0 Gb/s support, and bits 3:1 of word 77 hold 3, the negotiated
    // third generation. Word 217 set to 1 means a non-rotating medium, hence HDD is false.
    second->setWord(76, 0x000E), second->setWord(77, 0x0006), second->setWord(217, 1), second->setWord(157, 3);
    // Has to follow the last setWord or setText, because the checksum covers the words they
    // change.
    second->setChecksum();
    second->descriptorSense = false;
    // Behind libata, which refuses CK_COND on PIO reads (the guest's translator): identified all the same.
    second->refuseCheckConditionOnPioDataIn = true;
    auto corrupt = SimulatedDisk::sat();
    corrupt->setChecksum();
    // Byte 511 is the checksum itself, so flipping it spoils the sum and leaves the other 511
    // bytes intact. This disk answers its commands and yet must not be equipped.
    corrupt->identify[511] ^= 0xFF;
    system.addNode("/dev/disks/t10.ATA_FIRST", first);
    system.addNode("/dev/disks/t10.ATA_SECOND", second);
    system.addNode("/dev/disks/t10.ATA_CORRUPT", corrupt);
    system.addNode("/dev/disks/naa.QEMU_HARDDISK", SimulatedDisk::scsiOnly());
    // Deliberately not in alphabetical order, so the sorted result below has to come from the
    // manager and not from the listing.
    system.shell.answers[disks] = {"t10.ATA_SECOND", "naa.QEMU_HARDDISK", "t10.ATA_FIRST", "t10.ATA_CORRUPT"};
    system.shell.answers[partitions] = {"/dev/disks/t10.ATA_FIRST:1", "/dev/disks/t10.ATA_FIRST:2",
                                        "/dev/disks/naa.QEMU_HARDDISK:1"};

    zelt::device_finders::sg::DeviceFinder finder;
    finder.setIncludeLogicalDevices(true);
    zelt::core::DeviceManager manager;
    manager.addDeviceFinder(finder);
#ifdef VRK_SG_ROAD_WITH_NVME
    // Has to come before the scan, so that the NVMe finder meets a host without drivers and adds
    // nothing to the four disks expected below.
    vmkmgmt_standin::standinLoadNoDrivers();
    manager.addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
    ASSERT_EQ(manager.getDeviceFinders().size(), 2u);
#endif
    // The scan then also identifies what it finds; the serial, model and capacity checks below
    // depend on it.
    manager.setIdentifyOnScan(true);
    manager.scan();

    const auto& devices = manager.getDevices();
    ASSERT_EQ(devices.size(), 4u);
    auto text = [](const zelt::core::Device& d, const zelt::core::Attribute& a) {
        return d.getAttributes().getStringAttribute(a);
    };
    // Sorted by path.
    EXPECT_EQ(text(*devices[0], attributes::DevicePath()), "/dev/disks/naa.QEMU_HARDDISK");
    EXPECT_EQ(text(*devices[1], attributes::DevicePath()), "/dev/disks/t10.ATA_CORRUPT");
    EXPECT_EQ(text(*devices[2], attributes::DevicePath()), "/dev/disks/t10.ATA_FIRST");
    EXPECT_EQ(text(*devices[3], attributes::DevicePath()), "/dev/disks/t10.ATA_SECOND");

    // The SCSI-only disk and the one with the bad checksum: both stay in the list, but without a
    // command path there is nothing to identify them through.
    for (size_t i : {0, 1}) {
        EXPECT_TRUE(devices[i]->getCommandPaths().empty()) << i;
        EXPECT_FALSE(devices[i]->supports("ATA")) << i;
        EXPECT_FALSE(devices[i]->getAttributes().contains("SerialNumber")) << i;
    }
    ASSERT_EQ(devices[0]->getPartitions().size(), 1u);

    const zelt::core::Device& qemu = *devices[2];
    EXPECT_TRUE(qemu.supports("ATA"));
    EXPECT_EQ(text(qemu, attributes::SerialNumber()), "SATASERIAL01");
    EXPECT_EQ(text(qemu, attributes::ModelNumber()), "TESTSATA-SSD");
    // The highest address is one less than the sector count: 524288 sectors of 512 bytes, 256 MiB,
    // end at 524287.
    EXPECT_EQ(qemu.getAttributes().getIntegerAttribute(attributes::MaximumLBA()), 524287u);
    EXPECT_EQ(qemu.getAttributes().getUInt32Attribute(attributes::SectorSize()), 512u);
    EXPECT_TRUE(qemu.getAttributes().getBooleanAttribute(attributes::TCGSupported()));
    ASSERT_EQ(qemu.getPartitions().size(), 2u);
    EXPECT_EQ(qemu.getPartitions()[1].getStringAttribute(attributes::Path()), "/dev/disks/t10.ATA_FIRST:2");

    const zelt::core::Device& orvex = *devices[3];
    EXPECT_EQ(text(orvex, attributes::SerialNumber()), "ORV123456789");
    EXPECT_EQ(text(orvex, attributes::ModelNumber()), "Orvex SA500 960GB");
    EXPECT_EQ(text(orvex, attributes::Firmware()), "FW01");
    EXPECT_TRUE(orvex.getAttributes().getBooleanAttribute(attributes::Orvex()));
    EXPECT_EQ(orvex.getAttributes().getIntegerAttribute(attributes::MaximumLBA()), 0x1000000u - 1);
    EXPECT_EQ(orvex.getAttributes().getUInt32Attribute(attributes::SectorSize()), 4096u);
    EXPECT_FALSE(orvex.getAttributes().getBooleanAttribute(attributes::HDD()));
    EXPECT_TRUE(orvex.getAttributes().getBooleanAttribute(attributes::SataGen3()));
    EXPECT_EQ(text(orvex, attributes::SataNegotiatedSpeed()), "6.0 Gbs");
    EXPECT_TRUE(orvex.getAttributes().getBooleanAttribute(attributes::DigitalFenceSupported()));
    EXPECT_TRUE(orvex.getPartitions().empty());

    // Each equipped disk saw the test and then the identification: two commands each; behind the
    // refusing translator each IDENTIFY went twice, the second time without CK_COND.
    EXPECT_EQ(first->ataCommands, (std::vector<uint8_t>{0xE5, 0xEC, 0xE5, 0xEC}));
    EXPECT_EQ(second->ataCommands, (std::vector<uint8_t>{0xE5, 0xEC, 0xEC, 0xE5, 0xEC, 0xEC}));
    // One round only: the test passes, the IDENTIFY data fails its checksum, and the later
    // identification sends this disk nothing.
    EXPECT_EQ(corrupt->ataCommands, (std::vector<uint8_t>{0xE5, 0xEC}));
    EXPECT_EQ(system.commandLines(), (std::vector<std::string>{disks, partitions}));
    // The two equipped disks keep their connections open for later commands; those of the other
    // two are closed again.
    EXPECT_EQ(system.openCount(), 2u);
#ifdef VRK_SG_ROAD_WITH_NVME
    vmkmgmt_standin::standinLoadScenario("");
#endif
}

} // namespace
