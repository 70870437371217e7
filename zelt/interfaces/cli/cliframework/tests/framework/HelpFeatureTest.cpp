/*
 * Tests the two ways the help feature answers: the verb "help" lists registered commands through
 * the verb and name filters, and any other verb shows the one command the feature was built with.
 * The fixture registers a set of commands with overlapping names, and each table row gives the
 * filter properties and the listing expected from them. Listings are read back from the XML of the
 * result and reduced to a line of names. The remaining tests cover the spec of the help command
 * and its name matching.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/HelpFeature.h"
#include "zelt/interfaces/cli/cliframework/HelpResult.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

// withHelp set to false gives a command that no listing may show, whatever the filters are.
CommandSpec command(int id, const std::string& name, const std::string& verb, bool withHelp = true) {
    CommandSpec spec(id, name, verb, "");
    if (withHelp) {
        spec.addOption(OPTION_HELP);
    }
    return spec;
}

// The names of the listed commands, in order, then "+full" when showFull is set.
std::string listed(ResultBase& result) {
    // The cast is to a reference, so any other kind of result throws std::bad_cast and fails the
    // test instead of being read as an empty list.
    auto& help = dynamic_cast<HelpResult&>(result);
    const std::string xml = help.outputXml();
    const std::string lead = "<Command Name=\"";
    std::string names;
    for (std::size_t at = xml.find(lead); at != std::string::npos; at = xml.find(lead, at)) {
        // Moves past the lead so that the name runs from here to the next quote, and so that the
        // next search cannot find the same element again.
        at += lead.size();
        names += (names.empty() ? "" : ",") + xml.substr(at, xml.find('"', at) - at);
    }
    return names + (help.getShowFull() ? " +full" : "");
}

class HelpCommandTest : public ::testing::Test {
protected:
    // The names are chosen to collide: "SetDrive" and "setdrive" differ only in case, and "Smart"
    // is contained in "BigSmart" and "ShowDriveSmart". They are registered out of name order, so a
    // sorted listing cannot come about by accident.
    HelpCommandTest()
        : feature({command(1, "Version", "version"), command(2, "ShowDrive", "show"),
                   command(3, "ShowDriveSmart", "show"), command(4, "SetDrive", "set"), command(5, "setdrive", "set"),
                   command(6, "NoHelpCommand", "show", false), command(7, "DumpDrive", "DUMP"),
                   command(8, "Smart", "show"), command(9, "BigSmart", "show")}),
          registration("HelpFeatureTestCommands", &feature) {}

    std::string run(const std::map<std::string, std::string>& properties) {
        ParsedCommand parsed;
        parsed.verb = "help";
        parsed.properties = properties;
        // Built without a command of its own; the commands it lists come from the shared registry,
        // which is why the fixture has to be registered.
        HelpFeature help;
        const std::unique_ptr<ResultBase> result = help.run(CommandSpec(), parsed);
        return listed(*result);
    }

    // Must stay ahead of the registration, which stores its address and has to be destroyed first.
    RecordingFeature feature;
    ScopedRegistration registration;
};

struct FilterCase {
    const char* title;
    std::map<std::string, std::string> properties;
    const char* listed;
};

// Combines the command fixture with table parameters, so the commands are registered anew for each
// row.
class HelpCommandFilters : public HelpCommandTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(HelpCommandFilters, Lists) {
    // If the name were already taken, the listing would come from other commands and the
    // comparison would mislead, so the test stops here.
    ASSERT_TRUE(registration.registered);
    EXPECT_EQ(run(GetParam().properties), GetParam().listed);
}

// The name filter accepts any name that contains the text, but an exact match ignoring case
// replaces what was collected. For "smart", BigSmart and ShowDriveSmart are met first and then
// dropped for Smart. A single command left by containment is shown in full, as with "drivesm",
// while one chosen by exact name is not. The verb filter applies first, so "show" with "setdrive"
// lists nothing.
const FilterCase FILTER_CASES[] = {
    {"EverythingWithHelpInNameOrder",
     {},
     "BigSmart,DumpDrive,SetDrive,setdrive,ShowDrive,ShowDriveSmart,Smart,Version"},
    {"EmptyFiltersFilterNothing",
     {{"verb", ""}, {"Name", ""}},
     "BigSmart,DumpDrive,SetDrive,setdrive,ShowDrive,ShowDriveSmart,Smart,Version"},
    {"VerbIgnoringCase", {{"verb", "SHOW"}}, "BigSmart,ShowDrive,ShowDriveSmart,Smart"},
    {"VerbOfOneCommand", {{"verb", "dump"}}, "DumpDrive +full"},
    {"VerbIsMatchedWhole", {{"verb", "sho"}}, ""},
    {"VerbOfNoCommand", {{"verb", "reset"}}, ""},
    {"NameContained", {{"Name", "DRIVE"}}, "DumpDrive,SetDrive,setdrive,ShowDrive,ShowDriveSmart"},
    {"NameContainedInOne", {{"Name", "drivesm"}}, "ShowDriveSmart +full"},
    {"ExactNameAloneEvenAfterOthers", {{"Name", "smart"}}, "Smart"},
    {"ExactNamePicksTheFirstOfEqualNames", {{"Name", "SETDRIVE"}}, "SetDrive"},
    {"CommandWithoutHelpNeverListed", {{"Name", "NoHelpCommand"}}, ""},
    {"BothFiltersCombine", {{"verb", "show"}, {"Name", "drive"}}, "ShowDrive,ShowDriveSmart"},
    {"ExactNameMustPassTheVerbFilter", {{"verb", "show"}, {"Name", "setdrive"}}, ""},
    {"FilterKeysAreExact",
     {{"name", "Smart"}, {"Verb", "show"}},
     "BigSmart,DumpDrive,SetDrive,setdrive,ShowDrive,ShowDriveSmart,Smart,Version"},
};

INSTANTIATE_TEST_SUITE_P(HelpFeature, HelpCommandFilters, ::testing::ValuesIn(FILTER_CASES),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.title; });

TEST(HelpOnOneCommand, HoldsItsSpecWhateverTheParsedCommandSays) {
    const HelpFeature help(command(4, "SetDrive", "set"));
    ParsedCommand parsed;
    parsed.verb = "set";
    parsed.properties = {{"Name", "Version"}};
    // run is not const, so it is called on a copy, which also shows that a copy keeps the held
    // command.
    HelpFeature copy = help;
    EXPECT_EQ(listed(*copy.run(CommandSpec(), parsed)), "SetDrive +full");

    parsed.verb = "Help"; // only the exact verb "help" lists
    EXPECT_EQ(listed(*copy.run(CommandSpec(), parsed)), "SetDrive +full");

    parsed.verb = "help";
    parsed.properties = {{"Name", "Nothing such"}};
    // With the exact verb "help" neither the held command nor the spec passed in is used; only the
    // filters count, and no registered name contains this text.
    EXPECT_EQ(listed(*copy.run(command(4, "SetDrive", "set"), parsed)), "");
}

TEST(HelpCommandSpec, AppendedWithoutClearingTheList) {
    std::vector<CommandSpec> paths{CommandSpec(9, "Other", "x", "")};
    HelpFeature().getPaths(paths);
    ASSERT_EQ(paths.size(), 2u);
    const CommandSpec& help = paths[1];
    EXPECT_EQ(help.id, 0);
    EXPECT_EQ(help.name, "Help");
    EXPECT_EQ(help.verb, "help");
    // Having no "-help" option is also why the Help command is absent from its own listings.
    EXPECT_TRUE(help.options.empty());
    EXPECT_TRUE(help.targets.empty());
    ASSERT_EQ(help.properties.size(), 2u);
    EXPECT_EQ(help.properties[0].name, "Name");
    EXPECT_EQ(help.properties[1].name, "verb");
    // Square brackets mark both properties as optional, so "help" alone is a complete command
    // line.
    EXPECT_EQ(help.asStr(), "help [Name = (name)] [verb = (verb)]");
}

// The wanted text comes first and the command name second. Empty text is contained in any name,
// even an empty one, which fits an empty filter letting everything through.
TEST(HelpMatchCommandName, ContainsIgnoringCase) {
    const HelpFeature help;
    EXPECT_TRUE(help.matchCommandName("DRIVE", "ShowDriveSmart"));
    EXPECT_TRUE(help.matchCommandName("", "x"));
    EXPECT_TRUE(help.matchCommandName("", ""));
    EXPECT_FALSE(help.matchCommandName("smarts", "ShowDriveSmart"));
    EXPECT_FALSE(help.matchCommandName("x", ""));
}

} // namespace
