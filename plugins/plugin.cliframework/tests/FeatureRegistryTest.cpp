/*
 * Tests how features are registered and how the built-in help and the default validation answer.
 * The first test reads the registry's members directly, to see which feature owns which
 * specification and what clear() leaves. The help tests cover its own specification, then the
 * ordering rule, then the filtered listing that uses that order. The validation test calls the
 * default check through a recording feature, without a registry.
 */
#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "plugins/plugin.cliframework/HelpFeature.h"
#include "plugins/plugin.cliframework/HelpResult.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "plugins/plugin.cliframework/tests/TestFeatures.h"

namespace plugin::cli {
namespace {

using testing::makeSpec;
using testing::RecordingFeature;

TEST(FeatureRegistry, RegistrationEdgeCases) {
    const auto shared = makeSpec(1, "Shared", "show");
    // The twins have equal id, name and verb but are separate objects, whereas the object called
    // shared is handed out by two features.
    const auto twinA = makeSpec(2, "Twin", "show");
    const auto twinB = makeSpec(2, "Twin", "show");
    RecordingFeature empty({});
    RecordingFeature first({shared, twinA});
    RecordingFeature second({shared, twinB});

    FeatureRegistry registry;
    EXPECT_TRUE(registry.registerFeature(&empty));
    EXPECT_TRUE(registry.registerFeature(&first));
    EXPECT_TRUE(registry.registerFeature(&second));
    // Registering a feature again is accepted, and so is a null pointer below; neither is reported
    // as a failure.
    EXPECT_TRUE(registry.registerFeature(&second));
    EXPECT_TRUE(registry.registerFeature(nullptr));

    // Listed as often as registered; a null pointer not at all.
    EXPECT_EQ(registry.features, (std::vector<FeatureBase*>{&empty, &first, &second, &second}));
    // The specifications are fetched once per registration, even when the feature provides none,
    // so the twice registered feature is asked twice.
    EXPECT_EQ(empty.specCalls, 1);
    EXPECT_EQ(second.specCalls, 2);
    // One object once, owned by the last feature that returned it; equal contents are two entries.
    EXPECT_EQ(registry.getCommandSpecs(), (CommandSpecList{shared, twinA, twinB}));
    // The map is keyed by the object's address. The later registration takes shared over from
    // first, while twinA stays with first.
    EXPECT_EQ(registry.featureBySpec.at(shared.get()), &second);
    EXPECT_EQ(registry.featureBySpec.at(twinA.get()), &first);
    EXPECT_EQ(registry.featureBySpec.size(), 3u);

    // Registration alone leaves the parsing state empty, so it is filled by hand to show that
    // clear() drops it too.
    registry.tokens.emplace_back("show", Verb);
    registry.parser = std::make_unique<Parser>(registry.tokens);
    // Adds one more share of the specification. Once clear() has released it, three owners remain:
    // this test and the lists of the two features.
    registry.matches = {shared};
    registry.clear();
    EXPECT_TRUE(registry.features.empty());
    EXPECT_TRUE(registry.featureBySpec.empty());
    EXPECT_TRUE(registry.getCommandSpecs().empty());
    EXPECT_TRUE(registry.matches.empty());
    EXPECT_TRUE(registry.tokens.empty());
    EXPECT_EQ(registry.parser, nullptr);
    // The registry holds no more share of the plug-ins' command specifications.
    EXPECT_EQ(shared.use_count(), 3);
}

TEST(HelpFeature, OwnSpecification) {
    HelpFeature help;
    const auto specs = help.getCommandSpecs();
    ASSERT_EQ(specs.size(), 1u);
    // Refers into specs, which must therefore outlive it.
    const CommandSpec& spec = *specs.front();
    EXPECT_EQ(spec.getId(), 0);
    EXPECT_EQ(spec.getName(), "Help");
    EXPECT_EQ(spec.getVerb(), "help");
    // The exact length and the join of two sentences are both pinned, so an edit to the help text
    // must be matched here.
    EXPECT_EQ(spec.getHelp().size(), 227u);
    EXPECT_NE(spec.getHelp().find("command name.By default"), std::string::npos);
    EXPECT_TRUE(spec.getOptions().empty());
    EXPECT_TRUE(spec.getTargets().empty());
    ASSERT_EQ(spec.getProperties().size(), 2u);
    EXPECT_EQ(spec.getProperties().at(0)->getName(), "Name");
    EXPECT_EQ(spec.getProperties().at(1)->getName(), "Verb");
    EXPECT_TRUE(spec.getProperties().at(1)->isValueRequired());
    EXPECT_FALSE(spec.getProperties().at(1)->isRequired());
    EXPECT_NE(help.getCommandSpecs().front(), specs.front()); // built anew each time
    EXPECT_EQ(help.getName(), "Help");
}

TEST(HelpFeature, CompareCommandSpecs) {
    struct Row {
        std::vector<std::string> a, b;
        bool aFirst, bFirst;
    };
    // The order runs backwards by letter, yet puts the shorter first when one is a prefix of the
    // other. For "-x -a" against "-x -b" the first options tie and the second puts b ahead. The
    // byte C3 counts as -61, below 'a' at 97, so "-a" goes first.
    const Row rows[] = {
        {{"-b"}, {"-a"}, true, false}, // z to a
        {{"-A"}, {"-b"}, false, true}, // lower-cased first
        {{"-ab"}, {"-abc"}, true, false}, // a proper prefix first
        {{"-x", "-a"}, {"-x", "-b"}, false, true},
        {{"-x"}, {"-x", "-a"}, true, false}, // fewer options first
        {{}, {"-a"}, true, false}, // none before any
        {{"-x"}, {"-x"}, false, false},
        {{"-\xC3"}, {"-a"}, false, true}, // bytes from 128 count as negative
    };
    for (const Row& row : rows) {
        const auto a = makeSpec(1, "A", "show", row.a, false);
        const auto b = makeSpec(2, "B", "show", row.b, false);
        EXPECT_EQ(compareCommandSpecs(a, b), row.aFirst) << row.a.size() << " " << (row.a.empty() ? "" : row.a[0]);
        // Both directions are checked, because sorting needs a strict order: two equal option
        // lists must answer false both ways. The differing ids and names do not break the tie.
        EXPECT_EQ(compareCommandSpecs(b, a), row.bFirst) << row.b.size() << " " << (row.b.empty() ? "" : row.b[0]);
    }
}

TEST(HelpFeature, ListsSpecificationsWithHelpThatPassTheFilters) {
    const auto showAlpha = makeSpec(1, "ShowAlpha", "show", {"-a"});
    const auto showZulu = makeSpec(2, "ShowZulu", "show", {"-z"});
    const auto startAlpha = makeSpec(3, "StartAlpha", "start", {"-b"});
    const auto noHelp = makeSpec(4, "ShowQuiet", "show", {"-q"}, false);
    const CommandSpecList all{showAlpha, showZulu, startAlpha, noHelp};
    struct Row {
        std::string verb, name;
        CommandSpecList expected;
    };
    // The verb must match as a whole apart from case: "SHOW" works, "sho" finds nothing. The name
    // may match in part, as "zul" does in "ShowZulu". "quiet" matches a name too, but that
    // specification has no help and stays out. The results follow the options from z to a: "-z",
    // "-b", "-a".
    const Row rows[] = {
        {"", "", {showZulu, startAlpha, showAlpha}}, {"SHOW", "", {showZulu, showAlpha}}, {"sho", "", {}},
        {"", "ALPHA", {startAlpha, showAlpha}},      {"show", "zul", {showZulu}},         {"", "quiet", {}},
    };
    for (const Row& row : rows) {
        HelpFeature help(all);
        Command command("help");
        if (!row.verb.empty()) command.addProperty("Verb", row.verb);
        // The property is added in lower case on purpose, as its lookup ignores case. A filter
        // that is empty in the row is not added at all.
        if (!row.name.empty()) command.addProperty("name", row.name);
        // The id 7 is not the help command's own id 0, and the listing comes out all the same.
        const auto result = std::dynamic_pointer_cast<HelpResult>(help.run(7, command));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getCommandSpecs(), row.expected) << row.verb << "/" << row.name;
    }
    EXPECT_EQ(all, (CommandSpecList{showAlpha, showZulu, startAlpha, noHelp})); // its own list keeps its order
    // A command without properties applies no filter, so the zero counts below come from the lists
    // alone.
    Command none;
    EXPECT_EQ(std::dynamic_pointer_cast<HelpResult>(HelpFeature().run(0, none))->getCommandSpecCount(), 0u);
    EXPECT_EQ(std::dynamic_pointer_cast<HelpResult>(HelpFeature(noHelp).run(0, none))->getCommandSpecCount(), 0u);
}

TEST(FeatureBase, DefaultValidate) {
    auto spec = std::make_shared<CommandSpec>(5, "Show", "show", "");
    spec->addOption(standard::OUTPUT);
    spec->addOption(standard::ALL);
    spec->addOption(standard::DISPLAY);
    RecordingFeature feature({spec});
    struct Row {
        std::vector<std::pair<std::string, std::string>> options;
        int32_t id;
        std::string message; // empty: accepted
    };
    // "csv" is refused because the output option lists "text|json". When "-ALL" and "-display"
    // meet as well, the message about the conflict is the one returned, not the one about "csv".
    const Row rows[] = {
        {{{"-output", "json"}}, 5, ""},
        {{{"-output", "csv"}}, 5, "x"},
        {{{"-ALL", ""}, {"-display", "a"}, {"-output", "csv"}},
         5,
         "Options 'all' and 'display' cannot be used together."},
        {{{"-output", "csv"}}, 9, ""}, // an id of another feature: nothing to check against
        {{}, 5, ""},
    };
    for (const Row& row : rows) {
        Command command("show");
        for (const auto& [name, value] : row.options) command.addOption(name, value);
        const auto result = feature.validate(row.id, command);
        // A null result means that the command was accepted, so there is no status or message left
        // to check.
        if (row.message.empty()) {
            EXPECT_EQ(result, nullptr) << row.options.size();
            continue;
        }
        ASSERT_NE(std::dynamic_pointer_cast<SyntaxStatusResult>(result), nullptr);
        EXPECT_EQ(result->getStatus(), STATUS_SYNTAX);
        // The "x" marks a row that must be rejected but whose wording is left open.
        if (row.message != "x") {
            EXPECT_EQ(result->getValue(), row.message);
        }
    }
}

} // namespace
} // namespace plugin::cli
