#pragma once

#include "zelt/core/device/Device.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Families.h"

namespace zelt::features::product_identifiers::korvanta_ssd {

// The product model tables as the product identifier calls them. matchAll runs families 001 to
// 123 in ascending order, each once: a later family's write replaces the same key, a key that a
// later row does not write keeps its value; nothing is deleted. matchFamilyNNN runs one family.
struct ProductTables {
    static void matchAll(zelt::core::Device& device);

#define VRK_DECLARE_MATCH_FAMILY(NNN) static void matchFamily##NNN(zelt::core::Device& device);
    VRK_MODEL_TABLE_FAMILIES(VRK_DECLARE_MATCH_FAMILY)
#undef VRK_DECLARE_MATCH_FAMILY
};

} // namespace zelt::features::product_identifiers::korvanta_ssd
