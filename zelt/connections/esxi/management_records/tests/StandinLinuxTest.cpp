// The Linux back-end, through its seams: a fake sysfs listing, device nodes that are /dev/null or
// plain files, and an ioctl that records the request. It never reaches a drive of this machine.

#include <cerrno>
#include <filesystem>
#include <linux/nvme_ioctl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "StandinTestSupport.h"

namespace vmkmgmt_test {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary tree that stands for sysfs and the device directory, and an ioctl
// hook in place of the kernel. A pass-through call goes through the simulated library to the hook,
// which copies the request into calls, fills the data buffer and answers with reply. Tests then
// compare the recorded request and the returned record with what they sent.
class StandinLinux : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vmkmgmt-linux-" + std::to_string(getpid()));
        // A tree left by an earlier process with the same id would make create_symlink throw.
        fs::remove_all(root);
        // nvme-subsys0 repeats the serial of nvme0, so only its name can keep it out of the list.
        // nvme10 checks that numbers of more than one digit are accepted.
        for (const auto& [name, serial] : std::vector<std::pair<std::string, std::string>>{{"nvme0", "SER-A"},
                                                                                           {"nvme1", "SER-B"},
                                                                                           {"nvme2", "SER-C"},
                                                                                           {"nvme-subsys0", "SER-A"},
                                                                                           {"nvme10", "SER-D"}}) {
            fs::create_directories(root / "sys" / name);
            // The padding and newline mean the serial has to be trimmed before it is compared with
            // the scenario's list.
            std::ofstream(root / "sys" / name / "serial") << serial << "          \n";
        }
        fs::create_directories(root / "dev");
        // /dev/null is a character device that can be opened without any drive, which is what the
        // check on opening needs.
        for (const char* name : {"nvme0", "nvme2", "nvme10"}) fs::create_symlink("/dev/null", root / "dev" / name);
        std::ofstream(root / "dev" / "nvme1") << "not a device";
        calls.clear();
        standinSetLinuxSeams((root / "sys").string(), (root / "dev").string(),
                             [this](int fd, unsigned long request, void* command) {
                                 EXPECT_GE(fd, 0);
                                 EXPECT_EQ(request, (unsigned long)NVME_IOCTL_ADMIN_CMD);
                                 auto* cmd = static_cast<nvme_passthru_cmd*>(command);
                                 calls.push_back(*cmd);
                                 // Fills data_len bytes at the address given, so a request let
                                 // through with a wrong length would write past the caller's
                                 // buffer.
                                 if (cmd->data_len > 0 && cmd->addr != 0)
                                     std::memset(reinterpret_cast<void*>(uintptr_t(cmd->addr)), 0x3C, cmd->data_len);
                                 cmd->result = 0xABCD0123;
                                 // Follows the ioctl convention: a system error is -1 with errno
                                 // set, while zero or a positive value is returned as it is.
                                 if (reply < 0) errno = -reply;
                                 return reply < 0 ? -1 : reply;
                             });
    }
    void TearDown() override {
        for (uint64_t handle : standinOpenHandles()) vmk_MgmtUserDestroy(handle);
        // The hook captures this, so it must be dropped before the fixture goes away. Handles are
        // destroyed first, while the seams they were opened through are still in place.
        standinSetLinuxSeams("", "", nullptr);
        standinLoadScenario("");
        fs::remove_all(root);
    }
    fs::path root;
    std::vector<nvme_passthru_cmd> calls;
    // What the hook answers: 0 for success, a positive NVMe status, or a negated errno such as
    // -EIO.
    int reply = 0;
};

TEST_F(StandinLinux, ListsOnlyControllersWhoseSerialIsListedAndOpensCharacterDevices) {
    standinLoadScenario(R"({"inbox": {"backend": "linux", "serials": ["SER-A", "SER-B", "SER-D"]}})");
    const auto driver = openInterface("nvmeMgmt", "VMware", inboxDriverCallbacks());
    uint32_t count = 0;
    std::vector<uint8_t> list(5120);
    ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(driver.handle, 0, 16, 2, &count, list.data()), 0);
    // nvme0, nvme1 and nvme10. nvme2 has an unlisted serial, and nvme1 is listed although its node
    // is a plain file, because the node is checked only on opening.
    ASSERT_EQ(count, 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[32]), "nvme0");
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[112]), "nvme1");
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[192]), "nvme10");
    EXPECT_EQ(openInbox("nvme0").result, 0);
    EXPECT_EQ(openInbox("nvme1").result, ENODEV); // a plain file, not a character device
    EXPECT_NE(journalOf("init").back().at("reason").as_string().find("not a character device"), std::string::npos);
    EXPECT_NE(openInbox("nvme2").result, 0); // not listed
}

TEST_F(StandinLinux, InboxRequestCarriesTheEntryAndMapsTheCompletion) {
    standinLoadScenario(R"({"inbox": {"backend": "linux", "serials": ["SER-A"]}})");
    const uint64_t handle = openInbox("nvme0").handle;
    ASSERT_NE(handle, 0u);
    // The dword count is zero-based and sits in the upper half of CDW10: 512 / 4 - 1 = 127 = 0x7F,
    // which gives 0x007F0002 with the low half.
    auto command = entry(0x02, 0xFFFFFFFF, 0x02 | (512 / 4 - 1) << 16, 0, 0x10, 0x20);
    // Each byte holds its own offset, so a swapped or shifted dword would show. Bytes 08 09 0A 0B
    // read as little-endian give 0x0B0A0908.
    for (int i = 8; i < 16; ++i) command[i] = uint8_t(i); // CDW2, CDW3
    for (int i = 56; i < 64; ++i) command[i] = uint8_t(i); // CDW14, CDW15
    std::vector<uint8_t> buffer(512);
    reply = 0x4000 | 0x0100 | 0x09; // do not retry, SCT 1, SC 09h
    const auto answer = inboxPassThrough(handle, command, buffer.data(), 512, 7500000);
    ASSERT_EQ(answer.result, 0);
    ASSERT_EQ(calls.size(), 1u);
    const auto& c = calls[0];
    EXPECT_EQ(c.opcode, 0x02);
    EXPECT_EQ(c.flags, 0);
    EXPECT_EQ(c.nsid, 0xFFFFFFFFu);
    EXPECT_EQ(c.cdw2, 0x0B0A0908u);
    EXPECT_EQ(c.cdw3, 0x0F0E0D0Cu);
    EXPECT_EQ(c.metadata, 0u);
    EXPECT_EQ(c.metadata_len, 0u);
    EXPECT_EQ(c.addr, reinterpret_cast<uintptr_t>(buffer.data()));
    EXPECT_EQ(c.data_len, 512u);
    EXPECT_EQ(c.cdw10, 0x007F0002u);
    EXPECT_EQ(c.cdw12, 0x10u);
    EXPECT_EQ(c.cdw13, 0x20u);
    EXPECT_EQ(c.cdw14, 0x3B3A3938u);
    EXPECT_EQ(c.cdw15, 0x3F3E3D3Cu);
    EXPECT_EQ(c.timeout_ms, 7500u);
    // The record keeps the status one bit higher, above the phase tag, which stays 0: 0x4109
    // becomes 0x8212.
    EXPECT_EQ(answer.record.statusWord, uint16_t(reply << 1));
    EXPECT_EQ(answer.record.dw0, 0xABCD0123u);
    EXPECT_EQ(answer.record.dw1, 0u);
    EXPECT_EQ(answer.record.dw2, 0u);
    EXPECT_EQ(answer.record.commandId, 0u);
    // A system error becomes the result of the invocation itself. The NVMe status above left the
    // result at 0 and showed only in the record.
    reply = -EIO;
    EXPECT_EQ(inboxPassThrough(handle, command, buffer.data(), 512).result, EIO);
}

TEST_F(StandinLinux, TimeoutIsTheRecordsMicrosecondsOverAThousandCutTo32Bits) {
    standinLoadScenario(R"({"inbox": {"backend": "linux", "serials": ["SER-A"]}})");
    const uint64_t handle = openInbox("nvme0").handle;
    // The division comes before the cut to 32 bits. For the largest input, cutting first would
    // give 4294967 instead of 1271310319. The fourth row divides to 1000 * 2^32 + 3, of which 3
    // remains.
    const std::pair<uint64_t, uint32_t> rows[] = {
        {0, 0}, {999, 0}, {5000000, 5000}, {1000000ull << 32 | 3000, 3}, {~0ull, uint32_t(~0ull / 1000)}};
    std::vector<uint8_t> buffer(4096);
    for (const auto& [microseconds, milliseconds] : rows) {
        SCOPED_TRACE(microseconds);
        calls.clear();
        ASSERT_EQ(inboxPassThrough(handle, entry(0x06, 0, 1), buffer.data(), 4096, microseconds).result, 0);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].timeout_ms, milliseconds);
    }
}

TEST_F(StandinLinux, GetFeaturesGoesThroughAPageAlignedBounceBuffer) {
    standinLoadScenario(R"({"inbox": {"backend": "linux", "serials": ["SER-A"]}})");
    const uint64_t handle = openInbox("nvme0").handle;
    // The 16 extra bytes are a guard. The hook fills all 4096 bytes of the bounce buffer, but only
    // the 100 the caller asked for may be copied back.
    std::vector<uint8_t> buffer(100 + 16, 0x11);
    ASSERT_EQ(inboxPassThrough(handle, entry(0x0A, 0, 0x0C), buffer.data(), 100).result, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].addr, reinterpret_cast<uintptr_t>(buffer.data()));
    EXPECT_EQ(calls[0].addr % 4096, 0u);
    EXPECT_EQ(calls[0].data_len, 4096u);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 100, [](uint8_t b) { return b == 0x3C; }));
    EXPECT_TRUE(std::all_of(buffer.begin() + 100, buffer.end(), [](uint8_t b) { return b == 0x11; }));
}

TEST_F(StandinLinux, RefusesWhatIsNotAllowedBeforeTheKernelSeesIt) {
    // The opcodes are decimal here: 128 is 0x80, 24 is 0x18 and 9 is 0x09. Naming an opcode is not
    // enough for one that changes the drive, which also needs consent for its serial.
    standinLoadScenario(R"({"inbox": {"backend": "linux", "serials": ["SER-A", "SER-B"],
                                      "opcodes": [128, 24, 9], "consent": ["SER-B"]}})");
    const uint64_t handle = openInbox("nvme0").handle; // SER-A: no consent
    std::vector<uint8_t> buffer(8192);
    struct Row {
        const char* what;
        std::array<uint8_t, 64> command;
        uint32_t length;
        bool reaches;
    };
    auto fused = entry(0x06, 0, 1);
    fused[1] = 0x40;
    auto metadata = entry(0x06, 0, 1);
    metadata[16] = 1;
    // The log page rows sit on either side of the buffer size: a count of 2047 means 2048 dwords,
    // or 8192 bytes, and one more makes 8196. The row above the cap asks for 2^32 dwords, a number
    // that wraps to 0 in 32 bits. Its stated length is far beyond the real buffer, so it must be
    // stopped before the hook writes.
    const Row rows[] = {
        {"identify", entry(0x06, 0, 1), 4096, true},
        {"identify under 4096", entry(0x06, 0, 1), 4095, false},
        {"log page within the buffer", entry(0x02, 0, 0x02 | (8192 / 4 - 1) << 16), 8192, true},
        {"log page beyond the buffer", entry(0x02, 0, 0x02 | (8196 / 4 - 1) << 16), 8192, false},
        {"log page above the cap", entry(0x02, 0, 0x02 | 0xFFFF0000u, 0xFFFF), 0xFFFFFFFF, false},
        {"fused or PSDT", fused, 4096, false},
        {"metadata pointer", metadata, 4096, false},
        {"not named: 0x0C", entry(0x0C, 0, 0), 0, false},
        {"named, not changing: 0x18 keep alive", entry(0x18, 0, 0), 0, true},
        {"named, changing, no consent: format", entry(0x80, 1, 0), 0, false},
        {"named, changing, no consent: set features", entry(0x09, 0, 7), 0, false},
        {"not named: sanitize", entry(0x84, 0, 0), 0, false},
        {"not named: vendor specific", entry(0xC0, 0, 0), 0, false},
        {"aliased I/O write (delete I/O SQ)", entry(0x01, 1, 0), 512, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Requests pile up in calls over the rows, so only the difference counts for this one.
        const size_t before = calls.size();
        const auto answer = inboxPassThrough(handle, row.command, buffer.data(), row.length);
        EXPECT_EQ(calls.size() - before, row.reaches ? 1u : 0u);
        EXPECT_EQ(answer.result != 0, !row.reaches);
        if (!row.reaches) {
            EXPECT_EQ(journalOf("refusal").back().at("opcode").to_number<int>(), row.command[0]);
        }
    }
}

TEST_F(StandinLinux, ConsentForOneSerialAndTheTavoRoad) {
    // No padding this time, so a bare serial has to match as well.
    std::ofstream(root / "sys" / "nvme1" / "serial") << "SER-B\n";
    // create_symlink does not replace an existing file, so the plain one goes first.
    fs::remove(root / "dev" / "nvme1");
    fs::create_symlink("/dev/null", root / "dev" / "nvme1");
    standinLoadScenario(R"({"tavo": {"backend": "linux", "serials": ["SER-A", "SER-B"],
                                     "opcodes": [128], "consent": ["SER-B"]}})");
    const uint64_t a = openTavo("nvme0").handle;
    const uint64_t b = openTavo("nvme1").handle;
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    std::vector<uint8_t> buffer(4096);
    // Both drives share the opcode list and differ only in consent, so the refusal is decided by
    // serial.
    EXPECT_EQ(tavoPassThrough(a, entry(0x80, 1, 0), nullptr, 0).result, EPERM);
    EXPECT_TRUE(calls.empty());
    reply = 0;
    const auto formatted = tavoPassThrough(b, entry(0x80, 1, 0), nullptr, 0);
    EXPECT_EQ(formatted.result, 0);
    EXPECT_EQ(formatted.answer, 0xABCD0123u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].timeout_ms, 0u); // the kernel's default
    reply = 0x0002;
    // On this road the NVMe status is the result of the invocation itself, whereas the inbox
    // record carries it in a separate field.
    EXPECT_EQ(tavoPassThrough(b, entry(0x06, 0, 1), buffer.data(), 4096).result, 0x0002);
    EXPECT_EQ(calls[1].addr, reinterpret_cast<uintptr_t>(buffer.data()));
    EXPECT_EQ(calls[1].data_len, 4096u);
}

} // namespace
} // namespace vmkmgmt_test
