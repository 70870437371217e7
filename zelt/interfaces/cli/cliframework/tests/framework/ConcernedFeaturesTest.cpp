#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

// A recording feature that, when `worded`, tells from its words whether a line concerns it, the
// way a feature with constant rows does; otherwise it keeps the default answer.
class WordedFeature : public RecordingFeature {
public:
    using RecordingFeature::RecordingFeature;

    bool mayConcern(const std::vector<LinePiece>& pieces, std::vector<std::string>& verbs) override {
        if (!worded) {
            return true;
        }
        for (const CommandSpec& spec : specs) {
            if (piecesName(pieces, spec.verb, WordKind::Verb)) {
                verbs.push_back(spec.verb);
            }
            for (const CommandSpecPart& option : spec.options) {
                if (piecesName(pieces, option.name, WordKind::Dashed) ||
                    (!option.shortName.empty() && piecesName(pieces, option.shortName, WordKind::Dashed))) {
                    return true;
                }
            }
            for (const CommandSpecPart& target : spec.targets) {
                if (piecesName(pieces, target.name, WordKind::Dashed)) {
                    return true;
                }
            }
            for (const CommandSpecPart& property : spec.properties) {
                if (piecesName(pieces, property.name, WordKind::Property)) {
                    return true;
                }
            }
        }
        return false;
    }

    void getPaths(std::vector<CommandSpec>& paths) override {
        ++built;
        RecordingFeature::getPaths(paths);
    }

    bool worded = true;
    int built = 0;
};

std::vector<CommandSpec> driveCommands() {
    CommandSpec show(1, "ShowDrive", "show", "");
    show.addOption(OPTION_ALL);
    show.addOption(OPTION_HELP);
    show.addTarget(makePart("-ssd", true, "index", false));
    CommandSpec set(2, "SetDrive", "set", "");
    set.addOption(OPTION_HELP);
    set.addTarget(makePart("ssd", true, "index", true)); // the lexer gives it its dash
    set.addProperty(makePart("Level", true, "n", true));
    CommandSpec load(3, "Load", "load", "");
    load.addTarget(makePart("-ssd", true, "index", true));
    CommandSpec twin(4, "ShowAll", "show", "");
    twin.addOption(OPTION_HELP);
    CommandSpec info(5, "DriveInfo", "info", "");
    return {show, set, load, twin, info};
}

std::vector<CommandSpec> systemCommands() {
    CommandSpec show(11, "ShowSystem", "show", "");
    show.addOption(OPTION_HELP);
    show.addOption(OPTION_DISPLAY);
    show.addTarget(makePart("-system", true));
    CommandSpec set(12, "SetSystem", "set", "");
    set.addOption(OPTION_HELP);
    set.addTarget(makePart("-system", true));
    set.addProperty(makePart("Mode", false, "m", true));
    CommandSpec version(13, "Version", "version", "");
    version.addOption(OPTION_HELP);
    CommandSpec info(14, "Info", "info", "");
    return {show, set, version, info};
}

// What one line gave: the result's text and code, and who ran what with which values.
std::string outcome(const std::vector<std::string>& words, RecordingFeature& a, RecordingFeature& b) {
    a.runs = b.runs = 0;
    const std::unique_ptr<ResultBase> result = Framework::getInstance().execute(words);
    std::string text = result ? std::to_string(result->getErrorCode()) + " " + result->outputText() : "none";
    for (RecordingFeature* feature : {&a, &b}) {
        if (feature->runs > 0) {
            text += " | ran " + std::to_string(feature->lastSpec.id) + " " + describeParsed(feature->lastParsed);
        }
    }
    return text;
}

// A feature whose words a line does not use has its command specifications built only when they could
// change the outcome, and the outcome is the same as with every command specification built.
TEST(ConcernedFeatures, LeftOutSpecificationsNeverChangeTheOutcome) {
    WordedFeature drive(driveCommands());
    RecordingFeature system(systemCommands());
    ScopedRegistration driveRegistration("Drive", &drive);
    ScopedRegistration systemRegistration("System", &system);
    ASSERT_TRUE(driveRegistration.registered && systemRegistration.registered);

    struct Row {
        std::vector<std::string> words;
        bool driveBuilt; // whether the drive feature's command specifications were needed
    };
    const Row rows[] = {
        {{"version"}, false}, // no drive verb: gone at the verb
        {{"VERSION", "-help"}, true}, // a drive command has "-help"
        {{"show", "-system"}, false}, // the shared verb, then a narrowing target
        {{"show", "-display", "A,B", "-system"}, false},
        {{"set", "-system", "Mode=fast"}, false},
        {{"show", "-system", "-ssd", "1"}, true}, // a drive word
        {{"show", "-a", "-system"}, true}, // "-a" is the drive command's "-all"
        {{"show", "-system", "-output", "json"}, true}, // every command has "-output"
        {{"show"}, true}, // nothing narrows the drive's "show"
        {{"info"}, true}, // nor its "info": two commands conflict
        {{"show", "-help"}, true},
        {{"show", "-system", "-bogus"}, false}, // "-bogus" is the target's value
        {{"show", "-system", "-display"}, true}, // an error: read again over all
        {{"version", "-system"}, true},
        {{"set", "-system", "Level=1"}, true}, // a drive property before "="
        {{"set", "-system", "Level"}, false}, // without "=" it names no property
        {{"set", "-ssd", "0", "Level=2"}, true},
        {{"load", "-ssd", "0"}, true},
        {{"show", "=", "x", "-system"}, true}, // a verb before "=" could be a property
        {{"bogus"}, true},
        {{""}, true},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const std::string& word : row.words) {
            line += "[" + word + "]";
        }
        SCOPED_TRACE(line);
        drive.worded = false;
        const std::string expected = outcome(row.words, drive, system);
        drive.worded = true;
        drive.built = 0;
        EXPECT_EQ(outcome(row.words, drive, system), expected);
        EXPECT_EQ(drive.built > 0, row.driveBuilt);
    }
}

// Every part of a command specification, its options, targets and properties.
template <typename Visit>
void forEachPart(CommandSpec& spec, Visit visit) {
    for (auto* list : {&spec.options, &spec.targets, &spec.properties}) {
        for (CommandSpecPart& part : *list) {
            visit(part);
        }
    }
}

// A feature whose command specifications for choosing a command leave the help texts out, as the
// drive feature's do.
class WithoutHelpTextsFeature : public WordedFeature {
public:
    using WordedFeature::WordedFeature;

    void getPathsWithoutHelpTexts(std::vector<CommandSpec>& paths) override {
        const size_t first = paths.size();
        getPaths(paths);
        if (!stripped) {
            return;
        }
        ++strippedBuilds;
        for (size_t i = first; i < paths.size(); ++i) {
            paths[i].description.clear();
            forEachPart(paths[i], [](CommandSpecPart& part) { part.description.clear(); });
        }
    }

    bool stripped = true;
    int strippedBuilds = 0;
};

// Leaving the help texts out of the command specifications a command is chosen from changes no
// outcome: lines that run a command, lines with the help option and lines that fail give what they
// give over full command specifications only. (The drive feature's help pages, through the same path, are the
// golden texts of CLI/tests/ssd/HelpPagesTest.cpp.)
TEST(ConcernedFeatures, HelpTextsLeftOutChangeNoOutcome) {
    std::vector<CommandSpec> commands = driveCommands();
    for (CommandSpec& spec : commands) {
        spec.description = "About " + spec.name + ".";
        forEachPart(spec, [&spec](CommandSpecPart& part) {
            part.description = "Part " + part.name + " of " + spec.name + ".";
        });
    }
    WithoutHelpTextsFeature drive(commands);
    RecordingFeature system(systemCommands());
    ScopedRegistration driveRegistration("Drive", &drive);
    ScopedRegistration systemRegistration("System", &system);
    ASSERT_TRUE(driveRegistration.registered && systemRegistration.registered);

    const std::vector<std::string> lines[] = {
        {"show", "-ssd", "1"},
        {"show", "-ssd"},
        {"show", "-all", "-ssd", "1"},
        {"show", "-ssd", "-help"},
        {"show", "-ssd", "-h"},
        {"show", "-ssd", "1", "-HELP"},
        {"set", "-ssd", "0", "Level=2"},
        {"set", "-ssd", "0", "Level=2", "-help"},
        {"show", "-help"},
        {"show", "-system", "-help"},
        {"load", "-ssd", "0"},
        {"show", "-ssd", "-bogus"},
        {"version"},
    };
    for (const std::vector<std::string>& words : lines) {
        std::string line;
        for (const std::string& word : words) {
            line += "[" + word + "]";
        }
        SCOPED_TRACE(line);
        drive.stripped = false;
        const std::string expected = outcome(words, drive, system);
        drive.stripped = true;
        EXPECT_EQ(outcome(words, drive, system), expected);
    }
    EXPECT_GT(drive.strippedBuilds, 0);
}

TEST(ConcernedFeatures, PiecesNameWordsAsTheLexerComparesThem) {
    const std::vector<LinePiece> pieces{{"-ssd", false}, {"show", false}, {"level", true}, {"-", false}};
    struct Row {
        const char* word;
        WordKind kind;
        bool named;
    };
    const Row rows[] = {
        {"-SSD", WordKind::Dashed, true}, {"ssd", WordKind::Dashed, true},     {"ssd", WordKind::Verb, false},
        {"SHOW", WordKind::Verb, true},   {"show", WordKind::Property, false}, {"Level", WordKind::Property, true},
        {"Level", WordKind::Verb, true},  {"", WordKind::Dashed, true},        {"", WordKind::Verb, false},
        {"-ss", WordKind::Dashed, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(piecesName(pieces, row.word, row.kind), row.named) << row.word;
    }
}

} // namespace
