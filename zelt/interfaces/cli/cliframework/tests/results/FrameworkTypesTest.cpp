#include <gtest/gtest.h>

#include <string>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"

using namespace cli::framework;

namespace {

TEST(TextHelpers, ToLowerChangesOnlyAsciiLetters) {
    EXPECT_EQ(toLower("ShOw -SSD 1,2"), "show -ssd 1,2");
    const std::string high = "\x80\xC4\xD6\xFF";
    EXPECT_EQ(toLower(high), high);
    EXPECT_EQ(toLower(""), "");
}

TEST(TextHelpers, TrimRemovesOnlySpacesAndTabs) {
    EXPECT_EQ(trim(" \t-ssd \t"), "-ssd");
    EXPECT_EQ(trim("\n"), "\n");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim("a b"), "a b");
}

TEST(TextHelpers, StringsIEqual) {
    EXPECT_TRUE(stringsIEqual("Show", "show"));
    EXPECT_FALSE(stringsIEqual("show", "show "));
    EXPECT_TRUE(stringsIEqual("", ""));
    EXPECT_FALSE(stringsIEqual("\xC4", "\xE4")); // no lowering beyond ASCII
}

struct NumericCase {
    const char* text;
    bool decimalOnly;
    bool withHex;
};

TEST(TextHelpers, StringIsNumericTable) {
    const NumericCase cases[] = {
        {"", false, false},    {"0", true, true},       {"42", true, true},     {"-42", true, true},
        {"3.14", true, true},  {"007", false, false},   {"0.5", false, false},  {"-05", false, false},
        {"-0", true, true},    {"1.2.3", false, false}, {"+1", false, false},   {"0x1F", false, true},
        {"0X1f", false, true}, {"0x", false, false},    {"0xZ1", false, false}, {"-", false, false},
        {".", false, false},   {".5", false, false},    {"5.", false, false},   {"1e5", false, false},
        {" 1", false, false},  {"10.25", true, true},   {"-1.5", true, true},   {"1..2", false, false},
    };
    for (const NumericCase& c : cases) {
        EXPECT_EQ(stringIsNumeric(c.text, false), c.decimalOnly) << c.text;
        EXPECT_EQ(stringIsNumeric(c.text, true), c.withHex) << c.text;
    }
}

TEST(TextHelpers, TokenTypeTexts) {
    const char* expected[] = {"UNKNOWN", "Value", "Verb", "Option", "Target", "Property", "Equal", "Comma"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tokenTypeToString(static_cast<TokenType>(i)), expected[i]);
    }
    EXPECT_EQ(tokenTypeToString(static_cast<TokenType>(8)), "");
    EXPECT_EQ(tokenTypeToString(static_cast<TokenType>(-1)), "");
}

TEST(TextHelpers, SplitStringKeepsTrimmedAndEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitString("1, 2 ,3", ','), (V{"1", "2", "3"}));
    EXPECT_EQ(splitString("a,,b", ','), (V{"a", "", "b"}));
    EXPECT_EQ(splitString("a,", ','), (V{"a", ""}));
    EXPECT_EQ(splitString("", ','), (V{""}));
    EXPECT_EQ(splitString(nullptr, ','), (V{""}));
    EXPECT_EQ(splitString(" \t ", ','), (V{""}));
}

TEST(TextHelpers, MapLookupsAreExact) {
    const std::map<std::string, std::string> options{{"-force", ""}, {"-display", "A,B"}};
    EXPECT_TRUE(containsKey("-force", options));
    EXPECT_FALSE(containsKey("-Force", options));
    EXPECT_TRUE(containsKey(options, "-display"));
    EXPECT_EQ(valueOf("-display", options), "A,B");
    EXPECT_EQ(valueOf(options, "-display"), "A,B");
    EXPECT_EQ(valueOf("-force", options), "");
    EXPECT_EQ(valueOf("-absent", options), "");
    EXPECT_EQ(options.size(), 2u);
}

TEST(ParsedCommandRecord, DefaultIsEmpty) {
    const ParsedCommand parsed;
    EXPECT_TRUE(parsed.verb.empty());
    EXPECT_TRUE(parsed.options.empty() && parsed.targets.empty() && parsed.properties.empty());
    const Token token;
    EXPECT_EQ(token.type, Unknown);
}

} // namespace
