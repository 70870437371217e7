#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::commands::text {

// The register and CDB dumps are built for every command sent while debug logging is on, so they
// append into one reserved string through a digit table instead of formatting streams.
inline constexpr char hexDigits[] = "0123456789ABCDEF";

// Upper-case hex, zero-filled to digits (a wider value keeps all its digits).
inline void appendHex(std::string& out, uint64_t value, int digits) {
    char buffer[16];
    int count = 0;
    do {
        buffer[15 - count++] = hexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < 16);
    for (int pad = count; pad < digits && pad < 16; ++pad) out.push_back('0');
    out.append(buffer + 16 - count, size_t(count));
}

inline void appendDecimal(std::string& out, uint64_t value) {
    char buffer[20];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, size_t(result.ptr - buffer));
}

// One field line of a dump: label (ending in "0x"), hex digits, " (", decimal, ")\n".
inline void appendField(std::string& out, std::string_view label, uint64_t value, int digits) {
    out.append(label);
    appendHex(out, value, digits);
    out.append(" (");
    appendDecimal(out, value);
    out.append(")\n");
}

// One flag line: label, then "True" or "False", then "\n".
inline void appendFlag(std::string& out, std::string_view label, bool value) {
    out.append(label);
    out.append(value ? "True\n" : "False\n");
}

} // namespace zelt::commands::text
