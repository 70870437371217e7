// The NVMe road on the guest's real controller: the management stand-in puts the inbox driver (or
// the TAVO driver) on its Linux back-end for the emulated controller, named by its serial, and
// the kit's finder, paths and identifier run over it; nvme-cli answers about the same controller.
#include <fcntl.h>
#include <unistd.h>

#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "VmkMgmtStandinControl.h"
#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/device/Device.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

namespace vrk::qemu {
namespace {

namespace nvme = zelt::commands::nvme;
using Devices = std::vector<std::unique_ptr<zelt::core::Device>>;
// The fixtures append a scenario's file name to this directly, so the trailing slash is needed.
const std::string scenarios = "/payload/scenarios/";

// Picks journal lines by plain text search, in journal order. The pattern includes the closing
// quote, so "init" can't match a longer event name that starts the same way, but it also relies on
// the journal writing no space after the colon.
std::vector<std::string> journalOf(const char* event) {
    std::vector<std::string> lines;
    for (const auto& line : vmkmgmt_standin::standinJournal())
        if (line.find(std::string("\"event\":\"") + event + "\"") != std::string::npos) lines.push_back(line);
    return lines;
}

// The interface names the scan opened, in order.
std::vector<std::string> openedNames() {
    // Refused opens are listed as well, because the accepted flag is not looked at. The discovery
    // test can therefore catch a probe of an unexpected name even when it failed.
    std::vector<std::string> names;
    for (const auto& line : journalOf("init")) {
        std::smatch match;
        if (std::regex_search(line, match, std::regex(R"re("name":"([^"]*)")re"))) names.push_back(match[1].str());
    }
    return names;
}

// Identify commands the scan sent through the pass-through, as their CNS values (CDW10 byte 0 is
// entry byte 40, the hex text's characters 80-81 of parameter 2 on the inbox road).
size_t identifyNamespaceCount() {
    size_t count = 0;
    for (const auto& line : journalOf("invoke")) {
        std::smatch match;
        // Captures the second string of the "before" array, the record as it was passed in, in
        // lower-case hex. Lines without a second parameter don't match and are skipped.
        if (!std::regex_search(line, match, std::regex(R"re("before":\["[0-9a-f]*","([0-9a-f]+)")re"))) continue;
        const std::string record = match[1].str();
        // The size check comes first because substr throws when its start lies past the end. After
        // that, "06" is the Identify opcode in entry byte 0 and "00" the CNS for Identify
        // Namespace.
        if (record.size() >= 82 && record.substr(0, 2) == "06" && record.substr(80, 2) == "00") ++count;
    }
    return count;
}

// The parameter pairs a scenario file with the name of the command path that the finder is
// expected to choose for it, so each test body runs once per driver.
class NVMeRoad : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    void SetUp() override { vmkmgmt_standin::standinLoadScenario(readText(scenarios + GetParam().first)); }
    void TearDown() override {
        // Devices go first: their command paths can hold open handles, and the checks below expect
        // none to be left.
        devices_.clear();
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty()) << "a handle was left open";
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
        EXPECT_TRUE(journalOf("overrun").empty());
        // Every handle destroyed exactly once.
        std::set<std::string> destroyed;
        // insert reports false for a line already in the set, so a repeated destroy line fails
        // here. The final comparison then catches the opposite case: three accepted opens need
        // three distinct destroys.
        for (const auto& line : journalOf("destroy")) EXPECT_TRUE(destroyed.insert(line).second) << line;
        size_t accepted = 0;
        // Only accepted opens are counted, since a refused one leaves no handle to destroy.
        for (const auto& line : journalOf("init")) accepted += line.find("\"accepted\":true") != std::string::npos;
        EXPECT_EQ(destroyed.size(), accepted);
    }
    const std::string pathName() const { return GetParam().second; }
    Devices scan() {
        // The finder is gone when scan returns, so the devices have to work without it.
        zelt::device_finders::nvme::DeviceFinder finder;
        Devices devices;
        finder.scan(devices);
        return devices;
    }
    // Kept in the fixture rather than in the test body so that TearDown can release the devices
    // before its handle checks, also after a fatal assertion.
    Devices devices_;
};

TEST_P(NVMeRoad, DiscoveryTakesTheActiveListRoute) {
    devices_ = scan();
    ASSERT_EQ(devices_.size(), 3u);
    std::vector<std::string> ids;
    for (const auto& device : devices_) {
        // The ids are collected in scan order and compared as a sequence below. The gap between 2
        // and 5 shows that the finder uses the reported ids and does not number the devices
        // itself.
        ids.push_back(valueOf(device->getAttributes(), "NamespaceId"));
        const auto path = device->getCommandPathForSet("NVME");
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->getName(), pathName());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "5"}));
    // The adapter listed by the driver only, never the probe names; no Identify Namespace walk.
    for (const auto& name : openedNames())
        EXPECT_TRUE(name == "nvmeMgmt" || name == "orvex-nvme" || name == "nvme0") << name;
    // The count relies on the byte layout of the inbox record, so it is checked for that driver
    // only.
    if (pathName() == "nvme::esxi") {
        EXPECT_EQ(identifyNamespaceCount(), 0u);
    }
}

TEST_P(NVMeRoad, IdentificationMatchesNvmeCli) {
    devices_ = scan();
    ASSERT_EQ(devices_.size(), 3u);
    const auto controller = readPeerJson("nvme_id_ctrl.json").as_object();
    const auto number = [&](const char* key) { return std::to_string(controller.at(key).to_number<int64_t>()); };
    const auto text = [&](const char* key) { return trimRight(std::string(controller.at(key).as_string())); };
    for (auto& device : devices_) {
        // Selects the matching nvme-cli file below, so each device is compared with its own
        // namespace.
        const std::string nsid = valueOf(device->getAttributes(), "NamespaceId");
        SCOPED_TRACE("namespace " + nsid);
        const auto status = zelt::protocol_identifiers::nvme::ProtocolIdentifier().identify(*device);
        // Fatal, because the attribute comparisons below mean nothing if identification failed.
        ASSERT_EQ(status.getCode(), 0) << status.getMessage();
        const auto& a = device->getAttributes();
        EXPECT_EQ(valueOf(a, "SerialNumber"), text("sn"));
        EXPECT_EQ(valueOf(a, "ModelNumber"), text("mn"));
        EXPECT_EQ(valueOf(a, "Firmware"), text("fr"));
        EXPECT_EQ(valueOf(a, "NumberOfNamespacesSupported"), number("nn"));
        EXPECT_EQ(valueOf(a, "NVMeControllerID"), number("cntlid"));
        EXPECT_EQ(valueOf(a, "MaximumDataTransferSize"), number("mdts"));
        const int64_t version = controller.at("ver").to_number<int64_t>();
        // The version register holds the major number from bit 16 and the minor number in bits 8
        // to 15, so 0x10400 splits into 1 and 4.
        EXPECT_EQ(valueOf(a, "NVMeMajorVersion"), std::to_string(version >> 16));
        EXPECT_EQ(valueOf(a, "NVMeMinorVersion"), std::to_string((version >> 8) & 0xFF));
        // QEMU's controller reports version 1.4: every flag up to 1.4 is set.
        ASSERT_EQ(version, 0x10400);
        for (const char* flag :
             {"NVMe1Point1OrGreater", "NVMe1Point2OrGreater", "NVMe1Point3OrGreater", "NVMe1Point4OrGreater"})
            EXPECT_EQ(valueOf(a, flag), "true") << flag;
        EXPECT_EQ(valueOf(a, "Orvex"), "<absent>"); // QEMU's PCI vendor id is not the maker's
        EXPECT_EQ(valueOf(a, "Korvanta"), "<absent>");
        const auto ns = readPeerJson("nvme_id_ns" + nsid + ".json").as_object();
        EXPECT_EQ(valueOf(a, "MaximumLBA"), std::to_string(ns.at("nsze").to_number<int64_t>() - 1));
        // Only the low four bits of FLBAS are used as the index into the LBA formats. The entry's
        // ds is an exponent: 1 << 9 = 512 and 1 << 12 = 4096 bytes.
        const auto flbas = ns.at("flbas").to_number<int64_t>() & 0x0F;
        const auto lbads = ns.at("lbafs").as_array().at(size_t(flbas)).as_object().at("ds").to_number<int64_t>();
        EXPECT_EQ(valueOf(a, "SectorSize"), std::to_string(1LL << lbads));
    }
}

// substr(6) cuts the "nvme::" prefix and leaves "esxi" and "tavo" as test name suffixes, since
// gtest does not accept colons there.
INSTANTIATE_TEST_SUITE_P(Drivers, NVMeRoad,
                         ::testing::Values(std::make_pair("inbox-linux.json", "nvme::esxi"),
                                           std::make_pair("tavo-linux.json", "nvme::tavo")),
                         [](const auto& info) { return std::string(info.param.second).substr(6); });

// Commands through the inbox road's path of namespace 1.
class NVMePath : public ::testing::Test {
protected:
    void SetUp() override {
        vmkmgmt_standin::standinLoadScenario(readText(scenarios + "inbox-linux.json"));
        zelt::device_finders::nvme::DeviceFinder finder;
        finder.scan(devices_);
        ASSERT_FALSE(devices_.empty());
        // Taking the first device as namespace 1 relies on the scan order that the discovery test
        // checks. The pointer doesn't own the device and is valid only while devices_ holds it.
        device_ = devices_.front().get();
        path_ = device_->getCommandPathForSet("NVME");
        ASSERT_NE(path_, nullptr);
        ASSERT_EQ(path_->getName(), "nvme::esxi");
    }
    void TearDown() override {
        // path_ shares ownership of the command path, so clearing the devices alone would keep the
        // path alive. Both have to be released before the open handles are checked.
        path_.reset();
        devices_.clear();
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
    }
    // Sends a command with no input data. The outcome is not checked here, because some callers
    // expect a failure.
    zelt::core::CommandResult send(const zelt::core::Command& command) {
        zelt::core::Payload none;
        return path_->sendCommand(command, none, device_->getAttributes());
    }
    std::vector<uint8_t> logPage(uint8_t id, uint32_t bytes) {
        nvme::GetLogPage command;
        command.setNamespaceId(0xFFFFFFFF);
        command.setLogId(id);
        // The count is zero-based, so 64 bytes become 64 / 4 - 1 = 15. bytes must be a non-zero
        // multiple of 4.
        command.setNumberOfDwords(bytes / 4 - 1);
        const auto record = send(command);
        // A failure is recorded but the function still returns whatever output there is, so
        // callers that index into the result must check its size first.
        EXPECT_EQ(record.getStatus().getCode(), 0) << record.getStatus().getMessage();
        return bytesOf(record.getOutputPayload());
    }
    Devices devices_;
    zelt::core::Device* device_ = nullptr;
    std::shared_ptr<zelt::core::CommandPath> path_;
};

TEST_F(NVMePath, LogPagesAreTheBytesNvmeCliReads) {
    EXPECT_EQ(logPage(0x01, 64), readBytes(peerDirectory + "nvme_error_log.bin"));
    EXPECT_EQ(logPage(0x03, 512), readBytes(peerDirectory + "nvme_fw_log.bin"));
    // SMART / health: the fields that do not move between two reads, against nvme smart-log.
    const auto first = logPage(0x02, 512), second = logPage(0x02, 512);
    // The size checks are fatal because the lines below index into both buffers.
    ASSERT_EQ(first.size(), 512u);
    ASSERT_EQ(second.size(), 512u);
    const auto smart = readPeerJson("nvme_smart_log.json").as_object();
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(int64_t(first[0]), smart.at("critical_warning").to_number<int64_t>());
    EXPECT_EQ(int64_t(first[3]), smart.at("avail_spare").to_number<int64_t>());
    EXPECT_EQ(int64_t(first[4]), smart.at("spare_thresh").to_number<int64_t>());
    EXPECT_EQ(int64_t(first[5]), smart.at("percent_used").to_number<int64_t>());
    // The temperature is a little-endian 16-bit value in kelvin: bytes 0x43 and 0x01 give 0x0143 =
    // 323 K, about 50 degrees Celsius. It is compared between the two reads only, not with
    // nvme-cli's output.
    EXPECT_EQ(uint16_t(first[1] | first[2] << 8), uint16_t(second[1] | second[2] << 8)); // temperature
}

TEST_F(NVMePath, RefusedIdentifyDecodesAsThePeerReportsIt) {
    nvme::Identify identify;
    identify.setCNS(0xFF);
    const auto record = send(identify);
    std::smatch match;
    const std::string peer = readText(peerDirectory + "nvme_bad_cns.txt");
    ASSERT_TRUE(std::regex_search(peer, match, std::regex(R"(NVMe status: ([^:]+):.*\(0x([0-9a-fA-F]+)\))"))) << peer;
    // The field packs several values. For 0x4002 the low byte gives status code 2, bits 8 to 10
    // give type 0, and bit 14, do-not-retry, is set.
    const unsigned field = std::stoul(match[2].str(), nullptr, 16);
    // The path says the drive reported a problem; its completion entry says which.
    EXPECT_EQ(record.getStatus(), zelt::core::Status::nvmeCommandReportedAProblem());
    // The cast gives null when there is no protocol result or it is of another kind. The pointer
    // is borrowed from record, which has to outlive it.
    const auto* result =
        dynamic_cast<const zelt::protocol_results::nvme::ProtocolResult*>(record.getProtocolResult().get());
    ASSERT_NE(result, nullptr);
    const auto status = result->getStatus();
    EXPECT_EQ(status.getCategory(), zelt::protocol_results::nvme::status::categoryOf((field >> 8) & 7));
    EXPECT_EQ(status.getCode(), int32_t(field & 0xFF));
    EXPECT_EQ(status.getMessage(), match[1].str());
    const std::string breakdown =
        zelt::protocol_results::nvme::ProtocolResult::completionToString(result->getCompletionEntry());
    // The search includes the label's exact spacing, so a change to the breakdown's layout fails
    // here even if the decoded bit is right.
    EXPECT_NE(breakdown.find(std::string("  Do Not Retry:        0x") + ((field >> 14) & 1 ? "1" : "0")),
              std::string::npos)
        << breakdown;
}

TEST_F(NVMePath, FormatNvmIsRefusedByTheBackend) {
    std::vector<uint8_t> before(4096);
    {
        // The namespace's Identify data is taken before the format attempt. It includes the size
        // and the LBA format in use, which a format can change, so it serves as the reference for
        // the last check.
        nvme::Identify identify;
        identify.setNamespaceId(1);
        identify.setCNS(0x00);
        before = bytesOf(send(identify).getOutputPayload());
    }
    nvme::FormatNVM format;
    format.setNamespaceId(1);
    const auto record = send(format);
    EXPECT_NE(record.getStatus().getCode(), 0) << "a Format NVM went through";
    bool refused = false;
    // The journal writes the opcode in decimal, and Format NVM is 0x80 = 128. Finding it in a
    // refusal line shows that the back-end turned the command down.
    for (const auto& line : journalOf("refusal")) refused = refused || line.find("\"opcode\":128") != std::string::npos;
    EXPECT_TRUE(refused);
    // Repeats the first Identify with the same id and CNS, so a difference in the reply points to
    // a change in the namespace.
    nvme::Identify identify;
    identify.setNamespaceId(1);
    identify.setCNS(0x00);
    EXPECT_EQ(bytesOf(send(identify).getOutputPayload()), before);
}

} // namespace
} // namespace vrk::qemu
