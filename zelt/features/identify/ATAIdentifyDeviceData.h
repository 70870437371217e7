#pragma once

#include <memory>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::features::identify::ata {

// The ATA IDENTIFY DEVICE data as the tree "ATA Identify Device": 98 word objects with their 308
// bit fields. ata::Identify::toXmlObject hands it its identify data and its device's attributes.
class IdentifyDeviceData {
public:
    IdentifyDeviceData() = delete;
    // Fewer than 512 bytes give a root without attributes; only the first 512 are read.
    static std::unique_ptr<core::xml::XmlObject> toXmlObject(const core::Payload& data,
                                                             const core::AttributeCollection& deviceAttributes);
};

} // namespace zelt::features::identify::ata
