/*
 * Tests the command framework from registration to execution through its one shared instance. The
 * registry tests check how features are named, ordered and expanded into commands; the helper
 * tests check tokenizing, help detection and the filtering of incomplete commands in isolation;
 * the execution tests send whole command lines through all of it and inspect the result, the
 * recording feature and the trace. Since the registry and the trace log outlive a single test,
 * registrations are undone by scoped objects and trace channels are detached by hand. Several
 * expectations compare complete command lists, so a leftover registration would break them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "zelt/core/tests/OwnProcess.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/HelpFeature.h"
#include "zelt/interfaces/cli/cliframework/HelpResult.h"
#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

Framework& framework() { return Framework::getInstance(); }

// Joins the command names in list order, as in "A1,A2,B1", so one string comparison checks both
// content and order.
std::string names(const std::vector<CommandEntry>& entries) {
    std::string text;
    for (const CommandEntry& entry : entries) {
        text += (text.empty() ? "" : ",") + entry.spec.name;
    }
    return text;
}

// ---- Registry ---------------------------------------------------------------------------

TEST(FrameworkRegistry, HelpFeatureRegistersItselfBeforeMain) {
    // Nothing in this test registers the help feature, so finding its command shows that it was
    // added during static initialisation.
    EXPECT_NE(names(framework().buildCommands()).find("Help"), std::string::npos);
}

// A taken name and a null feature are both refused with false, and neither attempt changes the
// registry.
TEST(FrameworkRegistry, AFirstRegistrationKeepsItsName) {
    RecordingFeature first({CommandSpec(1, "First", "first", "")});
    RecordingFeature second({CommandSpec(2, "Second", "second", "")});
    // Declared after the features it refers to, so it is destroyed first and the registry never
    // holds a pointer to a dead feature.
    ScopedRegistration registration("RegistryTest", &first);
    ASSERT_TRUE(registration.registered);
    EXPECT_FALSE(framework().addFeature("RegistryTest", &second));
    EXPECT_FALSE(framework().addFeature("NullFeature", nullptr));

    ScopedRegistration otherCase("registrytest", &second); // another name: case matters
    EXPECT_TRUE(otherCase.registered);
    const std::string listed = names(framework().buildCommands());
    EXPECT_NE(listed.find("First"), std::string::npos);
    EXPECT_NE(listed.find("Second"), std::string::npos);
    EXPECT_EQ(listed.find("NullFeature"), std::string::npos);

    // Removing an unknown name is a no-op: the command list stays identical.
    framework().removeFeature("NotRegistered");
    EXPECT_EQ(names(framework().buildCommands()), listed);
}

// The order comes from the registered feature names, not from the command names. Uppercase letters
// sort before lowercase ones in byte order, so "a" comes after "HelpFeature". Within one feature
// the commands keep the order in which getPaths added them.
TEST(FrameworkRegistry, CommandsGroupedByFeatureInByteOrderOfNames) {
    RecordingFeature upperA({CommandSpec(1, "A1", "a", ""), CommandSpec(2, "A2", "a", "")});
    RecordingFeature upperB({CommandSpec(3, "B1", "b", "")});
    RecordingFeature lowerA({CommandSpec(4, "a1", "a", "")});
    // Registered in an order that differs from the expected one, so insertion order cannot produce
    // the expected list.
    ScopedRegistration b("B", &upperB);
    ScopedRegistration a("a", &lowerA);
    ScopedRegistration upper("A", &upperA);
    // "HelpFeature" sorts between "B" and "a".
    const std::vector<CommandEntry> commands = framework().buildCommands();
    EXPECT_EQ(names(commands), "A1,A2,B1,Help,a1");
    // Each entry carries the feature that supplied it, which is how execution later finds the
    // feature to run.
    EXPECT_EQ(commands[0].feature, &upperA);
    EXPECT_EQ(commands[2].feature, &upperB);
    EXPECT_EQ(commands[4].feature, &lowerA);
}

// buildCommands appends the standard "-output" part only where a command has none of its own.
// "Csv" keeps its longer word list, while "Plain" gets the standard one after "-force".
TEST(FrameworkRegistry, EveryCommandAcceptsOutputAndOwnOutputPartsStay) {
    CommandSpec csv(1, "Csv", "dump", "");
    csv.addOption(OPTION_OUTPUT_CSV);
    CommandSpec plain(2, "Plain", "dump", "");
    plain.addOption(OPTION_FORCE);
    RecordingFeature feature({csv, plain});
    ScopedRegistration registration("OutputTest", &feature);
    for (const CommandEntry& entry : framework().buildCommands()) {
        ASSERT_FALSE(entry.spec.options.empty()) << entry.spec.name;
        // Looking at the last option is enough here: a second "-output" appended to "Csv" would
        // show the list without csv and fail the comparison.
        const CommandSpecPart& output = entry.spec.options.back();
        EXPECT_EQ(output.name, "-output");
        EXPECT_EQ(output.values, entry.spec.name == "Csv" ? "text|nvmxml|json|csv" : "text|nvmxml|json");
    }
    // The feature's own command specifications are not changed.
    EXPECT_EQ(feature.specs[1].options.size(), 1u);
}

// In a process of its own: the cleared registry loses the registrations of the program's units.
ZELT_TEST_IN_OWN_PROCESS(FrameworkRegistry, ClearingLeavesTheFeaturesAlive) {
    // Clearing drops the registry's entries without deleting the features, which it does not own.
    // This feature is a local object, so it must be taken out again before the test ends.
    RecordingFeature feature({CommandSpec(1, "Kept", "kept", "")});
    framework().addFeature("ClearTest", &feature);
    framework().clearFeatureList();
    EXPECT_TRUE(framework().buildCommands().empty());
    // The feature object is untouched and can register again; so does a help feature.
    static HelpFeature replacementHelp;
    // The replacement is static because it stays registered after the test body returns, so a
    // local object would leave a dangling pointer.
    EXPECT_TRUE(framework().addFeature("HelpFeature", &replacementHelp));
    EXPECT_TRUE(framework().addFeature("ClearTest", &feature));
    // "ClearTest" sorts before "HelpFeature", so Kept comes first although Help was registered
    // first.
    EXPECT_EQ(names(framework().buildCommands()), "Kept,Help");
    framework().removeFeature("ClearTest");
}

// One ordered pair of names and whether the first sorts strictly before the second.
struct NameOrderCase {
    const char* a;
    const char* b;
    bool aFirst;
};

// Sorting needs a strict order, so names that differ only in case must give false in both
// directions, as "Same" and "same" do. A prefix sorts before the longer name: "ab" before "abc".
// The byte 0xC3 must come after "z" (0x7A), which holds only if bytes are compared as unsigned
// values; as a signed char it would be negative and come first.
TEST(CompareCommandNames, StrictWeakOrderIgnoringCase) {
    const NameOrderCase cases[] = {
        {"abc", "ABD", true},    {"ABD", "abc", false}, {"ab", "abc", true},  {"abc", "ab", false},
        {"", "a", true},         {"a", "", false},      {"", "", false},      {"Same", "same", false},
        {"same", "Same", false}, {"z", "\xC3", true},   {"\xC3", "z", false}, {"a_", "A_", false},
    };
    for (const NameOrderCase& c : cases) {
        EXPECT_EQ(compareCommandNames(CommandEntry{CommandSpec(0, c.a, "", ""), nullptr},
                                      CommandEntry{CommandSpec(0, c.b, "", ""), nullptr}),
                  c.aFirst)
            << c.a << " / " << c.b;
    }
}

// Neither the uppercase spelling nor the short word counts as the help option; only a part named
// exactly "-help" does. This matters because the help listing and the potential commands of a
// parse error leave out commands without it.
TEST(HasHelpOption, OnlyTheExactName) {
    CommandSpec spec(1, "X", "show", "");
    EXPECT_FALSE(spec.hasHelpOption());
    spec.addOption(makePart("-HELP"));
    spec.addOption(makePart("-h"));
    EXPECT_FALSE(spec.hasHelpOption());
    spec.addOption(OPTION_HELP);
    EXPECT_TRUE(spec.hasHelpOption());
}

// ---- Execution helpers ------------------------------------------------------------------

TEST(ArgumentsContainHelp, WholeWordsInAnyCase) {
    const struct {
        std::vector<const char*> words;
        bool help;
    } cases[] = {
        {{"show", "-h"}, true},       {{"show", "-H"}, true}, {{"-HELP"}, true},        {{"show", "-help=x"}, false},
        {{"show", "-helpme"}, false}, {{"help"}, false},      {{"show", "--h"}, false}, {{}, false},
    };
    // The last case passes a count of 0 with the data pointer of an empty vector, which may be
    // null, so the count has to be tested before any word is read.
    for (const auto& c : cases) {
        EXPECT_EQ(argumentsContainHelp(static_cast<int>(c.words.size()), c.words.data()), c.help);
    }
    // The array does hold "-h", so false here shows that the count decides how many words are
    // looked at and that a negative count is treated as none.
    const char* words[] = {"-h"};
    EXPECT_FALSE(argumentsContainHelp(0, words));
    EXPECT_FALSE(argumentsContainHelp(-1, words));
}

// The blank follows each item instead of separating them, so non-empty text ends in one. The trace
// lines checked further down contain that trailing blank.
TEST(TokenArrayToString, WordsAndTokensEachEndInABlank) {
    const char* words[] = {"show", "-ssd", "1"};
    EXPECT_EQ(Framework::tokenArrayToString(3, words), "show -ssd 1 ");
    EXPECT_EQ(Framework::tokenArrayToString(0, words), "");
    EXPECT_EQ(Framework::tokenArrayToString({Token{"show", TokenType::Verb}, Token{",", TokenType::Comma}}),
              "show[Verb] ,[Comma] ");
    EXPECT_EQ(Framework::tokenArrayToString(std::vector<Token>{}), "");
}

TEST(FrameworkTokenize, OptionAliasesRewriteOptionTokensOnly) {
    std::map<std::string, std::string> aliases;
    optionAliases(aliases);
    // The long "-help" and "-output" map to themselves, while the other long names have no entry.
    // Comparing the whole map makes an added or dropped alias fail here.
    EXPECT_EQ(aliases, (std::map<std::string, std::string>{{"-a", "-all"},
                                                           {"-d", "-display"},
                                                           {"-w", "-wait"},
                                                           {"-f", "-force"},
                                                           {"-h", "-help"},
                                                           {"-help", "-help"},
                                                           {"-o", "-output"},
                                                           {"-output", "-output"},
                                                           {"-x", "-examine"}}));

    // Options named like the short words themselves: the lexer keeps their names, the alias
    // table rewrites them.
    CommandSpec spec(1, "Odd", "odd", "");
    // "-w" and "-x" are declared as option names so that the lexer accepts them as options. "-Q"
    // has no alias and must come out unchanged.
    spec.addOption(makePart("-w"));
    spec.addOption(makePart("-x"));
    spec.addOption(makePart("-Q"));
    const std::vector<CommandEntry> commands{CommandEntry{spec, nullptr}};
    const char* words[] = {"odd", "-w", "-x", "-Q"};
    EXPECT_EQ(Framework::tokenArrayToString(framework().tokenize(4, words, commands)),
              "odd[Verb] -wait[Option] -examine[Option] -Q[Option] ");
}

// A command is dropped as soon as one required part of the examined kind has not been given.
// "Missing" has "-ssd" but lacks "-smart", so it goes; "Optional" was given nothing but requires
// nothing, so it stays.
TEST(FilterIncompleteCommands, DropsCommandsMissingARequiredPartOfOneKind) {
    CommandSpec complete(1, "Complete", "show", "");
    complete.addTarget(makePart("-ssd", true));
    complete.targets[0].given = true;
    CommandSpec missing(2, "Missing", "show", "");
    missing.addTarget(makePart("-ssd", true));
    missing.addTarget(makePart("-smart", true));
    missing.targets[0].given = true;
    CommandSpec optional(3, "Optional", "show", "");
    optional.addTarget(makePart("-ssd", false));
    CommandSpec alsoMissing(4, "AlsoMissing", "show", "");
    alsoMissing.addTarget(makePart("-log", true));

    std::vector<CommandEntry> candidates{
        {complete, nullptr}, {missing, nullptr}, {optional, nullptr}, {alsoMissing, nullptr}};
    // Starts with an entry to show that the filter appends to the removed list and does not clear
    // it, which lets successive passes collect into one list.
    std::vector<CommandSpec> removed{CommandSpec(9, "Earlier", "", "")};
    // No candidate has a required property, and the value kind removes nothing either, so both
    // passes leave all four in place.
    framework().filterIncompleteCommands(TokenType::Property, candidates, removed);
    framework().filterIncompleteCommands(TokenType::Value, candidates, removed);
    EXPECT_EQ(joinIds(candidates), "1,2,3,4");
    framework().filterIncompleteCommands(TokenType::Target, candidates, removed);
    EXPECT_EQ(joinIds(candidates), "1,3");
    EXPECT_EQ(joinIds(removed), "9,4,2"); // appended, from the last candidate to the first

    CommandSpec spec;
    // The returned pointer refers to the spec's own list, not to a copy, so a change made through
    // it changes the spec. A kind without a list, such as a comma, gives null.
    EXPECT_EQ(Framework::getCommandPart(TokenType::Target, spec), &spec.targets);
    EXPECT_EQ(Framework::getCommandPart(TokenType::Property, spec), &spec.properties);
    EXPECT_EQ(Framework::getCommandPart(TokenType::Option, spec), &spec.options);
    EXPECT_EQ(Framework::getCommandPart(TokenType::Comma, spec), nullptr);
}

// ---- Execution ----------------------------------------------------------------------------

// Five "delete" commands that all accept "delete -ssd 1" but each lack one required part:
//   1 a target, 2 and 3 a property, 4 an option, 5 a property and no "-help".
class ExecuteTest : public ::testing::Test {
protected:
    // Registers the commands for each test and removes them afterwards, so tests that use the
    // shared registry start alike.
    ExecuteTest() : feature(deleteCommands()), registration("ExecuteTest", &feature) {}

    // Builds the five delete commands, then a pair that cannot be told apart, then a "show"
    // command whose target is optional and which can therefore run with or without it.
    static std::vector<CommandSpec> deleteCommands() {
        std::vector<CommandSpec> specs;
        for (int id = 1; id <= 5; ++id) {
            CommandSpec spec(id, "Delete" + std::to_string(id), "delete", "");
            if (id == 4) {
                spec.addOption(makePart("-force", true));
            }
            if (id != 5) {
                spec.addOption(OPTION_HELP);
            }
            // This target is required by all five, so "delete -ssd 1" satisfies it and the
            // commands differ only in what else they lack.
            spec.addTarget(makePart("-ssd", true, "index", true));
            if (id == 1) {
                spec.addTarget(makePart("-log", true));
            }
            if (id == 2 || id == 3 || id == 5) {
                spec.addProperty(makePart("Prop" + std::to_string(id), true, "x", true));
            }
            specs.push_back(spec);
        }
        CommandSpec twin(6, "Twin", "twin", "");
        // Pushed twice on purpose: two commands with the same verb and no required parts both
        // survive every filter.
        specs.push_back(twin);
        specs.push_back(twin);
        CommandSpec show(9, "Show", "show", "");
        show.addOption(OPTION_HELP);
        show.addTarget(makePart("-ssd", false, "index", true));
        specs.push_back(show);
        return specs;
    }

    // The feature must be declared before the registration, because members are built in this
    // order and destroyed in reverse: the registration stores its address and has to be gone
    // first.
    RecordingFeature feature;
    ScopedRegistration registration;
};

TEST_F(ExecuteTest, PotentialCommandsFollowTheOrderOfRemoval) {
    const std::unique_ptr<ResultBase> result = framework().execute({"delete", "-ssd", "1"});
    const auto* error = dynamic_cast<const ParseErrorResult*>(result.get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getErrorCode(), 201);
    // After sorting, 5 (options -output only) precedes 1, 2, 3 (-help first) and 4 (-force
    // first). Target pass: 1; property pass, last to first: 3, 2, 5; option pass: 4. The
    // command without "-help" is not offered.
    EXPECT_EQ(joinIds(error->getPotentialCommands()), "1,3,2,4");
    EXPECT_EQ(feature.runs, 0);
}

// Both twins remain after filtering, so there is no single command to run. This gives error code
// 1, unlike the 201 of a syntax error.
TEST_F(ExecuteTest, TwoCommandsWithTheSameSyntaxConflict) {
    const std::unique_ptr<ResultBase> result = framework().execute({"twin"});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getErrorCode(), 1);
    EXPECT_EQ(result->outputText(),
              "Error: The command list had more than one after filtering. This means that there might be more "
              "than one CommandSpec with the same required syntax.");
}

// The verb is typed in uppercase but matched ignoring case, and the parsed command holds it as
// "show". The spec handed to run is the framework's working copy, with "-ssd" marked as given and
// the added "-output" part at its end.
TEST_F(ExecuteTest, TheChosenFeatureRunsWithItsSpecAndTheParsedValues) {
    const char* words[] = {"SHOW", "-ssd", "2"};
    const std::unique_ptr<ResultBase> result = framework().execute(3, words);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(feature.runs, 1);
    EXPECT_EQ(feature.lastSpec.id, 9);
    EXPECT_TRUE(feature.lastSpec.targets[0].given);
    EXPECT_EQ(feature.lastSpec.options.back().name, "-output");
    EXPECT_EQ(feature.lastParsed.verb, "show");
    EXPECT_EQ(describeParsed(feature.lastParsed), "O{} T{-ssd=2} P{}");
}

// Asking for help on a line that matches one command returns the full help for it and does not run
// the feature.
TEST_F(ExecuteTest, HelpOnTheOneRemainingCommand) {
    const std::unique_ptr<ResultBase> result = framework().execute({"show", "-h", "-ssd", "1"});
    auto* help = dynamic_cast<HelpResult*>(result.get());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getCount(), 1u);
    EXPECT_TRUE(help->getShowFull());
    EXPECT_EQ(feature.runs, 0);

    // The help road runs the shared validation first, then the value check.
    const std::unique_ptr<ResultBase> refused = framework().execute({"show", "-help", "x"});
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->outputText(), "Syntax Error: Option 'help' does not accept a value.");
    // The options are fine here, so validation passes and the later value check reports the target
    // that has no value.
    const std::unique_ptr<ResultBase> missing = framework().execute({"show", "-H", "-ssd"});
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->outputText(), "Syntax Error: A value is required for the target '-ssd'.");
    EXPECT_EQ(feature.runs, 0);
}

// With help asked for, only the target pass runs and the candidates keep their order: the
// commands that lack a required property or option stay, and conflict in registration order.
TEST_F(ExecuteTest, HelpRoadChecksOnlyTargetsAndDoesNotSort) {
    std::ostringstream trace;
    StreamChannel channel(trace);
    // The trace log is shared by the whole program, so the level may have been changed by an
    // earlier test and is set explicitly.
    TraceLog::getInstance().setMessageLevel(2);
    TraceLog::getInstance().setChannel(&channel);
    const std::unique_ptr<ResultBase> result = framework().execute({"delete", "-H", "-ssd", "1"});
    // The channel is a local object, so it is detached before the first assertion that could leave
    // the test early.
    TraceLog::getInstance().setChannel(nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getErrorCode(), 1);

    const std::string text = trace.str();
    const std::size_t line = text.find("The conflicting commands are: ");
    ASSERT_NE(line, std::string::npos);
    // Cut down to the one line that lists the conflicting commands, so that matches elsewhere in
    // the trace cannot affect the positions below.
    const std::string conflicting = text.substr(line, text.find('\n', line) - line);
    // Sorting would have put 5 (no "-help") first; the list keeps 2, 3, 4, 5.
    const std::size_t second = conflicting.find("Prop2");
    const std::size_t third = conflicting.find("Prop3");
    const std::size_t fourth = conflicting.find("delete -force");
    const std::size_t fifth = conflicting.find("Prop5");
    // One check is enough for all four positions: npos is the largest value, so the strictly
    // rising comparisons below fail if an earlier search found nothing.
    ASSERT_NE(fifth, std::string::npos);
    EXPECT_LT(second, third);
    EXPECT_LT(third, fourth);
    EXPECT_LT(fourth, fifth);
    // No "-log" in the list shows that command 1 was removed by the target pass.
    EXPECT_EQ(conflicting.find("-log"), std::string::npos);
    EXPECT_EQ(text.find("Commands left after checking required targets: "), std::string::npos);
}

// An empty command line is answered with a help listing of several commands, not with an error.
// The fixture alone supplies more than one command with "-help", so the count is at least two.
TEST_F(ExecuteTest, EmptyLineListsTheHelpInPlainText) {
    std::ostringstream trace;
    StreamChannel channel(trace);
    TraceLog::getInstance().setChannel(&channel);
    const std::unique_ptr<ResultBase> result = framework().execute(std::vector<std::string>{});
    TraceLog::getInstance().setChannel(nullptr);
    auto* help = dynamic_cast<HelpResult*>(result.get());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getOutputType(), 0);
    EXPECT_GE(help->getCount(), 2u);
    EXPECT_EQ(trace.str(), ""); // no trace line for an empty command line
}

// The same failing line as in the first test, followed through the trace. Five candidates enter;
// the target pass drops 1, the property pass 3, 2 and 5, and the option pass 4, which leaves the 0
// reported at the end.
TEST_F(ExecuteTest, ProgressLinesReachAnAttachedChannel) {
    std::ostringstream trace;
    StreamChannel channel(trace);
    // An error's text form lowers the level that flush stamps, and nothing raises it again.
    TraceLog::getInstance().setMessageLevel(2);
    TraceLog::getInstance().setChannel(&channel);
    framework().execute({"delete", "-ssd", "1"});
    TraceLog::getInstance().setChannel(nullptr);
    const std::string text = trace.str();
    // Position 0 means that this is the first thing written, before any output of the tokenizer or
    // the filters.
    EXPECT_EQ(text.find("2: Executing: delete -ssd 1 \n"), 0u);
    EXPECT_NE(text.find("2: Tokenized input is: delete[Verb] -ssd[Target] 1[Value] \n"), std::string::npos);
    EXPECT_NE(text.find("2: Target '-log' required, but not found?\n"), std::string::npos);
    EXPECT_NE(text.find("2: Commands left after checking required options: 0\n"), std::string::npos);
}

// Runs a nested command line from inside its own run, as the drive feature runs "Version".
class NestingFeature : public FeatureBase {
public:
    // The inner line is answered by the fixture's "Show" command, so its result can be
    // dereferenced. Using the outer verb after the nested call shows that the inner execution did
    // not overwrite the outer parsed values.
    std::unique_ptr<ResultBase> run(const CommandSpec&, ParsedCommand& parsed) override {
        std::unique_ptr<ResultBase> inner = Framework::getInstance().execute({"Show", "-ssd", "7"});
        return std::make_unique<SimpleResult>(parsed.verb + " got: " + inner->outputText());
    }
    void getPaths(std::vector<CommandSpec>& paths) override { paths.push_back(CommandSpec(1, "Outer", "outer", "")); }
};

TEST_F(ExecuteTest, ExecuteIsReentrantFromARun) {
    NestingFeature nesting;
    // Hides the fixture's member of the same name, but both registrations are live, and the nested
    // line needs the fixture's commands.
    ScopedRegistration registration("Nesting", &nesting);
    const std::unique_ptr<ResultBase> result = framework().execute({"outer", "-output", "json"});
    ASSERT_NE(result, nullptr);
    // The outer "-output json" decides the type of the returned result, although the nested line
    // had no "-output" of its own.
    EXPECT_EQ(result->getOutputType(), 4);
    EXPECT_EQ(result->outputText(), "outer got: Show ran 9: O{} T{-ssd=7} P{}");
}

// An option spelt "-h" itself is recorded as "-help" by the alias table, which also asks for help.
TEST(ExecuteHelpAlias, AnOptionNamedTheShortWordAsksForHelp) {
    // The command declares only "-h" and no "-help" part, yet the full help for it is returned and
    // the feature does not run.
    CommandSpec odd(1, "Odd", "odd", "");
    odd.addOption(makePart("-h"));
    RecordingFeature feature({odd});
    ScopedRegistration registration("OddHelp", &feature);
    const std::unique_ptr<ResultBase> result = framework().execute({"odd", "-h"});
    auto* help = dynamic_cast<HelpResult*>(result.get());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getCount(), 1u);
    EXPECT_NE(help->outputXml().find("<Command Name=\"Odd\">"), std::string::npos);
    EXPECT_EQ(feature.runs, 0);
}

// Its run returns null, which a feature is allowed to do.
class SilentFeature : public FeatureBase {
public:
    std::unique_ptr<ResultBase> run(const CommandSpec&, ParsedCommand&) override { return nullptr; }
    void getPaths(std::vector<CommandSpec>& paths) override { paths.push_back(CommandSpec(1, "Quiet", "quiet", "")); }
};

// The null result is passed on as it is. The line asks for json, so the output type must not be
// applied to a result that is not there.
TEST(ExecuteWithoutResult, ARunThatReturnsNothingGivesNothing) {
    SilentFeature silent;
    ScopedRegistration registration("Silent", &silent);
    EXPECT_EQ(framework().execute({"quiet", "-output", "json"}), nullptr);
}

} // namespace
