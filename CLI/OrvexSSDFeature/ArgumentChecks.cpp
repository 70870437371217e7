// Drive selection and the argument checks that several drive handlers share.

#include <array>
#include <vector>

#include "CLI/OrvexSSDFeature.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

namespace cli::ssd {

namespace {

using zelt::core::Strings;
using zelt::interfaces::zelti::Request;
using ErrorPointer = std::unique_ptr<framework::ErrorResult>;
namespace properties = zelt::features::properties;

const char* const SSD_TARGET = "-ssd";
const char* const NAMESPACE_TARGET = "-namespace";
const char* const ADMIN_PASSTHROUGH_TARGET = "-AdminPassthrough";
const char* const IO_PASSTHROUGH_TARGET = "-IoPassthrough";
const char* const DESTINATION_OPTION = "-destination";

// The value given under key, or null when the key was not given.
const std::string* given(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

ErrorPointer getDriveSelection(const framework::ParsedCommand& parsed, std::string& selection,
                               const framework::CommandSpecPart& policy) {
    const std::string* value = given(parsed.targets, SSD_TARGET);
    if (!value) {
        return policy.required ? makeErrorResult(8, "-ssd target not found.") : nullptr;
    }
    if (value->empty() && policy.valueRequired) {
        return makeErrorResult(8, "Must specify an ssd index.");
    }
    selection = *value;
    return nullptr;
}

ErrorPointer parseBooleanProperty(const framework::ParsedCommand& parsed, Request& request,
                                  const zelt::core::Attribute& definition) {
    const std::string key = definition.getName();
    const std::string* value = given(parsed.properties, key);
    if (!value) {
        return nullptr;
    }
    if (!Strings::isTrueOrFalse(*value)) {
        return makeErrorResult(8, "Must specify true or false for the given property: " + key);
    }
    addPropertyValue(request, definition, *value);
    return nullptr;
}

ErrorPointer parseSelectValue(Request& request, const framework::ParsedCommand& parsed) {
    const zelt::core::Attribute select = properties::Select();
    const std::string* value = given(parsed.properties, select.getName());
    if (!value || value->empty()) {
        return nullptr;
    }
    // The position of the word is the value sent.
    static constexpr std::array<const char*, 4> WORDS = {framework::VALUE_CURRENT, framework::VALUE_DEFAULT,
                                                         framework::VALUE_SAVED, framework::VALUE_CAPABILITIES};
    for (size_t position = 0; position < WORDS.size(); ++position) {
        if (Strings::equals(*value, WORDS[position], true)) {
            addPropertyValue(request, select, std::to_string(position));
            return nullptr;
        }
    }
    return makeErrorResult(8, "select value must be 'current', 'default', 'saved' or 'capabilites'.");
}

ErrorPointer parseHexValue(Request& request, const zelt::core::Attribute& definition,
                           const framework::ParsedCommand& parsed) {
    const std::string key = definition.getName();
    const std::string* value = given(parsed.properties, key);
    if (!value) {
        return nullptr;
    }
    if (!Strings::isHex(*value)) {
        return makeErrorResult(8, key + " must be a hexidecimal value.");
    }
    addPropertyValue(request, definition, *value);
    return nullptr;
}

ErrorPointer parseHexProperty(Request& request, const framework::ParsedCommand& parsed) {
    for (Definition definition : {&properties::errorinfo, &properties::DWORD12, &properties::DWORD13}) {
        if (ErrorPointer error = parseHexValue(request, definition(), parsed)) {
            return error;
        }
    }
    return nullptr;
}

ErrorPointer parsePassThroughArguments(Request& request, const framework::ParsedCommand& parsed) {
    const zelt::core::Attribute opcode = properties::Opcode();
    const std::string* opcodeValue = given(parsed.properties, opcode.getName());
    if (!opcodeValue) {
        return makeErrorResult(7, "No Opcode specified.");
    }
    if (!Strings::isHex(*opcodeValue)) {
        return makeErrorResult(7, "Opcode must be a hexidecimal value.");
    }
    addPropertyValue(request, opcode, *opcodeValue);

    if (const std::string* namespaceId = given(parsed.targets, NAMESPACE_TARGET)) {
        addPropertyValue(request, zelt::core::attributes::NamespaceId(), *namespaceId);
    }
    // Passed on as typed: the library checks their form.
    for (Definition definition :
         {&properties::Metadata, &properties::DWORD10, &properties::DWORD11, &properties::DWORD12, &properties::DWORD13,
          &properties::DWORD14, &properties::DWORD15, &properties::Timeout}) {
        const zelt::core::Attribute attribute = definition();
        if (const std::string* value = given(parsed.properties, attribute.getName())) {
            addPropertyValue(request, attribute, *value);
        }
    }

    const std::string* direction = given(parsed.targets, ADMIN_PASSTHROUGH_TARGET);
    if (!direction) {
        direction = given(parsed.targets, IO_PASSTHROUGH_TARGET);
    }
    if (direction) {
        const bool both = Strings::equals(*direction, "rw", true);
        if (both || Strings::equals(*direction, "read", true)) {
            addPropertyValue(request, properties::DataIn(), "true");
            if (const std::string* destination = given(parsed.options, DESTINATION_OPTION)) {
                addPropertyValue(request, properties::OutputFile(), *destination);
            }
        }
        if (both || Strings::equals(*direction, "write", true)) {
            addPropertyValue(request, properties::DataOut(), "true");
            const std::string* source = given(parsed.options, framework::SOURCE_OPTION_NAME);
            if (!source) {
                return makeErrorResult(8, "Specify -source when 'write' option selected ..");
            }
            addPropertyValue(request, properties::InputFile(), *source);
        }
    }

    const zelt::core::Attribute transferBytes = properties::TransferBytes();
    if (const std::string* value = given(parsed.properties, transferBytes.getName())) {
        addPropertyValue(request, transferBytes, *value);
    }
    return nullptr;
}

ErrorPointer parseSetFeatureArguments(Request& request, const framework::ParsedCommand& parsed) {
    const zelt::core::Attribute save = properties::Save();
    if (const std::string* value = given(parsed.properties, save.getName())) {
        if (!Strings::isBoolean(*value)) {
            return makeErrorResult(8, "Save must be true or false..");
        }
        addPropertyValue(request, save, *value);
    }

    // The latency monitoring data structure, field by field; once one is given all are needed.
    static constexpr std::array<Definition, 10> FIELDS = {
        &properties::ActiveBucketTimerThreshold,
        &properties::ActiveThresholdA,
        &properties::ActiveThresholdB,
        &properties::ActiveThresholdC,
        &properties::ActiveThresholdD,
        &properties::ActiveLatencyConfiguration,
        &properties::ActiveLatencyMinimumWindow,
        &properties::DebugLogTriggerEnable,
        &properties::DiscardDebugLog,
        &properties::LatencyMonitorFeatureEnable,
    };
    std::vector<zelt::core::Attribute> fields;
    fields.reserve(FIELDS.size());
    bool anyField = false;
    for (Definition definition : FIELDS) {
        fields.push_back(definition());
        anyField = anyField || given(parsed.properties, fields.back().getName()) != nullptr;
    }

    const zelt::core::Attribute file = properties::File();
    const std::string* fileValue = given(parsed.properties, file.getName());
    if (anyField == (fileValue != nullptr)) {
        return makeErrorResult(8, "specify either -file or -individual properties value, not both.");
    }
    if (fileValue) {
        if (fileValue->empty()) {
            return makeErrorResult(8, "File property cannot be given an empty string.");
        }
        addPropertyValue(request, file, *fileValue);
        return nullptr;
    }
    for (const zelt::core::Attribute& field : fields) {
        const std::string key = field.getName();
        const std::string* value = given(parsed.properties, key);
        if (!value) {
            return makeErrorResult(8, key + " mandatory value not specified.");
        }
        if (!Strings::isHex(*value)) {
            return makeErrorResult(8, key + " must be a hexidecimal value.");
        }
        addPropertyValue(request, field, *value);
    }
    return nullptr;
}

} // namespace cli::ssd
