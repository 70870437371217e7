/*
 * Answers a help command by filtering a list of command specifications and collecting the matches
 * in a HelpResult. run reads both filters through propertyValue and sorts a copy of the list with
 * compareCommandSpecs, which in turn ranks option names with compareNames. The list comes from the
 * constructor; getCommandSpecs describes the help command itself and does not touch it.
 */
#include "plugins/plugin.cliframework/HelpFeature.h"

#include <algorithm>
#include <cctype>

#include "plugins/plugin.cliframework/HelpResult.h"
#include "zelt/core/Strings.h"

namespace plugin::cli {

using zelt::core::Strings;

namespace {

const char* const HELP_TEXT =
    "Retrieve a list of supported commands. Filter the results by providing a specific verb or command "
    "name.By default, if the filter is specific enough to indicate a single command, detailed help will be "
    "displayed for that command.";

// An absent property and one with an empty value both come out as an empty string, which run takes
// as no filter.
std::string propertyValue(const Command& command, const std::string& name) {
    const auto part = command.getProperty(name);
    return part ? part->getValue() : std::string();
}

// <0 when a's name sorts first, >0 when b's does, 0 when equal.
int compareNames(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // The unsigned cast keeps tolower defined for bytes above 127; the signed one then makes
        // such bytes negative, so they rank below ASCII and come later.
        const auto l = static_cast<signed char>(std::tolower(static_cast<unsigned char>(a[i])));
        const auto r = static_cast<signed char>(std::tolower(static_cast<unsigned char>(b[i])));
        if (l != r) return l > r ? -1 : 1; // letters run from z to a
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

HelpFeature::HelpFeature() : FeatureBase("Help") {}
HelpFeature::HelpFeature(const CommandSpecList& specs) : FeatureBase("Help"), specs(specs) {}
HelpFeature::HelpFeature(const std::shared_ptr<CommandSpec>& spec) : FeatureBase("Help"), specs{spec} {}
HelpFeature::~HelpFeature() = default;

CommandSpecList HelpFeature::getCommandSpecs() {
    auto spec = std::make_shared<CommandSpec>(0, "Help", standard::VERB_HELP, HELP_TEXT);
    spec->addProperty(standard::NAME);
    spec->addProperty(standard::VERB);
    return {spec};
}

std::shared_ptr<ResultBase> HelpFeature::run(int32_t, Command& command) {
    auto result = std::make_shared<HelpResult>();
    const std::string verb = propertyValue(command, standard::VERB.getName());
    const std::string name = propertyValue(command, standard::NAME.getName());
    CommandSpecList sorted = specs;
    // Stable, so specifications with the same option names keep their given order; the member list
    // itself is not reordered.
    std::stable_sort(sorted.begin(), sorted.end(), compareCommandSpecs);
    for (const auto& spec : sorted) {
        if (!spec->hasOption(standard::HELP.getName())) continue;
        // The verb must match as a whole, while the name filter below is met by a part of the
        // name.
        if (!verb.empty() && !Strings::equals(spec->getVerb(), verb, true)) continue;
        if (!name.empty() && !Strings::contains(spec->getName(), name, true)) continue;
        result->addCommandSpec(spec);
    }
    return result;
}

bool compareCommandSpecs(const std::shared_ptr<CommandSpec>& a, const std::shared_ptr<CommandSpec>& b) {
    const CommandSpecPartList& left = a->getOptions();
    const CommandSpecPartList& right = b->getOptions();
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        // Options are compared by position: -version against -help is decided at v and h, and the
        // list with -version comes first.
        const int order = compareNames(left.at(i)->getName(), right.at(i)->getName());
        if (order != 0) return order < 0;
    }
    return left.size() < right.size();
}

} // namespace plugin::cli
