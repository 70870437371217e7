#pragma once

// For the NVMe road's tests: the submission entries that reached the simulated drives, decoded
// from the journal's pass-through invocations (the entry is the first 64 bytes of what the kit
// handed over: parameter 2 of an inbox adapter, parameter 1 of a TAVO adapter).

#include <cstdint>
#include <string>
#include <vector>

#include "zelt/connections/esxi/connection_path_esxi/tests/JournalView.h"

namespace zelt::testsupport::vmk {

struct Submission {
    std::string adapter; // the interface name, e.g. "nvmeMgmt-nvmhba0"
    uint8_t opcode = 0;
    uint32_t nsid = 0;
    uint32_t cdw10 = 0;
    uint32_t cdw11 = 0;
    uint32_t cdw14 = 0;

    uint8_t cns() const { return uint8_t(cdw10); } // Identify
    uint8_t logId() const { return uint8_t(cdw10); } // Get Log Page
    // Get Log Page: NUMDU:NUMDL, 0-based.
    uint32_t numberOfDwords() const { return (cdw11 & 0xFFFF) << 16 | cdw10 >> 16; }
    bool isIdentify(uint8_t c) const { return opcode == 0x06 && cns() == c; }
    bool isGetLogPage(uint8_t id) const { return opcode == 0x02 && logId() == id; }
};

// The pass-throughs of the journal since the last scenario load, in order.
inline std::vector<Submission> submissions(const Journal& journal = Journal::read()) {
    std::vector<Submission> sent;
    for (const auto& invoke : journal.of("invoke")) {
        const std::string kind = text(invoke, "interface");
        const uint64_t callback = invoke.at("callback").to_number<uint64_t>();
        size_t parameter = 0;
        if (kind == "inbox adapter" && callback == 17) parameter = 1;
        else if (kind != "TAVO adapter" || callback != 16)
            continue; // a list or another interface's call: no submission entry
        const std::string hex(invoke.at("before").as_array().at(parameter).as_string());
        if (hex.size() < 128) continue;
        const auto byte = [&](size_t at) { return uint32_t(std::stoul(hex.substr(2 * at, 2), nullptr, 16)); };
        const auto dword = [&](size_t at) {
            return byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
        };
        Submission s;
        s.adapter = text(invoke, "name");
        s.opcode = uint8_t(byte(0));
        s.nsid = dword(4);
        s.cdw10 = dword(40);
        s.cdw11 = dword(44);
        s.cdw14 = dword(56);
        sent.push_back(std::move(s));
    }
    return sent;
}

// How many Identify commands of that CNS reached the drives.
inline size_t identifyCount(uint8_t cns, const std::vector<Submission>& sent = submissions()) {
    size_t n = 0;
    for (const auto& s : sent) n += s.isIdentify(cns);
    return n;
}

} // namespace zelt::testsupport::vmk
