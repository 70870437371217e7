// The Commands Supported and Effects and Marketing Description log trees over any page of 0 to
// 8192 bytes, with the gates of the effects from the input: well-formed, read back unchanged,
// and no more objects or properties than the page and the gates allow.
#include <cstddef>
#include <cstdint>

#include "IdentifyFuzz.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Strings.h"
#include "zelt/features/identify/NVMeLogRendering.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    // Bits 4:3 choose the page's size: the input's, a whole page, one byte short, or two pages.
    const size_t sizes[] = {std::min<size_t>(size - 1, 8192), 4096, 4095, 8192};
    const size_t pageSize = sizes[(flags >> 3) & 3];
    const zelt::core::Payload page = fuzz::payloadOf(data + 1, size - 1, pageSize, flags & 1);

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
        for (const auto& command : effects->getObjects())
            if (command->getProperties().size() != perCommand || !command->getObjects().empty()) __builtin_trap();
        if (effects->getProperties().size() != (effects->getObjects().empty() ? 1u : 0u)) __builtin_trap();
    }
    fuzz::checkTree(*effects, 512, 1);

    auto marketing = nvme::renderMarketingDescriptionLog(page);
    if (marketing->getProperties().size() != (page.size() >= 4 ? 1u : 0u)) __builtin_trap();
    if (page.size() >= 4 && marketing->getProperties()[0]->getAttribute("value") !=
                                zelt::core::Strings::fromBuffer(page.data(), page.size()))
        __builtin_trap();
    fuzz::checkTree(*marketing, 0, 1);
    return 0;
}
