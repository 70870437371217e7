#include "zelt/interfaces/cli/cliframework/ValueChecks.h"

#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {

const char* const UNIT = "zelt/interfaces/cli/cliframework/ValueChecks";

} // namespace

std::string getValue(const std::map<std::string, std::string>& values, const std::string& name, bool* found) {
    ScopedTrace scope(UNIT, "getValue", __LINE__);
    const auto entry = values.find(name);
    if (found != nullptr) {
        *found = entry != values.end();
    }
    return entry != values.end() ? entry->second : std::string();
}

std::string getOptionValue(const ParsedCommand& parsed, const std::string& name, bool* found) {
    ScopedTrace scope(UNIT, "getOptionValue", __LINE__);
    return getValue(parsed.options, name, found);
}

std::string getTargetValue(const ParsedCommand& parsed, const std::string& name, bool* found) {
    ScopedTrace scope(UNIT, "getTargetValue", __LINE__);
    return getValue(parsed.targets, name, found);
}

std::string getPropertyValue(const ParsedCommand& parsed, const std::string& name, bool* found) {
    ScopedTrace scope(UNIT, "getPropertyValue", __LINE__);
    return getValue(parsed.properties, name, found);
}

std::vector<std::string> getTargetValues(const ParsedCommand& parsed, const std::string& name, bool* found) {
    ScopedTrace scope(UNIT, "getTargetValues", __LINE__);
    const std::string value = getValue(parsed.targets, name, found);
    if (value.empty()) {
        return {};
    }
    return splitString(value.c_str(), ',');
}

} // namespace cli::framework
