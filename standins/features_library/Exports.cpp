// The exported C functions. One source serves every build of the library: the demo exports all
// nine; the test builds leave functions out or answer another version (see CMakeLists.txt).
#pragma GCC visibility push(default)
#include "zelt/interfaces/zelti/ZeltInterfaceLibrary.h"
#pragma GCC visibility pop

#include <string>

#include "standins/features_library/Library.h"

#ifdef STANDIN_SCENARIO
#include "standins/features_library/Scenario.h"
#else
#include "standins/features_library/DriveState.h"
#include "zelt/interfaces/zelti/InstallLayout.h"
#endif

#ifndef STANDIN_VERSION
#define STANDIN_VERSION ZELT_INTERFACE_VERSION
#endif

namespace {

standin::features::Library& library() {
#ifdef STANDIN_SCENARIO
    static const bool prepared = (standin::features::loadScenario(standin::features::Library::instance()), true);
#else
    // The demo's drives keep their state in the install directory: every run of one install sees one state.
    static const bool prepared =
        (standin::features::setStateFile(std::string(cli::layout::installDirectory) + standin::features::stateFileName),
         true);
#endif
    (void)prepared;
    return standin::features::Library::instance();
}

[[maybe_unused]] std::string text(const char* data, uint64_t length) {
    return data != nullptr ? std::string(data, size_t(length)) : "";
}

} // namespace

extern "C" {

#ifndef STANDIN_WITHOUT_GETVER
uint64_t GetVer(void) {
    library().record("GetVer");
    return STANDIN_VERSION;
}
#endif

int RegisterDeviceManager(void* deviceManager) {
    library().record(deviceManager == nullptr ? "RegisterDeviceManager null" : "RegisterDeviceManager pointer");
    return 0;
}

#ifndef STANDIN_WITHOUT_LOAD
int Load(int mode) {
    library().record("Load " + std::to_string(mode));
    return 0;
}
#endif

int SendXMLMessage(const char* request, uint64_t length, uint64_t* handle) {
    const uint64_t made = library().send(request, length);
    if (handle != nullptr) *handle = made;
    return 0;
}

#ifndef STANDIN_WITHOUT_RECEIVE
int ReceiveXMLMessage(uint64_t handle, char* buffer, uint64_t* length) {
    return library().receive(handle, buffer, length);
}
#endif

#ifndef STANDIN_REQUIRED_ONLY
int EnableLogger(const char* logFile, uint64_t length, int level, int stop) {
    return library().enableLogger(logFile, length, level, stop);
}

int SetLSIPath(const char* path, uint64_t length) {
    library().record("SetLSIPath " + text(path, length));
    return 0;
}

int SetLSI_8_Path(const char* path, uint64_t length) {
    library().record("SetLSI_8_Path " + text(path, length));
    return 0;
}

int Unload(void) {
    library().unload();
    return 0;
}
#endif

} // extern "C"
