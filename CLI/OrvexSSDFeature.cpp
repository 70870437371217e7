#include "CLI/OrvexSSDFeature.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "zelt/interfaces/zelti/InstallLayout.h"
#include "CLI/ReplyConversion.h"
#include "CLI/ZeltInterface.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/FeatureRegistration.h"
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
    const char* name; // Spec: its own name or a catalogue key
    const framework::CommandSpecPartConstant* part; // Option, Target
    const char* key; // Property: the catalogue key that names it
    bool required;
    const char* values;
    bool valueRequired;
    const char* description; // Spec, Property
    const char* descriptionKey; // Property: a key embedded in the help text, or ""
    const char* descriptionAfter; // Property: the help text after that key
};

// Names come from the catalogue's key constants, so a misspelt definition does not compile and no
// attribute is built to read a name.
constexpr SpecRow specRow(int id, const char* verb, const char* name, const char* description) {
    return {SpecRow::Spec, id, verb, name, nullptr, "", false, "", false, description, "", ""};
}

constexpr SpecRow partRow(SpecRow::Kind kind, const framework::CommandSpecPartConstant* part) {
    return {kind, 0, "", "", part, "", false, "", false, "", "", ""};
}

constexpr SpecRow propertyRow(std::string_view key, bool required, const char* values, bool valueRequired,
                              const char* description, std::string_view descriptionKey, const char* descriptionAfter) {
    return {SpecRow::Property,
            0,
            "",
            "",
            nullptr,
            key.data(),
            required,
            values,
            valueRequired,
            description,
            descriptionKey.data(),
            descriptionAfter};
}

#define VRK_SPEC(id, verb, name, help) specRow(id, verb, name, help),
#define VRK_SPEC_NAMED_BY(id, verb, definition, help) \
    specRow(id, verb, ::zelt::features::properties::definition##Key.data(), help),
#define VRK_OPTION(part) partRow(SpecRow::Option, &(part)),
#define VRK_TARGET(part) partRow(SpecRow::Target, &(part)),
#define VRK_PROPERTY(definition, required, values, help) \
    propertyRow(::zelt::features::properties::definition##Key, required, values, true, help, "", ""),
#define VRK_PROPERTY_VALUE_OPTIONAL(definition, required, values, help) \
    propertyRow(::zelt::features::properties::definition##Key, required, values, false, help, "", ""),
#define VRK_DEVICE_PROPERTY(definition, required, values, help) \
    propertyRow(::zelt::core::attributes::definition##Key, required, values, true, help, "", ""),
#define VRK_PROPERTY_KEYED_HELP(definition, required, values, before, key, after)              \
    propertyRow(::zelt::features::properties::definition##Key, required, values, true, before, \
                ::zelt::core::attributes::key##Key, after),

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
// table and their shared parts as indices into a pointer table of one entry per use, so the rows
// and texts stay read-only data that a start does not touch.

constexpr uint16_t NO_INDEX = UINT16_MAX;

struct PackedText {
    uint32_t offset, length; // into the texts
};

struct PackedRow {
    SpecRow::Kind kind;
    int id;
    PackedText verb, name, key, values, description, descriptionKey, descriptionAfter;
    uint16_t part; // index into the parts
    bool required, valueRequired;
};

// A row as SPEC_ROWS wrote it, its texts read in place.
struct Row {
    SpecRow::Kind kind;
    int id;
    std::string_view verb, name;
    const framework::CommandSpecPartConstant* part;
    std::string_view key;
    bool required;
    std::string_view values;
    bool valueRequired;
    std::string_view description, descriptionKey, descriptionAfter;
};

constexpr size_t textLength(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

struct Counts {
    size_t texts = 0, parts = 0;
};

constexpr Counts counts() {
    Counts counts;
    for (const SpecRow& row : SPEC_ROWS) {
        for (const char* text :
             {row.verb, row.name, row.key, row.values, row.description, row.descriptionKey, row.descriptionAfter}) {
            counts.texts += textLength(text);
        }
        counts.parts += row.kind == SpecRow::Option || row.kind == SpecRow::Target ? 1 : 0;
    }
    return counts;
}

constexpr Counts COUNTS = counts();

struct PackedRows {
    std::array<PackedRow, std::size(SPEC_ROWS)> rows{};
    std::array<char, COUNTS.texts> texts{};
};

constexpr PackedText store(PackedRows& packed, size_t& used, const char* text) {
    const PackedText stored{static_cast<uint32_t>(used), static_cast<uint32_t>(textLength(text))};
    for (size_t i = 0; i < stored.length; ++i) {
        packed.texts[used++] = text[i];
    }
    return stored;
}

constexpr PackedRows packRows() {
    PackedRows packed;
    size_t used = 0;
    uint16_t parts = 0;
    for (size_t i = 0; i < std::size(SPEC_ROWS); ++i) {
        const SpecRow& row = SPEC_ROWS[i];
        PackedRow& out = packed.rows[i];
        out.kind = row.kind;
        out.id = row.id;
        out.verb = store(packed, used, row.verb);
        out.name = store(packed, used, row.name);
        out.key = store(packed, used, row.key);
        out.values = store(packed, used, row.values);
        out.description = store(packed, used, row.description);
        out.descriptionKey = store(packed, used, row.descriptionKey);
        out.descriptionAfter = store(packed, used, row.descriptionAfter);
        out.part = row.kind == SpecRow::Option || row.kind == SpecRow::Target ? parts++ : NO_INDEX;
        out.required = row.required;
        out.valueRequired = row.valueRequired;
    }
    return packed;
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
constexpr std::array<const framework::CommandSpecPartConstant*, COUNTS.parts> PARTS = packParts();
static_assert(COUNTS.parts < NO_INDEX && COUNTS.texts < UINT32_MAX);

std::string_view text(PackedText stored) {
    return std::string_view(PACKED_ROWS.texts.data() + stored.offset, stored.length);
}

Row unpack(const PackedRow& row) {
    return {row.kind,
            row.id,
            text(row.verb),
            text(row.name),
            row.part == NO_INDEX ? nullptr : PARTS[row.part],
            text(row.key),
            row.required,
            text(row.values),
            row.valueRequired,
            text(row.description),
            text(row.descriptionKey),
            text(row.descriptionAfter)};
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

std::vector<std::string> initialFirmwareModuleDirectories() { return {layout::firmwareModuleDirectory}; }

std::vector<std::string> keysOf(std::initializer_list<std::string_view> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

} // namespace

std::vector<std::string> firmwareModuleDirectories = initialFirmwareModuleDirectories();

const std::vector<std::string> defaultDisplayProperties = keysOf({
    zelt::core::attributes::ModelNumberKey,
    zelt::core::attributes::SerialNumberKey,
    zelt::core::attributes::FirmwareKey,
    zelt::core::attributes::ProductFamilyKey,
    zelt::core::attributes::IndexKey,
    zelt::core::attributes::NamespaceIdKey,
    zelt::core::attributes::DevicePathKey,
    zelt::core::attributes::BootloaderKey,
    zelt::features::properties::FirmwareUpdateAvailableKey,
    zelt::core::attributes::DeviceStatusKey,
    zelt::core::attributes::MaximumLBAKey,
    zelt::core::attributes::SMARTEnabledKey,
    zelt::core::attributes::SectorDataSizeKey,
    zelt::core::attributes::CapacityKey,
    zelt::core::attributes::PercentOverProvisionedKey,
});

const std::map<std::string, framework::ConfirmPrompt> confirmPrompts = {
    {std::string(zelt::features::properties::EDriveSupported2Key),
     framework::ConfirmPrompt("Warning: Once eDrive support is enabled it cannot be disabled.",
                              "Proceed with enabling eDrive support?", true)},
};

SSDFeature& feature() { return registration().feature; }

framework::Framework& featureFramework() { return registration().framework; }

// ---- The feature -------------------------------------------------------------------------------

SSDFeature::SSDFeature()
    : name(FEATURE_NAME), receiveEntry(nullptr), excludedProperties(::cli::ssd::excludedProperties) {}

SSDFeature::~SSDFeature() = default;

namespace {

// The command specifications in their fixed order; without help texts when withHelpTexts is false.
void appendSpecifications(std::vector<framework::CommandSpec>& paths, bool withHelpTexts) {
    paths.reserve(paths.size() + countSpecs());
    std::optional<framework::CommandSpec> spec;
    const auto& rows = PACKED_ROWS.rows;
    for (size_t index = 0; index < rows.size(); ++index) {
        const Row row = unpack(rows[index]);
        switch (row.kind) {
        case SpecRow::Spec: {
            if (spec) {
                paths.push_back(std::move(*spec));
            }
            spec.emplace(row.id, std::string(row.name), std::string(row.verb),
                         withHelpTexts ? std::string(row.description) : std::string());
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
            framework::CommandSpec::appendPart(spec->options, row.part->toPart(withHelpTexts));
            break;
        case SpecRow::Target:
            framework::CommandSpec::appendPart(spec->targets, row.part->toPart(withHelpTexts));
            break;
        case SpecRow::Property: {
            std::string help;
            if (withHelpTexts) {
                help = row.description;
                if (!row.descriptionKey.empty()) {
                    help += row.descriptionKey;
                    help += row.descriptionAfter;
                }
            }
            framework::CommandSpec::appendPart(spec->properties,
                                               framework::CommandSpecPart{std::string(row.key), row.required,
                                                                          std::string(row.values), row.valueRequired,
                                                                          std::move(help), "", false, false});
            break;
        }
        }
    }
    if (spec) {
        paths.push_back(std::move(*spec));
    }
}

} // namespace

void SSDFeature::getPaths(std::vector<framework::CommandSpec>& paths) {
    CLI_TRACE_SCOPE(UNIT);
    appendSpecifications(paths, true);
}

void SSDFeature::getPathsWithoutHelpTexts(std::vector<framework::CommandSpec>& paths) {
    CLI_TRACE_SCOPE(UNIT);
    appendSpecifications(paths, false);
}

// Read from the rows, so that a line for another feature builds none of the 113 command specifications;
// property names come from the catalogue only when a piece is followed by "=".
bool SSDFeature::mayConcern(const std::vector<framework::LinePiece>& pieces, std::vector<std::string>& verbs) {
    using framework::WordKind;
    const bool anyEqual =
        std::any_of(pieces.begin(), pieces.end(), [](const framework::LinePiece& piece) { return piece.equalFollows; });
    // Each row's words read in place: no row is unpacked whole.
    for (const PackedRow& row : PACKED_ROWS.rows) {
        switch (row.kind) {
        case SpecRow::Spec: {
            const std::string_view verb = text(row.verb);
            if (framework::piecesName(pieces, verb, WordKind::Verb) &&
                std::find(verbs.begin(), verbs.end(), verb) == verbs.end()) {
                verbs.emplace_back(verb);
            }
            break;
        }
        case SpecRow::Option: {
            const framework::CommandSpecPartConstant& part = *PARTS[row.part];
            if (part.shortName != nullptr && part.shortName[0] != '\0' &&
                framework::piecesName(pieces, part.shortName, WordKind::Dashed)) {
                return true;
            }
            if (framework::piecesName(pieces, part.name, WordKind::Dashed)) {
                return true;
            }
            break;
        }
        case SpecRow::Target:
            if (framework::piecesName(pieces, PARTS[row.part]->name, WordKind::Dashed)) {
                return true;
            }
            break;
        case SpecRow::Property:
            if (anyEqual && framework::piecesName(pieces, text(row.key), WordKind::Property)) {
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

std::unique_ptr<framework::ErrorResult> SSDFeature::receiveResponse(uint64_t handle, std::string& reply,
                                                                    zelt::core::Status& status) {
    CLI_TRACE_SCOPE(UNIT);
    // The bridge's protocol with the feature's own entry; its status check is the reply
    // operations' one, so the excluded properties change nothing here.
    ParsedReply received{reply, nullptr};
    std::unique_ptr<framework::ErrorResult> result = ZeltInterface::receiveWith(receiveEntry, handle, received, status);
    reply = std::move(received.text);
    return result;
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

} // namespace cli::ssd
