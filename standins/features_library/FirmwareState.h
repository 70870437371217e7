#pragma once

// The firmware images of a controller as the drive state keeps them (DriveState.h); what the
// firmware commands do with them is FirmwareImage.h's.

#include <array>
#include <string>

#include "standins/features_library/Inventory.h"

namespace zelt::core::xml {
class XmlObject;
}

namespace standin::features {

// The firmware images of one controller (an NVMe controller serves both of its namespaces' drives).
struct FirmwareState {
    static constexpr unsigned slotCount = 7;
    std::array<std::string, slotCount> slots; // the revision in each slot (slot n at n - 1), "" for none
    unsigned active = 0; // the running slot; 0 before the state is known (the drives as shipped then)
    unsigned nextReset = 0; // the slot the next controller reset activates, 0 for none

    // The running revision, "" when the state is not known.
    std::string running() const { return active == 0 ? std::string() : slots[active - 1]; }
};

// The firmware of the drive's controller as shipped: its own revision in slot 1 and, NVMe, in the
// active slot 2.
FirmwareState shippedFirmware(const Drive& drive);

// The firmware's properties in the state file, on its controller's object:
//   <Property name="ActiveFirmwareSlot" value="1-7"/> <Property name="NextResetFirmwareSlot" value="0-7"/>
//   <Property name="FirmwareSlot<n>" value="<revision>"/> (the slots that hold an image)
// readFirmware leaves the state unknown when the object has none of them (a file from before they
// were kept), and is false when they do not read as a state.
bool readFirmware(const zelt::core::xml::XmlObject& controller, FirmwareState& firmware);
void writeFirmware(zelt::core::xml::XmlObject& controller, const FirmwareState& firmware);

} // namespace standin::features
