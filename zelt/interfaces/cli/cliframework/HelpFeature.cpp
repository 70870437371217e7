#include "zelt/interfaces/cli/cliframework/HelpFeature.h"

#include <algorithm>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/FeatureRegistration.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/HelpResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {

const char* const UNIT = "zelt/interfaces/cli/cliframework/HelpFeature";

const char* const HELP_COMMAND_DESCRIPTION =
    "Retrieve a list of supported commands. Filter the results by providing a specific verb or command "
    "name. By default, if the filter is specific enough to indicate a single command, detailed help will "
    "be displayed for that command.";

// Registered before main runs, in the order that FeatureRegistration states.
FeatureRegistration<HelpFeature> registration("HelpFeature");
Framework& unitFramework = registration.framework;

} // namespace

HelpFeature::HelpFeature() : featureName("Help") {}

HelpFeature::HelpFeature(const CommandSpec& command) : spec(command) {
    CLI_TRACE_SCOPE(UNIT);
}

HelpFeature::~HelpFeature() = default;

void HelpFeature::getPaths(std::vector<CommandSpec>& paths) {
    CLI_TRACE_SCOPE(UNIT);
    CommandSpec help(0, "Help", VERB_HELP, HELP_COMMAND_DESCRIPTION);
    help.addProperty(PROPERTY_NAME);
    help.addProperty(PROPERTY_VERB);
    paths.push_back(std::move(help));
}

bool HelpFeature::matchCommandName(std::string filter, std::string name) const {
    CLI_TRACE_SCOPE(UNIT);
    return toLower(name).find(toLower(filter)) != std::string::npos;
}

std::unique_ptr<ResultBase> HelpFeature::run(const CommandSpec& /*spec*/, ParsedCommand& parsed) {
    CLI_TRACE_SCOPE(UNIT);
    auto result = std::make_unique<HelpResult>();
    // Any verb but the help command's own means help on the one command this feature holds.
    if (parsed.verb != VERB_HELP) {
        result->push_back(spec);
        result->setShowFull(true);
        return result;
    }
    const std::string verbFilter = toLower(valueOf(PROPERTY_VERB.name, parsed.properties));
    const std::string nameFilter = toLower(valueOf(PROPERTY_NAME.name, parsed.properties));

    std::vector<CommandEntry> commands = unitFramework.buildCommands();
    if (commands.size() >= 2) {
        std::stable_sort(commands.begin(), commands.end(), compareCommandNames);
    }
    for (const CommandEntry& entry : commands) {
        const CommandSpec& command = entry.spec;
        if (!verbFilter.empty() && toLower(command.verb) != verbFilter) {
            continue;
        }
        if (!nameFilter.empty() && !matchCommandName(nameFilter, command.name)) {
            continue;
        }
        if (!command.hasHelpOption()) {
            continue;
        }
        // A name given exactly picks that command alone.
        if (!nameFilter.empty() && toLower(command.name) == nameFilter) {
            auto exact = std::make_unique<HelpResult>();
            exact->push_back(command);
            return exact;
        }
        result->push_back(command);
    }
    if (result->getCount() == 1) {
        result->setShowFull(true);
    }
    return result;
}

} // namespace cli::framework
