#pragma once

// Test-only control of the simulated management library. Nothing of the kit includes this header;
// the functions exist only in the test builds of the library (VRK_TESTS).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vmkmgmt_standin {

// Placeholder PCI vendor id that the default drives report as the maker's own.
inline constexpr uint16_t standinMakerPciVendorId = 0x1E5A;

// A completion as the simulated controller answers it (the fields of the NVMe status).
struct StandinCompletion {
    uint32_t dw0 = 0;
    uint32_t dw1 = 0;
    uint8_t statusCode = 0;
    uint8_t statusCodeType = 0;
    uint8_t retryDelay = 0;
    bool more = false;
    bool doNotRetry = false;
    bool overrun = false; // the command implied more data than the buffer holds (journaled)
};

// One admin command as a handler sees it: the 64-byte entry and the data buffer of the record.
struct StandinRequest {
    std::span<const uint8_t, 64> entry;
    std::span<uint8_t> buffer;
    const std::string& adapter;
    const std::string& serial;
};

using StandinHandler = std::function<StandinCompletion(const StandinRequest&)>;

// Replaces the inventory with a scenario given as JSON text (the format of the scenario files);
// an empty text restores the default inventory. Clears the in-memory journal and starts
// recording into it. Throws std::runtime_error with the reason for a malformed scenario.
void standinLoadScenario(const std::string& json);
// The scenario of a host without either NVMe driver.
void standinLoadNoDrivers(); // also scenarios/no_drivers.json
// Forgets the loaded scenario and reads the files that VRK_VMKMGMT_SCENARIO and
// VRK_VMKMGMT_JOURNAL name, as the first call of a process does. Not recording in memory.
void standinReloadFromEnvironment();

// Handlers for further opcodes (admin opcode) and Identify CNS values; a registered handler is
// asked before the built-in answers. Cleared by standinClearHandlers.
void standinRegisterOpcodeHandler(uint8_t opcode, StandinHandler handler);
void standinRegisterIdentifyHandler(uint8_t cns, StandinHandler handler);
void standinClearHandlers();

// The journal since the last load: one JSON object per entry, as text.
std::vector<std::string> standinJournal();
// Handles opened and not yet destroyed, in the order they were opened.
std::vector<uint64_t> standinOpenHandles();
// Number of overruns flagged since the last load (tests assert it stays 0).
size_t standinOverrunCount();

// Seams of the Linux back-end: the sysfs directory listing the controllers, the directory of
// their device nodes and the admin ioctl. Empty / null restores the real ones. Set them before
// loading the scenario that puts a driver on the back-end (its adapters are listed at load).
using StandinAdminIoctl = std::function<int(int fd, unsigned long request, void* command)>;
void standinSetLinuxSeams(const std::string& sysfsRoot, const std::string& deviceRoot, StandinAdminIoctl ioctl);

} // namespace vmkmgmt_standin
