/*
 * Turns the raw bytes of an Identify command into an object tree by looking up the CNS value in a
 * constant table and calling the renderer found there. Most structures need only the data; the
 * namespace and controller ones also read the device's attributes, so the table has two function
 * columns with different signatures. A title in the table is applied after the renderer returns,
 * which lets one renderer serve several CNS values. No state is kept between calls.
 */
#include "zelt/features/identify/NVMeIdentifyRendering.h"

#include "zelt/features/identify/IdentifyRows.h"
#include "zelt/features/identify/NVMeIdentifyController.h"
#include "zelt/features/identify/NVMeIdentifyNamespace.h"
#include "zelt/features/identify/NVMeLists.h"
#include "zelt/features/identify/NVMe_NamespaceIdentification.h"
#include "zelt/features/identify/NVMe_UUIDList.h"

namespace zelt::features::identify::nvme {

namespace {

using Plain = XmlObjectPtr (*)(const core::Payload&);
using WithAttributes = XmlObjectPtr (*)(const core::Payload&, const core::AttributeCollection&);

XmlObjectPtr identifyNamespace(const core::Payload& data, const core::AttributeCollection& attributes) {
    return IdentifyNamespace::toXmlObject(data, attributes);
}

// Exactly one of plain and withAttributes is set in each row. The lookup calls withAttributes
// without a test whenever plain is null, so a row with neither would call a null pointer.
struct Renderer {
    uint8_t cns;
    Plain plain; // the renderers of the data alone
    WithAttributes withAttributes; // those that also read the device's attributes
    const char* title; // set afterwards, or null
};

constexpr Renderer renderers[] = {
    {0x00, nullptr, identifyNamespace, nullptr},
    {0x01, nullptr, IdentifyController::toXmlObject, nullptr},
    {0x02, NamespaceIdList::toXmlObject, nullptr, "Attached Namespace IDs"},
    {0x03, NamespaceIdentification::toXmlObject, nullptr, nullptr},
    {0x10, NamespaceIdList::toXmlObject, nullptr, "Allocated Namespace IDs"},
    {0x11, nullptr, identifyNamespace, nullptr},
    {0x12, ControllerList::toXmlObject, nullptr, "Attached Controllers"},
    {0x13, ControllerList::toXmlObject, nullptr, "All Controllers"},
    {0x14, PrimaryControllerCapabilities::toXmlObject, nullptr, nullptr},
    {0x15, SecondaryControllerList::toXmlObject, nullptr, nullptr},
    {0x16, NamespaceGranularityList::toXmlObject, nullptr, nullptr},
    {0x17, UUIDList::toXmlObject, nullptr, nullptr},
    {0x1A, NamespaceIdList::toXmlObject, nullptr, nullptr}, // keeps the list's own title
    {0x1C, IOCommandSetVector::toXmlObject, nullptr, nullptr},
};

} // namespace

std::unique_ptr<core::xml::XmlObject> renderIdentifyData(uint8_t cns, const core::Payload& data,
                                                         const core::AttributeCollection& deviceAttributes) {
    // The first row with the CNS value wins, so a second row for the same value would never be
    // reached.
    for (const Renderer& renderer : renderers) {
        if (renderer.cns != cns) continue;
        XmlObjectPtr root =
            renderer.plain != nullptr ? renderer.plain(data) : renderer.withAttributes(data, deviceAttributes);
        // This runs even when the data was too short to render: CNS 0x12 with a short payload
        // still gives a root titled "Attached Controllers", only without rows. A renderer with a
        // title here must not return null.
        if (renderer.title != nullptr) rows::setTitle(*root, renderer.title);
        return root;
    }
    return std::make_unique<core::xml::XmlObject>();
}

} // namespace zelt::features::identify::nvme
