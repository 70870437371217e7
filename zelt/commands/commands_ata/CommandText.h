#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::commands::text {

// The register and CDB dumps are built for every command sent while debug logging is on, so they
// append into one reserved string through a digit table instead of formatting streams.
inline constexpr char hexDigits[] = "0123456789ABCDEF";

inline void appendDecimal(std::string& out, uint64_t value) {
    char buffer[20];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, size_t(result.ptr - buffer));
}

// One field line of a dump: label (ending in "0x"), hex digits, " (", decimal, ")\n"; the part
// after the label is formed in a local buffer and appended at once.
inline void appendField(std::string& out, std::string_view label, uint64_t value, int digits) {
    char buffer[16 + 2 + 20 + 2];
    int count = 1;
    for (uint64_t rest = value >> 4; rest != 0; rest >>= 4) ++count;
    if (count < digits) count = digits > 16 ? 16 : digits;
    uint64_t rest = value;
    for (int i = count; i-- > 0;) {
        buffer[i] = hexDigits[rest & 0xF];
        rest >>= 4;
    }
    char* end = buffer + count;
    *end++ = ' ';
    *end++ = '(';
    end = std::to_chars(end, end + 20, value).ptr;
    *end++ = ')';
    *end++ = '\n';
    out.append(label);
    out.append(buffer, size_t(end - buffer));
}

// One flag line: label, then "True" or "False", then "\n".
inline void appendFlag(std::string& out, std::string_view label, bool value) {
    out.append(label);
    out.append(value ? "True\n" : "False\n");
}

} // namespace zelt::commands::text
