/*
 * Helpers for raw memory that share no state: wiping, checked copying, byte-order changes and
 * tidying of ATA text, each working only on the bytes it is handed.
 */
#include "zelt/core/Memory.h"

#include <cstring>
#include <utility>

#include "zelt/core/Log.h"

namespace zelt::core {

uint8_t* memZero(void* address, uint64_t length) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(address);
    for (uint64_t i = 0; i < length; ++i) p[i] = 0;
    return static_cast<uint8_t*>(address) + length;
}

int32_t memCopy(void* destination, size_t destinationLength, const void* source, size_t sourceLength) {
    if (destination == nullptr || source == nullptr) return 22; // EINVAL
    if (sourceLength > destinationLength) {
        ZELT_LOG(fatal) << "Invalid call to memCopy: source size (" << sourceLength
                        << ") is greater than destination size (" << destinationLength << ")";
        return 34; // ERANGE
    }
    // memmove, not memcpy, so the two ranges may overlap.
    if (sourceLength > 0) std::memmove(destination, source, sourceLength);
    return 0;
}

uint32_t byteSwap32(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

uint64_t bytesToUint64(const uint8_t* bytes, unsigned index) {
    uint64_t value = 0;
    // Takes the highest byte first, so 01 02 followed by six zeros gives 0x0201. The test comes
    // before the decrement, which lets an unsigned counter stop after 0.
    for (unsigned i = sizeof(uint64_t); i-- > 0;) value = (value << 8) | bytes[index + i];
    return value;
}

void swapAtaStringBytes(uint8_t* buffer, size_t length) {
    if (buffer == nullptr) return;
    // Written as i + 1 < length because length - 1 would wrap at length 0.
    for (size_t i = 0; i + 1 < length; i += 2) std::swap(buffer[i], buffer[i + 1]);
    for (size_t i = 0; i < length; ++i)
        if (buffer[i] < 0x21 || buffer[i] > 0x7A) buffer[i] = 0x20;
}

void reverseBytes(void* pointer, size_t length) {
    // Also keeps length - 1 below from wrapping.
    if (pointer == nullptr || length < 2) return;
    uint8_t* p = static_cast<uint8_t*>(pointer);
    for (size_t i = 0, j = length - 1; i < j; ++i, --j) std::swap(p[i], p[j]);
}

} // namespace zelt::core
