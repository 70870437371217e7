// The Commands Supported and Effects and Marketing Description log trees over any page of 0 to
// 8192 bytes, with the gates of the effects from the input: one object per supported command and
// no more properties than the gates allow, and, for one input in fullEvery, the trees of the whole
// page well-formed and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "IdentifyFuzz.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Strings.h"
#include "zelt/features/identify/NVMeLogRendering.h"

namespace {

// A page of 512 supported commands costs about 10 ms to render and 20 ms more to write, check and
// read back under the sanitizers, where the same code runs for each command. So most inputs keep
// only their first cappedCommands supported commands and have their counts checked; one input in
// fullEvery, chosen by its bytes (a run repeats), keeps the whole page and has its trees fully
// checked. The target then makes well over a thousand runs a second instead of a few dozen.
constexpr uint32_t fullEvery = 256;
constexpr size_t cappedCommands = 8;
constexpr size_t commandEntriesEnd = 2048; // 256 admin then 256 I/O entries of 4 bytes

bool fullRun(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash % fullEvery == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    // Bits 4:3 choose the page's size: the input's, a whole page, one byte short, or two pages.
    const size_t sizes[] = {std::min<size_t>(size - 1, 8192), 4096, 4095, 8192};
    const size_t pageSize = sizes[(flags >> 3) & 3];
    zelt::core::Payload page = fuzz::payloadOf(data + 1, size - 1, pageSize, flags & 1);
    const bool full = fullRun(data, size);
    size_t supported = 0; // the page's supported commands, after the cap
    if (page.size() >= zelt::features::identify::nvme::commandsEffectsLogSize) {
        for (size_t at = 0; at < commandEntriesEnd; at += 4) {
            if ((page.data()[at] & 1) == 0) continue;
            if (!full && supported == cappedCommands) {
                page.data()[at] &= 0xFE;
                continue;
            }
            ++supported;
        }
    }

    zelt::core::AttributeCollection attributes;
    using zelt::core::Attribute;
    const bool v14 = flags & 2, enhancements = flags & 4;
    attributes.add(Attribute(Attribute("NVMe1Point4OrGreater", "", Attribute::booleanType()), v14));
    attributes.add(
        Attribute(Attribute("SupportCommandEffectsLogEnhancements", "", Attribute::booleanType()), enhancements));

    namespace nvme = zelt::features::identify::nvme;
    auto effects = nvme::renderCommandsEffectsLog(page, attributes);
    const size_t perCommand = 6 + (v14 ? 1 : 0) + (enhancements ? 6 : 0);
    if (page.size() < 4096) {
        if (effects->getObjects().size() != 1 || !effects->getProperties().empty()) __builtin_trap();
    } else {
        if (effects->getObjects().size() != supported) __builtin_trap();
        for (const auto& command : effects->getObjects())
            if (command->getProperties().size() != perCommand || !command->getObjects().empty()) __builtin_trap();
        if (effects->getProperties().size() != (effects->getObjects().empty() ? 1u : 0u)) __builtin_trap();
    }
    if (full) fuzz::checkTree(*effects, 512, 1);

    auto marketing = nvme::renderMarketingDescriptionLog(page);
    if (marketing->getProperties().size() != (page.size() >= 4 ? 1u : 0u)) __builtin_trap();
    if (page.size() >= 4 && marketing->getProperties()[0]->getAttribute("value") !=
                                zelt::core::Strings::fromBuffer(page.data(), page.size()))
        __builtin_trap();
    if (full) fuzz::checkTree(*marketing, 0, 1);
    return 0;
}
