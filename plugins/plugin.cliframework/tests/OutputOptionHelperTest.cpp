/*
 * Checks how an OutputOptionHelper, built from a command specification, turns a typed -output into
 * a numeric type and then accepts it or names the choices it expects. Each table row pairs one of
 * four specifications with one typed value, and the same helper answers both questions. The two
 * answers are independent, so a rejected value can still carry a type of its own.
 */
#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/OutputOptionHelper.h"
#include "plugins/plugin.cliframework/StatusResult.h"

namespace plugin::cli {
namespace {

TEST(OutputOptionHelper, TypesAndChecks) {
    auto standardSpec = std::make_shared<CommandSpec>(1, "Show", "show", "");
    standardSpec->addOption(standard::OUTPUT);
    auto withoutOutput = std::make_shared<CommandSpec>(2, "Plain", "show", "");
    auto separators = std::make_shared<CommandSpec>(3, "Sep", "show", "");
    // Semicolon, comma and bar all separate choices, while surrounding blanks and empty pieces
    // vanish: this text leaves text, xml and json.
    separators->addOption(OptionCommandSpecPart("-output", false, " text;  ,xml|json,", true, ""));
    auto single = std::make_shared<CommandSpec>(4, "One", "show", "");
    single->addOption(OptionCommandSpecPart("-OUTPUT", false, "csv", true, ""));

    struct Row {
        std::shared_ptr<CommandSpec> spec;
        const char* value; // nullptr: no -output typed
        // Falls back to 0 when the value is absent or unrecognised, or when the specification has
        // no -output: "json" gives 3 with standardSpec but 0 with withoutOutput.
        int32_t type;
        const char* failure; // nullptr: accepted
    };
    const Row rows[] = {
        {standardSpec, "JSON", 3, nullptr},
        {standardSpec, "text", 0, nullptr},
        {standardSpec, "xml", 1, "Option -output expects 'text', or 'json'"},
        {standardSpec, "csv", 4, "Option -output expects 'text', or 'json'"},
        {standardSpec, "", 0, "Option -output expects 'text', or 'json'"},
        {standardSpec, "text, json", 0, "Option -output expects 'text', or 'json'"},
        {standardSpec, nullptr, 0, nullptr},
        {withoutOutput, "json", 0, "Option -output expects "},
        {separators, "XML", 1, nullptr},
        {separators, "csv", 4, "Option -output expects 'text', 'xml', or 'json'"},
        {single, "json", 3, "Option -output expects 'csv'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec->getName() + " " + (row.value ? row.value : "(none)"));
        Command command("show");
        if (row.value) command.addOption("-output", row.value);
        const OutputOptionHelper helper(row.spec);
        EXPECT_EQ(helper.getOutputType(command), row.type);
        const auto result = helper.check(command);
        if (!row.failure) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        // Must be ASSERT, since the lines below dereference the result.
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getValue(), row.failure);
        EXPECT_EQ(result->getStatus(), 201);
        EXPECT_NE(std::dynamic_pointer_cast<SyntaxStatusResult>(result), nullptr);
    }
}

} // namespace
} // namespace plugin::cli
