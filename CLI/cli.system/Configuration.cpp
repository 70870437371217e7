#include "CLI/cli.system/Configuration.h"

#include <cstdlib>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

#include "zelt/core/File.h"
#include "zelt/core/Globals.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/xml/XmlMessage.h"
#include "zelt/core/xml/XmlObject.h"
#include "zelt/core/xml/XmlProperty.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/zelti/InstallLayout.h"

namespace cli::system {

using zelt::core::Attribute;
using zelt::core::AttributeCollection;

namespace attributes {
Attribute EnableLog() { return Attribute("EnableLog", "Enable Log", Attribute::stringType()); }
Attribute EnableLSIAdapter() { return Attribute("EnableLSIAdapter", "Enable LSI Adapter", Attribute::stringType()); }
Attribute LogFile() { return Attribute("LogFile", "Log File", Attribute::stringType()); }
Attribute AdditionalFWModDir() {
    return Attribute("AdditionalFWModDir", "Additional Firmware Module Directories", Attribute::stringType());
}
Attribute KorvantaSSDFeaturesPath() {
    return Attribute("KorvantaSSDFeaturesPath", "Korvanta SSD Features Path", Attribute::stringType());
}
} // namespace attributes

const std::vector<Setting>& settings() {
    static const std::vector<Setting> list = {
        {attributes::EnableLog, "false", "true|false", "Enable or disable the debug log."},
        {attributes::EnableLSIAdapter, "false", "true|false", "Enable or disable the LSI adapter."},
        {attributes::LogFile, "/var/log/KorvantaSSDZELT.log", "path", "Path of the debug log file."},
        {attributes::AdditionalFWModDir, "", "path", "An additional firmware module directory."},
        {attributes::KorvantaSSDFeaturesPath, "", "path", "Path of the features library."},
    };
    return list;
}

namespace {

// An unusable file (corrupted, open to others, or the defaults cannot be written) and a linked one.
constexpr int kUnusableFileCode = 4;
constexpr int kSymlinkCode = 11;
// A changed configuration that cannot be written.
constexpr int kWriteFailureCode = 5;

// The file names the library root loads and where it writes its log: owner and root may change it.
constexpr unsigned fileMode = 0644;

// Why the file read, with this status, may not choose code; null when it may.
const char* trustRefusal(const struct stat& status) {
    if (status.st_uid != 0 && status.st_uid != ::geteuid()) return "Configuration file is not owned by root.";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "Configuration file is writable by group or others.";
    return nullptr;
}

bool isCanonicalKey(const std::string& name) {
    for (const Setting& setting : settings()) {
        if (zelt::core::Strings::equals(name, setting.definition().getName(), true)) return true;
    }
    return false;
}

} // namespace

std::string getConfigurationPath() {
    startConfiguration();
    return std::string(layout::installDirectory) + layout::configurationFileName;
}

ConfigurationError logFileRefusal(const std::string& path, const std::string& why) {
    if (why == zelt::core::log::linkRefusal) {
        return {kSymlinkCode,
                "Debug LogFile given is a symlink. Please resolve by deleting or removing symlink: " + path};
    }
    return {kUnusableFileCode, "Invalid debug log file given: " + path + ": " + why + "\n" +
                                   "Please use show -system and set -system to correct log file path."};
}

bool logSwitchedOn(const AttributeCollection& settings) {
    return zelt::core::Strings::equals(settings.getStringAttribute(attributes::EnableLog()), "true", true);
}

namespace {

// Told to the log once, before any path is judged: a log there would overwrite what the tool reads
// back (its configuration, the drive state, their locks) or the code it loads.
void reserveToolFolders() {
    static const bool reserved = [] {
        std::vector<std::string> folders{layout::installDirectory};
        // "./" means the program's folder could not be read.
        const std::string program = zelt::core::getExecutableDirectory();
        if (!program.empty() && program[0] == '/') folders.push_back(program);
        zelt::core::log::setReservedFolders(std::move(folders));
        return true;
    }();
    (void)reserved;
}

} // namespace

ConfigurationError judgeDebugLog(const std::string& path, bool open) {
    reserveToolFolders();
    std::string why;
    if (!open) {
        why = zelt::core::log::pathRefusal(path);
    } else if (!zelt::core::log::enable(path, why) && why.empty()) {
        why = "it cannot be opened";
    }
    if (why.empty()) return {};
    return logFileRefusal(path, why);
}

const ConfigurationError& startLogging() {
    static const ConfigurationError outcome = [] {
        const AttributeCollection& settings = startConfiguration();
        if (!logSwitchedOn(settings)) return ConfigurationError{};
        return judgeDebugLog(settings.getStringAttribute(attributes::LogFile()), true);
    }();
    return outcome;
}

void printRefusal(const ConfigurationError& error, const std::vector<std::string>& words) {
    framework::ErrorResult result(error.code, error.message, "");
    framework::OutputType named = framework::OutputType::Text;
    if (framework::outputTypeInWords(words, named)) result.setOutputType(framework::toInt(named));
    // Ends with one line feed, as a result of the parsed road does.
    const std::string text = result.output();
    std::cout << text << (text.empty() || text.back() != '\n' ? "\n" : "") << std::flush;
}

const AttributeCollection& startConfiguration() { return startConfiguration({}); }

const AttributeCollection& startConfiguration(const std::vector<std::string>& words) {
    static const std::unique_ptr<const AttributeCollection> settings = [&words] {
        const std::string path = std::string(layout::installDirectory) + layout::configurationFileName;
        std::unique_ptr<AttributeCollection> read;
        const ConfigurationError error = checkConfigurationFile(path, &read);
        if (error.code != 0) {
            printRefusal(error, words);
            std::exit(error.code);
        }
        return std::unique_ptr<const AttributeCollection>(std::move(read));
    }();
    return *settings;
}

namespace {

// Never read, changed and written unlocked: another run's change could be lost.
std::string lockRefusal(const zelt::core::LockFile& lock) {
    return "Unable to lock configuration file: " + lock.path() + ": " + lock.failure();
}

// ": <why>" when the path or its folder tells why nothing could be written there, else "".
std::string writeFailureOf(const std::string& path) {
    const char* why = zelt::core::File::writeFailure(path);
    return why != nullptr ? std::string(": ") + why : std::string();
}

ConfigurationError corrupted(const std::string& path) {
    return {kUnusableFileCode, "Invalid or corrupted configuration file. Please fix or delete: " + path};
}

// The file's bytes in `text` ("" for a missing or empty file), or the refusal of what is at the path.
ConfigurationError readChecked(const std::string& path, std::string& text) {
    text.clear();
    if (zelt::core::File::isSymlink(path)) {
        return {kSymlinkCode,
                "Configuration file is a symlink. Please resolve by deleting or removing symlink: " + path};
    }
    // A directory, a FIFO or a device at the path is no configuration file (and reading a FIFO
    // would wait for a writer).
    if (::access(path.c_str(), F_OK) == 0 && !zelt::core::File::isRegularFile(path)) return corrupted(path);
    struct stat status;
    text = zelt::core::File::readText(path, status);
    if (text.empty()) return {};
    if (const char* refusal = trustRefusal(status)) {
        text.clear();
        return {kUnusableFileCode, std::string(refusal) + " Please fix or delete: " + path};
    }
    return {};
}

} // namespace

ConfigurationError checkConfigurationFile(const std::string& path, std::unique_ptr<AttributeCollection>* settings) {
    std::string text;
    ConfigurationError error = readChecked(path, text);
    if (error.code != 0) return error;
    std::unique_ptr<AttributeCollection> parsed;
    if (text.empty()) {
        // Another run may write the file meanwhile (the defaults, or a setting): read again under
        // the lock, and write the defaults only where there is still nothing.
        const zelt::core::LockFile lock(path);
        if (!lock.held()) return {kUnusableFileCode, lockRefusal(lock)};
        error = readChecked(path, text);
        if (error.code != 0) return error;
        if (text.empty()) {
            const AttributeCollection defaults = defaultConfiguration();
            if (!writeConfiguration(defaults, path)) {
                return {kUnusableFileCode, "Unable to write configuration file: " + path + writeFailureOf(path)};
            }
            // What a read of the file just written gives, without reading it.
            parsed = parseConfiguration(configurationToText(defaults));
            if (!parsed) parsed = std::make_unique<AttributeCollection>(defaults);
        }
    }
    if (!parsed) {
        parsed = parseConfiguration(text);
        if (!parsed) return corrupted(path);
    }
    if (settings != nullptr) *settings = std::move(parsed);
    return {};
}

ConfigurationError updateConfiguration(const std::string& path,
                                       const std::function<ConfigurationError(AttributeCollection&)>& change) {
    const zelt::core::LockFile lock(path);
    if (!lock.held()) return {kWriteFailureCode, lockRefusal(lock)};
    std::string text;
    const ConfigurationError error = readChecked(path, text);
    if (error.code != 0) return error;
    std::unique_ptr<AttributeCollection> configuration =
        text.empty() ? std::make_unique<AttributeCollection>(defaultConfiguration()) : parseConfiguration(text);
    if (!configuration) return corrupted(path);
    if (ConfigurationError refused = change(*configuration); refused.code != 0) return refused;
    if (!writeConfiguration(*configuration, path))
        return {kWriteFailureCode, "Failed to write configuration file: " + path + writeFailureOf(path)};
    return {};
}

std::unique_ptr<AttributeCollection> loadConfiguration(const std::string& path) {
    try {
        return parseConfiguration(zelt::core::File::readText(path));
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {

std::unique_ptr<AttributeCollection> parseDocument(const std::string& text) {
    const std::unique_ptr<zelt::core::xml::XmlElement> root = zelt::core::XmlConverter::toXml(text);
    const auto* object = dynamic_cast<const zelt::core::xml::XmlObject*>(root.get());
    if (object == nullptr) return nullptr; // a Message derives from Object, so it passes too
    auto configuration = std::make_unique<AttributeCollection>();
    for (const auto& property : object->getProperties()) {
        const std::string name = property->getAttribute("name");
        if (name.empty()) continue;
        const Attribute definition(name, property->getAttribute("displayName"), Attribute::stringType());
        configuration->add(Attribute(definition, property->getAttribute("value")));
    }
    return configuration;
}

} // namespace

std::unique_ptr<AttributeCollection> parseConfiguration(const std::string& text) {
    if (text.empty()) return nullptr;
    return parseDocument(text);
}

AttributeCollection defaultConfiguration() {
    AttributeCollection configuration;
    for (const Setting& setting : settings()) {
        configuration.add(Attribute(setting.definition(), std::string(setting.defaultValue)));
    }
    return configuration;
}

std::string configurationToText(const AttributeCollection& configuration) {
    zelt::core::xml::XmlObject root;
    root.setAttribute("category", "configuration");
    root.setAttribute("name", "Configuration");
    for (const Setting& setting : settings()) {
        const Attribute definition = setting.definition();
        const std::string value = configuration.contains(definition.getName())
                                      ? configuration.getStringAttribute(definition)
                                      : std::string(setting.defaultValue);
        root.addProperty(zelt::core::XmlConverter::attributeToXml(Attribute(definition, value)));
    }
    for (const auto& [name, attribute] : configuration) {
        if (isCanonicalKey(name)) continue;
        const Attribute definition(name, attribute.getDisplayName(), Attribute::stringType());
        root.addProperty(zelt::core::XmlConverter::attributeToXml(
            Attribute(definition, configuration.getStringAttribute(attribute))));
    }
    return zelt::core::Strings::toString(root) + "\n";
}

bool writeConfiguration(const AttributeCollection& configuration, const std::string& path) {
    const std::string text = configurationToText(configuration);
    return zelt::core::File::writeAtomically(path, text.data(), text.size(), fileMode);
}

} // namespace cli::system
