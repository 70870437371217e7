#pragma once

// The one engine behind every definition function of the catalogue: a row of texts becomes a fresh attribute.
// Included by the catalogue's own sources only; callers use DeviceAttributes.h and FeatureProperties.h.

#include <string>

#include "zelt/core/Attribute.h"

namespace zelt::core::attributes::detail {

// Attribute::uint32Type and its siblings: the row names the function, so a misspelt type does not compile.
using TypeNameFunction = std::string (*)();

// A new attribute with the key, display name and type name, an empty value and, when the unit is not empty,
// the unit as its description.
::zelt::core::Attribute define(const char* key, const char* displayName, TypeNameFunction typeName, const char* unit);

} // namespace zelt::core::attributes::detail

// Function bodies for the rows of DeviceAttributeRows.inc and FeaturePropertyRows.inc; a source maps the
// row macros onto these right before it includes its row file.
// Each function builds its definition once and hands out copies: a copy shares the texts (and a change to
// one copy's texts stays in that copy), so a call costs no allocation.
#define ZELT_DEFINITION_BODY(function, type, key, displayName, unit)                                                \
    ::zelt::core::Attribute function() {                                                                            \
        static const ::zelt::core::Attribute definition =                                                           \
            ::zelt::core::attributes::detail::define(key, displayName, &::zelt::core::Attribute::type##Type, unit); \
        return definition;                                                                                          \
    }
#define ZELT_ALIAS_BODY(function, target) \
    ::zelt::core::Attribute function() { return target(); }
