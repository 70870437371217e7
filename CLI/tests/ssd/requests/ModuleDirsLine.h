#pragma once

// Expected request lines with "{M}" standing for the firmware-module directories that every
// request carries (kModuleDirs).

#include <string>

#include "CLI/tests/ssd/requests/RequestRunner.h"

namespace ssd_requests {

inline std::string withModuleDirs(std::string line) {
    const size_t at = line.find("{M}");
    if (at != std::string::npos) line.replace(at, 3, kModuleDirs);
    return line;
}

} // namespace ssd_requests
