#include <string>

#include <gtest/gtest.h>

#include "zelt/core/Escapes.h"

namespace zelt::core::escapes {
namespace {

// One text with every character the rules tell apart, through each set of rules in use.
const std::string mixed = std::string("a&<>\"'\t\n\r") + '\0' + "\x01\x7F/\\\xC3\xA9\xFF";

TEST(Escapes, XmlRulesOfEachForm) {
    struct Row {
        const char* form;
        XmlRules rules;
        std::string expected;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Row rows[] = {
        {"element text", xmlText, "a&amp;&lt;&gt;\"'\t\n\r" + fffd + fffd + "\x7F/\\\xC3\xA9" + fffd},
        {"attribute", xmlAttribute, "a&amp;&lt;&gt;&quot;'&#9;&#10;&#13;" + fffd + fffd + "\x7F/\\\xC3\xA9" + fffd},
        {"plug-in attribute",
         {true, false, false, false},
         "a&amp;&lt;&gt;&quot;'\t\n\r" + fffd + fffd + "\x7F/\\\xC3\xA9" + fffd},
        {"XML model",
         {true, true, true, true},
         "a&amp;&lt;&gt;&quot;&apos;&#9;&#10;&#13;" + fffd + "\x7F/\\\xC3\xA9" + fffd},
    };
    for (const Row& row : rows) {
        std::string out = "kept:";
        appendXml(out, mixed, row.rules);
        EXPECT_EQ(out, "kept:" + row.expected) << row.form;
        EXPECT_EQ(xmlSize(mixed, row.rules), row.expected.size()) << row.form;
    }
}

TEST(Escapes, XmlLongPlainRunsAndCharactersXmlCannotCarry) {
    // A run longer than the eight-byte steps, then U+FFFE (well-formed UTF-8, no XML character):
    // the whole sequence becomes one U+FFFD.
    const std::string text = std::string(21, 'x') + "\xEF\xBF\xBE" + "<";
    std::string out;
    appendXml(out, text, xmlText);
    EXPECT_EQ(out, std::string(21, 'x') + "\xEF\xBF\xBD&lt;");
    EXPECT_EQ(xmlSize(text, xmlText), out.size());
}

TEST(Escapes, JsonRules) {
    std::string plain;
    appendJson(plain, mixed);
    EXPECT_EQ(plain, std::string("a&<>\\\"'\\t\\n\\r\\u0000\\u0001\x7F/\\\\\xC3\xA9\\u00ff"));
    std::string framework;
    appendJson(framework, mixed, {true, true});
    EXPECT_EQ(framework, std::string("a&<>\\\"'\\t\\n\\r\\u0000\\u0001\x7F\\/\\\\\xC3\xA9\\u00FF"));
}

} // namespace
} // namespace zelt::core::escapes
