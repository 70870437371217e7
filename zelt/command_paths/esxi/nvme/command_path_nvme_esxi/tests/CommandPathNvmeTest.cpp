#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/CommandPath_NVME_ESXI.h"
#include "zelt/command_paths/esxi/nvme/command_path_nvme_tavo/CommandPath_NVME_TAVO.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/JournalView.h"
#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"
#include "zelt/core/ByteReader.h"
#include "zelt/core/Log.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::CommandResult;
using zelt::core::Payload;
using zelt::core::Status;
using zelt::testsupport::vmk::Journal;
using zelt::testsupport::vmk::logLines;
namespace nvme = zelt::commands::nvme;
namespace attr = zelt::core::attributes;
using NvmeResult = zelt::protocol_results::nvme::ProtocolResult;

namespace {

const std::string bothDrivers = R"({
  "inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0"}]},
  "tavo": {"adapters": [{"name": "orvex-nvme0"}]}%s
})";

std::string scenario(const std::string& failures = "") {
    std::string text = bothDrivers;
    text.replace(text.find("%s"), 2, failures.empty() ? "" : ",\n  \"failures\": [" + failures + "]");
    return text;
}

std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return bytes;
}

// Parameter `which` (0 or 1) of the last pass-through invocation, before or after the call.
std::vector<uint8_t> lastParameter(size_t which, const char* when = "before") {
    auto invokes = Journal::read().of("invoke");
    if (invokes.empty()) return {};
    return fromHex(std::string(invokes.back().at(when).as_array().at(which).as_string()));
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// An open connection and path of each road.
struct Road {
    std::shared_ptr<zelt::core::Connection> connection;
    std::unique_ptr<zelt::core::CommandPath> path;
};
Road inbox() {
    auto connection = std::make_shared<zelt::connections::path_esxi::Connection>("nvmeMgmt-nvmhba0");
    EXPECT_EQ(connection->open(), Status::completedSuccessfully());
    return {connection, std::make_unique<zelt::command_paths::nvme::esxi::CommandPath>(connection)};
}
Road tavo() {
    auto connection = std::make_shared<zelt::connections::path_tavo::Connection>("orvex-nvme0");
    EXPECT_EQ(connection->open(), Status::completedSuccessfully());
    return {connection, std::make_unique<zelt::command_paths::nvme::tavo::CommandPath>(connection)};
}

AttributeCollection sectorSize(const Payload& value) {
    AttributeCollection attributes;
    Attribute definition = attr::SectorSize();
    definition.setValue(value);
    attributes.add(definition);
    return attributes;
}

template <class T>
Payload bytesOf(T value) {
    return Payload(&value, sizeof value);
}

class NVMePaths : public testing::Test {
protected:
    void SetUp() override { vmkmgmt_standin::standinLoadScenario(scenario()); }
    void TearDown() override {
        vmkmgmt_standin::standinClearHandlers();
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
    }
};

} // namespace

TEST_F(NVMePaths, InboxRecordFields) {
    Road road = inbox();
    struct Case {
        const char* name;
        uint64_t timeoutNanoseconds;
        uint64_t microseconds;
    };
    const Case cases[] = {{"default 5 s", 5'000'000'000ull, 5'000'000}, {"1 ns", 1, 1'000'000}, {"0", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        road.path->setTimeoutNanoseconds(c.timeoutNanoseconds);
        nvme::Identify identify;
        identify.setCNS(0);
        identify.setNamespaceId(0x101);
        Payload none;
        CommandResult record = road.path->sendCommand(identify, none, {});
        auto request = lastParameter(1);
        ASSERT_EQ(request.size(), 120u);
        EXPECT_EQ(zelt::core::le32(request, 4), 0x101u) << "the entry keeps the whole NSID";
        EXPECT_EQ(request[80], 0x01) << "only its low byte goes into the namespace byte";
        EXPECT_EQ(request[81], 1) << "read flag";
        EXPECT_EQ(zelt::core::le32(request, 88), 4096u);
        EXPECT_EQ(zelt::core::le64(request, 96), c.microseconds);
        EXPECT_EQ(zelt::core::le64(request, 104), reinterpret_cast<uintptr_t>(record.getOutputPayload().data()));
        EXPECT_EQ(lastParameter(0), std::vector<uint8_t>({1, 0, 0, 0}));
        for (size_t i : {82, 83, 84, 85, 86, 87, 92, 93, 94, 95, 112, 119}) EXPECT_EQ(request[i], 0) << i;
    }
    // A write clears the read flag.
    nvme::Write write;
    Payload data(512);
    road.path->sendCommand(write, data, {});
    EXPECT_EQ(lastParameter(1).at(81), 0);
}

TEST_F(NVMePaths, InboxCompletionRebuildAndStatus) {
    struct Case {
        const char* name;
        uint16_t statusWord;
        uint32_t dw3Status; // DW3 bits 31:16 as rebuilt
        int recordCode;
        Status decoded;
    };
    const Case cases[] = {
        // Phase, SC 02h, SCT 1, retry delay 3 (not carried), more, do not retry.
        {"every field", 0xF205, 1u | 0x02u << 1 | 1u << 9 | 1u << 14 | 1u << 15, 25,
         zelt::protocol_results::nvme::status::invalidQueueSize()},
        {"only more and do not retry", 0xC000, 1u << 14 | 1u << 15, 0, Status::completedSuccessfully()},
        {"generic SC 04h", 0x0004 << 1, 0x04u << 1, 25, zelt::protocol_results::nvme::status::dataTransferError()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vmkmgmt_standin::standinLoadScenario(
            scenario("{\"opcode\": 6, \"statusWord\": " + std::to_string(c.statusWord) + "}"));
        Road road = inbox();
        nvme::Identify identify;
        identify.setCNS(1);
        identify.getSubmissionQueueEntry().commandIdentifier = 0xBEEF;
        Payload none;
        CommandResult record = road.path->sendCommand(identify, none, {});
        EXPECT_EQ(record.getStatus().getCode(), c.recordCode);
        ASSERT_NE(record.getProtocolResult(), nullptr);
        auto* result = dynamic_cast<NvmeResult*>(record.getProtocolResult().get());
        ASSERT_NE(result, nullptr);
        const Payload& entry = result->getCompletionEntry();
        ASSERT_EQ(entry.size(), 16u);
        EXPECT_EQ(zelt::core::le32(entry, 12), 0xBEEFu | c.dw3Status << 16);
        EXPECT_EQ(result->getStatus(), c.decoded);
        EXPECT_EQ(record.getOutputPayload().size(), 4096u);
    }
}

TEST_F(NVMePaths, BufferSizesFromTheSectorSize) {
    struct Case {
        const char* name;
        AttributeCollection attributes;
        size_t length;
    };
    const Case cases[] = {
        {"no SectorSize", {}, 4096},
        {"SectorSize 0", sectorSize(bytesOf(uint32_t(0))), 4096},
        {"SectorSize 4096", sectorSize(bytesOf(uint32_t(4096))), 32768},
        {"two bytes", sectorSize(bytesOf(uint16_t(2048))), 16384},
        {"longer than four", sectorSize(bytesOf(uint64_t(0x0000000700000200ull))), 4096},
        {"empty value", sectorSize(Payload()), 4096},
    };
    // Reads answered as successes on both roads (opcode 02h is Get Log Page to the admin queue).
    vmkmgmt_standin::standinRegisterOpcodeHandler(
        0x02, [](const vmkmgmt_standin::StandinRequest&) { return vmkmgmt_standin::StandinCompletion{}; });
    for (auto road : {inbox, tavo}) {
        Road r = road();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            nvme::Read read;
            read.setNumberOfLogicalBlocks(7); // eight blocks
            Payload none;
            CommandResult record = r.path->sendCommand(read, none, c.attributes);
            EXPECT_EQ(record.getOutputPayload().size(), c.length) << record.getStatus().toString();
            auto parameter = lastParameter(r.path->getName() == "nvme::esxi" ? 1 : 0);
            EXPECT_EQ(zelt::core::le32(parameter, r.path->getName() == "nvme::esxi" ? 88 : 36), c.length);
        }
    }
}

TEST_F(NVMePaths, DataOutCopiesAndOutputPayloadRules) {
    std::vector<uint8_t> seen;
    vmkmgmt_standin::standinRegisterOpcodeHandler(0x01, [&](const vmkmgmt_standin::StandinRequest& request) {
        seen.assign(request.buffer.begin(), request.buffer.end());
        return vmkmgmt_standin::StandinCompletion{};
    });
    for (auto road : {inbox, tavo}) {
        Road r = road();
        SCOPED_TRACE(r.path->getName());
        // A longer input: the first 512 bytes go, with the debug record.
        std::vector<uint8_t> longer(1024);
        for (size_t i = 0; i < longer.size(); ++i) longer[i] = uint8_t(i * 7 + 1);
        Payload input(longer.data(), longer.size());
        nvme::Write write;
        write.setNumberOfLogicalBlocks(0); // one block
        CommandResult record;
        auto lines = logLines([&] { record = r.path->sendCommand(write, input, {}); });
        EXPECT_EQ(seen, std::vector<uint8_t>(longer.begin(), longer.begin() + 512)) << record.getStatus().toString();
        EXPECT_TRUE(
            anyLineHas(lines, "Not all input payload data was used. Input size = 1024 and Transfer size = 512"));
        EXPECT_EQ(record.getStatus(), Status::completedSuccessfully());
        EXPECT_EQ(record.getOutputPayload().size(), 0u) << "a write gives no output payload";
        EXPECT_EQ(record.getInputPayload().data(), input.data());
        // A shorter input: zeros after it.
        Payload shorter(longer.data(), 100);
        r.path->sendCommand(write, shorter, {});
        ASSERT_EQ(seen.size(), 512u);
        EXPECT_TRUE(std::equal(longer.begin(), longer.begin() + 100, seen.begin()));
        EXPECT_TRUE(std::all_of(seen.begin() + 100, seen.end(), [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(input.size(), 1024u) << "the caller's payload is not changed";
        EXPECT_EQ(input.data()[0], 1);
    }
    // No data either way: length 0; a reading command still gets the (empty) buffer.
    Road r = inbox();
    nvme::Flush flush;
    Payload none;
    CommandResult record = r.path->sendCommand(flush, none, {});
    EXPECT_EQ(zelt::core::le32(lastParameter(1), 88), 0u);
    EXPECT_EQ(record.getOutputPayload().size(), 0u);
    nvme::GetFeatures features; // reads, no length of its own
    record = r.path->sendCommand(features, none, {});
    EXPECT_EQ(zelt::core::le32(lastParameter(1), 88), 0u);
    EXPECT_EQ(record.getOutputPayload().size(), 0u);
}

TEST_F(NVMePaths, FailureRows) {
    struct Case {
        const char* name;
        std::function<Road()> road;
        std::function<std::unique_ptr<zelt::core::Command>()> command;
        AttributeCollection attributes;
        int category, code;
        std::string message;
        std::string record; // the error record
        bool holdsCommand, holdsProtocolResult;
    };
    auto identify = [] {
        auto c = std::make_unique<nvme::Identify>();
        c->setCNS(1);
        return c;
    };
    auto noConnection = [] {
        return Road{nullptr, std::make_unique<zelt::command_paths::nvme::esxi::CommandPath>(nullptr)};
    };
    auto wrongConnection = [] {
        auto c = std::make_shared<zelt::connections::path_esxi::Connection>("nvmeMgmt-nvmhba0");
        return Road{c, std::make_unique<zelt::command_paths::nvme::tavo::CommandPath>(c)};
    };
    auto hugeRead = [] {
        auto c = std::make_unique<nvme::Read>();
        c->setNumberOfLogicalBlocks(0xFFFF);
        return c;
    };
    auto hugeLog = [] {
        auto c = std::make_unique<nvme::GetLogPage>();
        c->setNumberOfDwords(0xFFFFFFFF);
        return c;
    };
    const std::string problem = "NVMe command reported a problem.";
    const Case cases[] = {
        {"no connection",
         noConnection,
         identify,
         {},
         0,
         72,
         "Unable to dynamically cast a data structure as another type.",
         "Couldn't cast command as an ESXi connection!",
         false,
         false},
        {"an inbox connection under the TAVO path",
         wrongConnection,
         identify,
         {},
         0,
         72,
         "Unable to dynamically cast a data structure as another type.",
         "Couldn't cast command as an TAVO connection!",
         false,
         false},
        {"65536 blocks of 64 KiB", inbox, hugeRead, sectorSize(bytesOf(uint32_t(65536))), 1, EOVERFLOW,
         "The NVMe command wants to send more than 0xFFFFFFFFF bytes of data.",
         "The NVMe command wants to send more than 0xFFFFFFFFF bytes of data.", true, false},
        {"16 GiB of log on the TAVO road",
         tavo,
         hugeLog,
         {},
         1,
         EOVERFLOW,
         "The NVMe command wants to send more than 0xFFFFFFFFF bytes of data.",
         "The NVMe command wants to send more than 0xFFFFFFFFF bytes of data.",
         true,
         false},
        {"status reported",
         inbox,
         [] {
             auto c = std::make_unique<nvme::GetLogPage>();
             c->setLogId(0x7F);
             c->setNumberOfDwords(127);
             return c;
         },
         {},
         0,
         25,
         problem,
         "Status reported an issue",
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vmkmgmt_standin::standinLoadScenario(scenario());
        Road road = c.road();
        auto command = c.command();
        Payload none;
        CommandResult record;
        auto lines = logLines([&] { record = road.path->sendCommand(*command, none, c.attributes); });
        EXPECT_EQ(record.getStatus().getCategory(), c.category);
        EXPECT_EQ(record.getStatus().getCode(), c.code);
        EXPECT_EQ(record.getStatus().getMessage(), c.message);
        EXPECT_TRUE(anyLineHas(lines, "sendCommand: " + c.record));
        EXPECT_EQ(record.getCommand() != nullptr, c.holdsCommand);
        EXPECT_EQ(record.getProtocolResult() != nullptr, c.holdsProtocolResult);
        if (c.code == EOVERFLOW) {
            EXPECT_EQ(Journal::read().count("invoke"), 0u) << "never sent";
        }
    }
    // A command of another set, or of the set but no NVMe command: the Status only.
    class Foreign : public zelt::core::Command {
    public:
        explicit Foreign(std::string set) : Command(std::move(set), "Foreign") {}
        std::unique_ptr<zelt::core::Command> clone() const override {
            return std::make_unique<Foreign>(getCommandSet());
        }
        std::string toString() const override { return "foreign"; }
        std::unique_ptr<zelt::core::xml::XmlObject> toXmlObject() const override { return nullptr; }
    };
    for (const char* set : {"ATA", "nvme", "NVME"}) {
        SCOPED_TRACE(set);
        Road road = inbox();
        Payload none;
        CommandResult record;
        auto lines = logLines([&] { record = road.path->sendCommand(Foreign(set), none, {}); });
        EXPECT_EQ(record.getStatus(), Status::unsupportedCommandOnlyNVMeCommandsAreSupportedByThisCommandPath());
        EXPECT_TRUE(anyLineHas(lines, "A non-NVMe command was sent."));
        EXPECT_EQ(record.getCommand(), nullptr);
    }
}

TEST_F(NVMePaths, InvocationFailuresAndTheProbe) {
    for (auto road : {inbox, tavo}) {
        vmkmgmt_standin::standinLoadScenario(scenario("{\"opcode\": 6, \"result\": 5}"));
        Road r = road();
        SCOPED_TRACE(r.path->getName());
        nvme::Identify identify;
        identify.setCNS(1);
        Payload none;
        CommandResult record;
        auto lines = logLines([&] { record = r.path->sendCommand(identify, none, {}); });
        EXPECT_EQ(record.getStatus().getCategory(), 1);
        EXPECT_EQ(record.getStatus().getCode(), 5);
        EXPECT_EQ(record.getStatus().getMessage(), "Invoking VMware's callback function was unsuccessful.");
        EXPECT_TRUE(anyLineHas(lines, "IOCTL failed: 5"));
        // Each path's records name its own source unit.
        EXPECT_TRUE(
            anyLineHas(lines, r.path->getName() == "nvme::esxi" ? "CommandPath_NVME_ESXI" : "CommandPath_NVME_TAVO"));
        EXPECT_NE(record.getCommand(), nullptr);
        EXPECT_EQ(record.getProtocolResult(), nullptr);
        EXPECT_EQ(record.getOutputPayload().size(), 0u);
        EXPECT_FALSE(record.getStartTime().is_not_a_date_time());
        EXPECT_TRUE(record.getEndTime().is_not_a_date_time());

        bool outcome = true;
        lines = logLines([&] { outcome = r.path->test({}); });
        EXPECT_FALSE(outcome);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(anyLineHas(lines, "test: Test result: False"));
        EXPECT_TRUE(anyLineHas(lines, "test: Entering"));
        EXPECT_TRUE(anyLineHas(lines, "test: Exiting"));

        vmkmgmt_standin::standinLoadScenario(scenario());
        Road healthy = road();
        EXPECT_TRUE(healthy.path->test({}));
        EXPECT_EQ(Journal::read().of("invoke").back().at("result").as_int64(), 0);
    }
}

TEST_F(NVMePaths, TavoEntryAnswerAndDriveErrors) {
    vmkmgmt_standin::standinLoadScenario(scenario("{\"opcode\": 6, \"answer\": 305419896}"));
    Road r = tavo();
    nvme::Identify identify;
    identify.setCNS(1);
    identify.getSubmissionQueueEntry().commandIdentifier = 0x1234;
    identify.getSubmissionQueueEntry().prpEntry1 = 0x1111111111111111ull;
    const nvme::SubmissionQueueEntry before = identify.getSubmissionQueueEntry();
    Payload none;
    CommandResult record = r.path->sendCommand(identify, none, {});
    ASSERT_EQ(record.getStatus(), Status::completedSuccessfully());
    auto entry = lastParameter(0);
    ASSERT_EQ(entry.size(), 72u);
    std::vector<uint8_t> expected(72, 0);
    std::memcpy(expected.data(), &before, 64);
    uint64_t address = reinterpret_cast<uintptr_t>(record.getOutputPayload().data());
    for (size_t i = 0; i < 8; ++i) expected[24 + i] = uint8_t(address >> (8 * i));
    expected[36] = 0x00, expected[37] = 0x10, expected[38] = 0, expected[39] = 0; // 4096
    EXPECT_EQ(entry, expected) << "only bytes 24-31 and 36-39 differ from the command's entry";
    EXPECT_EQ(std::memcmp(&identify.getSubmissionQueueEntry(), &before, 64), 0) << "the command is unchanged";
    auto* result = dynamic_cast<NvmeResult*>(record.getProtocolResult().get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(zelt::core::le32(result->getCompletionEntry(), 0), 0x12345678u);
    EXPECT_EQ(zelt::core::le32(result->getCompletionEntry(), 4), 0x1234u);
    EXPECT_EQ(zelt::core::le64(result->getCompletionEntry(), 8), 0u);
    // The timeout does not reach this driver.
    r.path->setTimeout(77);
    r.path->sendCommand(identify, none, {});
    std::vector<uint8_t> again = lastParameter(0);
    std::memset(again.data() + 24, 0, 8); // the new buffer's address
    std::memset(expected.data() + 24, 0, 8);
    EXPECT_EQ(again, expected);

    // A drive-reported error arrives as the invocation result: never a success on this road.
    vmkmgmt_standin::standinLoadScenario(scenario());
    Road t = tavo();
    nvme::GetLogPage unknownLog;
    unknownLog.setLogId(0x7F);
    unknownLog.setNumberOfDwords(127);
    record = t.path->sendCommand(unknownLog, none, {});
    EXPECT_EQ(record.getStatus().getCategory(), 1);
    EXPECT_EQ(record.getStatus().getCode(), 0x09 | 1 << 8) << "SC 09h, SCT 1";
    EXPECT_EQ(record.getProtocolResult(), nullptr);
}

TEST_F(NVMePaths, ClonesShareTheConnection) {
    Road r = inbox();
    r.path->setTimeout(9);
    auto clone = r.path->clone();
    EXPECT_EQ(clone->getName(), "nvme::esxi");
    EXPECT_EQ(clone->getConnection(), r.connection);
    EXPECT_EQ(clone->getTimeoutSeconds(), 9);
    EXPECT_TRUE(clone->test({}));
    clone->close();
    EXPECT_FALSE(r.connection->isOpen()) << "closing one clone closes the shared connection";
    Road t = tavo();
    EXPECT_EQ(t.path->clone()->getName(), "nvme::tavo");
}
