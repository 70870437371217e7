// The simulated controller behind both pass-throughs: its answers, its error answers, its refusal
// to move more than the buffer holds, the scenario overrides and the injected failures.

#include <cerrno>
#include <chrono>

#include "StandinTestSupport.h"

namespace vmkmgmt_test {
namespace {

constexpr size_t guard = 64; // bytes after the buffer that must never change

class StandinController : public ::testing::Test {
protected:
    void SetUp() override {
        standinLoadScenario("");
        standinClearHandlers();
        adapter = openInbox("nvmeMgmt-nvmhba0").handle;
        ASSERT_NE(adapter, 0u);
    }
    void TearDown() override {
        standinClearHandlers();
        for (uint64_t handle : standinOpenHandles()) vmk_MgmtUserDestroy(handle);
    }
    uint64_t adapter = 0;
};

std::vector<uint8_t> withGuard(size_t length) { return std::vector<uint8_t>(length + guard, 0xA5); }

bool guardIntact(const std::vector<uint8_t>& buffer) {
    return std::all_of(buffer.end() - guard, buffer.end(), [](uint8_t b) { return b == 0xA5; });
}

uint32_t logDwords(uint32_t bytes) { return bytes / 4 - 1; }

TEST_F(StandinController, AnswersFromTheFixturesAndStatusForEverythingElse) {
    auto ctrl = fixture("nvme_id_ctrl.bin");
    auto ns1 = fixture("nvme_id_ns1.bin");
    auto ns2 = fixture("nvme_id_ns2.bin");
    auto descs = fixture("nvme_ns_descs.bin");
    auto smart = fixture("nvme_smart_log.bin");
    auto firmware = fixture("nvme_fw_log.bin");
    auto effects = fixture("nvme_effects_log.bin");
    std::vector<uint8_t> zeros(4096, 0);
    std::vector<uint8_t> activeAll(4096, 0), activeAfter1(4096, 0);
    activeAll[0] = 1, activeAll[4] = 2, activeAfter1[0] = 2;
    std::vector<uint8_t> errorPadded = fixture("nvme_error_log.bin");
    errorPadded.resize(128, 0);
    struct Row {
        const char* what;
        std::array<uint8_t, 64> command;
        uint32_t length;
        uint8_t sct, sc;
        std::vector<uint8_t> expected; // the data the buffer starts with (empty: not checked)
        uint32_t dw0 = 0;
    };
    const Row rows[] = {
        {"identify controller", entry(0x06, 0, 1), 4096, 0, 0, {}},
        {"identify namespace 1", entry(0x06, 1, 0), 4096, 0, 0, ns1},
        {"identify namespace 2", entry(0x06, 2, 0), 8192, 0, 0, ns2},
        {"inactive namespace 3", entry(0x06, 3, 0), 4096, 0, 0, zeros},
        {"namespace beyond NN", entry(0x06, 257, 0), 4096, 0, 0x0B, {}},
        {"active list", entry(0x06, 0, 2), 4096, 0, 0, activeAll},
        {"active list after 1", entry(0x06, 1, 2), 4096, 0, 0, activeAfter1},
        {"descriptors", entry(0x06, 1, 3), 4096, 0, 0, descs},
        {"unknown CNS", entry(0x06, 0, 0x1F), 4096, 0, 0x02, {}},
        {"SMART log", entry(0x02, 0xFFFFFFFF, 0x02 | logDwords(512) << 16), 512, 0, 0, smart},
        {"error log past its end", entry(0x02, 0, 0x01 | logDwords(128) << 16), 128, 0, 0, errorPadded},
        {"firmware log at offset 8", entry(0x02, 0, 0x03 | logDwords(16) << 16, 0, 8), 16, 0, 0,
         std::vector<uint8_t>(firmware.begin() + 8, firmware.begin() + 24)},
        {"effects log", entry(0x02, 0, 0x05 | logDwords(4096) << 16), 4096, 0, 0, effects},
        {"unknown log", entry(0x02, 0, 0x7F | logDwords(512) << 16), 512, 1, 0x09, {}},
        {"number of queues", entry(0x0A, 0, 0x07), 0, 0, 0, {}, 0x003F003F},
        {"unknown feature", entry(0x0A, 0, 0x99), 0, 0, 0x02, {}},
        {"format NVM", entry(0x80, 1, 0), 0, 0, 0x01, {}},
        {"vendor specific", entry(0xC1, 0, 0), 4096, 0, 0x01, {}},
    };
    // The default drives carry the serial, model and firmware of the features library's drives.
    std::memcpy(ctrl.data() + 4, "NVMESERIAL0001      ", 20);
    std::memcpy(ctrl.data() + 24, "Korvanta Simulated NVMe SSD             ", 40);
    ctrl[0] = uint8_t(standinMakerPciVendorId), ctrl[1] = uint8_t(standinMakerPciVendorId >> 8);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto buffer = withGuard(row.length);
        const auto answer = inboxPassThrough(adapter, row.command, buffer.data(), row.length);
        ASSERT_EQ(answer.result, 0);
        EXPECT_EQ(answer.sct(), row.sct);
        EXPECT_EQ(answer.sc(), row.sc);
        EXPECT_EQ(answer.record.dw0, row.dw0);
        EXPECT_EQ(answer.record.commandId, 0x1234);
        EXPECT_TRUE(guardIntact(buffer));
        const auto& expected = std::string(row.what) == "identify controller" ? ctrl : row.expected;
        if (!expected.empty()) {
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin())) << row.what;
        }
    }
    EXPECT_EQ(standinOverrunCount(), 0u);
    EXPECT_TRUE(journalOf("nsidMismatch").empty());
}

TEST_F(StandinController, RefusesTransfersLargerThanTheBufferAndFlagsThem) {
    struct Row {
        const char* what;
        std::array<uint8_t, 64> command;
        uint32_t length;
    };
    const Row rows[] = {
        {"identify with 4095 bytes", entry(0x06, 0, 1), 4095},
        {"identify with no buffer", entry(0x06, 1, 0), 0},
        {"log page one dword past", entry(0x02, 0, 0x02 | logDwords(516) << 16), 512},
        {"log page with NUMDU", entry(0x02, 0, 0x02 | 0xFFFF0000u, 0xFFFF), 4096},
    };
    size_t flagged = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto buffer = withGuard(row.length);
        const auto answer = inboxPassThrough(adapter, row.command, buffer.data(), row.length);
        ASSERT_EQ(answer.result, 0);
        EXPECT_EQ(answer.sct(), 0);
        EXPECT_EQ(answer.sc(), 0x04); // Data Transfer Error
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xA5; }));
        EXPECT_EQ(standinOverrunCount(), ++flagged);
        EXPECT_EQ(journalOf("overrun").back().at("length").to_number<uint32_t>(), row.length);
    }
}

TEST_F(StandinController, RecordsANamespaceByteThatDiffersFromTheEntry) {
    std::array<uint8_t, 4096> buffer{};
    InboxPassThrough record{};
    const auto command = entry(0x06, 0x101, 0);
    std::memcpy(record.entry, command.data(), 64);
    record.namespaceId = 0x01; // the low 8 bits: no mismatch
    record.dataLength = 4096;
    record.dataAddress = reinterpret_cast<uintptr_t>(buffer.data());
    uint32_t one = 1;
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(adapter, 0, 17, 2, &one, &record), 0);
    EXPECT_TRUE(journalOf("nsidMismatch").empty());
    record.namespaceId = 0x02;
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(adapter, 0, 17, 2, &one, &record), 0);
    const auto mismatch = journalOf("nsidMismatch");
    ASSERT_EQ(mismatch.size(), 1u);
    EXPECT_EQ(mismatch[0].at("nsid").to_number<uint32_t>(), 0x101u);
    EXPECT_EQ(mismatch[0].at("namespaceByte").to_number<uint32_t>(), 2u);
}

TEST_F(StandinController, ScenarioOverridesShapeTheControllerAndNamespaces) {
    standinLoadScenario(R"({"tavo": {"adapters": [{"name": "orvex-nvme0", "controller": {
        "serial": "S-1", "model": "Orvex M", "firmware": "FW1", "pciVendorId": "0x1B36", "version": 66304,
        "numberOfNamespaces": 5,
        "namespaces": [{"nsid": 1, "size": 1000, "flbas": 1, "lbaFormats": [{"lbads": 9}, {"ms": 8, "lbads": 12, "rp": 2}]},
                       {"nsid": 5, "zero": true}]}}]}})");
    const uint64_t tavo = openTavo("orvex-nvme0").handle;
    ASSERT_NE(tavo, 0u);
    std::array<uint8_t, 4096> id{};
    ASSERT_EQ(tavoPassThrough(tavo, entry(0x06, 0, 1), id.data(), 4096).result, 0);
    EXPECT_EQ(id[0] | id[1] << 8, 0x1B36);
    EXPECT_EQ(trimmedText(&id[4], 20), "S-1");
    EXPECT_EQ(trimmedText(&id[24], 40), "Orvex M");
    EXPECT_EQ(trimmedText(&id[64], 8), "FW1");
    EXPECT_EQ(id[80] | id[81] << 8 | id[82] << 16, 66304);
    EXPECT_EQ(id[516], 5);
    std::array<uint8_t, 4096> ns{};
    ASSERT_EQ(tavoPassThrough(tavo, entry(0x06, 1, 0), ns.data(), 4096).result, 0);
    EXPECT_EQ(ns[0] | ns[1] << 8, 1000);
    EXPECT_EQ(ns[25], 1); // two formats
    EXPECT_EQ(ns[26], 1);
    EXPECT_EQ(std::vector<uint8_t>(ns.begin() + 128, ns.begin() + 136),
              (std::vector<uint8_t>{0, 0, 9, 0, 8, 0, 12, 2}));
    ASSERT_EQ(tavoPassThrough(tavo, entry(0x06, 0, 2), ns.data(), 4096).result, 0);
    EXPECT_EQ(std::vector<uint8_t>(ns.begin(), ns.begin() + 12),
              (std::vector<uint8_t>{1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
    ns.fill(0xFF);
    ASSERT_EQ(tavoPassThrough(tavo, entry(0x06, 5, 0), ns.data(), 4096).result, 0);
    EXPECT_TRUE(std::all_of(ns.begin(), ns.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(StandinController, TavoAnswersDw0AndFailsTheInvocationWithTheStatusField) {
    standinLoadScenario(R"({"tavo": {"adapters": [{"name": "orvex-nvme0"}]}})");
    const uint64_t tavo = openTavo("orvex-nvme0").handle;
    std::array<uint8_t, 4096> buffer{};
    struct Row {
        std::array<uint8_t, 64> command;
        uint32_t length;
        int result;
        uint32_t answer;
    };
    const Row rows[] = {
        {entry(0x0A, 0, 0x07), 0, 0, 0x003F003F},
        {entry(0x06, 0, 1), 4096, 0, 0},
        {entry(0x80, 1, 0), 0, 0x0001, 0xCAFE}, // SC 01h
        {entry(0x02, 0, 0x7F | logDwords(512) << 16), 512, 0x0109, 0xCAFE}, // SCT 1, SC 09h
        {entry(0x06, 0, 1), 4095, 0x0004, 0xCAFE}, // the overrun answer
    };
    for (const auto& row : rows) {
        TavoPassThrough param{};
        std::memcpy(&param, row.command.data(), 64);
        param.dataAddress = reinterpret_cast<uintptr_t>(buffer.data());
        param.dataLength = row.length;
        uint32_t answer = 0xCAFE;
        EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(tavo, 0, 16, 2, &param, &answer), row.result);
        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(param.entryHead[2] | param.entryHead[3] << 8, 0x1234); // the command identifier stays
    }
    EXPECT_EQ(standinOverrunCount(), 1u);
}

TEST_F(StandinController, InjectedFailuresMatchOnTheCommand) {
    standinLoadScenario(R"({
      "inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0"}]},
      "failures": [
        {"driver": "inbox", "opcode": 6, "cns": 2, "result": 16},
        {"driver": "inbox", "nsid": 2, "cns": 0, "statusWord": "0x8003"},
        {"driver": "inbox", "logId": 2, "shortData": 100},
        {"driver": "inbox", "opcode": 10, "delayMs": 20}]})");
    adapter = openInbox("nvmeMgmt-nvmhba0").handle;
    std::vector<uint8_t> buffer(4096, 0xFF);
    EXPECT_EQ(inboxPassThrough(adapter, entry(0x06, 0, 2), buffer.data(), 4096).result, 16);
    EXPECT_EQ(inboxPassThrough(adapter, entry(0x06, 1, 2), buffer.data(), 4096).result, 16);
    EXPECT_EQ(inboxPassThrough(adapter, entry(0x06, 0, 1), buffer.data(), 4096).result, 0);
    EXPECT_EQ(inboxPassThrough(adapter, entry(0x06, 2, 0), buffer.data(), 4096).record.statusWord, 0x8003);
    EXPECT_EQ(inboxPassThrough(adapter, entry(0x06, 1, 0), buffer.data(), 4096).record.statusWord, 0);

    const auto smart = fixture("nvme_smart_log.bin");
    std::fill(buffer.begin(), buffer.end(), 0xFF);
    ASSERT_EQ(inboxPassThrough(adapter, entry(0x02, 0, 0x02 | logDwords(512) << 16), buffer.data(), 512).result, 0);
    EXPECT_TRUE(std::equal(smart.begin(), smart.begin() + 100, buffer.begin()));
    EXPECT_TRUE(std::all_of(buffer.begin() + 100, buffer.begin() + 512, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(buffer[512], 0xFF);

    // A delay within the record's timeout completes; a longer one times out at once, never late.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(inboxPassThrough(adapter, entry(0x0A, 0, 7), nullptr, 0, 1000000).result, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    standinLoadScenario(R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0"}]},
                            "failures": [{"opcode": 10, "delayMs": 2000}]})");
    adapter = openInbox("nvmeMgmt-nvmhba0").handle;
    start = std::chrono::steady_clock::now();
    const auto timedOut = inboxPassThrough(adapter, entry(0x0A, 0, 7), nullptr, 0, 1000000);
    EXPECT_EQ(timedOut.result, ETIMEDOUT);
    EXPECT_EQ(timedOut.record.dw0, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(journalOf("timeout").size(), 1u);
}

TEST_F(StandinController, TavoInjectedAnswerAndTimeout) {
    standinLoadScenario(R"({"tavo": {"adapters": [{"name": "orvex-nvme0"}]},
      "failures": [{"driver": "tavo", "adapter": "orvex-nvme0", "opcode": 6, "answer": 7},
                   {"driver": "tavo", "opcode": 2, "delayMs": 60001}]})");
    const uint64_t tavo = openTavo("orvex-nvme0").handle;
    std::vector<uint8_t> buffer(4096);
    const auto identify = tavoPassThrough(tavo, entry(0x06, 0, 1), buffer.data(), 4096);
    EXPECT_EQ(identify.result, 0);
    EXPECT_EQ(identify.answer, 7u);
    EXPECT_EQ(tavoPassThrough(tavo, entry(0x02, 0, 0x02 | logDwords(512) << 16), buffer.data(), 512).result, ETIMEDOUT);
}

TEST_F(StandinController, RegisteredHandlersAnswerFurtherOpcodesAndCnsValues) {
    standinRegisterOpcodeHandler(0xC2, [](const StandinRequest& request) {
        StandinCompletion completion;
        completion.dw0 = uint32_t(request.buffer.size());
        if (!request.buffer.empty()) request.buffer[0] = 0x5A;
        EXPECT_EQ(request.serial, "NVMESERIAL0001");
        EXPECT_EQ(request.adapter, "nvmeMgmt-nvmhba0");
        return completion;
    });
    standinRegisterIdentifyHandler(0x06, [](const StandinRequest&) {
        StandinCompletion completion;
        completion.statusCodeType = 2;
        completion.statusCode = 0x81;
        completion.doNotRetry = true;
        return completion;
    });
    std::vector<uint8_t> buffer(512);
    const auto vendor = inboxPassThrough(adapter, entry(0xC2, 0, 0), buffer.data(), 512);
    EXPECT_EQ(vendor.record.statusWord, 0);
    EXPECT_EQ(vendor.record.dw0, 512u);
    EXPECT_EQ(buffer[0], 0x5A);
    const auto cns6 = inboxPassThrough(adapter, entry(0x06, 0, 6), buffer.data(), 512);
    EXPECT_EQ(cns6.record.statusWord, 0x8000 | 2 << 9 | 0x81 << 1);
    standinClearHandlers();
    EXPECT_EQ(inboxPassThrough(adapter, entry(0xC2, 0, 0), buffer.data(), 512).sc(), 0x01);
}

} // namespace
} // namespace vmkmgmt_test

namespace vmkmgmt_test {
namespace {

std::vector<uint8_t> nsidList(std::initializer_list<uint32_t> ids) {
    std::vector<uint8_t> list(4096, 0);
    size_t at = 0;
    for (uint32_t id : ids) std::memcpy(&list[at], &id, 4), at += 4;
    return list;
}

TEST_F(StandinController, AnswersTheNamespaceAndControllerListsOfNamespaceManagement) {
    const auto ctrl = fixture("nvme_id_ctrl.bin");
    const uint16_t cntlid = uint16_t(ctrl[78] | ctrl[79] << 8);
    std::vector<uint8_t> oneController(4096, 0), capabilities(4096, 0), vector(4096, 0);
    oneController[0] = 1, oneController[2] = uint8_t(cntlid), oneController[3] = uint8_t(cntlid >> 8);
    capabilities[0] = uint8_t(cntlid), capabilities[1] = uint8_t(cntlid >> 8);
    vector[0] = 0x05;
    struct Row {
        const char* what;
        std::array<uint8_t, 64> command;
        uint8_t sc;
        std::vector<uint8_t> expected; // empty: not checked
    };
    const Row rows[] = {
        {"allocated list", entry(0x06, 0, 0x10), 0, nsidList({1, 2})},
        {"allocated list after 1", entry(0x06, 1, 0x10), 0, nsidList({2})},
        {"allocated namespace 1", entry(0x06, 1, 0x11), 0, fixture("nvme_id_ns1.bin")},
        {"allocated namespace 0", entry(0x06, 0, 0x11), 0x0B, {}},
        {"controllers of namespace 1", entry(0x06, 1, 0x12), 0, oneController},
        {"controllers of the subsystem", entry(0x06, 0, 0x13), 0, oneController},
        {"controllers from above its CNTLID", entry(0x06, 0, 0x13 | uint32_t(cntlid + 1) << 16), 0, nsidList({})},
        {"primary controller capabilities", entry(0x06, 0, 0x14), 0, capabilities},
        {"secondary controllers", entry(0x06, 0, 0x15), 0, nsidList({})},
        {"NVM set's allocated list", entry(0x06, 0, 0x1A, 0x00000000), 0, nsidList({1, 2})},
        {"zoned set's allocated list", entry(0x06, 0, 0x1A, 0x02000000), 0, nsidList({})},
        {"command set vectors", entry(0x06, 0, 0x1C), 0, vector},
        {"no granularity list", entry(0x06, 0, 0x16), 0x02, {}},
        {"no UUID List", entry(0x06, 0, 0x17), 0x02, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto buffer = withGuard(4096);
        const auto answer = inboxPassThrough(adapter, row.command, buffer.data(), 4096);
        ASSERT_EQ(answer.result, 0);
        EXPECT_EQ(answer.sct(), 0);
        EXPECT_EQ(answer.sc(), row.sc);
        EXPECT_TRUE(guardIntact(buffer));
        if (!row.expected.empty()) {
            EXPECT_TRUE(std::equal(row.expected.begin(), row.expected.end(), buffer.begin()));
        }
    }
    std::array<uint8_t, 4096> id{};
    ASSERT_EQ(inboxPassThrough(adapter, entry(0x06, 0, 1), id.data(), 4096).result, 0);
    EXPECT_EQ(id[97] & 0x02, 0); // no UUID List, no CTRATT bit 9
}

TEST_F(StandinController, ScenarioUuidListAndVendorLogsAnsweredOnlyUnderTheirIndex) {
    const std::string vendor = "4B4F5256-414E-5441-2D56-454E444F5231";
    standinLoadScenario(R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0", "controller": {
        "namespaceGranularity": {"attributes": 1, "descriptors": [{"size": 8, "capacity": 16}, {"size": 32}]},
        "uuids": ["00000000000000000000000000000001", "31524F444E45562D41544E4156524F4B", ")" +
                        vendor + R"("],
        "vendorLogs": [{"logId": 221, "uuid": ")" +
                        vendor + R"(", "text": "Marketing <name>"}]}}]}})");
    adapter = openInbox("nvmeMgmt-nvmhba0").handle;
    std::array<uint8_t, 4096> data{};
    ASSERT_EQ(inboxPassThrough(adapter, entry(0x06, 0, 1), data.data(), 4096).result, 0);
    EXPECT_EQ(data[97] & 0x02, 0x02); // CTRATT bit 9
    const auto list = inboxPassThrough(adapter, entry(0x06, 0, 0x17), data.data(), 4096);
    EXPECT_EQ(list.sc(), 0);
    EXPECT_EQ(hexOf(&data[32 + 16], 16), "00000000000000000000000000000001");
    EXPECT_EQ(hexOf(&data[96 + 16], 16), "4b4f5256414e54412d56454e444f5231");
    EXPECT_TRUE(std::all_of(data.begin() + 128, data.end(), [](uint8_t b) { return b == 0; }));
    ASSERT_EQ(inboxPassThrough(adapter, entry(0x06, 0, 0x16), data.data(), 4096).sc(), 0);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[31], 1); // two descriptors, 0-based
    EXPECT_EQ(data[32], 8);
    EXPECT_EQ(data[40], 16);
    EXPECT_EQ(data[48], 32);

    struct Row {
        uint32_t cdw14;
        uint8_t sct, sc;
    };
    for (const Row row : {Row{3, 0, 0}, Row{0x83, 0, 0}, Row{0, 1, 0x09}, Row{2, 1, 0x09}, Row{4, 1, 0x09}}) {
        SCOPED_TRACE(row.cdw14);
        auto buffer = withGuard(512);
        const auto answer = inboxPassThrough(
            adapter, entry(0x02, 0xFFFFFFFF, 0xDD | logDwords(512) << 16, 0, 0, 0, row.cdw14), buffer.data(), 512);
        EXPECT_EQ(answer.sct(), row.sct);
        EXPECT_EQ(answer.sc(), row.sc);
        EXPECT_TRUE(guardIntact(buffer));
        if (row.sc == 0) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "Marketing <name>");
            EXPECT_TRUE(std::all_of(buffer.begin() + 16, buffer.begin() + 512, [](uint8_t b) { return b == 0; }));
        }
    }
    // The standard logs stay where they were, whatever the index.
    auto buffer = withGuard(4096);
    EXPECT_EQ(
        inboxPassThrough(adapter, entry(0x02, 0, 0x05 | logDwords(4096) << 16, 0, 0, 0, 3), buffer.data(), 4096).sc(),
        0);
}

TEST_F(StandinController, MalformedUuidKeysAreRefusedWithTheReason) {
    const auto controller = [](const std::string& keys) {
        return R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0", "controller": {)" + keys + "}}]}}";
    };
    struct Row {
        std::string keys;
        const char* reason;
    };
    const Row rows[] = {
        {R"("uuids": ["0011"])", "is not 32 hexadecimal digits"},
        {R"("uuids": ["00112233445566778899AABBCCDDEEFX"])", "is not 32 hexadecimal digits"},
        {R"("uuids": ["00000000000000000000000000000000"])", "no zero UUID"},
        {R"("uuids": ["00112233445566778899AABBCCDDEEFF"], "vendorLogs": [{"logId": 221, "uuid": "00112233445566778899AABBCCDDEEFE"}])",
         "is not in the controller's \"uuids\""},
        {R"("vendorLogs": [{"logId": 221}])", "without \"logId\" or \"uuid\""},
        {R"("vendorLogs": [{"logId": 221, "uuid": "00112233445566778899AABBCCDDEEFF", "page": ""}])",
         "unknown key \"page\""},
        {R"("namespaceGranularity": {"descriptors": []})", "1 to 16 descriptors"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        try {
            standinLoadScenario(controller(row.keys));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(row.reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace vmkmgmt_test
