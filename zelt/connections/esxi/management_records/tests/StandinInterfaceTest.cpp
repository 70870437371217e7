// The simulated library's interfaces: which signatures it accepts or refuses and why, the adapter
// lists, the invocation rules, handles and the journal.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "StandinTestSupport.h"

namespace vmkmgmt_test {
namespace {

// Every test drives one process-wide simulator: the scenario, the open handles and the journal are
// shared state reached through the standin functions. A test loads a scenario, opens an interface
// with a signature, invokes callbacks on the handle it gets, and reads the journal to learn what
// the library saw. The empty scenario in SetUp restores the default inventory, so a test that
// needs other adapters loads its own first.
class StandinInterface : public ::testing::Test {
protected:
    void SetUp() override { standinLoadScenario(""); }
    void TearDown() override {
        // Handles survive a change of scenario, so the next SetUp would not close them. Destroying
        // them here also covers tests that stop early on a failed ASSERT.
        for (uint64_t handle : standinOpenHandles()) vmk_MgmtUserDestroy(handle);
    }
};

TEST_F(StandinInterface, AcceptsTheFourInterfacesAndJournalsTheSignatureBytes) {
    // Both drivers must be present and list the adapters by name, because two rows below open
    // adapters and an unlisted name is refused.
    standinLoadScenario(R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0"}]},
                            "tavo": {"adapters": [{"name": "orvex-nvme0"}]}})");
    struct Row {
        const char* name;
        const char* vendor;
        // Owns the descriptors that the signature only points to, so the row has to outlive the
        // init call.
        std::vector<CallbackDescriptor> callbacks;
        const char* interface;
    };
    const Row rows[] = {
        {"nvmeMgmt", "VMware", inboxDriverCallbacks(), "inbox driver"},
        {"orvex-nvme", "orvex-nvme", tavoDriverCallbacks(), "TAVO driver"},
        {"nvmeMgmt-nvmhba0", "VMware", inboxAdapterCallbacks(), "inbox adapter"},
        {"orvex-nvme0", "orvex-nvme", tavoAdapterCallbacks(), "TAVO adapter"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.interface);
        Signature signature;
        ASSERT_TRUE(
            makeSignature(signature, row.name, row.vendor, row.callbacks.data(), uint32_t(row.callbacks.size())));
        uint64_t handle = 0;
        ASSERT_EQ(vmk_MgmtUserInit(&signature, 0, &handle), 0);
        EXPECT_NE(handle, 0u);
        // Kept in a local because the next line takes a reference into it.
        const auto inits = journalOf("init");
        const auto& last = inits.back();
        EXPECT_EQ(last.at("interface").as_string(), row.interface);
        EXPECT_TRUE(last.at("accepted").as_bool());
        EXPECT_EQ(last.at("handle").to_number<uint64_t>(), handle);
        // Byte for byte: the signature, then its descriptors.
        const std::string expected =
            hexOf(&signature, sizeof signature) + ":" + hexOf(row.callbacks.data(), row.callbacks.size() * 64);
        EXPECT_EQ(last.at("signature").as_string(), expected);
    }
}

// Each row starts from a valid two-descriptor adapter signature and applies one edit, so the
// reason in the journal can only come from that edit.
TEST_F(StandinInterface, RefusesEachKindOfMalformedSignatureAndLeavesTheHandle) {
    using Edit = std::function<void(Signature&, std::vector<CallbackDescriptor>&)>;
    struct Row {
        const char* what;
        Edit edit;
        const char* reason; // what the journal's reason begins with
    };
    // Reasons count descriptors from 0 but parameters from 1: changing d[1].parameterSizes[1] is
    // reported as "descriptor 1: parameter 2 size". A slot past the declared parameter count, such
    // as parameterSizes[2], is reported as reserved instead, so unused slots must stay zero.
    const Row rows[] = {
        {"revision", [](Signature& s, auto&) { s.revision = 0x02000000; }, "wrong revision"},
        {"unknown name", [](Signature& s, auto&) { std::strcpy(s.name, "nvmeMgmt-nvmhba9"); }, "unknown name"},
        {"unknown vendor", [](Signature& s, auto&) { std::strcpy(s.vendor, "VMWare"); }, "unknown vendor"},
        {"name without NUL", [](Signature& s, auto&) { std::memset(s.name, 'n', 32); }, "name without a NUL"},
        {"vendor without NUL", [](Signature& s, auto&) { std::memset(s.vendor, 'V', 32); }, "vendor without a NUL"},
        {"descriptor count", [](Signature& s, auto&) { s.callbackCount = 1; }, "descriptor count"},
        {"no descriptor array", [](Signature& s, auto&) { s.callbacks = 0; }, "no descriptor array"},
        {"location", [](auto&, auto& d) { d[1].location = 0; }, "descriptor 1: location"},
        {"callback function", [](auto&, auto& d) { d[0].callbackFunction = 0x1000; },
         "descriptor 0: callback function"},
        {"synchronous", [](auto&, auto& d) { d[0].synchronous = 0; }, "descriptor 0: synchronous"},
        {"parameter count", [](auto&, auto& d) { d[1].parameterCount = 3; }, "descriptor 1: parameter count"},
        {"size", [](auto&, auto& d) { d[1].parameterSizes[1] = 119; }, "descriptor 1: parameter 2 size"},
        {"type code", [](auto&, auto& d) { d[1].parameterTypes[1] = 1; }, "descriptor 1: parameter 2 type code"},
        {"id", [](auto&, auto& d) { d[0].callbackId = 18; }, "descriptor 0: callback id"},
        {"order of descriptors", [](auto&, auto& d) { std::swap(d[0], d[1]); }, "descriptor 0: callback id"},
        {"bytes 4-7", [](auto&, auto& d) { d[0].reserved0[3] = 1; }, "descriptor 0: reserved"},
        {"bytes 18-19", [](auto&, auto& d) { d[1].reserved1[0] = 1; }, "descriptor 1: reserved"},
        {"bytes 52-55", [](auto&, auto& d) { d[1].reserved2[2] = 1; }, "descriptor 1: reserved"},
        {"size beyond the count", [](auto&, auto& d) { d[0].parameterSizes[2] = 4; }, "descriptor 0: reserved"},
        {"type beyond the count", [](auto&, auto& d) { d[0].parameterTypes[3] = 1; }, "descriptor 0: reserved"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Built anew for each row, or the edits of earlier rows would pile up and hide the one
        // under test.
        auto callbacks = inboxAdapterCallbacks();
        Signature signature;
        ASSERT_TRUE(makeSignature(signature, "nvmeMgmt-nvmhba0", "VMware", callbacks.data(), 2));
        // The signature holds the address of the vector's data, so changes to the elements are
        // seen by the library. An edit must not resize the vector, because reallocation would
        // leave that address stale.
        row.edit(signature, callbacks);
        // A non-zero marker tells a handle that was left alone from one that was set to 0 on
        // failure.
        uint64_t handle = 0xDEADBEEF;
        EXPECT_NE(vmk_MgmtUserInit(&signature, 0, &handle), 0);
        EXPECT_EQ(handle, 0xDEADBEEFu);
        const auto last = journalOf("init").back();
        EXPECT_FALSE(last.at("accepted").as_bool());
        // rfind with position 0 matches only at the start, so it is a prefix test. The journal may
        // go on with details, as in "descriptor count 2 is not 1" for the prefix "descriptor
        // count".
        EXPECT_EQ(std::string(last.at("reason").as_string()).rfind(row.reason, 0), 0u) << last.at("reason");
        // The signature is 80 bytes, so its hex takes the first 160 characters. The descriptors
        // after it are not compared, since one row has no descriptor array to read.
        EXPECT_EQ(std::string(last.at("signature").as_string()).substr(0, 160), hexOf(&signature, sizeof signature));
    }
    // A count larger than the array the kit built: refused before any descriptor is read, so the
    // bytes after the one descriptor are never touched (AddressSanitizer would see it).
    standinLoadScenario(R"({"tavo": {"adapters": [{"name": "orvex-nvme0"}]}})");
    auto one = std::make_unique<CallbackDescriptor>(makeDescriptor(16, 72, 4, 0, 1));
    Signature signature;
    ASSERT_TRUE(makeSignature(signature, "orvex-nvme0", "orvex-nvme", one.get(), 2));
    uint64_t handle = 0;
    EXPECT_NE(vmk_MgmtUserInit(&signature, 0, &handle), 0);
    // The message gives the claimed count first and the required one second: this interface takes
    // one descriptor, while the inbox adapter above takes two.
    EXPECT_EQ(journalOf("init").back().at("reason").as_string(), "descriptor count 2 is not 1");
    // Open handles outlast a scenario change, so this also proves that none of the rows above left
    // a handle behind.
    EXPECT_TRUE(standinOpenHandles().empty());
}

TEST_F(StandinInterface, DefaultInventoryListsTheTwoInboxAdaptersAndNoTavoDriver) {
    const auto driver = openInterface("nvmeMgmt", "VMware", inboxDriverCallbacks());
    ASSERT_EQ(driver.result, 0);
    uint32_t count = 0;
    // Filled with 0xEE so that the zero checks below prove the library wrote those bytes. The size
    // is that of a full list for either driver: 64 entries of 80 bytes or 256 entries of 20 bytes.
    std::vector<uint8_t> list(5120, 0xEE);
    ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(driver.handle, 0, 16, 2, &count, list.data()), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[32]), "nvmeMgmt-nvmhba0");
    // Inbox entries are 80 bytes with the name at offset 32, so the second name starts at 112.
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[80 + 32]), "nvmeMgmt-nvmhba1");
    EXPECT_TRUE(std::all_of(list.begin(), list.begin() + 32, [](uint8_t b) { return b == 0; }));
    // Two entries end at byte 160. The unused rest of the list must be cleared, not left as the
    // caller had it.
    EXPECT_TRUE(std::all_of(list.begin() + 160, list.end(), [](uint8_t b) { return b == 0; }));
    // Callback 17 is declared but no driver runs it.
    uint32_t a = 0, b = 0;
    EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(driver.handle, 0, 17, 2, &a, &b), 0);
    EXPECT_EQ(vmk_MgmtUserDestroy(driver.handle), 0);
    // The same signature is accepted when the scenario has a TAVO driver, so this refusal comes
    // from the inventory and not from the signature.
    EXPECT_NE(openInterface("orvex-nvme", "orvex-nvme", tavoDriverCallbacks()).result, 0);
    EXPECT_EQ(journalOf("init").back().at("reason").as_string(), "TAVO driver absent");
}

TEST_F(StandinInterface, ListsKeepScenarioOrderCountsNamesWithoutNulAndBlankNames) {
    // "count" replaces the number reported to the caller without changing the entries: here 100 is
    // reported for three adapters. It lets tests present a driver whose count cannot be believed.
    standinLoadScenario(R"({
      "inbox": {"count": 100, "adapters": [{"name": "b"}, {"name": "   "}, {"name": "nvmeMgmt-nvmhba7", "noNul": true}]},
      "tavo": {"count": -1, "adapters": [{"name": "orvex-nvme3"}, {"name": "ABCDEFGHIJKLMNOPQRST", "noNul": true}]}})");
    uint32_t count = 0;
    std::vector<uint8_t> list(5120);
    const auto inbox = openInterface("nvmeMgmt", "VMware", inboxDriverCallbacks());
    ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(inbox.handle, 0, 16, 2, &count, list.data()), 0);
    EXPECT_EQ(count, 100u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[32]), "b");
    // A blank name still takes up an entry, so the adapters after it keep their positions.
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[80 + 32]), "   ");
    // The name fills its whole field (bytes 32-79 of the entry) with no NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[160 + 32]), 48),
              "nvmeMgmt-nvmhba7" + std::string(32, ' '));
    const auto tavo = openInterface("orvex-nvme", "orvex-nvme", tavoDriverCallbacks());
    ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(tavo.handle, 0, 17, 2, &count, list.data()), 0);
    // The scenario's -1 is stored as 0xFFFFFFFF in the unsigned parameter, and reading it as
    // signed gives -1 back.
    EXPECT_EQ(int32_t(count), -1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[0]), "orvex-nvme3");
    // TAVO entries are 20 bytes and hold the name from offset 0. The 20 letters fill bytes 20 to
    // 39 with no room for a NUL, so the text is compared by length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[20]), 20), "ABCDEFGHIJKLMNOPQRST");
    // Byte 40 is where a third entry would begin. It must be zero, or a reader would run on from
    // the unterminated name before it.
    EXPECT_EQ(list[40], 0);
    // A name listed without its NUL cannot be opened: no signature can carry it as listed.
    EXPECT_NE(openInbox("nvmeMgmt-nvmhba7").result, 0);
    // Opening depends on the name being listed, not on its shape, so even "b" works.
    EXPECT_EQ(openInbox("b").result, 0);
}

TEST_F(StandinInterface, ListsHoldAtMostTheirCapacityAndCountEveryAdapter) {
    struct Row {
        const char* driver;
        size_t adapters, capacity, entrySize, nameOffset;
    };
    // Each driver gets more adapters than its list can hold, 70 against 64 and 300 against 256.
    // Capacity times entry size is 5120 in both rows.
    const Row rows[] = {{"inbox", 70, 64, 80, 32}, {"tavo", 300, 256, 20, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.driver);
        std::string adapters;
        // The names carry their index, so the entry found in the last slot shows which adapter was
        // put there.
        for (size_t i = 0; i < row.adapters; ++i)
            adapters += std::string(i ? "," : "") + R"({"name": "a)" + std::to_string(i) + R"(", "noNul": true})";
        standinLoadScenario(std::string(R"({")") + row.driver + R"(": {"adapters": [)" + adapters + "]}}");
        const bool inbox = std::string(row.driver) == "inbox";
        const auto driver = inbox ? openInterface("nvmeMgmt", "VMware", inboxDriverCallbacks())
                                  : openInterface("orvex-nvme", "orvex-nvme", tavoDriverCallbacks());
        uint32_t count = 0;
        auto list = std::make_unique<std::array<uint8_t, 5120>>(); // exactly the list: a write past it is caught
        ASSERT_EQ(vmk_MgmtUserCallbackInvokeInt(driver.handle, 0, inbox ? 16 : 17, 2, &count, list->data()), 0);
        // The count is of the adapters present, not of the entries written: 70 is reported
        // although 64 fit. A caller must cap it before walking the list.
        EXPECT_EQ(count, row.adapters);
        // Offset of the name in the last entry: 63 * 80 + 32 = 5072 for inbox, 255 * 20 + 0 = 5100
        // for TAVO. The names expected there are "a63" and "a255".
        const size_t last = (row.capacity - 1) * row.entrySize + row.nameOffset;
        const std::string name = "a" + std::to_string(row.capacity - 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(list->data() + last), name.size()), name);
        // Names marked noNul are padded with spaces to the end of their field, and the last field
        // ends with the list (5072 + 48 and 5100 + 20 are both 5120). A space here shows that the
        // last entry was written in full.
        EXPECT_EQ((*list)[5119], ' ');
    }
}

TEST_F(StandinInterface, InvocationsFailOnBadHandlesCountsAndParameters) {
    const auto adapter = openInbox("nvmeMgmt-nvmhba0");
    ASSERT_EQ(adapter.result, 0);
    // Opened and destroyed so that its handle was once valid. The library must tell it from a
    // handle it never issued, and gives each a reason of its own.
    const auto destroyed = openInbox("nvmeMgmt-nvmhba1");
    ASSERT_EQ(vmk_MgmtUserDestroy(destroyed.handle), 0);
    InboxPassThrough record{};
    // Parameters are passed by address, so the value 2 needs a variable of its own for the
    // "parameter 1 is not 1" row.
    uint32_t one = 1, two = 2;
    // The calls are stored and run later, one per loop pass, so the newest refusal in the journal
    // belongs to the row being checked. The lambdas capture by reference and rely on the locals
    // above staying alive.
    struct Row {
        const char* what;
        std::function<int()> call;
        const char* reason;
    };
    const Row rows[] = {
        {"handle 0", [&] { return vmk_MgmtUserCallbackInvokeInt(0, 0, 17, 2, &one, &record); }, "handle 0"},
        {"unknown handle", [&] { return vmk_MgmtUserCallbackInvokeInt(adapter.handle + 100, 0, 17, 2, &one, &record); },
         "unknown handle"},
        {"destroyed handle", [&] { return vmk_MgmtUserCallbackInvokeInt(destroyed.handle, 0, 17, 2, &one, &record); },
         "destroyed handle"},
        {"one parameter", [&] { return vmk_MgmtUserCallbackInvokeInt(adapter.handle, 0, 17, 1, &one); },
         "parameter count is not 2"},
        {"three parameters",
         [&] { return vmk_MgmtUserCallbackInvokeInt(adapter.handle, 0, 17, 3, &one, &record, &one); },
         "parameter count is not 2"},
        {"undeclared callback", [&] { return vmk_MgmtUserCallbackInvokeInt(adapter.handle, 0, 18, 2, &one, &record); },
         "callback not declared by the interface"},
        {"parameter 1 not 1", [&] { return vmk_MgmtUserCallbackInvokeInt(adapter.handle, 0, 17, 2, &two, &record); },
         "parameter 1 is not 1"},
        {"null parameter", [&] { return vmk_MgmtUserCallbackInvokeInt(adapter.handle, 0, 17, 2, &one, nullptr); },
         "null parameter"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_NE(row.call(), 0);
        EXPECT_EQ(journalOf("refusal").back().at("reason").as_string(), row.reason);
    }
    // Callback 16 of an adapter is declared and never run.
    uint8_t big[208] = {};
    // The handle, count and parameters are all valid here, so the result comes from the callback
    // itself, and the exact code is required.
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(adapter.handle, 0, 16, 2, &one, big), ENOTSUP);
}

TEST_F(StandinInterface, HandlesAreUniqueNeverReusedAndDestroyedOnce) {
    std::vector<uint64_t> seen;
    for (int i = 0; i < 4; ++i) {
        // The two adapters alternate, and each handle is destroyed before the next open. That is
        // the moment when a reused number would show up in seen.
        const auto opened = openInbox(i % 2 ? "nvmeMgmt-nvmhba1" : "nvmeMgmt-nvmhba0");
        ASSERT_EQ(opened.result, 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), opened.handle), 0);
        seen.push_back(opened.handle);
        EXPECT_EQ(standinOpenHandles(), std::vector<uint64_t>{opened.handle});
        EXPECT_EQ(vmk_MgmtUserDestroy(opened.handle), 0);
    }
    EXPECT_TRUE(standinOpenHandles().empty());
    // An older handle is chosen rather than the latest, so the library has to remember more than
    // the last one it destroyed.
    EXPECT_NE(vmk_MgmtUserDestroy(seen[2]), 0);
    EXPECT_NE(vmk_MgmtUserDestroy(0), 0);
    // The two refused destroys, of seen[2] and of 0, are journaled as errors. The "destroy" events
    // below therefore stay at the four that succeeded.
    const auto errors = journalOf("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].at("reason").as_string(), "second destroy");
    EXPECT_EQ(errors[0].at("handle").to_number<uint64_t>(), seen[2]);
    EXPECT_EQ(journalOf("destroy").size(), 4u);
    // Handles of an earlier scenario stay open until destroyed but can no longer be used.
    const auto old = openInbox("nvmeMgmt-nvmhba0");
    standinLoadScenario("");
    EXPECT_EQ(standinOpenHandles(), std::vector<uint64_t>{old.handle});
    std::array<uint8_t, 4096> buffer{};
    // The handle is still listed as open, yet using it fails with EBADF because the adapter behind
    // it belonged to the replaced scenario.
    EXPECT_EQ(inboxPassThrough(old.handle, entry(0x06, 0, 1), buffer.data(), 4096).result, EBADF);
}

TEST_F(StandinInterface, NoDriversRefusesTheDriverAndProbeNames) {
    std::ifstream file(std::string(VMKMGMT_STANDIN_SCENARIOS) + "/no_drivers.json");
    // If the file could not be read, the text would be empty and select the default inventory.
    // That has an inbox driver, so the first check in the loop would fail rather than pass by
    // accident.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The built-in helper and the shipped file must give the same result, so both go through the
    // same checks.
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile);
        fromFile ? standinLoadScenario(text) : standinLoadNoDrivers();
        EXPECT_NE(openInterface("nvmeMgmt", "VMware", inboxDriverCallbacks()).result, 0);
        EXPECT_NE(openInterface("orvex-nvme", "orvex-nvme", tavoDriverCallbacks()).result, 0);
        EXPECT_NE(openInbox("orvex-nvme0").result, 0);
        EXPECT_NE(openTavo("orvex-nvme0").result, 0);
        // Four in each pass, not eight after the second: loading a scenario also starts the
        // in-memory journal afresh.
        EXPECT_EQ(journalOf("init").size(), 4u);
    }
}

TEST_F(StandinInterface, ShippedScenarioFilesLoad) {
    // The Linux guest's scenario lists nothing here: its sysfs seam is an empty directory.
    const auto empty = std::filesystem::temp_directory_path() / ("vmkmgmt-empty-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    // The stub fails every request and both roots are an empty directory, so loading a scenario
    // with the Linux back-end cannot touch a device of this machine.
    standinSetLinuxSeams(empty.string(), empty.string(), [](int, unsigned long, void*) { return -1; });
    // The directory is walked rather than listed by name, so a scenario added later is covered
    // without changing the test.
    for (const auto& file : std::filesystem::directory_iterator(VMKMGMT_STANDIN_SCENARIOS)) {
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream in(file.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NO_THROW(standinLoadScenario(text));
    }
    // The seams are global, so they are reset before the directory they point to is removed.
    standinSetLinuxSeams("", "", nullptr);
    std::filesystem::remove_all(empty);
}

TEST_F(StandinInterface, MalformedScenariosAreRefusedWithTheReason) {
    // Misspelled keys must be refused, since ignoring "inbx" would quietly run some other
    // inventory. The limits are tested just past their edge where that is simple: a serial of 21
    // characters against 20, an opcode of 256 against one byte.
    const std::pair<const char*, const char*> rows[] = {
        {"{", "not JSON"},
        {"[]", "the root is not an object"},
        {R"({"inbx": {}})", "unknown key \"inbx\""},
        {R"({"inbox": {"adapters": [{"name": "a", "controler": {}}]}})", "unknown key \"controler\""},
        {R"({"inbox": {"adapters": [{"name": "a", "controller": {"serial": "123456789012345678901"}}]}})",
         "serial is longer than 20 bytes"},
        {R"({"tavo": {"adapters": [{"name": "orvex-nvme-adapter-000"}]}})", "adapter name longer than its list entry"},
        {R"({"inbox": {"adapters": [{"name": "a", "controller": {"namespaces": [{"nsid": 2}, {"nsid": 1}]}}]}})",
         "namespaces are not in ascending NSID order"},
        {R"({"failures": [{"driver": "sata"}]})", "driver is \"inbox\" or \"tavo\""},
        {R"({"failures": [{"result": 0}]})", "an injected invocation result is not 0"},
        {R"({"failures": [{"callback": "-1"}]})", "callback is not a non-negative number"},
        {R"({"failures": [{"opcode": 256}]})", "opcode is too large"},
        {R"({"inbox": {"backend": "windows"}})", "the only back-end is \"linux\""},
        {R"({"inbox": {"adapters": 3}})", "a value of the wrong kind"},
    };
    for (const auto& [text, reason] : rows) {
        SCOPED_TRACE(text);
        try {
            standinLoadScenario(text);
            // Reached only when no exception was thrown. Any exception other than runtime_error
            // leaves the test body, and the framework reports it as a failure.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(StandinInterface, InjectedInitAndListFailures) {
    // Each failure entry applies only where its keys match. The first names one adapter, so
    // nvmhba0 still opens. The second names a driver and a callback and is used up after one call.
    standinLoadScenario(R"({
      "inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0"}, {"name": "nvmeMgmt-nvmhba1"}]},
      "tavo": {"adapters": []},
      "failures": [{"driver": "inbox", "adapter": "nvmeMgmt-nvmhba1", "initResult": 195887105},
                   {"driver": "tavo", "callback": 17, "result": 5, "times": 1}]})");
    EXPECT_EQ(openInbox("nvmeMgmt-nvmhba0").result, 0);
    EXPECT_EQ(openInbox("nvmeMgmt-nvmhba1").result, 195887105);
    EXPECT_EQ(journalOf("init").back().at("reason").as_string(), "injected");
    const auto tavo = openInterface("orvex-nvme", "orvex-nvme", tavoDriverCallbacks());
    // 7 and the 0xEE fill are markers that show whether the failed call wrote to either parameter.
    uint32_t count = 7;
    std::vector<uint8_t> list(5120, 0xEE);
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(tavo.handle, 0, 17, 2, &count, list.data()), 5);
    EXPECT_EQ(count, 7u); // a failed invocation writes nothing
    EXPECT_EQ(list[0], 0xEE);
    // "times": 1 — the second request answers the (empty) list.
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(tavo.handle, 0, 17, 2, &count, list.data()), 0);
    EXPECT_EQ(count, 0u);
}

TEST_F(StandinInterface, JournalRecordsInvocationBytesAndGoesToTheNamedFile) {
    const auto adapter = openInbox("nvmeMgmt-nvmhba0");
    std::array<uint8_t, 4096> buffer{};
    const auto answer = inboxPassThrough(adapter.handle, entry(0x06, 0, 1), buffer.data(), 4096);
    ASSERT_EQ(answer.result, 0);
    const auto invoke = journalOf("invoke").back();
    EXPECT_EQ(invoke.at("handle").to_number<uint64_t>(), adapter.handle);
    EXPECT_EQ(invoke.at("callback").to_number<uint64_t>(), 17u);
    EXPECT_EQ(invoke.at("result").to_number<int>(), 0);
    // "before" and "after" hold one hex string per parameter, in memory order. The count 1
    // therefore reads 01000000, and index 1 below is the pass-through record as the call left it.
    EXPECT_EQ(invoke.at("before").as_array()[0].as_string(), "01000000");
    EXPECT_EQ(invoke.at("after").as_array()[1].as_string(), hexOf(&answer.record, sizeof answer.record));

    // A process that starts with the variables set reads the scenario file and appends to the journal.
    const auto dir = std::filesystem::temp_directory_path() / ("vmkmgmt-journal-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "scenario.json") << R"({"tavo": {"adapters": [{"name": "orvex-nvme0"}]}})"; }
    // The environment belongs to the whole process, so both variables are removed again at the end
    // of the test. The reload stands for a fresh start of the process.
    setenv("VRK_VMKMGMT_SCENARIO", (dir / "scenario.json").c_str(), 1);
    setenv("VRK_VMKMGMT_JOURNAL", (dir / "journal.jsonl").c_str(), 1);
    standinReloadFromEnvironment();
    const auto tavo = openTavo("orvex-nvme0");
    EXPECT_EQ(tavo.result, 0);
    // The file lists only a TAVO adapter, so this refusal shows that the default inventory is no
    // longer in use.
    EXPECT_NE(openInbox("nvmeMgmt-nvmhba0").result, 0);
    EXPECT_EQ(vmk_MgmtUserDestroy(tavo.handle), 0);
    // A scenario file that cannot be read refuses every init rather than running the default.
    setenv("VRK_VMKMGMT_SCENARIO", (dir / "missing.json").c_str(), 1);
    standinReloadFromEnvironment();
    EXPECT_NE(openInbox("nvmeMgmt-nvmhba0").result, 0);
    unsetenv("VRK_VMKMGMT_SCENARIO");
    unsetenv("VRK_VMKMGMT_JOURNAL");
    // Without this reload the unreadable scenario would stay in force after the variables are
    // gone.
    standinReloadFromEnvironment();

    std::ifstream file(dir / "journal.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(file, line);)
        events.push_back(std::string(boost::json::parse(line).at("event").as_string()));
    // In order: the accepted TAVO init, the refused inbox init, the destroy, the error for the
    // missing scenario file, and the init refused because of it. The calls made before the
    // variables were set do not appear.
    EXPECT_EQ(events, (std::vector<std::string>{"init", "init", "destroy", "error", "init"}));
    std::filesystem::remove_all(dir);
}

TEST_F(StandinInterface, JournalFileEndsWithTheHandlesAProcessLeftOpen) {
    const auto path = std::filesystem::temp_directory_path() / ("vmkmgmt-exit-" + std::to_string(getpid()) + ".jsonl");
    std::filesystem::remove(path);
    // The line under test is written when a process ends, so a child has to do the work and exit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child only, so the parent's environment and journal do not change.
        setenv("VRK_VMKMGMT_JOURNAL", path.c_str(), 1);
        standinReloadFromEnvironment();
        const auto kept = openInbox("nvmeMgmt-nvmhba0");
        vmk_MgmtUserDestroy(openInbox("nvmeMgmt-nvmhba1").handle);
        // std::exit runs the exit handlers and static destructors, which _exit would skip. A
        // failed expectation in the child would not reach the parent, so the outcome travels in
        // the exit code.
        std::exit(kept.result == 0 ? 0 : 1);
    }
    int status = 0;
    // The parent has to wait for the child to end before it reads the file, or the last line might
    // not be there yet.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream file(path);
    std::vector<boost::json::object> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(boost::json::parse(line).as_object());
    // Two inits, one destroy and the exit line. The first init is the handle that was kept, and it
    // must be the only one in openHandles.
    ASSERT_EQ(lines.size(), 4u);
    const uint64_t kept = lines[0].at("handle").to_number<uint64_t>();
    EXPECT_EQ(lines[3].at("event").as_string(), "exit");
    EXPECT_EQ(lines[3].at("openHandles").as_array(), boost::json::array{kept});
    std::filesystem::remove(path);
}

} // namespace
} // namespace vmkmgmt_test
