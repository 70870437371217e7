/*
 * Implements a shared byte buffer whose bytes and size live in one reference-counted block.
 * Constructors and valueBuffer() differ only in how that block gets its storage; reads, writes and
 * wipes then go through the same block, so a change made by one handle shows in all its copies. A
 * size of 0 makes no block, which is why the methods check the size or the block before they touch
 * bytes.
 */
#include "zelt/core/Payload.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "zelt/core/Log.h"
#include "zelt/core/Memory.h"
#include "zelt/core/Status.h"

namespace zelt::core {

namespace {
constexpr std::align_val_t alignment{4096};
}

Payload::Block::Block(size_t n, bool aligned) : size(n), pageAligned(aligned) {
    // Storage from the aligned operator new must go back through the aligned operator delete, so
    // pageAligned is kept for the destructor.
    if (pageAligned) bytes = static_cast<uint8_t*>(::operator new(n, alignment));
    else if (n <= localSize) bytes = local;
    else bytes = new uint8_t[n];
    std::memset(bytes, 0, n);
}

Payload::Block::~Block() {
    // Must run before the storage is released, and covers the local array too.
    memZero(bytes, size);
    if (pageAligned) ::operator delete(bytes, alignment);
    else if (bytes != local) delete[] bytes;
}

Payload::Payload(size_t size) {
    if (size > 0) block_ = std::make_shared<Block>(size, true);
}

Payload::Payload(const void* data, size_t size) : Payload(size) {
    if (size > 0 && data != nullptr) std::memcpy(block_->bytes, data, size);
}

Payload Payload::valueBuffer(size_t size) {
    Payload payload;
    if (size > 0) payload.block_ = std::make_shared<Block>(size, false);
    return payload;
}

Payload Payload::valueBuffer(const void* data, size_t size) {
    Payload payload = valueBuffer(size);
    if (size > 0 && data != nullptr) std::memcpy(payload.block_->bytes, data, size);
    return payload;
}

bool Payload::overwriteIfSole(const void* data, size_t size) {
    // A count of one cannot rise behind our back: a new holder would have to copy this handle.
    if (!block_ || block_->size != size || block_.use_count() != 1) return false;
    // data may point into this very buffer, hence memmove.
    if (data != nullptr) std::memmove(block_->bytes, data, size);
    else std::memset(block_->bytes, 0, size);
    return true;
}

bool Payload::operator==(const Payload& other) const {
    if (size() != other.size()) return false;
    // Empty payloads are settled first, as their data() is null; handles on one block skip the
    // byte comparison.
    return size() == 0 || data() == other.data() || std::memcmp(data(), other.data(), size()) == 0;
}

uint8_t& Payload::at(size_t index) {
    if (index >= size()) throw Status::requestIsOutOfBounds();
    return block_->bytes[index];
}

const uint8_t& Payload::at(size_t index) const {
    if (index >= size()) throw Status::requestIsOutOfBounds();
    return block_->bytes[index];
}

bool Payload::write(size_t offset, const Payload& source) {
    // Past this check size() - offset cannot wrap. With size 10, offset 8 and a 4-byte source,
    // room is 2: two bytes are copied and the result is false.
    if (offset >= size()) return source.size() == 0;
    size_t room = size() - offset;
    size_t count = std::min(room, source.size());
    if (count > 0) std::memmove(data() + offset, source.data(), count);
    return source.size() <= room;
}

void Payload::wipe() {
    if (block_) memZero(block_->bytes, block_->size);
}

void Payload::throwCastOutOfRange(const char* typeName, size_t structureSize, uint32_t offset) const {
    std::string text = "Cast (with offsets) with payload data out of range!\nPayload size: " + std::to_string(size()) +
                       "\nStructure Name: " + typeName + "\nStructure Size: " + std::to_string(structureSize) +
                       "\nOffset: " + std::to_string(offset);
    log::write(log::debug, "zelt/core/Payload", __LINE__, "safeCast", text);
    throw std::out_of_range(text);
}

} // namespace zelt::core
