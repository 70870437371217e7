#include "zelt/features/families/ProductFamilies.h"

#include <array>

#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace zelt::features::families {

namespace ps = product_identifiers::korvanta_ssd::ProductStrings;

namespace {
// Placeholders until the model tables say which families these are: distinct family code names.
const std::array<RoleEntry, 11> table = {{
    {Role::ReferenceClockFamily1, &ps::familyCodeName[100]},
    {Role::ReferenceClockFamily2, &ps::familyCodeName[101]},
    {Role::BridgeFamily1, &ps::familyCodeName[102]},
    {Role::BridgeFamily2, &ps::familyCodeName[103]},
    {Role::OemFamily, &ps::familyCodeName[104]},
    {Role::ProductTypeFamily, &ps::familyCodeName[105]},
    {Role::FamilyA1, &ps::familyCodeName[106]},
    {Role::FamilyA2, &ps::familyCodeName[107]},
    {Role::FamilyB, &ps::familyCodeName[108]},
    {Role::OemCustomerC, &ps::oemCustomer[23]},
    {Role::Pendar, &ps::oemCustomer[22]},
}};
} // namespace

std::span<const RoleEntry> roles() { return table; }

const std::string& name(Role role) { return *table[size_t(role)].text; }

} // namespace zelt::features::families
