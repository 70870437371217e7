#pragma once

// The device attributes: one function per named fact about a drive, in namespace zelt::core::attributes.
// Each takes no arguments and returns a new definition: key, display name and type name set, description and
// value empty. Example: zelt::core::attributes::ModelNumber() gives key "ModelNumber", display name
// "Model Number", type "string". The functions and their texts are the rows of DeviceAttributeRows.inc
// (the first column is the function name).

#include <string_view>

#include "zelt/core/Attribute.h"

namespace zelt::core::attributes {

#define ZELT_DEFINITION(function, ...) ::zelt::core::Attribute function();
#define ZELT_ALIAS(function, target) ::zelt::core::Attribute function();
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS

// The key of each definition as a constant (ModelNumberKey is "ModelNumber"), for tables that need
// only the name and should not build an attribute to read it.
#define ZELT_DEFINITION(function, type, key, ...) inline constexpr std::string_view function##Key{key};
#define ZELT_ALIAS(function, target) inline constexpr std::string_view function##Key = target##Key;
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS

} // namespace zelt::core::attributes
