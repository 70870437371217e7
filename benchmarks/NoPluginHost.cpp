// The run entry of vrk's benchmark-only twin: no plug-in host, so that benchmarks/startup.sh can
// tell what the host adds to a run without plug-ins.
#include "plugins/plugin.cliframework/RunPlugins.h"

namespace plugin::cli {

std::shared_ptr<ResultBase> runPlugins(int, char**) { return nullptr; }

std::shared_ptr<ResultBase> runPlugins(int, char**, bool, bool& refused) {
    refused = false;
    return nullptr;
}

} // namespace plugin::cli
