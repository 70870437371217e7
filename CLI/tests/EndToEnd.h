#pragma once

// The end-to-end fixture: the built vrk binary, copied into a private folder (bin/ of the work
// folder, which is the working folder of every script), run as root in a private mount namespace
// whose /opt/korvanta is a fresh tmpfs, so no run touches the machine's real install directory. The
// program's folder is the tool's own, where no debug log may lie: logs go in the work folder.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

inline const std::string kInstall = VRK_INSTALL_DIRECTORY;
inline const std::string kConfig = kInstall + "vrk_config.xml";

struct Outcome {
    int code = -1;
    std::string out;
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
        if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "unshare -m is not available";
        char pattern[] = "/tmp/vrk-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work = pattern;
        fs::permissions(work, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        bin = work + "/bin";
        fs::create_directory(bin);
        fs::permissions(bin, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        // A private copy, so nothing beside the build tree's binary (a plug-in folder) is seen.
        fs::copy_file(VRK_BINARY, bin + "/vrk");
    }
    // Puts the drive library beside the copy and the given plug-ins (file to copy, name to give) in
    // its plugins folder, 0755 and 0644 as an install makes them.
    void installPlugins(const std::vector<std::pair<std::string, std::string>>& plugins) {
        const auto file =
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
        fs::copy_file(VRK_DRIVE_LIBRARY, bin + "/libvrk_devicemanager.so");
        fs::permissions(bin + "/libvrk_devicemanager.so", file);
        fs::create_directory(bin + "/plugins");
        fs::permissions(bin + "/plugins", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
        for (const auto& [source, name] : plugins) addPlugin(source, name, file);
    }
    void addPlugin(const std::string& source, const std::string& name, fs::perms mode) {
        fs::copy_file(source, bin + "/plugins/" + name);
        fs::permissions(bin + "/plugins/" + name, mode);
    }
    // Standard error of the last script.
    std::string errors() const {
        std::ifstream in(work + "/stderr");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void TearDown() override {
        if (!work.empty()) fs::remove_all(work);
    }

    // Runs `script` under bash inside the namespace, in the work folder. `vrk` is a function that
    // runs the tool with the program name "vrk"; $VRK is the program, $BIN its folder, $INSTALL and
    // $CONFIG name the install directory and the configuration file. Returns the script's exit code
    // and standard output.
    Outcome script(const std::string& body) {
        const std::string mountPoint = fs::exists("/opt/korvanta") ? "/opt/korvanta" : "/opt";
        const std::string file = work + "/script.sh";
        std::ofstream(file) << "set -u\numask 022 # what the run makes does not depend on the caller's umask\n"
                            << "mount --make-rprivate / && mount -t tmpfs -o mode=755 tmpfs " << mountPoint
                            << " || exit 99\n"
                            << "INSTALL='" << kInstall << "'; CONFIG='" << kConfig << "'; BIN='" << bin
                            << "'; VRK=\"$BIN/vrk\"\n"
                            << "mkdir -p \"$INSTALL\"\n"
                            << "vrk() { (exec -a vrk \"$VRK\" \"$@\" </dev/null); }\n"
                            << "cd '" << work << "'\n"
                            << body << "\n";
        Outcome run;
        FILE* pipe = popen(("unshare -m bash '" + file + "' 2>" + work + "/stderr").c_str(), "r");
        if (pipe == nullptr) return run;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        const int status = pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::string work;
    std::string bin;
};
