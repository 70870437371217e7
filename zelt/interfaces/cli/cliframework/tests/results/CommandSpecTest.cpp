/*
 * Checks the definition of a command: how parts are added, how the usage text is built and how
 * definitions are ordered. Adding returns the part that is stored, which is the earlier one if the
 * name is taken. The text tests build on those lists, and asStr puts options, targets and
 * properties after the verb whatever the order of adding. The ordering tests use the option lists
 * that withOptions makes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"

using namespace cli::framework;

namespace {

// Sets the fields the tests vary and leaves the description and the other flags at their defaults.
CommandSpecPart part(const std::string& name, bool required, const std::string& values, bool valueRequired,
                     const std::string& shortName = "") {
    CommandSpecPart p;
    p.name = name;
    p.required = required;
    p.values = values;
    p.valueRequired = valueRequired;
    p.shortName = shortName;
    return p;
}

TEST(CommandSpecAdd, FirstDefinitionOfANameWins) {
    CommandSpec spec(4, "Show SSD", "show", "Show drives.");
    CommandSpecPart force = OPTION_FORCE;
    spec.addOption(force);
    CommandSpecPart changed = force;
    changed.description = "other";
    // The name is already taken, so the changed description is dropped and the first part comes
    // back.
    const CommandSpecPart returned = spec.addOption(changed);
    ASSERT_EQ(spec.options.size(), 1u);
    EXPECT_EQ(returned.description, "Force the operation");
    EXPECT_EQ(spec.options[0].description, "Force the operation");

    // Adding compares names by exact case, so "-Force" becomes a second option. The ordering
    // further down treats "-ALL" and "-all" as equal.
    changed.name = "-Force";
    spec.addOption(changed);
    EXPECT_EQ(spec.options.size(), 2u);
}

TEST(CommandSpecAdd, OwnOutputPartSurvivesTheStandardOne) {
    CommandSpec spec(1, "Dump", "dump", "");
    // A command that offers csv has to add its own part before the standard one. Both have the
    // same name, and in the other order the csv word would be lost.
    spec.addOption(OPTION_OUTPUT_CSV);
    const CommandSpecPart kept = spec.addOption(OPTION_OUTPUT);
    ASSERT_EQ(spec.options.size(), 1u);
    EXPECT_EQ(kept.values, "text|nvmxml|json|csv");
}

TEST(CommandSpecAdd, FieldWiseBuildersLeaveFlagsClear) {
    CommandSpec spec;
    EXPECT_EQ(spec.id, 0);
    const CommandSpecPart option = spec.addOption("-mode", true, "a|b", true, "Mode.", "-m");
    const CommandSpecPart target = spec.addTarget("-ssd", true, "index", true, "Drive.");
    const CommandSpecPart property = spec.addProperty("Name", false, "name", true, "Name.");
    EXPECT_EQ(option.shortName, "-m");
    EXPECT_TRUE(option.required && option.valueRequired);
    // These overloads have no argument for the two flags, so a caller who needs one must set it on
    // a part.
    for (const CommandSpecPart& p : {option, target, property}) {
        EXPECT_FALSE(p.noValue);
        EXPECT_FALSE(p.given);
    }
    EXPECT_EQ(target.shortName, "");
    EXPECT_EQ(property.shortName, "");
    EXPECT_EQ(spec.targets.size(), 1u);
    EXPECT_EQ(spec.properties.size(), 1u);

    // Every text is copied whole, also past an embedded NUL byte.
    const std::string name("-n\0x", 4);
    // The length has to be given. Built from the literal alone, the string would end at the NUL
    // and hold just "a".
    const std::string values("a\0b", 3);
    const std::string description("d\0e", 3);
    const std::string shortName("-\0n", 3);
    const CommandSpecPart whole = spec.addOption(name, false, values, true, description, shortName);
    EXPECT_EQ(whole.name, name);
    EXPECT_EQ(whole.values, values);
    EXPECT_EQ(whole.description, description);
    EXPECT_EQ(whole.shortName, shortName);
    // The same name is accepted again here because options, targets and properties are separate
    // lists.
    EXPECT_EQ(spec.addTarget(name, false, values, true, description).name, name);
    EXPECT_EQ(spec.addProperty(name, false, values, true, description).values, values);
}

TEST(CommandSpecAdd, CopyKeepsEveryFieldIncludingGiven) {
    CommandSpec spec(9, "n", "v", "d");
    spec.addTarget(part("-ssd", true, "index", true));
    // The flag is set on the stored part itself, since what the add call returned is not used
    // here.
    spec.targets[0].given = true;
    const CommandSpec copy = spec;
    EXPECT_EQ(copy.id, 9);
    EXPECT_EQ(copy.description, "d");
    EXPECT_TRUE(copy.targets[0].given);
}

// The flag withEquals picks the property form, with " = " between name and value.
struct ListCase {
    std::vector<CommandSpecPart> parts;
    bool withEquals;
    const char* expected;
};

// Brackets around the whole part mean that it is optional, and brackets around the value mean that
// the value is. An optional "-x" with an optional value gives "[-x [(v)]] ", and a required
// property with an optional value gives "Mode = [(m)] ". An empty values text leaves out the
// parentheses, and a space follows each part.
TEST(CommandSpecText, ListToStringTable) {
    const ListCase cases[] = {
        {{}, false, ""},
        {{part("-ssd", true, "", false)}, false, "-ssd "},
        {{part("-ssd", true, "index", true)}, false, "-ssd (index) "},
        {{OPTION_FORCE}, false, "[-force|-f] "},
        {{part("-x", false, "v", false)}, false, "[-x [(v)]] "},
        {{part("Name", false, "name", true)}, true, "[Name = (name)] "},
        {{part("Mode", true, "m", false)}, true, "Mode = [(m)] "},
        {{OPTION_ALL, OPTION_DISPLAY}, false, "[-all|-a] [-display|-d (Property1,...)] "},
    };
    for (const ListCase& c : cases) {
        EXPECT_EQ(CommandSpec::listToString(c.parts, c.withEquals), c.expected);
    }
}

TEST(CommandSpecText, HelpCommandUsageLine) {
    // The properties are added before the option, yet the expected line has the option first.
    CommandSpec help(0, "Help", VERB_HELP, "Retrieve a list of supported commands.");
    help.addProperty(PROPERTY_NAME);
    help.addProperty(PROPERTY_VERB);
    help.addOption(OPTION_OUTPUT);
    EXPECT_EQ(help.asStr(), "help [-output|-o (text|nvmxml|json)] [Name = (name)] [verb = (verb)]");
}

// Each part's text ends in a space, which must not remain at the end of the line. Without a verb
// the line begins directly with the first part.
TEST(CommandSpecText, AsStrTrimsTheEnds) {
    EXPECT_EQ(CommandSpec(0, "", "show", "").asStr(), "show");
    EXPECT_EQ(CommandSpec().asStr(), "");
    CommandSpec noVerb;
    noVerb.addTarget(part("-ssd", true, "index", true));
    EXPECT_EQ(noVerb.asStr(), "-ssd (index)");
    CommandSpec ordered(0, "", "set", "");
    ordered.addProperty(part("Mode", true, "m", true));
    ordered.addTarget(part("-ssd", true, "index", true));
    ordered.addOption(OPTION_FORCE);
    EXPECT_EQ(ordered.asStr(), "set [-force|-f] -ssd (index) Mode = (m)");
}

// The names go through addOption, so a name repeated in the list would be stored once.
CommandSpec withOptions(std::initializer_list<const char*> names) {
    CommandSpec spec;
    for (const char* name : names) {
        spec.addOption(part(name, false, "", false));
    }
    return spec;
}

// Both directions are recorded; false in both means that the two definitions rank as equal.
struct OrderCase {
    CommandSpec a;
    CommandSpec b;
    bool aBeforeB;
    bool bBeforeA;
};

// Options are compared position by position without regard to case, and the later letter comes
// first: "-wait" precedes "-all". A name or list that is the beginning of the other precedes it,
// so "-a" comes before "-all", and {"-all"} before {"-all", "-wait"}.
TEST(CommandSpecOrder, CompareCommandSpecsTable) {
    // Differs from its partner in verb and name alone, which shows that neither takes part in the
    // order.
    CommandSpec otherVerb = withOptions({"-all"});
    otherVerb.verb = "zzz";
    otherVerb.name = "Zed";
    const OrderCase cases[] = {
        {withOptions({}), withOptions({}), false, false},
        {withOptions({"-ALL"}), withOptions({"-all"}), false, false},
        {withOptions({}), withOptions({"-all"}), true, false},
        {withOptions({"-wait"}), withOptions({"-all"}), true, false},
        {withOptions({"-a"}), withOptions({"-all"}), true, false},
        {withOptions({"-all"}), withOptions({"-all", "-wait"}), true, false},
        {withOptions({"-all", "-b"}), withOptions({"-all", "-a"}), true, false},
        {otherVerb, withOptions({"-all"}), false, false},
    };
    for (const OrderCase& c : cases) {
        // std::sort needs a strict ordering, where two equal definitions give false both ways
        // round. Checking one direction would miss a comparison that answers true for equals.
        EXPECT_EQ(compareCommandSpecs(c.a, c.b), c.aBeforeB);
        EXPECT_EQ(compareCommandSpecs(c.b, c.a), c.bBeforeA);
    }
}

TEST(CommandSpecOrder, SortsCandidates) {
    std::vector<CommandSpec> specs = {withOptions({"-all"}), withOptions({}), withOptions({"-wait"}),
                                      withOptions({"-a"}), withOptions({"-all", "-force"})};
    // No two of these rank as equal, so the result is fixed even though std::sort does not keep
    // the order of equals.
    std::sort(specs.begin(), specs.end(), compareCommandSpecs);
    std::vector<std::string> first;
    for (const CommandSpec& s : specs) {
        // The number of options is added to the first name to tell the two "-all" lists apart:
        // "-all1" has one option and "-all2" also has "-force".
        first.push_back(s.options.empty() ? "" : s.options[0].name + std::to_string(s.options.size()));
    }
    EXPECT_EQ(first, (std::vector<std::string>{"", "-wait1", "-a1", "-all1", "-all2"}));
}

} // namespace
