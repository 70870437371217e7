// The hex and number helpers and every attribute type's setValueFromString over any text: no
// read outside a buffer, and a value that was set shows as a text that sets the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zelt/core/Attribute.h"
#include "zelt/core/Strings.h"

namespace {

const char* const types[] = {"string",          "sint8",    "sint16",          "sint32",      "sint64",
                             "uint8",           "uint16",   "uint32",          "uint64",      "uint128",
                             "ulong",           "double",   "boolean",         "bytepointer", "list_uint64",
                             "vectorOfStrings", "hexValue", "vectorOfPayloads"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    using zelt::core::Strings;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)Strings::isHex(text);
    (void)Strings::isNumber(text);
    (void)Strings::toInt<unsigned long>(text);
    (void)Strings::toInt<long>(text);
    (void)Strings::hexToInt<unsigned int>(text);
    (void)Strings::parseHex(text);
    const zelt::core::Payload bytes = Strings::hexToPayload(text, data[0] & 1 ? " " : "");
    (void)Strings::toHexString(bytes.data(), unsigned(bytes.size()));

    const char* type = types[data[0] % (sizeof types / sizeof types[0])];
    zelt::core::Attribute attribute(zelt::core::Attribute("Key", "Key", type), std::string());
    if (attribute.setValueFromString(text) != zelt::core::Status::completedSuccessfully()) return 0;
    const std::string shown = attribute.toString();
    // Doubles may show rounded, and a text type shows up to its first NUL; every other value
    // reads back exactly.
    if (std::string(type) == "double" || text.find('\0') != std::string::npos) return 0;
    zelt::core::Attribute again(zelt::core::Attribute("Key", "Key", type), std::string());
    if (again.setValueFromString(shown) != zelt::core::Status::completedSuccessfully()) __builtin_trap();
    if (again.getValue() != attribute.getValue()) __builtin_trap();
    return 0;
}
