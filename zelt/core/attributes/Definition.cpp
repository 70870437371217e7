#include "zelt/core/attributes/Definition.h"

namespace zelt::core::attributes::detail {

::zelt::core::Attribute define(const char* key, const char* displayName, TypeNameFunction typeName, const char* unit) {
    ::zelt::core::Attribute attribute(key, displayName, typeName());
    if (*unit != '\0') {
        attribute.setDescription(unit);
    }
    return attribute;
}

} // namespace zelt::core::attributes::detail
