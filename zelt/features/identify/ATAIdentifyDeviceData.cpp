#include "zelt/features/identify/ATAIdentifyDeviceData.h"

#include "zelt/core/ByteReader.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/identify/ATAIdentifyDeviceRows.h"

namespace zelt::features::identify::ata {

namespace {
// The attribute's text without its terminating NUL, unchanged; "" when absent or empty.
std::string deviceText(const core::AttributeCollection& attributes, const core::Attribute& definition) {
    const core::Attribute* attribute = attributes.find(definition.getName());
    if (attribute == nullptr) return std::string();
    const core::Payload& value = attribute->getValue();
    if (value.size() == 0) return std::string();
    return std::string(reinterpret_cast<const char*>(value.data()), value.size() - 1);
}
} // namespace

std::unique_ptr<core::xml::XmlObject>
IdentifyDeviceData::toXmlObject(const core::Payload& data, const core::AttributeCollection& deviceAttributes) {
    auto root = std::make_unique<core::xml::XmlObject>();
    if (data.size() < identifyDeviceSize) return root;
    rows::setTitle(*root, "ATA Identify Device");

    const std::string serial = deviceText(deviceAttributes, core::attributes::SerialNumber());
    const std::string firmware = deviceText(deviceAttributes, core::attributes::Firmware());
    const std::string model = deviceText(deviceAttributes, core::attributes::ModelNumber());
    rows::Context context;
    context.bytes = core::bytesOf(data).first(identifyDeviceSize);
    context.deviceTexts[rows::SerialNumberText] = &serial;
    context.deviceTexts[rows::FirmwareText] = &firmware;
    context.deviceTexts[rows::ModelNumberText] = &model;
    rows::render(identifyDeviceRows, context, *root);
    return root;
}

} // namespace zelt::features::identify::ata
