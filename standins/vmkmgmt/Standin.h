#pragma once

// Internal model of the simulated management library: drivers, adapters, controllers, injected
// failures, sessions and the journal. One global state guarded by one mutex.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "control/VmkMgmtStandinControl.h"

namespace vmkmgmt_standin {

using Block = std::array<uint8_t, 4096>;

enum class DriverKind { Inbox, Tavo };

struct SimNamespace {
    uint32_t nsid = 0;
    Block data{};
};

using Uuid = std::array<uint8_t, 16>;

// A log page published under a UUID: answered only under that UUID's index (CDW14 bits 6:0).
struct VendorLog {
    uint8_t logId = 0;
    Uuid uuid{};
    std::vector<uint8_t> data;
};

// Identify and log data of one simulated controller.
struct Controller {
    Block identifyController{};
    std::vector<SimNamespace> namespaces; // the active ones, ascending NSID (all of them allocated)
    Block namespaceDescriptors{};
    std::map<uint8_t, std::vector<uint8_t>> logs;
    std::map<uint8_t, uint32_t> features;
    std::string serial;
    std::optional<Block> namespaceGranularity; // CNS 16h, when the scenario gives one
    std::optional<std::vector<Uuid>> uuidList; // CNS 17h in list order (index = position + 1)
    std::vector<VendorLog> vendorLogs;
};

struct LinuxOptions {
    bool enabled = false;
    std::set<std::string> serials;
    std::set<uint8_t> extraOpcodes;
    std::set<std::string> consentSerials;
};

struct Adapter {
    std::string name;
    bool noNul = false; // listed with its field filled, no NUL inside the entry
    std::shared_ptr<Controller> controller;
    std::string serial; // the Linux back-end's controller serial
    std::string devicePath; // the Linux back-end's character device
};

struct Driver {
    bool present = false;
    std::vector<Adapter> adapters;
    std::optional<int64_t> count; // the count written in the list, when it is not the list's size
    LinuxOptions linuxBackend; // not "linux": GNU dialects define that name as a macro
};

struct Failure {
    std::optional<DriverKind> driver;
    std::optional<std::string> adapter; // the interface name
    std::optional<uint64_t> callback;
    std::optional<uint8_t> opcode;
    std::optional<uint8_t> cns;
    std::optional<uint32_t> nsid;
    std::optional<uint8_t> logId;
    std::optional<int> initResult;
    std::optional<int> invokeResult;
    std::optional<uint16_t> statusWord;
    std::optional<uint32_t> answer;
    std::optional<uint32_t> shortData;
    std::optional<uint64_t> delayMs;
    int64_t remaining = -1; // how many more times it applies; -1 always
};

struct Scenario {
    Driver inbox;
    Driver tavo;
    std::vector<Failure> failures;
};

enum class InterfaceKind { InboxDriver, TavoDriver, InboxAdapter, TavoAdapter };

struct Session {
    InterfaceKind kind;
    size_t adapter = 0; // index into the driver's adapters (adapter interfaces)
    std::string name;
    uint64_t handle = 0;
    uint64_t generation = 0; // the scenario it was opened in
    int fd = -1; // the Linux back-end's device node
};

// Builds a scenario from JSON text; throws std::runtime_error with the reason.
Scenario parseScenario(const std::string& json);
Scenario defaultScenario();
Scenario noDriversScenario();
// The default controller (fixture data) with the given overrides applied by the scenario parser.
std::shared_ptr<Controller> fixtureController();
// Fills the Linux back-end's adapters from the sysfs listing.
void discoverLinuxAdapters(Driver& driver, size_t capacity);

// Identification of a signature: which interface it names, or why it is refused.
struct SignatureCheck {
    std::optional<InterfaceKind> kind;
    size_t adapter = 0;
    std::string name;
    std::string vendor;
    std::string reason; // empty when accepted
    size_t descriptors = 0; // how many descriptors it was safe to read (the count matched the interface)
};
SignatureCheck checkSignature(const uint8_t* signature, const Scenario& scenario);
// The bytes of the signature and of its first `descriptors` descriptors (for the journal).
std::string signatureHex(const uint8_t* signature, size_t descriptors);

// The declared callbacks of an interface: id, parameter sizes.
struct DeclaredCallback {
    uint64_t id;
    uint32_t sizes[2];
    uint32_t types[2];
};
std::span<const DeclaredCallback> declaredCallbacks(InterfaceKind kind);

// Runs one admin command on a simulated controller; never touches more than the buffer.
StandinCompletion executeOnController(const Controller& controller, const std::string& adapter,
                                      std::span<const uint8_t, 64> entry, std::span<uint8_t> buffer);

// The Linux back-end's result of one pass-through.
struct LinuxOutcome {
    int invokeResult = 0; // errno or refusal code; 0 when the kernel answered
    uint32_t status = 0; // the 15-bit status field the kernel returned
    uint32_t result = 0; // the command's 32-bit result
    std::string refusal; // why it never reached the kernel
};
int openLinuxDevice(const std::string& path, std::string& reason);
LinuxOutcome linuxPassThrough(int fd, const Adapter& adapter, const LinuxOptions& options,
                              std::span<const uint8_t, 64> entry, uint8_t* buffer, uint32_t length, uint32_t timeoutMs);

// Journal: one JSON object per line, kept in memory while a test records and appended to the file
// named by the environment.
void journalWrite(const std::string& line);

std::string hex(const uint8_t* bytes, size_t count);

// Writes a little-endian value at `at`.
template <class T>
inline void putLe(uint8_t* at, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) at[i] = uint8_t(uint64_t(value) >> (8 * i));
}

// Test seams and handlers, shared by the controller and the back-end.
struct Seams {
    std::string sysfsRoot = "/sys/class/nvme";
    std::string deviceRoot = "/dev";
    StandinAdminIoctl ioctl;
    std::map<uint8_t, StandinHandler> opcodeHandlers;
    std::map<uint8_t, StandinHandler> identifyHandlers;
};
Seams& seams();

} // namespace vmkmgmt_standin
