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

Payload::Block::Block(size_t n) : bytes(static_cast<uint8_t*>(::operator new(n, alignment))), size(n) {
    std::memset(bytes, 0, n);
}

Payload::Block::~Block() {
    memZero(bytes, size);
    ::operator delete(bytes, alignment);
}

Payload::Payload(size_t size) {
    if (size > 0) block_ = std::make_shared<Block>(size);
}

Payload::Payload(const void* data, size_t size) : Payload(size) {
    if (size > 0 && data != nullptr) std::memcpy(block_->bytes, data, size);
}

bool Payload::operator==(const Payload& other) const {
    if (size() != other.size()) return false;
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
