/*
 * Feeds hand-written tokens to the parser, without a lexer, and checks what it returns and what it
 * leaves behind. A parse fills the parser's ParsedCommand and at the same time narrows the
 * caller's candidate list in place; a null result means success, and otherwise the result is an
 * error that may carry potential commands. The table compares all of these for each line, and the
 * tests after it cover the given marks, very long input, parsing without candidates and the reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/Parser.h"
#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

// Four candidates, in this list order:
//   0 show [-ssd (index)] with -all, -display and -help
//   1 show -ssd (index) -smart, no options at all
//   2 set -ssd (index) Feature = (name) [Value = (value)] with -force and -help
//   3 help [Name = (name)] [verb = (verb)], no options
std::vector<CommandEntry> parserCandidates() {
    // An id equals the position in the list, so the expected strings such as "0,1" can be read
    // either way.
    CommandSpec list(0, "ListDrives", "show", "");
    list.addOption(OPTION_ALL);
    list.addOption(OPTION_DISPLAY);
    list.addOption(OPTION_HELP);
    list.addTarget(makePart("-ssd", false, "index", true));

    CommandSpec smart(1, "ShowSmart", "show", "");
    smart.addTarget(makePart("-ssd", true, "index", true));
    // This target takes no value. It is what separates candidate 1 from 0, as both accept "-ssd"
    // under the same verb.
    smart.addTarget(makePart("-smart", true));

    CommandSpec set(2, "SetFeature", "set", "");
    set.addOption(OPTION_FORCE);
    set.addOption(OPTION_HELP);
    set.addTarget(makePart("-ssd", true, "index", true));
    set.addProperty(makePart("Feature", true, "name", true));
    set.addProperty(makePart("Value", false, "value", true));

    CommandSpec help(3, "Help", "help", "");
    help.addProperty(PROPERTY_NAME);
    help.addProperty(PROPERTY_VERB);
    return {CommandEntry{list, nullptr}, CommandEntry{smart, nullptr}, CommandEntry{set, nullptr},
            CommandEntry{help, nullptr}};
}

// Tokens written as "Type:text" words: V verb, O option, T target, P property, v value,
// U unknown; "=" and "," stand for themselves.
std::vector<Token> tokens(const std::string& text) {
    // "T:-ssd" gives the kind 'T' and the body "-ssd", taken from the third character on. Blanks
    // separate the words, so a body cannot contain one. A word other than "=" and "," needs at
    // least two characters, or substr throws; a letter without a type of its own gives an unknown
    // token.
    std::vector<Token> result;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "=" || word == ",") {
            result.push_back(Token{word, word == "=" ? TokenType::Equal : TokenType::Comma});
            continue;
        }
        const char kind = word[0];
        const std::string body = word.substr(2);
        const TokenType type = kind == 'V'   ? TokenType::Verb
                               : kind == 'O' ? TokenType::Option
                               : kind == 'T' ? TokenType::Target
                               : kind == 'P' ? TokenType::Property
                               : kind == 'v' ? TokenType::Value
                                             : TokenType::Unknown;
        result.push_back(Token{body, type});
    }
    return result;
}

std::string resultClass(const ResultBase* result) {
    // The parser returns a pointer to the base class, so the kind of error has to be found by
    // casting. A null pointer stands for a line that parsed.
    if (result == nullptr) {
        return "none";
    }
    if (dynamic_cast<const DuplicateTokenErrorResult*>(result) != nullptr) {
        return "DuplicateToken";
    }
    if (dynamic_cast<const NoInputErrorResult*>(result) != nullptr) {
        return "NoInput";
    }
    if (dynamic_cast<const ParseErrorResult*>(result) != nullptr) {
        return "ParseError";
    }
    return "other";
}

// The message alone: the text form without its class word and its list of commands.
std::string message(ResultBase* result) {
    if (result == nullptr) {
        return "";
    }
    std::string text = result->outputText();
    const std::string lead = "Syntax Error: ";
    // rfind with position 0 matches at the very start or not at all, so the same words later in a
    // message are kept.
    if (text.rfind(lead, 0) == 0) {
        text.erase(0, lead.size());
    }
    const std::size_t list = text.find("\nDid you mean: \n");
    return list == std::string::npos ? text : text.substr(0, list);
}

// parsed lists options, targets and properties as O{} T{} P{}. Names come in sorted order, not as
// typed: "-ssd 1 -smart" is expected as "-smart= -ssd=1".
struct ParserCase {
    const char* title;
    const char* tokens;
    const char* resultClass;
    const char* message;
    const char* parsed;
    const char* candidates; // ids left, in list order
    const char* potential; // ids of the potential commands, in their order
};

class ParserTable : public ::testing::TestWithParam<ParserCase> {};

TEST_P(ParserTable, Parses) {
    const ParserCase& c = GetParam();
    // Parsing removes entries from this list, so each row needs a new one.
    std::vector<CommandEntry> candidates = parserCandidates();
    Parser parser;
    std::unique_ptr<ResultBase> result = parser.parse(tokens(c.tokens), candidates);

    EXPECT_EQ(resultClass(result.get()), c.resultClass);
    EXPECT_EQ(message(result.get()), c.message);
    EXPECT_EQ(describeParsed(parser.getParsedCommand()), c.parsed);
    // After an error the list is often empty, but not always: an unknown first token leaves all
    // four and a repeated target leaves the two show commands.
    EXPECT_EQ(joinIds(candidates), c.candidates);
    // The cast also takes the null result of a line that parsed, and then the row must expect no
    // potential commands.
    const auto* syntaxError = dynamic_cast<const SyntaxErrorResult*>(result.get());
    EXPECT_EQ(syntaxError != nullptr ? joinIds(syntaxError->getPotentialCommands()) : "", c.potential);
}

// "show -display A" keeps candidate 0 alone, since 1 has no options, whereas -help and -output
// never remove a candidate. Order matters: options must come before targets, so "-all" after "-ssd
// 1" is an error. A token is recorded before it is filtered on, which is why a refused "-force"
// still appears. An error makes sure that -output is present: a value already parsed stays as
// typed, otherwise the rest of the line is searched for -output or -o with nvmxml in any case, and
// any other value, such as json, leaves it empty.
const ParserCase PARSER_CASES[] = {
    // Lines that parse.
    {"VerbAlone", "V:show", "none", "", "O{} T{} P{}", "0,1", ""},
    {"OptionCommaList", "V:show O:-display v:A , v:B , v:C", "none", "", "O{-display=A,B,C} T{} P{}", "0", ""},
    {"TrailingCommaDropped", "V:show O:-display v:A ,", "none", "", "O{-display=A} T{} P{}", "0", ""},
    {"TargetCommaList", "V:show T:-ssd v:1 , v:2", "none", "", "O{} T{-ssd=1,2} P{}", "0,1", ""},
    {"TargetWithoutValue", "V:show T:-ssd", "none", "", "O{} T{-ssd=} P{}", "0,1", ""},
    {"TargetsNarrow", "V:show T:-ssd v:1 T:-smart", "none", "", "O{} T{-smart= -ssd=1} P{}", "1", ""},
    {"OptionsThenTargetThenProperties", "V:set O:-force T:-ssd v:1 P:Feature = v:X P:Value = v:Y", "none", "",
     "O{-force=} T{-ssd=1} P{Feature=X Value=Y}", "2", ""},
    {"OptionValueThenTarget", "V:show O:-display v:A T:-ssd v:1", "none", "", "O{-display=A} T{-ssd=1} P{}", "0", ""},
    {"PropertyWithoutValueBeforeAnother", "V:help P:Name P:verb = v:show", "none", "", "O{} T{} P{Name= verb=show}",
     "3", ""},
    {"PropertyWithoutValueLast", "V:help P:Name", "none", "", "O{} T{} P{Name=}", "3", ""},
    {"AnyWordAfterEqual", "V:help P:Name = O:-x", "none", "", "O{} T{} P{Name=-x}", "3", ""},
    {"VerbWordAfterEqual", "V:help P:verb = V:show", "none", "", "O{} T{} P{verb=show}", "3", ""},
    {"HelpAndOutputNeverNarrow", "V:show O:-help O:-output v:json", "none", "", "O{-help= -output=json} T{} P{}", "0,1",
     ""},
    {"OptionOnlySomeAccept", "V:show O:-all", "none", "", "O{-all=} T{} P{}", "0", ""},
    {"HelpHelpSkipsTheOption", "V:help O:-help P:Name = v:x", "none", "", "O{} T{} P{Name=x}", "3", ""},
    {"HelpHelpAloneIsAnOption", "V:help O:-help", "none", "", "O{-help=} T{} P{}", "3", ""},

    // Syntax errors.
    {"NoTokens", "", "NoInput", "No Input.", "O{-output=} T{} P{}", "0,1,2,3", "0,1,2,3"},
    {"FirstTokenNotAVerb", "U:foo V:show", "ParseError", "Invalid command. Error at or around 'foo'.",
     "O{-output=} T{} P{}", "0,1,2,3", ""},
    {"ValueAfterVerb", "V:show v:x", "ParseError", "Invalid command. Error at or around 'x'.", "O{-output=} T{} P{}",
     "", "1,0"},
    {"OptionAfterTargetValue", "V:show T:-ssd v:1 O:-all", "ParseError", "Invalid command. Error at or around '-all'.",
     "O{-output=} T{-ssd=1} P{}", "", "1,0"},
    {"OptionAfterTarget", "V:show T:-ssd O:-all", "ParseError", "Invalid command. Error at or around '-all'.",
     "O{-output=} T{-ssd=} P{}", "", "1,0"},
    {"OptionAfterProperty", "V:help P:Name = v:x O:-all", "ParseError", "Invalid command. Error at or around '-all'.",
     "O{-output=} T{} P{Name=x}", "", "3"},
    {"EqualAtTheEnd", "V:set T:-ssd v:1 P:Feature =", "ParseError", "Invalid command. Error at or around '='.",
     "O{-output=} T{-ssd=1} P{Feature=}", "", "2"},
    {"SecondEqual", "V:set T:-ssd v:1 P:Feature = v:A = v:B", "ParseError", "Invalid command. Error at or around '='.",
     "O{-output=} T{-ssd=1} P{Feature=A}", "", "2"},
    {"EqualAfterOption", "V:show O:-display =", "ParseError", "Invalid command. Error at or around '='.",
     "O{-display= -output=} T{} P{}", "", "1,0"},
    {"CommaFollowedByOption", "V:show O:-display v:A , O:-all", "ParseError",
     "Invalid command. Error at or around '-all'.", "O{-display=A -output=} T{} P{}", "", "1,0"},
    {"TargetNobodyAccepts", "V:show T:-wwn", "ParseError", "Invalid command. Error at or around '-wwn'.",
     "O{-output=} T{-wwn=} P{}", "", "1,0"},
    {"PropertyNobodyAccepts", "V:set T:-ssd v:1 P:Bogus = v:1", "ParseError",
     "Invalid command. Error at or around 'Bogus'.", "O{-output=} T{-ssd=1} P{Bogus=}", "", "2"},
    {"OptionNobodyAccepts", "V:show O:-force", "ParseError", "Invalid command. Error at or around '-force'.",
     "O{-force= -output=} T{} P{}", "", "1,0"},
    {"PropertyTwice", "V:set T:-ssd v:1 P:Feature = v:a P:Feature = v:b", "DuplicateToken",
     "Duplicate token found. The Property 'Feature' was found more than once.", "O{-output=} T{-ssd=1} P{Feature=a}",
     "", "2"},
    {"TargetTwice", "V:show T:-ssd v:1 T:-ssd v:2", "DuplicateToken",
     "Duplicate token found. The Target '-ssd' was found more than once.", "O{-output=} T{-ssd=1} P{}", "0,1", ""},
    {"OptionTwice", "V:show O:-all O:-all", "DuplicateToken",
     "Duplicate token found. The Option '-all' was found more than once.", "O{-all= -output=} T{} P{}", "0,1", ""},

    // The output fix-up of an error.
    {"OutputValueKeptAsTyped", "V:show O:-output v:NVMXML T:-ssd v:1 O:-all", "ParseError",
     "Invalid command. Error at or around '-all'.", "O{-output=NVMXML} T{-ssd=1} P{}", "", "1,0"},
    {"NvmxmlFoundBehindTheError", "V:show v:x O:-output v:NvmXml", "ParseError",
     "Invalid command. Error at or around 'x'.", "O{-output=nvmxml} T{} P{}", "", "1,0"},
    {"ShortOutputNameFoundToo", "V:show v:x O:-o v:nvmxml", "ParseError", "Invalid command. Error at or around 'x'.",
     "O{-output=nvmxml} T{} P{}", "", "1,0"},
    {"OnlyNvmxmlIsFound", "V:show v:x O:-output v:json", "ParseError", "Invalid command. Error at or around 'x'.",
     "O{-output=} T{} P{}", "", "1,0"},
};

INSTANTIATE_TEST_SUITE_P(Parser, ParserTable, ::testing::ValuesIn(PARSER_CASES),
                         [](const ::testing::TestParamInfo<ParserCase>& info) { return info.param.title; });

// Verb, option, target and property are typed in another case than in the specs and must still
// match. The marks are set in the caller's list, on the parts the line names, while the recorded
// verb keeps the typed "SET".
TEST(ParserMarks, GivenIsSetOnlyOnTheNamedPartsOfTheKeptCandidates) {
    std::vector<CommandEntry> candidates = parserCandidates();
    Parser parser;
    ASSERT_EQ(parser.parse(tokens("V:SET O:-FORCE T:-SSD v:1 P:feature = v:X"), candidates), nullptr);
    // The checks below index the first entry, so the test stops here unless exactly one candidate
    // is left.
    ASSERT_EQ(candidates.size(), 1u);
    const CommandSpec& set = candidates[0].spec;
    EXPECT_TRUE(set.options[0].given); // -force, matched ignoring case
    EXPECT_FALSE(set.options[1].given); // -help
    EXPECT_TRUE(set.targets[0].given);
    EXPECT_TRUE(set.properties[0].given);
    EXPECT_FALSE(set.properties[1].given);
    EXPECT_EQ(parser.getParsedCommand().verb, "SET");
}

// The line has 400002 tokens, so a parser that called itself once per token would risk running out
// of stack.
TEST(ParserStates, AVeryLongLineDoesNotExhaustTheStack) {
    std::vector<Token> line{{"show", TokenType::Verb}, {"-display", TokenType::Option}};
    for (int i = 0; i < 200000; ++i) {
        line.push_back(Token{"a", TokenType::Value});
        line.push_back(Token{",", TokenType::Comma});
    }
    std::vector<CommandEntry> candidates = parserCandidates();
    Parser parser;
    EXPECT_EQ(parser.parse(line, candidates), nullptr);
    // Commas are stored among the values, and the trailing one is dropped: 200000 values and
    // 199999 commas. In the same way "A,B,C" makes five entries.
    EXPECT_EQ(parser.getParsedCommand().options.at("-display").size(), 2u * 200000 - 1);
}

TEST(ParserWithoutCandidates, ParsesAndFiltersNothing) {
    Parser parser;
    // The order of options and targets is checked even when there are no candidates to filter.
    EXPECT_EQ(parser.parse(tokens("V:show T:-ssd v:1 O:-all")).get() != nullptr, true);
    // The same parser goes on after the failed line, and the check below shows that nothing of it
    // remains, not even the -output entry added by the error.
    EXPECT_EQ(parser.parse(tokens("V:show O:-all T:-ssd v:1")), nullptr);
    EXPECT_EQ(describeParsed(parser.getParsedCommand()), "O{-all=} T{-ssd=1} P{}");
    // With nothing to narrow, a target that no command knows still counts as accepted.
    EXPECT_TRUE(parser.filterOn(Token{"-x", TokenType::Target}));
}

TEST(ParserFilterOn, OtherTokenTypesKeepEveryCandidate) {
    std::vector<CommandEntry> candidates = parserCandidates();
    Parser parser;
    // filterOn receives just a token, so it relies on what the preceding parse has set up.
    parser.parse(tokens("V:show"), candidates);
    // A value names no part of a command, so it cannot rule one out: both show commands remain.
    EXPECT_TRUE(parser.filterOn(Token{"x", TokenType::Value}));
    EXPECT_EQ(joinIds(candidates), "0,1");
}

// The parse leaves a verb and "-display=A" behind, and the reset must clear the verb as well as
// the three groups.
TEST(ParserInitialize, ClearsWhatTheLastParseLeft) {
    std::vector<CommandEntry> candidates = parserCandidates();
    Parser parser;
    parser.parse(tokens("V:show O:-display v:A"), candidates);
    parser.initialize();
    EXPECT_EQ(describeParsed(parser.getParsedCommand()), "O{} T{} P{}");
    EXPECT_EQ(parser.getParsedCommand().verb, "");
}

} // namespace
