#include "CLI/OrvexSSDFeature/Sending.h"

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/HandlerValues.h"
#include "CLI/ZeltInterface.h"
#include "CLI/cli.system/Configuration.h"
#include "zelt/core/File.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::ssd {

namespace {

const char* const UNIT = "CLI/OrvexSSDFeature";
constexpr const char DIRECTORY_SEPARATOR[] = "~";

// The directories every request of the run names, joined; empty when there are none.
const std::string& moduleDirectories() {
    static const std::string joined = [] {
        std::vector<std::string> directories = firmwareModuleDirectories;
        const zelt::core::AttributeCollection& configuration = system::startConfiguration();
        const zelt::core::Attribute key = system::attributes::AdditionalFWModDir();
        if (configuration.contains(key)) {
            std::string directory = configuration.getStringAttribute(key);
            if (!directory.empty()) {
                directories.push_back(std::move(directory));
            }
        }
        return zelt::core::Strings::join(directories, DIRECTORY_SEPARATOR);
    }();
    return joined;
}

} // namespace

std::unique_ptr<framework::ErrorResult> sendRequest(zelt::interfaces::zelti::Request& request, ParsedReply& reply,
                                                    zelt::core::Status& status) {
    CLI_TRACE_SCOPE(UNIT);
    if (const std::string& directories = moduleDirectories(); !directories.empty()) {
        zelt::interfaces::zelti::addRequestPropertyValue(request, zelt::features::properties::AdditionalModuleDirs(),
                                                         directories);
    }
    return ZeltInterface::getInstance()->sendRequest(*request, reply, status);
}

std::unique_ptr<framework::ErrorResult> sendRequest(zelt::interfaces::zelti::Request& request, ParsedReply& reply) {
    zelt::core::Status status;
    return sendRequest(request, reply, status);
}

std::unique_ptr<framework::ErrorResult> sendRequestWritingFile(zelt::interfaces::zelti::Request& request,
                                                               ParsedReply& reply, const std::string& destination) {
    zelt::core::Status status;
    std::unique_ptr<framework::ErrorResult> error = sendRequest(request, reply, status);
    if (error && status == zelt::core::Status::failedToWriteToFile()) return fileNotWritten(destination);
    return error;
}

std::unique_ptr<framework::ErrorResult> checkDestination(const framework::ParsedCommand& parsed) {
    const auto given = parsed.options.find(values::DESTINATION_OPTION);
    if (given == parsed.options.end()) return nullptr;
    // A dump's one file belongs to one drive: for every drive each would overwrite it.
    if (zelt::core::Strings::equals(parsed.verb, framework::VERB_DUMP, true)) {
        const auto drive = parsed.targets.find(optionalDriveTarget.name);
        if (drive == parsed.targets.end() || drive->second.empty()) {
            return makeErrorResult(8, values::ONE_DRIVE_FOR_DESTINATION);
        }
    }
    const char* refusal = zelt::core::File::destinationRefusal(given->second);
    if (refusal == nullptr) return nullptr;
    return fileNotWritten(given->second, "", refusal);
}

std::unique_ptr<framework::SimpleResult> makeSimpleResult(const std::string& text) {
    return std::make_unique<framework::SimpleResult>(text, std::string());
}

std::string statusSuffix(const zelt::core::Status& status) {
    const std::string message = status.getMessage();
    return message.empty() ? std::string() : " " + message;
}

} // namespace cli::ssd
