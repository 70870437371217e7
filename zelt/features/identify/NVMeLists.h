#pragma once

// Renderers of the NVMe lists. Each returns a new root that the caller owns; data shorter than
// the structure gives an empty root (the namespace ID list keeps its title).

#include <memory>

#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::features::identify::nvme {

using XmlObjectPtr = std::unique_ptr<core::xml::XmlObject>;

// CNS 12h and 13h; the caller titles the root.
struct ControllerList {
    static XmlObjectPtr toXmlObject(const core::Payload& data);
};
// CNS 14h.
struct PrimaryControllerCapabilities {
    static XmlObjectPtr toXmlObject(const core::Payload& data);
};
// CNS 15h.
struct SecondaryControllerList {
    static XmlObjectPtr toXmlObject(const core::Payload& data);
};
// CNS 02h, 10h and 1Ah.
struct NamespaceIdList {
    static XmlObjectPtr toXmlObject(const core::Payload& data);
};
// CNS 16h: only the first 288 bytes are needed.
struct NamespaceGranularityList {
    static XmlObjectPtr toXmlObject(const core::Payload& data);
};
// CNS 1Ch.
struct IOCommandSetVector {
    static XmlObjectPtr toXmlObject(const core::Payload& data);
};

} // namespace zelt::features::identify::nvme
