#pragma once

#include <memory>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::features::identify::nvme {

// The Identify Controller data structure (CNS 01h) as the tree "Identify Controller": its rows by
// the device's version gates, the power state descriptors and the maker's vendor-specific rows.
class IdentifyController {
public:
    IdentifyController() = delete;
    static std::unique_ptr<core::xml::XmlObject> toXmlObject(const core::Payload& data,
                                                             const core::AttributeCollection& deviceAttributes);
};

} // namespace zelt::features::identify::nvme
