// The job handlers: they finish a request that the method handler (or, for the performance
// booster, the property query) has made. None of them sends; a result they return ends the
// command with nothing sent.

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/HandlerValues.h"
#include "CLI/OrvexSSDFeature/Sending.h"
#include "zelt/core/Strings.h"
#include "zelt/core/System.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/core/xml/XmlNames.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

namespace cli::ssd {

namespace {

using zelt::core::Strings;
using zelt::interfaces::zelti::Request;
namespace properties = zelt::features::properties;

constexpr const char INVALID_JOB[] = "Invalid Job.";
constexpr const char TRUE_TEXT[] = "true";
constexpr const char FALSE_TEXT[] = "false";
// The self-test kind sent when none is given, and the one that stops a running test.
constexpr const char SELF_TEST_SHORT[] = "short";
constexpr const char SELF_TEST_ABORT[] = "abort";
constexpr const char SELF_TEST_TARGET[] = "-selftest";
constexpr const char MODE_TARGET[] = "-mode";
constexpr const char NAMESPACE_TARGET[] = "-namespace";
constexpr uint64_t MAXIMUM_HEX_PATTERN = 0xFFFFFFFFull;

std::string requestName(const Request& request) { return request->getAttribute(zelt::core::xml::attributeKeys::name); }
std::string requestType(const Request& request) { return request->getAttribute(zelt::core::xml::attributeKeys::type); }

// Exact comparison, case included: the method handler builds its requests with these words.
bool isJob(const Request& request, const char* name) {
    return requestName(request) == name && requestType(request) == REQUEST_METHOD;
}

const std::string* findValue(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// The first of the words that equals the value ignoring case, or null.
const char* oneOf(const std::string& value, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (Strings::equals(value, word, true)) {
            return word;
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<framework::ResultBase> SSDFeature::runTrim(Request& request, const framework::ParsedCommand& parsed,
                                                           bool force) {
    if (!isJob(request, "Trim")) {
        return makeErrorResult(8, INVALID_JOB);
    }
    if (auto answer = values::confirm(
            parsed, force,
            "WARNING! You have selected to Trim. This will make the user data on the drive inaccessible.",
            "Proceed with the Trim command?")) {
        return answer;
    }
    const zelt::core::Attribute startLBA = properties::StartLBA();
    const zelt::core::Attribute count = properties::Count();
    const std::string* start = findValue(parsed.properties, startLBA.getName());
    const std::string* blocks = findValue(parsed.properties, count.getName());
    if (!start || !blocks) {
        return makeErrorResult(8, "Must provide StartLBA and Count properties.");
    }
    addPropertyValue(request, startLBA, *start);
    addPropertyValue(request, count, *blocks);
    return nullptr;
}

std::unique_ptr<framework::ResultBase> SSDFeature::runPSIDRevert(Request& request, const framework::ParsedCommand&,
                                                                 bool) {
    if (!isJob(request, "PSIDRevert")) {
        return makeErrorResult(8, INVALID_JOB);
    }
    if (!zelt::core::System().isWindows()) {
        return makeErrorResult(3, "Unsupported Operating System. This feature is only supported on Windows.");
    }
    // Never reached here: the revert is offered only where the platform is Windows.
    return nullptr;
}

std::unique_ptr<framework::ResultBase> SSDFeature::runFirmwareActivate(Request& request,
                                                                       const framework::ParsedCommand& parsed) {
    if (!isJob(request, "FirmwareActivate")) {
        return makeErrorResult(8, INVALID_JOB);
    }
    std::unique_ptr<framework::ResultBase> pending;
    const zelt::core::Attribute slot = properties::FirmwareSlot();
    if (const std::string* value = findValue(parsed.properties, slot.getName())) {
        if (!Strings::isNumber(*value)) {
            pending = makeErrorResult(7, "Invalid slot selection.");
        } else {
            addPropertyValue(request, slot, *value);
        }
    }
    const zelt::core::Attribute action = properties::CommitAction();
    if (const std::string* value = findValue(parsed.properties, action.getName())) {
        if (!Strings::isNumber(*value)) {
            pending = makeErrorResult(7, "Invalid action selection.");
        } else {
            addPropertyValue(request, action, *value);
        }
    }
    return pending;
}

std::unique_ptr<framework::ResultBase>
SSDFeature::runFirmwareUpdate(Request& request, const framework::ParsedCommand& parsed, bool force) {
    if (!isJob(request, "FirmwareUpdate")) {
        return makeErrorResult(8, INVALID_JOB);
    }
    addPropertyValue(request, properties::SkipMembers(), TRUE_TEXT);
    const zelt::core::Attribute slotDefinition = properties::FirmwareSlot();
    const zelt::core::Attribute actionDefinition = properties::CommitAction();
    const std::string source = framework::valueOf(parsed.options, framework::SOURCE_OPTION_NAME);
    const std::string slot = framework::valueOf(parsed.properties, slotDefinition.getName());
    const std::string action = framework::valueOf(parsed.properties, actionDefinition.getName());
    if (!slot.empty()) {
        addPropertyValue(request, slotDefinition, slot);
    }
    if (!action.empty()) {
        if (slot.empty()) {
            return makeErrorResult(7, "Must specify slot number with activate action property.");
        }
        addPropertyValue(request, actionDefinition, action);
    }
    if (!source.empty()) {
        addPropertyValue(request, properties::FirmwareFile(), source);
    }
    return values::confirm(parsed, force, "WARNING! You have selected to update the drives firmware! ",
                           "Proceed with the update?");
}

std::unique_ptr<framework::ResultBase> SSDFeature::runDriveSelfTest(Request& request,
                                                                    const framework::ParsedCommand& parsed) {
    if (!isJob(request, "DriveSelfTest")) {
        return makeErrorResult(8, INVALID_JOB);
    }
    const zelt::core::Attribute testType = properties::TestType();
    addPropertyValue(request, testType, SELF_TEST_SHORT);
    std::unique_ptr<framework::ResultBase> pending;
    const std::string selfTest = framework::valueOf(parsed.targets, SELF_TEST_TARGET);
    if (!selfTest.empty()) {
        if (const char* kind = oneOf(selfTest, {"short", "conveyance", "extended"})) {
            addPropertyValue(request, testType, kind);
        } else {
            pending =
                makeErrorResult(8, "Invalid self test given. Supported values are 'short', 'extended', 'conveyance' "
                                   "and 'abort'. If nothing is specified, a short test will be ran.");
        }
    }
    if (Strings::equals(parsed.verb, VERB_STOP, true)) {
        addPropertyValue(request, testType, SELF_TEST_ABORT);
    }
    const std::string mode = framework::valueOf(parsed.targets, MODE_TARGET);
    if (!mode.empty()) {
        if (const char* kind = oneOf(mode, {"captive", "offline"})) {
            addPropertyValue(request, properties::Mode2(), kind);
        } else {
            pending =
                makeErrorResult(8, "Invalid self test mode given. Supported values are 'captive', and 'offline'. If "
                                   "nothing is specified, a offline test will be ran.");
        }
    }
    if (const std::string* namespaceId = findValue(parsed.targets, NAMESPACE_TARGET)) {
        if (!Strings::isNumber(*namespaceId) && !Strings::isHex(*namespaceId)) {
            return makeErrorResult(8, "Invalid value for -namespace target. The value must be a valid namespace ID.");
        }
        addPropertyValue(request, zelt::core::attributes::NamespaceId(), *namespaceId);
    }
    return pending;
}

std::unique_ptr<framework::ResultBase> SSDFeature::runWriteSame(Request& request,
                                                                const framework::ParsedCommand& parsed, bool force) {
    if (!isJob(request, "WriteSame")) {
        return makeErrorResult(8, INVALID_JOB);
    }
    if (auto answer =
            values::confirm(parsed, force, "\nWARNING! Issuing the Write Same command will over-write your data.",
                            "Proceed with the operation?")) {
        return answer;
    }
    const zelt::core::Attribute countDefinition = properties::Count();
    const zelt::core::Attribute patternDefinition = properties::HexPattern();
    const zelt::core::Attribute lbaDefinition = properties::LBA();
    std::string count = "1";
    std::string pattern = "0";
    std::string lba = "0";
    std::unique_ptr<framework::ResultBase> pending;
    if (const std::string* value = findValue(parsed.properties, countDefinition.getName())) {
        count = *value;
    }
    if (const std::string* value = findValue(parsed.properties, patternDefinition.getName())) {
        pattern = *value;
        if (!Strings::isHex(pattern)) {
            pending = makeErrorResult(8, "Invalid HexPattern value. Must be within 0x0 - 0xFFFFFFFF.");
        } else if (Strings::parseHex(pattern) > MAXIMUM_HEX_PATTERN) {
            pending = makeErrorResult(8, "Invalid HexPattern value. HexPattern cannot exceed value of 0xFFFFFFFF.");
        }
    }
    if (const std::string* value = findValue(parsed.properties, lbaDefinition.getName())) {
        lba = *value;
    }
    addPropertyValue(request, countDefinition, count);
    addPropertyValue(request, patternDefinition, pattern);
    addPropertyValue(request, lbaDefinition, lba);
    return pending;
}

std::unique_ptr<framework::ResultBase> SSDFeature::runForceFlush(Request& request,
                                                                 const framework::ParsedCommand& parsed) {
    if (requestName(request) == "ForceFlush") {
        const std::string type = requestType(request);
        if (type == REQUEST_METHOD) {
            if (Strings::equals(parsed.verb, framework::VERB_START, true)) {
                addPropertyValue(request, properties::StartForceFlush(), TRUE_TEXT);
                return nullptr;
            }
            if (Strings::equals(parsed.verb, VERB_STOP, true)) {
                addPropertyValue(request, properties::StartForceFlush(), FALSE_TEXT);
                return nullptr;
            }
        } else if (type == REQUEST_GET_PROPERTIES && Strings::equals(parsed.verb, framework::VERB_SHOW, true)) {
            return nullptr;
        }
    }
    return makeErrorResult(8, INVALID_JOB);
}

} // namespace cli::ssd
