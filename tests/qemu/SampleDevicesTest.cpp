// vrk with the sample plug-in in the guest: `vrk show -sampledevices` scans through the drive
// library (the SCSI generic finder, then the NVMe finder over the stand-in's Linux back-end) and
// lists the serial numbers that nvme-cli and sg_vpd read from the same drives; `vrk show -sample`
// on each SATA disk gives the serial and model that smartctl and sg_inq read.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"

namespace vrk::qemu {
namespace {

const std::string kFolder = "/tmp/vrk-sample";

void copy(const std::string& from, const std::string& to, mode_t mode) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
    ::chmod(to.c_str(), mode);
}

// The unit serial number of a VPD page 80h answer, blanks dropped at both ends.
std::string unitSerial(const std::vector<uint8_t>& page) {
    if (page.size() < 4) return "";
    std::string text(page.begin() + 4, page.begin() + std::min<size_t>(page.size(), 4 + page[3]));
    text = trimRight(text);
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// The sample plug-in's drive page: "Name: value" rows.
std::map<std::string, std::string> rowsOf(const std::string& page) {
    std::map<std::string, std::string> rows;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) rows[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return rows;
}

// What vrk, copied into the sample folder, prints for these arguments (standard error too); a test
// fails when it does not end with code 0.
std::string vrk(const std::string& arguments) {
    const LineRun run = runLine(kFolder + "/vrk " + arguments + " 2>&1");
    EXPECT_EQ(run.code, 0) << arguments << "\n" << run.out;
    return run.out;
}

TEST(SampleDevices, ListsTheSerialNumbersThePeersRead) {
    // Root may load plug-ins only from folders that root alone owns: the initramfs keeps the
    // owner of the files it was packed from, so the guest's own folders are handed to root first.
    for (const char* folder : {"/", "/tmp"}) ASSERT_EQ(::chown(folder, 0, 0), 0) << folder;
    ::mkdir(kFolder.c_str(), 0755);
    ::mkdir((kFolder + "/plugins").c_str(), 0755);
    for (const char* folder : {"/opt", "/opt/korvanta", "/opt/korvanta/vrk", "/opt/korvanta/lib64"})
        ::mkdir(folder, 0755);
    copy("/usr/bin/vrk", kFolder + "/vrk", 0755);
    copy("/usr/bin/libvrk_devicemanager.so", kFolder + "/libvrk_devicemanager.so", 0644);
    copy("/usr/bin/libplugin_sample.so", kFolder + "/plugins/libplugin_sample.so", 0644);

    ::setenv("VRK_VMKMGMT_SCENARIO", "/payload/scenarios/inbox-linux.json", 1);
    const std::string out = vrk("show -sampledevices");
    // "DriveN: <path> namespace <id> serial <serial>"
    std::multiset<std::string> serials;
    std::map<std::string, std::string> serialByPath, indexByPath;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": "), space = line.find(" namespace "), at = line.find(" serial ");
        if (line.rfind("Drive", 0) != 0 || colon == std::string::npos || space == std::string::npos ||
            at == std::string::npos)
            continue;
        serials.insert(line.substr(at + 8));
        const std::string path = line.substr(colon + 2, space - colon - 2);
        serialByPath[path] = line.substr(at + 8);
        indexByPath[path] = line.substr(5, colon - 5);
    }
    const std::string nvmeSerial =
        trimRight(std::string(readPeerJson("nvme_id_ctrl.json").as_object().at("sn").as_string()));
    EXPECT_EQ(serials.count(nvmeSerial), 3u) << out; // namespaces 1, 2 and 5
    // Every SATA disk is identified, also behind a translator that refuses the kit's CK_COND form of
    // IDENTIFY (sg_raw, same boot): its serial number is the one sg_vpd and smartctl read, and
    // `show -sample` on it gives the peers' serial and model, from the scan and from a fresh Identify.
    // The SCSI-only disk is no ATA drive and has no serial number in the kit.
    struct Row {
        std::string path;
        std::string key; // of the peers' files
    };
    const Row rows[] = {{"/dev/disks/" + disk("SATA1_NAME"), "SATA1"},
                        {"/dev/disks/" + disk("SATA2_NAME"), "SATA2"},
                        {"/dev/disks/sg1", "SATA1"},
                        {"/dev/disks/" + disk("SCSI_NAME"), "SCSI"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        ASSERT_EQ(serialByPath.count(row.path), 1u) << out;
        if (row.key == "SCSI") {
            EXPECT_EQ(serialByPath[row.path], "") << out;
            continue;
        }
        const std::string serial = unitSerial(readBytes(peerDirectory + "sg_vpd80_" + row.key + ".bin"));
        const auto smartctl = readPeerJson("smartctl_" + row.key + ".json");
        const std::string peerSerial = jsonString(smartctl, "serial_number"),
                          peerModel = jsonString(smartctl, "model_name");
        ASSERT_FALSE(serial.empty());
        EXPECT_EQ(peerSerial, serial);
        EXPECT_EQ(serialByPath[row.path], serial) << out;

        const std::string page = vrk("show -sample -ssd " + indexByPath[row.path]);
        const auto drive = rowsOf(page);
        EXPECT_EQ(drive.count("DevicePath") ? drive.at("DevicePath") : "", row.path) << page;
        EXPECT_EQ(drive.count("SerialNumber") ? drive.at("SerialNumber") : "", peerSerial) << page;
        EXPECT_EQ(drive.count("Identify") ? drive.at("Identify") : "", "ok") << page;
        EXPECT_EQ(drive.count("IdentifySerialNumber") ? drive.at("IdentifySerialNumber") : "", peerSerial) << page;
        EXPECT_EQ(drive.count("IdentifyModelNumber") ? drive.at("IdentifyModelNumber") : "", peerModel) << page;
        // The attribute takes the bootloader rule; sg_inq's product is the model's first 16 characters.
        EXPECT_EQ(drive.count("ModelNumber") ? drive.at("ModelNumber") : "", kitModelNumber(peerModel)) << page;
        EXPECT_EQ(peerInquiryProduct(row.key), peerModel.substr(0, 16));
    }
}

} // namespace
} // namespace vrk::qemu
