/*
 * Ignores its arguments and returns null: no plug-in result exists.
 */
#include "CLI/placeholders/PluginRunner.h"

namespace plugin::cli {

std::unique_ptr<ResultBase> runPlugins(int, char**) { return nullptr; }

}  // namespace plugin::cli
