// The help output of the drive commands: the listing, and golden detailed pages of the commands
// whose help texts run over several lines (tabs and CR LF kept byte for byte).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CLI/OrvexSSDFeature.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

namespace {

std::string help(const std::vector<std::string>& words) {
    std::unique_ptr<cli::framework::ResultBase> result = cli::framework::Framework::getInstance().execute(words);
    return result ? result->output() : std::string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Page {
    const char* file;
    std::vector<std::string> words;
};

TEST(SSDHelpPages, DetailedPagesMatchTheirGoldenFiles) {
    const Page pages[] = {
        {"GetFeature.txt", {"show", "-help", "-getfeature", "2", "-ssd", "1"}},
        {"SetFeature.txt", {"help", "Name=SetFeature"}},
        {"SetErrorInjection.txt", {"set", "-help", "-ErrorInjection", "-ssd", "1"}},
        {"SetLatencyMonitor.txt", {"help", "Name=SetLatencyMonitor"}},
        {"WorkloadTracker.txt", {"set", "-help", "-ssd", "1", "WorkloadTrackerEnable=1"}},
        {"PLITestTimeInterval.txt", {"set", "-help", "-ssd", "1", "PLITestTimeInterval=1"}},
        {"LatencyStatistics.txt", {"show", "-h", "-latencystatistics", "reads"}},
        {"LatencyTrackingEnabled.txt", {"help", "Name=LatencyTrackingEnabled"}},
    };
    for (const Page& page : pages) {
        const std::string actual = help(page.words);
        const std::string expected = readFile(std::string(VRK_SSD_TEST_DATA) + "/" + page.file);
        EXPECT_EQ(actual, expected) << page.file;
        if (actual != expected) {
            std::ofstream(std::string(page.file) + ".actual", std::ios::binary) << actual;
        }
    }
}

// "help" alone lists every drive command by name.
TEST(SSDHelpPages, ListingNamesEveryDriveCommand) {
    const std::string listing = help({"help"});
    std::vector<cli::framework::CommandSpec> specs;
    cli::ssd::feature().getPaths(specs);
    for (const cli::framework::CommandSpec& spec : specs) {
        EXPECT_NE(listing.find(spec.name), std::string::npos) << spec.name;
    }
}

// The help command with its own "-help" (or "-h") lists as "help" alone does, in its form.
TEST(SSDHelpPages, HelpOptionOnTheHelpCommandLists) {
    struct Pair {
        std::vector<std::string> line;
        std::vector<std::string> listing;
    };
    const Pair pairs[] = {
        {{"help", "-help"}, {"help"}},
        {{"help", "-h"}, {"help"}},
        {{"help", "-help", "-o", "json"}, {"help", "-o", "json"}},
    };
    for (const Pair& pair : pairs) {
        const std::string listing = help(pair.listing);
        ASSERT_NE(listing.find("ShowErrorInjection"), std::string::npos) << listing.substr(0, 200);
        EXPECT_EQ(help(pair.line), listing) << pair.line[1] << ' ' << pair.line.size();
    }
}

} // namespace
