#include <gtest/gtest.h>

#include <vector>

#include "ResultForms.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

using namespace cli::framework;
using namespace result_forms;

namespace {

TEST(ErrorResultForms, NotImplementedWorkedExample) {
    NotImplementedErrorResult result(7, "Version");
    const std::string t = "Error: CommandSpecId 7 of Feature Version is not supported in the current context.";
    EXPECT_EQ(result.getErrorCode(), 3);
    EXPECT_EQ(result.getCommandSpecId(), 7);
    EXPECT_EQ(result.getFeatureName(), "Version");
    expectForms(result, {
                            {Text, t},
                            {TextTable, t},
                            {NvmXml, "<Error Type=\"3\">" + t + "</Error>\n"},
                            {Esx, "ERROR: " + t},
                            {Json, "{\n\t\"Error_Type\":3,\n\t\"Error_Description\":\"" + t + "\"\n}\n"},
                            {Csv, "Error_Type,3,\nError_Description," + t + ",\n"},
                        });
}

struct ClassWordCase {
    int code;
    const char* word;
};

TEST(ErrorResultForms, ClassWordByCode) {
    const ClassWordCase cases[] = {{1, "Error"}, {2, "Out of Memory"}, {3, "Error"}, {201, "Syntax Error"},
                                   {0, "Error"}, {-4, "Error"},        {8, "Error"}};
    for (const ClassWordCase& c : cases) {
        ErrorResult result(c.code, "m", "");
        EXPECT_EQ(result.getErrorString(), c.word);
        EXPECT_EQ(result.outputText(), std::string(c.word) + ": m");
    }
}

TEST(ErrorResultForms, NegativeCodeAndContext) {
    ErrorResult result(-5, "m", "c");
    expectForms(result, {
                            {Text, "c: Error: m"},
                            {NvmXml, "<Error Type=\"-5\">c: Error: m</Error>\n"},
                            {Esx, "ERROR: c: Error: m"},
                            {Json, "{\n\t\"Error_Type\":-5,\n\t\"Error_Description\":\"c: Error: m\"\n}\n"},
                            {Csv, "Error_Type,-5,\nError_Description,c: Error: m,\n"},
                        });
}

TEST(ErrorResultForms, SpecialCharactersInMessage) {
    ErrorResult result(2, "bad \"x\" \\ <y> & z,\n", "");
    expectForms(result,
                {
                    {Text, "Out of Memory: bad \"x\" \\ <y> & z,\n"},
                    {NvmXml, "<Error Type=\"2\">Out of Memory: bad \"x\" \\ &lt;y&gt; &amp; z,\n</Error>\n"},
                    {Json, "{\n\t\"Error_Type\":2,\n\t\"Error_Description\":\"Out of Memory: bad \\\"x\\\" \\\\ "
                           "<y> & z,\\n\"\n}\n"},
                    {Csv, "Error_Type,2,\nError_Description,\"Out of Memory: bad \"\"x\"\" \\ <y> & z,\n\",\n"},
                });
}

TEST(ErrorResultForms, OneTextConstructorMakesContext) {
    ErrorResult result(std::string("lead"));
    EXPECT_EQ(result.getErrorCode(), 1);
    EXPECT_EQ(result.outputText(), "lead: Error: ");
    ErrorResult emptyMessage(8, "", "");
    EXPECT_EQ(emptyMessage.outputText(), "Error: ");
}

TEST(ErrorResultForms, EmptyFeatureNameKeepsTwoBlanks) {
    NotImplementedErrorResult result(-1, "");
    EXPECT_EQ(result.getFeatureName(), "");
    EXPECT_EQ(result.outputText(), "Error: CommandSpecId -1 of Feature  is not supported in the current context.");
}

class RecordingChannel : public LogChannelBase {
public:
    void write(const LogMessage& message) override { messages.push_back(message); }
    std::vector<LogMessage> messages;
};

TEST(ErrorResultTrace, TextFormRecordsAnErrorLineAndLeavesLevelZero) {
    TraceLog& log = TraceLog::getInstance();
    RecordingChannel channel;
    log.setChannel(&channel);
    ErrorResult error(8, "m", "");
    EXPECT_EQ(error.outputText(), "Error: m");
    ASSERT_EQ(channel.messages.size(), 1u);
    EXPECT_EQ(channel.messages[0].getLevel(), 0);
    EXPECT_EQ(channel.messages[0].getText(), "Errorm\n");
    log.stream << "later" << std::endl;
    log.flush();
    ASSERT_EQ(channel.messages.size(), 2u);
    EXPECT_EQ(channel.messages[1].getLevel(), 0);
    log.setChannel(nullptr);
    log.setMessageLevel(2);
}

} // namespace
