#include "zelt/core/attributes/DeviceAttributes.h"

#include "zelt/core/attributes/Definition.h"

namespace zelt::core::attributes {

#define ZELT_DEFINITION ZELT_DEFINITION_BODY
#define ZELT_ALIAS ZELT_ALIAS_BODY
#include "zelt/core/attributes/DeviceAttributeRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS

} // namespace zelt::core::attributes
