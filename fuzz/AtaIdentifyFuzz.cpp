// ATA IDENTIFY DEVICE data of 0 to 1,024 bytes with the three attribute texts taken from the input.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "IdentifyFuzz.h"
#include "zelt/core/Attribute.h"
#include "zelt/features/identify/ATAIdentifyDeviceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Three texts up to NUL bytes, the rest (at most 1,024 bytes) is the identify data.
    auto texts = fuzz::words(data, size, 4);
    size_t used = 0;
    for (size_t i = 0; i < 3 && i < texts.size(); ++i) used += texts[i].size() + 1;
    used = std::min(used, size);
    zelt::core::AttributeCollection attributes;
    const char* keys[] = {"SerialNumber", "firmware", "MODELNUMBER"};
    for (size_t i = 0; i < 3 && i < texts.size(); ++i)
        attributes.add(zelt::core::Attribute(
            zelt::core::Attribute(keys[i], keys[i], zelt::core::Attribute::stringType()), texts[i]));
    const size_t length = std::min<size_t>(size - used, 1024);
    const zelt::core::Payload payload(data + used, length);
    auto root = zelt::features::identify::ata::IdentifyDeviceData::toXmlObject(payload, attributes);
    fuzz::checkTree(*root, 98, 0);
    if (length >= 512 && root->getObjects().size() != 98) __builtin_trap();
    return 0;
}
