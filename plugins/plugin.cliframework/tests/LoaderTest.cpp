#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/PluginLoader.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "zelt/core/File.h"
#include "zelt/core/Globals.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/tests/OwnProcess.h"
#include "zelt/core/tests/TempDir.h"

namespace plugin::cli {
namespace {

using ::testing::HasSubstr;
using zelt::core::File;

// A root-only plug-in folder under the temporary folder, filled with copies of the fixtures.
class PluginFolder {
public:
    PluginFolder() {
        ::chmod(dir.path().c_str(), 0755);
        folder = dir.file("plugins");
        ::mkdir(folder.c_str(), 0755);
    }
    // Copies the fixture of the variant under the name, root-owned 0644.
    std::string add(const std::string& variant, const std::string& name) {
        const std::string target = folder + "/" + name;
        std::ifstream in(std::string(PLUGIN_FIXTURE_DIR) + "/libplugin_fixture_" + variant + ".so", std::ios::binary);
        std::ofstream(target, std::ios::binary) << in.rdbuf();
        ::chmod(target.c_str(), 0644);
        return target;
    }
    std::string text(const std::string& name, const std::string& content = "not a library") {
        const std::string target = folder + "/" + name;
        File::writeText(target, content, false);
        ::chmod(target.c_str(), 0644);
        return target;
    }
    TempDir dir;
    std::string folder;
};

class Markers {
public:
    Markers() { ::setenv("FIXTURE_MARKER_FILE", dir.file("markers").c_str(), 1); }
    ~Markers() { ::unsetenv("FIXTURE_MARKER_FILE"); }
    std::vector<std::string> lines() const {
        auto all = zelt::core::Strings::split(File::readText(dir.file("markers")), "\n");
        if (!all.empty() && all.back().empty()) all.pop_back();
        return all;
    }

private:
    TempDir dir;
};

std::vector<std::string> names(const std::vector<std::string>& paths) {
    std::vector<std::string> result;
    for (const auto& path : paths) result.push_back(path.substr(path.find_last_of('/') + 1));
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<std::string> specNames(const FeatureRegistry& registry) {
    std::vector<std::string> result;
    for (const auto& spec : registry.commandSpecs)
        result.push_back(spec->getName() + " " + spec->getOptions().at(0)->getName());
    std::sort(result.begin(), result.end());
    return result;
}

TEST(PluginLoader, WholeNamesMatchThePattern) {
    PluginFolder plugins;
    // Each dot is any character, a line feed too; "lib" may repeat but only before "plugin".
    for (const char* name :
         {"libplugin_nvme.so", "plugin_x.dll", "libliblibpluginAB.so", "pluginAxso", "libplugin.so", "plugin.so",
          "LIBplugin_x.so", "myplugin_x.so", "libplugin_x.so.1", "pluginAdll", "pluginABdll", "pluginAso",
          "pluginA\nso", "libpluginlibplugin_x.so", "lilibplugin_x.so", "Plugin_x.so", "plugin_x.SO"})
        plugins.text(name);
    ::mkdir((plugins.folder + "/libplugin_dir.so").c_str(), 0755);
    ::symlink((plugins.folder + "/libplugin_dir.so").c_str(), (plugins.folder + "/libplugin_dirlink.so").c_str());
    ::symlink((plugins.folder + "/missing").c_str(), (plugins.folder + "/libplugin_dangling.so").c_str());
    ::symlink((plugins.folder + "/pluginAxso").c_str(), (plugins.folder + "/libplugin_link.so").c_str());
    FeatureRegistry registry;
    ::testing::internal::CaptureStderr();
    PluginLoader loader(&registry, {plugins.folder});
    EXPECT_EQ(names(loader.findPlugins()),
              (std::vector<std::string>{"libliblibpluginAB.so", "libplugin_link.so", "libplugin_nvme.so",
                                        "libpluginlibplugin_x.so", "pluginA\nso", "pluginABdll", "pluginAxso",
                                        "plugin_x.dll"}));
    ::testing::internal::GetCapturedStderr();
}

// Each test that opens a plug-in runs in a process of its own: a library, once opened, stays mapped
// after the loader closes it (its C++ runtime makes it undeletable) and its static destructors,
// which write markers, run when the process ends; the log settings a test makes stay too.
ZELT_TEST_IN_OWN_PROCESS(PluginLoader, NamesThatDoNotMatchAreNeverLoaded) {
    Markers markers;
    PluginFolder plugins;
    for (const char* name : {"libplugin.so", "myplugin_x.so", "libplugin_x.so.1", "LIBplugin_x.so", "libplugin_yes.so"})
        plugins.add("ok", name);
    FeatureRegistry registry;
    PluginLoader loader(&registry, {plugins.folder});
    // Each copy is a library of its own: only the one whose whole name matches registered.
    const auto lines = markers.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ok register"), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(registry.commandSpecs.size(), 1u);
}

// Entries of a plug-in's name that are not loaded (a folder, a link to it, a dangling link, a FIFO,
// which is never opened) say why, one line each; the plug-in beside them loads.
ZELT_TEST_IN_OWN_PROCESS(PluginLoader, EntriesOfAPluginsNameThatAreNotLoadedSayWhy) {
    PluginFolder plugins;
    plugins.add("ok", "libplugin_ok.so");
    const std::string folder = plugins.folder + "/libplugin_x.so";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::symlink(folder.c_str(), (plugins.folder + "/libplugin_folderlink.so").c_str()), 0);
    ASSERT_EQ(::symlink((plugins.folder + "/missing").c_str(), (plugins.folder + "/libplugin_dangling.so").c_str()), 0);
    ASSERT_EQ(::mkfifo((plugins.folder + "/libplugin_f.so").c_str(), 0644), 0);
    FeatureRegistry registry;
    ::testing::internal::CaptureStderr();
    {
        PluginLoader loader(&registry, {plugins.folder});
        EXPECT_EQ(specNames(registry), std::vector<std::string>{"Fixture -ok"});
    }
    auto lines = zelt::core::Strings::split(::testing::internal::GetCapturedStderr(), "\n");
    std::sort(lines.begin(), lines.end());
    const std::string start = "vrk: plug-in " + plugins.folder + "/";
    EXPECT_EQ(lines,
              (std::vector<std::string>{"", start + "libplugin_dangling.so not loaded: No such file or directory",
                                        start + "libplugin_f.so not loaded: not a regular file",
                                        start + "libplugin_folderlink.so not loaded: not a regular file",
                                        start + "libplugin_x.so not loaded: not a regular file"}));
}

// A plug-in named through a link (root's, in root's folder, to root's file) is opened by the path the
// rule checked, not by the link's name, which another run could turn between the check and the load:
// the dynamic loader keeps the name a library was opened by.
ZELT_TEST_IN_OWN_PROCESS(PluginLoader, LoadsThePathItChecked) {
    PluginFolder plugins;
    const std::string real = plugins.dir.file("real");
    ASSERT_EQ(::mkdir(real.c_str(), 0755), 0);
    const std::string target = plugins.add("ok", "libplugin_ok.so");
    ASSERT_EQ(::rename(target.c_str(), (real + "/ok.so").c_str()), 0);
    ASSERT_EQ(::symlink((real + "/ok.so").c_str(), (plugins.folder + "/libplugin_link.so").c_str()), 0);
    FeatureRegistry registry;
    PluginLoader loader(&registry, {plugins.folder});
    ASSERT_EQ(registry.features.size(), 1u);
    Dl_info info{};
    ASSERT_NE(::dladdr(registry.features.front(), &info), 0);
    char resolved[PATH_MAX];
    ASSERT_NE(::realpath((real + "/ok.so").c_str(), resolved), nullptr);
    EXPECT_STREQ(info.dli_fname, resolved);
}

ZELT_TEST_IN_OWN_PROCESS(PluginLoader, TheFirstExistingCandidateDecides) {
    PluginFolder beside, install;
    install.add("ONLY_LOGGER", "libplugin_x.so");
    const std::string missing = beside.dir.file("none");
    FeatureRegistry registry;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(names(PluginLoader(&registry, {missing, install.folder}).findPlugins()),
              std::vector<std::string>{"libplugin_x.so"});
    // Even empty, the folder beside the program hides the installed one.
    EXPECT_TRUE(PluginLoader(&registry, {beside.folder, install.folder}).findPlugins().empty());
    EXPECT_TRUE(PluginLoader(&registry, {missing}).findPlugins().empty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // A refused folder is not replaced by the next one.
    ::chmod(beside.folder.c_str(), 0775);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(PluginLoader(&registry, {beside.folder, install.folder}).findPlugins().empty());
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("vrk: plug-in directory " + beside.folder + " ignored: folder " + beside.folder +
                          " is writable by group or others\n"));
    const auto defaults = PluginLoader::defaultCandidates();
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0], zelt::core::getExecutableDirectory() + "plugins");
    EXPECT_EQ(defaults[1], std::string(VRK_INSTALL_DIRECTORY) + "plugins");
}

ZELT_TEST_IN_OWN_PROCESS(PluginLoader, LoadsRegistersThenTellsTheLogSettings) {
    Markers markers;
    PluginFolder plugins;
    plugins.add("ok", "libplugin_ok.so");
    plugins.add("REGISTER_NOTHING", "libplugin_nothing.so");
    plugins.add("ONLY_LOGGER", "libplugin_logger.so");
    FeatureRegistry registry;
    zelt::core::log::initialize();
    ::testing::internal::CaptureStderr();
    {
        PluginLoader loader(&registry, {plugins.folder});
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(specNames(registry), std::vector<std::string>{"Fixture -ok"});
        auto lines = markers.lines();
        // The library without the feature entry was closed again at once.
        const auto closed = std::find(lines.begin(), lines.end(), "only_logger feature destroyed");
        ASSERT_NE(closed, lines.end());
        lines.erase(closed);
        // Every registration comes before the first log settings; a library without the feature
        // entry is closed again, silently, and told nothing.
        ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
        std::sort(lines.begin(), lines.begin() + 2);
        std::sort(lines.begin() + 2, lines.end());
        const std::string settings = "logger off " + zelt::core::log::getFileName();
        EXPECT_EQ(lines, (std::vector<std::string>{"ok register", "register_nothing register", "ok " + settings,
                                                   "register_nothing " + settings}));

        // A result made by the plug-in is one of the program's classes.
        registry.tokenize({"show", "-ok"});
        const auto result = registry.execute();
        ASSERT_NE(result, nullptr);
        EXPECT_NE(dynamic_cast<StatusResult*>(result.get()), nullptr);
        EXPECT_EQ(result->getValue(), "Fixture ran.");
    }
    EXPECT_TRUE(registry.features.empty());
    EXPECT_TRUE(registry.commandSpecs.empty());
}

ZELT_TEST_IN_OWN_PROCESS(PluginLoader, FailuresLeaveTheOthersLoaded) {
    struct Row {
        const char* variant;
        std::string message; // on standard error; "$P" stands for the library's path
    };
    const Row rows[] = {
        {nullptr, "boost::dll::shared_library::load() failed (dlerror system message: $P: "},
        {"REGISTER_THROWS", "vrk: plug-in $P not loaded: register_features failed: fixture registration failed\n"},
        {"LOGGER_THROWS", "vrk: plug-in $P not loaded: initialize_logger failed: fixture logger failed\n"},
        {"ENTRY_FUNCTION", "vrk: plug-in $P not loaded: register_features is not a pointer to code of the library\n"},
        {"ENTRY_NULL", "vrk: plug-in $P not loaded: register_features is not a pointer to code of the library\n"},
        {"UNRESOLVED", "undefined symbol: fixture_symbol_nobody_defines"},
    };
    for (const Row& row : rows) {
        PluginFolder plugins;
        const std::string path =
            row.variant ? plugins.add(row.variant, "libplugin_failing.so") : plugins.text("libplugin_failing.so");
        plugins.add("ok", "libplugin_ok.so");
        FeatureRegistry registry;
        ::testing::internal::CaptureStderr();
        PluginLoader loader(&registry, {plugins.folder});
        std::string message = row.message;
        if (const size_t at = message.find("$P"); at != std::string::npos) message.replace(at, 2, path);
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(message))
            << (row.variant ? row.variant : "bad ELF");
        // Nothing of the failing library stays in the registry.
        EXPECT_EQ(specNames(registry), std::vector<std::string>{"Fixture -ok"})
            << (row.variant ? row.variant : "bad ELF");
        EXPECT_EQ(registry.features.size(), 1u);
        EXPECT_EQ(registry.featureBySpec.size(), 1u);
    }
}

TEST(PluginLoader, TrustRule) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    PluginFolder plugins;
    const std::string open = plugins.add("ok", "libplugin_ok.so");
    ::chmod(open.c_str(), 0664);
    FeatureRegistry registry;
    ::testing::internal::CaptureStderr();
    {
        PluginLoader loader(&registry, {plugins.folder});
        EXPECT_TRUE(registry.commandSpecs.empty());
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "vrk: plug-in " + open + " not loaded: file is writable by group or others\n");
    ::chmod(open.c_str(), 0644);
    ASSERT_EQ(::chown(plugins.folder.c_str(), 4321, 0), 0);
    ::testing::internal::CaptureStderr();
    {
        PluginLoader loader(&registry, {plugins.folder});
        EXPECT_TRUE(registry.commandSpecs.empty());
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vrk: plug-in directory " + plugins.folder +
                                                            " ignored: folder " + plugins.folder +
                                                            " is not owned by root\n");
}

} // namespace
} // namespace plugin::cli
