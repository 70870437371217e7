// The identify jobs on the guest's drives: the front and the namespace list over the management
// stand-in's Linux back-end on the emulated NVMe controller, and the front on the first SATA disk
// through the ATA-over-SCSI path; nvme-cli and smartctl answer about the same drives in the same boot.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VmkMgmtStandinControl.h"
#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/GuestNVMe.h"
#include "tests/qemu/KitSupport.h"
#include "zelt/command_paths/linux/ata/command_path_ata_scsi_sg/CommandPath_ATA_SCSI_SG.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/Submissions.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/features/identify/Identify.h"
#include "zelt/features/identify/NVMeIdentify.h"

namespace vrk::qemu {
namespace {

using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::Status;
using zelt::features::identify::Identify;
using zelt::testsupport::vmk::submissions;

// Does no bounds check: offset plus length must lie within the payload, so callers assert its size
// first.
std::string textAt(const zelt::core::Payload& data, size_t offset, size_t length) {
    return trimRight(std::string(reinterpret_cast<const char*>(data.data()) + offset, length));
}

class NVMeIdentifyJobs : public GuestNVMe {
protected:
    void SetUp() override {
        GuestNVMe::SetUp();
        // The base SetUp must have scanned already. The count and the NamespaceId check pin the
        // assumption that the front device is namespace 1, on which the tests below rely.
        ASSERT_EQ(devices().size(), 3u);
        namespaceOne_ = devices().front();
        ASSERT_EQ(valueOf(namespaceOne_->getAttributes(), "NamespaceId"), "1");
    }
    void TearDown() override {
        // This reference goes first, because the base TearDown destroys the manager and then
        // expects no open handles, which a device still held here could keep open.
        namespaceOne_.reset();
        GuestNVMe::TearDown();
    }
    std::shared_ptr<zelt::core::Device> namespaceOne_;
};

TEST_F(NVMeIdentifyJobs, IdentifyControllerMatchesNvmeCli) {
    AttributeCollection request;
    // The requested structure 0x01 is Identify Controller; the check on the last submission shows
    // that this value really reached the controller.
    request.add(Attribute(Attribute("ControllerNamespaceStructure", "", Attribute::uint8Type()), uint8_t(0x01)));
    Identify front(namespaceOne_, request);
    ASSERT_EQ(front.identify(), Status::completedSuccessfully()) << front.getStatus().getMessage();
    EXPECT_TRUE(submissions().back().isIdentify(0x01));
    const zelt::core::Payload data = front.getIdentifyData();
    ASSERT_EQ(data.size(), 4096u);
    const auto peer = readPeerJson("nvme_id_ctrl.json").as_object();
    // The JSON numbers are converted to unsigned 64-bit, so they compare with the little-endian
    // reads without a signedness mismatch.
    const auto number = [&](const char* key) { return uint64_t(peer.at(key).to_number<int64_t>()); };
    // Serial, model and firmware lie back to back at bytes 4, 24 and 64. They are padded to fixed
    // widths, so both sides are trimmed before comparing.
    EXPECT_EQ(textAt(data, 4, 20), trimRight(std::string(peer.at("sn").as_string())));
    EXPECT_EQ(textAt(data, 24, 40), trimRight(std::string(peer.at("mn").as_string())));
    EXPECT_EQ(textAt(data, 64, 8), trimRight(std::string(peer.at("fr").as_string())));
    // The version is one little-endian dword, and the peer gives it as a plain number: 1.4.0 is
    // 0x00010400, or 66560.
    EXPECT_EQ(zelt::core::le32(data, 80), number("ver"));
    EXPECT_EQ(zelt::core::le16(data, 256), number("oacs"));
    EXPECT_EQ(zelt::core::le32(data, 516), number("nn"));
    EXPECT_NE(front.toXmlObject()->write().find("Identify Controller"), std::string::npos);
}

TEST_F(NVMeIdentifyJobs, NamespaceOneByDefaultIsAskedAsAllocated) {
    // This is the condition under test: on a drive reporting namespace management, a front given
    // no request is expected to send structure 0x11 for namespace 1.
    ASSERT_EQ(valueOf(namespaceOne_->getAttributes(), "NamespaceManagementSupported"), "true");
    Identify front(namespaceOne_);
    ASSERT_EQ(front.identify(), Status::completedSuccessfully()) << front.getStatus().getMessage();
    EXPECT_TRUE(submissions().back().isIdentify(0x11));
    EXPECT_EQ(submissions().back().nsid, 1u);
    const zelt::core::Payload data = front.getIdentifyData();
    ASSERT_EQ(data.size(), 4096u);
    const auto peer = readPeerJson("nvme_id_ns1.json").as_object();
    const auto number = [&](const char* key) { return uint64_t(peer.at(key).to_number<int64_t>()); };
    // Size, capacity and use are 64-bit block counts at bytes 0, 8 and 16; the formatted LBA size
    // is the single byte 26, compared whole.
    EXPECT_EQ(zelt::core::le64(data, 0), number("nsze"));
    EXPECT_EQ(zelt::core::le64(data, 8), number("ncap"));
    EXPECT_EQ(zelt::core::le64(data, 16), number("nuse"));
    EXPECT_EQ(zelt::core::le8(data, 26), number("flbas"));
}

TEST_F(NVMeIdentifyJobs, ActiveNamespacesListMatchesListNsAll) {
    std::vector<uint32_t> expected;
    const std::string peer = readText(peerDirectory + "nvme_list_ns_all.txt");
    // Takes the hexadecimal ID after the bracketed index and ignores the index itself: "[
    // 2]:0x5" gives 5.
    const std::regex entry(R"(\]:\s*0x([0-9a-fA-F]+))");
    for (auto it = std::sregex_iterator(peer.begin(), peer.end(), entry); it != std::sregex_iterator(); ++it)
        expected.push_back(uint32_t(std::stoul((*it)[1].str(), nullptr, 16)));
    ASSERT_FALSE(expected.empty()) << peer;
    // Checks the guest's own setup before the kit is asked. The gap between 2 and 5 means that a
    // list made by merely counting namespaces would not match.
    EXPECT_EQ(expected, (std::vector<uint32_t>{1, 2, 5}));
    std::vector<uint32_t> namespaces;
    ASSERT_EQ(zelt::features::identify::nvme::getActiveNamespacesList(namespaceOne_, namespaces),
              Status::completedSuccessfully());
    EXPECT_EQ(namespaces, expected);
    // Structure 0x10 lists allocated namespaces, attached or not, whatever the function's name
    // says, so its counterpart is the peer's --all listing.
    EXPECT_TRUE(submissions().back().isIdentify(0x10));
}

TEST(AtaIdentifyJob, FirstSataDiskThroughTheAtaPath) {
    // The first SATA disk behind the kit's ATA-over-SCSI path. libata refuses the kit's IDENTIFY
    // form (with CK_COND) in its sense key alone (sg_raw, same boot); the path sends it again
    // without CK_COND, so the job succeeds and renders the bytes.
    auto sata = std::make_shared<zelt::core::Device>();
    // openNode reports a failed open without stopping the test, so the checks below would still
    // run on an unopened connection.
    auto path = std::make_shared<zelt::command_paths::ata::scsi_sg::CommandPath>(openNode(disk("SATA1_SG")));
    sata->addCommandPath(path);
    // The command set refers to the path by name, so the name is taken from the path just added.
    sata->addCommandSet("ATA", path->getName());
    // Set before the job runs, so that both commands it sends are still in the history when their
    // names and order are checked.
    sata->setCommandHistorySize(16);
    Identify front(sata);
    const Status status = front.identify();
    EXPECT_EQ(status, Status::completedSuccessfully())
        << status.getMessage() << " / peer: " << peerSenseKey("sat_identify_ckcond_SATA1.txt");
    // The front must keep the status it returned, since callers may ask for it later.
    EXPECT_EQ(front.getStatus(), status);
    // READ DMA passes on this disk, so CHECK POWER MODE is never sent.
    std::vector<std::string> names;
    for (const auto& record : sata->getCommandHistory().getResults()) names.push_back(record.getCommand()->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"ReadDMA", "IdentifyDevice"}));
    EXPECT_EQ(sata->getCommandHistory().getResults().front().getStatus(), Status::completedSuccessfully());

    ASSERT_EQ(front.getIdentifyData().size(), 512u);
    const auto peer = readPeerJson("smartctl_SATA1.json").as_object();
    const uint64_t blocks = uint64_t(peer.at("user_capacity").as_object().at("blocks").to_number<int64_t>());
    const auto tree = front.toXmlObject();
    // Both start at zero, so a row missing from the tree shows up as a mismatch with the disk's
    // block count.
    uint64_t words60 = 0, words100 = 0;
    for (const auto& row : tree->getObjects()) {
        // Row values are hexadecimal text, hence base 16, while smartctl's block count is a
        // decimal JSON number.
        if (row->getAttribute("name") == "Word 60-61") words60 = std::stoull(row->getAttribute("value"), nullptr, 16);
        if (row->getAttribute("name") == "Word 100-103")
            words100 = std::stoull(row->getAttribute("value"), nullptr, 16);
    }
    // Words 60-61 hold the 28-bit sector count, which stops at 268435455, while words 100-103 hold
    // the 48-bit one. Both can equal the block count only on a disk within that limit, about 137
    // GB at 512 bytes a sector, so a larger test disk would break this line.
    EXPECT_EQ(words60, blocks);
    EXPECT_EQ(words100, blocks);
}

} // namespace
} // namespace vrk::qemu
