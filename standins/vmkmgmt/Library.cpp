// The simulated management library: one global state (scenario, sessions, journal) behind the
// three C operations. Handles are unique, non-zero and never reused; every init, invocation,
// destroy, overrun and refusal is journaled.

#include <boost/json.hpp>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "Library.h"
#include "include/VmkMgmtUser.h"
#include "zelt/core/ByteReader.h"

namespace vmkmgmt_standin {
namespace {

namespace json = boost::json;
using zelt::core::le16;
using zelt::core::le32;
using zelt::core::le64;

// Both list layouts fill the same buffer exactly: 64 entries of 80 bytes and 256 entries of 20
// bytes are each 5120 bytes. A change to an entry size or a capacity must keep its product within
// listSize, which writeList clears in one go.
constexpr size_t inboxListEntry = 80;
constexpr size_t inboxListEntries = 64;
constexpr size_t tavoListEntry = 20;
constexpr size_t tavoListEntries = 256;
constexpr size_t listSize = 5120;
// What a driver waits for a command when the record gives no timeout (and always on TAVO).
constexpr uint64_t driverDefaultTimeoutMs = 60000;

const char* kindName(InterfaceKind kind) {
    switch (kind) {
    case InterfaceKind::InboxDriver:
        return "inbox driver";
    case InterfaceKind::TavoDriver:
        return "TAVO driver";
    case InterfaceKind::InboxAdapter:
        return "inbox adapter";
    case InterfaceKind::TavoAdapter:
        return "TAVO adapter";
    }
    // Reached only for a value outside the enumerators, since each case above returns.
    return "";
}

DriverKind driverOf(InterfaceKind kind) {
    return kind == InterfaceKind::InboxDriver || kind == InterfaceKind::InboxAdapter ? DriverKind::Inbox
                                                                                     : DriverKind::Tavo;
}

// Packs the completion into the NVMe status field without the phase bit: code in bits 0-7, type in
// 8-10, retry delay in 11-12, more in 13, do-not-retry in 14. Type 1 with code 0x09 gives 0x109.
// Zero means success, which tavoPassThrough relies on.
uint32_t statusField(const StandinCompletion& c) {
    return uint32_t(c.statusCode) | uint32_t(c.statusCodeType & 7) << 8 | uint32_t(c.retryDelay & 3) << 11 |
           uint32_t(c.more) << 13 | uint32_t(c.doNotRetry) << 14;
}

} // namespace

// The instance is created on first use, and its mutex guards everything in it. The exported
// operations take the lock, and the helpers in this file expect it to be held already.
State& state() {
    static State* instance = new State(); // never destroyed: destroy calls may come from static destructors
    return *instance;
}

// The seams live inside the state, so the same mutex covers them.
Seams& seams() { return state().seams; }

// Two lowercase digits per byte, high half first: the bytes 0x0A 0xFF become "0aff".
std::string hex(const uint8_t* bytes, size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(2 * count, '0');
    for (size_t i = 0; i < count; ++i) text[2 * i] = digits[bytes[i] >> 4], text[2 * i + 1] = digits[bytes[i] & 15];
    return text;
}

// The two sinks are independent: memory is written only while recording is on, the file whenever
// it is open. Flushing after each line keeps what was journaled even if the process then ends
// abnormally.
void journalWrite(const std::string& line) {
    State& s = state();
    if (s.recording) s.journal.push_back(line);
    if (s.journalFile != nullptr) {
        std::fputs(line.c_str(), s.journalFile);
        std::fputc('\n', s.journalFile);
        std::fflush(s.journalFile);
    }
}

namespace {

// Callers ask this before they build costly entries such as hex dumps, so that nothing is
// formatted when no sink would take it.
bool journaling() { return state().recording || state().journalFile != nullptr; }

void journal(const json::object& entry) {
    if (journaling()) journalWrite(json::serialize(entry));
}

// The journal file's last line: the handles a process left open when it ended.
void journalOpenHandlesAtExit() {
    // Runs from atexit, outside any library call, so it has to take the lock itself.
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.journalFile == nullptr) return;
    json::array open;
    for (const auto& [handle, session] : s.sessions) open.push_back(handle);
    journal({{"event", "exit"}, {"openHandles", std::move(open)}});
}

void openJournalFile() {
    State& s = state();
    const char* path = std::getenv("VRK_VMKMGMT_JOURNAL");
    // An open file is kept, so a load() after the first use goes on appending to the same journal.
    // An unset or empty variable means no file.
    if (s.journalFile != nullptr || path == nullptr || *path == '\0') return;
    s.journalFile = std::fopen(path, "ae"); // append, close-on-exec
    // The static initializer runs once per process, so a journal reopened by
    // reloadFromEnvironment() does not register a second exit line.
    static const bool registered = std::atexit(journalOpenHandlesAtExit) == 0;
    (void)registered;
}

// The first time the library is used: the scenario and journal the environment names.
void ensureLoaded() {
    // Expects the mutex to be held. The flag is set before the work starts, so a scenario that
    // failed to load is not tried again on the next call; only reloadFromEnvironment() clears the
    // flag.
    State& s = state();
    if (s.loaded) return;
    s.loaded = true;
    // The journal is opened before the scenario is read so that a load error can be written to it.
    openJournalFile();
    const char* path = std::getenv("VRK_VMKMGMT_SCENARIO");
    if (path == nullptr || *path == '\0') {
        s.scenario = defaultScenario();
        return;
    }
    try {
        std::ifstream file(path);
        if (!file) throw std::runtime_error(std::string("scenario: cannot read ") + path);
        std::stringstream text;
        text << file.rdbuf();
        s.scenario = parseScenario(text.str());
    } catch (const std::exception& error) {
        // A broken scenario must not run as the default inventory: every init is refused.
        s.loadError = error.what();
        // The error text kept above is what init() checks and gives as its reason; the empty
        // inventory only stands behind it.
        s.scenario = noDriversScenario();
        journal({{"event", "error"}, {"reason", s.loadError}});
    }
}

const Driver& driver(const Scenario& scenario, DriverKind kind) {
    return kind == DriverKind::Inbox ? scenario.inbox : scenario.tavo;
}

// The first injected failure that matches and still applies; its use is counted.
Failure* matchFailure(bool forInit, DriverKind kind, const std::string& name, uint64_t callback, const uint8_t* entry) {
    // Rules are tried in their listed order and an unset field matches anything. A rule with an
    // initResult applies to init only, the others to invocations only. The pointer returned leads
    // into the current scenario, so it must not be kept past a load.
    for (auto& f : state().scenario.failures) {
        if (f.remaining == 0 || f.initResult.has_value() != forInit) continue;
        if (f.driver && *f.driver != kind) continue;
        if (f.adapter && *f.adapter != name) continue;
        if (!forInit) {
            if (f.callback && *f.callback != callback) continue;
            // A list call has no submission entry, so a rule that names any command field cannot
            // match it. This check also keeps the lines below from reading through a null pointer.
            const bool commandMatcher = f.opcode || f.cns || f.nsid || f.logId;
            if (commandMatcher && entry == nullptr) continue;
            if (f.opcode && entry[0] != *f.opcode) continue;
            // CNS and log identifier share byte 40 of the entry, so each is compared only under
            // its own opcode: 0x06 for Identify, 0x02 for Get Log Page.
            if (f.cns && (entry[0] != 0x06 || entry[40] != *f.cns)) continue;
            if (f.logId && (entry[0] != 0x02 || entry[40] != *f.logId)) continue;
            if (f.nsid && le32(std::span<const uint8_t>(entry, 64), 4) != *f.nsid) continue;
        }
        // A negative count is never lowered and so applies without limit. A rule with 2 left
        // serves two matches; the third call passes it by and may reach a later rule.
        if (f.remaining > 0) --f.remaining;
        return &f;
    }
    return nullptr;
}

// Fills the caller's list buffer and count for the driver the session belongs to. An inbox name
// starts 32 bytes into its entry and has 48 bytes of room, so the second name lies at offset 112;
// a TAVO name takes the whole 20-byte entry.
int writeList(const Session& session, uint8_t* countOut, uint8_t* list) {
    const bool inbox = session.kind == InterfaceKind::InboxDriver;
    const Driver& d = driver(state().scenario, inbox ? DriverKind::Inbox : DriverKind::Tavo);
    const size_t entrySize = inbox ? inboxListEntry : tavoListEntry;
    const size_t nameOffset = inbox ? 32 : 0;
    const size_t capacity = inbox ? inboxListEntries : tavoListEntries;
    std::memset(list, 0, listSize);
    for (size_t i = 0; i < d.adapters.size() && i < capacity; ++i) {
        const Adapter& a = d.adapters[i];
        uint8_t* field = list + i * entrySize + nameOffset;
        const size_t width = entrySize - nameOffset;
        // The buffer is already zeroed, so a shorter name normally ends in NUL. Filling the field
        // with spaces first leaves it with no terminator.
        if (a.noNul) std::memset(field, ' ', width);
        std::memcpy(field, a.name.data(), a.name.size());
    }
    // The scenario may state a count of its own, so the number reported can differ from the
    // entries written.
    putLe<uint32_t>(countOut, uint32_t(d.count.value_or(int64_t(d.adapters.size()))));
    return 0;
}

// The common form to which both drivers' records are reduced before runCommand. The entry and the
// buffer are borrowed and must outlive the call.
struct PassThrough {
    std::span<const uint8_t, 64> entry;
    uint8_t* buffer;
    uint32_t length;
    uint64_t timeoutMs; // 0: the record gives none (always so on TAVO)
};

// Runs one command on the adapter's controller (simulated or real) with the injected failures.
int runCommand(Session& session, uint64_t callback, const PassThrough& command, StandinCompletion& completion,
               const Failure*& failure) {
    // Returns non-zero when the invocation itself fails, and the completion is then not to be
    // used. A command that the drive rejects still returns 0, with the error in the completion's
    // status. The matched failure is handed back because some of its effects are applied by the
    // caller, when it writes its answer.
    State& s = state();
    const DriverKind kind = driverOf(session.kind);
    const Driver& d = driver(s.scenario, kind);
    const Adapter& adapter = d.adapters[session.adapter];
    // Checked before a failure is matched, so a refused command does not use up an injected one.
    if (command.length > 0 && command.buffer == nullptr) {
        journal({{"event", "refusal"}, {"handle", session.handle}, {"reason", "data length without a buffer"}});
        return EFAULT;
    }
    failure = matchFailure(false, kind, session.name, callback, command.entry.data());
    if (failure && failure->delayMs) {
        // A delay equal to the timeout still completes. With no timeout given, 60000 ms is slept
        // through and 60001 ms gives ETIMEDOUT at once, without sleeping.
        const uint64_t timeoutMs = command.timeoutMs == 0 ? driverDefaultTimeoutMs : command.timeoutMs;
        if (*failure->delayMs > timeoutMs) {
            // The driver gives up before the drive answers; the command never completes late.
            journal({{"event", "timeout"},
                     {"handle", session.handle},
                     {"delayMs", *failure->delayMs},
                     {"timeoutMs", timeoutMs}});
            return ETIMEDOUT;
        }
        // The sleep happens with the library's mutex held, so calls on other handles wait for it
        // as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(*failure->delayMs));
    }
    // Comes after the delay, so one rule can make a command both slow and failing. The command
    // does not reach the controller.
    if (failure && failure->invokeResult) return *failure->invokeResult;

    // With a real device the function returns inside this branch, so the overrun count and the
    // shortened data further down concern the simulated controller only.
    if (d.linuxBackend.enabled) {
        const LinuxOutcome outcome =
            linuxPassThrough(session.fd, adapter, d.linuxBackend, command.entry, command.buffer, command.length,
                             uint32_t(command.timeoutMs)); // cut to 32 bits; 0 is the kernel's default
        if (!outcome.refusal.empty())
            journal({{"event", "refusal"},
                     {"handle", session.handle},
                     {"opcode", command.entry[0]},
                     {"reason", outcome.refusal}});
        if (outcome.invokeResult != 0) return outcome.invokeResult;
        completion.dw0 = outcome.result;
        // The reverse of statusField: 0x4109 splits into code 0x09, type 1 and do-not-retry set.
        completion.statusCode = outcome.status & 0xFF;
        completion.statusCodeType = (outcome.status >> 8) & 7;
        completion.retryDelay = (outcome.status >> 11) & 3;
        completion.more = (outcome.status >> 13) & 1;
        completion.doNotRetry = (outcome.status >> 14) & 1;
        return 0;
    }
    // A handler registered by a test is called from in here, while the mutex is held.
    completion = executeOnController(*adapter.controller, adapter.name, command.entry,
                                     std::span<uint8_t>(command.buffer, command.length));
    // The invocation still succeeds; the caller sees the overrun as status code 0x04, while the
    // counter and journal let a test detect it.
    if (completion.overrun) {
        ++s.overruns;
        journal({{"event", "overrun"},
                 {"handle", session.handle},
                 {"adapter", adapter.name},
                 {"opcode", command.entry[0]},
                 {"length", command.length}});
    }
    // Keeps the leading bytes and clears the rest without touching the status: a value of 512 on a
    // 4096-byte transfer zeroes the last 3584 bytes.
    if (failure && failure->shortData && *failure->shortData < command.length)
        std::memset(command.buffer + *failure->shortData, 0, command.length - *failure->shortData);
    return 0;
}

// The 120-byte record is both input and output. The submission entry is in bytes 0-63, the
// completion goes to 64-79, and byte 80 repeats the namespace, followed by the length at 88, the
// timeout in microseconds at 96 and the buffer address at 104.
int inboxPassThrough(Session& session, const uint8_t* first, uint8_t* record) {
    const std::span<const uint8_t> r(record, 120);
    if (le32(std::span<const uint8_t>(first, 4), 0) != 1) {
        journal({{"event", "refusal"}, {"handle", session.handle}, {"reason", "parameter 1 is not 1"}});
        return EINVAL;
    }
    std::array<uint8_t, 64> entry;
    std::memcpy(entry.data(), record, 64);
    const uint32_t nsid = le32(r, 4);
    // Only the low byte can be compared, so namespace 0x101 agrees with a byte of 1. A mismatch is
    // journaled and the command runs all the same.
    if (record[80] != (nsid & 0xFF))
        journal({{"event", "nsidMismatch"}, {"handle", session.handle}, {"nsid", nsid}, {"namespaceByte", record[80]}});
    const uint64_t timeoutUs = le64(r, 96);
    // The timeout is cut to whole milliseconds: 2500 microseconds become 2.
    const PassThrough command{entry, reinterpret_cast<uint8_t*>(le64(r, 104)), le32(r, 88), timeoutUs / 1000};
    StandinCompletion completion;
    const Failure* failure = nullptr;
    // On failure the function returns before anything is written, so the completion bytes keep
    // what the caller put there.
    if (const int result = runCommand(session, 17, command, completion, failure); result != 0) return result;
    const bool real = driver(state().scenario, DriverKind::Inbox).linuxBackend.enabled;
    putLe<uint32_t>(record + 64, completion.dw0);
    putLe<uint32_t>(record + 68, real ? 0 : completion.dw1);
    putLe<uint32_t>(record + 72, 0);
    putLe<uint16_t>(record + 76, real ? 0 : le16(r, 2)); // the simulated driver echoes the command identifier
    // The shift makes room for the phase bit, which stays 0: status 0x109 is written as 0x212.
    uint16_t statusWord = uint16_t(statusField(completion) << 1);
    // An injected word replaces the whole field as it stands, phase bit included, so it has to be
    // given already shifted.
    if (failure && failure->statusWord) statusWord = *failure->statusWord;
    putLe<uint16_t>(record + 78, statusWord);
    return 0;
}

// This record carries the buffer address at byte 24 and the length at byte 36, both inside the 64
// bytes copied as the submission entry. It has no timeout, hence the 0.
int tavoPassThrough(Session& session, uint8_t* entry, uint8_t* answer) {
    const std::span<const uint8_t> e(entry, 72);
    std::array<uint8_t, 64> submission;
    std::memcpy(submission.data(), entry, 64);
    const PassThrough command{submission, reinterpret_cast<uint8_t*>(le64(e, 24)), le32(e, 36), 0};
    StandinCompletion completion;
    const Failure* failure = nullptr;
    if (const int result = runCommand(session, 16, command, completion, failure); result != 0) return result;
    // The completion carries no status on this road: a failed command fails the invocation.
    if (const uint32_t status = statusField(completion); status != 0) return int(status);
    // An injected answer takes the place of the completion's first dword only when the command
    // succeeded.
    putLe<uint32_t>(answer, failure && failure->answer ? *failure->answer : completion.dw0);
    return 0; // bytes 2-3 (the command identifier) stay as the caller wrote them
}

int invoke(uint64_t handle, uint64_t callback, int count, void* first, void* second) {
    State& s = state();
    // Logs the reason and passes the code through, so that each check below can refuse in one
    // statement.
    const auto refuse = [&](int code, const char* why) {
        journal({{"event", "refusal"}, {"handle", handle}, {"callback", callback}, {"reason", why}, {"result", code}});
        return code;
    };
    if (handle == 0) return refuse(EINVAL, "handle 0");
    const auto it = s.sessions.find(handle);
    // Handles are handed out in rising order, so one below nextHandle that is no longer in the map
    // must have been destroyed.
    if (it == s.sessions.end()) return refuse(EBADF, handle < s.nextHandle ? "destroyed handle" : "unknown handle");
    Session& session = it->second;
    // The session holds an index into the adapters of the scenario it was opened under. After a
    // load that index could name another adapter or none, so the handle is turned away before it
    // is used.
    if (session.generation != s.generation) return refuse(EBADF, "handle of an earlier scenario");
    if (count != 2) return refuse(EINVAL, "parameter count is not 2");
    if (first == nullptr || second == nullptr) return refuse(EFAULT, "null parameter");
    // Only callbacks declared for this kind of interface pass, and the declaration also gives the
    // two parameter sizes that the hex dumps read.
    const DeclaredCallback* declared = nullptr;
    for (const auto& c : declaredCallbacks(session.kind))
        if (c.id == callback) declared = &c;
    if (declared == nullptr) return refuse(EINVAL, "callback not declared by the interface");

    auto* p1 = static_cast<uint8_t*>(first);
    auto* p2 = static_cast<uint8_t*>(second);
    // Taken once, so that the dumps before and after the call are either both made or both left
    // out.
    const bool log = journaling();
    json::object entry;
    if (log) {
        entry = {{"event", "invoke"},
                 {"handle", handle},
                 {"interface", kindName(session.kind)},
                 {"name", session.name},
                 {"callback", callback}};
        // Has to be dumped before the call, because the drivers write their answers into the same
        // memory.
        entry["before"] =
            json::array{json::string(hex(p1, declared->sizes[0])), json::string(hex(p2, declared->sizes[1]))};
    }
    int result = ENOTSUP; // declared, but no simulated driver runs it
    // The two drivers use the same numbers the other way round: 16 lists on the inbox driver and
    // passes through on a TAVO adapter, 17 lists on the TAVO driver and passes through on an inbox
    // adapter. The number alone therefore never decides; the kind does too.
    const bool list = (session.kind == InterfaceKind::InboxDriver && callback == 16) ||
                      (session.kind == InterfaceKind::TavoDriver && callback == 17);
    if (list) {
        const Failure* f = matchFailure(false, driverOf(session.kind), session.name, callback, nullptr);
        // A matching rule without an invokeResult is still counted as used, and the list is
        // written as usual.
        result = f && f->invokeResult ? *f->invokeResult : writeList(session, p1, p2);
    } else if (session.kind == InterfaceKind::InboxAdapter && callback == 17) {
        result = inboxPassThrough(session, p1, p2);
    } else if (session.kind == InterfaceKind::TavoAdapter && callback == 16) {
        result = tavoPassThrough(session, p1, p2);
    }
    if (log) {
        entry["after"] =
            json::array{json::string(hex(p1, declared->sizes[0])), json::string(hex(p2, declared->sizes[1]))};
        entry["result"] = result;
        journal(entry);
    }
    return result;
}

} // namespace

// Checks the arguments, then the loaded scenario, then the signature, and only then creates a
// session. A refusal leaves the caller's handle variable unwritten and nextHandle unchanged.
int init(const void* signature, uint64_t reserved, uint64_t* handle) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    ensureLoaded();
    const auto* bytes = static_cast<const uint8_t*>(signature);
    json::object entry{{"event", "init"}};
    // No descriptors are dumped yet, because how many may be read is known only after
    // checkSignature.
    if (journaling()) entry["signature"] = signatureHex(bytes, 0);
    const auto refuse = [&](int code, const std::string& why) {
        entry["accepted"] = false;
        entry["reason"] = why;
        entry["result"] = code;
        journal(entry);
        return code;
    };
    if (handle == nullptr) return refuse(EINVAL, "no handle address");
    if (reserved != 0) return refuse(EINVAL, "second argument is not 0");
    if (!s.loadError.empty()) return refuse(EINVAL, s.loadError);
    const SignatureCheck check = checkSignature(bytes, s.scenario);
    // Descriptors are read only as far as the named interface declares them.
    if (journaling()) entry["signature"] = signatureHex(bytes, check.descriptors);
    if (!check.kind) return refuse(ENOENT, check.reason);
    entry["interface"] = kindName(*check.kind);
    entry["name"] = check.name;
    entry["vendor"] = check.vendor;
    const DriverKind kind = driverOf(*check.kind);
    // Matched only now because a rule can be limited to a driver or an adapter name, which the
    // signature check supplies.
    if (const Failure* f = matchFailure(true, kind, check.name, 0, nullptr)) return refuse(*f->initResult, "injected");
    // The descriptor starts at -1, which destroy() takes to mean that there is nothing to close.
    Session session{*check.kind, check.adapter, check.name, s.nextHandle, s.generation, -1};
    const Driver& d = driver(s.scenario, kind);
    if (d.linuxBackend.enabled &&
        (*check.kind == InterfaceKind::InboxAdapter || *check.kind == InterfaceKind::TavoAdapter)) {
        std::string reason;
        // Only adapter interfaces open a device; a driver interface merely lists, so it needs
        // none. A failed open returns before the session is stored.
        session.fd = openLinuxDevice(d.adapters[check.adapter].devicePath, reason);
        if (session.fd < 0) return refuse(ENODEV, reason);
    }
    *handle = s.nextHandle++;
    // The session owns the open descriptor from here until destroy() closes it.
    s.sessions.emplace(*handle, std::move(session));
    entry["accepted"] = true;
    entry["handle"] = *handle;
    entry["result"] = 0;
    journal(entry);
    return 0;
}

// Takes the lock for the whole invocation, so commands run one at a time across all handles. The
// caller starts and ends the argument list.
int invokeWithArguments(uint64_t handle, uint64_t reserved, uint64_t callback, int count, va_list arguments) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    ensureLoaded();
    if (reserved != 0) {
        journal({{"event", "refusal"}, {"handle", handle}, {"reason", "second argument is not 0"}});
        return EINVAL;
    }
    void* first = nullptr;
    void* second = nullptr;
    // The pointers are read only when the count says they are there.
    if (count == 2) {
        first = va_arg(arguments, void*);
        second = va_arg(arguments, void*);
    }
    // With any other count both pointers are still null, but invoke tests the count first, so the
    // journal names the count as the reason.
    return invoke(handle, callback, count, first, second);
}

// The generation is deliberately not compared, so handles from before a load can still be
// released.
int destroy(uint64_t handle) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    ensureLoaded();
    const auto it = s.sessions.find(handle);
    if (it == s.sessions.end()) {
        // Tells a handle that was issued and is gone from one that was never issued.
        const char* why = handle == 0 ? "handle 0" : handle < s.nextHandle ? "second destroy" : "unknown handle";
        journal({{"event", "error"}, {"handle", handle}, {"reason", why}, {"operation", "destroy"}});
        return EBADF;
    }
    if (it->second.fd >= 0) ::close(it->second.fd);
    s.sessions.erase(it);
    journal({{"event", "destroy"}, {"handle", handle}, {"result", 0}});
    return 0;
}

// Expects the mutex to be held. Sessions and nextHandle are kept: older handles are refused by
// invoke through the raised generation, yet can be destroyed, and their numbers do not come back.
void load(Scenario scenario) {
    State& s = state();
    // Keeps a later ensureLoaded() from overwriting this scenario with the one from the
    // environment.
    s.loaded = true;
    openJournalFile();
    s.scenario = std::move(scenario);
    s.loadError.clear();
    ++s.generation;
    // Recording in memory starts here, so the journal a test reads begins empty with its own
    // scenario.
    s.recording = true;
    s.journal.clear();
    s.overruns = 0;
}

void reloadFromEnvironment() {
    State& s = state();
    // Closing the file and clearing the pointer makes openJournalFile() read the variable again,
    // so the journal can move to another path.
    if (s.journalFile != nullptr) std::fclose(s.journalFile);
    s.journalFile = nullptr;
    s.loaded = false;
    s.loadError.clear();
    // Back to the journal file alone; the list in memory stays empty until the next load().
    s.recording = false;
    s.journal.clear();
    s.overruns = 0;
    ++s.generation;
    // Must come last: it does its work only because the loaded flag was cleared, and a load error
    // it records would be lost if the error were cleared afterwards.
    ensureLoaded();
}

} // namespace vmkmgmt_standin

extern "C" {

// C linkage keeps the plain symbol name, so callers can link to it or look it up by that name.
__attribute__((visibility("default"))) int vmk_MgmtUserInit(const void* signature, uint64_t reserved,
                                                            uint64_t* handle) {
    return vmkmgmt_standin::init(signature, reserved, handle);
}

__attribute__((visibility("default"))) int vmk_MgmtUserCallbackInvokeInt(uint64_t handle, uint64_t reserved,
                                                                         uint64_t callbackId, int parameterCount, ...) {
    // Variable arguments cannot be passed on directly, so they travel as a va_list. The result is
    // held in a local so that va_end runs before the return.
    va_list arguments;
    va_start(arguments, parameterCount);
    const int result = vmkmgmt_standin::invokeWithArguments(handle, reserved, callbackId, parameterCount, arguments);
    va_end(arguments);
    return result;
}

__attribute__((visibility("default"))) int vmk_MgmtUserDestroy(uint64_t handle) {
    return vmkmgmt_standin::destroy(handle);
}

} // extern "C"
