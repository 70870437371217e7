#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"

namespace zelt::features::product_identifiers::korvanta_ssd {

void ProductTables::matchAll(zelt::core::Device& device) { model_tables::catalogue().matchAll(device); }

#define VRK_DEFINE_MATCH_FAMILY(NNN)                                   \
    void ProductTables::matchFamily##NNN(zelt::core::Device& device) { \
        model_tables::matchFamily(model_tables::family##NNN, device);  \
    }
VRK_MODEL_TABLE_FAMILIES(VRK_DEFINE_MATCH_FAMILY)
#undef VRK_DEFINE_MATCH_FAMILY

} // namespace zelt::features::product_identifiers::korvanta_ssd
