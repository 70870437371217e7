/*
 * Checks how the values of a command line are looked up by name and tested against a command's
 * definition. The lookup test fills a ParsedCommand by hand. The table test passes ready-made
 * tokens to Parser::parse and then calls checkValues on the same parser, which judges what parse
 * has read against the command from checkedCommand. No result means that the values pass;
 * otherwise the result holds the message and error code 201.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/Parser.h"
#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"
#include "zelt/interfaces/cli/cliframework/ValueChecks.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

TEST(ParsedValueLookup, TellsAnAbsentNameFromAnEmptyValue) {
    ParsedCommand parsed;
    parsed.options = {{"-all", ""}, {"-display", "A,B"}};
    parsed.targets = {{"-ssd", "1,2,3"}, {"-empty", ""}};
    parsed.properties = {{"Name", "x"}};

    // The flag starts as true and is reused, so the checks show that a lookup both clears and sets
    // it.
    bool found = true;
    EXPECT_EQ(getOptionValue(parsed, "-missing", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(getOptionValue(parsed, "-all", &found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(getOptionValue(parsed, "-display"), "A,B");
    EXPECT_EQ(getOptionValue(parsed, "-Display", &found), ""); // exact names only
    EXPECT_FALSE(found);
    EXPECT_EQ(getTargetValue(parsed, "-ssd"), "1,2,3");
    EXPECT_EQ(getPropertyValue(parsed, "Name", &found), "x");
    EXPECT_TRUE(found);
    EXPECT_EQ(getValue(parsed.properties, "name", &found), "");
    EXPECT_FALSE(found);

    // The text is split at commas. An empty value gives an empty list, not a list with one empty
    // string, so the flag is what tells it from an absent name.
    EXPECT_EQ(getTargetValues(parsed, "-ssd"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(getTargetValues(parsed, "-empty", &found).empty());
    EXPECT_TRUE(found);
    EXPECT_TRUE(getTargetValues(parsed, "-none", &found).empty());
    EXPECT_FALSE(found);
}

// A command with a no-value option, a value-required option, a plain option, a value-required
// target and a value-required property.
CommandSpec checkedCommand() {
    CommandSpec spec(7, "Checked", "set", "");
    spec.addOption(OPTION_FORCE);
    spec.addOption(OPTION_DISPLAY);
    spec.addOption(makePart("-plain"));
    spec.addTarget(makePart("-ssd", false, "index", true));
    spec.addProperty(makePart("Mode", false, "a|b", true));
    return spec;
}

// The tokens are written directly with their types, so a row does not depend on how words are
// classified.
struct ValueCase {
    const char* title;
    std::vector<Token> tokens;
    const char* message; // empty when every value passes
};

class ValueCheckTable : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueCheckTable, Checks) {
    Parser parser;
    // The order is fixed: checkValues receives just the definition and relies on the parser having
    // read the tokens.
    ASSERT_EQ(parser.parse(GetParam().tokens), nullptr);
    const std::unique_ptr<ResultBase> result = parser.checkValues(checkedCommand());
    // A missing result is turned into an empty text, to match the rows that expect no message.
    EXPECT_EQ(result ? result->outputText() : "", GetParam().message);
    if (result) {
        EXPECT_EQ(result->getErrorCode(), 201);
    }
}

// VALUE_CASES copies these tokens during static initialisation, which runs from top to bottom
// within a file, so they must be defined above it.
const Token SET{"set", TokenType::Verb};
const Token EQUAL{"=", TokenType::Equal};

Token option(const char* text) { return Token{text, TokenType::Option}; }
Token target(const char* text) { return Token{text, TokenType::Target}; }
Token property(const char* text) { return Token{text, TokenType::Property}; }
Token value(const char* text) { return Token{text, TokenType::Value}; }

// A missing part passes, and so does the value "c" for a property listed as "a|b". When -display
// and Mode both lack a value, the option is the one reported.
const ValueCase VALUE_CASES[] = {
    {"NothingGiven", {SET}, ""},
    {"AllPass",
     {SET, option("-force"), option("-display"), value("A"), target("-ssd"), value("1"), property("Mode"), EQUAL,
      value("a")},
     ""},
    {"NoValueOptionWithAValue",
     {SET, option("-force"), value("yes")},
     "Syntax Error: 'yes' is not a valid setting for the option '-force'."},
    {"ValueRequiredOptionWithout",
     {SET, option("-display")},
     "Syntax Error: A value is required for the option '-display'."},
    {"PlainOptionTakesBoth", {SET, option("-plain"), value("x")}, ""},
    {"ValueRequiredTargetWithout", {SET, target("-ssd")}, "Syntax Error: A value is required for the target '-ssd'."},
    {"ValueRequiredPropertyWithout",
     {SET, property("Mode")},
     "Syntax Error: A value is required for the property 'Mode'."},
    {"OptionReportedBeforeProperty",
     {SET, option("-display"), target("-ssd"), value("1"), property("Mode")},
     "Syntax Error: A value is required for the option '-display'."},
    {"PartsOfOtherCommandsAreNotChecked", {SET, option("-wait"), value("x")}, ""},
    {"ValueWordsAreNotChecked", {SET, property("Mode"), EQUAL, value("c")}, ""},
};

INSTANTIATE_TEST_SUITE_P(ValueChecks, ValueCheckTable, ::testing::ValuesIn(VALUE_CASES),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.title; });

} // namespace
