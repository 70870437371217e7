// The log features on the guest's emulated NVMe controller, over the management stand-in's Linux
// back-end: the maker's flags are set by hand (the emulated drive is not the maker's), and nvme-cli
// answers about the same controller in the same boot.
#include <regex>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/qemu/GuestNVMe.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/Submissions.h"
#include "zelt/features/identify/Identify.h"
#include "zelt/features/nvme_get_log/NVMeGetLog.h"
#include "zelt/core/device/ProtocolResult.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"

namespace vrk::qemu {
namespace {

using zelt::core::Attribute;
using zelt::core::Status;
using zelt::testsupport::vmk::submissions;
using Opcodes = std::set<std::pair<bool, unsigned>>; // (admin, opcode)

Attribute flag(const char* key) { return Attribute(Attribute(key, key, Attribute::booleanType()), true); }

// The supported commands nvme-cli's effects log lists: keys such as "ACS_6 (...)" / "IOCS_1 (...)",
// or entries with an "opcode" under an admin or I/O set.
void collectOpcodes(const boost::json::value& value, int set, Opcodes& found) {
    static const std::regex entryKey(R"(^(ACS|IOCS)[_ ]?([0-9]+))", std::regex::icase);
    if (value.is_array()) {
        for (const auto& element : value.as_array()) collectOpcodes(element, set, found);
        return;
    }
    if (!value.is_object()) return;
    const auto& object = value.as_object();
    if (set >= 0 && object.contains("opcode") && object.at("opcode").is_number())
        found.insert({set == 1, unsigned(object.at("opcode").to_number<int64_t>())});
    for (const auto& member : object) {
        const std::string key(member.key());
        std::smatch match;
        if (std::regex_search(key, match, entryKey)) {
            found.insert({match[1].str().size() == 3, unsigned(std::stoul(match[2].str()))});
            continue;
        }
        std::string lower = key;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        const int inner = lower.find("admin") != std::string::npos ? 1 : lower.rfind("io", 0) == 0 ? 0 : set;
        collectOpcodes(member.value(), inner, found);
    }
}

// The kit's message and nvme-cli's name of a status, which carries no final full stop.
std::string withoutFullStop(std::string message) {
    if (!message.empty() && message.back() == '.') message.pop_back();
    return message;
}

void expectPeerStatus(const Status& status, const PeerNvmeStatus& peer) {
    const unsigned sct = (peer.field >> 8) & 7, sc = peer.field & 0xFF;
    EXPECT_EQ(status.getCategory(), zelt::protocol_results::nvme::status::categoryOf(sct)) << status.getMessage();
    EXPECT_EQ(status.getCode(), int32_t(sc)) << status.getMessage();
    EXPECT_EQ(withoutFullStop(status.getMessage()), withoutFullStop(peer.message));
}

class LogFeatures : public GuestNVMe {
protected:
    void SetUp() override {
        GuestNVMe::SetUp();
        ASSERT_FALSE(devices().empty());
        device_ = devices().front();
        device_->getAttributes().add(flag("Korvanta"));
    }
    void TearDown() override {
        device_.reset();
        GuestNVMe::TearDown();
    }
    std::shared_ptr<zelt::core::Device> device_;
};

TEST_F(LogFeatures, EffectsAtIndexZeroListThePeersCommands) {
    // The controller refuses the UUID List, as nvme id-uuid reports it.
    const PeerNvmeStatus refused = peerNvmeStatus("nvme_id_uuid.txt");
    ASSERT_TRUE(refused.found) << readText(peerDirectory + "nvme_id_uuid.txt");
    zelt::core::AttributeCollection request;
    request.add(Attribute(Attribute("ControllerNamespaceStructure", "", Attribute::uint8Type()), uint8_t(0x17)));
    request.add(Attribute(Attribute("NamespaceId", "", Attribute::uint32Type()), uint32_t(0)));
    device_->setCommandHistorySize(16);
    zelt::features::identify::Identify front(device_, request);
    EXPECT_NE(front.identify(), Status::completedSuccessfully());
    const auto& records = device_->getCommandHistory().getResults();
    ASSERT_FALSE(records.empty());
    ASSERT_NE(records.back().getProtocolResult(), nullptr);
    expectPeerStatus(records.back().getProtocolResult()->getStatus(), refused);

    // So the manager of a drive with "UUIDSupported" keeps the zero UUID alone, and a log below C0h
    // goes out under index 0.
    device_->getAttributes().add(flag("UUIDSupported"));
    const size_t before = submissions().size();
    zelt::features::nvme_get_log::NVMeGetLog_CommandsEffects effects(device_, {});
    ASSERT_EQ(effects.sendCommand(), Status::completedSuccessfully()) << effects.getStatus().getMessage();
    const auto sent = submissions();
    ASSERT_EQ(sent.size(), before + 2) << "one UUID List, one Get Log Page";
    EXPECT_TRUE(sent[before].isIdentify(0x17));
    EXPECT_TRUE(sent[before + 1].isGetLogPage(0x05));
    EXPECT_EQ(sent[before + 1].cdw14 & 0x7F, 0u);
    EXPECT_EQ(sent[before + 1].numberOfDwords(), 1023u);
    EXPECT_EQ(effects.getUUIDManager()->readUUIDList(),
              (zelt::features::uuid::UUIDIndexMap{{zelt::features::uuid::zeroUUID, 0}}));
    EXPECT_EQ(effects.getPayload().size(), 4096u);

    Opcodes peer;
    collectOpcodes(readPeerJson("nvme_effects_log.json"), -1, peer);
    ASSERT_FALSE(peer.empty()) << readText(peerDirectory + "nvme_effects_log.json")
                               << readText(peerDirectory + "nvme_effects_log.err");
    Opcodes kit;
    static const std::regex name(R"(^(Admin|I/O) Command ([0-9]+) )");
    const auto tree = effects.toXmlObject();
    for (const auto& command : tree->getObjects()) {
        std::smatch match;
        const std::string text = command->getAttribute("name");
        ASSERT_TRUE(std::regex_search(text, match, name)) << text;
        kit.insert({match[1].str() == "Admin", unsigned(std::stoul(match[2].str()))});
    }
    EXPECT_EQ(kit, peer);
}

TEST_F(LogFeatures, MarketingDescriptionStatusAsNvmeGetLogReportsIt) {
    zelt::features::nvme_get_log::NVMeGetLogMarketingDescription marketing(device_, {});
    const Status status = marketing.sendCommand();
    EXPECT_TRUE(submissions().back().isGetLogPage(0xDD));
    EXPECT_EQ(submissions().back().numberOfDwords(), 127u);
    EXPECT_EQ(submissions().back().cdw14 & 0x7F, 0u);
    const PeerNvmeStatus peer = peerNvmeStatus("nvme_get_log_dd.txt");
    if (!peer.found) {
        EXPECT_EQ(status, Status::completedSuccessfully()) << readText(peerDirectory + "nvme_get_log_dd.txt");
        return;
    }
    EXPECT_NE(status, Status::nvmeCommandReportedAProblem()); // the drive's own status, decoded
    expectPeerStatus(status, peer);
    EXPECT_EQ(marketing.getPayload().size(), 0u);
    // What the emulated controller says of a log it does not know (not Invalid Log Page); the
    // comparison above is what holds.
    EXPECT_EQ(withoutFullStop(peer.message), "Invalid Field in Command");
}

} // namespace
} // namespace vrk::qemu
