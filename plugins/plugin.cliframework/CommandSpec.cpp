/*
 * Builds command specifications and searches lists of them. Every part constructor ends in the
 * full base constructor, and the derived ones then set the token kind, which survives when
 * CommandSpec stores the part as a plain CommandSpecPart. Part lists match names ignoring case,
 * while lists of specifications compare by object or by id. The standard words and parts at the
 * end are shared constants from which specifications can be put together.
 */
#include "plugins/plugin.cliframework/CommandSpec.h"

#include "zelt/core/Strings.h"

namespace plugin::cli {

using zelt::core::Strings;

// The short form: the part accepts a value and its alias is empty.
CommandSpecPart::CommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                                 const std::string& help)
    : CommandSpecPart(name, required, value, valueRequired, help, false, std::string()) {}

// The kind starts as UNKNOWN, and a part made directly from this class, such as SOURCE, keeps it.
CommandSpecPart::CommandSpecPart(const std::string& name, bool required, const std::string& value, bool valueRequired,
                                 const std::string& help, bool noValue, const std::string& alias)
    : token(std::string(), UNKNOWN), name(name), alias(alias), required(required), value(value),
      valueRequired(valueRequired), noValue(noValue), help(help) {}

CommandSpecPart::~CommandSpecPart() = default;

OptionCommandSpecPart::OptionCommandSpecPart(const std::string& name, bool required, const std::string& value,
                                             bool valueRequired, const std::string& help, bool noValue,
                                             const std::string& alias)
    : CommandSpecPart(name, required, value, valueRequired, help, noValue, alias) {
    // Replaces the UNKNOWN set by the base constructor. The two shorter constructors delegate to
    // this one, so they get the kind as well.
    token = Token(std::string(), Option);
}

OptionCommandSpecPart::OptionCommandSpecPart(const std::string& name, bool required, const std::string& value,
                                             bool valueRequired, const std::string& help, bool noValue)
    : OptionCommandSpecPart(name, required, value, valueRequired, help, noValue, std::string()) {}

OptionCommandSpecPart::OptionCommandSpecPart(const std::string& name, bool required, const std::string& value,
                                             bool valueRequired, const std::string& help)
    : OptionCommandSpecPart(name, required, value, valueRequired, help, false, std::string()) {}

OptionCommandSpecPart::~OptionCommandSpecPart() = default;

// With no parameters for noValue and alias, a target accepts a value and has an empty alias.
TargetCommandSpecPart::TargetCommandSpecPart(const std::string& name, bool required, const std::string& value,
                                             bool valueRequired, const std::string& help)
    : CommandSpecPart(name, required, value, valueRequired, help, false, std::string()) {
    token = Token(std::string(), Target);
}

TargetCommandSpecPart::~TargetCommandSpecPart() = default;

PropertyCommandSpecPart::PropertyCommandSpecPart(const std::string& name, bool required, const std::string& value,
                                                 bool valueRequired, const std::string& help)
    : CommandSpecPart(name, required, value, valueRequired, help, false, std::string()) {
    token = Token(std::string(), Property);
}

PropertyCommandSpecPart::~PropertyCommandSpecPart() = default;

CommandSpecPartList::~CommandSpecPartList() = default;

// Order is that of first appearance: adding "-all", "-force" and then "-ALL" leaves two parts,
// "-ALL" followed by "-force".
void CommandSpecPartList::add(const std::shared_ptr<CommandSpecPart>& part) {
    for (auto& entry : parts)
        if (Strings::equals(entry->getName(), part->getName(), true)) {
            entry = part;
            return;
        }
    parts.push_back(part);
}

// Only names are compared, not aliases: "-ALL" finds the part named "-all", but its alias "-a"
// does not. The pointer returned shares the listed part.
std::shared_ptr<CommandSpecPart> CommandSpecPartList::get(const std::string& name) const {
    for (const auto& part : parts)
        if (Strings::equals(part->getName(), name, true)) return part;
    return {};
}

CommandSpec::CommandSpec(int32_t id, const std::string& name, const std::string& verb, const std::string& help)
    : id(id), name(name), help(help), verb(verb) {}

// Copying into the base class cuts off the derived type, but loses no data, because the derived
// classes add no fields. The list owns its copy, so a standard constant can be added to many
// specifications.
void CommandSpec::addOption(const CommandSpecPart& part) { options.add(std::make_shared<CommandSpecPart>(part)); }
void CommandSpec::addTarget(const CommandSpecPart& part) { targets.add(std::make_shared<CommandSpecPart>(part)); }
void CommandSpec::addProperty(const CommandSpecPart& part) { properties.add(std::make_shared<CommandSpecPart>(part)); }

// noValue is fixed at false here, so an option that refuses a value, such as FORCE, has to be
// added as a ready-made part.
void CommandSpec::addOption(const std::string& name, bool required, const std::string& value, bool valueRequired,
                            const std::string& help, const std::string& alias) {
    addOption(OptionCommandSpecPart(name, required, value, valueRequired, help, false, alias));
}

void CommandSpec::addTarget(const std::string& name, bool required, const std::string& value, bool valueRequired,
                            const std::string& help) {
    addTarget(TargetCommandSpecPart(name, required, value, valueRequired, help));
}

void CommandSpec::addProperty(const std::string& name, bool required, const std::string& value, bool valueRequired,
                              const std::string& help) {
    addProperty(PropertyCommandSpecPart(name, required, value, valueRequired, help));
}

// Compares pointers, not ids: two separate specifications with the same id are both kept.
void appendUnique(CommandSpecList& list, const std::shared_ptr<CommandSpec>& spec) {
    for (const auto& entry : list)
        if (entry == spec) return;
    list.push_back(spec);
}

void appendAllUnique(CommandSpecList& list, const CommandSpecList& other) {
    for (const auto& spec : other) appendUnique(list, spec);
}

bool containsId(const CommandSpecList& list, int32_t id) { return findById(list, id) != nullptr; }

// Nothing in these lists keeps ids unique; when several entries share one, the first in list order
// is returned.
std::shared_ptr<CommandSpec> findById(const CommandSpecList& list, int32_t id) {
    for (const auto& spec : list)
        if (spec->getId() == id) return spec;
    return {};
}

namespace {

// Stops at the first specification that passes, and gives false for an empty list. Entries are
// dereferenced, so none may be null.
template <class Test>
bool anyHas(const CommandSpecList& list, Test test) {
    for (const auto& spec : list)
        if (test(*spec)) return true;
    return false;
}

// Keeps the order of the input and shares its specifications. A pointer listed twice in the input
// comes out once.
template <class Test>
CommandSpecList with(const CommandSpecList& list, Test test) {
    CommandSpecList found;
    for (const auto& spec : list)
        if (test(*spec)) appendUnique(found, spec);
    return found;
}

} // namespace

// The lambdas from here on hold name by reference, which is enough because the search is over
// before the function returns. A part counts whether it is required or optional.
bool anyHasOption(const CommandSpecList& list, const std::string& name) {
    return anyHas(list, [&](const CommandSpec& s) { return s.hasOption(name); });
}
bool anyHasTarget(const CommandSpecList& list, const std::string& name) {
    return anyHas(list, [&](const CommandSpec& s) { return s.hasTarget(name); });
}
bool anyHasProperty(const CommandSpecList& list, const std::string& name) {
    return anyHas(list, [&](const CommandSpec& s) { return s.hasProperty(name); });
}
CommandSpecList withOption(const CommandSpecList& list, const std::string& name) {
    return with(list, [&](const CommandSpec& s) { return s.hasOption(name); });
}
CommandSpecList withTarget(const CommandSpecList& list, const std::string& name) {
    return with(list, [&](const CommandSpec& s) { return s.hasTarget(name); });
}
CommandSpecList withProperty(const CommandSpecList& list, const std::string& name) {
    return with(list, [&](const CommandSpec& s) { return s.hasProperty(name); });
}

namespace standard {

// These objects are built while the program starts, in no fixed order relative to other units, so
// a static initialiser elsewhere must not rely on them.
const std::string VERB_SHOW = "show", VERB_START = "start", VERB_CREATE = "create", VERB_DUMP = "dump",
                  VERB_SET = "set", VERB_LOAD = "load", VERB_DELETE = "delete", VERB_HELP = "help",
                  VERB_VERSION = "version", VERB_RESET = "reset", VERB_UPDATE = "update";
const std::string OUTPUT_TEXT = "text", OUTPUT_XML = "xml", OUTPUT_JSON = "json", OUTPUT_CSV = "csv";
const std::string NO_RESULTS = "No results";

// After the help text come noValue and the alias: true means that the option refuses a value, and
// "-a" is its short form.
const OptionCommandSpecPart ALL("-all", false, "", false, "Display all possible attributes.", true, "-a");
// The last false is noValue, so a value is accepted; this constructor leaves the alias empty.
const OptionCommandSpecPart DISPLAY("-display", false, "Property1,...", true, "Specify which attributes are displayed.",
                                    false);
const OptionCommandSpecPart FORCE("-force", false, "", false, "Force the operation", true, "-f");
const OptionCommandSpecPart OUTPUT("-output", false, "text|json", true,
                                   "Change the output format. One of \"text\", or \"json\".", false);
const OptionCommandSpecPart HELP("-help", false, "", false, "Display help for the command.", true, "-h");
// These four are plain base parts of kind UNKNOWN, so only the list they are added to tells
// whether they serve as option, target or property.
const CommandSpecPart SOURCE("-source", false, "path", true, "Path to the source file.");
// Has the same name as SOURCE, so if both are added to one list, the later replaces the earlier.
const CommandSpecPart SOURCE_REQUIRED("-source", true, "path", true, "Path to the source file.");
const CommandSpecPart DESTINATION("-destination", false, "path", true, "Path to the destination file.");
const CommandSpecPart DESTINATION_REQUIRED("-destination", true, "path", true, "Path to the destination file.");
// The kind stays Option whichever list the part is added to. A value is accepted but not required,
// and resolveDriveTarget selects no drive when it is empty.
const OptionCommandSpecPart SSD("-ssd", false, "SSD identifier", false,
                                "Device index, serial number, or physical path.");
const OptionCommandSpecPart SSD_REQUIRED("-ssd", true, "SSD identifier", false,
                                         "Device index, serial number, or physical path.");
const OptionCommandSpecPart NAMESPACE("-namespace", false, "Namespace", false, "Namespace value.");
// Property names have no leading dash, unlike the names of the other standard parts.
const PropertyCommandSpecPart VERB("Verb", false, "verb", true, "Commands with verb to show help on.");
const PropertyCommandSpecPart NAME("Name", false, "name", true, "Commands to show help on.");

} // namespace standard

} // namespace plugin::cli
