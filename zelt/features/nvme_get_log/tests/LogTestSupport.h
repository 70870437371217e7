#pragma once

// Shared by the UUID manager's and the log features' tests.

#include <initializer_list>
#include <string>

#include "zelt/core/Payload.h"
#include "zelt/features/feature/UUID.h"

namespace log_test {

// A serial number no other case of the program uses: the UUID cache lives for the whole run.
inline std::string freshSerial() {
    static int n = 0;
    return "LOGTEST" + std::to_string(++n);
}

// A UUID List with the given UUIDs from index 1.
inline zelt::core::Payload uuidList(std::initializer_list<zelt::features::uuid::UUID> uuids) {
    zelt::core::Payload list(4096);
    size_t at = 32 + 16;
    for (const auto& uuid : uuids) {
        for (size_t i = 0; i < uuid.size(); ++i) list.at(at + i) = uuid[i];
        at += 32;
    }
    return list;
}

} // namespace log_test
