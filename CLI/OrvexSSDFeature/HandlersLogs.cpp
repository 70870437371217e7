// The log commands: the binary log dumps, whose reply payloads become files; the telemetry and
// timed workload-tracker dumps, for which the library writes the file; the telemetry and
// persistent-event-log parsing; and the VT histogram, fetched as payloads or decoded into JSON.

#include <string>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/OrvexSSDFeature/HandlerValues.h"
#include "CLI/OrvexSSDFeature/Sending.h"
#include "CLI/ReplyConversion.h"
#include "zelt/core/File.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/cli/cliframework/ObjectListResult.h"
#include "zelt/interfaces/cli/cliframework/OutputType.h"
#include "zelt/interfaces/cli/cliframework/PropertyListResult.h"

namespace cli::ssd {

namespace {

using zelt::core::Strings;
using zelt::interfaces::zelti::Request;
using ResultPointer = std::unique_ptr<framework::ResultBase>;
namespace properties = zelt::features::properties;
using values::given;

constexpr const char GPL_TARGET[] = "-gpl";
constexpr const char DATA_AREA_OPTION[] = "-dataarea";
constexpr const char VT_HISTO_REQUEST[] = "VTHisto";
constexpr const char PERSISTENT_EVENT_LOG_PARSE_REQUEST[] = "PersistentEventLogParse";
// The tool's own command that names it and its version.
constexpr const char VERSION_WORD[] = "Version";

std::string optionValue(const framework::ParsedCommand& parsed, const char* option) {
    const std::string* value = given(parsed.options, option);
    return value == nullptr ? std::string() : *value;
}

// The value must fit the definition's type (the catalogue's parser decides the number syntax).
bool fitsType(zelt::core::Attribute definition, const std::string& value) {
    return definition.setValueFromString(value).getCode() == 0;
}

// The general purpose log's address, page and sector count, each checked against its type.
ResultPointer addGeneralPurposeLog(Request& request, const framework::ParsedCommand& parsed) {
    const std::string* address = given(parsed.targets, GPL_TARGET);
    if (address == nullptr) return nullptr;
    const zelt::core::Attribute logAddress = properties::LogAddress();
    if (!fitsType(logAddress, *address)) return makeErrorResult(8, "Invalid log address given " + *address);
    addPropertyValue(request, logAddress, *address);
    for (const zelt::core::Attribute& definition : {properties::PageNum(), properties::SectorCount()}) {
        const std::string* value = given(parsed.properties, definition.getName());
        if (value == nullptr) continue;
        if (!fitsType(definition, *value)) {
            return makeErrorResult(8, "Invalid " + definition.getName() + " given " + *value);
        }
        addPropertyValue(request, definition, *value);
    }
    return nullptr;
}

// The name and version that the tool's version command shows, each added when not empty; a
// version command that fails or answers otherwise adds nothing.
void addToolIdentity(Request& request) {
    const ResultPointer version = featureFramework().execute(std::vector<std::string>{VERSION_WORD});
    const auto* list = dynamic_cast<const framework::ObjectListResult*>(version.get());
    if (list == nullptr || list->getErrorCode() != 0 || list->getCount() == 0) return;
    const framework::PropertyListResult& first = list->objectsBegin()->second;
    const std::string name = first["Name"];
    const std::string number = first["Version"];
    if (!name.empty()) addPropertyValue(request, properties::ToolName(), name);
    if (!number.empty()) addPropertyValue(request, properties::ToolVersion(), number);
}

// The library writes the file itself: a given -destination goes to it as the definition's property.
std::string addDestination(Request& request, const framework::ParsedCommand& parsed,
                           const zelt::core::Attribute& definition) {
    const std::string* destination = given(parsed.options, values::DESTINATION_OPTION);
    if (destination == nullptr) return std::string();
    addPropertyValue(request, definition, *destination);
    return *destination;
}

// Sends the request for which the library writes the file (to the destination, or one it names
// when that is empty); the reply as an object result. A destination for several drives was refused
// before (checkDestination).
ResultPointer sendForResult(Request& request, const std::string& destination) {
    ParsedReply reply;
    if (auto error = sendRequestWritingFile(request, reply, destination)) return error;
    return responseToObjectResult(excludedProperties, std::move(reply));
}

} // namespace

std::unique_ptr<framework::ResultBase> SSDFeature::dumpLog(const DriveCommand& command,
                                                           framework::ParsedCommand& parsed) {
    const std::string requestName = command.requestName;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, optionalDriveTarget)) return error;
    Request request = zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_METHOD, true, selection);
    if (auto error = values::addBoolean(request, parsed, properties::RetainAsynchronousEvent(), "true")) return error;
    std::string destination = optionValue(parsed, values::DESTINATION_OPTION);
    if (auto error = addGeneralPurposeLog(request, parsed)) return error;

    ParsedReply reply;
    if (auto error = sendRequest(request, reply)) return error;
    request.reset();
    return writeBinaryPayloads(excludedProperties, std::move(reply), std::move(destination));
}

std::unique_ptr<framework::ResultBase> SSDFeature::dumpTelemetryLog(const DriveCommand& command,
                                                                    framework::ParsedCommand& parsed) {
    const std::string requestName = command.requestName;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, optionalDriveTarget)) return error;
    Request request = zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_METHOD, true, selection);
    if (const std::string* dataArea = given(parsed.options, DATA_AREA_OPTION)) {
        addPropertyValue(request, properties::DataArea(), *dataArea);
    }
    if (auto error = values::addBoolean(request, parsed, properties::HostInitiated(), "true")) return error;
    if (auto error = values::addBoolean(request, parsed, properties::RetainAsynchronousEvent(), "true")) return error;
    const std::string destination = addDestination(request, parsed, properties::TelemetryBinaryFilePath());
    return sendForResult(request, destination);
}

std::unique_ptr<framework::ResultBase> SSDFeature::runWorkloadTrackerTimedLog(const DriveCommand& command,
                                                                              framework::ParsedCommand& parsed) {
    const std::string requestName = command.requestName;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, optionalDriveTarget)) return error;
    Request request = zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_METHOD, true, selection);
    for (const zelt::core::Attribute& definition : {properties::WorkloadLogTime(), properties::WorkloadLogInterval()}) {
        const std::string* value = given(parsed.properties, definition.getName());
        if (value == nullptr) return makeErrorResult(8, "Must specify property: " + definition.getName());
        addPropertyValue(request, definition, *value);
    }
    const std::string destination = addDestination(request, parsed, properties::file());
    ZELT_LOG(debug) << "Output file" << destination;
    return sendForResult(request, destination);
}

std::unique_ptr<framework::ResultBase> SSDFeature::parseTelemetryLog(const DriveCommand& command,
                                                                     framework::ParsedCommand& parsed) {
    const std::string requestName = command.requestName;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, valuedDriveTarget)) return error;
    const std::string source = optionValue(parsed, values::SOURCE_OPTION);
    if (source.empty() == selection.empty()) {
        return makeErrorResult(8, "specify either -ssd [drive index] or -source [file location], not both.");
    }
    Request request =
        zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_METHOD, !selection.empty(), selection);
    addToolIdentity(request);
    if (const std::string* dataArea = given(parsed.options, DATA_AREA_OPTION)) {
        addPropertyValue(request, properties::DataArea(), *dataArea);
    }
    // Checked here, reported after the remaining properties are added: the request is never sent then.
    ResultPointer hostInitiated = values::addBoolean(request, parsed, properties::HostInitiated(), "true");
    if (!source.empty()) addPropertyValue(request, properties::TelemetryBinaryFilePath(), source);
    values::addGiven(request, parsed, properties::InputConfiguration());
    if (hostInitiated) return hostInitiated;

    ParsedReply reply;
    if (auto error = sendRequest(request, reply)) return error;
    ResultPointer result = responseToObjectResult(excludedProperties, std::move(reply));
    result->setOutputType(framework::toInt(framework::OutputType::Json));
    return result;
}

std::unique_ptr<framework::ResultBase> SSDFeature::parsePersistentEventLog(const DriveCommand&,
                                                                           framework::ParsedCommand& parsed) {
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, valuedDriveTarget)) return error;
    Request request = zelt::interfaces::zelti::createMethodRequest(PERSISTENT_EVENT_LOG_PARSE_REQUEST, REQUEST_METHOD,
                                                                   true, selection);
    ParsedReply reply;
    if (auto error = sendRequest(request, reply)) return error;
    std::unique_ptr<framework::ObjectResult> result = responseToObjectResult(excludedProperties, std::move(reply));
    // Nested events read best indented; the switch is shared by every object result of the run.
    framework::ObjectResult::setTab(true);
    return result;
}

std::unique_ptr<framework::ResultBase> SSDFeature::dumpVTHisto(const DriveCommand&, framework::ParsedCommand& parsed) {
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, optionalDriveTarget)) return error;
    const std::string* destinationGiven = given(parsed.options, values::DESTINATION_OPTION);
    if (destinationGiven == nullptr) return makeErrorResult(8, "Must specify a destination filename.");
    std::string destination = *destinationGiven;
    const std::string source = optionValue(parsed, values::SOURCE_OPTION);

    const zelt::core::Attribute parseDefinition = properties::Parse();
    const std::string* parse = given(parsed.properties, parseDefinition.getName());
    bool parseFlag = false;
    Request request;
    if (source.empty()) {
        if (parse != nullptr && !Strings::isTrueOrFalse(*parse)) {
            return makeErrorResult(8, "Must specify 'true' or 'false' for the given property: " +
                                          parseDefinition.getName());
        }
        request =
            zelt::interfaces::zelti::createMethodRequest(VT_HISTO_REQUEST, REQUEST_GET_PROPERTIES, true, selection);
        if (parse != nullptr) {
            addPropertyValue(request, parseDefinition, *parse);
            parseFlag = Strings::equals(*parse, "true", true);
        }
    } else {
        const zelt::core::Attribute sourceDefinition = properties::Source();
        if (parse != nullptr) {
            return makeErrorResult(8, "Cannot specify both " + sourceDefinition.getName() + " and " +
                                          parseDefinition.getName());
        }
        // The library decodes the file: no drive is scanned.
        request =
            zelt::interfaces::zelti::createMethodRequest(VT_HISTO_REQUEST, REQUEST_GET_PROPERTIES, false, selection);
        addPropertyValue(request, sourceDefinition, source);
    }

    ParsedReply reply;
    if (auto error = sendRequest(request, reply)) return error;
    request.reset();
    if (!parseFlag) return writeBinaryPayloads(excludedProperties, std::move(reply), std::move(destination));

    ResultPointer decoded = responseToObjectResult(excludedProperties, std::move(reply));
    if (decoded->getErrorCode() != 0) return decoded;
    const std::string json = decoded->outputJson();
    decoded.reset();
    // Written whole or not at all, and never through a link planted at the destination.
    if (!zelt::core::File::writeAtomically(destination, json.data(), json.size(), dumpFileMode)) {
        return fileNotWritten(destination, "VT Histo");
    }
    return makeSimpleResult("Successfully written VT Histo data to " + destination);
}

} // namespace cli::ssd
