#include "plugins/plugin.cliframework/PluginLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <set>

#include <boost/regex.hpp>

#include "plugins/plugin.cliframework/IDeviceManager.h"
#include "zelt/core/File.h"
#include "zelt/core/Globals.h"
#include "zelt/core/LoadTrust.h"
#include "zelt/core/Log.h"
#include "zelt/interfaces/zelti/InstallLayout.h"

namespace plugin::cli {

namespace {

namespace fs = std::filesystem;

const char* const FOLDER_NAME = "plugins";
const char* const PATTERN = "(lib)*plugin..*.(dll|so)$";
const char* const FEATURE_ENTRY = "register_features";
const char* const LOGGER_ENTRY = "initialize_logger";
const char* const DRIVE_LIBRARY = "libvrk_devicemanager.so";
const char* const DRIVE_ENTRY = "vrk_create_device_manager";

using RegisterFunction = void (*)(FeatureRegistry*);
using LoggerFunction = void (*)(bool, const std::string&);
using DriveFunction = IDeviceManager* (*)(bool, const char*);

struct Entry {
    enum { Absent, Bad, Found } state = Absent;
    void* address = nullptr;
};

link_map* mapOf(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) return nullptr;
    return map;
}

// An entry counts only as a pointer-sized data object of the library itself holding a non-null
// address inside the library: anything else called would jump wherever the bytes point.
Entry findEntry(void* handle, const char* name) {
    Entry entry;
    ::dlerror();
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr) return entry;
    entry.state = Entry::Bad;
    link_map* own = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 || own == nullptr || mapOf(symbol) != own) return entry;
    Dl_info info{};
    void* found = nullptr;
    if (::dladdr1(symbol, &info, &found, RTLD_DL_SYMENT) == 0 || found == nullptr) return entry;
    const auto* described = static_cast<const ElfW(Sym)*>(found);
    if (ELF64_ST_TYPE(described->st_info) != STT_OBJECT || described->st_size != sizeof(void*)) return entry;
    void* address = *static_cast<void* const*>(symbol);
    if (address == nullptr || mapOf(address) != own) return entry;
    entry.state = Entry::Found;
    entry.address = address;
    return entry;
}

// Empty when the call returned; else ": " and what it threw.
template <class Call>
std::string callGuarded(const Call& call) {
    try {
        call();
        return "";
    } catch (const std::exception& e) {
        return std::string(": ") + e.what();
    } catch (...) {
        return ": an exception of unknown type";
    }
}

std::string entryProblem(const char* name) { return std::string(name) + " is not a pointer to code of the library"; }

} // namespace

void reportPluginProblem(const std::string& line) {
    std::cerr << "vrk: " << line << std::endl;
    ZELT_LOG(warning) << line;
}

std::vector<std::string> PluginLoader::defaultCandidates() {
    std::vector<std::string> folders;
    // "./" means the program's folder is unknown: nothing is ever loaded from the working directory.
    const std::string programFolder = zelt::core::getExecutableDirectory();
    if (!programFolder.empty() && programFolder[0] == '/') folders.push_back(programFolder + FOLDER_NAME);
    folders.push_back(std::string(::cli::layout::installDirectory) + FOLDER_NAME);
    return folders;
}

PluginLoader::PluginLoader(FeatureRegistry* registry) : PluginLoader(registry, defaultCandidates()) {}

PluginLoader::PluginLoader(FeatureRegistry* registry, std::vector<std::string> candidateFolders)
    : registry(registry), candidates(std::move(candidateFolders)) {
    loadPlugins(registry);
    initializeLoggers();
}

PluginLoader::~PluginLoader() {
    // Nothing of a library may be left in the registry once its code can go.
    if (registry != nullptr) registry->clear();
    for (Library& library : libraries) library.library.unload();
}

std::vector<std::string> PluginLoader::findPlugins() {
    std::vector<std::string> paths;
    for (const Candidate& candidate : findCandidates()) paths.push_back(candidate.path);
    return paths;
}

std::vector<PluginLoader::Candidate> PluginLoader::findCandidates() {
    std::vector<Candidate> found;
    const auto folder = std::find_if(candidates.begin(), candidates.end(),
                                     [](const std::string& path) { return zelt::core::File::isDirectory(path); });
    if (folder == candidates.end()) return found;
    if (const std::string why = zelt::core::folderRefusal(*folder); !why.empty()) {
        reportPluginProblem("plug-in directory " + *folder + " ignored: " + why);
        return found;
    }
    const boost::regex pattern(PATTERN, boost::regex::perl);
    std::error_code failure;
    for (fs::directory_iterator it(*folder, failure), end; !failure && it != end; it.increment(failure)) {
        const std::string name = it->path().filename().string();
        if (!boost::regex_match(name, pattern)) continue;
        // From here on a plug-in's name: whatever keeps it from loading is said (the rule judges by
        // status calls alone, so a FIFO is never opened).
        const std::string path = *folder + "/" + name;
        std::string checked;
        if (const std::string why = zelt::core::loadRefusal(path, &checked); !why.empty()) {
            reportPluginProblem("plug-in " + path + " not loaded: " + why);
            continue;
        }
        found.push_back({path, checked});
    }
    if (failure) reportPluginProblem("plug-in directory " + *folder + " not read: " + failure.message());
    return found;
}

unsigned PluginLoader::loadPlugins(FeatureRegistry* target) {
    for (const Candidate& candidate : findCandidates()) {
        const std::string& path = candidate.path;
        Library library{path, {}, {}, {}};
        boost::dll::fs::error_code failure;
        ::dlerror();
        // Immediate binding: a missing symbol fails here, not at the first call in the middle of a run.
        library.library.load(candidate.checked, boost::dll::load_mode::rtld_now | boost::dll::load_mode::rtld_local,
                             failure);
        if (failure || !library.library.is_loaded()) {
            std::string message = "boost::dll::shared_library::load() failed";
            if (const char* reason = ::dlerror())
                message.append(" (dlerror system message: ").append(reason).append(")");
            std::cerr << message << std::endl;
            ZELT_LOG(error) << message;
            continue;
        }
        const Entry entry = findEntry(library.library.native(), FEATURE_ENTRY);
        if (entry.state == Entry::Absent) {
            library.library.unload();
            continue;
        }
        if (entry.state == Entry::Bad) {
            reportPluginProblem("plug-in " + path + " not loaded: " + entryProblem(FEATURE_ENTRY));
            library.library.unload();
            continue;
        }
        // Registration only appends (or gives a listed command specification a new owner), so what the
        // library added is what lies beyond the lengths before the call.
        const size_t featuresBefore = target->features.size();
        const size_t specsBefore = target->commandSpecs.size();
        // The exception is gone before the library closes: its code may live there.
        const std::string problem = callGuarded([&] { reinterpret_cast<RegisterFunction>(entry.address)(target); });
        library.features.assign(target->features.begin() + long(featuresBefore), target->features.end());
        for (auto it = target->commandSpecs.begin() + long(specsBefore); it != target->commandSpecs.end(); ++it)
            library.specs.push_back(it->get());
        if (!problem.empty()) {
            remove(*target, library); // nothing of the library stays
            reportPluginProblem("plug-in " + path + " not loaded: " + FEATURE_ENTRY + " failed" + problem);
            continue;
        }
        libraries.push_back(std::move(library));
    }
    return unsigned(libraries.size());
}

void PluginLoader::remove(FeatureRegistry& from, Library& library) {
    const std::set<FeatureBase*> own(library.features.begin(), library.features.end());
    const std::set<const CommandSpec*> ownSpecs(library.specs.begin(), library.specs.end());
    auto& features = from.features;
    features.erase(std::remove_if(features.begin(), features.end(), [&](FeatureBase* f) { return own.count(f) != 0; }),
                   features.end());
    for (auto it = from.featureBySpec.begin(); it != from.featureBySpec.end();) {
        it =
            own.count(it->second) != 0 || ownSpecs.count(it->first) != 0 ? from.featureBySpec.erase(it) : std::next(it);
    }
    auto& specs = from.commandSpecs;
    // A command specification left without an owner could match but not run.
    specs.erase(std::remove_if(specs.begin(), specs.end(),
                               [&](const std::shared_ptr<CommandSpec>& spec) {
                                   return from.featureBySpec.count(spec.get()) == 0;
                               }),
                specs.end());
    library.library.unload();
}

void PluginLoader::initializeLoggers() {
    if (libraries.empty()) return; // the settings are read under the log's lock
    const bool enabled = zelt::core::log::isEnabled();
    const std::string fileName = zelt::core::log::getFileName();
    for (auto it = libraries.begin(); it != libraries.end();) {
        const Entry entry = findEntry(it->library.native(), LOGGER_ENTRY);
        std::string problem;
        if (entry.state == Entry::Bad) {
            problem = entryProblem(LOGGER_ENTRY);
        } else if (entry.state == Entry::Found) {
            const std::string failure =
                callGuarded([&] { reinterpret_cast<LoggerFunction>(entry.address)(enabled, fileName); });
            if (!failure.empty()) problem = std::string(LOGGER_ENTRY) + " failed" + failure;
        }
        if (problem.empty()) {
            ++it;
            continue;
        }
        reportPluginProblem("plug-in " + it->path + " not loaded: " + problem);
        remove(*registry, *it);
        it = libraries.erase(it);
    }
}

namespace {

// The drive library beside the program, opened under the plug-ins' trust rule at its first use and
// kept: the drives handed to plug-ins carry its code. Null, with the reason, while it cannot be had.
void* driveLibrary(std::string& path, std::string& why) {
    static void* handle = nullptr;
    const std::string folder = zelt::core::getExecutableDirectory();
    path = folder + DRIVE_LIBRARY;
    if (handle != nullptr) return handle;
    // Opened by the resolved path that was checked, as the plug-ins are.
    std::string checked;
    why = folder.empty() || folder[0] != '/' ? "the program's folder is unknown"
                                             : zelt::core::loadRefusal(path, &checked);
    if (!why.empty()) return nullptr;
    handle = ::dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        why = reason != nullptr ? reason : "cannot be opened";
    }
    return handle;
}

} // namespace

void* driveDefinition(const char* name, std::string& problem) {
    std::string path, why;
    void* handle = driveLibrary(path, why);
    void* found = handle != nullptr ? ::dlsym(handle, name) : nullptr;
    if (handle != nullptr && found == nullptr) why = std::string("it has no ") + name;
    if (found == nullptr) problem = "drive library " + path + " not loaded: " + why;
    return found;
}

std::unique_ptr<IDeviceManager> openDriveLibraryManager() {
    static DriveFunction make = nullptr;
    if (make == nullptr) {
        std::string problem;
        make = reinterpret_cast<DriveFunction>(driveDefinition(DRIVE_ENTRY, problem));
        if (make == nullptr) {
            reportPluginProblem(problem);
            return nullptr;
        }
    }
    return std::unique_ptr<IDeviceManager>(make(zelt::core::log::isEnabled(), zelt::core::log::getFileName().c_str()));
}

} // namespace plugin::cli
