#pragma once

// Drives the simulated management library through the kit's records.

#include <boost/json.hpp>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "VmkMgmtStandinControl.h"
#include "VmkMgmtUser.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"

namespace vmkmgmt_test {

using namespace zelt::connections::management::records;
using namespace vmkmgmt_standin;

inline std::vector<CallbackDescriptor> inboxDriverCallbacks() {
    return {makeDescriptor(16, 4, 5120, 1, 1), makeDescriptor(17, 4, 4, 0, 0)};
}
inline std::vector<CallbackDescriptor> tavoDriverCallbacks() { return {makeDescriptor(17, 4, 5120, 1, 1)}; }
inline std::vector<CallbackDescriptor> inboxAdapterCallbacks() {
    return {makeDescriptor(16, 4, 208, 0, 1), makeDescriptor(17, 4, 120, 0, 2)};
}
inline std::vector<CallbackDescriptor> tavoAdapterCallbacks() { return {makeDescriptor(16, 72, 4, 0, 1)}; }

struct Opened {
    int result;
    uint64_t handle;
};

inline Opened openInterface(const std::string& name, const std::string& vendor,
                            const std::vector<CallbackDescriptor>& callbacks) {
    Signature signature;
    EXPECT_TRUE(makeSignature(signature, name, vendor, callbacks.data(), uint32_t(callbacks.size())));
    uint64_t handle = 0;
    const int result = vmk_MgmtUserInit(&signature, 0, &handle);
    return {result, handle};
}

inline Opened openInbox(const std::string& adapter) {
    return openInterface(adapter, "VMware", inboxAdapterCallbacks());
}
inline Opened openTavo(const std::string& adapter) {
    return openInterface(adapter, "orvex-nvme", tavoAdapterCallbacks());
}

inline std::vector<boost::json::object> journal() {
    std::vector<boost::json::object> entries;
    for (const auto& line : standinJournal()) entries.push_back(boost::json::parse(line).as_object());
    return entries;
}

inline std::vector<boost::json::object> journalOf(const std::string& event) {
    std::vector<boost::json::object> entries;
    for (auto& entry : journal())
        if (entry.at("event").as_string() == event) entries.push_back(std::move(entry));
    return entries;
}

inline std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream file(std::string(VMKMGMT_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A submission queue entry: opcode, NSID, CDW10-CDW14.
inline std::array<uint8_t, 64> entry(uint8_t opcode, uint32_t nsid, uint32_t cdw10, uint32_t cdw11 = 0,
                                     uint32_t cdw12 = 0, uint32_t cdw13 = 0, uint32_t cdw14 = 0) {
    std::array<uint8_t, 64> e{};
    e[0] = opcode;
    e[2] = 0x34, e[3] = 0x12; // command identifier
    std::memcpy(&e[4], &nsid, 4);
    std::memcpy(&e[40], &cdw10, 4);
    std::memcpy(&e[44], &cdw11, 4);
    std::memcpy(&e[48], &cdw12, 4);
    std::memcpy(&e[52], &cdw13, 4);
    std::memcpy(&e[56], &cdw14, 4);
    return e;
}

// One inbox pass-through: the record after the call and the invocation result.
struct InboxAnswer {
    int result;
    InboxPassThrough record;
    uint8_t sc() const { return uint8_t(record.statusWord >> 1); }
    uint8_t sct() const { return (record.statusWord >> 9) & 7; }
};

inline InboxAnswer inboxPassThrough(uint64_t handle, const std::array<uint8_t, 64>& e, uint8_t* buffer, uint32_t length,
                                    uint64_t timeoutMicroseconds = 5000000) {
    InboxAnswer answer{};
    std::memcpy(answer.record.entry, e.data(), 64);
    uint32_t nsid;
    std::memcpy(&nsid, &e[4], 4);
    answer.record.namespaceId = uint8_t(nsid);
    answer.record.readFlag = 1;
    answer.record.dataLength = length;
    answer.record.timeoutMicroseconds = timeoutMicroseconds;
    answer.record.dataAddress = reinterpret_cast<uintptr_t>(buffer);
    uint32_t one = 1;
    answer.result = vmk_MgmtUserCallbackInvokeInt(handle, 0, 17, 2, &one, &answer.record);
    return answer;
}

struct TavoAnswer {
    int result;
    uint32_t answer;
    TavoPassThrough entry;
};

inline TavoAnswer tavoPassThrough(uint64_t handle, const std::array<uint8_t, 64>& e, uint8_t* buffer, uint32_t length) {
    TavoAnswer answer{};
    std::memcpy(&answer.entry, e.data(), 64);
    answer.entry.dataAddress = reinterpret_cast<uintptr_t>(buffer);
    answer.entry.dataLength = length;
    answer.result = vmk_MgmtUserCallbackInvokeInt(handle, 0, 16, 2, &answer.entry, &answer.answer);
    return answer;
}

inline std::string trimmedText(const uint8_t* bytes, size_t width) {
    std::string text(reinterpret_cast<const char*>(bytes), width);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

} // namespace vmkmgmt_test

namespace vmkmgmt_test {
inline std::string hexOf(const void* bytes, size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = static_cast<const uint8_t*>(bytes)[i];
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}
} // namespace vmkmgmt_test
