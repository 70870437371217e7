#pragma once

// The records the kit hands to the platform's management library and to the NVMe drivers behind
// it, as packed structures whose size and field offsets are checked at compile time.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zelt::connections::management::records {

static_assert(std::endian::native == std::endian::little, "the records are little-endian");

#pragma pack(push, 1)

// One callback that an interface declares; the descriptors of a signature lie one after another.
struct CallbackDescriptor {
    uint32_t location; // 1
    uint8_t reserved0[4];
    uint64_t callbackFunction; // 0: the callback lives in the driver
    uint8_t synchronous; // 1
    uint8_t parameterCount; // 2 at every use, at most 4
    uint8_t reserved1[2];
    uint32_t parameterSizes[4];
    uint32_t parameterTypes[4];
    uint8_t reserved2[4];
    uint64_t callbackId;
};

// What vmk_MgmtUserInit reads: the interface's name and vendor and its callbacks.
struct Signature {
    uint32_t revision; // 0x01000000
    char name[32]; // NUL-terminated
    char vendor[32]; // NUL-terminated
    uint32_t callbackCount;
    uint64_t callbacks; // address of the descriptor array
};

// Parameter 2 of the inbox driver's pass-through callback (17).
struct InboxPassThrough {
    uint8_t entry[64]; // the submission queue entry
    uint32_t dw0; // completion dwords, written by the driver
    uint32_t dw1;
    uint32_t dw2;
    uint16_t commandId;
    uint16_t statusWord; // bit 0 phase, 8:1 SC, 11:9 SCT, 13:12 retry delay, 14 more, 15 do not retry
    uint8_t namespaceId; // low 8 bits of the entry's NSID
    uint8_t readFlag; // 1 unless the command sends data
    uint8_t reserved0[6];
    uint32_t dataLength;
    uint8_t reserved1[4];
    uint64_t timeoutMicroseconds;
    uint64_t dataAddress;
    uint8_t reserved2[8];
};

// Parameter 1 of the TAVO driver's pass-through callback (16): the submission queue entry with the
// data buffer's address and length in place of entry bytes 24-31 and 36-39.
struct TavoPassThrough {
    uint8_t entryHead[24];
    uint64_t dataAddress;
    uint8_t entryMiddle[4];
    uint32_t dataLength;
    uint8_t entryTail[24];
    uint8_t unused[8];
};

#pragma pack(pop)

static_assert(sizeof(CallbackDescriptor) == 64);
static_assert(offsetof(CallbackDescriptor, callbackFunction) == 8);
static_assert(offsetof(CallbackDescriptor, synchronous) == 16);
static_assert(offsetof(CallbackDescriptor, parameterCount) == 17);
static_assert(offsetof(CallbackDescriptor, parameterSizes) == 20);
static_assert(offsetof(CallbackDescriptor, parameterTypes) == 36);
static_assert(offsetof(CallbackDescriptor, callbackId) == 56);

static_assert(sizeof(Signature) == 80);
static_assert(offsetof(Signature, name) == 4);
static_assert(offsetof(Signature, vendor) == 36);
static_assert(offsetof(Signature, callbackCount) == 68);
static_assert(offsetof(Signature, callbacks) == 72);

static_assert(sizeof(InboxPassThrough) == 120);
static_assert(offsetof(InboxPassThrough, dw0) == 64);
static_assert(offsetof(InboxPassThrough, dw1) == 68);
static_assert(offsetof(InboxPassThrough, dw2) == 72);
static_assert(offsetof(InboxPassThrough, commandId) == 76);
static_assert(offsetof(InboxPassThrough, statusWord) == 78);
static_assert(offsetof(InboxPassThrough, namespaceId) == 80);
static_assert(offsetof(InboxPassThrough, readFlag) == 81);
static_assert(offsetof(InboxPassThrough, dataLength) == 88);
static_assert(offsetof(InboxPassThrough, timeoutMicroseconds) == 96);
static_assert(offsetof(InboxPassThrough, dataAddress) == 104);

static_assert(sizeof(TavoPassThrough) == 72);
static_assert(offsetof(TavoPassThrough, dataAddress) == 24);
static_assert(offsetof(TavoPassThrough, dataLength) == 36);
static_assert(offsetof(TavoPassThrough, entryTail) == 40);

inline constexpr uint32_t signatureRevision = 0x01000000;

// A descriptor of a two-parameter synchronous callback that lives in the driver.
inline CallbackDescriptor makeDescriptor(uint64_t id, uint32_t size1, uint32_t size2, uint32_t type1, uint32_t type2) {
    CallbackDescriptor descriptor{};
    descriptor.location = 1;
    descriptor.synchronous = 1;
    descriptor.parameterCount = 2;
    descriptor.parameterSizes[0] = size1;
    descriptor.parameterSizes[1] = size2;
    descriptor.parameterTypes[0] = type1;
    descriptor.parameterTypes[1] = type2;
    descriptor.callbackId = id;
    return descriptor;
}

// Fills a signature; false, leaving it zeroed, when the name or vendor does not fit its field
// with the terminating NUL.
inline bool makeSignature(Signature& signature, std::string_view name, std::string_view vendor,
                          const CallbackDescriptor* descriptors, uint32_t count) {
    signature = Signature{};
    if (name.size() >= sizeof(signature.name) || vendor.size() >= sizeof(signature.vendor)) return false;
    signature.revision = signatureRevision;
    std::copy(name.begin(), name.end(), signature.name);
    std::copy(vendor.begin(), vendor.end(), signature.vendor);
    signature.callbackCount = count;
    signature.callbacks = reinterpret_cast<uintptr_t>(descriptors);
    return true;
}

} // namespace zelt::connections::management::records
