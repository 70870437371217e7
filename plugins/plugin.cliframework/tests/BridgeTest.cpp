/*
 * Checks the adapter that presents plug-in command specifications to the host's command line
 * framework. One shared set of specifications feeds the tests, which cover the conversion, the
 * refusal to run a command and the question whether a line may concern the plug-ins. The expected
 * values depend on the order and spelling in that set, so a change there affects several tests.
 */
#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/PluginHelpFeatureAdapter.h"
#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"

namespace plugin::cli {
namespace {

namespace fw = ::cli::framework;

// Four specifications, two of them named like the help command in different case: "Help" must be
// dropped, "help" must stay. "Bare" has no parts and an empty description, to cover the conversion
// of empty lists.
CommandSpecList pluginSpecs() {
    auto full = std::make_shared<CommandSpec>(7, "Sample", "show", "Shows.");
    full->addOption(OptionCommandSpecPart("-sample", true, "", false, "Own part.", true, "-s"));
    full->addOption(standard::OUTPUT);
    full->addTarget(standard::SSD);
    full->addProperty(PropertyCommandSpecPart("Level", false, "n", true, "A level."));
    return {std::make_shared<CommandSpec>(1, "Help", "help", "skipped"), full,
            std::make_shared<CommandSpec>(2, "help", "help", "kept"),
            std::make_shared<CommandSpec>(3, "Bare", "start", "")};
}

TEST(PluginHelpFeatureAdapter, ConvertsEverySpecificationButHelp) {
    PluginHelpFeatureAdapter bridge(pluginSpecs());
    std::vector<fw::CommandSpec> paths;
    bridge.getPaths(paths);
    // Four go in and three come out, in their original order, because the name to skip is compared
    // with its exact case.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1].name, "help");
    EXPECT_EQ(paths[2].name, "Bare");
    EXPECT_EQ(paths[2].verb, "start");
    EXPECT_TRUE(paths[2].options.empty() && paths[2].targets.empty() && paths[2].properties.empty());
    const fw::CommandSpec& full = paths[0];
    EXPECT_EQ(full.id, 7);
    EXPECT_EQ(full.verb, "show");
    EXPECT_EQ(full.description, "Shows.");
    ASSERT_EQ(full.options.size(), 2u);
    EXPECT_EQ(full.options[0].name, "-sample");
    EXPECT_TRUE(full.options[0].required);
    EXPECT_EQ(full.options[0].shortName, "-s");
    EXPECT_EQ(full.options[1].values, "text|json");
    EXPECT_TRUE(full.options[1].valueRequired);
    ASSERT_EQ(full.targets.size(), 1u);
    EXPECT_EQ(full.targets[0].name, "-ssd");
    EXPECT_EQ(full.targets[0].description, "Device index, serial number, or physical path.");
    ASSERT_EQ(full.properties.size(), 1u);
    EXPECT_EQ(full.properties[0].name, "Level");
    EXPECT_EQ(full.properties[0].shortName, "");

    // Appended each time, after what the list held.
    bridge.getPaths(paths);
    // Three entries were there and three more are added, so a caller who wants a fresh list must
    // clear it first.
    EXPECT_EQ(paths.size(), 6u);
    std::vector<fw::CommandSpec> bare;
    bridge.getPathsWithoutHelpTexts(bare);
    ASSERT_EQ(bare.size(), 3u);
    // This variant blanks the descriptions of commands and parts but keeps the short names, which
    // are needed for matching rather than for reading.
    EXPECT_EQ(bare[0].description, "");
    EXPECT_EQ(bare[0].targets[0].description, "");
    EXPECT_EQ(bare[0].options[0].shortName, "-s");

    std::vector<fw::CommandSpec> none;
    PluginHelpFeatureAdapter(CommandSpecList{}).getPaths(none);
    EXPECT_TRUE(none.empty());
}

// The adapter only supplies syntax and help, so even a command it lists itself is answered with an
// error that carries the command's id.
TEST(PluginHelpFeatureAdapter, RunAnswersNotSupported) {
    PluginHelpFeatureAdapter bridge(pluginSpecs());
    fw::ParsedCommand parsed;
    const auto result = bridge.run(fw::CommandSpec(7, "Sample", "show", ""), parsed);
    const auto* notSupported = dynamic_cast<fw::NotImplementedErrorResult*>(result.get());
    ASSERT_NE(notSupported, nullptr);
    EXPECT_EQ(result->getErrorCode(), 3);
    EXPECT_EQ(notSupported->getCommandSpecId(), 7);
    EXPECT_EQ(notSupported->getFeatureName(), "Plugin syntax and help feature.");
}

TEST(PluginHelpFeatureAdapter, ConcernedOnlyByItsPartNames) {
    PluginHelpFeatureAdapter bridge(pluginSpecs());
    struct Row {
        std::vector<fw::LinePiece> pieces;
        bool concerned;
        std::vector<std::string> verbs;
    };
    // A part counts by name or short name: "-s" matches as "-sample" does, while a known verb with
    // the foreign option "-system" does not. The property "Level" is found from the lower-case
    // "level", but only in the piece whose second member is true. The verb "show" is reported even
    // when the answer is no; "set" belongs to no specification here and is left out.
    const Row rows[] = {
        {{{"version"}}, false, {}},
        {{{"show"}, {"-system"}}, false, {"show"}},
        {{{"show"}, {"-sample"}}, true, {"show"}},
        {{{"show"}, {"-s"}}, true, {"show"}},
        {{{"show"}, {"-ssd"}, {"0"}}, true, {"show"}},
        {{{"set"}, {"level", true}}, true, {}},
        {{{"set"}, {"level"}}, false, {}},
    };
    for (const Row& row : rows) {
        // A fresh list for each row, so verbs from an earlier line cannot leak into the
        // comparison.
        std::vector<std::string> verbs;
        EXPECT_EQ(bridge.mayConcern(row.pieces, verbs), row.concerned) << row.pieces.size() << row.pieces[1].lowered;
        EXPECT_EQ(verbs, row.verbs) << row.pieces[1].lowered;
    }
}

} // namespace
} // namespace plugin::cli
