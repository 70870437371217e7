#pragma once

// The simulated library's own firmware image form, since the maker's images are not ours to have:
// a 56-byte header, then the image's body (any bytes, none at all included).
//
//   offset  0,  8 bytes: the magic "KVSIMFW1"
//   offset  8, 40 bytes: the model number the image fits, ASCII, blank-padded (as in NVMe identify)
//   offset 48,  8 bytes: the firmware revision it carries, ASCII, blank-padded
//
// A file that is not such an image, or is for another model, is refused with "Invalid input".
//
// What an update does with an image is what an NVMe controller does with a Firmware Commit (the
// firmware state below, kept per controller by DriveState.h): the simulated controller has seven
// slots, slot 1 read-only (its factory image); as shipped, slots 1 and 2 hold the revision the
// drive runs, and slot 2 is active. An update with an image writes the slot it names, else the
// writable slot after the active one; commit action 0 only writes it, 1 writes it and activates it
// at the next controller reset (`reset -nvmecontroller`), 2 writes nothing and activates the slot's
// own image at the next reset, 3 (and an update without an action) writes and activates it at once.
// An image of the revision the drive runs, without a slot, is up to date: nothing is written or
// activated (the library has nothing to do). With a slot the commit is carried out as above, as a
// controller carries out any commit, whatever revision the image holds. A SATA drive has one
// image, which an update replaces and runs at once. The running revision is
// what the drive reports everywhere (the drive list, identify data, the firmware slot log).

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "standins/features_library/FirmwareState.h"
#include "standins/features_library/Inventory.h"
#include "standins/features_library/Request.h"
#include "zelt/core/Status.h"

namespace standin::features::firmwareImage {

inline constexpr char magic[] = "KVSIMFW1";
inline constexpr size_t modelOffset = 8, modelSize = 40, versionOffset = 48, versionSize = 8, headerSize = 56;

// An image of the form for the model and revision (each cut to its field), then the body.
inline std::string make(const std::string& model, const std::string& version, const std::string& body = "") {
    const auto field = [](const std::string& text, size_t size) {
        return (text + std::string(size, ' ')).substr(0, size);
    };
    return std::string(magic, modelOffset) + field(model, modelSize) + field(version, versionSize) + body;
}

struct Header {
    std::string model; // without its padding
    std::string version;
};

// Reads the header of the image file at the path (a regular file, a link to one included): false
// when it cannot be read, is shorter than the header, carries another magic, or a field is empty
// or holds a byte that is no printable ASCII.
bool read(const std::string& path, Header& header);

} // namespace standin::features::firmwareImage

namespace standin::features {

// Completed successfully when the firmware file is an image for the drive's model, else "Invalid input".
zelt::core::Status firmwareFileRefusal(const std::string& path, const Drive& drive);

// True when the request changes the firmware or reports what a drive runs or stores (the drive list,
// the firmware commands, the controller reset, the log pages, the system snapshot, the health scan
// that saves the logs): the drive state is then read first. The identify data and the erases that
// end a self-test use the state anyway (usesDriveState, DriveState.h).
bool usesFirmwareState(const Request& request);

// The drives with the firmware revision their controller runs as their "Firmware".
Inventory withRunningFirmware(const Inventory& inventory);

// Completed successfully, or the status with which the controller refuses the firmware update or
// activation as its firmware stands: a read-only or unknown slot ("Invalid Firmware Slot."), the
// activation of a slot without an image ("Invalid Firmware Image."); any other request passes.
zelt::core::Status firmwareRefusal(const Request& request, const Drive& drive);

// Carries out what the request does to the firmware of the drives' controllers, once per controller
// (firmwareRefusal passed it): an update, an activation, the activation that a controller reset
// brings. Returns the FirmwareUpdateStatus or FirmwareActivationStatus text of each controller, by
// its serial.
std::map<std::string, std::string> carryOutFirmware(const Request& request, const std::vector<const Drive*>& drives);

} // namespace standin::features
