// The parsers of the four NVMe identify queries over any bytes: the first input bytes choose the
// payload size (0 to 8,192), the gates and the "Product" text (the product-type family's name, a
// near miss of a family name, or garbage); the rest is the payload. Each answer is checked
// against what the bytes say.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IdentifyFuzz.h"
#include "zelt/core/Attribute.h"
#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/identify/NVMeIdentify.h"

namespace {
void add(zelt::core::AttributeCollection& attributes, const char* key, const std::string& text) {
    attributes.add(zelt::core::Attribute(zelt::core::Attribute(key, key, zelt::core::Attribute::stringType()), text));
}
void flag(zelt::core::AttributeCollection& attributes, const char* key, bool on) {
    attributes.add(zelt::core::Attribute(zelt::core::Attribute(key, key, zelt::core::Attribute::booleanType()), on));
}
// The value is put together byte by byte, low byte first, so neither the host's byte order nor
// alignment matters. Nothing is checked here: the caller must ensure that offset + 4 lies within
// the payload.
uint32_t dwordAt(const zelt::core::Payload& payload, size_t offset) {
    const uint8_t* p = payload.data() + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint8_t choice = data[0];
    const size_t payloadSize = size_t(data[2] | (data[3] << 8)) % 8193;
    namespace fam = zelt::features::families;
    namespace nvme = zelt::features::identify::nvme;
    const std::string family = fam::name(fam::Role::ProductTypeFamily);

    zelt::core::AttributeCollection attributes;
    const bool v12 = choice & 1, v14 = choice & 2;
    flag(attributes, "NVMe1Point2OrGreater", v12);
    flag(attributes, "nvme1point4orgreater", v14); // names are found without regard to case
    const auto roles = fam::roles();
    const std::string role(*roles[data[1] % roles.size()].text);
    std::string product;
    // The role drawn in case 1 can itself be the product-type family, so the expected answer below
    // depends on the final text and not on the case taken.
    switch ((data[1] >> 4) % 4) {
    case 0:
        product = family;
        break;
    case 1:
        product = role;
        break;
    case 2:
        // Flipping bit 0x20 of the last character changes the case of a letter, for example S to
        // s, so the text differs from the role in one character only.
        product = role.substr(0, role.size() - 1) + char(role.back() ^ 0x20);
        break;
    default:
        product = std::string(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
        break;
    }
    // With bit 2 set the attribute is left out altogether, which differs from an empty text. The
    // variable product still holds a text then, so familyProduct has to test the bit again.
    if (!(choice & 4)) add(attributes, "Product", product);
    const zelt::core::Payload payload = fuzz::payloadOf(data + 4, size - 4, payloadSize, (choice >> 3) & 1);
    const bool whole = payload.size() >= 4096;

    const auto list = nvme::parseNamespaceIdList(payload);
    // This check comes first because it makes the reads below stay in bounds: a list that isn't
    // empty implies a whole structure, and 1024 entries end exactly at byte 4096.
    if (list.size() > 1024 || (!whole && !list.empty())) __builtin_trap();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == 0 || list[i] != dwordAt(payload, 4 * i)) __builtin_trap();
    // A list that stops early must stop at a zero entry. The dwords 5, 7, 0, 9 must give 5 and 7:
    // leaving out the 7 fails here, and running on past the zero fails in the loop above.
    if (whole && list.size() < 1024 && dwordAt(payload, 4 * list.size()) != 0) __builtin_trap();

    const uint8_t type = nvme::parseProductType(payload, attributes);
    const bool familyProduct = !(choice & 4) && product == family;
    // Byte 3845 is expected only for a whole structure and an exact match of the family name; in
    // every other case the parser must answer 0.
    if (type != (whole && familyProduct ? payload.data()[3845] : 0)) __builtin_trap();

    const bool isProtected = nvme::parseNamespaceWriteProtected(payload, attributes);
    // Only bit 0 of byte 99 counts, so a byte of 0xFE must read as not protected.
    if (isProtected != (whole && v14 && (payload.data()[99] & 1))) __builtin_trap();

    const boost::multiprecision::uint128_t capacity = nvme::parseTotalNVMCapacity(payload, attributes);
    boost::multiprecision::uint128_t expected = 0;
    // The reference walks the 16-byte little-endian field from its highest byte, 295, down to 280,
    // shifting by 8 each time. With byte 281 set to 1 and the others zero it gives 256.
    if (whole && v12)
        for (int i = 295; i >= 280; --i) expected = expected << 8 | payload.data()[i];
    if (capacity != expected) __builtin_trap();
    return 0;
}
