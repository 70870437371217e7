/*
 * Opens device nodes and converts the kit's attributes and payloads to and from plain strings and
 * byte vectors, so tests can compare them directly.
 */
#include "tests/qemu/KitSupport.h"

#include <gtest/gtest.h>

#include "zelt/core/ByteReader.h"

namespace vrk::qemu {

std::shared_ptr<zelt::connections::path::Connection> openNode(const std::string& node) {
    auto connection = std::make_shared<zelt::connections::path::Connection>(node);
    const auto status = connection->open();
    // A failure is recorded without stopping the test, and the connection is returned even when
    // unopened.
    EXPECT_EQ(status.getCode(), 0) << node << ": " << status.getMessage();
    return connection;
}

std::string valueOf(const zelt::core::AttributeCollection& attributes, const std::string& key) {
    const zelt::core::Attribute* attribute = attributes.find(key);
    if (attribute == nullptr) return "<absent>";
    const zelt::core::Payload& value = attribute->getValue();
    const std::string type = attribute->getTypeName();
    // The last byte is dropped as the terminator: "abc" is stored as four bytes.
    if (type == "string")
        return value.size() ? std::string(reinterpret_cast<const char*>(value.data()), value.size() - 1) : "";
    if (type == "boolean") return value.size() == 1 ? (value[0] ? "true" : "false") : "?";
    if (value.size() > 8) return "<wide>";
    // At most eight bytes get here, which fit 64 bits; bytes 00 01 give "256".
    return std::to_string(zelt::core::leBytes(zelt::core::bytesOf(value), 0, value.size()));
}

std::vector<uint8_t> bytesOf(const zelt::core::Payload& payload) {
    return payload.size() ? std::vector<uint8_t>(payload.data(), payload.data() + payload.size())
                          : std::vector<uint8_t>();
}

zelt::core::Payload payloadOf(const std::vector<uint8_t>& bytes) {
    return zelt::core::Payload(bytes.data(), bytes.size());
}

} // namespace vrk::qemu
