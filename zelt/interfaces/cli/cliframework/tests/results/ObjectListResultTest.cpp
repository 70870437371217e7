#include <gtest/gtest.h>

#include <string>

#include "ResultForms.h"
#include "zelt/interfaces/cli/cliframework/ObjectListResult.h"

using namespace cli::framework;
using namespace result_forms;

namespace {

PropertyListResult props(std::initializer_list<std::pair<const char*, const char*>> entries) {
    PropertyListResult list;
    for (const auto& [name, value] : entries) {
        list.insert(name, value);
    }
    return list;
}

ObjectListResult workedExample() {
    ObjectListResult objects;
    PropertyListResult first = props({{"Index", "0"}, {"Status", "Healthy"}});
    PropertyListResult second = props({{"Index", "12"}, {"Status", "Failed"}});
    objects.insert("First", first);
    objects.insert("Second", second);
    return objects;
}

TEST(ObjectListForms, WorkedExample) {
    ObjectListResult objects = workedExample();
    const std::string structure = "<structure typeName=\"Root\">";
    const auto field = [](const std::string& n, const std::string& v) {
        return "<field name=\"" + n + "\"><string>" + v + "</string></field>";
    };
    expectForms(objects,
                {
                    {Text, "- First -\nIndex: 0\nStatus: Healthy\n\n- Second -\nIndex: 12\nStatus: Failed\n\n"},
                    {NvmXml, "<RootList>\n"
                             "<First>\n\t<Index>0</Index>\n\t<Status>Healthy</Status>\n</First>\n"
                             "<Second>\n\t<Index>12</Index>\n\t<Status>Failed</Status>\n</Second>\n"
                             "</RootList>\n"},
                    {Esx, esx("<list type=\"structure\">" + structure + field("Index", "0") +
                              field("Status", "Healthy") + "</structure>" + structure + field("Index", "12") +
                              field("Status", "Failed") + "</structure></list>")},
                    {Json, "{\n"
                           "\t\"First\":\n\t{\n\t\t\"Index\":0,\n\t\t\"Status\":\"Healthy\"\n\t},\n"
                           "\t\"Second\":\n\t{\n\t\t\"Index\":12,\n\t\t\"Status\":\"Failed\"\n\t}\n"
                           "}\n"},
                    {Csv, "First,\nIndex,0,\nStatus,Healthy,\n,\nSecond,\nIndex,12,\nStatus,Failed,\n,\n"},
                    {TextTable, "Index Status  \n0     Healthy \n12    Failed  \n"},
                });
    EXPECT_EQ(objects.getCount(), 2u);
    EXPECT_EQ(objects.getColumnWidth("Index"), 5u);
    EXPECT_EQ(objects.getColumnWidth("status"), 7u);
}

TEST(ObjectListForms, EmptyList) {
    ObjectListResult objects;
    expectForms(objects, {{Text, "No results"},
                          {TextTable, "No results"},
                          {NvmXml, "<RootList></RootList>\n"},
                          {Esx, esx("<list type=\"structure\"></list>")},
                          {Json, "{\n}\n"},
                          {Csv, ""}});
}

TEST(ObjectListForms, OneObjectUsesKeyValueStructures) {
    ObjectListResult objects;
    PropertyListResult info = props({{"Name", "vrk"}});
    objects.insert("Version Information", info);
    EXPECT_EQ(objects.outputEsxXml(), info.outputEsxXml());
    EXPECT_EQ(
        objects.outputEsxXml(),
        esx("<list type=\"structure\"><structure typeName=\"KeyValue\"><field name=\"Attribute Name\"><string>Name"
            "</string></field><field name=\"Value\"><string>vrk</string></field></structure></list>"));
}

TEST(ObjectListForms, NamesWithSpaces) {
    ObjectListResult objects;
    objects.setRoot("My Root/1");
    PropertyListResult a = props({{"K", "v"}});
    PropertyListResult b = props({{"K", "w"}});
    objects.insert("Object One", a);
    objects.insert("Object Two", b);
    expectForms(
        objects,
        {
            {Text, "- Object One -\nK: v\n\n- Object Two -\nK: w\n\n"},
            {NvmXml, "<My_Root_1List>\n<Object_One>\n\t<K>v</K>\n</Object_One>\n<Object_Two>\n\t<K>w</K>\n"
                     "</Object_Two>\n</My_Root_1List>\n"},
            {Esx, esx("<list type=\"structure\"><structure typeName=\"My Root/1\"><field name=\"K\"><string>v"
                      "</string></field></structure><structure typeName=\"My Root/1\"><field name=\"K\">"
                      "<string>w</string></field></structure></list>")},
            {Json,
             "{\n\t\"Object One\":\n\t{\n\t\t\"K\":\"v\"\n\t},\n\t\"Object Two\":\n\t{\n\t\t\"K\":\"w\"\n\t}\n}\n"},
            {Csv, "Object One,\nK,v,\n,\nObject Two,\nK,w,\n,\n"},
        });
}

TEST(ObjectListInsert, NamesTheCallersListAndCopiesIt) {
    ObjectListResult objects;
    PropertyListResult list = props({{"K", "v"}});
    objects.insert("A", list);
    objects.insert("B", list);
    EXPECT_EQ(list.outputXml(), "<B>\n\t<K>v</K>\n</B>\n");
    list.insert("Later", "x");
    auto it = objects.objectsBegin();
    EXPECT_EQ(it->first, "A");
    EXPECT_EQ(it->second.outputXml(), "<A>\n\t<K>v</K>\n</A>\n");
    ++it;
    EXPECT_EQ(it->first, "B");
    EXPECT_EQ(it->second.getCount(), 1u);
    EXPECT_EQ(it->second["K"], "v");
}

TEST(ObjectListForms, ObjectWithEmptyList) {
    ObjectListResult objects;
    PropertyListResult empty;
    objects.insert("Empty", empty);
    EXPECT_EQ(objects.outputText(), "- Empty -\nNo results\n\n");
}

TEST(ObjectListForms, ListOutputTypeKeptForTextForm) {
    ObjectListResult objects;
    PropertyListResult list = props({{"K", "v"}});
    list.setOutputType(Csv);
    objects.insert("A", list);
    EXPECT_EQ(objects.outputText(), "- A -\nK,v,\n\n");
}

struct TableCase {
    const char* name;
    std::vector<PropertyListResult> rows;
    std::string expected;
};

TEST(ObjectListTable, EdgeCases) {
    const TableCase cases[] = {
        {"missing property adds nothing to width",
         {props({{"A", "1"}, {"B", "2"}}), props({{"A", "333"}})},
         "A   B \n1   2 \n333 \n"},
        {"values placed by position",
         {props({{"A", "1"}, {"Bee", "2"}}), props({{"Bee", "x"}, {"A", "yyyy"}})},
         "A    Bee \n1    2   \nx    yyyy \n"},
        {"all lists empty", {PropertyListResult(), PropertyListResult()}, "\n\n\n"},
        {"value longer than name widens header", {props({{"N", "long value"}})}, "N          \nlong value \n"},
        {"row longer than header",
         {props({{"A", "1"}}), props({{"A", "2"}, {"B", "extra"}, {"C", "more"}})},
         "A \n1 \n2 extra more \n"},
        {"column names matched ignoring case",
         {props({{"Size", "1"}}), props({{"SIZE", "123456"}})},
         "Size   \n1      \n123456 \n"},
    };
    for (const TableCase& c : cases) {
        ObjectListResult objects;
        int n = 0;
        for (PropertyListResult row : c.rows) {
            objects.insert("o" + std::to_string(n++), row);
        }
        objects.setOutputType(TextTable);
        EXPECT_EQ(objects.output(), c.expected) << c.name;
    }
}

TEST(ObjectListForms, ReservedCharactersStayWellFormed) {
    ObjectListResult objects;
    objects.setRoot("R<&>");
    PropertyListResult a = props({{"F\"1", "a&b"}});
    PropertyListResult b = props({{"F", "<x>"}});
    objects.insert("Name \"q\", more", a);
    objects.insert("Plain, comma", b);
    expectForms(
        objects,
        {
            {NvmXml, "<R___List>\n<Name__q___more>\n\t<F_1>a&amp;b</F_1>\n</Name__q___more>\n"
                     "<Plain__comma>\n\t<F>&lt;x&gt;</F>\n</Plain__comma>\n</R___List>\n"},
            {Esx, esx("<list type=\"structure\"><structure typeName=\"R&lt;&amp;&gt;\"><field name=\"F&quot;1\">"
                      "<string>a&amp;b</string></field></structure><structure typeName=\"R&lt;&amp;&gt;\">"
                      "<field name=\"F\"><string>&lt;x&gt;</string></field></structure></list>")},
            {Json, "{\n\t\"Name \\\"q\\\", more\":\n\t{\n\t\t\"F\\\"1\":\"a&b\"\n\t},\n"
                   "\t\"Plain, comma\":\n\t{\n\t\t\"F\":\"<x>\"\n\t}\n}\n"},
            {Csv, "\"Name \"\"q\"\", more\",\n\"F\"\"1\",a&b,\n,\n\"Plain, comma\",\nF,<x>,\n,\n"},
        });
}

} // namespace
