// The debug-log entry points the kit's core calls, for the simulated library alone. The library
// never turns logging on (nothing in it calls log::enable), so every record was already dropped;
// defining the two entry points here keeps the core's Boost.Log unit out of the link, and with it
// the Boost shared libraries that every process loading the library would otherwise map and
// relocate. A use of another logging function pulls the real unit in, and the duplicate
// definitions then fail the link instead of logging nowhere.
#include "zelt/core/Log.h"

namespace zelt::core::log {

std::atomic<bool> detail::enabled{false};

void write(Severity, const std::string&, int, const std::string&, const std::string&) {}

} // namespace zelt::core::log
