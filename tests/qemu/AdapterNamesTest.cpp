// vrk in the guest with the plug-in that binds to the adapter's scan and deleting destructor by
// name (it links no drive library; vrk provides both): `show -adapter_names -ssd <id>` resolves the
// emulated NVMe drive through the drive library, the serial number the kit read from it is the one
// nvme-cli reads, and the plug-in's own scan through those names finds every drive.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"

namespace vrk::qemu {
namespace {

const std::string kProgramFolder = "/tmp/vrk-adapter-names";

// Standard output and error of one vrk line, and its exit code.
LineRun vrk(const std::string& arguments) { return runLine(kProgramFolder + "/vrk " + arguments + " 2>&1"); }

// "Drive: <path> serial <serial>; scanned <n>" as the plug-in prints it.
struct Answer {
    std::string path, serial;
    int scanned = -1;
};

Answer read(const std::string& out) {
    Answer answer;
    const std::string lead = "Drive: ";
    const size_t serialAt = out.find(" serial "), scannedAt = out.find("; scanned ");
    if (out.rfind(lead, 0) != 0 || serialAt == std::string::npos || scannedAt == std::string::npos ||
        scannedAt < serialAt)
        return answer;
    answer.path = out.substr(lead.size(), serialAt - lead.size());
    answer.serial = out.substr(serialAt + 8, scannedAt - serialAt - 8);
    answer.scanned = std::atoi(out.c_str() + scannedAt + 10);
    return answer;
}

TEST(AdapterNames, APluginBoundToTheNamesReadsTheRealDrivesSerial) {
    namespace fs = std::filesystem;
    // Root loads plug-ins only from folders root alone owns: the initramfs keeps the owner of the
    // files it was packed from.
    for (const char* folder : {"/", "/tmp"}) ASSERT_EQ(::chown(folder, 0, 0), 0) << folder;
    fs::create_directories("/opt/korvanta/vrk");
    fs::create_directories("/opt/korvanta/lib64");
    // Hard links, not copies: the guest's root lives in its memory, already holding the images.
    fs::remove_all(kProgramFolder + "/plugins");
    fs::create_directories(kProgramFolder + "/plugins");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"vrk", "vrk"},
                                   {"libvrk_devicemanager.so", "libvrk_devicemanager.so"},
                                   {"libplugin_fixture_ADAPTER_NAMES.so", "plugins/libplugin_names.so"}}) {
        fs::remove(kProgramFolder + "/" + to);
        fs::create_hard_link("/usr/bin/" + from, kProgramFolder + "/" + to);
    }
    ::setenv("VRK_VMKMGMT_SCENARIO", "/payload/scenarios/inbox-linux.json", 1);

    const std::string peerSerial =
        trimRight(std::string(readPeerJson("nvme_id_ctrl.json").as_object().at("sn").as_string()));
    ASSERT_FALSE(peerSerial.empty());
    // By the serial number nvme-cli reads: found only when the kit's identify read the same.
    const LineRun bySerial = vrk("show -adapter_names -ssd " + peerSerial);
    ASSERT_EQ(bySerial.code, 0) << bySerial.out;
    const Answer first = read(bySerial.out);
    EXPECT_EQ(first.serial, peerSerial) << bySerial.out;
    EXPECT_FALSE(first.path.empty()) << bySerial.out;
    // The plug-in's own scan through the names: namespaces 1, 2 and 5 and the other disks.
    ASSERT_GE(first.scanned, 3) << bySerial.out;
    // By index, every drive of that scan: the controller's serial number on its three namespaces.
    int nvme = 0;
    for (int index = 0; index < first.scanned; ++index) {
        const LineRun byIndex = vrk("show -adapter_names -ssd " + std::to_string(index));
        ASSERT_EQ(byIndex.code, 0) << index << "\n" << byIndex.out;
        const Answer answer = read(byIndex.out);
        EXPECT_EQ(answer.scanned, first.scanned) << byIndex.out;
        if (answer.serial == peerSerial) {
            ++nvme;
            EXPECT_EQ(answer.path, first.path) << byIndex.out;
        }
    }
    EXPECT_EQ(nvme, 3);
    fs::remove_all(kProgramFolder);
}

} // namespace
} // namespace vrk::qemu
