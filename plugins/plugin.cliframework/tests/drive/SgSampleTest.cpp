// The sample plug-in's drive command over the SCSI generic road: the adapter's manager scans a
// simulated SAT disk, the host hands it to the sample, which sends ATA IDENTIFY DEVICE.
#include <sys/stat.h>

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/CommandExecution.h"
#include "plugins/plugin.cliframework/DeviceManagerAdapter.h"
#include "plugins/plugin.cliframework/PluginLoader.h"
#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"
#include "zelt/core/tests/TempDir.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"

namespace plugin::cli {
namespace {

using ::testing::HasSubstr;
using zelt::testsupport::sg::SimulatedDisk;
using zelt::testsupport::sg::SimulatedSystem;

// Runs the whole road once: load the plug-in library from a folder, tokenize a line, find the
// drive by scanning, run the feature and read its text.
TEST(SampleOverSg, IdentifiesASimulatedSatDrive) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.file("plugins");
    ::mkdir(folder.c_str(), 0755);
    {
        std::ifstream in(SAMPLE_PLUGIN, std::ios::binary);
        // The output stream is a temporary that closes here, so the library is complete on disk
        // before the loader looks in the folder.
        std::ofstream(folder + "/libplugin_sample.so", std::ios::binary) << in.rdbuf();
    }
    ::chmod((folder + "/libplugin_sample.so").c_str(), 0644);
    FeatureRegistry registry;
    PluginLoader loader(&registry, {folder});
    ASSERT_FALSE(registry.commandSpecs.empty());

    SimulatedSystem system;
    auto disk = SimulatedDisk::sat();
    // Position and length count 16-bit words: word 10 is byte 20, where the sample reads the
    // 20-byte serial, and word 27 is byte 54, where it reads the 40-byte model.
    disk->setText(10, 10, "SATSERIAL01");
    disk->setText(27, 20, "Simulated SATA SSD");
    // Comes after both texts, since the checksum covers the bytes they change.
    disk->setChecksum();
    system.addNode("/dev/disks/t10.ATA_SAMPLE", disk);
    system.shell.answers["ls /dev/disks 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -vE ':[[:digit:]]+$'"] = {
        "t10.ATA_SAMPLE"};
    int managers = 0;
    const DeviceManagerFactory previous = setDeviceManagerFactory([&managers] {
        ++managers;
        auto manager = std::make_unique<zelt::core::DeviceManager>();
        manager->setIdentifyOnScan(true);
        manager->addDeviceFinder(zelt::device_finders::sg::DeviceFinder());
        return std::make_unique<DeviceManagerAdapter>(std::move(manager));
    });

    // The serial is typed in lower case, so the match must ignore case to find SATSERIAL01.
    registry.tokenize({"show", "-sample", "-ssd", "satserial01"});
    const auto result = registry.execute();
    // Put back before the first assertion: a failing ASSERT returns at once and would leave a
    // factory that refers to the local managers.
    setDeviceManagerFactory(previous);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(result->getStatus(), STATUS_SUCCESS);
    const std::string text = result->output(0);
    EXPECT_THAT(text, HasSubstr("DevicePath: /dev/disks/t10.ATA_SAMPLE\nSerialNumber: SATSERIAL01\n"));
    EXPECT_THAT(
        text, HasSubstr("Identify: ok\nIdentifySerialNumber: SATSERIAL01\nIdentifyModelNumber: Simulated SATA SSD\n"));
    // The drive received IDENTIFY DEVICE (ECh) once more after the scan's own.
    EXPECT_GE(std::count(disk->ataCommands.begin(), disk->ataCommands.end(), 0xEC), 2);
}

} // namespace
} // namespace plugin::cli
