// The engine behind the reply table: parses the request, selects the drives, finds the row and
// writes the reply with the kit's XML model.
#include "standins/features_library/Replies.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "standins/features_library/DriveData.h"
#include "standins/features_library/DriveState.h"
#include "standins/features_library/FirmwareImage.h"
#include "standins/features_library/IdentifyData.h"
#include "standins/features_library/InputFiles.h"
#include "standins/features_library/Request.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlMessage.h"

namespace standin::features {

namespace {

namespace xml = zelt::core::xml;
using zelt::core::Status;
using zelt::core::Strings;

constexpr const char* kOutputCategory = "Output"; // the case the tool's readers expect

bool selects(const Drive& drive, const std::string& kind, const std::string& value) {
    const std::string key = Strings::equals(kind, "Path", true) ? "DevicePath" : kind;
    const std::string have = drive.text(key);
    if (have.empty()) return false;
    if (Strings::equals(key, "Index", true) && Strings::isNumber(value)) {
        return Strings::isNumber(have) && Strings::toInt<unsigned long>(have) == Strings::toInt<unsigned long>(value);
    }
    return Strings::equals(have, value, true);
}

// Every drive without a selector; else the drives that some selector names, in inventory order, and
// for a firmware update or activation every drive of a named drive's NVMe controller, which the
// command acts on. False when a selector names no drive.
bool selectDrives(const Request& request, const Inventory& inventory, std::vector<const Drive*>& selected) {
    std::vector<bool> chosen(inventory.size(), request.selectors.empty());
    for (const auto& [kind, value] : request.selectors) {
        bool any = false;
        for (size_t i = 0; i < inventory.size(); ++i) {
            if (selects(inventory[i], kind, value)) chosen[i] = any = true;
        }
        if (!any) return false;
    }
    if (request.name == "FirmwareUpdate" || request.name == "FirmwareActivate") {
        for (size_t i = 0; i < inventory.size(); ++i) {
            for (size_t j = 0; j < inventory.size() && !chosen[i]; ++j) {
                chosen[i] = chosen[j] && isOf(inventory[i], Protocol::NVMe) && isOf(inventory[j], Protocol::NVMe) &&
                            controllerSerial(inventory[i]) == controllerSerial(inventory[j]);
            }
        }
    }
    for (size_t i = 0; i < inventory.size(); ++i) {
        if (chosen[i]) selected.push_back(&inventory[i]);
    }
    return true;
}

// A file the body writes and fails to write sets fileFailed. `outcomes`: what a firmware request
// did, by controller serial (FirmwareImage.h).
std::string expand(const std::string& body, const Request& request, const Drive* drive, bool& fileFailed,
                   const std::map<std::string, std::string>& outcomes) {
    std::string out;
    out.reserve(body.size());
    size_t at = 0;
    while (at < body.size()) {
        const size_t open = body.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : body.find('}', open);
        if (close == std::string::npos) {
            out.append(body, at, std::string::npos);
            break;
        }
        out.append(body, at, open - at);
        const std::string token = body.substr(open + 1, close - open - 1);
        if (token == "RequestName") {
            xml::appendEscaped(out, request.name);
        } else if (token.rfind("Value:", 0) == 0) {
            xml::appendEscaped(out, request.value(token.substr(6)));
        } else if (token.rfind("Drive:", 0) == 0 && drive != nullptr) {
            xml::appendEscaped(out, drive->text(token.substr(6)));
        } else if (token == "SelfTestOperation" && drive != nullptr) {
            // The last test type sent decides: an abort stops the test that runs.
            runSelfTest(request, *drive);
            out += Strings::equals(request.value("TestType"), "abort", true) ? "Device self-test aborted"
                                                                             : "Device self-test started";
        } else if (token == "FeatureCompletion" && drive != nullptr) {
            // A set is carried out here, and kept with the rest of the state.
            out += featureCompletion(request, *drive);
        } else if (token == "SelfTestStatus" && drive != nullptr) {
            out += selfTestProperties(*drive);
        } else if (token == "NamespaceId" && drive != nullptr) {
            // The request's own text, unless the action made a namespace.
            const uint32_t id = manageNamespace(request, *drive);
            xml::appendEscaped(out, Strings::equals(request.value("Action"), "create", true)
                                        ? std::to_string(id)
                                        : request.value("NamespaceId"));
        } else if (token == "FirmwareStatus" && drive != nullptr) {
            const auto found = outcomes.find(controllerSerial(*drive));
            if (found != outcomes.end()) xml::appendEscaped(out, found->second);
        } else if (token == "Identify" && drive != nullptr) {
            out += identifyBody(request, *drive, fileFailed);
        } else if (token == "NVMeLog" && drive != nullptr) {
            out += nvmeLogBody(request, *drive, fileFailed);
        } else if (token == "ScanLogs" && drive != nullptr) {
            out += saveScanLogs(request, *drive, fileFailed);
        } else if (token.rfind("Payload:", 0) == 0) {
            out += payloadProperty(token.substr(8), drive);
        } else if (token.rfind("File:", 0) == 0 && drive != nullptr) {
            xml::appendEscaped(out, writeDriveFile(token.substr(5), request, *drive, fileFailed));
        } else {
            out.append(body, open, close - open + 1);
        }
        at = close + 1;
    }
    return out;
}

// Moves the elements of a body into the Output object; false when the body is not XML.
bool appendBody(xml::XmlObject& output, const std::string& elements) {
    std::unique_ptr<xml::XmlElement> parsed = zelt::core::XmlConverter::toXml("<Object>" + elements + "</Object>");
    auto* holder = dynamic_cast<xml::XmlObject*>(parsed.get());
    if (holder == nullptr) return false;
    for (auto& property : holder->getProperties()) output.addProperty(std::move(property));
    for (auto& list : holder->getLists()) output.addList(std::move(list));
    for (auto& object : holder->getObjects()) output.addObject(std::move(object));
    return true;
}

std::unique_ptr<xml::XmlObject> attributeList(const Drive& drive, const Request& request) {
    auto list = std::make_unique<xml::XmlObject>();
    list->setAttribute(xml::attributeKeys::category, xml::elementNames::attributeList);
    list->setAttribute(xml::attributeKeys::key, "Drive " + drive.text("Index"));
    if (!request.hasProperties) {
        for (const auto& attribute : drive.attributes)
            list->addProperty(zelt::core::XmlConverter::attributeToXml(attribute));
        return list;
    }
    for (const std::string& key : request.requestedKeys) {
        if (const zelt::core::Attribute* attribute = drive.find(key)) {
            list->addProperty(zelt::core::XmlConverter::attributeToXml(*attribute));
        }
    }
    return list;
}

// The id of a table row: its key read as hexadecimal, as SMART ids are written.
bool sameId(const std::string& key, const std::string& id) {
    return Strings::isHex(key) && Strings::isHex(id) && Strings::parseHex(key) == Strings::parseHex(id);
}

bool requested(const Request& request, const std::string& name) {
    return std::any_of(request.requestedKeys.begin(), request.requestedKeys.end(),
                       [&](const std::string& key) { return Strings::equals(key, name, true); });
}

void keepRequested(std::vector<std::unique_ptr<xml::XmlProperty>>& properties, const Request& request, bool serial) {
    std::erase_if(properties, [&](const auto& property) {
        const std::string name = property->getAttribute(xml::attributeKeys::name);
        return !requested(request, name) && !(serial && name == "SerialNumber");
    });
}

// Keeps what a property query asks for in one drive's object: of its own properties those that the
// "Properties" object names and the serial number that tells the drive; of its table rows (`table`)
// those of the "ID" asked for, each with the properties named. False when an id is asked for and
// the drive has no such row.
bool filterDrive(xml::XmlObject& drive, const Request& request, bool table) {
    if (request.hasProperties) keepRequested(drive.getProperties(), request, true);
    if (!table) return true;
    const std::string id = request.value("ID");
    auto& rows = drive.getObjects();
    if (!id.empty()) {
        std::erase_if(rows, [&](const auto& row) { return !sameId(row->getAttribute(xml::attributeKeys::key), id); });
        if (rows.empty()) return false;
    }
    if (request.hasProperties) {
        for (auto& row : rows) keepRequested(row->getProperties(), request, false);
    }
    return true;
}

// What a request is answered: the status, then the Output object when the row's form has one.
struct Answer {
    Status status;
    std::unique_ptr<xml::XmlObject> output;
};

std::string replyText(Answer answer) {
    xml::XmlMessage message;
    message.addObject(zelt::core::XmlConverter::statusToXml(answer.status));
    if (answer.output) message.addObject(std::move(answer.output));
    return Strings::toString(message);
}

std::string statusReply(const Status& status) { return replyText({status, nullptr}); }

// The answer to a parsed request on the drives of the inventory, the drives' state open when the
// request uses it. Whatever it changes is kept (or not) by replyTo alone.
Answer answerRequest(const Request& request, const Inventory& inventory) {
    std::vector<const Drive*> drives;
    if (!selectDrives(request, inventory, drives)) return {Status::noDriveSelected(), nullptr};
    const ReplyRow* row = findReplyRow(request.name, request.type);
    if (row == nullptr) return {Status::featureIsNotSupported(), nullptr};
    // A drive that the request names and that refuses it refuses the whole request; of every drive,
    // those that refuse are left out, and when none is left the request is refused. What the
    // request asks of a drive is checked, then what its state allows.
    Status refused = Status::completedSuccessfully();
    // A file the request names is the same for every drive: read and judged once.
    std::optional<TakenInput> taken;
    std::erase_if(drives, [&](const Drive* drive) {
        Status status = refusal(request, row->protocol, *drive);
        if (status == Status::completedSuccessfully()) {
            if (!taken) taken = takeInput(request);
            status = taken->status;
        }
        if (status == Status::completedSuccessfully()) status = stateRefusal(request, *drive);
        if (status == Status::completedSuccessfully()) status = firmwareRefusal(request, *drive);
        if (status == Status::completedSuccessfully()) return false;
        if (refused == Status::completedSuccessfully()) refused = status;
        return true;
    });
    if (refused != Status::completedSuccessfully() && (!request.selectors.empty() || drives.empty())) {
        return {refused, nullptr};
    }

    const std::map<std::string, std::string> outcomes = carryOutFirmware(request, drives);
    carryOutState(request, drives, taken ? taken->errorInjectionEntries : std::nullopt);

    Status status = row->status != nullptr ? row->status() : Status::completedSuccessfully();
    if (row->form == ReplyForm::StatusOnly) return {status, nullptr};

    auto output = std::make_unique<xml::XmlObject>();
    output->setAttribute(xml::attributeKeys::category, kOutputCategory);
    output->setAttribute(xml::attributeKeys::name, request.name);
    bool wellFormed = true;
    bool fileFailed = false;
    switch (row->form) {
    case ReplyForm::DriveAttributes:
        for (const Drive* drive : drives) output->addObject(attributeList(*drive, request));
        break;
    case ReplyForm::FixedOutput:
        wellFormed = appendBody(*output, expand(row->body, request, nullptr, fileFailed, outcomes));
        break;
    case ReplyForm::PerDriveOutput:
    case ReplyForm::PerDriveTable: {
        for (const Drive* drive : drives) {
            const size_t before = output->getObjects().size();
            wellFormed = wellFormed && appendBody(*output, expand(row->body, request, drive, fileFailed, outcomes));
            // What a setting was set to, in place of the value as shipped.
            for (size_t i = before; i < output->getObjects().size(); ++i) {
                showKeptSettings(request, *drive, *output->getObjects()[i]);
            }
        }
        if (request.type != "GetProperties") break;
        bool found = output->getObjects().empty();
        for (auto& drive : output->getObjects())
            found = filterDrive(*drive, request, row->form == ReplyForm::PerDriveTable) || found;
        // An id that no drive has, as the library answers for an attribute the drive lacks.
        if (wellFormed && !found) return {Status::theSelectedDriveDoesNotSupportThisFeature(), nullptr};
        break;
    }
    case ReplyForm::StatusOnly:
    case ReplyForm::EchoOutput:
        break;
    }
    // A row whose body is not XML is a fault of the table; the tests read every row, this is the last guard.
    if (!wellFormed) return {Status::invalidInput(), nullptr};
    // A file the request asked for and did not get fails the whole reply, as the maker's library does.
    if (fileFailed) status = Status::failedToWriteToFile();
    return {status, std::move(output)};
}

} // namespace

const ReplyRow* findReplyRow(const std::string& name, const std::string& type) {
    const ReplyRow* fallback = nullptr;
    for (const ReplyRow& row : replyRows()) {
        if (row.type != type) continue;
        if (row.name == name) return &row;
        if (row.name[0] == '\0') fallback = &row;
    }
    return fallback;
}

std::string replyTo(const std::string& requestText, const Inventory& shippedInventory) {
    Request request;
    if (const Status parsed = parseRequest(requestText, request); parsed != Status::completedSuccessfully()) {
        return statusReply(parsed);
    }
    // The drives' state as it stands now, held until the reply is made and its change kept.
    std::optional<DriveStateSession> session;
    if (usesDriveState(request) || usesFirmwareState(request)) {
        session.emplace(shippedInventory, numberOfNamespaces(), nvmeControllerId());
    }
    if (session && !session->usable()) return statusReply(Status::failedToWriteToFile());
    // Each drive reports the firmware its controller runs, which only an open state knows.
    Inventory running;
    if (session) running = withRunningFirmware(shippedInventory);
    Answer made = answerRequest(request, session ? running : shippedInventory);
    // Every answer, of every form, passes here: a change of the drives' state that cannot be kept
    // never happened, and fails the reply.
    if (session && !session->keep()) made.status = Status::failedToWriteToFile();
    return replyText(std::move(made));
}

} // namespace standin::features
