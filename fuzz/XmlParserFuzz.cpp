// The XML parser and the conversion to attributes over any text: whatever the parser accepts is
// written again, and that text parses to the same tree and is well-formed XML.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FormReaders.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlElement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto tree = zelt::core::XmlConverter::toXml(text);
    if (!tree) return 0;
    const auto attributes = zelt::core::XmlConverter::xmlToAttributeCollection(*tree);
    const std::string written = zelt::core::Strings::toString(*tree);
    if (!fuzz::xmlWellFormed(written)) __builtin_trap();
    const auto again = zelt::core::XmlConverter::toXml(written);
    if (!again || again->write() != tree->write()) __builtin_trap();
    return attributes ? 0 : 0;
}
