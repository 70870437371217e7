// kit_scan, the test-only program over the kit, in the guest: one scan with both finders in the
// plug-in host's order (SG, then NVMe) and identification, printed as JSON, against the peers;
// then one Identify through a scanned NVMe device against nvme id-ctrl.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"

namespace vrk::qemu {
namespace {

const std::string kitScan = "/usr/bin/kit_scan";

std::string run(const std::string& arguments) {
    ::setenv("VRK_VMKMGMT_SCENARIO", "/payload/scenarios/inbox-linux.json", 1);
    ::unsetenv("VRK_VMKMGMT_JOURNAL");
    return runLine(kitScan + " " + arguments + " 2>/dev/null").out;
}

std::string attribute(const boost::json::value& device, const char* key) {
    const auto* value = device.as_object().at("attributes").as_object().if_contains(key);
    if (value == nullptr) return "<absent>";
    if (value->is_string()) return std::string(value->as_string());
    if (value->is_bool()) return value->as_bool() ? "true" : "false";
    if (value->is_number()) return std::to_string(value->to_number<uint64_t>());
    return "<other>";
}

std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The peers' files of the disk behind a /dev/disks path ("SATA1", "SATA2", "SCSI"); "sg1" is the
// first SATA disk's SCSI generic node.
std::string peerKeyOf(const std::string& devicePath) {
    for (const char* key : {"SATA1", "SATA2", "SCSI"})
        if (devicePath == "/dev/disks/" + disk(std::string(key) + "_NAME")) return key;
    return devicePath == "/dev/disks/sg1" ? "SATA1" : "";
}

// The identity of each SG-found disk against smartctl's and sg_inq's: every SATA disk (also behind a
// translator that refuses the kit's CK_COND form of IDENTIFY) has the peers' serial number,
// firmware and model (the bootloader rule applied); the SCSI-only disk is not an ATA drive and keeps
// its "DevicePath" alone.
void expectSgIdentity(const boost::json::value& device) {
    const std::string path = attribute(device, "DevicePath");
    const std::string key = peerKeyOf(path);
    SCOPED_TRACE(path);
    ASSERT_FALSE(key.empty());
    const auto& sets = device.as_object().at("commandSets").as_object();
    if (key == "SCSI") {
        EXPECT_FALSE(sets.contains("ATA"));
        EXPECT_EQ(attribute(device, "SerialNumber"), "<absent>");
        return;
    }
    EXPECT_TRUE(sets.contains("ATA"));
    const auto peer = readPeerJson("smartctl_" + key + ".json");
    const std::string model = jsonString(peer, "model_name"), serial = jsonString(peer, "serial_number");
    ASSERT_NE(model, "<absent>");
    ASSERT_NE(serial, "<absent>");
    EXPECT_EQ(attribute(device, "SerialNumber"), serial);
    EXPECT_EQ(attribute(device, "Firmware"), jsonString(peer, "firmware_version"));
    EXPECT_EQ(attribute(device, "ModelNumber"), kitModelNumber(model));
    // sg_inq reads the same model through the translator's INQUIRY.
    EXPECT_EQ(peerInquiryProduct(key), model.substr(0, 16));
}

TEST(KitScan, BothFindersInTheHostsOrderAgreeWithThePeers) {
    boost::system::error_code error;
    const auto scanned = boost::json::parse(run("--logical"), error);
    ASSERT_FALSE(error) << "kit_scan printed no JSON";
    ASSERT_TRUE(scanned.is_array());
    const auto& devices = scanned.as_array();

    std::vector<std::string> sgPaths, namespaces;
    bool nvmeSeen = false, orderKept = true;
    size_t firstNvme = devices.size();
    for (size_t i = 0; i < devices.size(); ++i) {
        const auto& sets = devices[i].as_object().at("commandSets").as_object();
        if (sets.contains("NVME")) {
            nvmeSeen = true;
            firstNvme = std::min(firstNvme, i);
            namespaces.push_back(attribute(devices[i], "NamespaceId"));
            EXPECT_EQ(attribute(devices[i], "SerialNumber"),
                      trimRight(std::string(readPeerJson("nvme_id_ctrl.json").as_object().at("sn").as_string())));
            const auto ns = readPeerJson("nvme_id_ns" + namespaces.back() + ".json").as_object();
            EXPECT_EQ(attribute(devices[i], "MaximumLBA"), std::to_string(ns.at("nsze").to_number<int64_t>() - 1));
        } else {
            orderKept = orderKept && !nvmeSeen;
            sgPaths.push_back(attribute(devices[i], "DevicePath"));
            expectSgIdentity(devices[i]);
        }
    }
    EXPECT_TRUE(orderKept) << "an SG device after an NVMe one";
    EXPECT_EQ(namespaces, (std::vector<std::string>{"1", "2", "5"}));
    std::sort(sgPaths.begin(), sgPaths.end());
    std::vector<std::string> expected{"/dev/disks/" + disk("SATA1_NAME"), "/dev/disks/" + disk("SATA2_NAME"),
                                      "/dev/disks/" + disk("SCSI_NAME"), "/dev/disks/sg1"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sgPaths, expected);

    // Identify Controller through the first NVMe device: the bytes nvme id-ctrl reads.
    ASSERT_LT(firstNvme, devices.size());
    const auto one = boost::json::parse(run("--identify " + std::to_string(firstNvme) + " 1 0"), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(one.as_object().at("status").as_object().at("code").to_number<int64_t>(), 0);
    EXPECT_EQ(fromHex(std::string(one.as_object().at("data").as_string())),
              readBytes(peerDirectory + "nvme_id_ctrl.bin"));

    // The same through the identify front, with its tree.
    const std::string index = std::to_string(firstNvme);
    const auto front = boost::json::parse(run("--front " + index + " 1 0"), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(front.as_object().at("status").as_object().at("code").to_number<int64_t>(), 0);
    EXPECT_EQ(fromHex(std::string(front.as_object().at("data").as_string())),
              readBytes(peerDirectory + "nvme_id_ctrl.bin"));
    EXPECT_FALSE(front.as_object().at("tree").as_object().at("objects").as_array().empty());

    // The effects feature refuses the emulated drive, which is not the maker's, until it is said to be.
    const auto foreign = boost::json::parse(run("--log-feature " + index + " effects"), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(foreign.as_object().at("status").as_object().at("message").as_string(), "Drive is not a Korvanta SSD.");
    const auto effects = boost::json::parse(run("--log-feature " + index + " effects Korvanta=1"), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(effects.as_object().at("status").as_object().at("code").to_number<int64_t>(), 0);
    const auto& tree = effects.as_object().at("tree").as_object();
    EXPECT_EQ(tree.at("attributes").as_object().at("name").as_string(), "Commands Effects Log (Log ID = 5)");
    EXPECT_FALSE(tree.at("objects").as_array().empty());
}

} // namespace
} // namespace vrk::qemu
