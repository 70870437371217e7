#include "standins/features_library/DriveState.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "standins/features_library/DriveSettings.h"
#include "zelt/core/File.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlObject.h"

namespace standin::features {

namespace {

namespace xml = zelt::core::xml;
using zelt::core::Status;
using zelt::core::Strings;

// The statuses the NVMe controller itself answers (status code type 0, category 23, or type 1,
// category 22, with the status code), worded as the kit's NVMe status table words them; the
// stand-in's tests compare the two.
constexpr int32_t genericCategory = 23;
constexpr int32_t commandSpecificCategory = 22;
Status invalidNamespaceOrFormat() { return Status(genericCategory, 0x0B, "Invalid Namespace or Format"); }
Status insufficientCapacity() { return Status(commandSpecificCategory, 0x15, "Namespace Insufficient Capacity."); }
Status identifierUnavailable() { return Status(commandSpecificCategory, 0x16, "Namespace Identifier Unavailable."); }
Status alreadyAttached() { return Status(commandSpecificCategory, 0x18, "Namespace Already Attached."); }
Status notAttached() { return Status(commandSpecificCategory, 0x1A, "Namespace Not Attached."); }
Status controllerListInvalid() { return Status(commandSpecificCategory, 0x1C, "Controller List Invalid."); }
Status selfTestInProgress() { return Status(commandSpecificCategory, 0x1D, "Device Self-test In Progress."); }

constexpr const char* noSelfTest = "No device self-test operation in progress";
constexpr const char* completedWithoutError = "Operation completed without error";
constexpr const char* abortedBySelfTestCommand = "Operation was aborted by a Device Self-test command";
// The results of a test that an erase ended (their own block below).
constexpr const char* abortedByFormat = "Operation was aborted by a Format NVM command";
constexpr const char* abortedBySanitize = "Operation was aborted by a sanitize operation";
constexpr const char* abortedByHost = "Operation was aborted by the host";
// The results of a test that a reset, or the loss of a namespace it tests, ended.
constexpr const char* abortedByReset = "Operation was aborted by a Controller Level Reset";
constexpr const char* abortedByRemoval =
    "Operation was aborted due to the removal of a namespace from the namespace inventory";
constexpr const char* abortedForUnknownReason = "Operation was aborted for unknown reason";
constexpr const char* lastResults[] = {
    completedWithoutError, abortedBySelfTestCommand, abortedByFormat,  abortedBySanitize,
    abortedByHost,         abortedByReset,           abortedByRemoval, abortedForUnknownReason};
// Where a running test stays until it is aborted.
constexpr const char* runningCompletion = "10";
constexpr const char* selfTestKinds[] = {"short", "extended", "conveyance"};
// The largest state file read: a few hundred namespaces at most.
constexpr size_t maximumStateFileSize = 1 << 20;
// What the state file is written with: anyone may read what the drives report (no secret is in it,
// as in the configuration file beside it), only its owner may change it.
constexpr unsigned stateFileMode = 0644;

struct Controller {
    std::vector<NamespaceState> namespaces; // by id
    std::string selfTest; // the kind running, "" when none
    std::string lastResult = completedWithoutError;
    uint32_t selfTestNamespace = 0; // the namespace the running test tests: 0 none, the broadcast id every one
    uint64_t capacity = 0; // in blocks; set from the inventory, never kept in the file
    FirmwareState firmware; // FirmwareState.h; as shipped, from the inventory, until the file keeps it
    KeptSettings settings; // DriveSettings.h
};

using Controllers = std::map<std::string, Controller>; // by controller serial

struct State {
    std::string file;
    uint32_t highestId = 0; // the controllers' number of namespaces: the highest id one may have
    uint16_t controllerId = 0; // the one controller of every controller list
    bool made = false; // the process's own state (no file) holds the drives
    bool changed = false; // the open session changed the state
    Controllers controllers;
};

State& state() {
    static State instance;
    return instance;
}

bool isSelfTestKind(const std::string& kind) {
    return std::any_of(std::begin(selfTestKinds), std::end(selfTestKinds),
                       [&](const char* each) { return kind == each; });
}

// The kind of test that the request's test type names (letter case ignored; a short one without a
// type, as the tool sends by default), "abort", or "" for a word that names none.
std::string testKind(const Request& request) {
    const std::string type = request.value("TestType");
    if (type.empty()) return selfTestKinds[0];
    if (Strings::equals(type, "abort", true)) return "abort";
    for (const char* kind : selfTestKinds) {
        if (Strings::equals(type, kind, true)) return kind;
    }
    return "";
}

uint32_t highestNamespaceId() { return state().highestId; }

uint64_t allocatedBlocks(const Controller& controller) {
    uint64_t sum = 0;
    // Within the capacity: every addition was checked against it.
    for (const NamespaceState& each : controller.namespaces) sum += each.capacity;
    return sum;
}

NamespaceState* findNamespace(Controller& controller, uint64_t id) {
    for (NamespaceState& each : controller.namespaces) {
        if (each.id == id) return &each;
    }
    return nullptr;
}

// Each controller's namespaces and capacity as shipped, from its drives.
Controllers shippedControllers(const Inventory& inventory) {
    Controllers shipped;
    for (const Drive& drive : inventory) {
        Controller& controller = shipped[controllerSerial(drive)];
        if (controller.firmware.active == 0) controller.firmware = shippedFirmware(drive);
        uint64_t id = 0, last = 0;
        if (!isOf(drive, Protocol::NVMe) || !readNumber(drive.text("NamespaceId"), id) || id == 0 ||
            id > highestNamespaceId() || !readNumber(drive.text("MaximumLBA"), last) || last == UINT64_MAX) {
            continue;
        }
        if (findNamespace(controller, id) == nullptr) {
            controller.namespaces.push_back({uint32_t(id), last + 1, true, last + 1});
        }
    }
    for (auto& [serial, controller] : shipped) {
        std::sort(controller.namespaces.begin(), controller.namespaces.end(),
                  [](const NamespaceState& a, const NamespaceState& b) { return a.id < b.id; });
        uint64_t largest = 0, sum = 0;
        for (const NamespaceState& each : controller.namespaces) {
            largest = std::max(largest, each.blocks);
            sum = each.blocks > UINT64_MAX - sum ? UINT64_MAX : sum + each.blocks;
        }
        controller.capacity = largest > UINT64_MAX - sum ? UINT64_MAX : sum + largest;
    }
    return shipped;
}

// The file's text, "" when it is missing, no regular file, a link or too large to be a state, or
// when another user owns it or group or others may write it.
std::string readStateFile(const std::string& path) {
    struct stat status;
    std::string text;
    bool whole = false;
    // A regular file, never through a link, read to the state's limit at most: one that is longer,
    // or grows past it while it is read, is no state. What is no regular file (a FIFO, whose writer
    // an open would release) is not even opened.
    if (!zelt::core::File::readPart(path, maximumStateFileSize, text, whole, status) || !whole) return "";
    // What the drives report is decided only by a file that is the process's own (root's) and that
    // no one else may write; the status is that of the bytes read.
    if (status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) text.clear();
    return text;
}

const xml::XmlProperty* findProperty(const xml::XmlObject& object, const char* name) {
    for (const auto& property : object.getProperties()) {
        if (property->getAttribute(xml::attributeKeys::name) == name) return property.get();
    }
    return nullptr;
}

std::optional<std::string> propertyValue(const xml::XmlObject& object, const char* name) {
    const xml::XmlProperty* property = findProperty(object, name);
    if (property == nullptr) return std::nullopt;
    return property->getAttribute(xml::attributeKeys::value);
}

// One namespace from the file; false when it is not one.
bool readNamespace(const xml::XmlObject& object, NamespaceState& entry) {
    if (object.getAttribute(xml::attributeKeys::name) != "Namespace") return false;
    uint64_t id = 0, blocks = 0, capacity = 0;
    const auto blockText = propertyValue(object, "Blocks");
    // Kept before the capacity was: all of its blocks.
    const auto capacityText = propertyValue(object, "Capacity").value_or(blockText.value_or(""));
    const auto attached = propertyValue(object, "Attached");
    if (!readNumber(object.getAttribute(xml::attributeKeys::key), id) || id == 0 || id > highestNamespaceId() ||
        !blockText || !readNumber(*blockText, blocks) || blocks == 0 || !attached ||
        (*attached != "true" && *attached != "false") || !readNumber(capacityText, capacity) || capacity == 0 ||
        capacity > blocks) {
        return false;
    }
    entry = {uint32_t(id), blocks, *attached == "true", capacity};
    return true;
}

// One controller from the file; false when any part of it is not a state, or when its namespaces
// hold more blocks than its capacity (summed so that no sum wraps).
bool readController(const xml::XmlObject& object, Controller& controller) {
    const auto selfTest = propertyValue(object, "SelfTest");
    const auto lastResult = propertyValue(object, "LastSelfTestResult");
    if (!selfTest || !lastResult) return false;
    if (!selfTest->empty() && !isSelfTestKind(*selfTest)) return false;
    if (std::none_of(std::begin(lastResults), std::end(lastResults),
                     [&](const char* result) { return *lastResult == result; })) {
        return false;
    }
    // Kept before the tested namespace was: none.
    uint64_t tested = 0;
    if (!readNumber(propertyValue(object, "SelfTestNamespace").value_or("0"), tested) ||
        (tested > highestNamespaceId() && tested != broadcastNamespaceId) || (tested != 0 && selfTest->empty())) {
        return false;
    }
    if (!readFirmware(object, controller.firmware)) return false;
    controller.selfTest = *selfTest;
    controller.lastResult = *lastResult;
    controller.selfTestNamespace = uint32_t(tested);
    uint64_t allocated = 0;
    for (const auto& child : object.getObjects()) {
        bool setting = false;
        if (!readSettingObject(*child, controller.settings, setting)) return false;
        if (setting) continue;
        NamespaceState entry{};
        if (!readNamespace(*child, entry)) return false;
        if (!controller.namespaces.empty() && controller.namespaces.back().id >= entry.id) return false; // by id, once
        if (entry.capacity > controller.capacity - allocated) return false;
        allocated += entry.capacity;
        controller.namespaces.push_back(entry);
    }
    return true;
}

// The controllers the text holds, or none when it does not read whole as a state. A controller of
// the inventory is judged against its capacity as shipped; another has no room beyond what it holds.
Controllers parseState(const std::string& text, const Controllers& shipped) {
    if (text.empty()) return {};
    const std::unique_ptr<xml::XmlElement> parsed = zelt::core::XmlConverter::toXml(text);
    const auto* root = dynamic_cast<const xml::XmlObject*>(parsed.get());
    if (root == nullptr || root->getAttribute(xml::attributeKeys::name) != "SimulatedDrives") return {};
    Controllers controllers;
    for (const auto& object : root->getObjects()) {
        Controller controller;
        const std::string serial = object->getAttribute(xml::attributeKeys::key);
        const auto known = shipped.find(serial);
        controller.capacity = known != shipped.end() ? known->second.capacity : UINT64_MAX;
        if (object->getAttribute(xml::attributeKeys::name) != "Controller" || serial.empty() ||
            !readController(*object, controller)) {
            return {};
        }
        if (known == shipped.end()) controller.capacity = allocatedBlocks(controller);
        if (!controllers.emplace(serial, std::move(controller)).second) return {};
    }
    return controllers;
}

std::unique_ptr<xml::XmlObject> writeNamespace(const NamespaceState& entry) {
    auto object = std::make_unique<xml::XmlObject>();
    object->setAttribute(xml::attributeKeys::name, "Namespace");
    object->setAttribute(xml::attributeKeys::key, std::to_string(entry.id));
    object->addProperty("Blocks", std::to_string(entry.blocks));
    object->addProperty("Capacity", std::to_string(entry.capacity));
    object->addProperty("Attached", entry.attached ? "true" : "false");
    return object;
}

std::unique_ptr<xml::XmlObject> writeController(const std::string& serial, const Controller& controller) {
    auto object = std::make_unique<xml::XmlObject>();
    object->setAttribute(xml::attributeKeys::name, "Controller");
    object->setAttribute(xml::attributeKeys::key, serial);
    object->addProperty("SelfTest", controller.selfTest);
    object->addProperty("LastSelfTestResult", controller.lastResult);
    if (controller.selfTestNamespace != 0) {
        object->addProperty("SelfTestNamespace", std::to_string(controller.selfTestNamespace));
    }
    writeFirmware(*object, controller.firmware);
    for (const NamespaceState& each : controller.namespaces) object->addObject(writeNamespace(each));
    writeSettings(*object, controller.settings);
    return object;
}

// False when the file cannot be written (a link or no regular file in its place, no folder).
bool saveState() {
    const State& current = state();
    xml::XmlObject root;
    root.setAttribute(xml::attributeKeys::name, "SimulatedDrives");
    for (const auto& [serial, controller] : current.controllers) root.addObject(writeController(serial, controller));
    const std::string text = root.write() + "\n";
    return zelt::core::File::writeAtomically(current.file, text.data(), text.size(), stateFileMode);
}

Controller* controllerOf(const Drive& drive) {
    const auto found = state().controllers.find(controllerSerial(drive));
    return found == state().controllers.end() ? nullptr : &found->second;
}

// Ends the test that runs with the result that says what ended it.
void endSelfTest(Controller& controller, const char* result) {
    controller.selfTest.clear();
    controller.selfTestNamespace = 0;
    controller.lastResult = result;
    state().changed = true;
}

// The id a new namespace gets: the next after the highest, else the lowest free one; 0 when all are taken.
uint32_t nextNamespaceId(const Controller& controller) {
    const uint32_t highest = controller.namespaces.empty() ? 0 : controller.namespaces.back().id;
    if (highest < highestNamespaceId()) return highest + 1;
    uint32_t id = 1;
    for (const NamespaceState& each : controller.namespaces) {
        if (each.id != id) break;
        ++id;
    }
    return id <= highestNamespaceId() ? id : 0;
}

// What a namespace id must name for a command to go ahead.
enum class Needs {
    Valid, // an id from 1 to the number of namespaces (a structure of an inactive one is all zero)
    Allocated, // a namespace the controller has
    Active, // a namespace attached to the controller
};

// A set of the drive's largest address (MaximumLBA), which acts on its own namespace.
bool setsMaximumAddress(const Request& request) {
    return request.type == "SetProperty" && request.name == "MaxAddress";
}

// How a request uses a namespace id, as the controller judges the command it sends.
struct NamespaceUse {
    bool judged = false; // the request's "NamespaceId" is judged; without one it is 0
    bool zero = false; // 0 names no namespace (a controller-wide command)
    bool broadcast = false; // FFFFFFFFh names every namespace
    Needs needs = Needs::Valid;
    bool ownWithoutId = false; // without an id the command is for the drive's own namespace, which must be active
};

NamespaceUse namespaceUse(const Request& request) {
    // The largest address of the drive's own namespace.
    if (setsMaximumAddress(request)) return {false, false, false, Needs::Valid, true};
    if (request.type != "Method") return {};
    const std::string& name = request.name;
    if (name == "DriveSelfTest" || name == "NVMeFeatures") return {true, true, true, Needs::Active, false};
    if (name == "Format") {
        // The sanitize is for the whole drive; the NVMe format for a namespace, or for all.
        if (request.value("Type") != "NVMeFormat") return {};
        return {true, false, true, Needs::Active, true};
    }
    // An I/O command (a trim, an I/O pass-through): the drive's own namespace.
    if (name == "Trim" || name == "NVMeIoCommand") return {false, false, false, Needs::Valid, true};
    if (name == "NamespaceManagement") {
        const std::string action = request.value("Action");
        if (Strings::equals(action, "delete", true)) return {true, false, true, Needs::Allocated, false};
        if (Strings::equals(action, "attach", true) || Strings::equals(action, "detach", true)) {
            return {true, false, false, Needs::Allocated, false};
        }
        return {};
    }
    if (name == "Identify") {
        const std::string cnsText = request.value("ControllerNamespaceStructure");
        // The device identify data of an NVMe drive: its own namespace's.
        if (cnsText.empty()) return {false, false, false, Needs::Valid, true};
        uint64_t cns = 0;
        if (!readNumber(cnsText, cns)) return {};
        if (cns == 0x00) return {true, false, true, Needs::Valid, false}; // Identify Namespace
        if (cns == 0x03) return {true, false, false, Needs::Active, true}; // its descriptors
        if (cns == 0x12) return {true, false, false, Needs::Valid, false}; // the controllers it is attached to
    }
    return {};
}

Status namespaceIdRefusal(const Request& request, const Drive& drive, Controller& controller) {
    const NamespaceUse use = namespaceUse(request);
    const std::string text = use.judged ? request.value("NamespaceId") : std::string();
    if (!isOf(drive, Protocol::NVMe)) {
        // A SATA drive has no namespaces.
        return text.empty() ? Status::completedSuccessfully() : Status::theSelectedDriveDoesNotSupportThisFeature();
    }
    if (text.empty() && use.ownWithoutId) {
        uint64_t own = 0;
        if (!readNumber(drive.text("NamespaceId"), own)) return Status::completedSuccessfully();
        const NamespaceState* found = findNamespace(controller, own);
        return found != nullptr && found->attached ? Status::completedSuccessfully() : invalidFieldInCommand();
    }
    if (!use.judged) return Status::completedSuccessfully();
    uint64_t id = 0;
    if (!text.empty() && !readNamespaceId(text, id)) return Status::invalidInput();
    if (id == 0) return use.zero ? Status::completedSuccessfully() : invalidNamespaceOrFormat();
    if (id == broadcastNamespaceId) return use.broadcast ? Status::completedSuccessfully() : invalidNamespaceOrFormat();
    if (id > highestNamespaceId()) return invalidNamespaceOrFormat();
    // A valid id of a namespace the command needs and the controller lacks (or has detached).
    const NamespaceState* found = findNamespace(controller, id);
    if (use.needs == Needs::Allocated && found == nullptr) return invalidFieldInCommand();
    if (use.needs == Needs::Active && (found == nullptr || !found->attached)) return invalidFieldInCommand();
    return Status::completedSuccessfully();
}

Status namespaceRefusal(const Request& request, Controller& controller) {
    const std::string action = request.value("Action");
    if (Strings::equals(action, "create", true)) {
        uint64_t size = 0;
        // A size beyond 64 bits is more than any controller holds: refused for its capacity below.
        if (!readNumber(request.value("Size"), size, Overflow::Largest) || size == 0) return Status::invalidInput();
        const std::string capacityText = request.value("Capacity");
        uint64_t capacity = 0;
        if (!capacityText.empty() && (!readNumber(capacityText, capacity) || capacity == 0 || capacity > size)) {
            return Status::invalidInput();
        }
        // What is allocated is the capacity, all of the size without one.
        const uint64_t wanted = capacityText.empty() ? size : capacity;
        const uint64_t allocated = allocatedBlocks(controller);
        if (allocated > controller.capacity || wanted > controller.capacity - allocated) return insufficientCapacity();
        if (nextNamespaceId(controller) == 0) return identifierUnavailable();
        return Status::completedSuccessfully();
    }
    const bool attach = Strings::equals(action, "attach", true);
    const bool detach = Strings::equals(action, "detach", true);
    if (!attach && !detach && !Strings::equals(action, "delete", true)) return Status::invalidInput();
    // The controller list of an attach or a detach: the one controller there is.
    const std::string controllerText = request.value("NVMeControllerID");
    uint64_t controllerId = 0;
    if ((attach || detach) && !controllerText.empty()) {
        if (!readNumber(controllerText, controllerId)) return Status::invalidInput();
        if (controllerId != state().controllerId) return controllerListInvalid();
    }
    uint64_t id = 0;
    readNamespaceId(request.value("NamespaceId"), id);
    const NamespaceState* found = findNamespace(controller, id); // namespaceIdRefusal passed the id
    if (attach && found != nullptr && found->attached) return alreadyAttached();
    if (detach && found != nullptr && !found->attached) return notAttached();
    return Status::completedSuccessfully();
}

} // namespace

Status invalidFieldInCommand() { return Status(genericCategory, 0x02, "Invalid Field in Command"); }

void setStateFile(std::string path) {
    State& current = state();
    current.file = std::move(path);
    current.made = false;
    current.changed = false;
    current.controllers.clear();
}

bool usesDriveState(const Request& request) {
    for (const char* name :
         {"NamespaceManagement", "DriveSelfTest", "Identify", "Format", "NVMeFeatures", "Trim", "NVMeIoCommand"}) {
        if (request.name == name) return true;
    }
    return usesSettings(request) || setsMaximumAddress(request);
}

DriveStateSession::DriveStateSession(const Inventory& inventory, uint32_t numberOfNamespaces, uint16_t controllerId) {
    State& current = state();
    current.highestId = numberOfNamespaces;
    current.controllerId = controllerId;
    current.changed = false;
    const Controllers shipped = shippedControllers(inventory);
    if (!current.file.empty()) {
        // The file as it is now, under the lock: another process may have changed it.
        lock_.emplace(current.file);
        // Without the lock another process may be halfway through its change: nothing is read. A
        // folder that is not there holds no state and no lock: the drives as shipped, unchangeable.
        usable_ = lock_->held() || !zelt::core::File::isDirectory(zelt::core::File::folderOf(current.file));
        if (!usable_) {
            // The reply says only that the state could not be used: this line says which lock and why.
            std::cerr << "Unable to lock the drive state file: " << lock_->path() << ": " << lock_->failure()
                      << std::endl;
        }
        if (lock_->held()) {
            current.controllers = parseState(readStateFile(current.file), shipped);
        } else {
            current.controllers.clear();
        }
    } else if (!current.made) {
        current.made = true;
        current.controllers.clear();
    }
    for (const auto& [serial, controller] : shipped) {
        const auto [kept, added] = current.controllers.emplace(serial, controller);
        // A file kept before the firmware was: the firmware as shipped.
        if (!added && kept->second.firmware.active == 0) kept->second.firmware = controller.firmware;
    }
}

bool DriveStateSession::usable() const { return usable_; }

bool DriveStateSession::keep() {
    State& current = state();
    if (!current.changed || current.file.empty()) return true;
    current.changed = false;
    // Unlocked, a write could lose another process's change.
    return lock_ && lock_->held() && saveState();
}

Status stateRefusal(const Request& request, const Drive& drive) {
    const bool maximumAddress = setsMaximumAddress(request);
    if ((request.type != "Method" && !maximumAddress) || !usesDriveState(request))
        return Status::completedSuccessfully();
    Controller* controller = controllerOf(drive);
    if (controller == nullptr) {
        return maximumAddress ? Status::completedSuccessfully() : Status::theSelectedDriveDoesNotSupportThisFeature();
    }
    if (const Status refused = namespaceIdRefusal(request, drive, *controller);
        refused != Status::completedSuccessfully()) {
        return refused;
    }
    if (request.name == "NamespaceManagement") return namespaceRefusal(request, *controller);
    if (request.name != "DriveSelfTest") return Status::completedSuccessfully();
    const std::string kind = testKind(request);
    if (kind == "abort") return Status::completedSuccessfully();
    if (kind.empty()) return Status::invalidInput();
    // NVMe knows a short and an extended test; the conveyance test is ATA's.
    if (kind == "conveyance" && isOf(drive, Protocol::NVMe)) return Status::theSelectedDriveDoesNotSupportThisFeature();
    if (!controller->selfTest.empty()) return selfTestInProgress();
    return Status::completedSuccessfully();
}

uint32_t manageNamespace(const Request& request, const Drive& drive) {
    Controller* controller = controllerOf(drive);
    uint64_t id = 0;
    if (controller == nullptr) return 0;
    const std::string action = request.value("Action");
    state().changed = true;
    if (Strings::equals(action, "create", true)) {
        uint64_t size = 0, capacity = 0;
        readNumber(request.value("Size"), size);
        if (!readNumber(request.value("Capacity"), capacity)) capacity = size;
        const uint32_t made = nextNamespaceId(*controller);
        const auto at = std::find_if(controller->namespaces.begin(), controller->namespaces.end(),
                                     [&](const NamespaceState& each) { return each.id > made; });
        // A namespace that is made is allocated, not attached.
        controller->namespaces.insert(at, {made, size, false, capacity});
        return made;
    }
    if (!readNamespaceId(request.value("NamespaceId"), id)) return 0;
    const bool removes = Strings::equals(action, "delete", true);
    // A test of a namespace that is deleted, or detached from the controller that tests it, cannot go
    // on: a test of every namespace ends with any of them; one of the controller alone goes on.
    const uint32_t tested = controller->selfTestNamespace;
    if (!controller->selfTest.empty() && tested != 0 && (removes || Strings::equals(action, "detach", true)) &&
        (tested == id || tested == broadcastNamespaceId || id == broadcastNamespaceId)) {
        endSelfTest(*controller, removes ? abortedByRemoval : abortedForUnknownReason);
    }
    if (removes) {
        // The broadcast id deletes every namespace.
        std::erase_if(controller->namespaces,
                      [&](const NamespaceState& each) { return id == broadcastNamespaceId || each.id == id; });
    } else if (NamespaceState* found = findNamespace(*controller, id)) {
        found->attached = Strings::equals(action, "attach", true);
    }
    return uint32_t(id);
}

void runSelfTest(const Request& request, const Drive& drive) {
    Controller* controller = controllerOf(drive);
    if (controller == nullptr) return;
    const std::string kind = testKind(request);
    if (kind == "abort") {
        // Aborting when no test runs changes nothing, as a controller answers it.
        if (controller->selfTest.empty()) return;
        endSelfTest(*controller, abortedBySelfTestCommand);
    } else {
        controller->selfTest = kind;
        // The namespace it tests (stateRefusal passed the id): none without one.
        uint64_t tested = 0;
        if (!readNamespaceId(request.value("NamespaceId"), tested)) tested = 0;
        controller->selfTestNamespace = uint32_t(tested);
    }
    state().changed = true;
}

std::string selfTestProperties(const Drive& drive) {
    const Controller* controller = controllerOf(drive);
    const std::string running = controller != nullptr ? controller->selfTest : std::string();
    xml::XmlObject holder;
    if (running.empty()) {
        holder.addProperty("CurrentSelfTestOperation", noSelfTest);
    } else {
        std::string kind = running;
        kind[0] = char(kind[0] - 'a' + 'A');
        holder.addProperty("CurrentSelfTestOperation", kind + " device self-test operation in progress");
    }
    holder.addProperty("CurrentSelfTestCompletion", running.empty() ? "0" : runningCompletion);
    holder.addProperty("LastSelfTestResult", controller != nullptr ? controller->lastResult : completedWithoutError);
    std::string text;
    for (const auto& property : holder.getProperties()) text += property->write();
    return text;
}

std::vector<NamespaceState> controllerNamespaces(const Drive& drive) {
    const Controller* controller = controllerOf(drive);
    return controller != nullptr ? controller->namespaces : std::vector<NamespaceState>();
}

// ---- The firmware, the capacity and the self-test's end by an erase (FirmwareState.h, FirmwareImage.h) ----

FirmwareState* controllerFirmware(const Drive& drive) {
    Controller* controller = controllerOf(drive);
    return controller != nullptr ? &controller->firmware : nullptr;
}

void firmwareChanged() { state().changed = true; }

bool controllerCapacity(const Drive& drive, uint64_t& total, uint64_t& unallocated) {
    const Controller* controller = controllerOf(drive);
    if (controller == nullptr || controller->capacity == 0) return false;
    const uint64_t allocated = allocatedBlocks(*controller);
    total = controller->capacity;
    unallocated = allocated < total ? total - allocated : 0;
    return true;
}

namespace {

// A format or sanitize ends the test that runs on the drive's controller: an NVMe controller records
// what ended it; an ATA drive, that the host did.
void endSelfTestByErase(const Request& request, const Drive& drive, Controller& controller) {
    if (request.type != "Method" || request.name != "Format" || controller.selfTest.empty()) return;
    const std::string type = request.value("Type");
    endSelfTest(controller, !isOf(drive, Protocol::NVMe)              ? abortedByHost
                            : Strings::equals(type, "Sanitize", true) ? abortedBySanitize
                                                                      : abortedByFormat);
}

// A controller level reset: it ends the test that runs, and its features take their saved values.
void resetController(Controller& controller) {
    if (!controller.selfTest.empty()) endSelfTest(controller, abortedByReset);
    if (resetSettings(controller.settings)) state().changed = true;
}

} // namespace

void carryOutState(const Request& request, const std::vector<const Drive*>& drives,
                   std::optional<size_t> errorInjectionEntries) {
    for (const Drive* drive : drives) {
        Controller* controller = controllerOf(*drive);
        if (controller == nullptr) continue;
        endSelfTestByErase(request, *drive, *controller);
        if (request.type == "Method" && request.name == "NVMeReset") resetController(*controller);
        if (keepSetting(request, controller->settings)) state().changed = true;
        if (errorInjectionEntries && keepErrorInjection(*errorInjectionEntries, controller->settings)) {
            state().changed = true;
        }
    }
}

void endSelfTestByActivation(const Drive& drive) {
    Controller* controller = controllerOf(drive);
    if (controller != nullptr && isOf(drive, Protocol::NVMe) && !controller->selfTest.empty()) {
        endSelfTest(*controller, abortedByReset);
    }
}

void showKeptSettings(const Request& request, const Drive& drive, zelt::core::xml::XmlObject& answer) {
    if (const Controller* controller = controllerOf(drive)) showSettings(request, controller->settings, answer);
}

std::string featureCompletion(const Request& request, const Drive& drive) {
    Controller* controller = controllerOf(drive);
    if (controller == nullptr) return "0x00000000";
    bool changed = false;
    const std::string completion = featureCompletion(request, controller->settings, changed);
    if (changed) state().changed = true;
    return completion;
}

} // namespace standin::features
