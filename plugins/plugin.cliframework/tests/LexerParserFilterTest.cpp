/*
 * These tests follow a command line through its three stages: words become typed tokens in
 * Lexer::tokenize, Parser turns the tokens into a Command, and filterCommandSpecs narrows a list
 * of command specifications to those that fit it. The lexer and the filter are checked with tables
 * of whole inputs and expected outputs. The parser's table feeds it tokens built by hand, so its
 * rules are tested apart from the lexer's, and a few further cases run both together. The filter
 * tests work on three small specifications that a fixture builds anew for each test.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/CommandSpecFilter.h"
#include "plugins/plugin.cliframework/Lexer.h"
#include "plugins/plugin.cliframework/Parser.h"

namespace plugin::cli {
namespace {

using Words = std::vector<std::string>;
using Kinds = std::vector<std::pair<TokenType, std::string>>;

// The lexer's expected kinds depend on this one specification: "-all" and "-output" become options
// and a lone "Name" a property because it lists them.
CommandSpecList lexerSpecs() {
    auto spec = std::make_shared<CommandSpec>(1, "Show", "show", "");
    spec->addOption(standard::OUTPUT);
    spec->addOption(standard::ALL);
    spec->addTarget(TargetCommandSpecPart("-ssd", false, "id", true, ""));
    spec->addProperty(standard::NAME);
    return {spec};
}

// Reduces tokens to pairs of type and text, which compare with == and which googletest can print
// when a row fails.
Kinds kindsOf(const TokenList& tokens) {
    Kinds kinds;
    for (const auto& token : tokens) kinds.emplace_back(token.getType(), token.getText());
    return kinds;
}

TEST(Lexer, WordRulesAndClassification) {
    // The first word is the verb whatever it looks like, even "-ssd" or "a=b". Later, an equal
    // sign makes the name before it a property even if no specification knows it, as "Other"
    // shows, but a comma in the word wins over it: "x,y=z" is cut into the values "x" and "y=z". A
    // comma at the end of a word leaves an empty value, so "A," followed by "B" gives A, an empty
    // value and B with commas between them.
    const std::vector<std::pair<Words, Kinds>> rows = {
        {{}, {}},
        {{"SHOW"}, {{Verb, "SHOW"}}},
        {{"-ssd"}, {{Verb, "-ssd"}}},
        {{"a=b"}, {{Verb, "a=b"}}},
        {{"show", "-output", "json", "-ssd", "1"},
         {{Verb, "show"}, {Option, "-output"}, {Value, "json"}, {Target, "-ssd"}, {Value, "1"}}},
        // Options come before targets: after a target every dash word is a target.
        {{"show", "-ssd", "1", "-output", "json"},
         {{Verb, "show"}, {Target, "-ssd"}, {Value, "1"}, {Target, "-output"}, {Value, "json"}}},
        {{"show", "-all", "Name"}, {{Verb, "show"}, {Option, "-all"}, {Property, "Name"}}},
        {{"show", "-x"}, {{Verb, "show"}, {Target, "-x"}}},
        {{"show", "-ssd", ""}, {{Verb, "show"}, {Target, "-ssd"}, {Value, ""}}},
        {{"show", "-ssd", "A,B"}, {{Verb, "show"}, {Target, "-ssd"}, {Value, "A"}, {Comma, ","}, {Value, "B"}}},
        {{"show", "-ssd", "A,", "B"},
         {{Verb, "show"}, {Target, "-ssd"}, {Value, "A"}, {Comma, ","}, {Value, ""}, {Comma, ","}, {Value, "B"}}},
        {{"show", "-ssd", "A", ",", "B"}, {{Verb, "show"}, {Target, "-ssd"}, {Value, "A"}, {Comma, ","}, {Value, "B"}}},
        {{"show", "-ssd", ",A"},
         {{Verb, "show"}, {Target, "-ssd"}, {Comma, ","}, {Value, ""}, {Comma, ","}, {Value, "A"}}},
        {{"show", "Name=abc"}, {{Verb, "show"}, {Property, "Name"}, {Equal, "="}, {Value, "abc"}}},
        {{"show", "Name="}, {{Verb, "show"}, {Property, "Name"}, {Equal, "="}, {Value, ""}}},
        {{"show", "=abc"}, {{Verb, "show"}, {Property, ""}, {Equal, "="}, {Value, "abc"}}},
        {{"show", "Name", "=", "abc"}, {{Verb, "show"}, {Property, "Name"}, {Equal, "="}, {Value, "abc"}}},
        {{"show", "Other", "=", "abc"}, {{Verb, "show"}, {Property, "Other"}, {Equal, "="}, {Value, "abc"}}},
        // Cut at the first "=" only, so that the value keeps its further "=".
        {{"show", "a=b=c"}, {{Verb, "show"}, {Property, "a"}, {Equal, "="}, {Value, "b=c"}}},
        {{"show", "Key=abc=="}, {{Verb, "show"}, {Property, "Key"}, {Equal, "="}, {Value, "abc=="}}},
        {{"show", "x,y=z"}, {{Verb, "show"}, {Value, "x"}, {Comma, ","}, {Value, "y=z"}}},
        // Aliases are not looked up.
        {{"show", "-output", "text", "-a"}, {{Verb, "show"}, {Option, "-output"}, {Value, "text"}, {Target, "-a"}}},
        // After the properties started, a plain word is a property only when some command specification names it.
        {{"show", "Name", "x", "name"}, {{Verb, "show"}, {Property, "Name"}, {Value, "x"}, {Property, "name"}}},
    };
    const auto specs = lexerSpecs();
    for (const auto& [words, kinds] : rows) {
        std::string line;
        // The brackets keep empty words visible: "show", "-ssd" and "" print as [show][-ssd][].
        for (const auto& word : words) line += "[" + word + "]";
        EXPECT_EQ(kindsOf(Lexer::tokenize(words, specs)), kinds) << line;
    }
    // With no specifications there is no property name to match, so a plain word after the verb is
    // a value.
    EXPECT_EQ(kindsOf(Lexer::tokenize({"show", "word"}, {})), (Kinds{{Verb, "show"}, {Value, "word"}}));
}

TEST(Parser, StateMachine) {
    struct Row {
        Kinds tokens;
        bool ok;
        const char* failure; // expected message when not ok
    };
    // The message names the last token that was accepted, not the one that broke the rule: for
    // "show -output json x" it is "json". Right after the verb, or in its place, it names the
    // offending token itself. Duplicates are found without regard to case and reported in the
    // spelling of the second one. A list may end in a comma, but an equal sign needs a value after
    // it.
    const Row rows[] = {
        {{}, false, "Issue encounter with command line arguments."},
        {{{Verb, "show"}}, true, ""},
        {{{Verb, "show"}, {Value, "x"}}, false, "Invalid command. Status at or around 'x'."},
        {{{Verb, "show"}, {Option, "-all"}, {Option, "-ALL"}},
         false,
         "Duplicate token found. The Option '-ALL' was found more than once."},
        {{{Verb, "show"}, {Option, "-output"}, {Value, "json"}, {Value, "x"}},
         false,
         "Invalid command. Status at or around 'json'."},
        {{{Verb, "show"}, {Target, "-ssd"}, {Value, "1"}, {Option, "-all"}},
         false,
         "Invalid command. Status at or around '1'."},
        {{{Verb, "show"}, {Target, "-ssd"}, {Option, "-all"}}, false, "Invalid command. Status at or around '-ssd'."},
        {{{Verb, "show"}, {Option, "-display"}, {Value, "A"}, {Comma, ","}, {Value, "B"}}, true, ""},
        {{{Verb, "show"}, {Target, "-ssd"}, {Value, "1"}, {Comma, ","}}, true, ""},
        {{{Verb, "show"}, {Property, "Name"}, {Equal, "="}}, false, "Invalid command. Status at or around '='."},
        {{{Verb, "show"}, {Property, "Name"}, {Equal, "="}, {Value, "abc"}, {Value, "x"}},
         false,
         "Invalid command. Status at or around 'abc'."},
        {{{Verb, "show"}, {Property, "a"}, {Comma, ","}, {Property, "b"}}, true, ""},
        {{{Verb, "show"}, {Property, "a"}, {Comma, ","}, {Value, "x"}},
         false,
         "Invalid command. Status at or around ','."},
        {{{Verb, "show"}, {Target, "-ssd"}, {Value, "1"}, {Comma, ","}, {Property, "Name"}}, true, ""},
        {{{Value, "show"}}, false, "Invalid command. Status at or around 'show'."},
        {{{Verb, "show"}, {Property, "a"}, {Property, "A"}},
         false,
         "Duplicate token found. The Property 'A' was found more than once."},
        {{{Verb, "show"}, {Equal, "="}}, false, "Invalid command. Status at or around '='."},
    };
    for (const auto& row : rows) {
        TokenList tokens;
        std::string line;
        for (const auto& [kind, text] : row.tokens) {
            // The rows hold the kind first, whereas Token takes the text first.
            tokens.emplace_back(text, kind);
            line += tokenTypeToString(kind) + "[" + text + "] ";
        }
        Parser parser(tokens);
        EXPECT_EQ(parser.parse(), row.ok) << line;
        if (row.ok) {
            EXPECT_EQ(parser.getResult(), nullptr) << line;
        } else {
            // Must be an ASSERT, as the next lines dereference the result. Duplicates and
            // misplaced tokens share the status 201.
            ASSERT_NE(parser.getResult(), nullptr) << line;
            EXPECT_EQ(parser.getResult()->getValue(), row.failure) << line;
            EXPECT_EQ(parser.getResult()->getStatus(), 201);
        }
    }
    // Here the lexer cuts "A,B" into two values and a comma, and the parser joins them again with
    // a comma and a blank. The lookups also show that names are found in any case, and that a
    // property without an assignment has an empty value.
    Parser lists(Lexer::tokenize({"show", "-output", "A,B", "-ssd", "1", "Name", ",", "b"}, lexerSpecs()));
    ASSERT_TRUE(lists.parse());
    EXPECT_EQ(lists.getCommand().getOption("-output")->getValue(), "A, B");
    EXPECT_EQ(lists.getCommand().getTarget("-SSD")->getValue(), "1");
    EXPECT_EQ(lists.getCommand().getProperty("name")->getValue(), "");
    EXPECT_TRUE(lists.getCommand().hasProperty("b"));
    Parser assigned(Lexer::tokenize({"show", "Name=x"}, lexerSpecs()));
    ASSERT_TRUE(assigned.parse());
    EXPECT_EQ(assigned.getCommand().getProperty("name")->getValue(), "x");
}

TEST(Parser, TwoHundredThousandTokensRunInConstantStack) {
    TokenList tokens{{"show", Verb}, {"-display", Option}};
    // With the verb, the option and the last value this makes 200003 tokens. A parser that called
    // itself once per token would need a stack frame for each of them.
    for (int i = 0; i < 100000; ++i) {
        tokens.emplace_back("v", Value);
        tokens.emplace_back(",", Comma);
    }
    tokens.emplace_back("last", Value);
    // The clock starts after the tokens are built, so the limit covers just the parser's
    // construction and run. A value copied afresh at each token would cost time growing with the
    // square of the length.
    const auto start = std::chrono::steady_clock::now();
    Parser parser(tokens);
    ASSERT_TRUE(parser.parse());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Each "v" brings three characters with its ", ", and "last" brings four: 300004 in all.
    EXPECT_EQ(parser.getCommand().getOption("-display")->getValue().size(), 100000u * 3 + 4);
}

struct FilterFixture : ::testing::Test {
    std::shared_ptr<CommandSpec> a = std::make_shared<CommandSpec>(1, "A", "show", "");
    std::shared_ptr<CommandSpec> b = std::make_shared<CommandSpec>(2, "B", "show", "");
    std::shared_ptr<CommandSpec> c = std::make_shared<CommandSpec>(3, "C", "start", "");
    // Both "show" specifications require "-ssd" with a value; they differ in that A also takes
    // "-all" and B the property "Name". C has another verb, and both its target and the target's
    // value are optional.
    FilterFixture() {
        a->addTarget(TargetCommandSpecPart("-ssd", true, "id", true, ""));
        a->addOption(OptionCommandSpecPart("-all", false, "", false, "", true, "-a"));
        b->addTarget(TargetCommandSpecPart("-ssd", true, "id", true, ""));
        b->addProperty(PropertyCommandSpecPart("Name", false, "name", true, ""));
        c->addTarget(TargetCommandSpecPart("-ssd", false, "id", false, ""));
    }
    static Command parsed(const Words& words, const CommandSpecList& specs) {
        Parser parser(Lexer::tokenize(words, specs));
        parser.parse();
        return parser.getCommand();
    }
};

TEST_F(FilterFixture, LooseAndStrictPasses) {
    struct Row {
        Words words;
        bool looseOk;
        std::vector<std::string> loose; // names after the loose pass
        bool strictOk;
        std::vector<std::string> strict;
    };
    // A step that would leave nothing returns false and keeps the list the step before it left, so
    // an unknown verb keeps all three names. One matching part is enough to stay: B has no "-all"
    // yet remains for "show -all -ssd 1". For "show Name=x" the loose pass keeps B alone; the
    // strict pass then fails, as B's required "-ssd" is missing, and still leaves B.
    const Row rows[] = {
        // A verb alone matches nothing; the list stays as the verb step left it.
        {{"show"}, false, {"A", "B"}, false, {"A", "B"}},
        {{"start", "-ssd", "1"}, true, {"C"}, true, {"C"}},
        {{"show", "-ssd", "1"}, true, {"A", "B"}, true, {"A", "B"}},
        {{"show", "-all", "-ssd", "1"}, true, {"A", "B"}, true, {"A", "B"}},
        {{"SHOW", "-SSD", "1"}, true, {"A", "B"}, true, {"A", "B"}},
        {{"show", "-ssd"}, true, {"A", "B"}, false, {"A", "B"}},
        {{"show", "Name=x"}, true, {"B"}, false, {"B"}},
        {{"show", "-ssd", "1", "-x"}, true, {"A", "B"}, true, {"A", "B"}},
        {{"delete", "-ssd", "1"}, false, {"A", "B", "C"}, false, {"A", "B", "C"}},
    };
    const CommandSpecList all{a, b, c};
    auto names = [](const CommandSpecList& list) {
        std::vector<std::string> found;
        for (const auto& spec : list) found.push_back(spec->getName());
        return found;
    };
    for (const auto& row : rows) {
        // The size check keeps the row with a lone verb from reading a second word.
        SCOPED_TRACE(row.words[0] + (row.words.size() > 1 ? " " + row.words[1] : ""));
        const Command command = parsed(row.words, all);
        // Both passes get the same command but a fresh copy of the full list, because the filter
        // changes the list it is given. The strict pass therefore does not start from the loose
        // result.
        CommandSpecList loose = all;
        EXPECT_EQ(filterCommandSpecs(loose, command, false), row.looseOk);
        EXPECT_EQ(names(loose), row.loose);
        CommandSpecList strict = all;
        EXPECT_EQ(filterCommandSpecs(strict, command, true), row.strictOk);
        EXPECT_EQ(names(strict), row.strict);
    }
}

TEST_F(FilterFixture, RequiredPartsAcceptAliasesAndBothFlagsNeverMatch) {
    auto forced = std::make_shared<CommandSpec>(4, "F", "set", "");
    forced->addOption(OptionCommandSpecPart("-force", true, "", false, "", true, "-f"));
    forced->addTarget(TargetCommandSpecPart("-ssd", false, "id", false, ""));
    // Built by hand, since the lexer does not look up aliases and would make "-f" a target instead
    // of an option. The strict pass must accept it as the required "-force".
    Command command("set");
    command.addOption("-f", "");
    command.addTarget("-ssd", "1");
    CommandSpecList list{forced};
    EXPECT_TRUE(filterCommandSpecs(list, command, true));

    // Requires a value and forbids one at once: the empty value fails the first flag and "v" the
    // second.
    const CommandSpecPart both("-x", false, "", true, "", true, "");
    for (const char* value : {"", "v"}) EXPECT_FALSE(partMatches(both, CommandPart("-x", value)));
    // The columns are value required, no value allowed, typed value and expected match. With the
    // two checks above, the rows cover all eight combinations of both flags and an empty or filled
    // value.
    const std::tuple<bool, bool, const char*, bool> rows[] = {{true, false, "", false}, {true, false, "v", true},
                                                              {false, true, "", true},  {false, true, "v", false},
                                                              {false, false, "", true}, {false, false, "v", true}};
    for (const auto& [valueRequired, noValue, value, matches] : rows)
        EXPECT_EQ(
            partMatches(CommandSpecPart("-x", false, "", valueRequired, "", noValue, ""), CommandPart("-x", value)),
            matches)
            << valueRequired << noValue << value;

    // A part with both flags drops its command specification's match through it, another part can keep it.
    auto twoWays = std::make_shared<CommandSpec>(5, "T", "show", "");
    twoWays->addOption(both);
    twoWays->addOption(standard::ALL);
    Command typed("show");
    typed.addOption("-x", "");
    CommandSpecList only{twoWays};
    // "-x" is the one part typed and it cannot match, so the specification has nothing to keep it.
    EXPECT_FALSE(filterCommandSpecs(only, typed, true));
    typed.addOption("-all", "");
    // The list is set again because the call before was free to change it. "-all" now matches, and
    // that one part carries the specification although "-x" still fails.
    only = {twoWays};
    EXPECT_TRUE(filterCommandSpecs(only, typed, true));
}

} // namespace
} // namespace plugin::cli
