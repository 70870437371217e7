#pragma once

#include <cstdint>
#include <memory>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"

namespace zelt::features::identify::nvme {

// The tree of the Identify data of a CNS value, from its renderer; four lists are titled
// afterwards. A CNS without a renderer gives an empty Object, never null.
std::unique_ptr<core::xml::XmlObject> renderIdentifyData(uint8_t cns, const core::Payload& data,
                                                         const core::AttributeCollection& deviceAttributes);

} // namespace zelt::features::identify::nvme
