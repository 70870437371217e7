/*
 * Checks the forms of SimpleResult, which holds one text and an optional detail. The tests build a
 * result and hand it to expectForms, first with ordinary text and then with line feeds, commas,
 * quotes, empty text and XML special characters.
 */
#include <gtest/gtest.h>

#include "ResultForms.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

using namespace cli::framework;
using namespace result_forms;

namespace {

TEST(SimpleResultForms, WorkedExample) {
    const std::string t = "Set Host Behavior Support successful.";
    SimpleResult result(t);
    expectForms(result, {
                            {Text, t},
                            {NvmXml, "<Result>" + t + "</Result>\n"},
                            {Esx, esx("<string>" + t + "</string>")},
                            {TextTable, t},
                            {Json, "{\n\t\"Result\":\"" + t + "\"\n}"},
                            {Csv, "Result," + t + ",\n"},
                        });
}

// The detail is added in parentheses in the text and table forms; the other forms give the same
// output as a result built without it.
TEST(SimpleResultForms, DetailOnlyInTextForm) {
    const std::string t = "Set Host Behavior Support successful.";
    SimpleResult result(t, "drive");
    expectForms(result, {
                            {Text, t + " (drive)"},
                            {TextTable, t + " (drive)"},
                            {NvmXml, "<Result>" + t + "</Result>\n"},
                            {Esx, esx("<string>" + t + "</string>")},
                            {Json, "{\n\t\"Result\":\"" + t + "\"\n}"},
                            {Csv, "Result," + t + ",\n"},
                        });
}

TEST(SimpleResultForms, EdgeTexts) {
    SimpleResult lineFeed("a\nb");
    // The line feed is treated differently by form: text and both XML forms keep it, JSON escapes
    // it, and CSV turns it into a space so that the record stays on one line.
    expectForms(lineFeed, {{Text, "a\nb"},
                           {NvmXml, "<Result>a\nb</Result>\n"},
                           {Esx, esx("<string>a\nb</string>")},
                           {Json, "{\n\t\"Result\":\"a\\nb\"\n}"},
                           {Csv, "Result,a b,\n"}});
    SimpleResult comma("1,2");
    expectForms(comma, {{Csv, "Result,\"1,2\",\n"}});
    // Unlike a value in a property list, the text of a simple result stays a JSON string even when
    // it looks like a number.
    SimpleResult number("42");
    expectForms(number, {{Json, "{\n\t\"Result\":\"42\"\n}"}});
    SimpleResult quoted("say \"x\" \\");
    // JSON escapes both the quotes and the backslash. CSV doubles the quotes and leaves the
    // backslash alone.
    expectForms(quoted, {{Json, "{\n\t\"Result\":\"say \\\"x\\\" \\\\\"\n}"}, {Csv, "Result,\"say \"\"x\"\" \\\",\n"}});
    SimpleResult empty("");
    expectForms(empty,
                {{Text, ""}, {NvmXml, "<Result></Result>\n"}, {Csv, "Result,,\n"}, {Esx, esx("<string></string>")}});
}

// The text form must show the characters as given, since escapes belong to the XML forms alone.
TEST(SimpleResultForms, XmlSpecialCharactersAreEscaped) {
    SimpleResult result("a < b & c");
    expectForms(result, {{Text, "a < b & c"},
                         {NvmXml, "<Result>a &lt; b &amp; c</Result>\n"},
                         {Esx, esx("<string>a &lt; b &amp; c</string>")}});
}

} // namespace
