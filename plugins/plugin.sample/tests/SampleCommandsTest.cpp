// The sample plug-in's commands as the host runs them: loaded from a plug-in folder, a line
// tokenized and executed. A number the sample reads is of its type's range, whole: a status is an
// int32_t (the host makes of it an exit code), never a wider number narrowed into one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/PluginLoader.h"
#include "plugins/plugin.sample/tests/SampleFolder.h"

namespace plugin::cli {
namespace {

TEST(SamplePlugin, NumbersAreTakenWholeAndInTheirRange) {
    const SampleFolder folder;
    FeatureRegistry registry;
    PluginLoader loader(&registry, {folder.path()});
    ASSERT_FALSE(registry.commandSpecs.empty());

    const std::string int32Range = " must be a whole number from -2147483648 to 2147483647, not '";
    const std::string int64Range = " must be a whole number from -9223372036854775808 to 9223372036854775807, not '";
    // A failed command with the range in its message (a syntax result would hand the line to the built-in commands).
    const auto refused = [&](const std::string& name, const std::string& value) {
        return "Result: " + name + (name == "Status" ? int32Range : int64Range) + value + "'.\n";
    };
    const struct {
        std::vector<std::string> line;
        int32_t status;
        std::string text;
    } cases[] = {
        {{"start", "-sampleecho", "Status=2"}, 2, "Result: Feature failed.\n"},
        {{"start", "-sampleecho", "Status=2147483647"}, 2147483647, "Result: Unknown.\n"},
        {{"start", "-sampleecho", "Status=-2147483648"}, -2147483647 - 1, "Result: Unknown.\n"},
        {{"start", "-sampleecho", "Status=-1", "Text=minus one"}, -1, "Result: minus one\n"},
        // Beyond 32 bits: 2^32 would wrap to 0, a success.
        {{"start", "-sampleecho", "Status=4294967296"}, STATUS_FEATURE_FAILED, refused("Status", "4294967296")},
        {{"start", "-sampleecho", "Status=2147483648"}, STATUS_FEATURE_FAILED, refused("Status", "2147483648")},
        {{"start", "-sampleecho", "Status=-2147483649"}, STATUS_FEATURE_FAILED, refused("Status", "-2147483649")},
        {{"start", "-sampleecho", "Status=12abc"}, STATUS_FEATURE_FAILED, refused("Status", "12abc")},
        {{"start", "-sampleecho", "Status= 12"}, STATUS_FEATURE_FAILED, refused("Status", " 12")},
        {{"start", "-sampleecho", "Status=0x10"}, STATUS_FEATURE_FAILED, refused("Status", "0x10")},
        {{"start", "-sampleecho", "Status=seven"}, STATUS_FEATURE_FAILED, refused("Status", "seven")},
        {{"create", "-samplenumber", "Value=-9223372036854775808"}, STATUS_SUCCESS, "Number: -9223372036854775808\n"},
        {{"create", "-samplenumber", "Value=9223372036854775808"},
         STATUS_FEATURE_FAILED,
         refused("Value", "9223372036854775808")},
        {{"create", "-samplenumber", "Value=42x"}, STATUS_FEATURE_FAILED, refused("Value", "42x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.back());
        ASSERT_TRUE(registry.tokenize(c.line));
        const auto result = registry.execute();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getStatus(), c.status);
        EXPECT_EQ(result->output(0), c.text);
    }
}

} // namespace
} // namespace plugin::cli
