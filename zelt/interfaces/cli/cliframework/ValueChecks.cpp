/*
 * Looks up the values of a parsed command by name. Three thin wrappers choose the options, targets
 * or properties map, and getValue does the search and reports presence through found.
 * getTargetValues builds on the same lookup and splits the text at commas.
 */
#include "zelt/interfaces/cli/cliframework/ValueChecks.h"

#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {

const char* const UNIT = "zelt/interfaces/cli/cliframework/ValueChecks";

} // namespace

std::string getValue(const std::map<std::string, std::string>& values, const std::string& name, bool* found) {
    CLI_TRACE_SCOPE(UNIT);
    const auto entry = values.find(name);
    // Written on a hit and on a miss alike, so callers need not initialize their flag.
    if (found != nullptr) {
        *found = entry != values.end();
    }
    return entry != values.end() ? entry->second : std::string();
}

std::string getOptionValue(const ParsedCommand& parsed, const std::string& name, bool* found) {
    CLI_TRACE_SCOPE(UNIT);
    return getValue(parsed.options, name, found);
}

std::string getTargetValue(const ParsedCommand& parsed, const std::string& name, bool* found) {
    CLI_TRACE_SCOPE(UNIT);
    return getValue(parsed.targets, name, found);
}

std::string getPropertyValue(const ParsedCommand& parsed, const std::string& name, bool* found) {
    CLI_TRACE_SCOPE(UNIT);
    return getValue(parsed.properties, name, found);
}

std::vector<std::string> getTargetValues(const ParsedCommand& parsed, const std::string& name, bool* found) {
    CLI_TRACE_SCOPE(UNIT);
    const std::string value = getValue(parsed.targets, name, found);
    // Covers an absent target and one without a value; getValue has already set found, which still
    // tells them apart. A value of "0,1" goes on to be split into "0" and "1".
    if (value.empty()) {
        return {};
    }
    return splitString(value.c_str(), ',');
}

} // namespace cli::framework
