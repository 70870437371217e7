#include "CLI/OrvexSSDFeature.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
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
    // Which pointers are set, told apart without comparing addresses: a compile-time comparison of
    // an address with null is no constant expression in the sanitizer build.
    bool namedByDefinition;                          // Spec: nameDefinition instead of name
    bool keyedHelp;                                  // Property: descriptionKey is set
};

constexpr SpecRow specRow(int id, const char* verb, const char* name, Definition nameDefinition,
                          const char* description, bool namedByDefinition) {
    return {SpecRow::Spec, id,      verb, name, nameDefinition, nullptr, nullptr, false, "", false, description,
            nullptr,       "",      namedByDefinition, false};
}

constexpr SpecRow partRow(SpecRow::Kind kind, const framework::CommandSpecPartConstant* part) {
    return {kind, 0, "", "", nullptr, part, nullptr, false, "", false, "", nullptr, "", false, false};
}

constexpr SpecRow propertyRow(Definition definition, bool required, const char* values, bool valueRequired,
                              const char* description, Definition descriptionKey, const char* descriptionAfter,
                              bool keyedHelp) {
    return {SpecRow::Property, 0,        "",          "",          nullptr,        nullptr,         definition,
            required,          values,   valueRequired, description, descriptionKey, descriptionAfter,
            false,             keyedHelp};
}

#define VRK_SPEC(id, verb, name, help) specRow(id, verb, name, nullptr, help, false),
#define VRK_SPEC_NAMED_BY(id, verb, definition, help) \
    specRow(id, verb, "", &::zelt::features::properties::definition, help, true),
#define VRK_OPTION(part) partRow(SpecRow::Option, &(part)),
#define VRK_TARGET(part) partRow(SpecRow::Target, &(part)),
#define VRK_PROPERTY(definition, required, values, help) \
    propertyRow(&::zelt::features::properties::definition, required, values, true, help, nullptr, "", false),
#define VRK_PROPERTY_VALUE_OPTIONAL(definition, required, values, help) \
    propertyRow(&::zelt::features::properties::definition, required, values, false, help, nullptr, "", false),
#define VRK_DEVICE_PROPERTY(definition, required, values, help) \
    propertyRow(&::zelt::core::attributes::definition, required, values, true, help, nullptr, "", false),
#define VRK_PROPERTY_KEYED_HELP(definition, required, values, before, key, after)                  \
    propertyRow(&::zelt::features::properties::definition, required, values, true, before, \
                &::zelt::core::attributes::key, after, true),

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

// ---- The rows as the program holds them ---------------------------------------------------------
//
// SPEC_ROWS is read only while compiling. Stored as it is, its pointers would be relocated by the
// dynamic loader at every start (about 2,900 relocations), which writes every page of the table
// before any command is read. The packed rows hold their texts as offsets into one character
// table and their definitions and shared parts as indices into two pointer tables of one entry
// per use, so the rows and texts stay read-only data that a start does not touch.

constexpr uint32_t NO_TEXT = UINT32_MAX;
constexpr uint16_t NO_INDEX = UINT16_MAX;

struct PackedRow {
    SpecRow::Kind kind;
    int id;
    uint32_t verb, name, values, description, descriptionAfter;  // offsets into the texts
    uint16_t nameDefinition, definition, descriptionKey;         // indices into the definitions
    uint16_t part;                                               // index into the parts
    bool required, valueRequired;
};

constexpr size_t textLength(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

struct Counts {
    size_t texts = 0, definitions = 0, parts = 0;
};

constexpr Counts counts() {
    Counts counts;
    for (const SpecRow& row : SPEC_ROWS) {
        for (const char* text : {row.verb, row.name, row.values, row.description, row.descriptionAfter}) {
            counts.texts += textLength(text) + 1;
        }
        counts.definitions += (row.kind == SpecRow::Spec && row.namedByDefinition ? 1 : 0) +
                              (row.kind == SpecRow::Property ? 1 + (row.keyedHelp ? 1 : 0) : 0);
        counts.parts += row.kind == SpecRow::Option || row.kind == SpecRow::Target ? 1 : 0;
    }
    return counts;
}

constexpr Counts COUNTS = counts();

struct PackedRows {
    std::array<PackedRow, std::size(SPEC_ROWS)> rows{};
    std::array<char, COUNTS.texts> texts{};
};

constexpr uint32_t store(PackedRows& packed, size_t& used, const char* text) {
    const auto offset = static_cast<uint32_t>(used);
    const size_t length = textLength(text);
    for (size_t i = 0; i <= length; ++i) {
        packed.texts[used++] = text[i];
    }
    return offset;
}

constexpr PackedRows packRows() {
    PackedRows packed;
    size_t used = 0;
    uint16_t definitions = 0;
    uint16_t parts = 0;
    for (size_t i = 0; i < std::size(SPEC_ROWS); ++i) {
        const SpecRow& row = SPEC_ROWS[i];
        PackedRow& out = packed.rows[i];
        out.kind = row.kind;
        out.id = row.id;
        out.verb = store(packed, used, row.verb);
        out.name = row.namedByDefinition ? NO_TEXT : store(packed, used, row.name);
        out.values = store(packed, used, row.values);
        out.description = store(packed, used, row.description);
        out.descriptionAfter = store(packed, used, row.descriptionAfter);
        out.nameDefinition = row.kind == SpecRow::Spec && row.namedByDefinition ? definitions++ : NO_INDEX;
        out.definition = row.kind == SpecRow::Property ? definitions++ : NO_INDEX;
        out.descriptionKey = row.kind == SpecRow::Property && row.keyedHelp ? definitions++ : NO_INDEX;
        out.part = row.kind == SpecRow::Option || row.kind == SpecRow::Target ? parts++ : NO_INDEX;
        out.required = row.required;
        out.valueRequired = row.valueRequired;
    }
    return packed;
}

// The pointers in the order in which packRows numbers them.
constexpr std::array<Definition, COUNTS.definitions> packDefinitions() {
    std::array<Definition, COUNTS.definitions> definitions{};
    size_t next = 0;
    for (const SpecRow& row : SPEC_ROWS) {
        if (row.kind == SpecRow::Spec && row.namedByDefinition) {
            definitions[next++] = row.nameDefinition;
        }
        if (row.kind == SpecRow::Property) {
            definitions[next++] = row.definition;
            if (row.keyedHelp) {
                definitions[next++] = row.descriptionKey;
            }
        }
    }
    return definitions;
}

constexpr std::array<const framework::CommandSpecPartConstant*, COUNTS.parts> packParts() {
    std::array<const framework::CommandSpecPartConstant*, COUNTS.parts> parts{};
    size_t next = 0;
    for (const SpecRow& row : SPEC_ROWS) {
        if (row.kind == SpecRow::Option || row.kind == SpecRow::Target) {
            parts[next++] = row.part;
        }
    }
    return parts;
}

constexpr PackedRows PACKED_ROWS = packRows();
constexpr std::array<Definition, COUNTS.definitions> DEFINITIONS = packDefinitions();
constexpr std::array<const framework::CommandSpecPartConstant*, COUNTS.parts> PARTS = packParts();
static_assert(COUNTS.definitions < NO_INDEX && COUNTS.parts < NO_INDEX && COUNTS.texts < NO_TEXT);

// A row as SPEC_ROWS wrote it.
SpecRow unpack(const PackedRow& row) {
    const auto text = [](uint32_t offset) { return offset == NO_TEXT ? nullptr : PACKED_ROWS.texts.data() + offset; };
    const auto definition = [](uint16_t index) { return index == NO_INDEX ? nullptr : DEFINITIONS[index]; };
    return {row.kind,
            row.id,
            text(row.verb),
            text(row.name),
            definition(row.nameDefinition),
            row.part == NO_INDEX ? nullptr : PARTS[row.part],
            definition(row.definition),
            row.required,
            text(row.values),
            row.valueRequired,
            text(row.description),
            definition(row.descriptionKey),
            text(row.descriptionAfter),
            row.nameDefinition != NO_INDEX,
            row.descriptionKey != NO_INDEX};
}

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
    const auto& rows = PACKED_ROWS.rows;
    for (size_t index = 0; index < rows.size(); ++index) {
        const SpecRow row = unpack(rows[index]);
        switch (row.kind) {
            case SpecRow::Spec: {
                if (spec) {
                    paths.push_back(std::move(*spec));
                }
                spec.emplace(row.id, row.name ? std::string(row.name) : row.nameDefinition().getName(), row.verb,
                             row.description);
                // The lists are sized once; the framework adds "-output" to the options.
                size_t counts[4] = {0, 1, 0, 0};
                for (size_t next = index + 1; next < rows.size() && rows[next].kind != SpecRow::Spec; ++next) {
                    ++counts[rows[next].kind];
                }
                spec->options.reserve(counts[SpecRow::Option]);
                spec->targets.reserve(counts[SpecRow::Target]);
                spec->properties.reserve(counts[SpecRow::Property]);
                break;
            }
            case SpecRow::Option:
                framework::CommandSpec::appendPart(spec->options, row.part->toPart());
                break;
            case SpecRow::Target:
                framework::CommandSpec::appendPart(spec->targets, row.part->toPart());
                break;
            case SpecRow::Property: {
                std::string help = row.description;
                if (row.descriptionKey) {
                    help += row.descriptionKey().getName();
                    help += row.descriptionAfter;
                }
                framework::CommandSpec::appendPart(
                    spec->properties, framework::CommandSpecPart{row.definition().getName(), row.required, row.values,
                                                                 row.valueRequired, std::move(help), "", false, false});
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
    for (const PackedRow& packed : PACKED_ROWS.rows) {
        const SpecRow row = unpack(packed);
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
