/*
 * Checks how PropertyListResult stores key and value pairs and how it writes them in the output
 * types. Most tests fill a list with insert() and pass it to expectForms, which switches the
 * output type, compares the whole text and puts the old type back. keyValue builds the expected
 * ESX entries. The remaining tests cover lookup by key, escaping, values that are themselves
 * results, and the ownership that copies of a list share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ResultForms.h"
#include "zelt/interfaces/cli/cliframework/PropertyListResult.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

using namespace cli::framework;
using namespace result_forms;

namespace {

const std::string KV_OPEN = "<structure typeName=\"KeyValue\"><field name=\"Attribute Name\"><string>";
const std::string KV_MID = "</string></field><field name=\"Value\"><string>";
const std::string KV_CLOSE = "</string></field></structure>";

// Joins the pieces as they are, without escaping. Expected text with reserved characters must
// therefore be passed in escaped form, such as "x&lt;y" for the key x<y.
std::string keyValue(const std::string& key, const std::string& value) {
    return KV_OPEN + key + KV_MID + value + KV_CLOSE;
}

TEST(PropertyListForms, WorkedExample) {
    PropertyListResult list;
    list.insert("Status", "Healthy");
    list.insert("Size", "100");
    // The comma matters in two forms. CSV has to quote "1,2" to keep it one field, and JSON writes
    // it as a string, while the 100 above it is written as a bare number.
    list.insert("Index", "1,2");
    expectForms(list,
                {
                    {Text, "Status: Healthy\nSize: 100\nIndex: 1,2\n"},
                    {TextTable, "Status: Healthy\nSize: 100\nIndex: 1,2\n"},
                    {NvmXml, "<Root>\n\t<Status>Healthy</Status>\n\t<Size>100</Size>\n\t<Index>1,2</Index>\n</Root>\n"},
                    {Esx, esx("<list type=\"structure\">" + keyValue("Status", "Healthy") + keyValue("Size", "100") +
                              keyValue("Index", "1,2") + "</list>")},
                    {Json, "\t{\n\t\t\"Status\":\"Healthy\",\n\t\t\"Size\":100,\n\t\t\"Index\":\"1,2\"\n\t}"},
                    {Csv, "Status,Healthy,\nSize,100,\nIndex,\"1,2\",\n"},
                });
}

// With no entries the text form gives a message, while CSV gives nothing at all. The XML form,
// without a setName call, uses Root as its element and puts no line break between the two tags.
TEST(PropertyListForms, EmptyList) {
    PropertyListResult list;
    EXPECT_EQ(list.getCount(), 0u);
    expectForms(list, {{Text, "No results\n"},
                       {NvmXml, "<Root></Root>\n"},
                       {Esx, esx("<list type=\"structure\"></list>")},
                       {Json, "\t{\n\t}"},
                       {Csv, ""}});
}

// In the NvmXml form a space, colon, slash, apostrophe, equals sign or parenthesis in a name
// becomes one underscore, so Vendor's=(ID) turns into Vendor_s__ID_. The other forms keep these
// names as inserted, and the list name shows up in NvmXml alone.
TEST(PropertyListForms, SpacesOnlyReplacedInXmlNames) {
    PropertyListResult list;
    list.setName("Drive Info");
    list.insert("Serial Number", "S1");
    list.insert("Link:Speed", "8");
    list.insert("Read/Write", "rw");
    list.insert("Vendor's=(ID)", "v");
    expectForms(list, {
                          {Text, "Serial Number: S1\nLink:Speed: 8\nRead/Write: rw\nVendor's=(ID): v\n"},
                          {NvmXml, "<Drive_Info>\n\t<Serial_Number>S1</Serial_Number>\n\t<Link_Speed>8</Link_Speed>\n"
                                   "\t<Read_Write>rw</Read_Write>\n\t<Vendor_s__ID_>v</Vendor_s__ID_>\n"
                                   "</Drive_Info>\n"},
                          {Esx, esx("<list type=\"structure\">" + keyValue("Serial Number", "S1") +
                                    keyValue("Link:Speed", "8") + keyValue("Read/Write", "rw") +
                                    keyValue("Vendor's=(ID)", "v") + "</list>")},
                          {Json, "\t{\n\t\t\"Serial Number\":\"S1\",\n\t\t\"Link:Speed\":8,\n"
                                 "\t\t\"Read/Write\":\"rw\",\n\t\t\"Vendor's=(ID)\":\"v\"\n\t}"},
                          {Csv, "Serial Number,S1,\nLink:Speed,8,\nRead/Write,rw,\nVendor's=(ID),v,\n"},
                      });
}

TEST(PropertyListLookup, FirstMatchIgnoringCase) {
    PropertyListResult list;
    list.insert("Name", "first");
    list.insert("name", "second");
    list.insert("Detail", static_cast<ResultBase*>(new SimpleResult("v", "d")));
    // Both "Name" and "name" match here, and the entry inserted first wins. The second one is not
    // merged or dropped: it still counts towards getCount() and is still written out.
    EXPECT_EQ(list["NAME"], "first");
    EXPECT_TRUE(list.contains("nAmE"));
    // A missing key reads as an empty string, so the lookup cannot tell it from an empty value;
    // contains() can.
    EXPECT_EQ(list["Absent"], "");
    // Keys are compared over their whole length, so a prefix does not match.
    EXPECT_FALSE(list.contains("Nam"));
    EXPECT_EQ(list.getCount(), 3u);
    // A value that is a result is read through its own text form, which is where the detail in
    // parentheses comes from.
    EXPECT_EQ(list["detail"], "v (d)");
    EXPECT_EQ(list.outputText(), "Name: first\nname: second\nDetail: v (d)\n");
    EXPECT_EQ(list.outputCSV(), "Name,first,\nname,second,\nDetail,v (d),\n");
}

TEST(PropertyListForms, JsonValueRuleAndEscaping) {
    PropertyListResult list;
    list.insert("a", "-5");
    // JSON numbers may not start with extra zeros, so 007 has to stay a string, while -5 can be
    // written bare. The words true and false match in any case and come out in lower case.
    list.insert("b", "007");
    list.insert("c", "tRuE");
    list.insert("d", "FALSE");
    list.insert("e", "say \"x\"\nnext");
    list.insert("Read/Write \"q\"", "ok");
    EXPECT_EQ(list.outputJson(), "\t{\n\t\t\"a\":-5,\n\t\t\"b\":\"007\",\n\t\t\"c\":true,\n\t\t\"d\":false,\n"
                                 "\t\t\"e\":\"say \\\"x\\\"\\nnext\",\n\t\t\"Read/Write \\\"q\\\"\":\"ok\"\n\t}");
}

TEST(PropertyListForms, ReservedCharactersStayWellFormed) {
    PropertyListResult list;
    list.setName("A&B");
    list.insert("x<y", "1 < 2 & 3");
    // CSV wraps the field in quotes and doubles the inner ones, so q,"r" becomes "q,""r""". In XML
    // element text a double quote needs no escape and stays as it is.
    list.insert("q,\"r\"", "say \"hi\"");
    expectForms(list, {
                          {NvmXml, "<A_B>\n\t<x_y>1 &lt; 2 &amp; 3</x_y>\n\t<q__r_>say \"hi\"</q__r_>\n</A_B>\n"},
                          {Esx, esx("<list type=\"structure\">" + keyValue("x&lt;y", "1 &lt; 2 &amp; 3") +
                                    keyValue("q,\"r\"", "say \"hi\"") + "</list>")},
                          {Csv, "x<y,1 < 2 & 3,\n\"q,\"\"r\"\"\",\"say \"\"hi\"\"\",\n"},
                      });
}

TEST(PropertyListForms, StructuredValueWrittenByItsOwnOutput) {
    PropertyListResult inner;
    inner.insert("k", "v");
    inner.insert("l", "w");
    auto shared = std::make_shared<PropertyListResult>(inner);
    PropertyListResult list;
    // The nested value is written in its own output type, not the list's. It is still set to text
    // here, so even the JSON form holds the lines "k: v" and "l: w" as one escaped string.
    list.insert("Nested", shared);
    expectForms(list, {{Text, "Nested: k: v\nl: w\n\n"},
                       {Json, "\t{\n\t\t\"Nested\":\"k: v\\nl: w\\n\"\n\t}"},
                       {Csv, "Nested,\"k: v\nl: w\n\",\n"}});
    // The list holds the same object as this pointer, so changing its type here changes what the
    // list returns for the key.
    shared->setOutputType(Json);
    EXPECT_EQ(list["Nested"], "\t{\n\t\t\"k\":\"v\",\n\t\t\"l\":\"w\"\n\t}");
}

TEST(PropertyListSharing, CopiesShareValuesAndKeepThemAlive) {
    auto value = std::make_shared<SimpleResult>("shared");
    std::weak_ptr<ResultBase> watch = value;
    PropertyListResult copy;
    {
        PropertyListResult original;
        original.insert("V", value);
        original.insert("Raw", static_cast<ResultBase*>(new SimpleResult("raw")));
        original.setErrorCode(5);
        original.setOutputType(Csv);
        // Drops the local reference, so from here on the lists alone keep the value alive and the
        // weak pointer tests just their ownership.
        value.reset();
        copy = original;
        // Equal addresses show that assignment shares the value objects and does not clone them.
        EXPECT_EQ(copy.propertiesBegin()->second.get(), original.propertiesBegin()->second.get());
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(copy.getErrorCode(), 5);
    EXPECT_EQ(copy.getOutputType(), Csv);
    EXPECT_EQ(copy["V"], "shared");
    EXPECT_EQ(copy["Raw"], "raw");
    // The original list is already gone, so overwriting the copy releases the last reference and
    // the value must be destroyed.
    copy = PropertyListResult();
    EXPECT_TRUE(watch.expired());
}

} // namespace
