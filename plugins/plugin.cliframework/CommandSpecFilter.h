#pragma once

// Narrows a list of specifications to those that a parsed command can mean.

#include "plugins/plugin.cliframework/Command.h"
#include "plugins/plugin.cliframework/CommandSpec.h"

namespace plugin::cli {

// Loose: verb and part names. Strict: also the values and the required parts. True when a
// command specification is left; the list is narrowed in place.
bool filterCommandSpecs(CommandSpecList& specs, const Command& command, bool strict);
// Whether the value typed for a part fits the command specification's part.
bool partMatches(const CommandSpecPart& specPart, const CommandPart& commandPart);

} // namespace plugin::cli
