#include "zelt/features/identify/NVMe_NamespaceIdentification.h"

#include "zelt/core/ByteReader.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/features/identify/IdentifyRows.h"

namespace zelt::features::identify::nvme {

namespace {
constexpr size_t structureSize = 4096;
constexpr size_t headerSize = 4;
} // namespace

std::string NamespaceIdentification::identifierTypeName(uint32_t type) {
    return rows::suffixText(rows::IdentifierType, uint8_t(type));
}

std::unique_ptr<core::xml::XmlObject> NamespaceIdentification::toXmlObject(const core::Payload& data) {
    ZELT_TRACE_SCOPE();
    auto root = std::make_unique<core::xml::XmlObject>();
    rows::setTitle(*root, "Namespace Identification Descriptors");
    if (data.size() < structureSize) return root;

    // The stride of this walk comes from the data, so it is a loop of its own. A descriptor is
    // shown only when its header and all its identifier bytes lie inside the structure; one that
    // would reach past byte 4095 ends the walk as running off the end does.
    using core::Strings;
    const auto bytes = core::bytesOf(data).first(structureSize);
    size_t offset = 0;
    int32_t count = 0;
    while (offset + headerSize <= structureSize) {
        const uint8_t type = core::le8(bytes, offset);
        const uint8_t length = core::le8(bytes, offset + 1);
        if (length == 0) {
            ZELT_LOG(info) << "namespace identifier length set to 0, break. Total count : " << count;
            break;
        }
        if (offset + headerSize + length > structureSize) break;
        auto descriptor = std::make_unique<core::xml::XmlObject>(
            "Namespace Identification Descriptor " + Strings::toString(count), "", "");
        descriptor->addProperty("Byte 0", "Namespace Identifier Type", identifierTypeName(type));
        descriptor->addProperty("Byte 1", "Namespace Identifier Length", Strings::toString(length));
        descriptor->addProperty("Byte 2-3", "Reserved", Strings::toString(core::le16(bytes, offset + 2)));
        const auto identifier = bytes.subspan(offset + headerSize, length);
        descriptor->addProperty("Byte 4-" + Strings::toString(uint32_t(length + 3)), "Namespace Identifier",
                                Strings::toHexValue(identifier.data(), length, true));
        root->getObjects().push_back(std::move(descriptor));
        ++count;
        offset += headerSize + length;
    }
    return root;
}

} // namespace zelt::features::identify::nvme
