// The JSON tree: bytes through Json::parse and the writer; the text is read by Boost.JSON, and
// parsing and writing it again gives the same text.
#include <cstdlib>
#include <stdexcept>

#include "FormReaders.h"
#include "zelt/features/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zelt::features::Json tree;
    try {
        zelt::features::Json::parse(text, tree);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const std::string written = tree.toString();
    if (!fuzz::jsonParses(written)) std::abort();
    // One round makes doubles stable (six significant digits); a double too large is written null.
    zelt::features::Json again;
    try {
        zelt::features::Json::parse(written, again);
    } catch (const std::runtime_error&) {
        return 0; // a null written for a number out of range
    }
    const std::string stable = again.toString();
    zelt::features::Json third;
    try {
        zelt::features::Json::parse(stable, third);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (third.toString() != stable) std::abort();
    return 0;
}
