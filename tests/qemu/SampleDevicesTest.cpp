// vrk with the sample plug-in in the guest: `vrk show -sampledevices` scans through the drive
// library (the SCSI generic finder, then the NVMe finder over the stand-in's Linux back-end) and
// lists the serial numbers that nvme-cli and sg_vpd read from the same drives.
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
    std::string out;
    if (FILE* pipe = ::popen((kFolder + "/vrk show -sampledevices 2>&1").c_str(), "r")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
        EXPECT_EQ(::pclose(pipe), 0) << out;
    }
    // "DriveN: <path> namespace <id> serial <serial>"
    std::multiset<std::string> serials;
    std::map<std::string, std::string> serialByPath;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": "), space = line.find(" namespace "), at = line.find(" serial ");
        if (line.rfind("Drive", 0) != 0 || colon == std::string::npos || space == std::string::npos ||
            at == std::string::npos)
            continue;
        serials.insert(line.substr(at + 8));
        serialByPath[line.substr(colon + 2, space - colon - 2)] = line.substr(at + 8);
    }
    const std::string nvmeSerial =
        trimRight(std::string(readPeerJson("nvme_id_ctrl.json").as_object().at("sn").as_string()));
    EXPECT_EQ(serials.count(nvmeSerial), 3u) << out; // namespaces 1, 2 and 5
    // A SATA disk is identified (and so has its serial number) exactly where the translator
    // answers the kit's form of IDENTIFY DEVICE without an error (sg_raw, same boot).
    for (const std::string key : {"SATA1", "SATA2"}) {
        const std::string path = "/dev/disks/" + disk(key + "_NAME");
        ASSERT_EQ(serialByPath.count(path), 1u) << path << "\n" << out;
        const std::string serial = unitSerial(readBytes(peerDirectory + "sg_vpd80_" + key + ".bin"));
        ASSERT_FALSE(serial.empty()) << key;
        const bool identified = peerSenseIsSuccess("sat_identify_ckcond_" + key + ".txt");
        EXPECT_EQ(serialByPath[path], identified ? serial : "") << key << "\n" << out;
    }
}

} // namespace
} // namespace vrk::qemu
