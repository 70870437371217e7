/*
 * Serves help in two ways through one run method: the instance registered here lists the commands
 * that the framework knows, while an instance built from one command's specification explains that
 * command. The verb of the parsed line picks the way. The registration object also yields the
 * framework reference, through which run reads the commands and the program name.
 */
#include "zelt/interfaces/cli/cliframework/HelpFeature.h"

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
// Must stay below the registration it reads from: the statics of one unit are initialised in the
// order in which they are written.
Framework& unitFramework = registration.framework;

} // namespace

HelpFeature::HelpFeature() : featureName("Help") {}

HelpFeature::HelpFeature(const CommandSpec& command) : spec(command) { CLI_TRACE_SCOPE(UNIT); }

HelpFeature::~HelpFeature() = default;

void HelpFeature::getPaths(std::vector<CommandSpec>& paths) {
    CLI_TRACE_SCOPE(UNIT);
    CommandSpec help(0, "Help", VERB_HELP, HELP_COMMAND_DESCRIPTION);
    // These two properties come back in the parsed line, where listCommands reads them as its name
    // and verb filters.
    help.addProperty(PROPERTY_NAME);
    help.addProperty(PROPERTY_VERB);
    paths.push_back(std::move(help));
}

bool HelpFeature::matchCommandName(std::string filter, std::string name) const {
    CLI_TRACE_SCOPE(UNIT);
    return commandNameMatches(filter, name);
}

std::unique_ptr<ResultBase> HelpFeature::run(const CommandSpec& /*spec*/, ParsedCommand& parsed) {
    CLI_TRACE_SCOPE(UNIT);
    // Any verb but the help command's own means help on the one command this feature holds.
    if (parsed.verb != VERB_HELP) {
        return helpOnCommand(spec, unitFramework.programName);
    }
    // The list is built anew on each call, so it follows the features registered at that moment.
    return listCommands(unitFramework.buildCommands(), parsed, unitFramework.programName);
}

} // namespace cli::framework
