/*
 * Builds a controller's firmware slots from the revision its drive reports, and turns them into
 * properties of the controller's state object and back. Reading gathers everything in a local
 * state and hands it over only when the whole holds together, so a false return leaves the
 * caller's state untouched.
 */
#include "standins/features_library/FirmwareState.h"

#include <cstdint>
#include <cstring>

#include "standins/features_library/Request.h"
#include "zelt/core/xml/XmlObject.h"

namespace standin::features {

namespace {

namespace xml = zelt::core::xml;

constexpr const char* activeSlotKey = "ActiveFirmwareSlot";
constexpr const char* nextResetSlotKey = "NextResetFirmwareSlot";
constexpr const char* slotKey = "FirmwareSlot";
// As the image's header carries it (FirmwareImage.h).
constexpr size_t revisionSize = 8;

// A blank passes; a byte above 0x7E is refused whether char is signed (negative, so below 0x20) or
// not.
bool isRevision(const std::string& text) {
    if (text.empty() || text.size() > revisionSize) return false;
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

} // namespace

FirmwareState shippedFirmware(const Drive& drive) {
    FirmwareState firmware;
    const std::string revision = drive.text("Firmware");
    // Slot 0 stays active, which writeFirmware takes as nothing to write.
    if (revision.empty()) return firmware;
    firmware.slots[0] = revision;
    firmware.active = 1;
    if (isOf(drive, Protocol::NVMe)) {
        firmware.slots[1] = revision;
        firmware.active = 2;
    }
    return firmware;
}

bool readFirmware(const xml::XmlObject& controller, FirmwareState& firmware) {
    FirmwareState read;
    bool any = false;
    for (const auto& property : controller.getProperties()) {
        const std::string name = property->getAttribute(xml::attributeKeys::name);
        const std::string value = property->getAttribute(xml::attributeKeys::value);
        uint64_t number = 0;
        // Zero passes here because it means "none" for the next reset; the active slot refuses it
        // itself.
        const bool slotNumber = readNumber(value, number) && number <= FirmwareState::slotCount;
        if (name == activeSlotKey) {
            if (!slotNumber || number == 0) return false;
            read.active = unsigned(number);
        } else if (name == nextResetSlotKey) {
            if (!slotNumber) return false;
            read.nextReset = unsigned(number);
        } else if (name.rfind(slotKey, 0) == 0) {
            // "FirmwareSlot3" gives 3, kept at index 2; "FirmwareSlot8" fails the whole read.
            uint64_t slot = 0;
            if (!readNumber(name.substr(std::strlen(slotKey)), slot) || slot == 0 || slot > FirmwareState::slotCount ||
                !isRevision(value)) {
                return false;
            }
            read.slots[slot - 1] = value;
        } else {
            // The controller's object also carries other properties, such as its self-test, which
            // must not count as firmware.
            continue;
        }
        any = true;
    }
    if (!any) return true; // kept before the firmware was: as shipped
    // The running slot and the one the next reset activates hold an image.
    if (read.active == 0 || read.running().empty() || (read.nextReset != 0 && read.slots[read.nextReset - 1].empty())) {
        return false;
    }
    firmware = read;
    return true;
}

void writeFirmware(xml::XmlObject& controller, const FirmwareState& firmware) {
    if (firmware.active == 0) return;
    controller.addProperty(activeSlotKey, std::to_string(firmware.active));
    controller.addProperty(nextResetSlotKey, std::to_string(firmware.nextReset));
    for (unsigned slot = 1; slot <= FirmwareState::slotCount; ++slot) {
        // An empty slot must be left out: isRevision refuses an empty value, so readFirmware would
        // reject the whole state.
        if (!firmware.slots[slot - 1].empty()) {
            controller.addProperty(slotKey + std::to_string(slot), firmware.slots[slot - 1]);
        }
    }
}

} // namespace standin::features
