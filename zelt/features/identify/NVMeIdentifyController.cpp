#include "zelt/features/identify/NVMeIdentifyController.h"

#include "zelt/core/ByteReader.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/identify/NVMeIdentifyControllerRows.h"

namespace zelt::features::identify::nvme {

using families::Role;

std::unique_ptr<core::xml::XmlObject>
IdentifyController::toXmlObject(const core::Payload& data, const core::AttributeCollection& deviceAttributes) {
    auto root = std::make_unique<core::xml::XmlObject>();
    if (data.size() < controllerRows::structureSize) return root;
    rows::setTitle(*root, "Identify Controller");

    rows::Context context;
    context.bytes = core::bytesOf(data).first(controllerRows::structureSize);
    context.gates = rows::versionGates(deviceAttributes);
    rows::render(controllerRows::table, context, *root);

    // The vendor-specific area: the drive, bridge and OEM groups, each chosen on its own.
    namespace a = core::attributes;
    const std::string product = deviceAttributes.getStringAttribute(a::Product());
    auto contains = [&](Role role) { return core::Strings::contains(product, families::name(role), true); };
    if (deviceAttributes.getBooleanAttribute(a::KorvantaNVMe())) {
        if (contains(Role::ReferenceClockFamily1) || contains(Role::ReferenceClockFamily2))
            rows::render(controllerRows::referenceClockRows, context, *root);
        rows::render(controllerRows::driveRows, context, *root);
    }
    if (product == families::name(Role::BridgeFamily1) || product == families::name(Role::BridgeFamily2))
        rows::render(controllerRows::bridgeRows, context, *root);
    if (contains(Role::OemFamily) && deviceAttributes.getStringAttribute(a::OEM()) == families::name(Role::Pendar))
        rows::render(controllerRows::oemRows, context, *root);
    return root;
}

} // namespace zelt::features::identify::nvme
