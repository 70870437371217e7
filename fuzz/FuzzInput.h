#pragma once

// Cuts a fuzz input into texts at NUL bytes (the shape of an argument vector), so that the seed
// corpus can be written as plain files with one NUL between words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

inline std::vector<std::string> words(const uint8_t* data, size_t size, size_t limit = 64) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (out.size() == limit) break;
            out.emplace_back();
        } else {
            out.back() += char(data[i]);
        }
    }
    return out;
}

} // namespace fuzz
