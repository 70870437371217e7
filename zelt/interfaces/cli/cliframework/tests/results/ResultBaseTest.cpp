/*
 * Checks the parts that results have in common: the choice of a writer by output type, the parsing
 * of the output option, and the helpers for formatting and escaping. WriterNames returns a fixed
 * word from each writer, so a test can see which one output() called without depending on real
 * formatting. The helper tests are mostly tables of input and expected text.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ResultForms.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

using namespace cli::framework;
using namespace result_forms;

namespace {

// A result that names the writer that produced its form.
class WriterNames : public ResultBase {
public:
    std::string outputText() const override { return "text"; }
    std::string outputXml() const override { return "xml"; }
    std::string outputEsxXml() const override { return "esx"; }
    std::string outputJson() const override { return "json"; }
    std::string outputCSV() const override { return "csv"; }
};

TEST(ResultBaseOutput, TypeSelectsWriter) {
    WriterNames result;
    EXPECT_EQ(result.getErrorCode(), 0);
    // A new result starts in the text form, which is type 0.
    EXPECT_EQ(result.getOutputType(), 0);
    // Types 0 and 3 share the text writer, because WriterNames overrides nothing for tables.
    // Numbers outside the known range, such as 6 and -1, produce an empty string and not a
    // fallback to text.
    expectForms(result, {{Text, "text"},
                         {NvmXml, "xml"},
                         {Esx, "esx"},
                         {TextTable, "text"},
                         {Json, "json"},
                         {Csv, "csv"},
                         {6, ""},
                         {-1, ""}});
    result.setErrorCode(-7);
    EXPECT_EQ(result.getErrorCode(), -7);
}

struct OptionCase {
    std::map<std::string, std::string> options;
    int expected;
};

// The option's value matches in any case but must otherwise be exact: " json" with a leading space
// is not accepted, nor is "xml". The key must be "-output" as spelled, so "-o" and "-Output" are
// ignored. Whatever is not recognised leaves the type as it was.
TEST(ResultBaseOutput, SetOutputOptionTable) {
    const OptionCase cases[] = {
        {{{"-output", "json"}}, Json},     {{{"-output", "JSON"}}, Json},
        {{{"-output", "NvmXml"}}, NvmXml}, {{{"-output", "Text"}}, Text},
        {{{"-output", "csv"}}, Csv},       {{{"-output", "ESX"}}, Esx},
        {{{"-output", "xml"}}, Json},      {{{"-output", ""}}, Json},
        {{{"-output", " json"}}, Json},    {{}, Json},
        {{{"-o", "text"}}, Json},          {{{"-Output", "text"}}, Json},
    };
    for (const OptionCase& c : cases) {
        WriterNames result;
        // Starts from a type other than the default, so a row that is ignored shows up as
        // unchanged and not as a reset to text.
        result.setOutputType(Json);
        result.setOutputOption(c.options);
        EXPECT_EQ(result.getOutputType(), c.expected);
    }
}

TEST(ResultBaseFormat, FormatStringHasNoLengthLimit) {
    EXPECT_EQ(formatString("%d of %s", 7, "Version"), "7 of Version");
    EXPECT_EQ(formatString("%s", ""), "");
    EXPECT_EQ(formatString(nullptr), "");
    // Two copies plus the brackets make 20004 characters, which would show up a fixed buffer or a
    // cut-off result. A null format, tested above, gives an empty string.
    const std::string big(10000, 'x');
    EXPECT_EQ(formatString("[%s][%s]", big.c_str(), big.c_str()), "[" + big + "][" + big + "]");
}

struct EscapeCase {
    std::string in;
    std::string out;
};

TEST(ResultBaseFormat, EscapeJsonTable) {
    const EscapeCase cases[] = {
        {"a/b", "a\\/b"},
        {"\t", "\\t"},
        {std::string("\x01", 1), "\\u0001"},
        {std::string("\x1F", 1), "\\u001F"},
        {std::string("\0", 1), "\\u0000"},
        {"\b\f\n\r", "\\b\\f\\n\\r"},
        {"say \"hi\"\\", "say \\\"hi\\\"\\\\"},
        {"\x7F\x80\xC3\xA9\xFF", "\x7F\\u0080\xC3\xA9\\u00FF"}, // bytes that are not UTF-8 by value
        {"", ""},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(escapeJson(c.in), c.out);
    }
}

TEST(ResultBaseFormat, JsonValueRuleWritesNumericTextsBare) {
    const EscapeCase cases[] = {
        {"100", "100"},
        {"-5", "-5"},
        {"3.14", "3.14"},
        {"TRUE", "true"},
        {"False", "false"},
        {"007", "\"007\""},
        {"Healthy", "\"Healthy\""},
        {"0x1F", "\"0x1F\""},
        {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},
        // Kept on purpose: any numeric-looking text is a bare JSON number,
        // even a serial-number-like run of digits.
        {"-0", "-0"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
    };
    for (const EscapeCase& c : cases) {
        // The writers append to the string they are given, so every row needs a fresh one.
        std::string out;
        writers::appendJsonValue(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(ResultBaseFormat, WriterBuildingBlocks) {
    std::string xml;
    writers::appendXmlEscaped(xml, "a<b & \"c\">");
    EXPECT_EQ(xml, "a&lt;b &amp; \"c\"&gt;");
    std::string attribute;
    // The last argument asks for double quotes to be escaped too, as an attribute value needs; the
    // element text above keeps them.
    writers::appendXmlEscaped(attribute, "\"&\"", true);
    EXPECT_EQ(attribute, "&quot;&amp;&quot;");

    const EscapeCase csv[] = {{"plain", "plain"}, {"1,2", "\"1,2\""}, {"say \"x\"", "\"say \"\"x\"\"\""}};
    for (const EscapeCase& c : csv) {
        std::string out;
        writers::appendCsvField(out, c.in, true);
        EXPECT_EQ(out, c.out);
    }
    // Readers split at every unquoted comma and line feed, so those fields are quoted whatever
    // the caller asks; other fields stay bare.
    for (const EscapeCase& c : {EscapeCase{"1,2", "\"1,2\""}, EscapeCase{"a\nb", "\"a\nb\""},
                                EscapeCase{"a\rb", "\"a\rb\""}, EscapeCase{"plain; text", "plain; text"}}) {
        std::string out;
        writers::appendCsvField(out, c.in, false);
        EXPECT_EQ(out, c.out);
    }

    std::string fragment;
    // The name is escaped as an attribute value before it goes into the format, so its quotes
    // cannot end the attribute early.
    writers::appendEsxFragment(fragment, ESX_FIELD_BEGIN_FORMAT, "R&D \"x\"");
    EXPECT_EQ(fragment, "<field name=\"R&amp;D &quot;x&quot;\">");

    // Only the characters that cannot stand in a tag change; element names
    // are otherwise written as given.
    const std::pair<char, char> nameChars[] = {{'<', '_'}, {'>', '_'}, {'&', '_'},   {'"', '_'},
                                               {'a', 'a'}, {'/', '/'}, {'=', '='},   {'\'', '\''},
                                               {':', ':'}, {'(', '('}, {'\n', '\n'}, {'\xC3', '\xC3'}};
    for (const auto& [in, out] : nameChars) {
        // Prints the character as a number on failure, because a line feed or a lone non-ASCII
        // byte would be unreadable in the message.
        EXPECT_EQ(writers::xmlNameChar(in), out) << static_cast<int>(in);
    }
}

} // namespace
