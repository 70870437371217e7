#include "CLI/OrvexSSDFeature.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "CLI/InstallLayout.h"
#include "CLI/OrvexSSDFeature/Dispatch.h"
#include "CLI/ReplyConversion.h"
#include "CLI/ZeltInterface.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/FeatureRegistration.h"
#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::ssd {

namespace {

const char* const UNIT = "CLI/OrvexSSDFeature";

// ---- The command spec rows -------------------------------------------------------------------

// One row of Specifications.inc. A Spec row starts a command; the rows after it, up to the next
// Spec row, add its parts in list order.
struct SpecRow {
    enum Kind { Spec, Option, Target, Property };
    Kind kind;
    int id;
    const char* verb;
    const char* name;                                // Spec; null when nameDefinition names it
    Definition nameDefinition;                       // Spec
    const framework::CommandSpecPartConstant* part;  // Option, Target
    Definition definition;                           // Property: its key is the property's name
    bool required;
    const char* values;
    bool valueRequired;
    const char* description;                         // Spec, Property
    Definition descriptionKey;                       // Property: a key embedded in the help text
    const char* descriptionAfter;                    // Property: the help text after that key
};

constexpr SpecRow specRow(int id, const char* verb, const char* name, Definition nameDefinition,
                          const char* description) {
    return {SpecRow::Spec, id, verb, name, nameDefinition, nullptr, nullptr, false, "", false, description, nullptr, ""};
}

constexpr SpecRow partRow(SpecRow::Kind kind, const framework::CommandSpecPartConstant* part) {
    return {kind, 0, "", nullptr, nullptr, part, nullptr, false, "", false, "", nullptr, ""};
}

constexpr SpecRow propertyRow(Definition definition, bool required, const char* values, bool valueRequired,
                              const char* description, Definition descriptionKey, const char* descriptionAfter) {
    return {SpecRow::Property, 0,        "",          nullptr,     nullptr,        nullptr,         definition,
            required,          values,   valueRequired, description, descriptionKey, descriptionAfter};
}

#define VRK_SPEC(id, verb, name, help) specRow(id, verb, name, nullptr, help),
#define VRK_SPEC_NAMED_BY(id, verb, definition, help) \
    specRow(id, verb, nullptr, &::zelt::features::properties::definition, help),
#define VRK_OPTION(part) partRow(SpecRow::Option, &(part)),
#define VRK_TARGET(part) partRow(SpecRow::Target, &(part)),
#define VRK_PROPERTY(definition, required, values, help) \
    propertyRow(&::zelt::features::properties::definition, required, values, true, help, nullptr, ""),
#define VRK_PROPERTY_VALUE_OPTIONAL(definition, required, values, help) \
    propertyRow(&::zelt::features::properties::definition, required, values, false, help, nullptr, ""),
#define VRK_DEVICE_PROPERTY(definition, required, values, help) \
    propertyRow(&::zelt::core::attributes::definition, required, values, true, help, nullptr, ""),
#define VRK_PROPERTY_KEYED_HELP(definition, required, values, before, key, after)                  \
    propertyRow(&::zelt::features::properties::definition, required, values, true, before, \
                &::zelt::core::attributes::key, after),

constexpr SpecRow SPEC_ROWS[] = {
#include "CLI/OrvexSSDFeature/Specifications.inc"
};

#undef VRK_SPEC
#undef VRK_SPEC_NAMED_BY
#undef VRK_OPTION
#undef VRK_TARGET
#undef VRK_PROPERTY
#undef VRK_PROPERTY_VALUE_OPTIONAL
#undef VRK_DEVICE_PROPERTY
#undef VRK_PROPERTY_KEYED_HELP

constexpr size_t countSpecs() {
    size_t count = 0;
    for (const SpecRow& row : SPEC_ROWS) {
        count += row.kind == SpecRow::Spec ? 1 : 0;
    }
    return count;
}
static_assert(countSpecs() == 113, "the drive feature offers 113 command specifications");
static_assert(SPEC_ROWS[0].kind == SpecRow::Spec, "the rows start with a command");

// ---- Start-up, in this order: the framework, the feature and its registration, then the data
// the handlers read. The shared vocabulary, the unit's words, its parts and help texts are
// constant data and need no start-up.

// Made on first use, so that a unit whose static initialisation runs before this one's may
// already reach the feature; the namespace-scope flag below makes that use happen before main.
framework::FeatureRegistration<SSDFeature>& registration() {
    static framework::FeatureRegistration<SSDFeature> unitRegistration(FEATURE_NAME);
    return unitRegistration;
}
[[maybe_unused]] const bool registeredAtStartup = registration().registered;

std::vector<std::string> initialFirmwareModuleDirectories() {
    return {layout::firmwareModuleDirectory};
}

std::vector<std::string> keysOf(std::initializer_list<Definition> definitions) {
    std::vector<std::string> keys;
    keys.reserve(definitions.size());
    for (Definition definition : definitions) {
        keys.push_back(definition().getName());
    }
    return keys;
}

}  // namespace

std::vector<std::string> firmwareModuleDirectories = initialFirmwareModuleDirectories();

const std::vector<std::string> defaultDisplayProperties = keysOf({
    &zelt::core::attributes::ModelNumber,
    &zelt::core::attributes::SerialNumber,
    &zelt::core::attributes::Firmware,
    &zelt::core::attributes::ProductFamily,
    &zelt::core::attributes::Index,
    &zelt::core::attributes::NamespaceId,
    &zelt::core::attributes::DevicePath,
    &zelt::core::attributes::Bootloader,
    &zelt::features::properties::FirmwareUpdateAvailable,
    &zelt::core::attributes::DeviceStatus,
    &zelt::core::attributes::MaximumLBA,
    &zelt::core::attributes::SMARTEnabled,
    &zelt::core::attributes::SectorDataSize,
    &zelt::core::attributes::Capacity,
    &zelt::core::attributes::PercentOverProvisioned,
});

const std::map<std::string, framework::ConfirmPrompt> confirmPrompts = {
    {zelt::features::properties::EDriveSupported2().getName(),
     framework::ConfirmPrompt("Warning: Once eDrive support is enabled it cannot be disabled.",
                              "Proceed with enabling eDrive support?", true)},
};

SSDFeature& feature() {
    return registration().feature;
}

framework::Framework& featureFramework() {
    return registration().framework;
}

// ---- The feature -------------------------------------------------------------------------------

SSDFeature::SSDFeature()
    : name(FEATURE_NAME),
      receiveEntry(nullptr),
      excludedProperties(::cli::ssd::excludedProperties) {}

SSDFeature::~SSDFeature() = default;

void SSDFeature::getPaths(std::vector<framework::CommandSpec>& paths) {
    CLI_TRACE_SCOPE(UNIT);
    paths.reserve(paths.size() + countSpecs());
    std::optional<framework::CommandSpec> spec;
    for (const SpecRow& row : SPEC_ROWS) {
        switch (row.kind) {
            case SpecRow::Spec:
                if (spec) {
                    paths.push_back(std::move(*spec));
                }
                spec.emplace(row.id, row.name ? std::string(row.name) : row.nameDefinition().getName(), row.verb,
                             row.description);
                break;
            case SpecRow::Option:
                spec->addOption(row.part->toPart());
                break;
            case SpecRow::Target:
                spec->addTarget(row.part->toPart());
                break;
            case SpecRow::Property: {
                std::string help = row.description;
                if (row.descriptionKey) {
                    help += row.descriptionKey().getName();
                    help += row.descriptionAfter;
                }
                spec->addProperty(row.definition().getName(), row.required, row.values, row.valueRequired, help);
                break;
            }
        }
    }
    if (spec) {
        paths.push_back(std::move(*spec));
    }
}

// Read from the rows, so that a line for another feature builds none of the 113 specifications;
// property names come from the catalogue only when a piece is followed by "=".
bool SSDFeature::mayConcern(const std::vector<framework::LinePiece>& pieces, std::vector<std::string>& verbs) {
    using framework::WordKind;
    const bool anyEqual = std::any_of(pieces.begin(), pieces.end(),
                                      [](const framework::LinePiece& piece) { return piece.equalFollows; });
    for (const SpecRow& row : SPEC_ROWS) {
        switch (row.kind) {
            case SpecRow::Spec:
                if (framework::piecesName(pieces, row.verb, WordKind::Verb) &&
                    std::find(verbs.begin(), verbs.end(), row.verb) == verbs.end()) {
                    verbs.emplace_back(row.verb);
                }
                break;
            case SpecRow::Option:
                if (row.part->shortName != nullptr && row.part->shortName[0] != '\0' &&
                    framework::piecesName(pieces, row.part->shortName, WordKind::Dashed)) {
                    return true;
                }
                [[fallthrough]];
            case SpecRow::Target:
                if (framework::piecesName(pieces, row.part->name, WordKind::Dashed)) {
                    return true;
                }
                break;
            case SpecRow::Property:
                if (anyEqual && framework::piecesName(pieces, row.definition().getName(), WordKind::Property)) {
                    return true;
                }
                break;
        }
    }
    return false;
}

std::unique_ptr<framework::ResultBase> SSDFeature::run(const framework::CommandSpec& spec,
                                                       framework::ParsedCommand& parsed) {
    CLI_TRACE_SCOPE(UNIT);
    if (std::unique_ptr<framework::ErrorResult> loadError = ZeltInterface::getInstance()->getLoadError()) {
        return loadError;
    }
    return dispatch(spec, parsed);
}

std::unique_ptr<framework::ResultBase> SSDFeature::dispatch(const framework::CommandSpec& spec,
                                                            framework::ParsedCommand& parsed) {
    const DispatchEntry* entry = findDispatchEntry(spec.id);
    if (!entry) {
        return std::make_unique<framework::NotImplementedErrorResult>(spec.id, name);
    }
    return callHandler(*this, *entry, parsed);
}

std::unique_ptr<framework::ErrorResult> SSDFeature::receiveResponse(uint64_t handle, std::string& reply,
                                                                    zelt::core::Status& status) {
    CLI_TRACE_SCOPE(UNIT);
    // The bridge's protocol with the feature's own entry; its status check is the reply
    // operations' one, so the excluded properties change nothing here.
    return ZeltInterface::receiveWith(receiveEntry, handle, reply, status);
}

// ---- Shared helpers of the handlers ------------------------------------------------------------

std::unique_ptr<framework::ErrorResult> makeErrorResult(int code, std::string message) {
    return std::make_unique<framework::ErrorResult>(code, std::move(message), std::string());
}

std::unique_ptr<framework::ErrorResult> makeErrorResult(int code, const char* message) {
    return makeErrorResult(code, std::string(message ? message : ""));
}

void addPropertyValue(zelt::interfaces::zelti::Request& request, const zelt::core::Attribute& definition,
                      const std::string& value) {
    const std::string copy = value;
    zelt::interfaces::zelti::addRequestPropertyValue(request, definition, copy);
}

}  // namespace cli::ssd
