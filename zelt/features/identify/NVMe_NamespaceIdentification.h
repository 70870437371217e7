#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::features::identify::nvme {

// The Namespace Identification Descriptor list (CNS 03h) as the tree "Namespace Identification
// Descriptors": one object per descriptor, its header fields and identifier as properties.
class NamespaceIdentification {
public:
    NamespaceIdentification() = delete;
    static std::unique_ptr<core::xml::XmlObject> toXmlObject(const core::Payload& data);
    // The name of an identifier type (its low 8 bits).
    static std::string identifierTypeName(uint32_t type);
};

} // namespace zelt::features::identify::nvme
