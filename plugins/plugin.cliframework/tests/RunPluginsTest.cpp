#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include <boost/filesystem.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/RunPlugins.h"
#include "zelt/core/File.h"
#include "zelt/core/Globals.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

namespace plugin::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
    std::string out, err;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    ::close(fd);
    return text;
}

class Dummy : public ::cli::framework::FeatureBase {
    std::unique_ptr<::cli::framework::ResultBase> run(const ::cli::framework::CommandSpec&,
                                                      ::cli::framework::ParsedCommand&) override {
        return nullptr;
    }
    void getPaths(std::vector<::cli::framework::CommandSpec>&) override {}
};

// Runs the entry calls in a fresh child (the loader is made once per process) and reports what
// came back: "result <status> <type>: <text>" or "none", then whether the bridge is registered.
Outcome runChild(const std::vector<std::vector<std::string>>& calls) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (const auto& words : calls) {
            std::vector<char*> argv{const_cast<char*>("prog")};
            for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
            auto result = runPlugins(int(argv.size()), argv.data());
            if (result) {
                std::cout << "result " << result->getStatus() << " " << result->getOutputType() << ": "
                          << result->output(0) << "\n";
            } else {
                std::cout << "none\n";
            }
        }
        Dummy dummy;
        auto& framework = ::cli::framework::Framework::getInstance();
        const bool bridge = !framework.addFeature("PluginHelpFeatureAdapter", &dummy);
        std::cout << (bridge ? "bridge" : "no bridge") << std::flush;
        // With EXIT_NORMALLY the static destructors run, the plug-in libraries' among them.
        if (std::getenv("EXIT_NORMALLY") != nullptr) std::exit(0);
        if (std::getenv("LIST_BRIDGE") != nullptr) {
            for (const auto& entry : framework.buildCommands()) {
                std::cerr << entry.spec.name;
                for (const auto& option : entry.spec.options)
                    std::cerr << " " << option.name << "|" << option.shortName;
                std::cerr << "\n";
            }
        }
        ::_exit(0);
    }
    ::close(out[1]);
    ::close(err[1]);
    Outcome outcome{readAll(out[0]), readAll(err[0])};
    int status = 0;
    ::waitpid(child, &status, 0);
    return outcome;
}

TEST(RunPlugins, Outcomes) {
    // The plug-in folder beside this test program, as beside vrk.
    const std::string folder = zelt::core::getExecutableDirectory() + "plugins";
    boost::filesystem::remove_all(folder);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // Gone again however the test ends: every loader of this program looks there first.
    const struct Removal {
        std::string path;
        ~Removal() { boost::filesystem::remove_all(path); }
    } removal{folder};
    for (const char* variant :
         {"ok", "RUN_EMPTY", "RUN_SYNTAX", "RUN_THROWS", "TWO_EQUAL_SPECS", "HELP_NAMES", "SHOW_HEALTH"}) {
        const std::string target = folder + "/libplugin_" + variant + ".so";
        std::ifstream in(std::string(PLUGIN_FIXTURE_DIR) + "/libplugin_fixture_" + variant + ".so", std::ios::binary);
        std::ofstream(target, std::ios::binary) << in.rdbuf();
        ::chmod(target.c_str(), 0644);
    }
    struct Row {
        std::vector<std::string> words;
        std::string out;
        std::string err;
    };
    const Row rows[] = {
        {{}, "none\nbridge", ""},
        {{"show", "-ok"}, "result 0 0: Result: Fixture ran.\n\nno bridge", ""},
        {{"show", "-ok", "-output", "json"},
         "result 0 3: {\n  \"Result\": {\n    \"Description\": \"Fixture ran.\",\n    \"Type\": 0\n  }\n}\nno bridge",
         ""},
        {{"show", "-ok", "-help"}, "none\nbridge", ""},
        {{"show", "-run_empty"}, "none\nno bridge", ""},
        {{"show", "-run_syntax"}, "none\nbridge", ""},
        {{"show", "-ssd"}, "none\nbridge", ""},
        // No drive library beside the program: its line, then the road of a drive not found.
        {{"show", "-ssd", "0"},
         "\nInvalid drive identifier\nnone\nno bridge",
         "vrk: drive library " + zelt::core::getExecutableDirectory() +
             "libvrk_devicemanager.so not loaded: No such file or directory\n"},
        // The feature may have done part of its work: its failure is the answer, not the built-in line.
        {{"show", "-run_throws", "-output", "xml"}, "result 2 1: ", "prog: plug-in error: fixture run failed\n"},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const auto& word : row.words) line += word + " ";
        const Outcome outcome = runChild({row.words});
        EXPECT_THAT(outcome.out, ::testing::StartsWith(row.out.substr(0, row.out.find(": ") + 2))) << line;
        if (row.err.empty() || row.out.find("result") == std::string::npos) {
            EXPECT_EQ(outcome.out, row.out) << line;
        } else {
            EXPECT_THAT(outcome.out, HasSubstr("Feature failed.")) << line;
        }
        EXPECT_EQ(outcome.err, row.err) << line;
    }
    // Two equal command specifications: the ambiguity is a syntax answer; the bridge shows both, leaves the
    // one named "Help" out and keeps the other case and the option's short name.
    ::setenv("LIST_BRIDGE", "1", 1);
    const Outcome listed = runChild({{"show", "-fixture"}});
    ::unsetenv("LIST_BRIDGE");
    EXPECT_EQ(listed.out, "none\nbridge");
    EXPECT_THAT(listed.err, HasSubstr("Fixture -fixture| -help|-h -output|\n"));
    EXPECT_THAT(listed.err, HasSubstr("help -lower| -help|-h -output|"));
    EXPECT_THAT(listed.err, HasSubstr("Aliased -aliased| -help|-h -output| -long|-l"));
    EXPECT_THAT(listed.err, Not(HasSubstr("Help -upper")));
    size_t twins = 0;
    for (size_t at = 0; (at = listed.err.find("Fixture -fixture| -help|-h -output|\n", at)) != std::string::npos; ++at)
        ++twins;
    EXPECT_EQ(twins, 2u);
    // At exit the printed result goes first, then the libraries with their features: nothing of a
    // plug-in outlives its code.
    {
        const std::string markers = folder + "/../host-markers";
        ::setenv("FIXTURE_MARKER_FILE", markers.c_str(), 1);
        ::setenv("EXIT_NORMALLY", "1", 1);
        runChild({{"show", "-ok"}});
        ::unsetenv("EXIT_NORMALLY");
        ::unsetenv("FIXTURE_MARKER_FILE");
        std::ifstream in(markers);
        std::vector<std::string> okLines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("ok ", 0) == 0) okLines.push_back(line);
        ::unlink(markers.c_str());
        ASSERT_EQ(okLines.size(), 5u) << ::testing::PrintToString(okLines);
        EXPECT_EQ(okLines[0], "ok register");
        EXPECT_EQ(okLines[1].rfind("ok logger off ", 0), 0u);
        EXPECT_EQ(okLines[2], "ok run");
        EXPECT_EQ(okLines[3], "ok result destroyed");
        EXPECT_EQ(okLines[4], "ok feature destroyed");
    }
    // A second call loads nothing again and finds the registry empty.
    EXPECT_EQ(runChild({{"show", "-ok"}, {"show", "-ok"}}).out, "result 0 0: Result: Fixture ran.\n\nnone\nbridge");
}

} // namespace
} // namespace plugin::cli
