/*
 * Runs whole command lines through the framework with two registered features, one that executes
 * its command and one whose commands may be marked as merely listed. When a line fits commands of
 * both, the mark decides whether the first feature wins or the line is refused as ambiguous. A
 * last step checks that help shows the commands of both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

// Commands that are only listed (as the plug-in commands are): their run answers code 3.
class ListingFeature : public RecordingFeature {
public:
    ListingFeature(std::vector<CommandSpec> specs, bool listedOnly)
        : RecordingFeature(std::move(specs)), listedOnly(listedOnly) {}
    // The base class still sees the call, but its result is dropped. The id in the message tells
    // which command was chosen.
    std::unique_ptr<ResultBase> run(const CommandSpec& spec, ParsedCommand& parsed) override {
        RecordingFeature::run(spec, parsed);
        return std::make_unique<ErrorResult>(3, "not supported " + std::to_string(spec.id), "");
    }
    bool onlyListsCommands() const override { return listedOnly; }
    bool listedOnly;
};

// "show -ssd 1" fits ShowDrive and also Health, whose -health option is not required. With the
// mark ShowDrive runs; without it the same line ends in error 1. "-health" is accepted by Health
// alone, so the listed command answers with code 3.
TEST(ListedOnlyCommands, YieldToEveryOtherCommandALineFits) {
    CommandSpec showDrive(1, "ShowDrive", "show", "");
    showDrive.addOption(OPTION_HELP);
    showDrive.addTarget(makePart("-ssd", true, "index", false));
    RecordingFeature builtIn({showDrive});
    // A plug-in's "show [-health] -ssd <id>" fits every line the built-in one does.
    CommandSpec health(7, "Health", "show", "");
    health.addOption(OPTION_HELP);
    health.addOption(makePart("-health", false, "", false, "", true));
    health.addTarget(makePart("-ssd", true, "id", true));
    CommandSpec sample(8, "Sample", "show", "");
    sample.addOption(OPTION_HELP);
    sample.addOption(makePart("-sample", true, "", false, "", true));

    // expected is the error code, a blank and the start of the text form.
    struct Row {
        bool listedOnly;
        std::vector<std::string> words;
        std::string expected;
    };
    const Row rows[] = {
        {true, {"show", "-ssd", "1"}, "0 ShowDrive ran 1"},
        {true, {"show", "-help", "-ssd", "1"}, "0 Name: ShowDrive"},
        {true, {"show", "-health", "-ssd", "1"}, "3 Error: not supported 7"},
        {true, {"show", "-sample"}, "3 Error: not supported 8"},
        // Without the mark the two commands are ambiguous.
        {false, {"show", "-ssd", "1"}, "1 Error: The command list had more than one after filtering."},
    };
    for (const Row& row : rows) {
        // The registrations are declared after the feature, so they are destroyed before it, and
        // the next row can use the same names again.
        ListingFeature listing({health, sample}, row.listedOnly);
        ScopedRegistration a("BuiltIn", &builtIn);
        ScopedRegistration b("Listing", &listing);
        ASSERT_TRUE(a.registered && b.registered);
        const std::unique_ptr<ResultBase> result = Framework::getInstance().execute(row.words);
        ASSERT_NE(result, nullptr);
        const std::string text = std::to_string(result->getErrorCode()) + " " + result->outputText();
        // Just the beginning is compared, because a help page goes on after its first line.
        EXPECT_EQ(text.substr(0, row.expected.size()), row.expected) << row.words.size() << " " << row.listedOnly;
    }
    // Help still lists them.
    ListingFeature listing({health, sample}, true);
    ScopedRegistration a("BuiltIn", &builtIn);
    ScopedRegistration b("Listing", &listing);
    const std::unique_ptr<ResultBase> help = Framework::getInstance().execute(std::vector<std::string>{"help"});
    ASSERT_NE(help, nullptr);
    // The colon makes these the headings of the listing, not mere mentions of a name.
    for (const char* name : {"ShowDrive:", "Health:", "Sample:"})
        EXPECT_NE(help->outputText().find(name), std::string::npos) << name;
}

} // namespace
