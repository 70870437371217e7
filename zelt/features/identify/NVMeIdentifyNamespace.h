#pragma once

#include <memory>
#include <string>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::features::identify::nvme {

namespace namespaceData {
// The root of Identify Namespace: an Object with one helper; a clone is a plain XmlObject.
class XmlObject : public core::xml::XmlObject {
public:
    // Appends an object with exactly these three attributes, stored unchanged.
    void addChildObject(const std::string& name, const std::string& description, const std::string& value);
};
} // namespace namespaceData

// The Identify Namespace data structure (CNS 00h and 11h) as the tree "Identify Namespace".
class IdentifyNamespace {
public:
    IdentifyNamespace() = delete;
    static std::unique_ptr<namespaceData::XmlObject> toXmlObject(const core::Payload& data,
                                                                 const core::AttributeCollection& deviceAttributes);
};

} // namespace zelt::features::identify::nvme
