// renderIdentifyData over every CNS, gate set and product text: the first input bytes choose
// them and the payload size (0 to 8,192 bytes), the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IdentifyFuzz.h"
#include "zelt/core/Attribute.h"
#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"

namespace {
// The first input byte picks one of these 15 values by remainder, which works because each element
// is one byte and sizeof is therefore the count. A value added here without its own case in capsOf
// is held to the default of 200 objects and no properties.
constexpr uint8_t cnsValues[] = {0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13,
                                 0x14, 0x15, 0x16, 0x17, 0x1A, 0x1C, 0x04};

void add(zelt::core::AttributeCollection& attributes, const char* key, const std::string& text) {
    attributes.add(zelt::core::Attribute(zelt::core::Attribute(key, key, zelt::core::Attribute::stringType()), text));
}
void flag(zelt::core::AttributeCollection& attributes, const char* key, bool on) {
    attributes.add(zelt::core::Attribute(zelt::core::Attribute(key, key, zelt::core::Attribute::booleanType()), on));
}

// The most rows each structure can give: objects and properties of the root.
struct Caps {
    size_t objects, properties;
};
// The bounds are upper limits that checkTree applies to the root only, so a tree with fewer rows
// passes. A 4096-byte structure holds 1024 four-byte identifiers, or one two-byte count and 2047
// two-byte entries. For 0x03 the smallest descriptor is a 4-byte header and one byte, and 4096 / 5
// gives 819.
Caps capsOf(uint8_t cns) {
    switch (cns) {
    case 0x02:
    case 0x10:
    case 0x1A:
        return {0, 1024};
    case 0x12:
    case 0x13:
        return {0, 1 + 2047};
    case 0x15:
        return {2 + 127, 0};
    case 0x16:
        return {0, 2 + 2 * 16};
    case 0x17:
        return {1 + 127, 0};
    case 0x1C:
        return {0, 4 * 512};
    case 0x03:
        return {819, 0};
    case 0x01:
        return {81 + 32 + 28, 0}; // table rows, 32 descriptors, vendor rows
    default:
        return {200, 0};
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t cns = cnsValues[data[0] % sizeof cnsValues];
    const uint8_t choice = data[1];
    // Bytes 3 and 4 are read low byte first and the remainder keeps the size within 0 to 8192: 00
    // 10 gives 4096, while 01 20 is 8193 and wraps to 0.
    const size_t payloadSize = size_t(data[3] | (data[4] << 8)) % 8193;
    namespace fam = zelt::features::families;
    zelt::core::AttributeCollection attributes;
    const char* gates[] = {"NVMe1Point1OrGreater", "NVMe1Point2OrGreater", "NVMe1Point3OrGreater",
                           "NVMe1Point4OrGreater", "NVMe2Point0OrGreater"};
    // Bits 0 to 4 set the version gates independently, so a later version can be on while an
    // earlier one is off.
    for (int i = 0; i < 5; ++i) flag(attributes, gates[i], (choice >> i) & 1);
    flag(attributes, "KorvantaNVMe", (choice >> 5) & 1);
    // A family role, a near miss of one, or garbage.
    const auto roles = fam::roles();
    const std::string role(*roles[data[2] % roles.size()].text);
    // Bits 4 and 5 choose the form of the text, but the same byte also chose the role by
    // remainder, so the two choices are not independent.
    switch ((data[2] >> 4) % 4) {
    case 0:
        add(attributes, "Product", role);
        break;
    case 1:
        add(attributes, "Product", "x" + role + "y");
        break;
    case 2:
        add(attributes, "Product", role.substr(0, role.size() - 1));
        break;
    default:
        // The first five input bytes serve as the text, zeros and invalid UTF-8 included; the size
        // check at the top guarantees they exist.
        add(attributes, "Product", std::string(reinterpret_cast<const char*>(data), 5));
        break;
    }
    add(attributes, "OEM", (data[2] & 0x80) ? "Pendar" : "pendar");
    const zelt::core::Payload payload = fuzz::payloadOf(data + 5, size - 5, payloadSize, (choice >> 6) & 1);
    auto root = zelt::features::identify::nvme::renderIdentifyData(cns, payload, attributes);
    if (!root) __builtin_trap();
    const Caps caps = capsOf(cns);
    fuzz::checkTree(*root, caps.objects, caps.properties);
    // Power state rows are counted by the start of their description. A payload of at least 4096
    // bytes must show one or more of them even when it is all zeros; a shorter one may show none.
    if (cns == 0x01) {
        size_t descriptors = 0;
        for (const auto& row : root->getObjects())
            descriptors += row->getAttribute("description").rfind("Power State ", 0) == 0;
        if (descriptors > 32 || (payload.size() >= 4096 && descriptors == 0)) __builtin_trap();
    }
    if (cns == 0x16 && payload.size() >= 288 && root->getProperties().size() > 2 + 2 * 16) __builtin_trap();
    return 0;
}
