// The JSON tree's byte constructors over 0 to 16 bytes, with and without sign, against a
// reference computed here.
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "zelt/features/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16) size = 16;
    const uint32_t length = static_cast<uint32_t>(size);
    uint8_t copy[16] = {};
    std::memcpy(copy, data, size);
    uint64_t value = 0;
    // The reference reads the bytes low byte first, so 34 12 gives 0x1234, and no bytes at all
    // give 0. Only the first eight fit; longer inputs are compared by their bytes instead.
    for (size_t i = 0; i < size && i < 8; ++i) value |= uint64_t(data[i]) << (8 * i);

    const zelt::features::Json plain(data, length);
    if (std::memcmp(copy, data, size) != 0) std::abort(); // the caller's bytes stay as they were
    // The expected node depends on the length: up to 8 bytes give an unsigned number, more than 8
    // give the signed number 0 when all are zero and otherwise a hexadecimal text.
    if (size <= 8) {
        if (plain.getKind() != 1 || plain.getUInt64() != value) std::abort();
    } else {
        bool zero = true;
        for (size_t i = 0; i < size; ++i) zero = zero && data[i] == 0;
        if (zero) {
            if (plain.getKind() != 2 || plain.getInt64() != 0) std::abort();
        } else {
            static const char digits[] = "0123456789ABCDEF";
            std::string text = "0x";
            // The text starts with the last byte, the most significant one, and has two digits for
            // each byte, so leading zeros stay.
            for (size_t i = size; i-- > 0;) {
                text.push_back(digits[data[i] >> 4]);
                text.push_back(digits[data[i] & 15]);
            }
            if (plain.getKind() != 4 || plain.getString() != text) std::abort();
        }
    }
    for (bool isSigned : {false, true}) {
        if (size > 8) {
            try {
                zelt::features::Json node(data, length, isSigned);
                // Reaching the abort means that the constructor accepted more than 8 bytes. The
                // handler cannot hide this, because abort ends the process and throws nothing.
                std::abort();
            } catch (const std::runtime_error&) {}
            continue;
        }
        const zelt::features::Json node(data, length, isSigned);
        // Lengths between the integer widths round up, so 3 bytes count as 32 bits and 5 to 8
        // bytes as 64; an empty input also counts as 64. The mask below treats 64 apart because
        // shifting a 64-bit value by 64 is undefined.
        const int bits = size == 1 ? 8 : size == 2 ? 16 : (size == 3 || size == 4) ? 32 : 64;
        const uint64_t cut = bits == 64 ? value : value & ((uint64_t(1) << bits) - 1);
        if (!isSigned) {
            if (node.getKind() != 1 || node.getUInt64() != cut) std::abort();
        } else {
            int64_t expected = static_cast<int64_t>(cut);
            // The sign is the top bit of the rounded width, not of the last byte given. One byte
            // FF has bit 7 set and becomes -1, but three bytes FF FF FF leave bit 31 clear and
            // stay 16777215.
            if (bits < 64 && (cut >> (bits - 1)) & 1) expected = static_cast<int64_t>(cut | (~uint64_t(0) << bits));
            if (node.getKind() != 2 || node.getInt64() != expected) std::abort();
        }
    }
    return 0;
}
