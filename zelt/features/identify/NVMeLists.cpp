/*
 * Renders the fixed-layout lists by pairing each with a row table and a structure size. The shared
 * helper checks the length, sets a title if one is given, and runs the table over exactly the
 * structure's bytes. The layout knowledge lives in the tables, so a change of field or entry count
 * belongs there and not here.
 */
#include "zelt/features/identify/NVMeLists.h"

#include "zelt/core/ByteReader.h"
#include "zelt/features/identify/NVMeListRows.h"

namespace zelt::features::identify::nvme {

namespace {
XmlObjectPtr renderList(const core::Payload& data, size_t size, std::span<const rows::Row> table,
                        const char* title = nullptr) {
    auto root = std::make_unique<core::xml::XmlObject>();
    // The length test must come before first(size), which requires that many bytes. It also comes
    // before the title, so short data gives a root with neither title nor rows.
    if (data.size() < size) return root;
    if (title != nullptr) rows::setTitle(*root, title);
    rows::Context context;
    // Bytes beyond the structure are cut off, so a payload with a larger buffer renders the same.
    context.bytes = core::bytesOf(data).first(size);
    rows::render(table, context, *root);
    return root;
}
} // namespace

XmlObjectPtr ControllerList::toXmlObject(const core::Payload& data) {
    return renderList(data, listRows::structureSize, listRows::controllerList);
}

XmlObjectPtr PrimaryControllerCapabilities::toXmlObject(const core::Payload& data) {
    return renderList(data, listRows::structureSize, listRows::primaryControllerCapabilities,
                      "Primary Controller Capabilities");
}

XmlObjectPtr SecondaryControllerList::toXmlObject(const core::Payload& data) {
    return renderList(data, listRows::structureSize, listRows::secondaryControllerList, "Secondary Controller List");
}

XmlObjectPtr NamespaceIdList::toXmlObject(const core::Payload& data) {
    static constexpr const char* title = "I/O Command Set specific Allocated Namespace ID list";
    // Titled before the size test, so a short list keeps its title.
    if (data.size() < listRows::structureSize) {
        auto root = std::make_unique<core::xml::XmlObject>();
        rows::setTitle(*root, title);
        return root;
    }
    // This title stays for CNS 0x1A; for 0x02 and 0x10 renderIdentifyData sets its own title
    // afterwards.
    return renderList(data, listRows::structureSize, listRows::namespaceIdList, title);
}

XmlObjectPtr NamespaceGranularityList::toXmlObject(const core::Payload& data) {
    return renderList(data, listRows::granularityListSize, listRows::namespaceGranularityList);
}

XmlObjectPtr IOCommandSetVector::toXmlObject(const core::Payload& data) {
    return renderList(data, listRows::structureSize, listRows::ioCommandSetVector);
}

} // namespace zelt::features::identify::nvme
