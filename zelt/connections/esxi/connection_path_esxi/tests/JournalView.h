#pragma once

// For the NVMe road's tests: the simulated management library's journal (every init, invocation
// and destroy as a JSON object, in order) and the kit's log records.

#include <boost/json.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "zelt/core/Log.h"

#include "VmkMgmtStandinControl.h"

namespace zelt::testsupport::vmk {

struct Journal {
    std::vector<boost::json::object> entries;

    static Journal read() {
        Journal journal;
        for (const auto& line : vmkmgmt_standin::standinJournal())
            journal.entries.push_back(boost::json::parse(line).as_object());
        return journal;
    }
    std::vector<boost::json::object> of(const std::string& event) const {
        std::vector<boost::json::object> found;
        for (const auto& entry : entries)
            if (entry.at("event").as_string() == event) found.push_back(entry);
        return found;
    }
    size_t count(const std::string& event) const { return of(event).size(); }
};

// The kit's log records written while `body` runs, one line each.
template <class Body>
std::vector<std::string> logLines(Body body) {
    std::string file = testing::TempDir() + "nvme_road_" + std::to_string(getpid()) + ".log";
    core::log::initialize();
    EXPECT_TRUE(core::log::enable(file));
    body();
    core::log::disable();
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::remove(file.c_str());
    return lines;
}

inline size_t linesWith(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos;
    return n;
}

inline std::string text(const boost::json::object& entry, const char* key) {
    return std::string(entry.at(key).as_string());
}

// The signature bytes an init was given, as hex, with the descriptor address (bytes 72-79) blanked:
// it differs from run to run.
inline std::string signatureWithoutAddress(const boost::json::object& init) {
    std::string signature = text(init, "signature");
    if (signature.size() >= 160) signature.replace(144, 16, 16, '-');
    return signature;
}

// The expected signature: revision, name and vendor with their NULs, descriptor count, blanked
// address, then each descriptor (location 1, function 0, synchronous, two parameters, sizes, types, id).
struct Callback {
    uint64_t id;
    uint32_t sizes[2];
    uint32_t types[2];
};
inline std::string expectedSignature(const std::string& name, const std::string& vendor,
                                     std::vector<Callback> callbacks) {
    auto hex = [](const std::vector<uint8_t>& bytes) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (uint8_t b : bytes) out += {digits[b >> 4], digits[b & 15]};
        return out;
    };
    auto le = [](std::vector<uint8_t>& out, size_t at, uint64_t value, size_t width) {
        for (size_t i = 0; i < width; ++i) out[at + i] = uint8_t(value >> (8 * i));
    };
    std::vector<uint8_t> record(80, 0);
    le(record, 0, 0x01000000, 4);
    for (size_t i = 0; i < name.size(); ++i) record[4 + i] = uint8_t(name[i]);
    for (size_t i = 0; i < vendor.size(); ++i) record[36 + i] = uint8_t(vendor[i]);
    le(record, 68, callbacks.size(), 4);
    std::string out = hex(record);
    out.replace(144, 16, 16, '-');
    std::vector<uint8_t> descriptors(64 * callbacks.size(), 0);
    for (size_t c = 0; c < callbacks.size(); ++c) {
        size_t at = 64 * c;
        le(descriptors, at + 0, 1, 4);
        descriptors[at + 16] = 1;
        descriptors[at + 17] = 2;
        for (size_t p = 0; p < 2; ++p) {
            le(descriptors, at + 20 + 4 * p, callbacks[c].sizes[p], 4);
            le(descriptors, at + 36 + 4 * p, callbacks[c].types[p], 4);
        }
        le(descriptors, at + 56, callbacks[c].id, 8);
    }
    return out + ":" + hex(descriptors);
}

} // namespace zelt::testsupport::vmk
