// The guest the later checks rely on: exactly the emulated drives, the names /dev/disks gives them,
// and peers that answer about them. Each fact is taken from the kernel and from a peer and compared.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"

namespace vrk::qemu {
namespace {

std::string sysfs(const std::string& path) { return trimRight(readText(path)); }

int64_t jsonInteger(const boost::json::value& value, const char* key) {
    const auto* object = value.if_object();
    const auto* field = object ? object->if_contains(key) : nullptr;
    return field && field->is_number() ? field->to_number<int64_t>() : -1;
}

std::vector<uint32_t> sysfsNamespaceIds() {
    std::vector<uint32_t> ids;
    for (const auto& name : listDirectory("/sys/class/nvme/nvme0"))
        if (name.rfind("nvme0n", 0) == 0) ids.push_back(std::stoul(sysfs("/sys/class/nvme/nvme0/" + name + "/nsid")));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// nvme list-ns prints "[   0]:0x1" per active namespace.
std::vector<uint32_t> peerNamespaceIds() {
    std::vector<uint32_t> ids;
    const std::string text = readText(peerDirectory + "nvme_list_ns.txt");
    const std::regex line(R"(\[\s*\d+\]:0x([0-9a-fA-F]+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoul((*it)[1].str(), nullptr, 16));
    return ids;
}

TEST(GuestEnvironment, OnlyTheEmulatedDrivesAreThere) {
    EXPECT_EQ(listDirectory("/sys/class/nvme"), std::vector<std::string>{"nvme0"});
    EXPECT_EQ(sysfs("/sys/class/nvme/nvme0/serial"), "NVMESERIAL0001");
    EXPECT_EQ(listDirectory("/sys/class/scsi_generic"), (std::vector<std::string>{"sg0", "sg1", "sg2", "sg3"}));
    std::set<std::string> expected{"nvme0n1", "nvme0n2", "nvme0n3"};
    for (const char* key : {"SATA1_NODE", "SATA2_NODE", "SATA3_NODE", "SCSI_NODE"}) {
        ASSERT_EQ(disk(key).rfind("/dev/", 0), 0u) << key << " missing from disks.env";
        expected.insert(disk(key).substr(5));
    }
    const auto blocks = listDirectory("/sys/block");
    EXPECT_EQ(std::set<std::string>(blocks.begin(), blocks.end()), expected);
}

TEST(GuestEnvironment, ActiveNamespacesAreOneTwoAndFive) {
    EXPECT_EQ(sysfsNamespaceIds(), (std::vector<uint32_t>{1, 2, 5}));
    EXPECT_EQ(peerNamespaceIds(), (std::vector<uint32_t>{1, 2, 5}));
}

TEST(GuestEnvironment, ThePeerDescribesTheEmulatedController) {
    const auto controller = readPeerJson("nvme_id_ctrl.json");
    EXPECT_EQ(trimRight(jsonString(controller, "sn")), "NVMESERIAL0001");
    EXPECT_EQ(trimRight(jsonString(controller, "mn")), "QEMU NVMe Ctrl");
    EXPECT_EQ(jsonInteger(controller, "vid"), 0x1B36); // not the maker's
    EXPECT_EQ(jsonInteger(controller, "ver"), 0x10400);
    EXPECT_GE(jsonInteger(controller, "nn"), 5);
    for (int ns : {1, 2, 5}) {
        const auto space = readPeerJson("nvme_id_ns" + std::to_string(ns) + ".json");
        EXPECT_GT(jsonInteger(space, "nsze"), 0) << "namespace " << ns;
    }
}

struct AtaDisk {
    const char* key;
    std::string model; // exact, or a part of it when partial
    bool partial;
    std::string serial; // exact, or its start when partial
};

TEST(GuestEnvironment, SataDisksAreTheConfiguredOnes) {
    const AtaDisk table[] = {
        {"SATA1", "TESTSATA-SSD", false, "SATASERIAL01"},
        {"SATA2", "OrvexBootloader", true, "*"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        const auto peer = readPeerJson(std::string("smartctl_") + row.key + ".json");
        const std::string model = jsonString(peer, "model_name"), serial = jsonString(peer, "serial_number");
        if (row.partial) {
            EXPECT_NE(model.find(row.model), std::string::npos) << model;
            EXPECT_EQ(serial.rfind(row.serial, 0), 0u) << serial;
        } else {
            EXPECT_EQ(model, row.model);
            EXPECT_EQ(serial, row.serial);
        }
        const auto* device = peer.is_object() ? peer.as_object().if_contains("device") : nullptr;
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(jsonString(*device, "protocol"), "ATA");
        const std::string block = disk(std::string(row.key) + "_NODE").substr(5);
        EXPECT_EQ(sysfs("/sys/block/" + block + "/device/vendor"), "ATA");
        // The SCSI unit serial the translator builds from the ATA serial.
        const auto vpd = readBytes(peerDirectory + "sg_vpd80_" + row.key + ".bin");
        ASSERT_GE(vpd.size(), 4u);
        EXPECT_EQ(trimRight(std::string(vpd.begin() + 4, vpd.end())), serial);
    }
}

TEST(GuestEnvironment, TheVirtioDiskIsScsiOnly) {
    const auto vpd = readBytes(peerDirectory + "sg_vpd80_SCSI.bin");
    ASSERT_GE(vpd.size(), 4u);
    EXPECT_EQ(trimRight(std::string(vpd.begin() + 4, vpd.end())), "SCSISERIAL01");
    const auto inquiry = readBytes(peerDirectory + "sg_inq_SCSI.bin");
    ASSERT_GE(inquiry.size(), 16u);
    EXPECT_EQ(std::string(inquiry.begin() + 8, inquiry.begin() + 16), "QEMU    ");
    const auto peer = readPeerJson("smartctl_SCSI.json");
    const auto* device = peer.is_object() ? peer.as_object().if_contains("device") : nullptr;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(jsonString(*device, "protocol"), "SCSI");
}

TEST(GuestEnvironment, DiskNamesResolveAsEsxiGivesThem) {
    const std::string sata1 = disk("SATA1_NAME"), sata1Node = disk("SATA1_NODE");
    ASSERT_FALSE(sata1.empty());
    struct Name {
        std::string name;
        std::string node; // "" for the dangling one
    };
    const Name table[] = {
        {sata1, sata1Node},
        {sata1 + ":1", sata1Node + "1"},
        {sata1 + ":2", sata1Node + "2"},
        {sata1 + ":10", sata1Node + "2"},
        {disk("SATA2_NAME"), disk("SATA2_NODE")},
        {disk("SCSI_NAME"), disk("SCSI_NODE")},
        {"vml.01000000005341544153455249414c3031", sata1Node},
        {"t10.NVMe____QEMU_NVMe_Ctrl___NVMESERIAL0001", "/dev/nvme0n1"},
        {"eui.nvme_dangling_0001", ""},
        {"sg1", disk("SATA1_SG")},
    };
    std::vector<std::string> expectedNames;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        expectedNames.push_back(row.name);
        EXPECT_EQ(resolve("/dev/disks/" + row.name), row.node);
        struct stat info {};
        const bool found = ::stat(("/dev/disks/" + row.name).c_str(), &info) == 0;
        EXPECT_EQ(found, !row.node.empty());
        if (!found) {
            EXPECT_EQ(errno, ENOENT);
        }
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(listDirectory("/dev/disks"), expectedNames);
    // Only "sg1" reaches the real listing if the partitioned disk's node is sg1 itself.
    EXPECT_EQ(disk("SATA1_SG"), "/dev/sg1");
}

TEST(GuestEnvironment, OnlyTheFirstSataDiskIsPartitioned) {
    const std::string first = disk("SATA1_NODE").substr(5), second = disk("SATA2_NODE").substr(5);
    const auto partitions = [](const std::string& block) {
        std::vector<std::string> names;
        for (const auto& name : listDirectory("/sys/block/" + block))
            if (name.rfind(block, 0) == 0) names.push_back(name);
        return names;
    };
    EXPECT_EQ(partitions(first), (std::vector<std::string>{first + "1", first + "2"}));
    EXPECT_TRUE(partitions(second).empty());
}

} // namespace
} // namespace vrk::qemu
