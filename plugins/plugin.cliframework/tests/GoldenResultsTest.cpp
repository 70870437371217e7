// Every result class in every form at levels 0, 1 and 3, against the texts in tests/golden/. One
// file per case; each section is headed "=== <form> <level> ===" and its text ends with one extra
// line feed, so that a text without a final line feed shows as one. VRK_UPDATE_GOLDEN=1 writes the
// files from the code instead (then read every change before keeping it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/plugin.cliframework/CommandSpecPartResult.h"
#include "plugins/plugin.cliframework/CommandSpecResult.h"
#include "plugins/plugin.cliframework/HelpResult.h"
#include "plugins/plugin.cliframework/SimpleResult.h"
#include "plugins/plugin.cliframework/StatusResult.h"

namespace plugin::cli {
namespace {

using Sections = std::vector<std::pair<std::string, std::string>>;

// The texts are found through a directory that the build passes in as a string literal, so the
// files read and those written in update mode are the same ones.
const std::string GOLDEN_DIR = std::string(PLUGIN_CLI_TEST_DIR) + "/golden/";

// Just the exact text "1" turns the update on; "0", "true" or an empty value leave the comparison
// in force. The null check comes first because std::string must not be built from the null pointer
// that getenv returns for an unset variable.
bool updating() {
    const char* update = std::getenv("VRK_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// parse() undoes this as long as no title contains " ===" before a line feed and no line of a body
// after its first begins with "=== ".
std::string serialize(const Sections& sections) {
    std::string text;
    for (const auto& [title, body] : sections) text += "=== " + title + " ===\n" + body + "\n";
    return text;
}

// For "=== a 0 ===\nx\n", 14 bytes long, the title ends at 7 and the body runs from 12 to 13,
// which gives "a 0" with "x"; the next round would start at 14, the end. An empty text gives no
// sections.
Sections parse(const std::string& text) {
    Sections sections;
    size_t at = 0;
    while (at < text.size()) {
        const size_t titleEnd = text.find(" ===\n", at);
        // ADD_FAILURE is used because the ASSERT macros return without a value, which a function
        // returning Sections cannot do. The sections read so far are still handed back.
        if (text.compare(at, 4, "=== ") != 0 || titleEnd == std::string::npos) {
            ADD_FAILURE() << "no section heading at byte " << at;
            break;
        }
        const size_t bodyStart = titleEnd + 5;
        // The body's extra line feed comes right before the next heading.
        const size_t next = text.find("\n=== ", bodyStart);
        // The last body has no heading after it, so the final byte of the text is dropped as its
        // extra line feed.
        const size_t bodyEnd = next == std::string::npos ? text.size() - 1 : next;
        sections.emplace_back(text.substr(at + 4, titleEnd - at - 4), text.substr(bodyStart, bodyEnd - bodyStart));
        at = bodyEnd + 1;
    }
    return sections;
}

void expectGolden(const std::string& name, const Sections& actual) {
    SCOPED_TRACE(name);
    const std::string path = GOLDEN_DIR + name + ".golden";
    // In update mode nothing is compared. Binary mode on both the writing and the reading side
    // keeps line feeds as they are on any platform.
    if (updating()) {
        std::ofstream(path, std::ios::binary) << serialize(actual);
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened ends just this helper, since ASSERT macros return from the
    // function they stand in; the calling test goes on with its next case.
    ASSERT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    const Sections expected = parse(text.str());
    // Guards the loop below, which pairs the sections by position and would otherwise read past
    // the shorter list.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(expected[i].first, actual[i].first);
        EXPECT_EQ(expected[i].second, actual[i].second) << actual[i].first;
    }
}

// The four forms at levels 0, 1 and 3.
Sections allForms(const ResultBase& result) {
    // The order is part of the golden texts: "text 0", "csv 0", "json 0", "xml 0", then the same
    // four for 1 and 3, twelve sections in all.
    Sections sections;
    for (int32_t level : {0, 1, 3}) {
        const std::string at = " " + std::to_string(level);
        sections.emplace_back("text" + at, result.outputText(level));
        sections.emplace_back("csv" + at, result.outputCSV(level));
        sections.emplace_back("json" + at, result.outputJson(level));
        sections.emplace_back("xml" + at, result.outputXml(level));
    }
    return sections;
}

// Several cases share this specification, with one part list of each kind filled; a change here
// shows in the spec_show_drive, invalid_command_2, help and synopsis files.
std::shared_ptr<CommandSpec> showDrive() {
    auto spec = std::make_shared<CommandSpec>(1, "ShowDrive", "show", "Shows a drive.");
    spec->addOption(standard::ALL);
    spec->addOption(standard::OUTPUT);
    spec->addTarget(standard::SSD_REQUIRED);
    spec->addProperty(standard::NAME);
    return spec;
}

std::shared_ptr<CommandSpec> startScan() {
    // The description holds double quotes and angle brackets, which have a meaning of their own in
    // JSON and XML.
    auto spec = std::make_shared<CommandSpec>(2, "StartScan", "start", "Starts a scan; see \"-help\" <now>.");
    spec->addTarget(standard::SSD);
    return spec;
}

TEST(GoldenResults, SimpleAndStatusResults) {
    // Each row pairs a file name with its result, held through the base class so that one loop
    // serves them all. Some values are awkward on purpose of the case: a line feed inside a text,
    // a negative number, and percent signs that a printf-style format would take for placeholders.
    const std::vector<std::pair<std::string, std::shared_ptr<ResultBase>>> cases = {
        {"simple", std::make_shared<SimpleResult>("Model Name", "KV-1 a\nb", 0)},
        {"simple_numeric", std::make_shared<SimpleNumericResult>("Count", -5, 2)},
        {"simple_boolean", std::make_shared<SimpleBooleanResult>("Enabled", true, 0)},
        {"status_0_success", std::make_shared<StatusResult>(0)},
        {"status_7_unknown", std::make_shared<StatusResult>(7)},
        {"status_202_out_of_memory", std::make_shared<StatusResult>(202)},
        {"syntax_default", std::make_shared<SyntaxStatusResult>()},
        {"bad_value_percent", std::make_shared<BadValueStatusResult>("option", "-output", "100%s %d %%")},
        {"duplicate_token", std::make_shared<DuplicateTokenStatusResult>(Token("-all", Option))},
    };
    for (const auto& [name, result] : cases) expectGolden(name, allForms(*result));
}

TEST(GoldenResults, InvalidCommandWithNoneAndTwoPotentialCommands) {
    InvalidCommandStatusResult none(Token("bogus", UNKNOWN));
    none.setPotentialCommands({});
    expectGolden("invalid_command_0", allForms(none));
    InvalidCommandStatusResult two;
    two.setPotentialCommands({showDrive(), startScan()});
    expectGolden("invalid_command_2", allForms(two));
}

TEST(GoldenResults, SpecificationResults) {
    const CommandSpec empty(0, "Empty", "run", "Nothing.");
    expectGolden("spec_without_parts", allForms(CommandSpecResult(&empty)));
    expectGolden("spec_without_parts_verbose", allForms(VerboseCommandSpecResult(&empty)));
    // The shared pointer must stay in scope while the results below work on the raw pointer from
    // get().
    const auto show = showDrive();
    expectGolden("spec_show_drive", allForms(CommandSpecResult(show.get())));
    expectGolden("spec_show_drive_verbose", allForms(VerboseCommandSpecResult(show.get())));
    // Wrapped at width 40: the synopsis brings its own indentation, so its first line has it twice.
    Sections wrapped;
    for (int32_t level : {0, 1, 3}) {
        // The title carries the plain level while the text is made one level deeper: "synopsis 0"
        // holds the synopsis at level 1.
        wrapped.emplace_back("synopsis " + std::to_string(level),
                             wrapText(CommandSpecResult::synopsis(*show, level + 1), level + 1, 40));
    }
    expectGolden("synopsis_wrapped_40", wrapped);
}

TEST(GoldenResults, PartNotationsTable) {
    // Required or not, alias or not, value words or not, value required or not.
    Sections table{{"short", ""}, {"property", ""}, {"verbose", ""}};
    for (int row = 0; row < 16; ++row) {
        // The four bits of the row number are the four choices, so 16 rows cover each combination
        // once. Row 10 is 8 + 2: required, no alias, value words "a|b", value not required.
        const bool required = row & 8, alias = row & 4, words = row & 2, valueRequired = row & 1;
        const CommandSpecPart part("-part", required, words ? "a|b" : "", valueRequired, "Help.", false,
                                   alias ? "-p" : "");
        // The indexes follow the order of the titles above, and each row adds its output and a
        // line feed to all three bodies.
        table[0].second += CommandSpecPartResult(&part, "Option").outputText(0) + "\n";
        table[1].second += PropertyCommandSpecPartResult(&part).outputText(0) + "\n";
        table[2].second += VerboseCommandSpecPartResult(&part, "Option").outputText(0) + "\n";
    }
    expectGolden("part_notations", table);
    expectGolden("part_option", allForms(CommandSpecPartResult(&standard::OUTPUT, "Output Part:1")));
    expectGolden("part_property", allForms(PropertyCommandSpecPartResult(&standard::NAME)));
    expectGolden("part_verbose", allForms(VerboseCommandSpecPartResult(&standard::SSD_REQUIRED, "Target")));
}

TEST(GoldenResults, HelpWithNoneOneAndTwoSpecifications) {
    expectGolden("help_0", allForms(HelpResult()));
    HelpResult one;
    one.addCommandSpec(showDrive());
    expectGolden("help_1", allForms(one));
    // showDrive() builds a new specification at each call, so this result shares none with the one
    // before.
    HelpResult two;
    two.addCommandSpec(showDrive());
    two.addCommandSpec(startScan());
    expectGolden("help_2", allForms(two));
}

} // namespace
} // namespace plugin::cli
