#pragma once

// Finds the plug-in libraries, loads those root alone may have put there, lets each register its
// features and tells them the debug-log settings. The libraries stay loaded until the loader goes.

#include <memory>
#include <string>
#include <vector>

#include <boost/dll/shared_library.hpp>

#include "plugins/plugin.cliframework/FeatureRegistry.h"

namespace plugin::cli {

// Declared only: its header would bring a stream initialiser into every unit that includes this one.
class IDeviceManager;

class PluginLoader {
public:
    // Loads the plug-ins of the plug-in folder into the registry, then tells them the log settings.
    explicit PluginLoader(FeatureRegistry* registry);
    // The same over the given candidate folders, in order (tests).
    PluginLoader(FeatureRegistry* registry, std::vector<std::string> candidateFolders);
    // Empties the registry, then closes the libraries in load order.
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // The full paths of the trusted files of the plug-in folder whose whole name matches the pattern.
    // An entry whose name matches but that is not loaded (no regular file, a dangling link, refused
    // by the trust rule) is reported with why, one line each; names that do not match are passed
    // over in silence.
    std::vector<std::string> findPlugins();
    // The number of libraries kept.
    unsigned loadPlugins(FeatureRegistry* registry);
    void initializeLoggers();

    // The plug-in folder candidates: beside the program (when its folder is known), then the install folder.
    static std::vector<std::string> defaultCandidates();

private:
    // A plug-in entry as named in the folder, and the resolved path that the trust rule checked:
    // the one loaded, so that no link on the named path can be turned elsewhere in between.
    struct Candidate {
        std::string path;
        std::string checked;
    };
    std::vector<Candidate> findCandidates();

    struct Library {
        std::string path;
        boost::dll::shared_library library;
        // What it added to the registry, so that it can leave again.
        std::vector<FeatureBase*> features;
        std::vector<const CommandSpec*> specs;
    };

    // Takes the library's features and command specifications out of the registry and closes it.
    static void remove(FeatureRegistry& from, Library& library);

    FeatureRegistry* registry;
    std::vector<std::string> candidates;
    std::vector<Library> libraries;
};

// The program's device-manager factory: opens the drive library beside the program (under the
// plug-ins' trust rule, once; it stays loaded) and makes one of its adapters, which follows the
// program's log. Null, with a line on standard error, when the library is refused or missing.
std::unique_ptr<IDeviceManager> openDriveLibraryManager();

// The drive library's own definition of the name (opening the library as openDriveLibraryManager
// does), looked up through the library's handle: the library and its needs, never the program.
// Null, with the line to report, when it cannot be had.
void* driveDefinition(const char* name, std::string& problem);

// The line on standard error and the warning record of a refused or failed plug-in.
void reportPluginProblem(const std::string& line);

} // namespace plugin::cli
