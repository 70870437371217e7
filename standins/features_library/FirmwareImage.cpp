#include "standins/features_library/FirmwareImage.h"

#include <utility>

#include "standins/features_library/DataFiles.h"
#include "standins/features_library/DriveState.h"
#include "zelt/core/Strings.h"
#include "zelt/core/xml/XmlObject.h"

namespace standin::features {

namespace {

namespace xml = zelt::core::xml;
using zelt::core::Status;
using zelt::core::Strings;

// The statuses of a Firmware Commit that the NVMe controller answers (status code type 1, category
// 22 with the status code), worded as the kit's NVMe status table words them.
constexpr int32_t commandSpecificCategory = 22;
Status invalidFirmwareSlot() { return Status(commandSpecificCategory, 0x06, "Invalid Firmware Slot."); }
Status invalidFirmwareImage() { return Status(commandSpecificCategory, 0x07, "Invalid Firmware Image."); }

constexpr const char* upToDate = "The drive's firmware is up to date.";
constexpr const char* activationCompleted = "Activation completed.";
// The factory image's slot, which no update writes.
constexpr unsigned readOnlySlot = 1;

// The Firmware Commit actions.
enum CommitAction : unsigned { replaceOnly = 0, replaceAtReset = 1, activateAtReset = 2, activateNow = 3 };

// What a firmware request commits: the slot (the one it names, else the one the controller picks),
// the action, and whether the image is written.
struct Commit {
    unsigned slot;
    unsigned action;
    bool writes;
};

// The slot a written image goes to without one named: the writable slot after the active one.
unsigned chosenSlot(const FirmwareState& firmware) {
    unsigned slot = firmware.active;
    do {
        slot = slot % FirmwareState::slotCount + 1;
    } while (slot == readOnlySlot && slot != firmware.active);
    return slot;
}

// `nvme`: a controller of slots; a SATA drive has one image, in slot 1.
Commit commitOf(const Request& request, const FirmwareState& firmware, bool nvme) {
    uint64_t slot = 0, action = activateNow;
    const bool named = readNumber(request.value("FirmwareSlot"), slot);
    readNumber(request.value("CommitAction"), action);
    if (request.name == "FirmwareActivate") {
        // Without a slot: the one the next reset activates, else the running one.
        if (!named) slot = firmware.nextReset != 0 ? firmware.nextReset : firmware.active;
        return {unsigned(slot), unsigned(action), false};
    }
    const bool writes = action != activateAtReset;
    if (!nvme) slot = readOnlySlot;
    if (!named && nvme) slot = writes ? chosenSlot(firmware) : firmware.active;
    return {unsigned(slot), unsigned(action), writes};
}

// An image of the running revision is up to date where the update leaves the slot to the library,
// which then has nothing to write: the library decides this, not the controller. A slot named makes
// the update a Firmware Commit of that slot, which a controller carries out whatever revision the
// image holds (it knows no "up to date"): written, and run at once with action 3 or none.
bool upToDateWith(const Request& request, const FirmwareState& firmware, const std::string& version) {
    return version == firmware.running() && request.value("FirmwareSlot").empty();
}

// `restarted`: the commit ran an image at once, which restarts the controller's firmware.
std::string updateFirmware(const Request& request, FirmwareState& firmware, bool nvme, bool& restarted) {
    const std::string file = request.value("FirmwareFile");
    if (file.empty()) return upToDate;
    firmwareImage::Header header;
    // Refused before the reply was built when it was no image; read again here, it may have changed since.
    if (!firmwareImage::read(file, header)) return "The firmware file could not be read.";
    if (upToDateWith(request, firmware, header.version)) return upToDate;
    const Commit commit = commitOf(request, firmware, nvme);
    const std::string slot = std::to_string(commit.slot);
    if (commit.writes) firmware.slots[commit.slot - 1] = header.version;
    switch (commit.action) {
    case replaceOnly:
        return "The firmware " + header.version + " was written to slot " + slot + "; it is not activated.";
    case replaceAtReset:
        firmware.nextReset = commit.slot;
        return "The firmware " + header.version + " was written to slot " + slot +
               "; the next controller reset activates it.";
    case activateAtReset:
        firmware.nextReset = commit.slot;
        return "The firmware " + firmware.slots[commit.slot - 1] + " in slot " + slot +
               " is activated at the next controller reset.";
    default:
        firmware.active = commit.slot;
        firmware.nextReset = 0;
        restarted = true;
        return "The drive's firmware was updated to " + header.version + ".";
    }
}

std::string activateFirmware(const Request& request, FirmwareState& firmware, bool nvme) {
    const Commit commit = commitOf(request, firmware, nvme);
    if (commit.action == activateAtReset) {
        firmware.nextReset = commit.slot;
        return "The firmware " + firmware.slots[commit.slot - 1] + " in slot " + std::to_string(commit.slot) +
               " is activated at the next controller reset.";
    }
    firmware.active = commit.slot;
    firmware.nextReset = 0;
    return activationCompleted;
}

} // namespace

namespace firmwareImage {

namespace {

// A field without its blank padding; empty when it holds a byte that is no printable ASCII.
std::string fieldText(const char* bytes, size_t size) {
    size_t length = size;
    while (length > 0 && bytes[length - 1] == ' ') --length;
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] < 0x20 || bytes[i] > 0x7E) return std::string();
    }
    return std::string(bytes, length);
}

} // namespace

bool read(const std::string& path, Header& header) {
    // The header only: an image may be large, and nothing beyond the header is read.
    std::string start;
    if (!readDataFileStart(path, headerSize, start) || start.size() < headerSize) return false;
    const char* bytes = start.data();
    if (std::string(bytes, modelOffset) != std::string(magic, modelOffset)) return false;
    header.model = fieldText(bytes + modelOffset, modelSize);
    header.version = fieldText(bytes + versionOffset, versionSize);
    return !header.model.empty() && !header.version.empty();
}

} // namespace firmwareImage

zelt::core::Status firmwareFileRefusal(const std::string& path, const Drive& drive) {
    firmwareImage::Header header;
    if (!firmwareImage::read(path, header) || header.model != drive.text("ModelNumber")) {
        return zelt::core::Status::invalidInput();
    }
    return zelt::core::Status::completedSuccessfully();
}

bool usesFirmwareState(const Request& request) {
    if (request.type == "GetProperties") return request.name == "KorvantaSSD";
    return request.type == "Method" &&
           (request.name == "FirmwareUpdate" || request.name == "FirmwareActivate" || request.name == "NVMeReset" ||
            request.name == "NVMeLog" || request.name == "SystemSnapshot" || request.name == "HealthScan");
}

Inventory withRunningFirmware(const Inventory& inventory) {
    Inventory drives = inventory;
    for (Drive& drive : drives) {
        const FirmwareState* firmware = controllerFirmware(drive);
        if (firmware == nullptr || firmware->running().empty()) continue;
        for (zelt::core::Attribute& attribute : drive.attributes) {
            if (Strings::equals(attribute.getName(), "Firmware", true)) {
                attribute.setValueFromString(firmware->running());
            }
        }
    }
    return drives;
}

Status firmwareRefusal(const Request& request, const Drive& drive) {
    const bool update = request.name == "FirmwareUpdate", activate = request.name == "FirmwareActivate";
    if (request.type != "Method" || (!update && !activate)) return Status::completedSuccessfully();
    const FirmwareState* firmware = controllerFirmware(drive);
    if (firmware == nullptr || firmware->active == 0) return Status::completedSuccessfully();
    const bool nvme = isOf(drive, Protocol::NVMe);
    const Commit commit = commitOf(request, *firmware, nvme);
    firmwareImage::Header header;
    if (update && (!firmwareImage::read(request.value("FirmwareFile"), header) ||
                   upToDateWith(request, *firmware, header.version))) {
        return Status::completedSuccessfully();
    }
    if (commit.slot == 0 || commit.slot > FirmwareState::slotCount) return invalidFirmwareSlot();
    if (nvme && commit.writes) {
        // The factory image stays; the running one is replaced only by an image that runs at once.
        if (commit.slot == readOnlySlot) return invalidFirmwareSlot();
        if (commit.slot == firmware->active && commit.action != activateNow) return invalidFirmwareSlot();
    }
    if (!commit.writes && firmware->slots[commit.slot - 1].empty()) return invalidFirmwareImage();
    return Status::completedSuccessfully();
}

std::map<std::string, std::string> carryOutFirmware(const Request& request, const std::vector<const Drive*>& drives) {
    std::map<std::string, std::string> outcomes;
    const bool update = request.name == "FirmwareUpdate", activate = request.name == "FirmwareActivate";
    if (request.type != "Method" || (!update && !activate && request.name != "NVMeReset")) return outcomes;
    for (const Drive* drive : drives) {
        const std::string serial = controllerSerial(*drive);
        if (outcomes.count(serial) != 0) continue;
        FirmwareState* firmware = controllerFirmware(*drive);
        outcomes[serial] = update ? upToDate : activationCompleted;
        if (firmware == nullptr || firmware->active == 0) continue;
        const FirmwareState before = *firmware;
        bool restarted = false;
        if (request.name == "NVMeReset") {
            // A controller reset activates what a commit left for it.
            if (firmware->nextReset != 0) firmware->active = std::exchange(firmware->nextReset, 0);
        } else if (update) {
            outcomes[serial] = updateFirmware(request, *firmware, isOf(*drive, Protocol::NVMe), restarted);
        } else {
            outcomes[serial] = activateFirmware(request, *firmware, isOf(*drive, Protocol::NVMe));
        }
        if (firmware->slots != before.slots || firmware->active != before.active ||
            firmware->nextReset != before.nextReset) {
            firmwareChanged();
        }
        // A reset ends its test itself (carryOutState); an image run at once ends it here: one an
        // update wrote (the running slot's own replaced included), or another slot activated.
        if (request.name != "NVMeReset" && (restarted || firmware->active != before.active)) {
            endSelfTestByActivation(*drive);
        }
    }
    return outcomes;
}

} // namespace standin::features
