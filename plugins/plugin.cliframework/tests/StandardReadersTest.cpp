/*
 * Builds one result of each kind around a text full of awkward bytes, writes each in JSON, XML and
 * CSV to a scratch directory, and lets a Python script judge the files. The C++ side compares no
 * output itself: the script's exit status decides the test, and what it printed becomes the
 * failure message.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/CommandSpecPartResult.h"
#include "plugins/plugin.cliframework/CommandSpecResult.h"
#include "plugins/plugin.cliframework/HelpResult.h"
#include "plugins/plugin.cliframework/SimpleResult.h"
#include "plugins/plugin.cliframework/StatusResult.h"

namespace plugin::cli {
namespace {

// Every result class, printed on its own in every form, with hostile texts, is read by Python's
// json, xml.dom.minidom and csv.
TEST(StandardReaders, EveryClassInEveryForm) {
    // A nonzero status covers both a missing interpreter and a failed import, so such a machine
    // skips the test instead of failing it.
    if (std::system("python3 -c 'import json, csv, xml.dom.minidom' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 is not available";
    // Mixes markup characters, a quote, a comma, a line break, control bytes and bytes that are
    // not valid UTF-8. The zero byte is appended as a string of length 1, because construction
    // from a plain literal would stop there and lose the "z".
    const std::string hostile = std::string("a<b & \"c\", d\ne\x01\x1b\x7f \xff\xc3(") + std::string(1, '\0') + "z";
    auto spec = std::make_shared<CommandSpec>(1, hostile, "sh<ow", hostile);
    spec->addOption(CommandSpecPart("-o" + hostile, false, hostile, true, hostile, false, "-x&"));
    spec->addTarget(standard::SSD);
    spec->addProperty(PropertyCommandSpecPart("1 Na:me/" + hostile, true, hostile, false, hostile));
    auto other = std::make_shared<CommandSpec>(2, "", "", "");
    auto invalid = std::make_shared<InvalidCommandStatusResult>(Token(hostile, Value));
    invalid->setPotentialCommands({spec, other});
    auto help = std::make_shared<HelpResult>();
    help->addCommandSpec(spec);
    help->addCommandSpec(other);
    auto oneHelp = std::make_shared<HelpResult>();
    oneHelp->addCommandSpec(spec);
    // The results below are built from raw pointers taken from part, spec and other, so these
    // locals have to live until the last output call.
    const auto part = spec->getOptions().at(0);
    const std::vector<std::shared_ptr<ResultBase>> results = {
        std::make_shared<SimpleResult>(hostile, hostile, 0),
        std::make_shared<SimpleResult>("", hostile, 0),
        std::make_shared<SimpleNumericResult>(hostile, -5, 0),
        std::make_shared<SimpleBooleanResult>("", true, 0),
        std::make_shared<StatusResult>(hostile, 2),
        std::make_shared<DuplicateTokenStatusResult>(Token(hostile, Option)),
        std::make_shared<BadValueStatusResult>(hostile, hostile, hostile),
        invalid,
        std::make_shared<CommandSpecPartResult>(part.get(), hostile),
        std::make_shared<CommandSpecPartResult>(part.get(), ""),
        std::make_shared<PropertyCommandSpecPartResult>(part.get()),
        std::make_shared<VerboseCommandSpecPartResult>(part.get(), "Option"),
        std::make_shared<CommandSpecResult>(spec.get()),
        std::make_shared<VerboseCommandSpecResult>(other.get()),
        help,
        oneHelp,
        std::make_shared<HelpResult>(),
    };
    // The process id keeps test runs that go on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("plugin-readers-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::pair<int32_t, const char*> forms[] = {
        {OUTPUT_TYPE_JSON, ".json"}, {OUTPUT_TYPE_XML, ".xml"}, {OUTPUT_TYPE_CSV, ".csv"}};
    for (size_t i = 0; i < results.size(); ++i)
        for (const auto& [type, suffix] : forms) {
            // The same object is rendered three times, so the form has to be set before each
            // output call; result 0 gives result0.json, result0.xml and result0.csv.
            results[i]->setOutputType(type);
            // The temporary stream closes at the end of the statement, so each file is complete
            // before Python starts.
            std::ofstream(dir / ("result" + std::to_string(i) + suffix), std::ios::binary) << results[i]->output(0);
        }
    // The report lies beside the directory, not in it, so it is not among the files handed to the
    // script, and it needs its own removal at the end.
    const std::string command =
        "python3 '" PLUGIN_CLI_TEST_DIR "/check_readers.py' '" + dir.string() + "' > '" + dir.string() + ".out' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream report(dir.string() + ".out");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string refused((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    // EXPECT rather than ASSERT, so that the cleanup below also runs after a failure.
    EXPECT_EQ(status, 0) << refused;
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dir.string() + ".out");
}

} // namespace
} // namespace plugin::cli
