/*
 * Answers the version command from the constants in VersionInfo.h. getPaths declares the command
 * and its options; run collects the chosen properties in a list and returns it as one titled
 * object. A -display list decides alone what is shown, and -all is looked at just when -display is
 * absent.
 */
#include "CLI/cli.version/VersionFeature.h"

#include <string>
#include <utility>

#include "CLI/cli.version/VersionInfo.h"
#include "zelt/core/Strings.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/FeatureRegistration.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"
#include "zelt/interfaces/cli/cliframework/ObjectListResult.h"
#include "zelt/interfaces/cli/cliframework/PropertyListResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::version {

namespace {

constexpr const char* kFeatureName = "Version";
constexpr const char* kPropertyMissing = "Property does not exist.";
constexpr const char* kLicenseKey = "License";

framework::FeatureRegistration<VersionFeature> registration(kFeatureName);

} // namespace

void VersionFeature::getPaths(std::vector<framework::CommandSpec>& paths) {
    framework::CommandSpec spec(Version, "Version", framework::VERB_VERSION,
                                "Show tool version information. Use '-all' or '-display license' to display "
                                "the tool's End-User License agreement.");
    spec.addOption(framework::OPTION_ALL);
    spec.addOption(framework::OPTION_DISPLAY);
    spec.addOption(framework::OPTION_HELP);
    paths.push_back(spec);
}

std::unique_ptr<framework::ResultBase> VersionFeature::run(const framework::CommandSpec& spec,
                                                           framework::ParsedCommand& parsed) {
    framework::ScopedTrace trace(__FILE__, __func__, __LINE__);
    if (spec.id != Version) return std::make_unique<framework::NotImplementedErrorResult>(spec.id, kFeatureName);

    // The order here is the output order when no -display is given.
    const std::pair<const char*, const char*> known[] = {
        {"Name", toolName}, {"Version", toolVersion}, {"Description", toolDescription}, {kLicenseKey, licenseText}};

    framework::PropertyListResult list;
    const auto display = parsed.options.find(framework::OPTION_DISPLAY.name);
    if (display != parsed.options.end()) {
        // Properties appear in the order asked, and empty pieces between commas are skipped.
        for (const std::string& asked : zelt::core::Strings::split(display->second, ",")) {
            if (asked.empty()) continue;
            const char* value = nullptr;
            const char* key = nullptr;
            for (const auto& [name, text] : known) {
                if (zelt::core::Strings::equals(asked, name, true)) {
                    key = name;
                    value = text;
                    break;
                }
            }
            // A match is shown under its canonical name, so "license,LICENSE" yields one License
            // entry. An unknown name keeps its typed spelling and gets kPropertyMissing, without
            // failing the command.
            const std::string shown = key ? key : asked;
            if (!list.contains(shown)) list.insert(shown, value ? value : kPropertyMissing);
        }
    } else {
        const bool all = parsed.options.count(framework::OPTION_ALL.name) != 0;
        for (const auto& [name, text] : known) {
            // The std::string makes this compare characters; two const char* would compare
            // addresses. Without -all the long licence text is left out.
            if (name == std::string(kLicenseKey) && !all) continue;
            list.insert(name, text);
        }
    }
    auto result = std::make_unique<framework::ObjectListResult>();
    result->insert("Version Information", list);
    return result;
}

} // namespace cli::version
