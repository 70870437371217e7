#pragma once

// The feature parameters and log fields: one function per named request parameter or reported field, in
// namespace zelt::features::properties. Each takes no arguments and returns a new definition: key, display
// name and type name set, the unit as description where there is one (Temperature, Temperature2,
// DurationBase), value empty. An alias returns its target's definition unchanged, possibly a device attribute
// (zelt::features::properties::NamespaceId5() is zelt::core::attributes::NamespaceId()).
//
// A key that has more than one function keeps its name on the first and gets a number from 2 on for each
// later one (Force, Force2; DWORD0, DWORD02); characters other than letters and digits are dropped from the
// function name ("Windows Service Pack" is WindowsServicePack). The functions and their texts are the rows of
// FeaturePropertyRows.inc (the first column is the function name).

#include <string_view>

#include "zelt/core/Attribute.h"
#include "zelt/core/attributes/DeviceAttributes.h"

namespace zelt::features::properties {

#define ZELT_DEFINITION(function, ...) ::zelt::core::Attribute function();
#define ZELT_ALIAS(function, target) ::zelt::core::Attribute function();
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS

// The key of each definition as a constant (Force2Key is ForceKey), as in DeviceAttributes.h.
#define ZELT_DEFINITION(function, type, key, ...) inline constexpr std::string_view function##Key{key};
#define ZELT_ALIAS(function, target) inline constexpr std::string_view function##Key = target##Key;
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS

} // namespace zelt::features::properties
