#include "zelt/features/identify/NVMeIdentifyNamespace.h"

#include "zelt/core/ByteReader.h"
#include "zelt/features/identify/NVMeIdentifyNamespaceRows.h"

namespace zelt::features::identify::nvme {

void namespaceData::XmlObject::addChildObject(const std::string& name, const std::string& description,
                                              const std::string& value) {
    getObjects().push_back(std::make_unique<core::xml::XmlObject>(name, description, value));
}

std::unique_ptr<namespaceData::XmlObject>
IdentifyNamespace::toXmlObject(const core::Payload& data, const core::AttributeCollection& deviceAttributes) {
    auto root = std::make_unique<namespaceData::XmlObject>();
    if (data.size() < namespaceRows::structureSize) return root;
    rows::setTitle(*root, "Identify Namespace");
    rows::Context context;
    context.bytes = core::bytesOf(data).first(namespaceRows::structureSize);
    context.gates = rows::versionGates(deviceAttributes);
    rows::render(namespaceRows::table, context, *root);
    return root;
}

} // namespace zelt::features::identify::nvme
