// The property queries: "show -ssd" itself and the show commands of the drive's sub-features, each
// one GetProperties request named after the sub-feature, answered with the reply's output object.

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/OrvexSSDFeature/HandlerValues.h"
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

// Both keys repeat names that Parts.h gives to smartTarget and partitionTarget. They have to
// change together: if only one spelling of -smart changed, the lookup below would miss and the
// command would run without its SMART part and without an error.
constexpr const char SMART_TARGET[] = "-smart";
constexpr const char PARTITION_TARGET[] = "-partition";

// A property asked for by name: a text attribute without display name or value.
void requestProperty(zelt::interfaces::zelti::Request& request, const std::string& key) {
    zelt::interfaces::zelti::addRequestProperty(request,
                                                zelt::core::Attribute(key, "", zelt::core::Attribute::stringType()));
}

} // namespace

// One handler serves many commands: requestName selects the sub-feature and variant the one extra
// step. Every step either adds to the same request or returns an error, and nothing is sent by
// sendRequest until all of them have passed.
std::unique_ptr<framework::ResultBase> SSDFeature::showProperties(const DriveCommand& command,
                                                                  framework::ParsedCommand& parsed) {
    const std::string requestName = command.requestName;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, optionalDriveTarget)) {
        return error;
    }
    zelt::interfaces::zelti::Request request =
        zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_GET_PROPERTIES, true, selection);

    // -all asks for everything, so no property is named; -display names its own list.
    if (!framework::containsKey(parsed.options, framework::OPTION_ALL.name)) {
        // When both options are given, -all wins and the -display list is not read. With "-display
        // A,B" two valueless properties, A and B, are requested. With neither option, only the
        // DriveList variant names defaults; other variants name no property here.
        if (framework::containsKey(parsed.options, framework::OPTION_DISPLAY.name)) {
            for (const std::string& key :
                 Strings::split(framework::valueOf(parsed.options, framework::OPTION_DISPLAY.name), ",")) {
                requestProperty(request, key);
            }
        } else if (command.variant == Variant::DriveList) {
            for (const std::string& key : defaultDisplayProperties) {
                requestProperty(request, key);
            }
        }
    }

    if (framework::containsKey(parsed.targets, SMART_TARGET)) {
        if (auto refused = values::addBoolean(request, parsed, properties::IncludeNVMeSmartHealthLog(), nullptr)) {
            return refused;
        }
        // The id is optional: with a bare -smart the ID property is left out instead of being sent
        // empty.
        const std::string id = framework::valueOf(parsed.targets, SMART_TARGET);
        if (!id.empty()) {
            addPropertyValue(request, properties::ID(), id);
        }
    }

    if (command.variant == Variant::ForceFlushStatus) {
        // This runs before sendRequest, so an error here ends the command before the status is
        // queried.
        if (auto error = runForceFlush(request, parsed)) {
            return error;
        }
    } else if (command.variant == Variant::SelectedSettings) {
        if (auto error = parseSelectValue(request, parsed)) {
            return error;
        }
    } else if (command.variant == Variant::PartitionPath) {
        const std::string path = framework::valueOf(parsed.targets, PARTITION_TARGET);
        if (!path.empty()) {
            addPropertyValue(request, zelt::core::attributes::Path(), path);
        }
    }

    ParsedReply reply;
    if (auto error = sendRequest(request, reply)) {
        return error;
    }
    // The reply is handed over by move, so it must not be read after this call.
    return responseToObjectResult(excludedProperties, std::move(reply));
}

} // namespace cli::ssd
