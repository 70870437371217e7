// The version feature through the framework, as a real command line and as the nested call
// the drive feature makes. (The system feature reads the install directory, so it is tested
// end to end instead.)
#include <string>

#include <gtest/gtest.h>

#include "CLI/cli.version/VersionInfo.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/HelpResult.h"
#include "zelt/interfaces/cli/cliframework/ObjectListResult.h"

namespace fw = cli::framework;

namespace {

// A fixed size, so that where the help text wraps does not depend on the terminal the tests run
// in.
int eightyColumns(fw::TerminalSize& size) {
    size.columns = 80;
    size.rows = 24;
    return 0;
}

TEST(VersionFeature, HelpPageAtEightyColumns) {
    // Setting a source hands back the one it replaces. The source outlives this test, so the old
    // one is kept to be put back once the text has been rendered.
    const fw::TerminalSizeSource previous = fw::setTerminalSizeSource(eightyColumns);
    const auto result = fw::Framework::getInstance().execute({"version", "-help"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getErrorCode(), 0);
    const std::string text = result->output(); // the width is read when the text is written
    fw::setTerminalSizeSource(previous);
    // The whole page is compared, so wrapping, indents and the headings with nothing under them
    // all count. The first description line is 78 columns with its indent; the next word, "the",
    // would end at column 82, so it moves to the next line.
    EXPECT_EQ(text, "Name: Version\n"
                    "Description:\n"
                    "    Show tool version information. Use '-all' or '-display license' to display\n"
                    "    the tool's End-User License agreement.\n"
                    "Synopsis:\n"
                    "    version [-all|-a] [-display|-d (Property1,...)] [-help|-h] [-output|-o\n"
                    "    (text|nvmxml|json)]\n"
                    "Verb:\n"
                    "    version\n"
                    "Options:\n"
                    "    [-all|-a] -- Display all possible attributes.\n"
                    "    [-display|-d (Property1,...)] -- Specify which attributes are displayed.\n"
                    "    [-help|-h] -- Display help for the command.\n"
                    "    [-output|-o (text|nvmxml|json)] -- Change the output format. One of \"text\",\n"
                    "    \"nvmxml\" or \"json\".\n"
                    "Targets:\n"
                    "Properties:\n\n");
}

TEST(VersionFeature, NestedCallYieldsNameAndVersion) {
    // The capitalised spelling has to be accepted as well as the lower-case "version" of the help
    // test.
    const auto result = fw::Framework::getInstance().execute({"Version"});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->getErrorCode(), 0);
    // The cast yields null for any other kind of result, so this checks that a caller can read
    // properties by name instead of parsing printed text.
    const auto* list = dynamic_cast<const fw::ObjectListResult*>(result.get());
    ASSERT_NE(list, nullptr);
    // An empty list has no first entry, so the test must stop here before the iterator is
    // dereferenced.
    ASSERT_NE(list->objectsBegin(), list->objectsEnd());
    const auto& object = list->objectsBegin()->second;
    EXPECT_EQ(object["Name"], "vrk");
    EXPECT_EQ(object["Version"], cli::version::toolVersion);
    EXPECT_EQ(object["License"], ""); // only with -all or -display
}

TEST(VersionFeature, RegisteredUnderItsNames) {
    // Names are compared exactly, case included; their order and any further commands do not
    // matter.
    const auto commands = fw::Framework::getInstance().buildCommands();
    std::vector<std::string> names;
    for (const auto& entry : commands) names.push_back(entry.spec.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "Version"), names.end());
    // Only the registration of the two system commands is checked; neither is run.
    EXPECT_NE(std::find(names.begin(), names.end(), "ShowSystem"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "SetSystem"), names.end());
}

} // namespace
