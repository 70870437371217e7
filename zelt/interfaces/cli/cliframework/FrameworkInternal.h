#pragma once

// Helpers shared by the framework's own units; not part of its interface.

#include <cstddef>
#include <ostream>
#include <utility>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CommandEntry.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework::detail {

// Writes one progress line to the trace log as one message. The text is only built when the
// message would reach a channel: otherwise it would be dropped anyway.
template <typename... Parts>
void traceLine(const Parts&... parts) {
    TraceLog& log = TraceLog::getInstance();
    if (!log.accepts(log.getMessageLevel())) {
        return;
    }
    (log.stream << ... << parts) << std::endl;
    log.flush();
}

// Walks the candidates from the last to the first and erases each one that keep() refuses,
// appending its spec to removed (so removed ends in reverse list order). keep() may
// change the entry it is given. One pass plus one compaction: no erase in the middle.
template <typename Keep>
void eraseCandidatesFromBack(std::vector<CommandEntry>& candidates, std::vector<CommandSpec>& removed, Keep keep) {
    const std::size_t count = candidates.size();
    std::vector<bool> kept(count, false);
    removed.reserve(removed.size() + count);
    // A first verb removes nearly every command: no usage text is built unless it is traced, and
    // a removed entry's spec is moved, the entry being erased below.
    TraceLog& log = TraceLog::getInstance();
    const bool tracing = log.accepts(log.getMessageLevel());
    for (std::size_t i = count; i-- > 0;) {
        if (keep(candidates[i])) {
            kept[i] = true;
        } else {
            if (tracing) {
                traceLine("Removing: ", candidates[i].spec.asStr());
            }
            removed.push_back(std::move(candidates[i].spec));
        }
    }
    std::size_t write = 0;
    for (std::size_t read = 0; read < count; ++read) {
        if (kept[read]) {
            if (write != read) {
                candidates[write] = std::move(candidates[read]);
            }
            ++write;
        }
    }
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(write), candidates.end());
}

} // namespace cli::framework::detail
