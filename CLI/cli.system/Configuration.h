#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"

// The tool's configuration file "vrk_config.xml" in the install directory.
namespace cli::system {

namespace attributes {
zelt::core::Attribute EnableLog();
zelt::core::Attribute EnableLSIAdapter();
zelt::core::Attribute LogFile();
zelt::core::Attribute AdditionalFWModDir();
zelt::core::Attribute KorvantaSSDFeaturesPath();
} // namespace attributes

// One configuration setting: its definition, the value a new file gets, and what
// `set -system` shows for it in the help.
struct Setting {
    zelt::core::Attribute (*definition)();
    const char* defaultValue;
    const char* values;
    const char* help;
};

// The five settings in the order the file and `show -system` list them.
const std::vector<Setting>& settings();

// A failed check of the configuration file: the exit code and the message.
struct ConfigurationError {
    int code = 0;
    std::string message;
};

// The refusal of the debug log path `path` for the reason `why` (a phrase of log::pathRefusal or
// log::enable): code 11 "Debug LogFile given is a symlink. Please resolve by deleting or removing
// symlink: <path>" for a link, else code 4 "Invalid debug log file given: <path>: <why>" and a
// line that names show -system and set -system, which run whatever the log.
ConfigurationError logFileRefusal(const std::string& path, const std::string& why);

// EnableLog is "true" (any case): the settings ask for the debug log.
bool logSwitchedOn(const zelt::core::AttributeCollection& settings);

// The debug log at `path` judged as every run judges it, after the tool's own folders are reserved
// (no log may lie in the install directory, which holds the configuration, the drive state, their
// locks and the features library, nor in the program's folder): code 0 when it may be the log, else
// its refusal (logFileRefusal). With `open` an accepted log is switched on (log::enable judges as
// log::pathRefusal does, then opens); without, nothing is opened or made.
ConfigurationError judgeDebugLog(const std::string& path, bool open);

// The debug log of this run as the start configuration asks: the first call switches it on when
// EnableLog is "true" (judgeDebugLog); every call gives that one outcome, code 0 when the log is off
// or on, else its refusal, the log staying off. Whatever hands the log on (the features library, the
// plug-ins) asks here or reads log::isEnabled afterwards, so one judgement serves them all.
const ConfigurationError& startLogging();

// Prints the refusal in the output form that the words name ("-output json"), as text when none.
void printRefusal(const ConfigurationError& error, const std::vector<std::string>& words);

// The install directory followed by the file name. Its first use in the process reads the
// configuration (see startConfiguration), so a caller that gets a path may rely on the file.
std::string getConfigurationPath();

// The settings of this run: the file is checked, read and parsed once, at the first call (a
// missing or empty file is written with the defaults first); when the file is refused, the
// error is printed and the process ends with its code. Later calls hand out the same settings:
// whoever needs a setting asks here, and nothing reads the file again. The refusal is written in
// the output form that the command line's words name ("-output json"), as text when none.
const zelt::core::AttributeCollection& startConfiguration();
const zelt::core::AttributeCollection& startConfiguration(const std::vector<std::string>& words);

// Checks the file at `path`: a symbolic link, a corrupted file, and a file that group or others
// may write or that neither root nor this user owns (it chooses the code root loads) are refused;
// a missing or empty file is written with the defaults, under the lock file (code 4 when it cannot
// be taken, or the defaults cannot be written). Returns the refusal, code 0 when accepted;
// when accepted and `settings` is given, it receives the file's settings from the same read.
ConfigurationError checkConfigurationFile(const std::string& path,
                                          std::unique_ptr<zelt::core::AttributeCollection>* settings = nullptr);

// Reads the file again, applies `change` and writes it back, holding the lock file "<path>.lock"
// (zelt::core::LockFile) that other runs take for the same, so that a change made meanwhile by
// another run is kept. The file is checked as checkConfigurationFile does (a missing or empty one
// reads as the defaults); a refusal, the change's own refusal (a code other than 0: nothing is
// written), or code 5 when the lock cannot be taken ("Unable to lock configuration file: <lock file>:
// <why>") or the file cannot be written ("Failed to write configuration file: <path>", then ": <why>"
// when its folder tells: read-only, full, not writable), is returned, code 0 when written. Nothing
// is changed unlocked.
ConfigurationError
updateConfiguration(const std::string& path,
                    const std::function<ConfigurationError(zelt::core::AttributeCollection&)>& change);

// The settings of the configuration file, one text attribute per key; null when the
// file is empty, missing or does not parse. Never throws.
std::unique_ptr<zelt::core::AttributeCollection> loadConfiguration(const std::string& path);

// Null when the text is empty or is not a configuration document.
std::unique_ptr<zelt::core::AttributeCollection> parseConfiguration(const std::string& text);

// The five settings with their default values.
zelt::core::AttributeCollection defaultConfiguration();

// The document text of a configuration: the five settings first, in canonical order,
// then any other keys.
std::string configurationToText(const zelt::core::AttributeCollection& configuration);

// Replaces the file at `path` as a whole (written to a temporary of this process's own beside it,
// then renamed), so a failed write never leaves half a file and runs at once do not disturb each
// other. A new file is 0644 whatever the umask; a replaced one keeps its mode without group or
// other write. True on success.
bool writeConfiguration(const zelt::core::AttributeCollection& configuration, const std::string& path);

} // namespace cli::system
