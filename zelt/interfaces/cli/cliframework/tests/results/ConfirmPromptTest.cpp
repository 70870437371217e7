#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "zelt/interfaces/cli/cliframework/ConfirmPrompt.h"

using namespace cli::framework;

namespace {

const std::string MESSAGE = "WARNING! You have selected to delete the namespace!";
const std::string QUESTION = "Proceed with the delete?";
const std::string SHOWN = MESSAGE + "\n" + QUESTION + " (Y|N): ";

struct AnswerCase {
    std::string input;
    bool confirmed;
    int prompts; // how many times message and question were shown
    std::string rest; // what standard input still holds afterwards
};

TEST(ConfirmPromptAsk, AnswersTable) {
    const AnswerCase cases[] = {
        {"Y\n", true, 1, ""},
        {"y\n", true, 1, ""},
        {"yes\nnext line\n", true, 1, "next line\n"},
        {"Yellow\n", true, 1, ""},
        {"N\n", false, 1, ""},
        {"n\n", false, 1, ""},
        {"no\nnext\n", false, 1, "next\n"},
        {"1\n", false, 1, ""},
        {" \n", false, 1, ""},
        {" y\n", false, 1, ""},
        {"\ny\n", true, 2, ""},
        {"\n\n\nY", true, 4, ""},
        {"y", true, 1, ""},
        {"", false, 1, ""},
        {"\n", false, 2, ""},
        {"\n\n", false, 3, ""},
    };
    for (const AnswerCase& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out;
        ConfirmPrompt prompt(MESSAGE, QUESTION, true);
        const auto result = prompt.ask(in, out);
        EXPECT_EQ(result == nullptr, c.confirmed) << "input " << testing::PrintToString(c.input);
        if (result != nullptr) {
            EXPECT_EQ(result->getErrorCode(), 0);
            EXPECT_EQ(result->output(), "Cancelled");
        }
        std::string shown;
        for (int i = 0; i < c.prompts; ++i) {
            shown += SHOWN;
        }
        EXPECT_EQ(out.str(), shown) << "input " << testing::PrintToString(c.input);
        in.clear();
        const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.rest) << "input " << testing::PrintToString(c.input);
    }
}

TEST(ConfirmPromptAsk, EmptyTextsStillShowTheChoices) {
    std::istringstream in("n\n");
    std::ostringstream out;
    ConfirmPrompt prompt("", "", true);
    EXPECT_NE(prompt.ask(in, out), nullptr);
    EXPECT_EQ(out.str(), "\n (Y|N): ");
}

TEST(ConfirmPromptAsk, FailedStreamRefuses) {
    std::istringstream in("y\n");
    in.setstate(std::ios::badbit);
    std::ostringstream out;
    EXPECT_NE(ConfirmPrompt(MESSAGE, QUESTION, true).ask(in, out), nullptr);
    EXPECT_EQ(out.str(), SHOWN);
}

TEST(ConfirmPromptRecord, Accessors) {
    const ConfirmPrompt prompt(MESSAGE, QUESTION, false);
    EXPECT_EQ(prompt.getMessage(), MESSAGE);
    EXPECT_FALSE(prompt.getFlag());
    const ConfirmPrompt copy = prompt;
    EXPECT_EQ(copy.getMessage(), MESSAGE);
}

} // namespace

namespace {

// Puts a stream buffer in place of a standard stream's for one scope.
class StreamSwap {
public:
    StreamSwap(std::ios& stream, std::streambuf* buffer) : stream(stream), saved(stream.rdbuf(buffer)) {}
    ~StreamSwap() { stream.rdbuf(saved); }

private:
    std::ios& stream;
    std::streambuf* saved;
};

TEST(ConfirmPromptAsk, DefaultsToStandardStreams) {
    std::istringstream in("y\n");
    std::ostringstream out;
    {
        StreamSwap input(std::cin, in.rdbuf());
        StreamSwap output(std::cout, out.rdbuf());
        EXPECT_EQ(ConfirmPrompt(MESSAGE, QUESTION, true).ask(), nullptr);
    }
    EXPECT_EQ(out.str(), SHOWN);
}

} // namespace

namespace {

// A machine-readable form keeps standard output for its result: the prompt goes to standard error.
TEST(ConfirmPromptAsk, MachineFormsPromptOnStandardError) {
    struct Case {
        std::map<std::string, std::string> options;
        bool onError;
    };
    const Case cases[] = {
        {{}, false},
        {{{"-output", "text"}}, false},
        {{{"-output", "bogus"}}, false},
        {{{"-display", "json"}}, false},
        {{{"-output", "json"}}, true},
        {{{"-output", "NvmXml"}}, true},
        {{{"-output", "esx"}}, true},
        {{{"-output", "csv"}}, true},
    };
    for (const Case& c : cases) {
        std::istringstream in("y\n");
        std::ostringstream out;
        std::ostringstream error;
        {
            StreamSwap input(std::cin, in.rdbuf());
            StreamSwap output(std::cout, out.rdbuf());
            StreamSwap errors(std::cerr, error.rdbuf());
            EXPECT_EQ(ConfirmPrompt(MESSAGE, QUESTION, true).ask(c.options), nullptr);
        }
        const std::string where = c.options.empty() ? "no options" : c.options.begin()->second;
        EXPECT_EQ(out.str(), c.onError ? "" : SHOWN) << where;
        EXPECT_EQ(error.str(), c.onError ? SHOWN : "") << where;
    }
}

} // namespace
