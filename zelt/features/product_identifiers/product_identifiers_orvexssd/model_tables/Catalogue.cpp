#include <stdexcept>

#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Families.h"

namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {

namespace {

#define VRK_MODEL_TABLE_ADDRESS(NNN) &family##NNN,
constexpr const Family* allFamilies[] = {VRK_MODEL_TABLE_FAMILIES(VRK_MODEL_TABLE_ADDRESS)};
#undef VRK_MODEL_TABLE_ADDRESS

static_assert(std::size(allFamilies) == ProductStrings::familyCount);

} // namespace

const Catalogue& catalogue() {
    // Built on first use, after every table (constant data) exists.
    static const Catalogue production(allFamilies);
    return production;
}

const Family& family(int number) {
    if (number < 1 || number > int(std::size(allFamilies)))
        throw std::out_of_range("no model table family of that number");
    return *allFamilies[number - 1];
}

} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
