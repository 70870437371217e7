#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

namespace zelt::core {

// A shared handle on one byte buffer. Copies share the bytes; the buffer is 4096-aligned (it may
// go to a driver as is), zero-filled when made and wiped before it is freed by the last handle.
class Payload {
public:
    Payload() = default;
    explicit Payload(size_t size); // zero-filled; size 0 gives no buffer
    Payload(const void* data, size_t size); // a copy of the bytes; null data gives zeros

    uint8_t* data() const { return block_ ? block_->bytes : nullptr; }
    size_t size() const { return block_ ? block_->size : 0; }

    // Same size and same bytes; two empty payloads are equal.
    bool operator==(const Payload& other) const;
    bool operator!=(const Payload& other) const { return !(*this == other); }

    // Throw Status::requestIsOutOfBounds() when index >= size(); nothing is touched then.
    uint8_t& at(size_t index);
    const uint8_t& at(size_t index) const;
    uint8_t& operator[](size_t index) { return at(index); }
    const uint8_t& operator[](size_t index) const { return at(index); }

    // Copies source to data() + offset, as much as fits; true when all of it fitted.
    bool write(size_t offset, const Payload& source);

    // Zeros every byte of the shared buffer: every holder sees zeros.
    void wipe();

    // A typed view of the bytes at offset, without copying; throws std::out_of_range (after a debug
    // record) when the structure does not lie wholly inside the payload.
    template <class T>
    T* safeCast(uint32_t offset) const {
        if (uint64_t(size()) < uint64_t(offset) + uint64_t(sizeof(T)))
            throwCastOutOfRange(typeid(T*).name(), sizeof(T), offset);
        return reinterpret_cast<T*>(data() + offset);
    }

private:
    struct Block {
        uint8_t* bytes;
        size_t size;
        explicit Block(size_t n);
        ~Block();
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
    };

    [[noreturn]] void throwCastOutOfRange(const char* typeName, size_t structureSize, uint32_t offset) const;

    std::shared_ptr<Block> block_;
};

} // namespace zelt::core
