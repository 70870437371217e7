#include "zelt/core/attributes/FeatureProperties.h"

#include "zelt/core/attributes/Definition.h"
#include "zelt/core/attributes/DeviceAttributes.h"

namespace zelt::features::properties {

#define ZELT_DEFINITION ZELT_DEFINITION_BODY
#define ZELT_ALIAS ZELT_ALIAS_BODY
#include "zelt/core/attributes/FeaturePropertyRows.inc"
#undef ZELT_DEFINITION
#undef ZELT_ALIAS

} // namespace zelt::features::properties
