#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

namespace zelt::core {

// A shared handle on one byte buffer. Copies share the bytes; the buffer is zero-filled when made
// and wiped before it is freed by the last handle. The constructors' buffers are 4096-aligned (they
// may go to a driver as is); a value buffer is not.
class Payload {
public:
    Payload() = default;
    explicit Payload(size_t size); // zero-filled; size 0 gives no buffer
    Payload(const void* data, size_t size); // a copy of the bytes; null data gives zeros

    // A buffer for a value that never goes to a driver (an attribute's): ordinary alignment, and a
    // small one lives in the handle's own block, so making it costs one allocation. Otherwise as
    // the constructors.
    static Payload valueBuffer(size_t size);
    static Payload valueBuffer(const void* data, size_t size);

    // When this handle alone holds a buffer of exactly size bytes, copies the bytes into it and
    // returns true; otherwise changes nothing and returns false. Lets a store replace a value
    // without a new buffer where no other holder could see the change.
    bool overwriteIfSole(const void* data, size_t size);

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
        static constexpr size_t localSize = 32; // an integer, a flag, a short text
        uint8_t* bytes;
        size_t size;
        bool pageAligned;
        alignas(std::max_align_t) uint8_t local[localSize];
        Block(size_t n, bool pageAligned);
        ~Block();
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
    };

    [[noreturn]] void throwCastOutOfRange(const char* typeName, size_t structureSize, uint32_t offset) const;

    std::shared_ptr<Block> block_;
};

} // namespace zelt::core
