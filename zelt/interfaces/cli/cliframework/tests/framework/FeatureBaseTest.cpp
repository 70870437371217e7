/*
 * Checks the option validation shared by features, handing hand-built parsed commands straight to
 * validate with no command line, tokenizer or registry involved. Each table row pairs the given
 * options with the kind of "-output" part the command offers and the exact message expected, and
 * one parameterized test runs the rows. A null result means the options passed; a refusal is a
 * result with error code 201. A separate test covers the wording for word lists of one and two
 * entries.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "FrameworkTestSupport.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/FeatureBase.h"

using namespace cli::framework;
using namespace cli::framework::testing;

namespace {

// Selects which "-output" part specWith puts on the command. The accepted words, and the list
// quoted in the message, come from that part.
enum class OutputPart { Standard, WithCsv, Custom, None };

struct ValidateCase {
    const char* title;
    std::map<std::string, std::string> options;
    OutputPart output;
    const char* message; // empty when validate passes
};

// Builds a command whose only varying piece is its "-output" part, so a different outcome for the
// same options can only come from that part.
CommandSpec specWith(OutputPart output) {
    CommandSpec spec(1, "Cmd", "show", "");
    spec.addOption(OPTION_HELP);
    switch (output) {
    case OutputPart::Standard:
        spec.addOption(OPTION_OUTPUT);
        break;
    case OutputPart::WithCsv:
        spec.addOption(OPTION_OUTPUT_CSV);
        break;
    case OutputPart::Custom:
        // Blanks, commas and semicolons separate words as the vertical bar does.
        spec.addOption(makePart("-output", false, "text, nvmxml;json", true));
        break;
    case OutputPart::None:
        break;
    }
    return spec;
}

class ValidateTable : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateTable, Validates) {
    const ValidateCase& c = GetParam();
    RecordingFeature feature({});
    ParsedCommand parsed;
    parsed.verb = "show";
    parsed.options = c.options;
    // Kept to show at the end that validate leaves the options as they were, on success as well as
    // on refusal.
    const ParsedCommand before = parsed;
    const CommandSpec spec = specWith(c.output);

    const std::unique_ptr<ResultBase> result = feature.validate(spec, parsed);
    // A null result is read as the empty string, so one comparison covers both passing and failing
    // rows.
    EXPECT_EQ(result ? result->outputText() : "", c.message);
    if (result) {
        EXPECT_EQ(result->getErrorCode(), 201);
    }
    EXPECT_EQ(parsed.options, before.options);
}

// Some rows fix the order of the checks: "-all=yes" with an empty "-display" breaks three rules at
// once, and the combination message wins. With no "-output" part the word list is empty, so even
// "json" is refused.
const ValidateCase VALIDATE_CASES[] = {
    {"NoOptions", {}, OutputPart::Standard, ""},
    {"OtherOptionsOnly", {{"-force", "x"}, {"-wait", ""}}, OutputPart::Standard, ""},
    {"AllWithDisplay",
     {{"-all", ""}, {"-display", "A"}},
     OutputPart::Standard,
     "Syntax Error: Options 'all' and 'display' cannot be used together."},
    {"CombinationTestedFirst",
     {{"-all", "yes"}, {"-display", ""}},
     OutputPart::Standard,
     "Syntax Error: Options 'all' and 'display' cannot be used together."},
    {"AllWithValue", {{"-all", "yes"}}, OutputPart::Standard, "Syntax Error: Option 'all' does not accept a value."},
    {"DisplayWithoutValue",
     {{"-display", ""}},
     OutputPart::Standard,
     "Syntax Error: A value is required for the option 'display'."},
    {"DisplayContentNotExamined", {{"-display", ",,,"}}, OutputPart::Standard, ""},
    {"HelpWithValue", {{"-help", "x"}}, OutputPart::Standard, "Syntax Error: Option 'help' does not accept a value."},
    {"OutputWithoutValue",
     {{"-output", ""}},
     OutputPart::Standard,
     "Syntax Error: Option '-output' expects 'text', 'nvmxml' or 'json'."},
    {"OutputIgnoresCase", {{"-output", "JSON"}}, OutputPart::Standard, ""},
    {"OutputUnknownWord",
     {{"-output", "xml"}},
     OutputPart::Standard,
     "Syntax Error: Option '-output' expects 'text', 'nvmxml' or 'json'."},
    {"CsvNotOffered",
     {{"-output", "csv"}},
     OutputPart::Standard,
     "Syntax Error: Option '-output' expects 'text', 'nvmxml' or 'json'."},
    {"CsvOffered", {{"-output", "csv"}}, OutputPart::WithCsv, ""},
    {"CsvListOfFour",
     {{"-output", "esx"}},
     OutputPart::WithCsv,
     "Syntax Error: Option '-output' expects 'text', 'nvmxml', 'json' or 'csv'."},
    {"OtherSeparators", {{"-output", "nvmxml"}}, OutputPart::Custom, ""},
    {"NoOutputPart", {{"-output", "json"}}, OutputPart::None, "Syntax Error: Option '-output' expects ."},
};

INSTANTIATE_TEST_SUITE_P(FeatureBase, ValidateTable, ::testing::ValuesIn(VALIDATE_CASES),
                         [](const ::testing::TestParamInfo<ValidateCase>& info) { return info.param.title; });

TEST(ValidateOutputWords, OneAndTwoWordLists) {
    RecordingFeature feature({});
    ParsedCommand parsed;
    // "x" is in neither list below, so validate returns a result both times and can be
    // dereferenced without a null check.
    parsed.options = {{"-output", "x"}};
    CommandSpec one(1, "One", "show", "");
    one.addOption(makePart("-output", false, "text", true));
    EXPECT_EQ(feature.validate(one, parsed)->outputText(), "Syntax Error: Option '-output' expects 'text'.");
    CommandSpec two(2, "Two", "show", "");
    // Empty words between bars are dropped: "|text||json|" yields just text and json, joined by
    // "or" without a comma.
    two.addOption(makePart("-output", false, "|text||json|", true));
    EXPECT_EQ(feature.validate(two, parsed)->outputText(), "Syntax Error: Option '-output' expects 'text' or 'json'.");
}

} // namespace
