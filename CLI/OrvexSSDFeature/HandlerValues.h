#pragma once

// Small value rules shared by the log, erase, namespace and scan handlers
// (HandlersLogs.cpp, HandlersMaintenance.cpp).

#include <map>
#include <memory>
#include <string>

#include "CLI/OrvexSSDFeature.h"
#include "zelt/core/Strings.h"

namespace cli::ssd::values {

inline constexpr const char DESTINATION_OPTION[] = "-destination";
inline constexpr const char SOURCE_OPTION[] = "-source";
inline constexpr const char FORCE_OPTION[] = "-force";
inline constexpr const char NAMESPACE_TARGET[] = "-namespace";
inline constexpr const char TRUE_OR_FALSE_MESSAGE[] = "Must specify true|false for the given property: ";
inline constexpr const char ONE_DRIVE_FOR_DESTINATION[] = "-destination can only be used when one -ssd is selected.";

// The prompt asked unless force; null to go on.
inline std::unique_ptr<framework::ResultBase> confirm(const framework::ParsedCommand& parsed, bool force,
                                                      const char* warning, const char* question) {
    if (force) return nullptr;
    return framework::ConfirmPrompt(warning, question, true).ask(parsed.options);
}

// The value given under key, or null when the key was not given.
inline const std::string* given(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// The definition's property as typed when given (it must be true or false in any case), else the
// fallback; nothing is added without a given value and without a fallback. Null, or the error
// "Must specify true|false for the given property: <key>" (8) with nothing added.
inline std::unique_ptr<framework::ErrorResult> addBoolean(zelt::interfaces::zelti::Request& request,
                                                          const framework::ParsedCommand& parsed,
                                                          const zelt::core::Attribute& definition,
                                                          const char* fallback) {
    const std::string key = definition.getName();
    const std::string* value = given(parsed.properties, key);
    if (value == nullptr) {
        if (fallback != nullptr) addPropertyValue(request, definition, fallback);
        return nullptr;
    }
    if (!zelt::core::Strings::isTrueOrFalse(*value)) return makeErrorResult(8, TRUE_OR_FALSE_MESSAGE + key);
    addPropertyValue(request, definition, *value);
    return nullptr;
}

// The definition's property as typed, when given.
inline void addGiven(zelt::interfaces::zelti::Request& request, const framework::ParsedCommand& parsed,
                     const zelt::core::Attribute& definition) {
    if (const std::string* value = given(parsed.properties, definition.getName())) {
        addPropertyValue(request, definition, *value);
    }
}

} // namespace cli::ssd::values
