#pragma once

// The device attributes: one function per named fact about a drive, in namespace zelt::core::attributes.
// Each takes no arguments and returns a new definition: key, display name and type name set, description and
// value empty. Example: zelt::core::attributes::ModelNumber() gives key "ModelNumber", display name
// "Model Number", type "string". The functions and their texts are the rows of DeviceAttributeRows.inc
// (the first column is the function name).

#include "zelt/core/Attribute.h"

namespace zelt::core::attributes {

#define ZELT_DEFINITION(function, ...) ::zelt::core::Attribute function();
#define ZELT_ALIAS(function, target) ::zelt::core::Attribute function();
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS

}  // namespace zelt::core::attributes
