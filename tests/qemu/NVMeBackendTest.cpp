// The management stand-in's Linux back-end on the guest's real NVMe controller, driven through
// the kit's own management records: the bytes it moves against nvme-cli in the same boot, and
// what it refuses. The scenario names the emulated controller's serial and read-only opcodes only.
#include <fcntl.h>
#include <linux/nvme_ioctl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <regex>

#include <gtest/gtest.h>

#include "VmkMgmtStandinControl.h"
#include "VmkMgmtUser.h"
#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"
#include "zelt/core/ByteReader.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

namespace vrk::qemu {
namespace {

namespace records = zelt::connections::management::records;
using zelt::protocol_identifiers::nvme::ProtocolIdentifier;

// Scenario file names are appended to this directly, so it has to end in a slash.
const std::string scenarios = "/payload/scenarios/";

// Pairs what vmk_MgmtUserInit returned with the handle it wrote. The defaults read as "not
// opened": a result of -1 fails the callers' checks for 0, and a value of 0 tells TearDown that
// there is nothing to destroy.
struct Handle {
    uint64_t value = 0;
    int result = -1;
};

Handle openInterface(const std::string& name, const std::vector<records::CallbackDescriptor>& callbacks) {
    records::Signature signature;
    // This check is non-fatal, because a gtest ASSERT can't be used in a function that returns a
    // value. The init call below therefore still runs after a failed signature, and callers must
    // check result themselves.
    EXPECT_TRUE(records::makeSignature(signature, name, "VMware", callbacks.data(), uint32_t(callbacks.size())));
    Handle handle;
    handle.result = vmk_MgmtUserInit(&signature, 0, &handle.value);
    return handle;
}

Handle openDriver() {
    // The sizes declared for callback 16 have to agree with the buffers handed to it later: 4
    // bytes for the uint32_t count and 5120 for the adapter list.
    return openInterface("nvmeMgmt",
                         {records::makeDescriptor(16, 4, 5120, 1, 1), records::makeDescriptor(17, 4, 4, 0, 0)});
}
Handle openAdapter(const std::string& adapter) {
    // Callback 17 is the one passThrough invokes. Its declared sizes, 4 and 120, cover the
    // uint32_t and the pass-through record given there as its two parameters.
    return openInterface(adapter,
                         {records::makeDescriptor(16, 4, 208, 0, 1), records::makeDescriptor(17, 4, 120, 0, 2)});
}

// One admin command through the inbox pass-through callback.
struct Sent {
    // Whether the callback itself went through, which is separate from the controller's answer. A
    // command the controller rejects still gives 0 here and carries its error in
    // record.statusWord.
    int result = -1;
    records::InboxPassThrough record{};
};
Sent passThrough(uint64_t handle, uint8_t opcode, uint32_t nsid, uint32_t cdw10, uint32_t cdw11,
                 std::vector<uint8_t>& data) {
    // Builds the 64-byte NVMe submission entry by byte offset: opcode at 0, namespace id at 4,
    // CDW10 at 40 and CDW11 at 44. The memcpy calls write in host byte order, which matches the
    // entry's little-endian layout only on a little-endian guest.
    Sent sent;
    auto& r = sent.record;
    r.entry[0] = opcode;
    std::memcpy(&r.entry[4], &nsid, 4);
    std::memcpy(&r.entry[40], &cdw10, 4);
    std::memcpy(&r.entry[44], &cdw11, 4);
    // This field keeps only the low byte of the id, so 0xFFFFFFFF becomes 0xFF here while the
    // entry above holds the full 32 bits.
    r.namespaceId = uint8_t(nsid);
    r.readFlag = 1;
    r.dataLength = uint32_t(data.size());
    r.timeoutMicroseconds = 5'000'000;
    // The record carries only the buffer's address, so data must keep its storage until the invoke
    // returns. An empty vector gives a dataLength of 0, as the Format NVM test uses.
    r.dataAddress = reinterpret_cast<uintptr_t>(data.data());
    uint32_t one = 1;
    sent.result = vmk_MgmtUserCallbackInvokeInt(handle, 0, 17, 2, &one, &r);
    return sent;
}

std::vector<uint8_t> getLogPage(uint64_t handle, uint8_t logId, size_t bytes) {
    std::vector<uint8_t> data(bytes);
    // CDW10 takes the log id in its low byte and the dword count minus one from bit 16 up. Log
    // 0x01 with 64 bytes gives 64 / 4 - 1 = 15, hence 0x000F0001. bytes must be a non-zero
    // multiple of 4, since 0 would wrap the subtraction.
    const uint32_t cdw10 = logId | uint32_t(bytes / 4 - 1) << 16;
    const auto sent = passThrough(handle, 0x02, 0xFFFFFFFF, cdw10, 0, data);
    EXPECT_EQ(sent.result, 0);
    // Bit 0 of the status word is the phase tag and not part of the status, so it is shifted out
    // before the comparison.
    EXPECT_EQ(sent.record.statusWord >> 1, 0) << "log " << int(logId);
    return data;
}

class NVMeBackend : public ::testing::Test {
protected:
    void SetUp() override {
        vmkmgmt_standin::standinLoadScenario(readText(scenarios + "inbox-linux.json"));
        driver_ = openDriver();
        ASSERT_EQ(driver_.result, 0);
        adapter_ = openAdapter("nvme0");
        ASSERT_EQ(adapter_.result, 0);
    }
    void TearDown() override {
        // gtest runs TearDown even when an ASSERT in SetUp failed, so a handle that was never
        // opened is still 0 here and is skipped. The adapter goes first, the reverse of the
        // opening order.
        for (uint64_t h : {adapter_.value, driver_.value})
            if (h != 0) {
                EXPECT_EQ(vmk_MgmtUserDestroy(h), 0);
            }
        // Every handle destroyed once, no overrun.
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
        for (const auto& line : vmkmgmt_standin::standinJournal())
            EXPECT_EQ(line.find("\"overrun\""), std::string::npos) << line;
    }
    Handle driver_, adapter_;
};

TEST_F(NVMeBackend, ListsOnlyTheEmulatedController) {
    uint32_t count = 0;
    std::vector<uint8_t> list(5120);
    ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(driver_.value, 0, 16, 2, &count, list.data()), 0);
    ASSERT_EQ(count, 1u);
    // The first adapter's name starts 32 bytes into the list. The buffer starts out zeroed, so a
    // name shorter than its field ends in a NUL for the string comparison.
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[32]), "nvme0");
}

TEST_F(NVMeBackend, IdentifyAndLogsAreTheBytesNvmeCliReads) {
    // Identify Controller, decoded by the kit, against nvme id-ctrl.
    std::vector<uint8_t> controller(4096);
    // Opcode 0x06 is Identify and CDW10 carries the CNS value: 0x01 asks for the controller
    // structure, 0x02 further down for the active namespace list and 0x00 for one namespace.
    auto sent = passThrough(adapter_.value, 0x06, 0, 0x01, 0, controller);
    ASSERT_EQ(sent.result, 0);
    ASSERT_EQ(sent.record.statusWord, 0);
    zelt::core::AttributeCollection a;
    ProtocolIdentifier::setControllerAttributes(a, controller);
    const auto peer = readPeerJson("nvme_id_ctrl.json");
    // Kit attributes are strings, so the peer's numbers are turned into decimal text before they
    // are compared. The text helper trims the space padding that NVMe puts after serial, model and
    // firmware.
    const auto number = [&](const char* key) { return std::to_string(peer.as_object().at(key).to_number<int64_t>()); };
    const auto text = [&](const char* key) { return trimRight(std::string(peer.as_object().at(key).as_string())); };
    EXPECT_EQ(valueOf(a, "SerialNumber"), text("sn"));
    EXPECT_EQ(valueOf(a, "ModelNumber"), text("mn"));
    EXPECT_EQ(valueOf(a, "Firmware"), text("fr"));
    EXPECT_EQ(valueOf(a, "Orvex"), "<absent>"); // QEMU's PCI vendor id is not the maker's
    EXPECT_EQ(valueOf(a, "Korvanta"), "<absent>");
    // The namespace count NN is read straight from the raw structure, as a little-endian 32-bit
    // value at byte 516.
    EXPECT_EQ(number("nn"), std::to_string(zelt::core::le32(std::span<const uint8_t>(controller), 516)));

    // The active namespace list.
    std::vector<uint8_t> active(4096);
    // With namespace id 0 the controller lists the active ids above 0, in ascending order. The
    // 4096-byte reply holds up to 1024 four-byte ids, and the first zero ends the list.
    sent = passThrough(adapter_.value, 0x06, 0, 0x02, 0, active);
    ASSERT_EQ(sent.result, 0);
    std::vector<uint32_t> ids;
    for (size_t at = 0; at < active.size(); at += 4) {
        uint32_t id;
        std::memcpy(&id, &active[at], 4);
        if (id == 0) break;
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 5}));

    // Each namespace's size and sector size against nvme id-ns.
    for (uint32_t nsid : ids) {
        SCOPED_TRACE(nsid);
        std::vector<uint8_t> space(4096);
        sent = passThrough(adapter_.value, 0x06, nsid, 0x00, 0, space);
        ASSERT_EQ(sent.result, 0);
        zelt::core::AttributeCollection n;
        ProtocolIdentifier::setNamespaceAttributes(n, space);
        const auto ns = readPeerJson("nvme_id_ns" + std::to_string(nsid) + ".json").as_object();
        // NSZE counts blocks while the attribute names the last one, hence the minus one: 2048
        // blocks give a maximum LBA of 2047.
        EXPECT_EQ(valueOf(n, "MaximumLBA"), std::to_string(ns.at("nsze").to_number<int64_t>() - 1));
        // The low four bits of FLBAS index the table of LBA formats. The chosen entry's ds is a
        // power of two, so 9 means 512-byte sectors and 12 means 4096.
        const auto flbas = ns.at("flbas").to_number<int64_t>() & 0x0F;
        const auto lbads = ns.at("lbafs").as_array().at(size_t(flbas)).as_object().at("ds").to_number<int64_t>();
        EXPECT_EQ(valueOf(n, "SectorSize"), std::to_string(1LL << lbads));
    }

    // The error-information and firmware-slot logs, byte for byte.
    EXPECT_EQ(getLogPage(adapter_.value, 0x01, 64), readBytes(peerDirectory + "nvme_error_log.bin"));
    EXPECT_EQ(getLogPage(adapter_.value, 0x03, 512), readBytes(peerDirectory + "nvme_fw_log.bin"));
}

TEST_F(NVMeBackend, RefusedCnsGivesThePeersStatus) {
    std::vector<uint8_t> data(4096);
    const auto sent = passThrough(adapter_.value, 0x06, 0, 0xFF, 0, data);
    // The callback succeeds even though the command is rejected; the rejection is only visible in
    // statusWord.
    ASSERT_EQ(sent.result, 0);
    // The completion entry the record describes: its status word in DW3's upper half.
    std::vector<uint8_t> entry(16, 0);
    // Bytes 14 and 15 of a completion entry hold the status word in little-endian order. A word of
    // 0x8004 is stored as 0x04, 0x80.
    entry[14] = uint8_t(sent.record.statusWord);
    entry[15] = uint8_t(sent.record.statusWord >> 8);
    const auto status = zelt::protocol_results::nvme::ProtocolResult::decodeStatus(std::span<const uint8_t>(entry));
    std::smatch match;
    const std::string peer = readText(peerDirectory + "nvme_bad_cns.txt");
    ASSERT_TRUE(std::regex_search(peer, match, std::regex(R"(NVMe status: ([^:]+):.*\(0x([0-9a-fA-F]+)\))"))) << peer;
    EXPECT_EQ(status.getMessage(), match[1].str());
    // nvme-cli prints the 15-bit field without the phase tag, so the word is shifted first: 0x8004
    // >> 1 = 0x4002.
    EXPECT_EQ(unsigned(sent.record.statusWord >> 1), std::stoul(match[2].str(), nullptr, 16));
}

TEST_F(NVMeBackend, FormatNvmIsRefusedAndNeverReachesTheController) {
    // A pattern in namespace 1 (the emulated controller's, checked by its serial) that a format
    // would erase.
    ASSERT_EQ(trimRight(readText("/sys/class/nvme/nvme0/serial")), "NVMESERIAL0001");
    // The number in a block device's name need not equal the namespace id, so the node is found
    // through its nsid file in sysfs. nvme0n1 is used when no entry reports id 1.
    const std::string node = "/dev/" + [] {
        for (const auto& name : listDirectory("/sys/class/nvme/nvme0"))
            if (name.rfind("nvme0n", 0) == 0 && trimRight(readText("/sys/class/nvme/nvme0/" + name + "/nsid")) == "1")
                return name;
        return std::string("nvme0n1");
    }();
    std::vector<uint8_t> pattern(4096);
    // Multiplying by an odd number makes the bytes run 1, 14, 27 and so on through all 256 values
    // before repeating, so an erased block of one repeated value can't match.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 13 + 1);
    const off_t offset = 8 << 20;
    {
        // O_DIRECT bypasses the page cache, so the pattern goes to the device itself. It needs the
        // buffer, length and offset aligned, hence posix_memalign, 4096 bytes and an offset of 8
        // MiB.
        const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC | O_DIRECT);
        ASSERT_GE(fd, 0) << node;
        void* aligned = nullptr;
        ASSERT_EQ(::posix_memalign(&aligned, 4096, 4096), 0);
        std::memcpy(aligned, pattern.data(), 4096);
        EXPECT_EQ(::pwrite(fd, aligned, 4096, offset), 4096);
        ::free(aligned);
        ::close(fd);
    }
    std::vector<uint8_t> none;
    // Opcode 0x80 is Format NVM. Here the callback itself must fail, unlike the bad CNS above,
    // where only the controller's status showed the error.
    const auto sent = passThrough(adapter_.value, 0x80, 1, 0, 0, none);
    EXPECT_NE(sent.result, 0);
    // The journal must also hold a refusal for this opcode, written there in decimal (0x80 = 128).
    // That ties the failed call to the back-end's refusal rather than to some other error.
    bool refused = false;
    for (const auto& line : vmkmgmt_standin::standinJournal())
        refused = refused ||
                  (line.find("\"refusal\"") != std::string::npos && line.find("\"opcode\":128") != std::string::npos);
    EXPECT_TRUE(refused);

    // The second read is direct too. A cached read could return the old pattern even if the
    // namespace had been erased.
    const int fd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECT);
    ASSERT_GE(fd, 0);
    void* aligned = nullptr;
    ASSERT_EQ(::posix_memalign(&aligned, 4096, 4096), 0);
    EXPECT_EQ(::pread(fd, aligned, 4096, offset), 4096);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(aligned), static_cast<uint8_t*>(aligned) + 4096), pattern);
    ::free(aligned);
    ::close(fd);
}

} // namespace
} // namespace vrk::qemu

namespace vrk::qemu {
namespace {

// Not a check: the performance script runs it to give the back-end's cost per Identify against
// the same admin ioctl issued directly.
TEST(NVMeBackendCost, DISABLED_PerIdentifyAgainstTheBareIoctl) {
    // Rounds of each kind in turn, the fastest round of each kept: the guest is emulated and the
    // host may be busy, so single long runs are noisy.
    constexpr int commands = 200;
    constexpr int rounds = 10;
    // As a process that names the scenario in its environment and keeps no journal.
    ::setenv("VRK_VMKMGMT_SCENARIO", (scenarios + "inbox-linux.json").c_str(), 1);
    ::unsetenv("VRK_VMKMGMT_JOURNAL");
    // The reload reads the two variables set above, so it has to follow them and come before the
    // adapter is opened.
    vmkmgmt_standin::standinReloadFromEnvironment();
    const Handle adapter = openAdapter("nvme0");
    ASSERT_EQ(adapter.result, 0);
    std::vector<uint8_t> data(4096);
    // Gives the mean time of one command in microseconds: 200 commands that take 3000 us come to
    // 15.
    const auto time = [&](auto&& send) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < commands; ++i) send();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / commands;
    };
    const int fd = ::open("/dev/nvme0", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The starting value is larger than any real timing, so the first round replaces it.
    double backend = 1e18, bare = 1e18;
    for (int round = 0; round < rounds; ++round) {
        backend = std::min(backend, time([&] { passThrough(adapter.value, 0x06, 0, 0x01, 0, data); }));
        bare = std::min(bare, time([&] {
                            // The command is built inside the timed lambda, as passThrough builds
                            // its record on each call, so both sides include their setup.
                            // Zero-initialising it leaves the namespace id and the unused fields
                            // at 0.
                            nvme_admin_cmd command{};
                            command.opcode = 0x06;
                            command.cdw10 = 0x01;
                            command.addr = reinterpret_cast<uintptr_t>(data.data());
                            command.data_len = uint32_t(data.size());
                            ::ioctl(fd, NVME_IOCTL_ADMIN_CMD, &command);
                        }));
    }
    ::close(fd);
    EXPECT_EQ(vmk_MgmtUserDestroy(adapter.value), 0);
    // The two minimums may come from different rounds, so the overhead is the difference of the
    // best cases and not of a matched pair.
    std::printf("perf: identify through the back-end %.1f us, bare ioctl %.1f us, overhead %.1f us per command\n",
                backend, bare, backend - bare);
}

} // namespace
} // namespace vrk::qemu
