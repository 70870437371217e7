#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "zelt/core/Payload.h"
#include "zelt/core/Status.h"

namespace zelt::core {

// The one reader of little-endian device data. Each read checks that every byte lies inside
// the span and throws Status::requestIsOutOfBounds() (like Payload::at) before touching any.
namespace detail {
template <class T>
inline T readLittleEndian(std::span<const uint8_t> bytes, size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) throw Status::requestIsOutOfBounds();
    T value = 0;
    for (size_t i = sizeof(T); i-- > 0;) value = T(value << 8) | T(bytes[offset + i]);
    return value;
}
} // namespace detail

// The `count` bytes from offset (at most eight) as one little-endian number: values that are
// stored shorter than their integer, or a wide number read in eight-byte halves.
inline uint64_t leBytes(std::span<const uint8_t> bytes, size_t offset, size_t count) {
    if (count > sizeof(uint64_t) || offset > bytes.size() || bytes.size() - offset < count)
        throw Status::requestIsOutOfBounds();
    uint64_t value = 0;
    for (size_t i = count; i-- > 0;) value = (value << 8) | bytes[offset + i];
    return value;
}

inline std::span<const uint8_t> bytesOf(const Payload& payload) { return {payload.data(), payload.size()}; }

inline uint8_t le8(std::span<const uint8_t> bytes, size_t offset) {
    return detail::readLittleEndian<uint8_t>(bytes, offset);
}
inline uint16_t le16(std::span<const uint8_t> bytes, size_t offset) {
    return detail::readLittleEndian<uint16_t>(bytes, offset);
}
inline uint32_t le32(std::span<const uint8_t> bytes, size_t offset) {
    return detail::readLittleEndian<uint32_t>(bytes, offset);
}
inline uint64_t le64(std::span<const uint8_t> bytes, size_t offset) {
    return detail::readLittleEndian<uint64_t>(bytes, offset);
}

inline uint8_t le8(const Payload& payload, size_t offset) { return le8(bytesOf(payload), offset); }
inline uint16_t le16(const Payload& payload, size_t offset) { return le16(bytesOf(payload), offset); }
inline uint32_t le32(const Payload& payload, size_t offset) { return le32(bytesOf(payload), offset); }
inline uint64_t le64(const Payload& payload, size_t offset) { return le64(bytesOf(payload), offset); }

} // namespace zelt::core
