#pragma once

#include <memory>

#include "plugins/plugin.cliframework/ResultBase.h"

namespace plugin::cli {

// The single entry into the plug-in host, once per run before the built-in command line: loads
// the plug-ins (first call only) and runs the words after the program path through the plug-in
// framework. A result is to be printed, its status the exit code; empty lets the built-in command
// line run (with the plug-in commands known to its help after a help or syntax answer).
std::shared_ptr<ResultBase> runPlugins(int argc, char** argv);
// The same, but with `commandsRefused` a plug-in command that the line chooses does not run (its
// help page still does): the result is empty and `refused` true, so that the caller ends the run
// with its own refusal. `refused` is false on every other road.
std::shared_ptr<ResultBase> runPlugins(int argc, char** argv, bool commandsRefused, bool& refused);

} // namespace plugin::cli
