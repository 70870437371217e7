#pragma once

#include <map>
#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"

namespace cli::framework {

// Reads of one value of a parsed command by its exact name. An absent name gives the empty
// text; found, when given, tells an absent name from one given without a value.
std::string getValue(const std::map<std::string, std::string>& values, const std::string& name, bool* found = nullptr);
std::string getOptionValue(const ParsedCommand& parsed, const std::string& name, bool* found = nullptr);
std::string getTargetValue(const ParsedCommand& parsed, const std::string& name, bool* found = nullptr);
std::string getPropertyValue(const ParsedCommand& parsed, const std::string& name, bool* found = nullptr);

// A target's comma list as its items; empty when the target is absent or has no value.
std::vector<std::string> getTargetValues(const ParsedCommand& parsed, const std::string& name, bool* found = nullptr);

} // namespace cli::framework
