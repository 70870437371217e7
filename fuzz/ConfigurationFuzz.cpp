// The configuration file's text: whatever parses is written again; the written text is
// well-formed XML and parses back to the same settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CLI/cli.system/Configuration.h"
#include "FormReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto configuration = cli::system::parseConfiguration(text);
    if (!configuration) return 0;
    const std::string written = cli::system::configurationToText(*configuration);
    if (!fuzz::xmlWellFormed(written)) __builtin_trap();
    const auto back = cli::system::parseConfiguration(written);
    if (!back) __builtin_trap();
    for (const auto& [name, attribute] : *configuration) {
        if (back->getStringAttribute(attribute) != configuration->getStringAttribute(attribute)) __builtin_trap();
    }
    return 0;
}
