/*
 * Shows and changes the tool's configuration from the command line. getPaths describes the two
 * commands, taking the properties of the second from settings(), and run picks the handler by the
 * id stored in the spec. showSystem answers from the settings this run started with, while
 * setSystem goes through updateConfiguration, which reads the file again under its lock. Both map
 * keys through definitionFor, so a setting is stored and printed under its canonical name whatever
 * letter case was typed.
 */
#include "CLI/cli.system/SystemFeature.h"

#include "CLI/cli.system/Configuration.h"
#include "zelt/core/Strings.h"
#include "zelt/core/Utf8.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/FeatureRegistration.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"
#include "zelt/interfaces/cli/cliframework/ObjectListResult.h"
#include "zelt/interfaces/cli/cliframework/PropertyListResult.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::system {

namespace {

constexpr const char* kFeatureName = "System";
constexpr const char* kPropertyMissing = "Property does not exist.";

// Built during static initialisation. kFeatureName is a compile-time constant, so it is usable
// here whatever the initialisation order.
framework::FeatureRegistration<SystemFeature> registration(kFeatureName);

framework::CommandSpecPart systemTarget() {
    framework::CommandSpecPart part;
    part.name = "-system";
    part.required = true;
    part.description = "System target is required.";
    return part;
}

// The settings that setSystem restricts to true or false; the others take any printable text.
bool isSwitchKey(const std::string& key) {
    return key == attributes::EnableLog().getName() || key == attributes::EnableLSIAdapter().getName();
}

// The definition of a setting when the key names one, ignoring case; else a plain text
// attribute under the key as typed.
zelt::core::Attribute definitionFor(const std::string& typed) {
    for (const Setting& setting : settings()) {
        zelt::core::Attribute definition = setting.definition();
        if (zelt::core::Strings::equals(typed, definition.getName(), true)) return definition;
    }
    return zelt::core::Attribute(typed, typed, zelt::core::Attribute::stringType());
}

// A key that names no setting comes back as typed, so showSystem can still look it up in the
// file's other entries.
std::string canonicalKey(const std::string& typed) { return definitionFor(typed).getName(); }

} // namespace

void SystemFeature::getPaths(std::vector<framework::CommandSpec>& paths) {
    framework::CommandSpec show(ShowSystem, "ShowSystem", framework::VERB_SHOW,
                                "Show the tool's configuration properties. Use '-display' to select the "
                                "properties to show.");
    show.addOption(framework::OPTION_DISPLAY);
    show.addOption(framework::OPTION_HELP);
    show.addTarget(systemTarget());
    paths.push_back(show);

    framework::CommandSpec set(SetSystem, "SetSystem", framework::VERB_SET,
                               "Change the tool's configuration properties.");
    set.addOption(framework::OPTION_HELP);
    set.addTarget(systemTarget());
    // Offering what settings() lists keeps the accepted names and the help in step with the file:
    // a setting added to that table appears here too.
    for (const Setting& setting : settings()) {
        set.addProperty(setting.definition().getName(), false, setting.values, true, setting.help);
    }
    paths.push_back(set);
}

std::unique_ptr<framework::ResultBase> SystemFeature::run(const framework::CommandSpec& spec,
                                                          framework::ParsedCommand& parsed) {
    framework::ScopedTrace trace(__FILE__, __func__, __LINE__);
    switch (spec.id) {
    case ShowSystem:
        return showSystem(parsed);
    case SetSystem:
        return setSystem(parsed);
    default:
        return std::make_unique<framework::NotImplementedErrorResult>(spec.id, kFeatureName);
    }
}

std::unique_ptr<framework::ResultBase> SystemFeature::showSystem(const framework::ParsedCommand& parsed) const {
    std::vector<std::string> keys;
    const auto display = parsed.options.find(framework::OPTION_DISPLAY.name);
    if (display != parsed.options.end()) {
        // Empty pieces are dropped: "EnableLog,,logfile" gives EnableLog and LogFile. A list with
        // nothing but commas leaves keys empty and shows no property, rather than falling back to
        // the full set.
        for (const std::string& key : zelt::core::Strings::split(display->second, ",")) {
            if (!key.empty()) keys.push_back(canonicalKey(key));
        }
    } else {
        for (const Setting& setting : settings()) keys.push_back(setting.definition().getName());
    }

    const zelt::core::AttributeCollection& configuration = startConfiguration();
    framework::PropertyListResult list;
    for (const std::string& key : keys) {
        if (list.contains(key)) continue; // a key asked for twice is shown once
        // A key without an entry gets kPropertyMissing as its value, so one unknown name does not
        // keep the others from being shown.
        const zelt::core::Attribute* value = configuration.find(key);
        list.insert(key, value ? configuration.getStringAttribute(*value) : std::string(kPropertyMissing));
    }
    auto result = std::make_unique<framework::ObjectListResult>();
    result->insert("System Configuration", list);
    return result;
}

std::unique_ptr<framework::ResultBase> SystemFeature::setSystem(const framework::ParsedCommand& parsed) const {
    if (parsed.properties.empty()) {
        return std::make_unique<framework::ErrorResult>(8, "No property specified.", "");
    }
    // Every value is checked before updateConfiguration is called, so one bad value among several
    // leaves the file untouched instead of half applied.
    for (const auto& [key, value] : parsed.properties) {
        // The file is XML 1.0, which cannot carry control characters, and the log path is text:
        // such a value is refused rather than stored changed.
        if (!zelt::core::utf8::isPrintable(value)) {
            return std::make_unique<framework::ErrorResult>(8, "Invalid value for the given property: " + key, "");
        }
        if (isSwitchKey(key) && !zelt::core::Strings::isTrueOrFalse(value)) {
            return std::make_unique<framework::ErrorResult>(
                8, "Must specify true or false for the given property: " + key, "");
        }
    }
    // Decides whether the log path is judged below. Setting EnableLSIAdapter alone leaves both
    // false, so a stored log path that would be refused does not block an unrelated change.
    const bool namesLogFile = parsed.properties.count(attributes::LogFile().getName()) != 0;
    const bool namesLog = namesLogFile || parsed.properties.count(attributes::EnableLog().getName()) != 0;

    std::vector<std::string> keys;
    // The change runs on settings read under the lock, not on those from startConfiguration, so it
    // keeps what another run wrote meanwhile. It also fills keys, which is read after the call
    // returns.
    const ConfigurationError error = updateConfiguration(
        getConfigurationPath(), [&](zelt::core::AttributeCollection& configuration) -> ConfigurationError {
            for (const auto& [key, value] : parsed.properties) {
                const zelt::core::Attribute definition = definitionFor(key);
                // Drop entries that differ only in letter case, so the new value is the one read back.
                while (const zelt::core::Attribute* old = configuration.find(definition.getName())) {
                    // Copied because old points at the collection's own entry, which remove is
                    // about to erase. The loop ends when find returns null, so it relies on each
                    // remove taking an entry out.
                    const zelt::core::Attribute stale = *old;
                    configuration.remove(stale);
                }
                configuration.add(zelt::core::Attribute(definition, value));
                keys.push_back(definition.getName());
            }
            // What every run would refuse is not kept: the log as it stands after this change (a
            // stored LogFile that a new EnableLog=true would use too), judged as a run judges it,
            // and a LogFile named here even while the log stays off.
            if (namesLogFile || (namesLog && logSwitchedOn(configuration))) {
                // With false the path is judged without opening a log. A code other than 0 makes
                // updateConfiguration drop the whole change, including properties that were fine.
                return judgeDebugLog(configuration.getStringAttribute(attributes::LogFile()), false);
            }
            // An empty ConfigurationError has code 0, which tells updateConfiguration to write the
            // file.
            return {};
        });
    if (error.code != 0) return std::make_unique<framework::ErrorResult>(error.code, error.message, "");
    // Names are canonical: "Set EnableLog, LogFile successful." for those two properties.
    return std::make_unique<framework::SimpleResult>("Set " + zelt::core::Strings::join(keys, ", ") + " successful.");
}

} // namespace cli::system
