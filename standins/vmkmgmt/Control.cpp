// The test-only control side: built into the test builds of the library only.

#include "Library.h"

#define STANDIN_EXPORT __attribute__((visibility("default")))

namespace vmkmgmt_standin {

// Parsing finishes before load() is entered, so text that makes parseScenario throw leaves the
// current scenario, journal and generation as they were.
STANDIN_EXPORT void standinLoadScenario(const std::string& json) {
    std::lock_guard lock(state().mutex);
    load(json.empty() ? defaultScenario() : parseScenario(json));
}

STANDIN_EXPORT void standinLoadNoDrivers() {
    std::lock_guard lock(state().mutex);
    load(noDriversScenario());
}

STANDIN_EXPORT void standinReloadFromEnvironment() {
    std::lock_guard lock(state().mutex);
    reloadFromEnvironment();
}

// A second registration for the same opcode replaces the first. For opcode 0x06,
// executeOnController looks for an Identify handler on the CNS value first and comes to this one
// only when there is none.
STANDIN_EXPORT void standinRegisterOpcodeHandler(uint8_t opcode, StandinHandler handler) {
    std::lock_guard lock(state().mutex);
    seams().opcodeHandlers[opcode] = std::move(handler);
}

STANDIN_EXPORT void standinRegisterIdentifyHandler(uint8_t cns, StandinHandler handler) {
    std::lock_guard lock(state().mutex);
    seams().identifyHandlers[cns] = std::move(handler);
}

// load() and reloadFromEnvironment() leave handlers in place, so a test that registered some has
// to clear them here.
STANDIN_EXPORT void standinClearHandlers() {
    std::lock_guard lock(state().mutex);
    seams().opcodeHandlers.clear();
    seams().identifyHandlers.clear();
}

STANDIN_EXPORT std::vector<std::string> standinJournal() {
    std::lock_guard lock(state().mutex);
    return state().journal;
}

// Sessions opened under an earlier scenario are listed too, until they are destroyed.
STANDIN_EXPORT std::vector<uint64_t> standinOpenHandles() {
    std::lock_guard lock(state().mutex);
    std::vector<uint64_t> handles;
    for (const auto& [handle, session] : state().sessions) handles.push_back(handle);
    return handles;
}

STANDIN_EXPORT size_t standinOverrunCount() {
    std::lock_guard lock(state().mutex);
    return state().overruns;
}

// Each call replaces all three values, so two empty strings bring back the default paths.
STANDIN_EXPORT void standinSetLinuxSeams(const std::string& sysfsRoot, const std::string& deviceRoot,
                                         StandinAdminIoctl ioctl) {
    std::lock_guard lock(state().mutex);
    seams().sysfsRoot = sysfsRoot.empty() ? "/sys/class/nvme" : sysfsRoot;
    seams().deviceRoot = deviceRoot.empty() ? "/dev" : deviceRoot;
    seams().ioctl = std::move(ioctl);
}

} // namespace vmkmgmt_standin
