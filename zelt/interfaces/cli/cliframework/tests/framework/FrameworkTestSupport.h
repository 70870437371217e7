/*
 * Lets the tests describe commands in a line or two, observe what the framework passes to a
 * feature, and compare lists and parsed values as short strings. The recording feature supplies
 * fixed specs and keeps copies of what its run received, while the scoped registration puts a
 * feature into the shared registry and takes it out again. A feature has to be declared before its
 * registration, since the registration only borrows it.
 */
#pragma once

// Small builders and a recording feature shared by the framework tests.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/FeatureBase.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace cli::framework::testing {

// With the name alone this gives an optional part with no value words and no demand for a value;
// tests name just the flags they depend on.
inline CommandSpecPart makePart(const std::string& name, bool required = false, const std::string& values = "",
                                bool valueRequired = false, const std::string& shortName = "", bool noValue = false) {
    CommandSpecPart part;
    part.name = name;
    part.required = required;
    part.values = values;
    part.valueRequired = valueRequired;
    part.shortName = shortName;
    part.noValue = noValue;
    return part;
}

// "-ssd=1 -all=" style text of one map, for compact expectations.
inline std::string describeMap(const std::map<std::string, std::string>& map) {
    // Entries appear in key order, not in the order typed, since the map is sorted. An empty map
    // gives an empty string.
    std::string text;
    for (const auto& [key, value] : map) {
        if (!text.empty()) {
            text += ' ';
        }
        text += key + "=" + value;
    }
    return text;
}

// Shows options, targets and properties, as in "O{} T{-ssd=2} P{}". The verb is left out and has
// to be checked separately.
inline std::string describeParsed(const ParsedCommand& parsed) {
    return "O{" + describeMap(parsed.options) + "} T{" + describeMap(parsed.targets) + "} P{" +
           describeMap(parsed.properties) + "}";
}

// Keeps the list order, as in "1,3,2,4", so a comparison checks the sequence too. An empty list
// gives "".
inline std::string joinIds(const std::vector<CommandSpec>& specs) {
    std::string text;
    for (const CommandSpec& spec : specs) {
        text += (text.empty() ? "" : ",") + std::to_string(spec.id);
    }
    return text;
}

inline std::string joinIds(const std::vector<CommandEntry>& entries) {
    std::string text;
    for (const CommandEntry& entry : entries) {
        text += (text.empty() ? "" : ",") + std::to_string(entry.spec.id);
    }
    return text;
}

// A feature with fixed command specifications whose run answers "<name> ran <id>: <parsed values>"
// and remembers what it was given.
class RecordingFeature : public FeatureBase {
public:
    explicit RecordingFeature(std::vector<CommandSpec> specs) : specs(std::move(specs)) {}

    std::unique_ptr<ResultBase> run(const CommandSpec& spec, ParsedCommand& parsed) override {
        ++runs;
        // Copied, so a test can still inspect the values after execute has returned and its own
        // objects are gone.
        lastSpec = spec;
        lastParsed = parsed;
        return std::make_unique<SimpleResult>(spec.name + " ran " + std::to_string(spec.id) + ": " +
                                              describeParsed(parsed));
    }

    // Appends and leaves existing entries alone, because the list may already hold the commands of
    // other features.
    void getPaths(std::vector<CommandSpec>& paths) override { paths.insert(paths.end(), specs.begin(), specs.end()); }

    std::vector<CommandSpec> specs;
    int runs = 0;
    CommandSpec lastSpec;
    ParsedCommand lastParsed;
};

// Registers a feature for the length of one test.
class ScopedRegistration {
public:
    // A refused name does not throw; the outcome is left in registered for the test to check.
    ScopedRegistration(const std::string& name, FeatureBase* feature) : name(name) {
        registered = Framework::getInstance().addFeature(name, feature);
    }
    ~ScopedRegistration() {
        // Without this check, an object whose name was already taken would remove the feature that
        // holds the name.
        if (registered) {
            Framework::getInstance().removeFeature(name);
        }
    }
    // A copy would remove the same name a second time, possibly after another feature had taken
    // it.
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

    bool registered = false;

private:
    std::string name;
};

} // namespace cli::framework::testing
