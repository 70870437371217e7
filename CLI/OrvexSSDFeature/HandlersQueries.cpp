// The property queries: "show -ssd" itself and the show commands of the drive's sub-features, each
// one GetProperties request named after the sub-feature, answered with the reply's output object.

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/OrvexSSDFeature/Sending.h"
#include "CLI/ReplyConversion.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

namespace cli::ssd {

namespace {

using zelt::core::Strings;
namespace properties = zelt::features::properties;

constexpr const char DRIVE_LIST[] = "KorvantaSSD";
constexpr const char SMART_TARGET[] = "-smart";
constexpr const char PARTITION_TARGET[] = "-partition";

// The sub-features whose settings are read from one of the four NVMe setting sets (Select).
bool readsSelectedSettings(const std::string& requestName) {
    for (const char* name : {"NVMeFeatures", "OCPPLPCheck", "OCPIEEESilo", "OCPReadOnlyWriteMode", "OCPDSSDPowerState"}) {
        if (requestName == name) {
            return true;
        }
    }
    return false;
}

// A property asked for by name: a text attribute without display name or value.
void requestProperty(zelt::interfaces::zelti::Request& request, const std::string& key) {
    zelt::interfaces::zelti::addRequestProperty(request,
                                                zelt::core::Attribute(key, "", zelt::core::Attribute::stringType()));
}

}  // namespace

std::unique_ptr<framework::ResultBase> SSDFeature::showProperties(std::string requestName,
                                                                  framework::ParsedCommand& parsed) {
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, optionalDriveTarget)) {
        return error;
    }
    zelt::interfaces::zelti::Request request =
        zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_GET_PROPERTIES, true, selection);

    // -all asks for everything, so no property is named; -display names its own list.
    if (!framework::containsKey(parsed.options, framework::OPTION_ALL.name)) {
        if (framework::containsKey(parsed.options, framework::OPTION_DISPLAY.name)) {
            for (const std::string& key :
                 Strings::split(framework::valueOf(parsed.options, framework::OPTION_DISPLAY.name), ",")) {
                requestProperty(request, key);
            }
        } else if (requestName == DRIVE_LIST) {
            for (const std::string& key : defaultDisplayProperties) {
                requestProperty(request, key);
            }
        }
    }

    if (framework::containsKey(parsed.targets, SMART_TARGET)) {
        const zelt::core::Attribute includeLog = properties::IncludeNVMeSmartHealthLog();
        const auto given = parsed.properties.find(includeLog.getName());
        if (given != parsed.properties.end()) {
            if (!Strings::isTrueOrFalse(given->second)) {
                return makeErrorResult(8, "Must specify true|false for the given property: " + includeLog.getName());
            }
            addPropertyValue(request, includeLog, given->second);
        }
        const std::string id = framework::valueOf(parsed.targets, SMART_TARGET);
        if (!id.empty()) {
            addPropertyValue(request, properties::ID(), id);
        }
    }

    if (requestName == "ForceFlush") {
        if (auto error = runForceFlush(request, parsed)) {
            return error;
        }
    } else if (readsSelectedSettings(requestName)) {
        if (auto error = parseSelectValue(request, parsed)) {
            return error;
        }
    } else if (requestName == "PartitionInformation") {
        const std::string path = framework::valueOf(parsed.targets, PARTITION_TARGET);
        if (!path.empty()) {
            addPropertyValue(request, zelt::core::attributes::Path(), path);
        }
    }

    std::string reply;
    if (auto error = sendRequest(request, reply)) {
        return error;
    }
    return responseToObjectResult(excludedProperties, reply);
}

// clang-format off
constexpr DispatchRow queryRowsList[] = {
    requestNameRow(0,   &SSDFeature::showProperties, "KorvantaSSD"),
    requestNameRow(3,   &SSDFeature::showProperties, "EnduranceAnalyzer"),
    requestNameRow(8,   &SSDFeature::showProperties, "SCTFeatureControl"),
    requestNameRow(22,  &SSDFeature::showProperties, "SMART"),
    requestNameRow(23,  &SSDFeature::showProperties, "HealthMetrics"),
    requestNameRow(24,  &SSDFeature::showProperties, "Performance"),
    requestNameRow(27,  &SSDFeature::showProperties, "DriveSelfTest"),
    requestNameRow(66,  &SSDFeature::showProperties, "CycleReport"),
    requestNameRow(73,  &SSDFeature::showProperties, "LedActivity"),
    requestNameRow(83,  &SSDFeature::showProperties, "ForceFlush"),
    requestNameRow(87,  &SSDFeature::showProperties, "Timestamp"),
    requestNameRow(93,  &SSDFeature::showProperties, "OCPReadOnlyWriteMode"),
    requestNameRow(95,  &SSDFeature::showProperties, "VoskErrorInjection"),
    requestNameRow(99,  &SSDFeature::showProperties, "OCPErrorInjection"),
    requestNameRow(101, &SSDFeature::showProperties, "OCPIEEESilo"),
    requestNameRow(105, &SSDFeature::showProperties, "PartitionInformation"),
    requestNameRow(106, &SSDFeature::showProperties, "OCPPLPCheck"),
    requestNameRow(108, &SSDFeature::showProperties, "OCPDSSDPowerState"),
};
const DispatchRows queryRows(queryRowsList);
// clang-format on

}  // namespace cli::ssd
