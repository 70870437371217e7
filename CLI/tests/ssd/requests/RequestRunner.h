#pragma once

// The table runner of the drive-command request tests. A case is one command (vrk words, or the
// run probe's id, verb and entries), the answer on standard input and a scenario for the simulated
// features library; the outcome is standard output, the exit code and every request text that the
// library received, from its journal. Every run is root in a private mount namespace whose
// /opt/korvanta is a fresh tmpfs; the configuration names the library through
// KorvantaSSDFeaturesPath.
//
// To add commands, add a file <Something>Test.cpp to this folder with a table of RequestCase rows
// and run them with SSDRequests::check (see QueriesAndSettingsTest.cpp); the folder's CMakeLists
// picks the file up.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CLI/tests/ssd/requests/RequestShortForm.h"
#include "zelt/interfaces/zelti/InstallLayout.h"

namespace ssd_requests {

namespace fs = std::filesystem;

// What standard input holds: closed, or one answer line.
enum class Input { Closed, No, Yes };

struct RequestCase {
    std::string name;
    // "vrk <words>" runs the tool; "probe <id> <verb> <o:|t:|p:entries>" runs ssd_run_probe.
    std::string command;
    Input input = Input::Closed;
    std::string out = ""; // the whole standard output; "@<file>" names a file of data/
    int code = 0; // the exit code
    std::vector<std::string> requests = {}; // each received request in its short form (shortForm)
    std::string scenario = ""; // further members of the scenario file (JSON)
    std::string config = ""; // further configuration entries, "Key=Value ..."
    bool demo = false; // the configuration names the demo build of the library, which reads no scenario
    // Shell lines run in the namespace, in the work folder: before the command (to mount a small
    // file system there) and after it (to record what such a mount holds, which ends with the run).
    std::string before = "";
    std::string after = "";
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

struct Outcome {
    int code = -1;
    std::string out;
    std::vector<std::string> requests; // full texts, in the order received
};

class SSDRequests : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
        if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "unshare -m is not available";
        char pattern[] = "/tmp/vrk-ssd-requests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work = pattern;
        ::chmod(work.c_str(), 0755);
        fs::create_directories(work + "/lib");
        ::chmod((work + "/lib").c_str(), 0755); // root's and closed to others, whatever the umask
        // The loader refuses a library that others may write: a private copy with safe modes.
        for (const auto& [built, name] :
             {std::pair{FEATURES_SCENARIO, "features_scenario.so"}, std::pair{FEATURES_DEMO, "features_demo.so"}}) {
            const std::string library = work + "/lib/" + name;
            fs::copy_file(built, library);
            ::chmod(library.c_str(), 0755);
        }
    }
    void TearDown() override {
        if (!work.empty()) fs::remove_all(work);
    }

    // The scenario member that keeps the drives' state in a file of the work folder, from one run to the next.
    std::string stateScenario() const { return "\"namespaces\":" + jsonString(work + "/state.xml"); }
    // One step of a sequence of runs against that state: a command, what it prints, its code and its request.
    RequestCase inState(const std::string& name, const std::string& command, const std::string& out, int code,
                        const std::string& request) const {
        return RequestCase{name, command, Input::Closed, out, code, {request}, stateScenario()};
    }

    Outcome run(const RequestCase& c) {
        fs::remove(work + "/journal");
        std::ofstream(work + "/scenario.json")
            << "{\"journal\":" << jsonString(work + "/journal") << (c.scenario.empty() ? "" : ",") << c.scenario << "}";
        std::string command = c.command;
        if (command.rfind("vrk ", 0) == 0) {
            command = std::string("\"") + VRK_BINARY + "\" " + command.substr(4);
        } else if (command.rfind("probe ", 0) == 0) {
            command = std::string("\"") + SSD_RUN_PROBE + "\" " + command.substr(6);
        }
        const char* input = c.input == Input::Closed ? "0<&-" : c.input == Input::No ? "<<< n" : "<<< y";
        const std::string mountPoint = fs::exists("/opt/korvanta") ? "/opt/korvanta" : "/opt";
        const std::string script = work + "/script.sh";
        std::ofstream(script) << "set -u\numask 022 # what the run makes does not depend on the caller's umask\n"
                              << "mount --make-rprivate / && mount -t tmpfs -o mode=755 tmpfs " << mountPoint
                              << " || exit 99\n"
                              << "INSTALL='" << cli::layout::installDirectory << "'\n"
                              << "mkdir -p \"$INSTALL\"\n"
                              << "{ printf '<Object category=\"configuration\" name=\"Configuration\">'; for kv in "
                                 "KorvantaSSDFeaturesPath='"
                              << work << "/lib/" << (c.demo ? "features_demo.so" : "features_scenario.so")
                              << "' EnableLog=false " << c.config
                              << "; do printf '<Property name=\"%s\" value=\"%s\"/>' \"${kv%%=*}\" \"${kv#*=}\"; done; "
                                 "printf '</Object>\\n'; } > \"${INSTALL}"
                              << cli::layout::configurationFileName << "\"\n"
                              << "cd '" << work << "'\n"
                              << c.before << "\n"
                              << "VRK_FEATURES_SCENARIO='" << work << "/scenario.json' " << command << " " << input
                              << " 2>/dev/null\n"
                              << "code=$?\n"
                              << c.after << "\n"
                              << "exit $code\n";
        Outcome result;
        FILE* pipe = popen(("unshare -m bash '" + script + "'").c_str(), "r");
        if (pipe == nullptr) return result;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
        const int status = pclose(pipe);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // "SendXMLMessage <handle> <request text>", the text running to the next journal entry.
        const std::string journal = readFile(work + "/journal");
        const std::string marker = "SendXMLMessage ";
        for (size_t at = journal.find(marker); at != std::string::npos;) {
            const size_t text = journal.find(' ', at + marker.size()) + 1;
            const size_t next = journal.find("\nReceiveXMLMessage ", text);
            result.requests.push_back(
                journal.substr(text, next == std::string::npos ? std::string::npos : next - text));
            at = journal.find(marker, text);
        }
        return result;
    }

    // Runs every case and compares output, code and the short form of each request.
    void check(const std::vector<RequestCase>& cases) {
        for (const RequestCase& c : cases) {
            SCOPED_TRACE(c.name + ": " + c.command);
            const Outcome outcome = run(c);
            EXPECT_EQ(outcome.out, c.out.rfind("@", 0) == 0
                                       ? readFile(std::string(SSD_REQUEST_TEST_DATA) + "/" + c.out.substr(1))
                                       : c.out);
            EXPECT_EQ(outcome.code, c.code);
            std::vector<std::string> shortForms;
            for (const std::string& text : outcome.requests) shortForms.push_back(shortForm(text));
            EXPECT_EQ(shortForms, c.requests);
        }
    }

    std::string work;
};

// The firmware-module directory that every request carries in this install layout.
inline const std::string kModuleDirs = std::string("AdditionalModuleDirs=") + cli::layout::firmwareModuleDirectory;

} // namespace ssd_requests
