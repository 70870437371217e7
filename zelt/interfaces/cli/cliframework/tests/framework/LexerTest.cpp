/*
 * Checks how command-line words become typed tokens, given the verbs, options, targets and
 * properties of a small set of commands. Each table row passes its words to a fresh lexer and
 * compares the tokens, flattened into one string, with the expected text. The last test covers the
 * argc and argv form and shows that tokenizing leaves nothing behind in the lexer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/Lexer.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

// Three commands: "show" with a dashed target and the standard options, "set" whose target
// and option are spelt without the dash, and "help" with its two properties.
std::vector<CommandEntry> lexerCommands() {
    CommandSpec show(0, "Show", "show", "");
    // "-ssd" belongs to show alone and "drive" to set alone, which lets the table show that
    // targets are looked up under the verb of the line, while options are taken from any command.
    show.addTarget(makePart("-ssd", false, "index", true));
    show.addOption(OPTION_DISPLAY);
    show.addOption(OPTION_ALL);

    CommandSpec set(1, "Set", "set", "");
    set.addTarget(makePart("drive", true, "index", true));
    // Both "force" and its short name "f" lack the dash here, yet "-F" on the line must come out
    // as "-force".
    set.addOption(makePart("force", false, "", false, "f"));
    set.addProperty(makePart("Name", false, "name", true));

    CommandSpec help(2, "Help", "help", "");
    help.addProperty(PROPERTY_NAME);
    help.addProperty(PROPERTY_VERB);
    return {CommandEntry{show, nullptr}, CommandEntry{set, nullptr}, CommandEntry{help, nullptr}};
}

// Tokens as "Type:text" separated by blanks.
std::string describe(const std::vector<Token>& tokens) {
    // The text is the token's own, not the typed word, so a short name that was expanded or a
    // changed case is visible in the comparison.
    std::string text;
    for (const Token& token : tokens) {
        if (!text.empty()) {
            text += ' ';
        }
        text += tokenTypeToString(token.type) + ":" + token.text;
    }
    return text;
}

// One row of the table; words holds the line as already split by a shell, so one entry may still
// contain commas or an equal sign.
struct LexerCase {
    const char* title;
    std::vector<std::string> words;
    const char* tokens;
};

class LexerTable : public ::testing::TestWithParam<LexerCase> {};

TEST_P(LexerTable, Tokenizes) {
    const Lexer lexer(lexerCommands());
    EXPECT_EQ(describe(lexer.tokenize(GetParam().words)), GetParam().tokens);
}

// In WorkedExample "SHOW" and "-d" come out in the spelling of the command, "show" and "-display",
// and "A,B" splits into three tokens; values keep the typed case. A property needs a look ahead:
// "Name" counts as one only if "=" follows. Only the first "=" of a word splits it, so "a=b=c"
// leaves "b=c" whole. A target before the verb ends tokenizing, because no verb says yet which
// targets exist; that is why "x -ssd show" yields one token.
const LexerCase LEXER_CASES[] = {
    {"WorkedExample",
     {"SHOW", "-ssd", "1", "-d", "A,B"},
     "Verb:show Target:-ssd Value:1 Option:-display Value:A Comma:, Value:B"},
    {"PropertyAfterVerb",
     {"set", "-drive", "2", "Name=abc"},
     "Verb:set Target:-drive Value:2 Property:Name Equal:= Value:abc"},
    {"PropertyTypedAsSeparateWords", {"set", "Name", "=", "abc"}, "Verb:set Property:Name Equal:= Value:abc"},
    {"FurtherEqualSignsStayInTheValue", {"show", "a=b=c"}, "Verb:show UNKNOWN:a Equal:= UNKNOWN:b=c"},
    {"EqualSignAtTheEnd", {"show", "x="}, "Verb:show UNKNOWN:x Equal:="},
    {"EqualSignAlone", {"show", "="}, "Verb:show Equal:="},
    {"EqualSignFirst", {"show", "=x"}, "Verb:show Equal:= UNKNOWN:x"},
    // A verb word that stands as a value is a value; elsewhere it stays a verb (for the parser to
    // refuse) and the rest of the line is still tokenized.
    {"LaterVerbIsAnOptionsValue", {"show", "-d", "set", "-all"}, "Verb:show Option:-display Value:set Option:-all"},
    {"LaterVerbIsAValueInAList", {"show", "-d", "a,SHOW"}, "Verb:show Option:-display Value:a Comma:, Value:SHOW"},
    {"VerbIsATargetsValue", {"show", "-ssd", "SHOW"}, "Verb:show Target:-ssd Value:SHOW"},
    {"LaterVerbAfterAnOptionWithoutValueStaysAVerb",
     {"show", "-all", "Set", "-d", "x"},
     "Verb:show Option:-all Verb:Set Option:-display Value:x"},
    {"LaterVerbAloneStaysAVerb", {"show", "set", "-ssd", "1"}, "Verb:show Verb:set Target:-ssd Value:1"},
    {"TargetBeforeVerbEndsTokenizing", {"x", "-ssd", "show"}, "UNKNOWN:x"},
    {"TargetOfAnotherVerbIsUnknown", {"show", "-drive", "1"}, "Verb:show UNKNOWN:-drive UNKNOWN:1"},
    {"TargetNameGetsItsDash", {"set", "-DRIVE", "1"}, "Verb:set Target:-drive Value:1"},
    {"TargetWithoutDashIsNotRecognised", {"set", "drive"}, "Verb:set UNKNOWN:drive"},
    {"ShortNameGivesTheFullName", {"show", "-D", "x"}, "Verb:show Option:-display Value:x"},
    {"OptionOfAnyCommandWhateverTheVerb", {"show", "-F"}, "Verb:show Option:-force"},
    {"OptionBeforeVerb", {"-all", "show"}, "Option:-all Verb:show"},
    {"PropertyWithoutEqualIsUnknown", {"set", "Name", "abc"}, "Verb:set UNKNOWN:Name UNKNOWN:abc"},
    {"PropertyBeforeVerbIsUnknown", {"Name=abc", "set"}, "UNKNOWN:Name Equal:= UNKNOWN:abc Verb:set"},
    {"CommasAroundAndBetween",
     {"show", "-d", ",A,,B"},
     "Verb:show Option:-display Comma:, Value:A Comma:, Comma:, Value:B"},
    {"EqualEndsAnOptionsValues", {"show", "-d=x"}, "Verb:show Option:-display Equal:= UNKNOWN:x"},
    {"CommaEndsAPropertysValues", {"help", "verb=a,b"}, "Verb:help Property:verb Equal:= Value:a Comma:, UNKNOWN:b"},
    {"CommaAndEqualInOneWord", {"help", "x,verb=abc"}, "Verb:help UNKNOWN:x Comma:, Property:verb Equal:= Value:abc"},
    {"VerbAfterEqualIsAValue", {"help", "verb=show"}, "Verb:help Property:verb Equal:= Value:show"},
    {"VerbAfterEqualLeavesTheRest",
     {"help", "verb=help", "Name=x"},
     "Verb:help Property:verb Equal:= Value:help Property:Name Equal:= Value:x"},
    {"BytesAbove127StayUnknown",
     {"show", "-d", "\xC9\xD3", "\xFF"},
     "Verb:show Option:-display Value:\xC9\xD3 Value:\xFF"},
    {"NoWords", {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Lexer, LexerTable, ::testing::ValuesIn(LEXER_CASES),
                         [](const ::testing::TestParamInfo<LexerCase>& info) { return info.param.title; });

// No program name is skipped, so a caller that passes main's argv must step over the first string
// itself. A count of 0 gives no tokens even though the array is filled.
TEST(LexerArgv, EveryStringIsAWordTheFirstIncluded) {
    const Lexer lexer(lexerCommands());
    const char* argv[] = {"show", "-a"};
    EXPECT_EQ(describe(lexer.tokenize(2, argv)), "Verb:show Option:-all");
    EXPECT_TRUE(lexer.tokenize(0, argv).empty());
    // The same lexer tokenizes again with the same outcome.
    EXPECT_EQ(describe(lexer.tokenize(2, argv)), "Verb:show Option:-all");
}

} // namespace
