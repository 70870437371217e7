// The named methods: one "Method" request per command, with the properties its request name calls
// for. The drive jobs are finished by the job handlers, the NVMe log-page and feature methods by
// the rules below; a firmware update of a multi-component drive is addressed to all its components.

#include <cstdint>
#include <iostream>
#include <limits>

#include "CLI/OrvexSSDFeature.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/OrvexSSDFeature/Sending.h"
#include "CLI/ReplyConversion.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/core/xml/XmlNames.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

namespace cli::ssd {

namespace {

using zelt::core::Strings;
using zelt::interfaces::zelti::Request;
using ResultPointer = std::unique_ptr<framework::ResultBase>;
namespace properties = zelt::features::properties;
namespace attributes = zelt::core::attributes;
namespace xml = zelt::core::xml;

constexpr const char FORCE_OPTION[] = "-force";
constexpr const char DESTINATION_OPTION[] = "-destination";
constexpr const char NAMESPACE_TARGET[] = "-namespace";
// Serves two ways: nvmeLog sends it as a property value, and addMultiComponentSelectors compares
// it, case and all, with the value in a reply. Changing the spelling changes both.
constexpr const char TRUE_TEXT[] = "True";
constexpr const char FIRMWARE_UPDATE_MESSAGE[] = "Checking for firmware update...";
constexpr const char INTEGER_MESSAGE[] = "Must specify an integer for the given property: ";
constexpr const char TRUE_OR_FALSE_MESSAGE[] = "Must specify true or false for the given property: ";
constexpr const char REQUIRED_MESSAGE[] = "Must specify the following property to run the feature: ";
// The error-injection and latency-monitor features have fixed identifiers.
constexpr const char ERROR_INJECTION_FEATURE_ID[] = "192";
// Both identifiers are decimal text and go into the request as written: 192 is 0xC0 and 197 is
// 0xC5.
constexpr const char LATENCY_MONITOR_FEATURE_ID[] = "197";
// Log identifiers are one byte; UUID indices seven bits; latency statistics types 0 to 3.
constexpr unsigned long MAXIMUM_LOG_ID = 0xFF;
constexpr unsigned long MAXIMUM_UUID_INDEX = 127;
// A count, not a maximum: it is compared with >=, so 3 passes and 4 is refused, while the two
// limits above are themselves allowed values.
constexpr unsigned long LATENCY_TYPES = 4;

// Null means the key is absent; a key given with an empty text yields a pointer to that empty
// text, and several rules treat the two differently. The pointer refers into the map, so it holds
// only while that entry stays there.
const std::string* given(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// The rules share one convention: null means carry on, a non-null result means stop and hand it to
// the user. Refusals built here all carry code 8.
ResultPointer error(std::string message) { return makeErrorResult(8, std::move(message)); }

// The value of a text of decimal digits or hexadecimal text, saturated at the largest unsigned long:
// a number too large for its type compares above every limit instead of wrapping into range.
unsigned long saturatedValue(const std::string& text) { return Strings::toInt<unsigned long>(text); }

// The property under the definition's key, when given, must be all decimal digits; then it is added.
ResultPointer addInteger(Request& request, const framework::ParsedCommand& parsed,
                         const zelt::core::Attribute& definition) {
    const std::string key = definition.getName();
    const std::string* value = given(parsed.properties, key);
    if (!value) {
        return nullptr;
    }
    // Only the form is checked, not the size, so the digits go on exactly as typed whatever number
    // they make.
    if (!Strings::isNumber(*value)) {
        return error(INTEGER_MESSAGE + key);
    }
    addPropertyValue(request, definition, *value);
    return nullptr;
}

// "UUIDIndex", when given: decimal digits, at most 127.
ResultPointer checkUuidIndex(Request& request, const framework::ParsedCommand& parsed) {
    const zelt::core::Attribute definition = properties::UUIDIndex();
    const std::string key = definition.getName();
    const std::string* value = given(parsed.properties, key);
    if (!value) {
        return nullptr;
    }
    if (!Strings::isNumber(*value)) {
        return error(INTEGER_MESSAGE + key);
    }
    // 127 passes and 128 is refused. A number too long for unsigned long saturates and so is
    // refused too, where wrapping could have brought it down into 0-127.
    if (saturatedValue(*value) > MAXIMUM_UUID_INDEX) {
        return error("Invalid value given for  : " + key + "; Valid values are 0-127");
    }
    addPropertyValue(request, definition, *value);
    return nullptr;
}

// The feature identifier from the named target: present, not empty, hexadecimal text.
ResultPointer checkFeatureId(Request& request, const framework::ParsedCommand& parsed, const char* target) {
    const std::string* value = given(parsed.targets, target);
    // Unlike the optional properties, a missing target is an error here. Decimal digits are
    // hexadecimal digits as well, so one test admits both notations, and the text is passed on
    // unconverted.
    if (!value || value->empty() || !Strings::isHex(*value)) {
        return error("Feature id must be a valid decimal or hex value.");
    }
    addPropertyValue(request, properties::FeatureId(), *value);
    return nullptr;
}

// The property, when given, must pass isBoolean; then it is added.
ResultPointer addBoolean(Request& request, const framework::ParsedCommand& parsed,
                         const zelt::core::Attribute& definition, const std::string& message) {
    // The caller supplies the error text because the wording differs from one property to the
    // next.
    const std::string* value = given(parsed.properties, definition.getName());
    if (!value) {
        return nullptr;
    }
    if (!Strings::isBoolean(*value)) {
        return error(message);
    }
    addPropertyValue(request, definition, *value);
    return nullptr;
}

// ---- NVMe log pages and features -------------------------------------------------------------

ResultPointer nvmeLog(Request& request, const framework::ParsedCommand& parsed) {
    // Remembered because a listing lifts the demand for -destination further down.
    bool list = false;
    // The target's text selects the property: "list" gives List, a number gives LogId, other text
    // gives LogName. An empty text adds none of them, and neither does a missing target.
    if (const std::string* value = given(parsed.targets, "-nvmelog")) {
        if (Strings::equals(*value, "list", true)) {
            addPropertyValue(request, properties::List(), TRUE_TEXT);
            list = true;
        } else if (!value->empty()) {
            // Decimal is tried first, so "10" means ten and not 0x10. Only text that is not all
            // decimal digits is read as hexadecimal.
            const bool decimal = Strings::isNumber(*value);
            if (decimal || Strings::isHex(*value)) {
                const unsigned long id = saturatedValue(*value);
                // LogId goes out in decimal in either case: decimal text stays as typed, while
                // hexadecimal text is converted, so the value C0 becomes "192".
                addPropertyValue(request, properties::LogId(), decimal ? *value : Strings::toString(uint64_t(id)));
                // 255 passes and 256 is refused. The property is already in the request by now,
                // but the error makes runMethod return before that request is sent.
                if (id > MAXIMUM_LOG_ID) {
                    return error("nvmelog id cannot be more than 0xFF(255) : " + *value);
                }
            } else {
                addPropertyValue(request, properties::LogName(), *value);
            }
        }
    }
    const std::string* destination = given(parsed.options, DESTINATION_OPTION);
    // A dump needs somewhere to put the data, except when it only lists the logs. Presence of the
    // option is what counts here, not its text.
    if (Strings::equals(parsed.verb, framework::VERB_DUMP, true) && !destination && !list) {
        return error("Must specify -destination with dump command");
    }
    const zelt::core::Attribute namespaceSpecific = properties::NamespaceSpecific();
    if (ResultPointer failed =
            addBoolean(request, parsed, namespaceSpecific, TRUE_OR_FALSE_MESSAGE + namespaceSpecific.getName())) {
        return failed;
    }
    // The checks from here on run in a fixed order and stop at the first failure, so a command
    // with several bad properties reports just the earliest one. Moving a check changes which
    // message the user sees.
    for (Definition definition : {&properties::LogSpecificField, &properties::LogSpecificId}) {
        if (ResultPointer failed = addInteger(request, parsed, definition())) {
            return failed;
        }
    }
    if (ResultPointer failed = checkUuidIndex(request, parsed)) {
        return failed;
    }
    const zelt::core::Attribute retain = properties::RetainAsynchronousEvent();
    if (ResultPointer failed =
            addBoolean(request, parsed, retain, "Must specify a boolean for the given property: " + retain.getName())) {
        return failed;
    }
    for (Definition definition : {&properties::NumDWORDs, &properties::LogPageOffset}) {
        if (ResultPointer failed = addInteger(request, parsed, definition())) {
            return failed;
        }
    }
    // This tells the library the file name inside the request. Separately, runMethod looks at the
    // same option to choose the sending call that writes a file.
    if (destination) {
        addPropertyValue(request, properties::File(), *destination);
    }
    return nullptr;
}

// Handles reading and writing a feature. The verb decides which target holds the feature id and
// which properties are looked at; with a verb other than show or set, only the namespace, if
// given, is added.
ResultPointer nvmeFeatures(Request& request, const framework::ParsedCommand& parsed) {
    // The target is optional. When present it must be decimal or hexadecimal text, which is
    // forwarded as typed without a range check.
    if (const std::string* value = given(parsed.targets, NAMESPACE_TARGET)) {
        if (!Strings::isNumber(*value) && !Strings::isHex(*value)) {
            return error("Invalid value for -namespace target. The value must be a valid namespace ID or 0xFFFFFFFF.");
        }
        addPropertyValue(request, attributes::NamespaceId(), *value);
    }
    if (Strings::equals(parsed.verb, framework::VERB_SHOW, true)) {
        addPropertyValue(request, properties::SetGetType(), framework::VALUE_GET);
        // A wrong Select is reported only when the feature id and the UUID index are good.
        ResultPointer selectError = parseSelectValue(request, parsed);
        // Copied through as typed; this rule does not check it.
        if (const std::string* bytes = given(parsed.properties, properties::TransferBytes().getName())) {
            addPropertyValue(request, properties::TransferBytes(), *bytes);
        }
        if (ResultPointer failed = checkFeatureId(request, parsed, "-getfeature")) {
            return failed;
        }
        if (ResultPointer failed = checkUuidIndex(request, parsed)) {
            return failed;
        }
        // Null when Select was accepted, so this one return covers both success and the postponed
        // error.
        return selectError;
    }
    if (Strings::equals(parsed.verb, framework::VERB_SET, true)) {
        addPropertyValue(request, properties::SetGetType(), framework::VALUE_SET);
        if (ResultPointer failed = checkFeatureId(request, parsed, "-setfeature")) {
            return failed;
        }
        if (ResultPointer failed = checkUuidIndex(request, parsed)) {
            return failed;
        }
        // The messages differ in spelling, as users have always seen them.
        const std::pair<Definition, const char*> dwords[] = {
            {&properties::DWORD11, "DWORD11 must be a hexadecimal value."},
            {&properties::DWORD12, "DWORD12 must be a hexidecimal value."},
            {&properties::DWORD13, "DWORD13 must be a hexidecimal value."},
        };
        // Each of the three is optional on its own: an absent one is skipped and leaves the others
        // unaffected. The first one that is not hexadecimal ends the rule with its own message.
        for (const auto& [definition, message] : dwords) {
            const zelt::core::Attribute dword = definition();
            if (const std::string* value = given(parsed.properties, dword.getName())) {
                if (!Strings::isHex(*value)) {
                    return error(message);
                }
                addPropertyValue(request, dword, *value);
            }
        }
        if (ResultPointer failed = addBoolean(request, parsed, properties::Save(), "Save must be true or false..")) {
            return failed;
        }
        if (const std::string* file = given(parsed.properties, properties::InputFile().getName())) {
            addPropertyValue(request, properties::InputFile(), *file);
        }
    }
    return nullptr;
}

// The feature id is fixed, so no target is read for it. Set needs a source of entries, show only
// marks the request as a get, and another verb leaves the feature id alone in the request.
ResultPointer ocpErrorInjection(Request& request, const framework::ParsedCommand& parsed) {
    addPropertyValue(request, properties::FeatureId(), ERROR_INJECTION_FEATURE_ID);
    if (Strings::equals(parsed.verb, framework::VERB_SET, true)) {
        addPropertyValue(request, properties::SetGetType(), framework::VALUE_SET);
        const zelt::core::Attribute entriesDefinition = properties::ErrorInjectionEntries();
        const zelt::core::Attribute fileDefinition = properties::File();
        const std::string* entries = given(parsed.properties, entriesDefinition.getName());
        const std::string* file = given(parsed.properties, fileDefinition.getName());
        // The two sides are equal when both properties are given and also when neither is, so
        // exactly one must be present. After this test just one of the two blocks below runs.
        if ((entries != nullptr) == (file != nullptr)) {
            return error("specify either -ErrorInjectionEntries or -ErrorInjectionEntryFile, not both.");
        }
        if (entries) {
            // Being present was enough to pass the test above, so an empty text has to be caught
            // separately here, and likewise for the file.
            if (entries->empty()) {
                return error("ErrorInjectionEntries cannot be given an empty string.");
            }
            addPropertyValue(request, entriesDefinition, *entries);
        }
        if (file) {
            if (file->empty()) {
                return error("-ErrorInjectionEntryFile cannot be given an empty string.");
            }
            addPropertyValue(request, fileDefinition, *file);
        }
    } else if (Strings::equals(parsed.verb, framework::VERB_SHOW, true)) {
        addPropertyValue(request, properties::SetGetType(), framework::VALUE_GET);
    }
    return nullptr;
}

// For set, the remaining arguments are checked and added by parseSetFeatureArguments, whose result
// is returned as it is. Other verbs send the feature id without a SetGetType.
ResultPointer ocpLatencyMonitor(Request& request, const framework::ParsedCommand& parsed) {
    addPropertyValue(request, properties::FeatureId(), LATENCY_MONITOR_FEATURE_ID);
    if (Strings::equals(parsed.verb, framework::VERB_SET, true)) {
        addPropertyValue(request, properties::SetGetType(), framework::VALUE_SET);
        return parseSetFeatureArguments(request, parsed);
    }
    return nullptr;
}

// ---- The other named methods with properties -------------------------------------------------

ResultPointer phyConfig(Request& request, const framework::ParsedCommand& parsed) {
    const zelt::core::Attribute definition = properties::PhyConfig();
    const std::string* value = given(parsed.properties, definition.getName());
    // The property is required: its absence is an error here, whereas addBoolean takes absence as
    // nothing to add.
    if (!value) {
        return error(TRUE_OR_FALSE_MESSAGE + definition.getName());
    }
    addPropertyValue(request, definition, *value);
    return nullptr;
}

ResultPointer latencyTracking(Request& request, const framework::ParsedCommand& parsed) {
    const std::string* direction = given(parsed.targets, "-latencystatistics");
    // Without the target the request goes out unchanged, and a Type property is then not looked at
    // either.
    if (!direction) {
        return nullptr;
    }
    const bool reads = Strings::equals(*direction, "reads", true);
    if (!reads && !Strings::equals(*direction, "writes", true)) {
        return error("Invalid latency log given. Supported values are 'reads' and 'writes'.");
    }
    // One boolean carries the direction: "reads" is sent as True and "writes" as False. The test
    // above has already refused other words, so False can only mean writes.
    addPropertyValue(request, properties::LatencyStatisticsForReadCommands(), reads ? "True" : "False");
    const zelt::core::Attribute type = properties::Type2();
    if (const std::string* value = given(parsed.properties, type.getName())) {
        // The digit test comes first, so only decimal digits are converted. The limit must hold
        // before the cast to uint8_t below: 256 would become 0 there, but here it is refused as
        // not less than 4.
        if (!Strings::isNumber(*value) || saturatedValue(*value) >= LATENCY_TYPES) {
            return error("Must specify 0-3 for the given property: " + type.getName());
        }
        // Sent as a typed one-byte number rather than as the user's text, unlike the properties
        // that go through addPropertyValue.
        zelt::interfaces::zelti::addRequestProperty(request,
                                                    zelt::core::Attribute(type, uint8_t(saturatedValue(*value))));
    }
    return nullptr;
}

// Both the target and the IsEnabled property must be given for anything to be added; lacking
// either, the request goes out as it was created.
ResultPointer ncqSupport(Request& request, const framework::ParsedCommand& parsed) {
    if (!given(parsed.targets, "-ncqsupport")) {
        return nullptr;
    }
    const zelt::core::Attribute definition = properties::IsEnabled();
    const std::string* value = given(parsed.properties, definition.getName());
    if (!value) {
        return nullptr;
    }
    // Only the words: "1" is refused here although it is a boolean elsewhere.
    if (!Strings::isTrueOrFalse(*value)) {
        return error(TRUE_OR_FALSE_MESSAGE + definition.getName());
    }
    addPropertyValue(request, definition, *value);
    return nullptr;
}

ResultPointer assertRecovery(Request& request, const framework::ParsedCommand& parsed) {
    if (const std::string* type = given(parsed.targets, "-assertrecovery")) {
        // Leaving the target out is allowed and adds no RecoveryType; naming it without a type is
        // an error.
        if (type->empty()) {
            return error("Must specify a recovery type.");
        }
        addPropertyValue(request, properties::RecoveryType(), *type);
    }
    // Rules run through byRule do not receive the context's force flag, so this one reads the
    // option itself and puts Force into the request.
    if (given(parsed.options, FORCE_OPTION)) {
        addPropertyValue(request, properties::Force(), "true");
    }
    return nullptr;
}

// Both properties are optional and independent, and their texts are forwarded without a check.
ResultPointer smbusAddress(Request& request, const framework::ParsedCommand& parsed) {
    for (Definition definition : {&properties::SMBusAddress, &properties::SMBusSelector}) {
        const zelt::core::Attribute attribute = definition();
        if (const std::string* value = given(parsed.properties, attribute.getName())) {
            addPropertyValue(request, attribute, *value);
        }
    }
    return nullptr;
}

ResultPointer vtHisto(Request& request, const framework::ParsedCommand& parsed) {
    // The flag says whether the property is required. The order of the table is the order of
    // checking: with Die and Block both missing, the message names Die.
    const std::pair<Definition, bool> fields[] = {
        {&properties::Major, false}, {&properties::Minor, false}, {&properties::Die, true},
        {&properties::Block, true},  {&properties::Page, true},   {&properties::MediaBankId, true},
    };
    for (const auto& [definition, required] : fields) {
        const zelt::core::Attribute attribute = definition();
        const std::string* value = given(parsed.properties, attribute.getName());
        if (!value) {
            if (required) {
                return error(REQUIRED_MESSAGE + attribute.getName());
            }
            continue;
        }
        // Applies to optional fields too: Major may be left out, but once given it must be all
        // digits.
        if (!Strings::isNumber(*value)) {
            return error(INTEGER_MESSAGE + attribute.getName());
        }
        addPropertyValue(request, attribute, *value);
    }
    return nullptr;
}

// ---- The branch table ------------------------------------------------------------------------

// What a branch may use: the feature (for the job handlers), the request, the parsed command, the
// force flag and the pending message written just before sending.
struct MethodContext {
    // The references point at objects of the running runMethod call, so a context must not outlive
    // it. What a branch adds to request is therefore in the very object that is sent afterwards.
    SSDFeature& feature;
    Request& request;
    const framework::ParsedCommand& parsed;
    bool force;
    // Left empty by branches that have nothing to announce; runMethod writes it only if the branch
    // returns null.
    std::string pending;
};

using Branch = ResultPointer (*)(MethodContext&);

// The rule is a template argument, so each use becomes an ordinary function whose address fits
// Branch, and the table needs no stored state. A rule sees only the request and the parsed
// command.
template <ResultPointer (*rule)(Request&, const framework::ParsedCommand&)>
ResultPointer byRule(MethodContext& context) {
    return rule(context.request, context.parsed);
}

// Gives parsePassThroughArguments the exact signature that byRule expects.
ResultPointer passThrough(Request& request, const framework::ParsedCommand& parsed) {
    return parsePassThroughArguments(request, parsed);
}

// The message is set first but not yet shown, so an error from either step below ends the command
// without it. The sibling selectors are added before runFirmwareUpdate, which thus works on a
// request that already names the components.
ResultPointer firmwareUpdate(MethodContext& context) {
    context.pending = FIRMWARE_UPDATE_MESSAGE;
    if (ResultPointer stop = context.feature.addMultiComponentSelectors(context.request, context.parsed)) {
        return stop;
    }
    return context.feature.runFirmwareUpdate(context.request, context.parsed, context.force);
}

struct MethodBranch {
    Variant variant;
    // A plain function pointer: the lambdas in the table convert to it only because they capture
    // nothing, and they must take what they need from the context.
    Branch branch;
};

// The methods whose request a step finishes; the others go out with Scan and the selector alone.
const MethodBranch methodBranches[] = {
    {Variant::PhyConfig, &byRule<phyConfig>},
    {Variant::LatencyTracking, &byRule<latencyTracking>},
    {Variant::NCQSupport, &byRule<ncqSupport>},
    {Variant::AssertRecovery, &byRule<assertRecovery>},
    {Variant::SMBusAddress, &byRule<smbusAddress>},
    {Variant::VTHisto, &byRule<vtHisto>},
    {Variant::NVMeLog, &byRule<nvmeLog>},
    {Variant::NVMeFeatures, &byRule<nvmeFeatures>},
    {Variant::OCPErrorInjection, &byRule<ocpErrorInjection>},
    {Variant::OCPLatencyMonitor, &byRule<ocpLatencyMonitor>},
    {Variant::PassThrough, &byRule<passThrough>},
    {Variant::DriveSelfTest, [](MethodContext& c) { return c.feature.runDriveSelfTest(c.request, c.parsed); }},
    {Variant::Trim, [](MethodContext& c) { return c.feature.runTrim(c.request, c.parsed, c.force); }},
    {Variant::FirmwareUpdate, &firmwareUpdate},
    {Variant::FirmwareActivate, [](MethodContext& c) { return c.feature.runFirmwareActivate(c.request, c.parsed); }},
    {Variant::PSIDRevert, [](MethodContext& c) { return c.feature.runPSIDRevert(c.request, c.parsed, c.force); }},
    {Variant::WriteSame, [](MethodContext& c) { return c.feature.runWriteSame(c.request, c.parsed, c.force); }},
    {Variant::ForceFlush, [](MethodContext& c) { return c.feature.runForceFlush(c.request, c.parsed); }},
};

// Searches from the top, so the first entry for a variant wins. Null is a normal answer, meaning
// the method needs no further step. The pointer refers to the static table and must not be freed.
const MethodBranch* findBranch(Variant variant) {
    for (const MethodBranch& branch : methodBranches) {
        if (branch.variant == variant) {
            return &branch;
        }
    }
    return nullptr;
}

// ---- Multi-component drives ------------------------------------------------------------------

// The one element that the search finds, or null when it finds none or several.
std::unique_ptr<xml::XmlElement> single(const xml::XmlElement& root, const char* tag, const char* key,
                                        const std::string& value, int depth) {
    xml::XmlElement::Elements found = root.find(tag, key, value, depth);
    // Several hits give null just like no hit, so callers do not pick one of them at random. The
    // caller owns the element returned.
    return found.size() == 1 ? std::move(found.front()) : nullptr;
}

// Yields the whole Property element with that name; callers read the text from its value
// attribute.
std::unique_ptr<xml::XmlElement> property(const xml::XmlElement& root, const std::string& name, int depth) {
    return single(root, xml::elementNames::Property, xml::attributeKeys::name, name, depth);
}

// The serial up to its first "-", or the whole serial without one.
std::string familyPrefix(const std::string& serial) { return serial.substr(0, serial.find('-')); }

// A sibling component: its serial up to its first "-" (all of it without one) is the family of the
// selected serial, so "AB12-1" takes in "AB12-2" and "AB12" but never "AB123-9". A selected serial
// without "-" names no family: only the very same serial matches, so "AB12" never claims "AB12-3".
bool isComponentOf(const std::string& serial, const std::string& selectedSerial) {
    if (selectedSerial.find('-') == std::string::npos) {
        return serial == selectedSerial;
    }
    return familyPrefix(serial) == familyPrefix(selectedSerial);
}

} // namespace

// Adds a selector for each sibling of a multi-component drive. One query fetches the selected
// drive's index, serial and multi-component flag; a second fetches indices and serials to match
// against it. Failures in selecting or sending are returned as errors, but a reply without the
// expected parts returns null, so the request keeps the selectors it has by then.
ResultPointer SSDFeature::addMultiComponentSelectors(Request& request, const framework::ParsedCommand& parsed) {
    // A firmware image from a file is for the named drive alone.
    if (given(parsed.options, framework::SOURCE_OPTION_NAME)) {
        return nullptr;
    }
    std::string selection;
    // A drive target is required here, while runMethod itself accepts a command without one. It is
    // asked for only after the source option is ruled out, so an update from a file does not meet
    // this demand here.
    if (ResultPointer failed = getDriveSelection(parsed, selection, requiredDriveTarget)) {
        return failed;
    }

    std::string driveSelection = selection;
    Request driveQuery =
        zelt::interfaces::zelti::createMethodRequest(FEATURE_NAME, REQUEST_GET_PROPERTIES, true, driveSelection);
    for (Definition definition : {&attributes::Index, &attributes::SerialNumber, &attributes::MultiComponentDevice}) {
        zelt::interfaces::zelti::addRequestProperty(driveQuery, definition());
    }
    ParsedReply driveReply;
    if (ResultPointer failed = sendRequest(driveQuery, driveReply)) {
        return failed;
    }
    // Points into driveReply and is valid only until that reply is moved from below.
    const xml::XmlElement* drive = driveReply.tree.get();
    if (!drive) {
        return nullptr;
    }
    const auto multiComponent = property(*drive, attributes::MultiComponentDevice().getName(), 3);
    // A missing flag counts the same as one that is not True: the drive stands alone and no second
    // query is sent.
    if (!multiComponent || multiComponent->getAttribute(xml::attributeKeys::value) != TRUE_TEXT) {
        return nullptr;
    }
    const auto index = property(*drive, attributes::Index().getName(), 3);
    const auto serial = property(*drive, attributes::SerialNumber().getName(), 3);
    if (!index || !serial) {
        return nullptr;
    }
    // Index and serial are copied as strings before the next step moves driveReply away; the
    // sibling loop needs both. Taking the index from the reply also makes the later comparison
    // independent of how the user named the drive.
    const std::string selectedIndex = index->getAttribute(xml::attributeKeys::value);
    const std::string selectedSerial = serial->getAttribute(xml::attributeKeys::value);
    // The conversion is done only for its count: a reply that yields no objects ends the search.
    // It uses up driveReply, so nothing may read that tree after this line.
    if (responseToObjectResult(excludedProperties, std::move(driveReply))->getCount() == 0) {
        return nullptr;
    }

    std::string allDrives;
    Request siblingQuery =
        zelt::interfaces::zelti::createMethodRequest(FEATURE_NAME, REQUEST_GET_PROPERTIES, true, allDrives);
    // The multi-component flag is not asked for this time, because siblings are recognised by
    // serial alone.
    for (Definition definition : {&attributes::Index, &attributes::SerialNumber}) {
        zelt::interfaces::zelti::addRequestProperty(siblingQuery, definition());
    }
    ParsedReply siblingReply;
    if (ResultPointer failed = sendRequest(siblingQuery, siblingReply)) {
        return failed;
    }
    const xml::XmlElement* siblings = siblingReply.tree.get();
    if (!siblings) {
        return nullptr;
    }
    // The drives are looked for beneath a single Output object; with none or several, no sibling
    // is added.
    const auto output = single(*siblings, xml::elementNames::Object, xml::attributeKeys::category, "Output", 2);
    if (!output) {
        return nullptr;
    }
    for (const auto& component :
         output->find(xml::elementNames::Object, xml::attributeKeys::category, xml::elementNames::attributeList, 2)) {
        const auto componentIndex = property(*component, attributes::Index().getName(), 1);
        // The index is what the selector will carry, so an object without one cannot be addressed
        // and is skipped.
        if (!componentIndex) {
            continue;
        }
        const std::string indexText = componentIndex->getAttribute(xml::attributeKeys::value);
        // The selected drive is already in the request, since runMethod created it with the
        // selection; adding it here would name it twice.
        if (indexText == selectedIndex) {
            continue;
        }
        const auto componentSerial = property(*component, attributes::SerialNumber().getName(), 1);
        // With drive 0 selected as "AB12-1", an object with index 1 and serial "AB12-2" gets a
        // selector for "1", while index 2 with "AB123-9" gets none. An object without a serial is
        // passed over.
        if (componentSerial &&
            isComponentOf(componentSerial->getAttribute(xml::attributeKeys::value), selectedSerial)) {
            zelt::interfaces::zelti::addDeviceSelector(request, indexText, attributes::Index().getName());
        }
    }
    return nullptr;
}

// Runs one named method from start to end: select the drive, create the request, let the variant's
// branch check and complete it, announce, send, convert the reply. The order matters, because a
// refusal by the branch must come before anything is printed or sent here.
ResultPointer SSDFeature::runMethod(const DriveCommand& command, framework::ParsedCommand& parsed) {
    const std::string requestName = command.requestName;
    std::string selection;
    if (ResultPointer failed = getDriveSelection(parsed, selection, optionalDriveTarget)) {
        return failed;
    }
    // Only the presence of the option counts; a text given with it is not read.
    const bool force = given(parsed.options, FORCE_OPTION) != nullptr;
    Request request = zelt::interfaces::zelti::createMethodRequest(requestName, REQUEST_METHOD, true, selection);

    MethodContext context{*this, request, parsed, force, {}};
    // A variant without a table entry is no error: its request goes on to be sent just as it was
    // created.
    if (const MethodBranch* branch = findBranch(command.variant); branch && branch->branch) {
        // A non-null result ends the command, whatever it holds, and becomes the answer to the
        // user; the sending below is then skipped.
        if (ResultPointer stop = branch->branch(context)) {
            return stop;
        }
    }
    // Written only now, after the branch has let the request through, so a refused command does
    // not claim to have started. std::endl flushes, which puts the text out before the call that
    // waits for the reply.
    if (!context.pending.empty()) {
        framework::messageStream(parsed.options) << context.pending << std::endl;
    }
    // A method given -destination has the library write that file (the NVMe log dump, the
    // pass-through's data in).
    const std::string* destination = given(parsed.options, DESTINATION_OPTION);
    ParsedReply reply;
    // The choice rests on the option alone, not on the variant, so it applies equally to methods
    // whose rule never looks at -destination.
    if (ResultPointer failed =
            destination ? sendRequestWritingFile(request, reply, *destination) : sendRequest(request, reply)) {
        return failed;
    }
    // The reply is moved into the conversion and must not be used after it.
    return responseToObjectResult(excludedProperties, std::move(reply));
}

} // namespace cli::ssd
