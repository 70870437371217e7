/*
 * Checks the wording, error code and output forms of the syntax error results. A table covers the
 * messages that the derived types build from tokens and names. The later tests attach command
 * specs as suggestions and check which forms print them, using command() to build specs with a
 * known usage line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ResultForms.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"

using namespace cli::framework;
using namespace result_forms;

namespace {

struct MessageCase {
    // Held through the base type so that one table can mix the derived results; the expected
    // message leaves out the "Syntax Error: " prefix that the loop adds.
    std::shared_ptr<SyntaxErrorResult> result;
    const char* message;
};

// The token type supplies the word in the message: Option gives "option" for a missing value but
// "Option" for a duplicate. A parse error built without a token drops the "Error at or around"
// part, and a result built with no text still prints the prefix.
TEST(SyntaxErrorMessages, Table) {
    const MessageCase cases[] = {
        {std::make_shared<SyntaxErrorMissingValueResult>(Option, "display"),
         "A value is required for the option 'display'."},
        {std::make_shared<SyntaxErrorMissingValueResult>(Target, "ssd"), "A value is required for the target 'ssd'."},
        {std::make_shared<SyntaxErrorUnexpectedValueResult>(Option, "all"), "Option 'all' does not accept a value."},
        {std::make_shared<SyntaxErrorBadValueResult>(Option, "-wait", "5"),
         "'5' is not a valid setting for the option '-wait'."},
        {std::make_shared<ParseErrorResult>(Token{"foo", Unknown}), "Invalid command. Error at or around 'foo'."},
        {std::make_shared<ParseErrorResult>(), "Invalid command."},
        {std::make_shared<NoInputErrorResult>(), "No Input."},
        {std::make_shared<DuplicateTokenErrorResult>(Token{"-all", Option}),
         "Duplicate token found. The Option '-all' was found more than once."},
        {std::make_shared<DuplicateTokenErrorResult>(Token{"Name", Property}),
         "Duplicate token found. The Property 'Name' was found more than once."},
        {std::make_shared<SyntaxErrorResult>("Options 'all' and 'display' cannot be used together."),
         "Options 'all' and 'display' cannot be used together."},
        {std::make_shared<SyntaxErrorResult>(), ""},
    };
    for (const MessageCase& c : cases) {
        // The different kinds of syntax error share one code, so a caller can tell them apart by
        // their text but not by the code.
        EXPECT_EQ(c.result->getErrorCode(), 201);
        EXPECT_EQ(c.result->outputText(), std::string("Syntax Error: ") + c.message);
    }
}

TEST(SyntaxErrorForms, NoInputJson) {
    NoInputErrorResult result;
    // The code is written as a bare number, and this JSON ends with a line feed, which the JSON of
    // a simple result does not.
    expectForms(result, {{Json, "{\n\t\"Error_Type\":201,\n\t\"Error_Description\":\"Syntax Error: No Input.\"\n}\n"}});
}

// Builds a spec with one optional and one required part. In the usage line the option stands in
// square brackets with both its names, and the target stands without them: show [-output|-o
// (text|nvmxml|json)] -ssd (index).
CommandSpec command(const char* verb, const char* target) {
    CommandSpec spec(0, "", verb, "");
    spec.addOption(OPTION_OUTPUT);
    spec.addTarget(target, true, "index", true, "");
    return spec;
}

TEST(SyntaxErrorForms, PotentialCommandsOnlyInTextEsxAndTable) {
    ParseErrorResult result;
    result.setPotentialCommands({command("show", "-ssd"), command("set", "-system")});
    const std::string base = "Syntax Error: Invalid command.";
    const std::string text = base + "\nDid you mean: \n"
                                    "show [-output|-o (text|nvmxml|json)] -ssd (index)\n"
                                    "set [-output|-o (text|nvmxml|json)] -system (index)\n";
    // The ESX form is not XML here: it is the plain text, suggestions included, after "ERROR: ",
    // so the esx() wrapper is not used. NvmXml, JSON and CSV carry just the base message.
    expectForms(result, {
                            {Text, text},
                            {TextTable, text},
                            {Esx, "ERROR: " + text},
                            {NvmXml, "<Error Type=\"201\">" + base + "</Error>\n"},
                            {Json, "{\n\t\"Error_Type\":201,\n\t\"Error_Description\":\"" + base + "\"\n}\n"},
                            {Csv, "Error_Type,201,\nError_Description," + base + ",\n"},
                        });
}

TEST(SyntaxErrorForms, OneCommandStillGetsHeading) {
    NoInputErrorResult result;
    // A spec without options, targets or properties prints as its verb alone.
    result.setPotentialCommands({CommandSpec(0, "", "show", "")});
    EXPECT_EQ(result.outputText(), "Syntax Error: No Input.\nDid you mean: \nshow\n");
}

TEST(SyntaxErrorForms, PotentialCommandsAreCopies) {
    SyntaxErrorResult result("m");
    result.setPotentialCommands({command("show", "-ssd")});
    // This vector is a separate object, so clearing it must not change the suggestions that the
    // result prints.
    std::vector<CommandSpec> copy = result.getPotentialCommands();
    copy.clear();
    EXPECT_EQ(result.getPotentialCommands().size(), 1u);
    EXPECT_EQ(result.outputText(),
              "Syntax Error: m\nDid you mean: \nshow [-output|-o (text|nvmxml|json)] -ssd (index)\n");
}

} // namespace
