// The two operations of the device-manager adapter that plug-ins may call by name (a qualified
// call, or code whose compiler knows the object's type), exported by the program so that such a
// plug-in loads with immediate binding while the kit stays out of the program until a drive is
// asked for. Each hands the call to the drive library's own definition; the library binds its own
// calls to itself, so only callers outside it come here. The program links this unit by asking
// for the names (CMakeLists.txt); test programs that compile the adapter itself do not.

#include <exception>
#include <stdexcept>
#include <string>

#include "plugins/plugin.cliframework/PluginLoader.h"

#define PLUGIN_ADAPTER_SCAN "_ZN6plugin3cli20DeviceManagerAdapter4scanEv"
#define PLUGIN_ADAPTER_DELETE "_ZN6plugin3cli20DeviceManagerAdapterD0Ev"

namespace plugin::cli {

namespace {

using AdapterCall = void (*)(IDeviceManager*);

AdapterCall definition(const char* name) {
    std::string problem;
    auto found = reinterpret_cast<AdapterCall>(driveDefinition(name, problem));
    if (found == nullptr) reportPluginProblem(problem);
    return found;
}

} // namespace

void adapterScan(IDeviceManager* self) asm(PLUGIN_ADAPTER_SCAN);
void adapterDelete(IDeviceManager* self) asm(PLUGIN_ADAPTER_DELETE);

__attribute__((visibility("default"))) void adapterScan(IDeviceManager* self) {
    static const AdapterCall scan = definition(PLUGIN_ADAPTER_SCAN);
    // Thrown into the plug-in's run, which the host's dispatch guards.
    if (scan == nullptr) throw std::runtime_error("the drive library cannot scan");
    scan(self);
}

__attribute__((visibility("default"))) void adapterDelete(IDeviceManager* self) {
    static const AdapterCall destroy = definition(PLUGIN_ADAPTER_DELETE);
    // An adapter exists only where a library that made it is loaded, so this cannot be had: a
    // copy elsewhere made it, whose memory no definition here may free.
    if (destroy == nullptr) std::terminate();
    destroy(self);
}

} // namespace plugin::cli
