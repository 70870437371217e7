#include "standins/features_library/DriveState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "zelt/core/File.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlObject.h"

namespace standin::features {

namespace {

namespace xml = zelt::core::xml;
using zelt::core::Status;
using zelt::core::Strings;

// The statuses the NVMe controller itself answers (status code type 1, category 22 with the status
// code), worded as the kit's NVMe status table words them; the stand-in's tests compare the two.
constexpr int32_t commandSpecificCategory = 22;
Status insufficientCapacity() { return Status(commandSpecificCategory, 0x15, "Namespace Insufficient Capacity."); }
Status identifierUnavailable() { return Status(commandSpecificCategory, 0x16, "Namespace Identifier Unavailable."); }
Status alreadyAttached() { return Status(commandSpecificCategory, 0x18, "Namespace Already Attached."); }
Status notAttached() { return Status(commandSpecificCategory, 0x1A, "Namespace Not Attached."); }
Status selfTestInProgress() { return Status(commandSpecificCategory, 0x1D, "Device Self-test In Progress."); }

constexpr const char* noSelfTest = "No device self-test operation in progress";
constexpr const char* completedWithoutError = "Operation completed without error";
constexpr const char* abortedBySelfTestCommand = "Operation was aborted by a Device Self-test command";
// The results of a test that an erase ended (their own block below).
constexpr const char* abortedByFormat = "Operation was aborted by a Format NVM command";
constexpr const char* abortedBySanitize = "Operation was aborted by a sanitize operation";
constexpr const char* abortedByHost = "Operation was aborted by the host";
// Where a running test stays until it is aborted.
constexpr const char* runningCompletion = "10";
constexpr const char* selfTestKinds[] = {"short", "extended", "conveyance"};
// The largest state file read: a few hundred namespaces at most.
constexpr size_t maximumStateFileSize = 1 << 20;

struct Controller {
    std::vector<NamespaceState> namespaces; // by id
    std::string selfTest; // the kind running, "" when none
    std::string lastResult = completedWithoutError;
    uint64_t capacity = 0; // in blocks; set from the inventory, never kept in the file
    FirmwareState firmware; // FirmwareState.h; as shipped, from the inventory, until the file keeps it
};

struct State {
    std::string file;
    uint32_t highestId = 0; // the controllers' number of namespaces: the highest id one may have
    bool loaded = false;
    std::map<std::string, Controller> controllers; // by controller serial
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

// The file's text, "" when it is missing, a link, no regular file or too large to be a state.
std::string readStateFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return "";
    std::string text;
    struct stat status;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        size_t(status.st_size) <= maximumStateFileSize) {
        char buffer[65536];
        ssize_t count;
        while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0 && text.size() <= maximumStateFileSize) {
            text.append(buffer, size_t(count));
        }
        if (count < 0 || text.size() > maximumStateFileSize) text.clear();
    }
    ::close(descriptor);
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

// One controller from the file; false when any part of it is not a state.
bool readController(const xml::XmlObject& object, Controller& controller) {
    const auto selfTest = propertyValue(object, "SelfTest");
    const auto lastResult = propertyValue(object, "LastSelfTestResult");
    if (!selfTest || !lastResult) return false;
    if (!selfTest->empty() && !isSelfTestKind(*selfTest)) return false;
    if (*lastResult != completedWithoutError && *lastResult != abortedBySelfTestCommand &&
        *lastResult != abortedByFormat && *lastResult != abortedBySanitize && *lastResult != abortedByHost) {
        return false;
    }
    if (!readFirmware(object, controller.firmware)) return false;
    controller.selfTest = *selfTest;
    controller.lastResult = *lastResult;
    for (const auto& child : object.getObjects()) {
        if (child->getAttribute(xml::attributeKeys::name) != "Namespace") return false;
        uint64_t id = 0, blocks = 0, capacity = 0;
        const auto blockText = propertyValue(*child, "Blocks");
        // Kept before the capacity was: all of its blocks.
        const auto capacityText = propertyValue(*child, "Capacity").value_or(blockText.value_or(""));
        const auto attached = propertyValue(*child, "Attached");
        if (!readNumber(child->getAttribute(xml::attributeKeys::key), id) || id == 0 || id > highestNamespaceId() ||
            !blockText || !readNumber(*blockText, blocks) || blocks == 0 || !attached ||
            (*attached != "true" && *attached != "false") || !readNumber(capacityText, capacity) || capacity == 0 ||
            capacity > blocks) {
            return false;
        }
        if (!controller.namespaces.empty() && controller.namespaces.back().id >= id) return false; // by id, once
        controller.namespaces.push_back({uint32_t(id), blocks, *attached == "true", capacity});
    }
    return true;
}

// The controllers the text holds, or none when it does not read whole as a state.
std::map<std::string, Controller> parseState(const std::string& text) {
    if (text.empty()) return {};
    const std::unique_ptr<xml::XmlElement> parsed = zelt::core::XmlConverter::toXml(text);
    const auto* root = dynamic_cast<const xml::XmlObject*>(parsed.get());
    if (root == nullptr || root->getAttribute(xml::attributeKeys::name) != "SimulatedDrives") return {};
    std::map<std::string, Controller> controllers;
    for (const auto& object : root->getObjects()) {
        Controller controller;
        const std::string serial = object->getAttribute(xml::attributeKeys::key);
        if (object->getAttribute(xml::attributeKeys::name) != "Controller" || serial.empty() ||
            !readController(*object, controller) || !controllers.emplace(serial, std::move(controller)).second) {
            return {};
        }
    }
    return controllers;
}

void saveState() {
    const State& current = state();
    if (current.file.empty()) return;
    xml::XmlObject root;
    root.setAttribute(xml::attributeKeys::name, "SimulatedDrives");
    for (const auto& [serial, controller] : current.controllers) {
        auto object = std::make_unique<xml::XmlObject>();
        object->setAttribute(xml::attributeKeys::name, "Controller");
        object->setAttribute(xml::attributeKeys::key, serial);
        object->addProperty("SelfTest", controller.selfTest);
        object->addProperty("LastSelfTestResult", controller.lastResult);
        writeFirmware(*object, controller.firmware);
        for (const NamespaceState& each : controller.namespaces) {
            auto entry = std::make_unique<xml::XmlObject>();
            entry->setAttribute(xml::attributeKeys::name, "Namespace");
            entry->setAttribute(xml::attributeKeys::key, std::to_string(each.id));
            entry->addProperty("Blocks", std::to_string(each.blocks));
            entry->addProperty("Capacity", std::to_string(each.capacity));
            entry->addProperty("Attached", each.attached ? "true" : "false");
            object->addObject(std::move(entry));
        }
        root.addObject(std::move(object));
    }
    const std::string text = root.write() + "\n";
    // A state that cannot be written (a link in its place, no install folder) lasts for the process.
    zelt::core::File::writeAtomically(current.file, text.data(), text.size());
}

Controller* controllerOf(const Drive& drive) {
    const auto found = state().controllers.find(controllerSerial(drive));
    return found == state().controllers.end() ? nullptr : &found->second;
}

NamespaceState* findNamespace(Controller& controller, uint64_t id) {
    for (NamespaceState& each : controller.namespaces) {
        if (each.id == id) return &each;
    }
    return nullptr;
}

uint64_t allocatedBlocks(const Controller& controller) {
    uint64_t sum = 0;
    for (const NamespaceState& each : controller.namespaces) sum += each.capacity;
    return sum;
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
    uint64_t id = 0;
    const NamespaceState* found =
        readNumber(request.value("NamespaceId"), id) ? findNamespace(controller, id) : nullptr;
    if (found == nullptr) return Status::invalidInput();
    if (attach && found->attached) return alreadyAttached();
    if (detach && !found->attached) return notAttached();
    return Status::completedSuccessfully();
}

} // namespace

void setStateFile(std::string path) {
    State& current = state();
    current.file = std::move(path);
    current.loaded = false;
    current.controllers.clear();
}

bool usesDriveState(const Request& request) {
    return request.name == "NamespaceManagement" || request.name == "DriveSelfTest" || request.name == "Identify";
}

void prepareDriveState(const Inventory& inventory, uint32_t numberOfNamespaces) {
    State& current = state();
    current.highestId = numberOfNamespaces;
    if (!current.loaded) {
        current.loaded = true;
        if (!current.file.empty()) current.controllers = parseState(readStateFile(current.file));
    }
    // Each controller's shipped namespaces and capacity, from its drives.
    std::map<std::string, Controller> shipped;
    for (const Drive& drive : inventory) {
        Controller& controller = shipped[controllerSerial(drive)];
        uint64_t id = 0, last = 0;
        if (!isOf(drive, Protocol::NVMe) || !readNumber(drive.text("NamespaceId"), id) || id == 0 ||
            id > highestNamespaceId() || !readNumber(drive.text("MaximumLBA"), last) || last == UINT64_MAX) {
            continue;
        }
        if (findNamespace(controller, id) == nullptr) {
            controller.namespaces.push_back({uint32_t(id), last + 1, true, last + 1});
        }
    }
    for (const Drive& drive : inventory) {
        if (shipped[controllerSerial(drive)].firmware.active == 0) {
            shipped[controllerSerial(drive)].firmware = shippedFirmware(drive);
        }
    }
    for (auto& [serial, controller] : shipped) {
        std::sort(controller.namespaces.begin(), controller.namespaces.end(),
                  [](const NamespaceState& a, const NamespaceState& b) { return a.id < b.id; });
        uint64_t largest = 0;
        for (const NamespaceState& each : controller.namespaces) largest = std::max(largest, each.blocks);
        controller.capacity = allocatedBlocks(controller) + largest;
        const auto [kept, added] = current.controllers.emplace(serial, controller);
        if (!added && kept->second.capacity == 0) kept->second.capacity = controller.capacity;
        if (!added && kept->second.firmware.active == 0) kept->second.firmware = controller.firmware;
    }
}

Status stateRefusal(const Request& request, const Drive& drive) {
    if (request.type != "Method") return Status::completedSuccessfully();
    const bool namespaces = request.name == "NamespaceManagement";
    if (!namespaces && request.name != "DriveSelfTest") return Status::completedSuccessfully();
    Controller* controller = controllerOf(drive);
    if (controller == nullptr) return Status::theSelectedDriveDoesNotSupportThisFeature();
    if (namespaces) return namespaceRefusal(request, *controller);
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
    if (Strings::equals(action, "create", true)) {
        uint64_t size = 0, capacity = 0;
        readNumber(request.value("Size"), size);
        if (!readNumber(request.value("Capacity"), capacity)) capacity = size;
        const uint32_t made = nextNamespaceId(*controller);
        const auto at = std::find_if(controller->namespaces.begin(), controller->namespaces.end(),
                                     [&](const NamespaceState& each) { return each.id > made; });
        // A namespace that is made is allocated, not attached.
        controller->namespaces.insert(at, {made, size, false, capacity});
        saveState();
        return made;
    }
    if (!readNumber(request.value("NamespaceId"), id)) return 0;
    if (Strings::equals(action, "delete", true)) {
        std::erase_if(controller->namespaces, [&](const NamespaceState& each) { return each.id == id; });
    } else if (NamespaceState* found = findNamespace(*controller, id)) {
        found->attached = Strings::equals(action, "attach", true);
    }
    saveState();
    return uint32_t(id);
}

void runSelfTest(const Request& request, const Drive& drive) {
    Controller* controller = controllerOf(drive);
    if (controller == nullptr) return;
    const std::string kind = testKind(request);
    if (kind == "abort") {
        // Aborting when no test runs changes nothing, as a controller answers it.
        if (controller->selfTest.empty()) return;
        controller->selfTest.clear();
        controller->lastResult = abortedBySelfTestCommand;
    } else {
        controller->selfTest = kind;
    }
    saveState();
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

void firmwareChanged() { saveState(); }

bool controllerCapacity(const Drive& drive, uint64_t& total, uint64_t& unallocated) {
    const Controller* controller = controllerOf(drive);
    if (controller == nullptr || controller->capacity == 0) return false;
    const uint64_t allocated = allocatedBlocks(*controller);
    total = controller->capacity;
    unallocated = allocated < total ? total - allocated : 0;
    return true;
}

void endSelfTestByErase(const Request& request, const Drive& drive) {
    Controller* controller = controllerOf(drive);
    if (request.type != "Method" || request.name != "Format" || controller == nullptr || controller->selfTest.empty()) {
        return;
    }
    // An NVMe controller records what ended the test; an ATA drive, that the host did.
    const std::string type = request.value("Type");
    controller->lastResult = !isOf(drive, Protocol::NVMe)              ? abortedByHost
                             : Strings::equals(type, "Sanitize", true) ? abortedBySanitize
                                                                       : abortedByFormat;
    controller->selfTest.clear();
    saveState();
}

} // namespace standin::features
