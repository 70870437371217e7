/*
 * Pins the exact text that the result classes of the command line produce as plain text, CSV, JSON
 * and XML. Small results and the shared writers come first, then status messages, single command
 * parts, whole command specifications and finally the help list built from them. The nesting level
 * sets the indent and, at 0, also adds the XML header or drops the outer JSON name. Later tests
 * build on earlier forms: the help test compares against what the specification results print
 * instead of repeating it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "plugins/plugin.cliframework/CommandSpecPartResult.h"
#include "plugins/plugin.cliframework/CommandSpecResult.h"
#include "plugins/plugin.cliframework/HelpResult.h"
#include "plugins/plugin.cliframework/SimpleResult.h"
#include "plugins/plugin.cliframework/StatusResult.h"

namespace plugin::cli {
namespace {

// The four expected renderings of one result at one level.
struct Forms {
    std::string text, csv, json, xml;
};

// Calls the four form methods directly, so no output type has to be set and JSON arrives without
// the outer braces that output() adds around a named simple result.
void expectForms(const ResultBase& result, int32_t level, const Forms& forms) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(result.outputText(level), forms.text);
    EXPECT_EQ(result.outputCSV(level), forms.csv);
    EXPECT_EQ(result.outputJson(level), forms.json);
    EXPECT_EQ(result.outputXml(level), forms.xml);
}

// Expected once per document, at level 0 only; a nested element must not repeat it.
const std::string HEADER = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";

TEST(ResultBase, DispatchStatusNamesAndHelpers) {
    // The status 202 is there only to be read back; it leaves the rendered text unchanged.
    SimpleResult result("Name", "v", 202);
    const std::pair<int32_t, std::string> rows[] = {{0, "Name: v\n"},
                                                    {1, HEADER + "<Name>v</Name>\n"},
                                                    {3, "{\n  \"Name\": \"v\"\n}"},
                                                    {4, "Name,v\n"},
                                                    {2, ""},
                                                    {5, ""},
                                                    {-1, ""}};
    // One object is switched through the types in turn, so the form depends on the type set last.
    // The values 2, 5 and -1 select no form and give an empty string, not a fallback to text.
    for (const auto& [type, expected] : rows) {
        result.setOutputType(type);
        EXPECT_EQ(result.getOutputType(), type);
        EXPECT_EQ(result.output(0), expected) << type;
    }
    EXPECT_EQ(result.getStatus(), 202);
    // Without a name there is no key to write, so the JSON is the bare value and output() adds no
    // braces.
    SimpleResult unnamed("", "v", 0);
    unnamed.setOutputType(OUTPUT_TYPE_JSON);
    EXPECT_EQ(unnamed.output(0), "\"v\"");

    // Codes outside the known set, negative ones included, share the name "Unknown.".
    const std::pair<int32_t, const char*> names[] = {
        {0, "Success."},         {1, "No device."},
        {2, "Feature failed."},  {201, "Issue encounter with command line arguments."},
        {202, "Out of memory."}, {7, "Unknown."},
        {-1, "Unknown."}};
    for (const auto& [status, name] : names) EXPECT_EQ(statusName(status), name);
    EXPECT_EQ(makeIndent(0), "");
    // Two blanks per level, so level 3 gives six.
    EXPECT_EQ(makeIndent(3), "      ");
    // A blank becomes an underscore, colon and slash become hyphens, and underscore and hyphen
    // stay. An XML name may not start with a digit or be empty, hence the added underscore in the
    // next two cases.
    EXPECT_EQ(toXmlElementName("a b:c/d_e-f"), "a_b-c-d_e-f");
    EXPECT_EQ(toXmlElementName("1st"), "_1st");
    EXPECT_EQ(toXmlElementName(""), "_");
    std::ostringstream header0, header1, json0, json2;
    writeXmlHeader(header0, 0);
    writeXmlHeader(header1, 1);
    EXPECT_EQ(header0.str(), HEADER);
    EXPECT_EQ(header0.str().size(), 40u);
    EXPECT_EQ(header1.str(), "");
    // The outermost object has no name in JSON, so "Help" is dropped at level 0 and appears only
    // when nested.
    writeJsonObjectStart(json0, "Help", 0);
    writeJsonObjectStart(json2, "Help", 2);
    EXPECT_EQ(json0.str(), "{\n");
    EXPECT_EQ(json2.str(), "    \"Help\": {\n");
}

// The indent counts towards the width. In the first row level 1 takes 2 of 20 columns, leaving 18;
// the first 18 characters end inside "dddd", so the piece is cut back to just after the blank
// behind "cccc". A word longer than the line is cut hard. Text that was wrapped ends in a line
// break, while text that fits, or has no usable width, comes back unchanged.
TEST(WrapText, PiecesAtTheGivenWidth) {
    struct Row {
        std::string text;
        int32_t level;
        uint32_t width;
        std::string expected;
    };
    const Row rows[] = {
        {"aaaa bbbb cccc dddd eeee", 1, 20, "  aaaa bbbb cccc \n  dddd eeee\n"},
        {"0123456789\nsixsix four four", 0, 10, "0123456789\nsixsix \nfour four\n"},
        {"abcdefghij", 0, 5, "abcde\nfghij\n"},
        {"abcdef\nxyzw", 0, 5, "abcdef\nxyzw\n"}, // a line break at width + 1 ends the piece
        {"abcde", 0, 5, "abcde"}, // an exact fit is unchanged
        {"ab\n\ncdefgh", 0, 5, "ab\n\ncdefg\nh\n"}, // two line breaks: an empty line
        {"long text without terminal", 1, 0, "long text without terminal"},
        {"  aaa", 2, 4, "  aaa"}, // width not above the indent
    };
    for (const auto& row : rows) EXPECT_EQ(wrapText(row.text, row.level, row.width), row.expected) << row.text;
    // The blank at the break stays with the piece, so joining the pieces loses no characters.
    EXPECT_EQ(nextLinePiece("abc def ghi", 8), "abc def ");
    // A blank at the very start is no break point; the piece is cut at 4 characters instead.
    EXPECT_EQ(nextLinePiece(" abcdefgh", 4), " abc");
    // 1 MiB in linear time.
    std::string big;
    // 131072 repeats of 8 characters make 1048576.
    for (int i = 0; i < (1 << 20) / 8; ++i) big += "abcdefg ";
    // Ten words fill 80 columns exactly, so each piece gains one line break: 13107 full pieces and
    // a last one of 16 characters, 13108 breaks in all, which is the division rounded up.
    EXPECT_EQ(wrapText(big, 0, 80).size(), big.size() + (big.size() + 79) / 80);
}

TEST(SimpleResults, AllFormsAtLevels) {
    // A line break in the value is treated differently by each form: text and XML keep it, CSV
    // turns it into a blank so the record stays on one line, and JSON escapes it.
    expectForms(SimpleResult("Model Name", "a\nb", 0), 0,
                {"Model Name: a\nb\n", "Model Name,a b\n", "\"Model Name\": \"a\\nb\"",
                 HEADER + "<Model_Name>a\nb</Model_Name>\n"});
    // The number is unquoted in JSON. CSV ignores the level, since leading blanks would become
    // part of the field.
    expectForms(SimpleNumericResult("Count", -5, 0), 1,
                {"  Count: -5\n", "Count,-5\n", "  \"Count\": -5", "  <Count>-5</Count>\n"});
    // JSON writes a boolean as 1 or 0, the other forms as True or False.
    expectForms(SimpleBooleanResult("On", true, 0), 3,
                {"      On: True\n", "On,True\n", "      \"On\": 1", "      <On>True</On>\n"});
    expectForms(SimpleBooleanResult("On", false, 0), 1,
                {"  On: False\n", "On,False\n", "  \"On\": 0", "  <On>False</On>\n"});
    // Reserved characters are escaped or quoted in the machine-readable forms.
    expectForms(SimpleResult("N", "<a & \"b\", c>", 0), 1,
                {"  N: <a & \"b\", c>\n", "N,\"<a & \"\"b\"\", c>\"\n", "  \"N\": \"<a & \\\"b\\\", c>\"",
                 "  <N>&lt;a &amp; \"b\", c&gt;</N>\n"});
    // An empty name leaves the separator in text and CSV, drops the key in JSON and becomes the
    // element "_" in XML.
    expectForms(SimpleResult("", "v", 0), 1, {"  : v\n", ",v\n", "  \"v\"", "  <_>v</_>\n"});
}

TEST(StatusResults, MessagesAndForms) {
    // With a code alone, the message is that code's status name; with a text, as in the "Done"
    // case, the code is kept beside it.
    EXPECT_EQ(StatusResult(0).getValue(), "Success.");
    EXPECT_EQ(StatusResult(7).getValue(), "Unknown.");
    EXPECT_EQ(StatusResult(202).getValue(), "Out of memory.");
    EXPECT_EQ(StatusResult("Done", 5).getStatus(), 5);
    // Held through the common base, since each kind of syntax error must report 201 whatever its
    // message. The values "100%s" and "x%d" show that typed text reaches the message literally and
    // is not read as a format.
    const std::pair<std::shared_ptr<SyntaxStatusResult>, std::string> messages[] = {
        {std::make_shared<SyntaxStatusResult>(), "Issue encounter with command line arguments."},
        {std::make_shared<NoInputStatusResult>(), "Issue encounter with command line arguments."},
        {std::make_shared<InvalidCommandStatusResult>(), "Invalid command."},
        {std::make_shared<InvalidCommandStatusResult>(Token("100%s", Value)),
         "Invalid command. Status at or around '100%s'."},
        {std::make_shared<DuplicateTokenStatusResult>(Token("-all", Option)),
         "Duplicate token found. The Option '-all' was found more than once."},
        {std::make_shared<BadValueStatusResult>("option", "-output", "x%d"),
         "'x%d' is not a valid setting for the option '-output'."},
        {std::make_shared<MissingValueStatusResult>("target", "-ssd"), "A value is required for the target '-ssd'."},
        {std::make_shared<UnexpectedValueStatusResult>("Option", "-all"), "Option '-all' does not accept a value."},
    };
    for (const auto& [result, message] : messages) {
        EXPECT_EQ(result->getValue(), message);
        EXPECT_EQ(result->getStatus(), 201);
    }
    const SyntaxStatusResult syntax;
    // Text shows only the description; the other three forms also carry the status code, under the
    // name Type.
    expectForms(
        syntax, 0,
        {"Result: Issue encounter with command line arguments.\n",
         "Result\nDescription,Issue encounter with command line arguments.\nType,201\n",
         "\"Result\": {\n  \"Description\": \"Issue encounter with command line arguments.\",\n  \"Type\": 201\n}",
         HEADER + "<Result>\n  <Description>Issue encounter with command line arguments.</Description>\n"
                  "  <Type>201</Type>\n</Result>\n"});
    const StatusResult lines("a\nb", 0);
    // At level 1 the fields sit at level 2, and the XML has no header.
    expectForms(lines, 1,
                {"  Result: a\nb\n", "Result\nDescription,a b\nType,0\n",
                 "  \"Result\": {\n    \"Description\": \"a\\nb\",\n    \"Type\": 0\n  }",
                 "  <Result>\n    <Description>a\nb</Description>\n    <Type>0</Type>\n  </Result>\n"});
    // The level makes no difference to CSV, even for a result with several records.
    EXPECT_EQ(lines.outputCSV(3), lines.outputCSV(0));
}

TEST(StatusResults, InvalidCommandSuggestions) {
    InvalidCommandStatusResult result;
    EXPECT_EQ(result.outputText(0), "Result: Invalid command.\n");
    // An empty list must not print the "Did you mean" heading.
    result.setPotentialCommands({});
    EXPECT_EQ(result.outputText(0), "Result: Invalid command.\n");
    auto show = std::make_shared<CommandSpec>(1, "ShowDrive", "show", "");
    show->addOption(standard::ALL);
    auto start = std::make_shared<CommandSpec>(2, "Start", "start", "");
    result.setPotentialCommands({show, start});
    // Each suggestion is its name and its synopsis at level 1, closed by an empty line, the last
    // one included.
    EXPECT_EQ(result.outputText(0), "Result: Invalid command.\nDid you mean: \n"
                                    "  ShowDrive:\n  show [-all|-a]\n\n"
                                    "  Start:\n  start\n\n");
}

// Outer brackets mark a part that is not required, inner ones a value that may be left out. The
// property notation puts "=" after the name and has no inner brackets, so "-source [path]" becomes
// "-source= path". A second name follows a bar, and without a value neither brackets nor "=" are
// added for one.
TEST(PartResults, NotationsTable) {
    struct Row {
        CommandSpecPart part;
        const char* shortText;
        const char* propertyText;
    };
    const Row rows[] = {
        {CommandSpecPart("-a", true, "", false, "H"), "-a", "-a"},
        {CommandSpecPart("-a", false, "", false, "H"), "[-a]", "[-a]"},
        {CommandSpecPart("-all", false, "", false, "H", true, "-l"), "[-all|-l]", "[-all|-l]"},
        {CommandSpecPart("-all", true, "", false, "H", true, "-l"), "-all|-l", "-all|-l"},
        {CommandSpecPart("-display", false, "Property1,...", true, "H"), "[-display Property1,...]",
         "[-display= Property1,...]"},
        {CommandSpecPart("-source", true, "path", true, "H"), "-source path", "-source= path"},
        {CommandSpecPart("-source", true, "path", false, "H"), "-source [path]", "-source= path"},
        {CommandSpecPart("-s", false, "path", false, "H", false, "-p"), "[-s|-p [path]]", "[-s|-p= path]"},
        {CommandSpecPart("Verb", false, "verb", true, "H"), "[Verb verb]", "[Verb= verb]"},
    };
    for (const auto& row : rows) {
        // Levels 3 and 1 are passed here to show that part texts take no indent; they are placed
        // inside a line by their caller.
        EXPECT_EQ(CommandSpecPartResult(&row.part, "Option").outputText(3), row.shortText);
        EXPECT_EQ(PropertyCommandSpecPartResult(&row.part).outputText(0), row.propertyText);
        EXPECT_EQ(VerboseCommandSpecPartResult(&row.part, "Option").outputText(1),
                  std::string(row.shortText) + " -- H");
    }
    const CommandSpecPart noHelp("X", true, "", false, "");
    // The separator stays even when there is no help text.
    EXPECT_EQ(VerboseCommandSpecPartResult(&noHelp, "P").outputText(0), "X -- ");
}

TEST(PartResults, MachineForms) {
    const PropertyCommandSpecPartResult property(&standard::NAME);
    // CSV spreads one part over five records, each closed by a comma. XML uses "Property" as the
    // element and the part's name as its content, with the rest as attributes.
    expectForms(property, 0,
                {"[Name= name]",
                 "Name,\nHelp,Commands to show help on.,\nRequired,False,\nValue,name,\nValueRequired,True,\n",
                 "\"Name\": {\n  \"Help\": \"Commands to show help on.\",\n  \"Required\": 0,\n  \"Value\": \"name\",\n"
                 "  \"ValueRequired\": 1\n}",
                 HEADER + "<Property Help=\"Commands to show help on.\" Required=\"False\" Value=\"name\" "
                          "ValueRequired=\"True\">Name</Property>\n"});
    // The label names only the XML element, after being made a valid name: the blank turns into an
    // underscore and the colon into a hyphen.
    const CommandSpecPartResult output(&standard::OUTPUT, "Output Part:1");
    EXPECT_EQ(output.outputXml(1),
              "  <Output_Part-1 Help=\"Change the output format. One of &quot;text&quot;, or &quot;json&quot;.\" "
              "Required=\"False\" Value=\"text|json\" ValueRequired=\"True\">-output  </Output_Part-1>\n");
    // The help text contains quotes and a comma, so CSV quotes the field and doubles the quotes
    // inside.
    EXPECT_EQ(output.outputCSV(2),
              "-output,\nHelp,\"Change the output format. One of \"\"text\"\", or \"\"json\"\".\",\n"
              "Required,False,\nValue,text|json,\nValueRequired,True,\n");
    // The first 40 characters are enough to show that the JSON key is the part's own name, not the
    // label.
    EXPECT_EQ(output.outputJson(1).substr(0, 40), "  \"-output\": {\n    \"Help\": \"Change the o");
}

// One part of each kind, chosen to differ: an optional option with a short name and no value, a
// required target with an optional value, and an optional property with a required value.
std::shared_ptr<CommandSpec> sampleSpec() {
    auto spec = std::make_shared<CommandSpec>(1, "ShowDrive", "show", "Shows a drive.");
    spec->addOption(standard::ALL);
    spec->addTarget(standard::SSD_REQUIRED);
    spec->addProperty(standard::NAME);
    return spec;
}

// A command specification without parts in every form: golden/spec_without_parts*.golden.

TEST(SpecResults, WithPartsAndSynopsis) {
    const auto spec = sampleSpec();
    // The synopsis lists options, then targets, then properties, and uses the "=" notation for
    // properties only.
    EXPECT_EQ(CommandSpecResult::synopsis(*spec, 1), "  show [-all|-a] -ssd [SSD identifier] [Name= name]\n");
    const VerboseCommandSpecResult verbose(spec.get());
    // The same property reads "[Name= name]" in the synopsis but "[Name name]" in the list below
    // it, because the list uses the verbose part form.
    EXPECT_EQ(
        verbose.outputText(0),
        "Name: ShowDrive\nDescription:\nShows a drive.\nSynopsis:\n  show [-all|-a] -ssd [SSD identifier] [Name= name]\n"
        "Verb:\nshow\nOptions:\n[-all|-a] -- Display all possible attributes.\n"
        "Targets:\n-ssd [SSD identifier] -- Device index, serial number, or physical path.\n"
        "Properties:\n[Name name] -- Commands to show help on.\n");
    // Parts are keyed by name within their group, and every group nests one level deeper.
    EXPECT_EQ(verbose.outputJson(0),
              "\"ShowDrive\": {\n  \"Description\": \"Shows a drive.\",\n  \"Verb\": \"show\",\n  \"Options\": {\n"
              "    \"-all\": {\n      \"Help\": \"Display all possible attributes.\",\n      \"Required\": 0,\n"
              "      \"Value\": \"\",\n      \"ValueRequired\": 0\n    }\n  },\n  \"Targets\": {\n    \"-ssd\": {\n"
              "      \"Help\": \"Device index, serial number, or physical path.\",\n      \"Required\": 1,\n"
              "      \"Value\": \"SSD identifier\",\n      \"ValueRequired\": 0\n    }\n  },\n  \"Properties\": {\n"
              "    \"Name\": {\n      \"Help\": \"Commands to show help on.\",\n      \"Required\": 0,\n"
              "      \"Value\": \"name\",\n      \"ValueRequired\": 1\n    }\n  }\n}");
    // The parts are rendered below level 0, so the header appears once, ahead of the Command
    // element.
    EXPECT_EQ(verbose.outputXml(0),
              HEADER +
                  "<Command Name=\"ShowDrive\">\n  <Description>Shows a drive.</Description>\n  <Verb>show</Verb>\n"
                  "  <Options>\n  <Option Help=\"Display all possible attributes.\" Required=\"False\" Value=\"\" "
                  "ValueRequired=\"False\">-all  </Option>\n\n  </Options>\n  <Targets>\n  <Target Help=\"Device "
                  "index, serial number, or physical path.\" Required=\"True\" Value=\"SSD identifier\" "
                  "ValueRequired=\"False\">-ssd  </Target>\n\n  </Targets>\n  <Properties>\n  <Property "
                  "Help=\"Commands to show help on.\" Required=\"False\" Value=\"name\" ValueRequired=\"True\">Name"
                  "  </Property>\n\n  </Properties>\n</Command>\n");
    // CSV has no nesting: the group names are records of their own, and the records of each part
    // follow its group.
    EXPECT_EQ(
        verbose.outputCSV(0),
        "ShowDrive\nDescription,Shows a drive.,\nVerb,show,\nOptions,\n-all,\nHelp,Display all possible "
        "attributes.,\nRequired,False,\nValue,,\nValueRequired,False,\nTargets,\n-ssd,\nHelp,\"Device index, "
        "serial number, or physical path.\",\nRequired,True,\nValue,SSD identifier,\nValueRequired,False,\n"
        "Properties,\nName,\nHelp,Commands to show help on.,\nRequired,False,\nValue,name,\nValueRequired,True,\n");
}

TEST(HelpResults, NoneOneAndSeveral) {
    // With nothing added, text gives a sentence while the machine-readable forms stay well formed
    // and empty.
    HelpResult none;
    EXPECT_EQ(none.outputText(0), "No commands to display\n");
    EXPECT_EQ(none.outputText(1), "    No commands to display\n");
    EXPECT_EQ(none.outputCSV(2), "Help\n");
    EXPECT_EQ(none.outputJson(0), "{\n}");
    EXPECT_EQ(none.outputJson(1), "  \"Help\": {\n  }");
    EXPECT_EQ(none.outputXml(0), HEADER + "<Help>\n</Help>\n");
    EXPECT_EQ(none.outputXml(1), "  <Help>\n  </Help>\n");

    const auto spec = sampleSpec();
    HelpResult one;
    one.addCommandSpec(spec);
    // Adding the same object again is ignored, so the count stays at 1 and the full single-command
    // form is still chosen.
    one.addCommandSpec(spec);
    EXPECT_EQ(one.getCommandSpecCount(), 1u);
    // Exactly one command gets the verbose description; from two on, only names and synopses are
    // listed.
    EXPECT_EQ(one.outputText(0), VerboseCommandSpecResult(spec.get()).outputText(0) + "\n");

    HelpResult two;
    two.addCommandSpec(spec);
    auto other = std::make_shared<CommandSpec>(2, "Other", "start", "");
    two.addCommandSpec(other);
    // Equal content in a separate object does count, because duplicates are told apart by object
    // and not by their fields.
    two.addCommandSpec(std::make_shared<CommandSpec>(2, "Other", "start", ""));
    EXPECT_EQ(two.getCommandSpecCount(), 3u);
    HelpResult pair;
    pair.addCommandSpec(spec);
    pair.addCommandSpec(other);
    EXPECT_EQ(pair.outputText(0), "Usage:  Help <verb>[<options>][<targets>][<properties>]\n\nCommand: \n"
                                  "ShowDrive:\n  show [-all|-a] -ssd [SSD identifier] [Name= name]\nOther:\n  start\n");
    // A command's JSON ends without a line break, which lets the list put ",\n" between entries
    // and none after the last.
    EXPECT_EQ(pair.outputJson(0), "{\n" + CommandSpecResult(spec.get()).outputJson(1) + ",\n" +
                                      CommandSpecResult(other.get()).outputJson(1) + "\n}");
    EXPECT_EQ(pair.outputCSV(0),
              "Help\n" + CommandSpecResult(spec.get()).outputCSV(0) + CommandSpecResult(other.get()).outputCSV(0));
    // The list itself is at level 1, so its commands are rendered at level 2.
    EXPECT_EQ(pair.outputXml(1), "  <Help>\n" + CommandSpecResult(spec.get()).outputXml(2) +
                                     CommandSpecResult(other.get()).outputXml(2) + "  </Help>\n");
}

} // namespace
} // namespace plugin::cli
