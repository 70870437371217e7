#pragma once

// Shared checks of the identify renderer targets: the tree's text form is well-formed XML that
// the project's parser reads back to the same text, and no element holds more rows than its
// structure can.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FormReaders.h"
#include "zelt/core/Payload.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlObject.h"

namespace fuzz {

inline void checkTree(const zelt::core::xml::XmlObject& root, size_t maxObjects, size_t maxProperties) {
    const std::string text = root.write();
    if (!xmlWellFormed(text)) __builtin_trap();
    const auto again = zelt::core::XmlConverter::toXml(text);
    if (!again || again->write() != text) __builtin_trap();
    if (root.getObjects().size() > maxObjects || root.getProperties().size() > maxProperties) __builtin_trap();
}

// A payload of size bytes from the input: the bytes first, then zeros, or the bytes again and
// again when repeat is set (so that lists can run to their caps with a short input).
inline zelt::core::Payload payloadOf(const uint8_t* data, size_t size, size_t payloadSize, bool repeat) {
    zelt::core::Payload payload(payloadSize);
    for (size_t i = 0; i < payloadSize && size > 0; ++i) {
        if (i >= size && !repeat) break;
        payload.data()[i] = data[i % size];
    }
    return payload;
}

} // namespace fuzz
