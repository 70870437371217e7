#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace zelt::features::product_identifiers::korvanta_ssd::ProductStrings {

// The constants live in the header; these hold at compile time whatever includes it.
static_assert(familyCodeName.back().size() > 0 && oemCustomer.back().size() > 0);
static_assert(oemCustomer[22] == "Pendar");

} // namespace zelt::features::product_identifiers::korvanta_ssd::ProductStrings
