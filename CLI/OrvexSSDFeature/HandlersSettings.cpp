// The property settings: one SetProperty request per command, for exactly one named drive, sent
// only after every value check has passed; the answer is a success text with the reply's status.

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/OrvexSSDFeature/Sending.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

namespace cli::ssd {

namespace {

using zelt::core::Strings;
using zelt::interfaces::zelti::Request;
namespace properties = zelt::features::properties;

// This must stay equal to the name of timestampValueTarget in Parts.h. If the two differ, the
// lookup in setTimestamp finds nothing and the command ends with code 8.
constexpr const char TIMESTAMP_TARGET[] = "-timestamp";

// The LED properties in the order they are tried.
constexpr Definition LED_PROPERTIES[] = {
    &properties::DurationBase,       &properties::IdleState,       &properties::FormatOffMultiplier,
    &properties::FormatOnMultiplier, &properties::IoOffMultiplier, &properties::IoOnMultiplier,
};

// Sends the finished request; the success text with the reply's status, or the sending error.
std::unique_ptr<framework::ResultBase> sendSetting(Request& request, const std::string& successPrefix) {
    ParsedReply reply;
    zelt::core::Status status;
    if (auto error = sendRequest(request, reply, status)) {
        return error;
    }
    // The status is filled in by sendRequest, so the text can be built only after it. No separator
    // is added between the two pieces.
    return makeSimpleResult(successPrefix + statusSuffix(status));
}

// The value of the definition's property: code 7 when it is not given, 8 when it is empty.
std::unique_ptr<framework::ErrorResult> requireValue(const framework::ParsedCommand& parsed, const std::string& key,
                                                     std::string& value) {
    // A missing key and an empty value are kept apart, so that the user learns whether to add the
    // property or to complete it. The output parameter is written only on success; after an error
    // the caller's string is unchanged.
    const auto given = parsed.properties.find(key);
    if (given == parsed.properties.end()) {
        return makeErrorResult(7, "Property not found: " + key);
    }
    if (given->second.empty()) {
        return makeErrorResult(8, "Must specify a value for the given property: " + key);
    }
    value = given->second;
    return nullptr;
}

// The definition with the value parsed by its type; code 8 when the text does not fit the type.
std::unique_ptr<framework::ErrorResult> parseInto(zelt::core::Attribute& attribute, const std::string& value,
                                                  const std::string& message) {
    // The attribute is changed in place and is what the caller then adds to the request, so
    // parsing has to come first. Any non-zero code from the conversion becomes code 8 with the
    // caller's message.
    if (attribute.setValueFromString(value).getCode() != 0) {
        return makeErrorResult(8, message);
    }
    return nullptr;
}

} // namespace

// The command entry supplies the sub-feature name, the property definition and the variant, so a
// further plain setting needs a new entry and no new handler. The checks run in the order drive,
// presence of the value, type of the value, hex pattern, confirmation, and the first failure
// returns before anything reaches the drive.
std::unique_ptr<framework::ResultBase> SSDFeature::setProperty(const DriveCommand& command,
                                                               framework::ParsedCommand& parsed) {
    zelt::core::Attribute definition = command.definition();
    const std::string requestName = command.requestName;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, requiredDriveTarget)) {
        return error;
    }
    const std::string key = definition.getName();
    std::string value;
    if (auto error = requireValue(parsed, key, value)) {
        return error;
    }
    Request request = zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_SET_PROPERTY, true, selection);
    if (auto error = parseInto(definition, value, "Invalid value given for " + key)) {
        return error;
    }
    zelt::interfaces::zelti::addRequestProperty(request, definition);
    // Only this variant needs a second property step; it adds to the same request, so both parts
    // go out in one send.
    if (command.variant == Variant::HexPattern) {
        if (auto error = parseHexProperty(request, parsed)) {
            return error;
        }
    }
    // A setting that cannot be undone (eDrive) is confirmed first, unless forced.
    const auto prompt = confirmPrompts.find(key);
    // The question comes after all value checks, so nobody is asked to confirm a command that
    // would then be refused. A result from ask ends the command and is returned as it is; null
    // means go on.
    if (prompt != confirmPrompts.end() && !framework::containsKey(parsed.options, framework::OPTION_FORCE.name)) {
        if (auto answer = prompt->second.ask(parsed.options)) {
            return answer;
        }
    }
    return sendSetting(request, "Set " + key + " successful.");
}

std::unique_ptr<framework::ResultBase> SSDFeature::setLedActivity(const DriveCommand& command,
                                                                  framework::ParsedCommand& parsed) {
    // With zero or several properties the command stops here. The check also makes begin() below
    // valid, since the map then holds exactly one entry.
    if (parsed.properties.size() != 1) {
        return makeErrorResult(8, "Must specify one (and only one property) for set LED activity feature.");
    }
    const std::string& given = parsed.properties.begin()->first;
    for (Definition led : LED_PROPERTIES) {
        if (Strings::equals(given, led().getName(), true)) {
            // One LED property is set like any setting of the LedActivity sub-feature.
            const DriveCommand setting{command.id, &SSDFeature::setProperty, "LedActivity", led, Variant::Plain};
            // The handler stored in the entry is not used for this call; setProperty is called
            // directly. It runs the drive, value and confirmation checks itself, so none of them
            // is repeated here.
            return setProperty(setting, parsed);
        }
    }
    return makeErrorResult(8, "Failed to find supported property for LED activity.");
}

// The value comes from the -timestamp target and not from a property, so requireValue is not used.
// The command entry is ignored because sub-feature and property are fixed.
std::unique_ptr<framework::ResultBase> SSDFeature::setTimestamp(const DriveCommand&, framework::ParsedCommand& parsed) {
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, requiredDriveTarget)) {
        return error;
    }
    const auto given = parsed.targets.find(TIMESTAMP_TARGET);
    // A missing target and a text that is neither a number nor hexadecimal get the same answer.
    // The missing case must be tested first, because given cannot be dereferenced at the end of
    // the map.
    if (given == parsed.targets.end() || (!Strings::isNumber(given->second) && !Strings::isHex(given->second))) {
        return makeErrorResult(8, "Failed to find timestamp target.");
    }
    Request request = zelt::interfaces::zelti::createMethodRequest("Timestamp", REQUEST_SET_PROPERTY, true, selection);
    // Hexadecimal digits may come without their prefix; the attribute reads them only with it.
    std::string text = given->second;
    // The number test goes first, so digits alone stay as they are: "100" remains "100", while
    // "1E" becomes "0x1E" and "0x1E" is left alone. A hexadecimal value made only of decimal
    // digits therefore needs its prefix from the user.
    if (!Strings::isNumber(text) && !Strings::startsWith(text, "0x", true)) {
        text.insert(0, "0x");
    }
    zelt::core::Attribute timestamp = properties::Timestamp();
    if (auto error = parseInto(timestamp, text, "Invalid value given for Timestamp")) {
        return error;
    }
    zelt::interfaces::zelti::addRequestProperty(request, timestamp);
    return sendSetting(request, "Set Timestamp successful.");
}

std::unique_ptr<framework::ResultBase> SSDFeature::setHostBehaviorSupport(const DriveCommand&,
                                                                          framework::ParsedCommand& parsed) {
    ZELT_TRACE_SCOPE();
    std::string selection;
    // Unlike in the other handlers, the specific selection error is dropped here and replaced by
    // one fixed message with code 8.
    if (getDriveSelection(parsed, selection, requiredDriveTarget)) {
        return makeErrorResult(8, "Failed to find target ssd.");
    }
    Request request =
        zelt::interfaces::zelti::createMethodRequest("NVMeFeatures", REQUEST_SET_PROPERTY, true, selection);
    zelt::interfaces::zelti::addRequestProperty(request, properties::HostBehaviorSupport());
    // All three flags join the one request, and an error in any of them returns before the send,
    // so the drive does not receive only some of them.
    for (Definition optional :
         {&properties::AdvancedCommandRetryEnable, &properties::ExtendedTelemetryDataArea4Supported,
          &properties::LbaFormatExtensionEnable}) {
        if (auto error = parseBooleanProperty(parsed, request, optional())) {
            return error;
        }
    }
    return sendSetting(request, "Set Host Behavior Support successful.");
}

std::unique_ptr<framework::ResultBase> SSDFeature::setWorkloadTracker(const DriveCommand& command,
                                                                      framework::ParsedCommand& parsed) {
    zelt::core::Attribute definition = command.definition();
    const std::string requestName = command.requestName;
    std::string selection;
    if (auto error = getDriveSelection(parsed, selection, requiredDriveTarget)) {
        return error;
    }
    const std::string key = definition.getName();
    std::string value;
    if (auto error = requireValue(parsed, key, value)) {
        return error;
    }
    Request request = zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_SET_PROPERTY, true, selection);
    // LogGroup and SampleTime are optional: one that was not given is skipped, and no default is
    // filled in here. Their texts are passed on without the parseInto check that the main property
    // gets.
    for (Definition optional : {&properties::LogGroup, &properties::SampleTime}) {
        const zelt::core::Attribute attribute = optional();
        const auto given = parsed.properties.find(attribute.getName());
        if (given != parsed.properties.end()) {
            addPropertyValue(request, attribute, given->second);
        }
    }
    addPropertyValue(request, definition, value);
    if (auto error = parseInto(definition, value, "Invalid value given for " + key)) {
        return error;
    }
    zelt::interfaces::zelti::addRequestProperty(request, definition);
    return sendSetting(request, "Set " + key + " successful.");
}

} // namespace cli::ssd
