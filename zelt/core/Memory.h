#pragma once

#include <cstddef>
#include <cstdint>

namespace zelt::core {

// Writes zero into each byte through a volatile pointer, so the compiler cannot drop it when the
// memory is freed right after (wiping secrets). Returns the address just past the last byte.
uint8_t* memZero(void* address, uint64_t length);

// memmove with checks: 0 on success; 22 when a pointer is null; 34 (and a fatal record) when the
// source is longer than the destination. Nothing is copied on failure.
int32_t memCopy(void* destination, size_t destinationLength, const void* source, size_t sourceLength);

uint32_t byteSwap32(uint32_t value);

// Little-endian number of the eight bytes from index; the byte at index is the least significant.
uint64_t bytesToUint64(const uint8_t* bytes, unsigned index);

// ATA identify strings: swaps the bytes of every pair, then blanks every byte outside 0x21-0x7A.
// An odd last byte is not swapped but is filtered.
void swapAtaStringBytes(uint8_t* buffer, size_t length);

// Reverses the bytes in place.
void reverseBytes(void* pointer, size_t length);

// NVMe zero-based dword count: ceil(bytes / 4) - 1 (0 bytes gives 0xFFFFFFFF).
constexpr uint32_t toZeroBasedDwordCount(uint32_t bytes) { return uint32_t(bytes / 4 + (bytes % 4 != 0 ? 1 : 0)) - 1u; }

} // namespace zelt::core
