// The commands that change a drive as a whole: delete, NVMe format, sanitize and ATA secure erase
// (one "Format" method, confirmed first), the NVMe namespace commands (one "NamespaceManagement"
// method) and the health scan.

#include <iostream>
#include <string>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/OrvexSSDFeature/HandlerValues.h"
#include "CLI/OrvexSSDFeature/Sending.h"
#include "CLI/ReplyConversion.h"
#include "CLI/ZeltInterface.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/FeatureProperties.h"

namespace cli::ssd {

namespace {

using zelt::core::Strings;
using zelt::interfaces::zelti::Request;
using ResultPointer = std::unique_ptr<framework::ResultBase>;
namespace properties = zelt::features::properties;
using values::given;

constexpr const char FORMAT_REQUEST[] = "Format";
constexpr const char SANITIZE_TARGET[] = "-sanitize";
constexpr const char NAMESPACE_REQUEST[] = "NamespaceManagement";
constexpr const char NVME_CONTROLLER_TARGET[] = "-nvmecontroller";
constexpr const char HEALTH_SCAN_REQUEST[] = "HealthScan";
constexpr const char SCAN_TARGET[] = "-scan";
constexpr const char SCAN_RESULTS[] = "Scan Results";
constexpr const char PROGRESS_SUFFIX[] = "(This can take several minutes to complete)";

// What the user is told before and while a drive is erased.
struct EraseTexts {
    const char* warning;
    const char* question;
    const char* progress;
};

constexpr EraseTexts DELETE_TEXTS{"WARNING! You have selected to delete all the data on the drive! ",
                                  "Proceed with the delete?", "Deleting..."};
constexpr EraseTexts FORMAT_TEXTS{"WARNING! You have selected to format the drive! ", "Proceed with the format?",
                                  "Formatting..."};
constexpr EraseTexts SANITIZE_TEXTS{"WARNING! You have selected to sanitize the drive! ", "Proceed with the sanitize?",
                                    "Sanitizing..."};

const EraseTexts& eraseTexts(Variant variant) {
    if (variant == Variant::NVMeFormat) return FORMAT_TEXTS;
    if (variant == Variant::Sanitize) return SANITIZE_TEXTS;
    return DELETE_TEXTS;
}

// The Sanitize Action codes of the NVMe Sanitize command, by the exact -sanitize word.
struct SanitizeWord {
    const char* word;
    uint8_t action;
};
constexpr SanitizeWord SANITIZE_ACTIONS[] = {{"block", 2}, {"crypto", 4}, {"overwrite", 3}, {"exit_failure", 1}};
constexpr uint8_t DEFAULT_SANITIZE_ACTION = 2; // block erase

// The sanitize properties: the action, then each given option as typed. Null, or the error of an
// unknown action word (the options are still added; the request is not sent then).
ResultPointer addSanitizeProperties(Request& request, const framework::ParsedCommand& parsed) {
    ResultPointer error;
    const std::string* word = given(parsed.targets, SANITIZE_TARGET);
    const SanitizeWord* found = nullptr;
    for (const SanitizeWord& entry : SANITIZE_ACTIONS) {
        if (word != nullptr && *word == entry.word) found = &entry;
    }
    if (word == nullptr) {
        addPropertyValue(request, properties::SanitizeAction(), Strings::toString(DEFAULT_SANITIZE_ACTION));
    } else if (found != nullptr) {
        addPropertyValue(request, properties::SanitizeAction(), Strings::toString(found->action));
    } else {
        error = makeErrorResult(8, "Invalid value for sanitize operation type.");
    }
    for (const zelt::core::Attribute& definition :
         {properties::NoDeallocateAfterSanitize(), properties::OverwriteInvertPattern(),
          properties::OverwritePassCount(), properties::AllowUnrestrictedExit(), properties::OverwritePattern(),
          properties::ReturnImmediately()}) {
        values::addGiven(request, parsed, definition);
    }
    return error;
}

// The scan-kind property of a -scan value, or the error of an unknown kind.
ResultPointer addScanKind(Request& request, const std::string& kind) {
    if (Strings::equals(kind, "DataIntegrity", true)) {
        addPropertyValue(request, properties::DataIntegrityScan(), "true");
    } else if (Strings::equals(kind, "ReadScan", true)) {
        addPropertyValue(request, properties::ReadScan(), "true");
    } else if (Strings::equals(kind, "Logs", true) || kind.empty()) {
        addPropertyValue(request, properties::StoreLogs(), "true");
    } else {
        return makeErrorResult(8, kind + " is not a valid scan type");
    }
    return nullptr;
}

} // namespace

std::unique_ptr<framework::ResultBase> SSDFeature::eraseDrive(const DriveCommand& command,
                                                              framework::ParsedCommand& parsed) {
    const std::string requestName = command.requestName;
    const EraseTexts& texts = eraseTexts(command.variant);
    const bool force = given(parsed.options, values::FORCE_OPTION) != nullptr;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, requiredDriveTarget)) return error;
    if (auto refused = values::confirm(parsed, force, texts.warning, texts.question)) return refused;

    Request request = zelt::interfaces::zelti::createMethodRequest(FORMAT_REQUEST, REQUEST_METHOD, true, selection);
    addPropertyValue(request, properties::Type(), requestName);
    ResultPointer error;
    if (command.variant == Variant::NVMeFormat) {
        for (const zelt::core::Attribute& definition :
             {properties::SecureEraseSetting(), properties::LBAFormat(), properties::ProtectionInformation(),
              properties::ProtectionInformationLocation(), properties::MetadataSettings()}) {
            values::addGiven(request, parsed, definition);
        }
    } else if (command.variant == Variant::Sanitize) {
        error = addSanitizeProperties(request, parsed);
    }
    addPropertyValue(request, properties::Force(), force ? "true" : "false");
    if (const std::string* namespaceId = given(parsed.targets, values::NAMESPACE_TARGET)) {
        if (Strings::isNumber(*namespaceId) || Strings::isHex(*namespaceId)) {
            addPropertyValue(request, properties::NamespaceId(), *namespaceId);
        } else {
            error = makeErrorResult(
                8, "Invalid value for -namespace target. The value must be a valid namespace ID or 0xFFFFFFFF.");
        }
    }
    if (error) return error;

    framework::messageStream(parsed.options) << texts.progress << PROGRESS_SUFFIX << std::endl;
    ParsedReply reply;
    if (auto failed = sendRequest(request, reply)) return failed;
    return responseToObjectResult(excludedProperties, std::move(reply));
}

std::unique_ptr<framework::ResultBase> SSDFeature::manageNamespace(const DriveCommand& command,
                                                                   framework::ParsedCommand& parsed) {
    const std::string requestName = command.requestName;
    const bool force = given(parsed.options, values::FORCE_OPTION) != nullptr;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, requiredDriveTarget)) return error;
    if (command.variant == Variant::NamespaceDelete) {
        if (auto refused = values::confirm(parsed, force, "WARNING! You have selected to delete the namespace!",
                                           "Proceed with the delete?")) {
            return refused;
        }
    }

    Request request = zelt::interfaces::zelti::createMethodRequest(NAMESPACE_REQUEST, REQUEST_METHOD, true, selection);
    addPropertyValue(request, properties::Action(), requestName);
    for (const zelt::core::Attribute& definition :
         {properties::Size(), properties::Capacity(), properties::LBAFormat(), properties::ProtectionInformation()}) {
        values::addGiven(request, parsed, definition);
    }
    const zelt::core::Attribute multiPath = properties::MultiPathIoCapabilities();
    const std::string* sharing = given(parsed.properties, multiPath.getName());
    addPropertyValue(request, multiPath, sharing != nullptr ? *sharing : std::string("0"));
    // Create takes -namespace without a value, so its request carries an empty identifier.
    if (const std::string* namespaceId = given(parsed.targets, values::NAMESPACE_TARGET)) {
        addPropertyValue(request, properties::NamespaceId(), *namespaceId);
    }
    if (const std::string* controller = given(parsed.targets, NVME_CONTROLLER_TARGET)) {
        if (!Strings::isNumber(*controller)) {
            return makeErrorResult(8, "Invalid value for -nvmecontroller target. The value must be an integer.");
        }
        addPropertyValue(request, properties::NVMeControllerID(), *controller);
    }

    ParsedReply reply;
    if (auto error = sendRequest(request, reply)) return error;
    return responseToObjectResult(excludedProperties, std::move(reply));
}

std::unique_ptr<framework::ResultBase> SSDFeature::startScan(const DriveCommand&, framework::ParsedCommand& parsed) {
    ZeltInterface::getInstance()->updateLogger();
    std::string selection;
    // Without -ssd the scan covers every drive: the selection's complaint is dropped.
    getDriveSelection(parsed, selection, presentDriveTarget);
    Request request =
        zelt::interfaces::zelti::createMethodRequest(HEALTH_SCAN_REQUEST, REQUEST_METHOD, true, selection);

    ResultPointer error;
    if (const std::string* kind = given(parsed.targets, SCAN_TARGET)) error = addScanKind(request, *kind);
    if (const std::string* full = given(parsed.properties, properties::FullScan().getName())) {
        if (Strings::isTrueOrFalse(*full)) addPropertyValue(request, properties::FullScan(), *full);
        else error = makeErrorResult(8, values::TRUE_OR_FALSE_MESSAGE + properties::FullScan().getName());
    }
    // From here on the first failure stands.
    const std::pair<zelt::core::Attribute, const char*> flags[] = {{properties::IncludeOS(), "True"},
                                                                   {properties::IncludeSystemInfo(), "False"}};
    for (const auto& [definition, fallback] : flags) {
        const std::string* value = given(parsed.properties, definition.getName());
        if (value != nullptr && !error && !Strings::isTrueOrFalse(*value)) {
            error = makeErrorResult(8, values::TRUE_OR_FALSE_MESSAGE + definition.getName());
        }
        addPropertyValue(request, definition, value != nullptr ? *value : std::string(fallback));
    }
    for (const zelt::core::Attribute& definition : {properties::Path(), properties::DirectoryPath()}) {
        const std::string* value = given(parsed.properties, definition.getName());
        if (value == nullptr) continue;
        if (!value->empty()) addPropertyValue(request, definition, *value);
        else if (!error)
            error = makeErrorResult(8, "Must specify a value for the given property: " + definition.getName());
    }
    if (error) return error;

    ParsedReply reply;
    zelt::core::Status status;
    if (auto failed = sendRequest(request, reply, status)) {
        // The scan saves the drive's logs: a log it could not save is a file this tool named.
        if (status != zelt::core::Status::failedToWriteToFile()) return failed;
        const std::string* folder = given(parsed.properties, properties::DirectoryPath().getName());
        if (folder == nullptr) return fileNotWritten("", "log");
        return makeErrorResult(5, "Failed to write log data to a file in " + *folder);
    }
    std::unique_ptr<framework::ObjectResult> result = responseToObjectResult(excludedProperties, std::move(reply));
    result->setRoot(SCAN_RESULTS);
    return result;
}

} // namespace cli::ssd
