#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ResultForms.h"
#include "zelt/interfaces/cli/cliframework/ObjectListResult.h"
#include "zelt/interfaces/cli/cliframework/ObjectResult.h"
#include "zelt/interfaces/cli/cliframework/PropertyListResult.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

using namespace cli::framework;
using namespace result_forms;

namespace {

const std::string PROLOG = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";

// The indentation switch is process-wide; every test starts and ends with it off.
class ObjectResultTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectResult::setTab('\0'); }
    void TearDown() override { ObjectResult::setTab('\0'); }
};

std::unique_ptr<ObjectResult> workedExample() {
    auto top = std::make_unique<ObjectResult>();
    top->insert("Status", "OK");
    auto* scan = new ObjectResult();
    scan->insert("Path ID", "0");
    scan->insert("Estimated Overwrite time (seconds)", "120");
    top->insert("Scan Results", scan);
    return top;
}

TEST_F(ObjectResultTest, WorkedExampleInEveryForm) {
    ObjectResult::setTab(1);
    auto top = workedExample();
    expectForms(*top,
                {
                    {Text, "\nStatus : OK\n"
                           "\n- Scan Results -\n"
                           "\nPath ID : 0\n"
                           "Estimated Overwrite time (seconds) : 120\n"},
                    {NvmXml, PROLOG + "<vrk>\n"
                                      "\t<Status>OK</Status>\n"
                                      "\n"
                                      "\t<Scan_Results>\n"
                                      "\t\t<Path_ID>0</Path_ID>\n"
                                      "\t\t<Estimated_Overwrite_time_seconds>120</Estimated_Overwrite_time_seconds>\n"
                                      "\t</Scan_Results>\n"
                                      "</vrk>\n"},
                    {Esx, ""},
                    {Json, "{\n"
                           "\t\"Status\":\"OK\",\n"
                           "\t\"Scan Results\":\n"
                           "\t{\n"
                           "\t\t\"Path ID\":0,\n"
                           "\t\t\"Estimated Overwrite time (seconds)\":120\n"
                           "\t}\n"
                           "}"},
                    {Csv, "Status,OK,\n"
                          "Scan Results,\n"
                          "Path ID,0,\n"
                          "Estimated Overwrite time (seconds),120,\n"
                          ",\n"},
                });
    EXPECT_EQ(top->getCount(), 1u);
    EXPECT_EQ((*top->objectsBegin())->getRoot(), "Scan Results");
}

TEST_F(ObjectResultTest, GrandchildIndentedUnderNamedParent) {
    ObjectResult::setTab(1);
    auto top = workedExample();
    auto* details = new ObjectResult();
    details->insert("State", "OK");
    (*top->objectsBegin())->insert("Details", details);
    EXPECT_EQ(top->outputText(), "\nStatus : OK\n"
                                 "\n- Scan Results -\n"
                                 "\nPath ID : 0\n"
                                 "Estimated Overwrite time (seconds) : 120\n"
                                 "\n  - Details -\n"
                                 "\n  State : OK\n");
}

TEST_F(ObjectResultTest, EmptyTopObject) {
    ObjectResult empty;
    expectForms(empty,
                {{Text, "\nNo results\n"}, {NvmXml, PROLOG + "<vrk>\n</vrk>\n"}, {Json, ""}, {Csv, ""}, {Esx, ""}});
}

TEST_F(ObjectResultTest, EmptyNamedChildStillHasBracesInJson) {
    ObjectResult top;
    top.insert("Inner", new ObjectResult());
    EXPECT_EQ(top.outputJson(), "{\n\t\"Inner\":\n\t{\n\t}\n}");
    EXPECT_EQ(top.outputText(), "\n- Inner -\n\nNo results\n");
}

TEST_F(ObjectResultTest, IndentationDependsOnSwitchAndRestores) {
    auto build = [] {
        auto top = std::make_unique<ObjectResult>("Top");
        for (const char* childName : {"A", "B", "C"}) {
            auto* child = new ObjectResult();
            child->insert("P", "v");
            top->insert(childName, child);
        }
        top->insert("Q", "w");
        return top;
    };
    const std::string flat = build()->outputText();
    EXPECT_EQ(flat.find("  "), std::string::npos);

    ObjectResult::setTab('x');
    const std::string indented = build()->outputText();
    EXPECT_EQ(indented, "\n- Top -\n\nQ : w\n"
                        "\n  - A -\n\n  P : v\n"
                        "\n  - B -\n\n  P : v\n"
                        "\n  - C -\n\n  P : v\n");
    // The shared indentation is back to empty after writing.
    EXPECT_EQ(build()->outputText(), indented);
}

class ThrowingValue : public SimpleResult {
public:
    ThrowingValue() : SimpleResult("never") {}
    std::string outputText() const override { throw std::runtime_error("value failed"); }
};

TEST_F(ObjectResultTest, IndentationRestoredWhenAWriterFails) {
    ObjectResult::setTab(1);
    ObjectResult failing("Top");
    auto* child = new ObjectResult();
    child->insert("Broken", static_cast<ResultBase*>(new ThrowingValue()));
    failing.insert("Child", child);
    EXPECT_THROW(failing.outputText(), std::runtime_error);
    EXPECT_THROW(failing.outputXml(), std::runtime_error);
    EXPECT_THROW(failing.outputJson(), std::runtime_error);

    ObjectResult fresh("Top");
    fresh.insert("Status", "OK");
    EXPECT_EQ(fresh.outputText(), "\n- Top -\n\nStatus : OK\n");
    EXPECT_EQ(fresh.outputXml(), "<Top>\n\t<Status>OK</Status>\n</Top>\n");
    EXPECT_EQ(fresh.outputJson(), "{\n\t\"Status\":\"OK\"\n}");
}

TEST_F(ObjectResultTest, NestedObjectValueWrittenInItsTextForm) {
    auto* inner = new ObjectResult("In");
    inner->insert("K", "v");
    ObjectResult top("Top");
    top.insert("Value", static_cast<ResultBase*>(inner));
    const std::string innerText = "\n- In -\n\nK : v\n";
    expectForms(top, {{Text, "\n- Top -\n\nValue : " + innerText + "\n"},
                      {NvmXml, "<Top>\n\t<Value>" + innerText + "</Value>\n</Top>\n"},
                      {Json, "{\n\t\"Value\":\"\\n- In -\\n\\nK : v\\n\"\n}"},
                      {Csv, "Value,\"" + innerText + "\",\n"}}); // a field with line feeds is quoted
}

TEST_F(ObjectResultTest, ElementNamesAndDuplicates) {
    ObjectResult top("a b:c/d (e)");
    top.insert("x (y): z/w", "1");
    top.insert("k='v'\tw", "2");
    top.insert("dup", "first");
    top.insert("dup", "second");
    EXPECT_EQ(
        top.outputXml(),
        "<a_b-c-d__e_>\n\t<x_y-_z-w>1</x_y-_z-w>\n\t<k__v__w>2</k__v__w>\n\t<dup>first</dup>\n\t<dup>second</dup>\n</a_b-c-d__e_>\n");
    EXPECT_TRUE(top.contains("DUP"));
    EXPECT_TRUE(top.contains("X (Y): Z/W"));
    EXPECT_FALSE(top.contains("du"));
    EXPECT_EQ(top.getCount(), 0u);
}

TEST_F(ObjectResultTest, ReservedCharactersStayWellFormed) {
    ObjectResult top("R&D <lab>");
    top.insert("Model \"x\"", "a<b & c");
    top.insert("a,b", "1,2");
    top.insert("q", "say \"hi\"");
    auto* child = new ObjectResult();
    child->insert("k", "v");
    top.insert("C/\"1\"", child);
    // A child's name holding a comma is written as it is in CSV.
    auto* slot = new ObjectResult();
    slot->insert("k", "w");
    top.insert("Slot 1, Bay 2", slot);
    expectForms(top, {
                         {NvmXml, "<R_D__lab_>\n"
                                  "\t<Model__x_>a&lt;b &amp; c</Model__x_>\n"
                                  "\t<a_b>1,2</a_b>\n"
                                  "\t<q>say \"hi\"</q>\n"
                                  "\n"
                                  "\t<C-_1_>\n\t\t<k>v</k>\n\t</C-_1_>\n"
                                  "\t<Slot_1__Bay_2>\n\t\t<k>w</k>\n\t</Slot_1__Bay_2>\n"
                                  "</R_D__lab_>\n"},
                         {Json, "{\n"
                                "\t\"Model \\\"x\\\"\":\"a<b & c\",\n"
                                "\t\"a,b\":\"1,2\",\n"
                                "\t\"q\":\"say \\\"hi\\\"\",\n"
                                "\t\"C\\/\\\"1\\\"\":\n\t{\n\t\t\"k\":\"v\"\n\t},\n"
                                "\t\"Slot 1, Bay 2\":\n\t{\n\t\t\"k\":\"w\"\n\t}\n"
                                "}"},
                         {Csv, "\"Model \"\"x\"\"\",a<b & c,\n"
                               "\"a,b\",\"1,2\",\n"
                               "q,\"say \"\"hi\"\"\",\n"
                               "\"C/\"\"1\"\"\",\nk,v,\n,\n"
                               "\"Slot 1, Bay 2\",\nk,w,\n,\n"},
                     });
}

// Names that no element may carry as they are (blanks, a leading digit, a colon, reserved and
// non-ASCII bytes) become element names that Python's namespace-aware reader accepts, wherever a
// name goes: an object, a child object, a property, an object list and its objects.
TEST_F(ObjectResultTest, EveryNameIsReadBackByAStrictReader) {
    if (std::system("python3 -c 'import xml.dom.minidom' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not available";
    const std::vector<std::string> names = {
        "Drive 0", "Scan Results", "1st object",        "a\tb", "x:y", "x/y", "R&D <lab>",
        "-lead",   ".dot",         "\xC3\xA9t\xC3\xA9", "\xFF", "",    "q\"'"};
    std::string documents;
    for (const std::string& name : names) {
        ObjectResult top(name);
        top.insert(name, "v");
        auto* child = new ObjectResult();
        child->insert("k", "w");
        top.insert(name, child);
        documents += top.outputXml() + '\0';
        ObjectListResult list;
        list.setRoot(name);
        PropertyListResult object;
        object.insert(name, "v");
        list.insert(name, object);
        documents += list.outputXml() + '\0';
    }
    FILE* reader = popen("python3 -c 'import sys, xml.dom.minidom\n"
                         "for d in sys.stdin.buffer.read().split(b\"\\0\")[:-1]: xml.dom.minidom.parseString(d)' "
                         "2>&1",
                         "w");
    ASSERT_NE(reader, nullptr);
    fwrite(documents.data(), 1, documents.size(), reader);
    EXPECT_EQ(pclose(reader), 0) << documents;
    // A blank becomes "_"; an unnamed child is an element of the document, with no declaration of its own.
    EXPECT_EQ(ObjectResult("Drive 0").outputXml(), "<Drive_0>\n</Drive_0>\n");
    ObjectResult top;
    top.insert("", new ObjectResult());
    EXPECT_EQ(top.outputXml(), PROLOG + "<vrk>\n\t<vrk>\n\t</vrk>\n</vrk>\n");
}

TEST_F(ObjectResultTest, EmptyValueTextOnlyMarkedInTextForm) {
    ObjectResult top("T");
    top.insert("Empty", "");
    top.insert("Null", static_cast<ResultBase*>(nullptr));
    top.insert("Detail", "text", "more");
    top.insert("Ignored", static_cast<ObjectResult*>(nullptr));
    expectForms(top, {{Text, "\n- T -\n\nEmpty : Value not found\nNull : Value not found\nDetail : text (more)\n"},
                      {Csv, "Empty,,\nNull,,\nDetail,text (more),\n"}});
    EXPECT_EQ(top.getCount(), 0u);
}

TEST_F(ObjectResultTest, EsxFormIsEmptyEvenWhenSelected) {
    auto top = workedExample();
    top->setOutputOption({{"-output", "esx"}});
    EXPECT_EQ(top->getOutputType(), Esx);
    EXPECT_EQ(top->output(), "");
}

TEST_F(ObjectResultTest, JsonValueRuleForNumbersAndTruthWords) {
    ObjectResult top;
    top.insert("a", "-5");
    top.insert("b", "007");
    top.insert("c", "TRUE");
    top.insert("d", "False");
    EXPECT_EQ(top.outputJson(), "{\n\t\"a\":-5,\n\t\"b\":\"007\",\n\t\"c\":true,\n\t\"d\":false\n}");
}

} // namespace
