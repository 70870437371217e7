/*
 * Presents the plug-in commands to the built-in framework by translating each specification into
 * that framework's own type once, at construction. The listing methods hand out copies of this
 * converted list, with or without the help texts, and mayConcern compares the pieces of a command
 * line with it. Commands registered later do not appear in an existing adapter. run executes
 * nothing and answers with a not-implemented result.
 */
#include "plugins/plugin.cliframework/PluginHelpFeatureAdapter.h"

#include <algorithm>

#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"

namespace plugin::cli {

namespace fw = ::cli::framework;

namespace {

const char* const FEATURE_TEXT = "Plugin syntax and help feature.";

fw::CommandSpec convert(const CommandSpec& spec) {
    fw::CommandSpec result(spec.getId(), spec.getName(), spec.getVerb(), spec.getHelp());
    // Only options carry an alias over; targets and properties are added without one.
    for (const auto& part : spec.getOptions())
        result.addOption(part->getName(), part->isRequired(), part->getValue(), part->isValueRequired(),
                         part->getHelp(), part->getAlias());
    for (const auto& part : spec.getTargets())
        result.addTarget(part->getName(), part->isRequired(), part->getValue(), part->isValueRequired(),
                         part->getHelp());
    for (const auto& part : spec.getProperties())
        result.addProperty(part->getName(), part->isRequired(), part->getValue(), part->isValueRequired(),
                           part->getHelp());
    return result;
}

} // namespace

// The registry must already hold the plug-ins' commands at this point, or the list stays without
// them.
PluginHelpFeatureAdapter::PluginHelpFeatureAdapter()
    : PluginHelpFeatureAdapter(FeatureRegistry::getInstance().getCommandSpecs()) {}

PluginHelpFeatureAdapter::PluginHelpFeatureAdapter(const CommandSpecList& specs) {
    converted.reserve(specs.size());
    for (const auto& spec : specs) {
        if (spec->getName() == "Help") continue; // exact: a plug-in's own help command is not shown
        converted.push_back(convert(*spec));
    }
}

PluginHelpFeatureAdapter::~PluginHelpFeatureAdapter() = default;

std::unique_ptr<fw::ResultBase> PluginHelpFeatureAdapter::run(const fw::CommandSpec& spec, fw::ParsedCommand&) {
    return std::make_unique<fw::NotImplementedErrorResult>(spec.id, FEATURE_TEXT);
}

void PluginHelpFeatureAdapter::getPaths(std::vector<fw::CommandSpec>& paths) {
    paths.insert(paths.end(), converted.begin(), converted.end());
}

void PluginHelpFeatureAdapter::getPathsWithoutHelpTexts(std::vector<fw::CommandSpec>& paths) {
    // The caller's vector may already hold entries of others, whose texts must stay. With three
    // entries in it, clearing starts at index 3. An index is kept because the insertion can
    // reallocate the vector and invalidate iterators.
    const size_t first = paths.size();
    getPaths(paths);
    for (auto it = paths.begin() + long(first); it != paths.end(); ++it) {
        // These are the caller's copies, so the converted list keeps its texts for later getPaths
        // calls.
        it->description.clear();
        for (auto* list : {&it->options, &it->targets, &it->properties})
            for (auto& part : *list) part.description.clear();
    }
}

bool PluginHelpFeatureAdapter::mayConcern(const std::vector<fw::LinePiece>& pieces, std::vector<std::string>& verbs) {
    using fw::WordKind;
    bool concerned = false;
    for (const fw::CommandSpec& spec : converted) {
        // A verb is added once, even when several commands share it or the caller's list already
        // had it. A verb match alone does not make the return value true.
        if (fw::piecesName(pieces, spec.verb, WordKind::Verb) &&
            std::find(verbs.begin(), verbs.end(), spec.verb) == verbs.end())
            verbs.push_back(spec.verb);
        // The names need no further look once one has matched, but the loop goes on so that the
        // verbs of the remaining commands are still collected.
        if (concerned) continue;
        // The short name is compared only when there is one, so an empty one never counts as a
        // match.
        for (const auto& part : spec.options)
            concerned = concerned || fw::piecesName(pieces, part.name, WordKind::Dashed) ||
                        (!part.shortName.empty() && fw::piecesName(pieces, part.shortName, WordKind::Dashed));
        for (const auto& part : spec.targets)
            concerned = concerned || fw::piecesName(pieces, part.name, WordKind::Dashed);
        for (const auto& part : spec.properties)
            concerned = concerned || fw::piecesName(pieces, part.name, WordKind::Property);
    }
    return concerned;
}

} // namespace plugin::cli
