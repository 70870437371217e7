/*
 * Builds command specs, collects them in a HelpResult and compares its text, XML, JSON and CSV
 * forms with literal strings. The text form depends on two process-wide settings, the terminal
 * size source and the framework's program name, so the fixture replaces both before a test and
 * puts them back afterwards. One command gives a detailed page, several give a listing and none
 * gives a fixed message. The wrapping table reads the description section out of a detailed page,
 * while the last tests swap standard input to exercise the real terminal query.
 */
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <fcntl.h>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/HelpFeature.h"
#include "zelt/interfaces/cli/cliframework/HelpResult.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

// The terminal the text form sees: columns set per test, restored afterwards.
std::uint64_t fakeColumns = 80;
// Reads fakeColumns when it is called, so a test may choose its width after SetUp has installed
// this source. Returning 0 reports success, as getTerminalSize does for a real terminal.
int fakeTerminal(TerminalSize& size) {
    size.columns = fakeColumns;
    size.rows = 24;
    return 0;
}

class HelpResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterized case leaves its own width behind, so each test starts again from 80
        // columns.
        fakeColumns = 80;
        // The setter hands back the source it replaces, which TearDown needs to undo the change.
        previousSource = setTerminalSizeSource(fakeTerminal);
        previousName = Framework::getInstance().programName;
        Framework::getInstance().programName = "vrk";
    }
    void TearDown() override {
        setTerminalSizeSource(previousSource);
        Framework::getInstance().programName = previousName;
    }

    TerminalSizeSource previousSource = nullptr;
    std::string previousName;
};

// The help command as its feature builds it.
CommandSpec helpCommand() {
    std::vector<CommandSpec> paths;
    // The feature is a temporary, gone after this statement; the specs live on in the local
    // vector, and at(0) throws if the feature lists no command.
    HelpFeature().getPaths(paths);
    return paths.at(0);
}

// The version command as the framework lists it, with the standard "-output" appended.
CommandSpec versionCommand() {
    CommandSpec spec(0, "Version", "version",
                     "Show tool version information. Use '-all' or '-display license' to display the tool's End-User "
                     "License agreement.");
    // The order of these calls is the order in which the options appear in the synopsis and the
    // option list.
    spec.addOption(OPTION_ALL);
    spec.addOption(OPTION_DISPLAY);
    spec.addOption(OPTION_HELP);
    spec.addOption(OPTION_OUTPUT);
    return spec;
}

// Copies the program name at the time of the call, so a test that expects "vrk" in the usage line
// must call this after SetUp. The number of specs decides the form: one gives the detailed page,
// more give the listing.
HelpResult resultOf(const std::vector<CommandSpec>& specs) {
    HelpResult result;
    result.setProgramName(Framework::getInstance().programName);
    for (const CommandSpec& spec : specs) {
        result.push_back(spec);
    }
    return result;
}

// 80 columns less the indentation of 4 leave 76 for text. The first description row holds 74
// characters and " the" would make 78, so the cut falls before that word. The synopsis wraps the
// same way: 70 characters fit, and the value list of -output moves to the next row, indented like
// the first.
TEST_F(HelpResultTest, DetailedPageAtWidth76) {
    HelpResult result = resultOf({versionCommand()});
    EXPECT_EQ(result.outputText(), "Name: Version\n"
                                   "Description:\n"
                                   "    Show tool version information. Use '-all' or '-display license' to display\n"
                                   "    the tool's End-User License agreement.\n"
                                   "Synopsis:\n"
                                   "    version [-all|-a] [-display|-d (Property1,...)] [-help|-h] [-output|-o\n"
                                   "    (text|nvmxml|json)]\n"
                                   "Verb:\n"
                                   "    version\n"
                                   "Options:\n"
                                   "    [-all|-a] -- Display all possible attributes.\n"
                                   "    [-display|-d (Property1,...)] -- Specify which attributes are displayed.\n"
                                   "    [-help|-h] -- Display help for the command.\n"
                                   "    [-output|-o (text|nvmxml|json)] -- Change the output format. One of \"text\",\n"
                                   "    \"nvmxml\" or \"json\".\n"
                                   "Targets:\n"
                                   "Properties:\n"
                                   "\n");
    EXPECT_EQ(result.outputTextTable(), result.outputText());
}

TEST_F(HelpResultTest, Listing) {
    // The feature's own spec has no -output option, so it is added here to get the command as the
    // listing shows it.
    CommandSpec help = helpCommand();
    help.addOption(OPTION_OUTPUT);
    HelpResult result = resultOf({help, versionCommand()});
    result.setShowFull(true); // the number of commands alone picks the form
    EXPECT_EQ(result.outputText(), "Usage:  vrk <verb>[<options>][<targets>][<properties>]\n"
                                   "\n"
                                   "Commands: \n"
                                   "Help:\n"
                                   "    help [-output|-o (text|nvmxml|json)] [Name = (name)] [verb = (verb)]\n"
                                   "Version:\n"
                                   "    version [-all|-a] [-display|-d (Property1,...)] [-help|-h] [-output|-o\n"
                                   "    (text|nvmxml|json)]\n");
}

// A group without parts closes on its own line, as Options does here, while a filled one puts each
// part on a separate line. Booleans are written "True" and "False", unlike the lower-case words of
// JSON and CSV.
TEST_F(HelpResultTest, Nvmxml) {
    EXPECT_EQ(resultOf({helpCommand()}).outputXml(),
              "<Help>\n"
              "\t<Command Name=\"Help\">\n"
              "\t\t<Description>Retrieve a list of supported commands. Filter the results by providing a specific verb "
              "or command name. By default, if the filter is specific enough to indicate a single command, detailed "
              "help will be displayed for that command.</Description>\n"
              "\t\t<Verb>help</Verb>\n"
              "\t\t<Options></Options>\n"
              "\t\t<Targets></Targets>\n"
              "\t\t<Properties>\n"
              "\t\t\t<Property Name=\"Name\" Description=\"Commands to show help on.\" Required=\"False\" "
              "Value=\"name\" ValueRequired=\"True\"/>\n"
              "\t\t\t<Property Name=\"verb\" Description=\"Commands with verb to show help on.\" Required=\"False\" "
              "Value=\"verb\" ValueRequired=\"True\"/>\n"
              "\t\t</Properties>\n"
              "\t</Command>\n"
              "</Help>\n");
}

// Commands and parts are keyed by name, and an empty group still opens and closes on two lines.
// The fields of a part stand at the same depth as its name, so a change of indentation breaks this
// comparison.
TEST_F(HelpResultTest, Json) {
    EXPECT_EQ(resultOf({helpCommand()}).outputJson(),
              "{\n"
              "\t\"Help\": {\n"
              "\t\t\"Description\":\"Retrieve a list of supported commands. Filter the results by providing a specific "
              "verb or command name. By default, if the filter is specific enough to indicate a single command, "
              "detailed help will be displayed for that command.\",\n"
              "\t\t\"Verb\":\"help\",\n"
              "\t\t\"Options\": {\n"
              "\t\t},\n"
              "\t\t\"Targets\": {\n"
              "\t\t},\n"
              "\t\t\"Properties\": {\n"
              "\t\t\t\"Name\": {\n"
              "\t\t\t\"Description\":\"Commands to show help on.\",\n"
              "\t\t\t\"Required\":false,\n"
              "\t\t\t\"Value\":\"name\",\n"
              "\t\t\t\"ValueRequired\":true\n"
              "\t\t\t},\n"
              "\t\t\t\"verb\": {\n"
              "\t\t\t\"Description\":\"Commands with verb to show help on.\",\n"
              "\t\t\t\"Required\":false,\n"
              "\t\t\t\"Value\":\"verb\",\n"
              "\t\t\t\"ValueRequired\":true\n"
              "\t\t\t}\n"
              "\t\t}\n"
              "\t}\n"
              "}\n");
}

// Rows end in a comma, and a row with nothing but a comma closes each of the three groups, even an
// empty one.
TEST_F(HelpResultTest, Csv) {
    EXPECT_EQ(resultOf({helpCommand()}).outputCSV(),
              "Help,\n"
              // A field with commas is quoted, so that CSV readers keep it whole.
              "Description,\"Retrieve a list of supported commands. Filter the results by providing a specific verb or "
              "command name. By default, if the filter is specific enough to indicate a single command, detailed help "
              "will be displayed for that command.\",\n"
              "Verb,help,\n"
              "Options,\n"
              ",\n"
              "Targets,\n"
              ",\n"
              "Properties,\n"
              "Name,\n"
              "Description,Commands to show help on.,\n"
              "Required,false,\n"
              "Value,name,\n"
              "ValueRequired,true,\n"
              "verb,\n"
              "Description,Commands with verb to show help on.,\n"
              "Required,false,\n"
              "Value,verb,\n"
              "ValueRequired,true,\n"
              ",\n");
}

// With no commands the result still counts as a success, code 0. The forms differ in what they
// leave: text has a message, XML and JSON an empty container, and CSV nothing at all.
TEST_F(HelpResultTest, EmptyResultInEveryForm) {
    HelpResult result;
    EXPECT_EQ(result.getErrorCode(), 0);
    EXPECT_EQ(result.outputText(), "No commands to display\n");
    EXPECT_EQ(result.outputXml(), "<Help></Help>\n");
    EXPECT_EQ(result.outputJson(), "{\n}\n");
    EXPECT_EQ(result.outputCSV(), "");
    EXPECT_EQ(result.outputEsxXml(), "");
}

// Each form escapes what it reserves, so every reader takes it; the JSON part lists keep their
// rule of apostrophes for double quotes. Texts without reserved characters stay as they are.
TEST_F(HelpResultTest, TextsAreEscapedPerFormWithApostrophesInJsonPartLists) {
    // The description mixes a quote, markup characters, a backslash, a slash, a control byte and
    // the byte 0xFF, which is not valid UTF-8 on its own, so one text shows what each form escapes
    // and what it passes through.
    CommandSpec a(1, "A\"", "show", "d\"<&\\/\x01\xFF");
    // The part is required but its value is not, hence the brackets around the value in the text
    // form: [(v"w)].
    a.addOption(makePart("-x\"y", true, "v\"w", false));
    a.options[0].description = "p\"q\nr, s\\";
    HelpResult result = resultOf({a, a}); // the same spec twice is written twice
    const std::string jsonCommand = "\t\"A\\\"\": {\n"
                                    "\t\t\"Description\":\"d\\\"<&\\\\/\\u0001\\u00FF\",\n"
                                    "\t\t\"Verb\":\"show\",\n"
                                    "\t\t\"Options\": {\n"
                                    "\t\t\t\"-x'y\": {\n"
                                    "\t\t\t\"Description\":\"p'q\\nr, s\\\\\",\n"
                                    "\t\t\t\"Required\":true,\n"
                                    "\t\t\t\"Value\":\"v'w\",\n"
                                    "\t\t\t\"ValueRequired\":false\n"
                                    "\t\t\t}\n"
                                    "\t\t},\n"
                                    "\t\t\"Targets\": {\n"
                                    "\t\t},\n"
                                    "\t\t\"Properties\": {\n"
                                    "\t\t}\n"
                                    "\t}";
    EXPECT_EQ(result.outputJson(), "{\n" + jsonCommand + ",\n" + jsonCommand + "\n}\n");
    // Quotes stay as they are in element text but become &quot; in attributes, where a line feed
    // becomes &#10;. The bytes 0x01 and 0xFF are each replaced by U+FFFD, written here as EF BF
    // BD.
    const std::string xmlCommand =
        "\t<Command Name=\"A&quot;\">\n"
        "\t\t<Description>d\"&lt;&amp;\\/\xEF\xBF\xBD\xEF\xBF\xBD</Description>\n"
        "\t\t<Verb>show</Verb>\n"
        "\t\t<Options>\n"
        "\t\t\t<Option Name=\"-x&quot;y\" Description=\"p&quot;q&#10;r, s\\\" Required=\"True\" Value=\"v&quot;w\" "
        "ValueRequired=\"False\"/>\n"
        "\t\t</Options>\n"
        "\t\t<Targets></Targets>\n"
        "\t\t<Properties></Properties>\n"
        "\t</Command>\n";
    EXPECT_EQ(result.outputXml(), "<Help>\n" + xmlCommand + xmlCommand + "</Help>\n");
    // A quote is doubled and its field enclosed in quotes. The line feed and the two odd bytes
    // pass through unchanged, so one record can span two physical lines.
    const std::string csvCommand =
        "\"A\"\"\",\nDescription,\"d\"\"<&\\/\x01\xFF\",\nVerb,show,\n"
        "Options,\n\"-x\"\"y\",\nDescription,\"p\"\"q\nr, s\\\",\nRequired,true,\nValue,\"v\"\"w\",\nValueRequired,false,\n,\n"
        "Targets,\n,\nProperties,\n,\n";
    EXPECT_EQ(result.outputCSV(), csvCommand + csvCommand);
    // The text form keeps the line feed of a part's description as a new indented line.
    EXPECT_NE(resultOf({a}).outputText().find("Options:\n    -x\"y [(v\"w)] -- p\"q\n    r, s\\\nTargets:\n"),
              std::string::npos);
}

// Name and colon are filled up to four characters: "a:" gets two blanks and "abc:" none. The width
// is not that of the longest name, since the Listing test has "Help:" without padding beside
// "Version:".
TEST_F(HelpResultTest, ShortNamesArePaddedInTheListing) {
    HelpResult result =
        resultOf({CommandSpec(1, "ab", "x", ""), CommandSpec(2, "a", "y", ""), CommandSpec(3, "abc", "z", "")});
    EXPECT_EQ(result.outputText(), "Usage:  vrk <verb>[<options>][<targets>][<properties>]\n\nCommands: \n"
                                   "ab: \n    x\n"
                                   "a:  \n    y\n"
                                   "abc:\n    z\n");
}

// The description section of the detailed page of a command without parts.
std::string wrappedDescription(const std::string& description) {
    const std::string page = resultOf({CommandSpec(1, "N", "show", description)}).outputText();
    // 13 is the length of "Description:\n", so the section starts right behind its heading. It
    // ends at the first "Synopsis:\n", which the description itself must therefore not contain.
    const std::size_t start = page.find("Description:\n") + 13;
    return page.substr(start, page.find("Synopsis:\n") - start);
}

// One row of the wrapping table; columns is the full terminal width, so the text gets four fewer.
struct WrapCase {
    const char* title;
    std::uint64_t columns;
    const char* text;
    const char* wrapped;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which keeps the
// fixture's SetUp and TearDown in force.
class HelpResultWrap : public HelpResultTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(HelpResultWrap, WrapsTheDescription) {
    fakeColumns = GetParam().columns;
    EXPECT_EQ(wrappedDescription(GetParam().text), GetParam().wrapped);
}

// With 9 columns the width is 5, so "abcdefghij" is cut into "abcde" and "fghij". With 10 it is 6:
// the window "abc de" is cut at its last blank, which is dropped. A blank at the start of the
// window is no cutting point, or the row would be empty. Widths that leave no room stop the
// wrapping: 0 and 3 columns keep the indentation, while exactly 4 drops it as well. A final line
// feed is not doubled.
const WrapCase WRAP_CASES[] = {
    {"LongWordCutAtWidth", 9, "abcdefghij", "    abcde\n    fghij\n"},
    {"CutAtTheLastBlank", 10, "abc defgh ij", "    abc\n    defgh\n    ij\n"},
    {"BlankAtTheStartOfTheWindow", 9, " abcdefgh", "     abcd\n    efgh\n"},
    {"ExactFit", 9, "abcde", "    abcde\n"},
    {"LineFeedsStartLines", 80, "one\ntwo\n\nfour", "    one\n    two\n    \n    four\n"},
    {"TrailingLineFeedAddsNoLine", 80, "one\n", "    one\n"},
    {"EmptyTextIsOneIndentedLine", 80, "", "    \n"},
    {"UnknownSizeBreaksOnlyAtLineFeeds", 0, "a very long line that no terminal width cuts\nnext",
     "    a very long line that no terminal width cuts\n    next\n"},
    {"NarrowTerminalBreaksOnlyAtLineFeeds", 3, "abc def\nghi", "    abc def\n    ghi\n"},
    {"FourColumnsTurnWrappingOffButEndTheLine", 4, "abc def\nghi", "abc def\nghi\n"},
    {"FourColumnsKeepTheLastLineFeed", 4, "abc\n", "abc\n"},
};

// The titles become test names, so they must be unique and consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(HelpResult, HelpResultWrap, ::testing::ValuesIn(WRAP_CASES),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.title; });

// At 9 columns the same text is cut after "abcde" in the table above. Switching wrapping off also
// removes the indentation of description and synopsis, but the verb keeps its own.
TEST_F(HelpResultTest, WrappingCanBeSwitchedOff) {
    HelpResult result = resultOf({CommandSpec(1, "N", "show", "abcdefghij")});
    fakeColumns = 9;
    result.setShouldWrap(false);
    EXPECT_EQ(
        result.outputText(),
        "Name: N\nDescription:\nabcdefghij\nSynopsis:\nshow\nVerb:\n    show\nOptions:\nTargets:\nProperties:\n\n");
}

TEST_F(HelpResultTest, FlagsAndCount) {
    HelpResult result;
    EXPECT_FALSE(result.getShowFull());
    result.setShowFull(true);
    EXPECT_TRUE(result.getShowFull());
    result.push_back(CommandSpec());
    result.push_back(CommandSpec());
    EXPECT_EQ(result.getCount(), 2u);
}

// Standard input replaced for the length of one test.
class StandardInput {
public:
    // The initializer duplicates the old descriptor before the body overwrites it. The caller
    // still owns fd and closes it itself.
    explicit StandardInput(int fd) : saved(dup(STDIN_FILENO)) { dup2(fd, STDIN_FILENO); }
    ~StandardInput() {
        dup2(saved, STDIN_FILENO);
        close(saved);
    }
    // A copy would restore standard input and close the saved descriptor a second time.
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

private:
    int saved;
};

// The inner scope puts standard input back before the descriptors of the pseudo terminal are
// closed.
TEST(TerminalSize, ReadFromAPseudoTerminalOnStandardInput) {
    int master = -1;
    int slave = -1;
    struct winsize window {};
    window.ws_col = 30;
    window.ws_row = 12;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &window), 0);
    {
        StandardInput input(slave);
        // The sevens differ from every expected value, so a call that leaves the record untouched
        // is noticed.
        TerminalSize size{7, 7};
        EXPECT_EQ(getTerminalSize(size), 0);
        EXPECT_EQ(size.columns, 30u);
        EXPECT_EQ(size.rows, 12u);

        // The text form asks the real terminal when no other source is set: width 26.
        const TerminalSizeSource previous = setTerminalSizeSource(nullptr);
        // 30 columns leave 26 characters. The first five words take 24 and a sixth would need 29,
        // so "ffff" starts the second row.
        const std::string page =
            resultOf({CommandSpec(1, "N", "show", "aaaa bbbb cccc dddd eeee ffff gggg")}).outputText();
        // This test runs without the fixture, so it must put the source back itself, before the
        // check that follows.
        setTerminalSizeSource(previous);
        EXPECT_NE(page.find("    aaaa bbbb cccc dddd eeee\n    ffff gggg\n"), std::string::npos);
    }
    close(slave);
    close(master);
}

// The null device can be opened but has no window size. A failed query returns -1 and also clears
// the record, so the sevens do not survive.
TEST(TerminalSize, StandardInputNotATerminalLeavesTheRecordZero) {
    const int devNull = open("/dev/null", O_RDONLY);
    ASSERT_GE(devNull, 0);
    {
        StandardInput input(devNull);
        TerminalSize size{7, 7};
        EXPECT_EQ(getTerminalSize(size), -1);
        EXPECT_EQ(size.columns, 0u);
        EXPECT_EQ(size.rows, 0u);
    }
    close(devNull);
}

} // namespace
