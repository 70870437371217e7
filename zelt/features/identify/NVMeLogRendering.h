#pragma once

// The object trees of the two log pages that the kit reads from the maker's NVMe drives, over the
// page's bytes and the device's attributes alone, so that a tool or a fuzz target renders a page
// without a drive. The log features render through them.

#include <cstddef>
#include <memory>
#include <span>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Payload.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/features/identify/IdentifyRows.h"

namespace zelt::features::identify::nvme {

inline constexpr size_t commandsEffectsLogSize = 4096;
inline constexpr size_t marketingDescriptionLogSize = 512;

// The Commands Supported and Effects log: one object per supported admin, then I/O, command with
// its effects; the scope bits and UUID selection only where the device's attributes hold their
// gates. A page of fewer than 4096 bytes gives the status object of "Failed to retrieve data from
// selected drive." under the titled root; no supported command gives "Commands Supported" = "0".
std::unique_ptr<core::xml::XmlObject> renderCommandsEffectsLog(const core::Payload& page,
                                                               const core::AttributeCollection& deviceAttributes);

// The Marketing Description log: the text up to the first NUL, unchanged, as "Marketing String"
// (absent for pages of fewer than 4 bytes).
std::unique_ptr<core::xml::XmlObject> renderMarketingDescriptionLog(const core::Payload& page);

// The gates a command entry's rows read: V14 and EffectsEnhancements.
uint16_t commandsEffectsGates(const core::AttributeCollection& deviceAttributes);

// The property rows of one 32-bit command entry, for the table checks.
std::span<const rows::Row> commandEffectsRows();

} // namespace zelt::features::identify::nvme
