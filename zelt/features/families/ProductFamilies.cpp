#include "zelt/features/families/ProductFamilies.h"

#include <array>

#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace zelt::features::families {

namespace ps = product_identifiers::korvanta_ssd::ProductStrings;

namespace {
// The model-table families that play each role (index = family number - 1). Family 017 is both
// the UUID manager's family B and the family whose product type sits in byte 3845.
constexpr std::array<RoleEntry, 11> table = {{
    {Role::ReferenceClockFamily1, &ps::familyCodeName[84 - 1]},
    {Role::ReferenceClockFamily2, &ps::familyCodeName[91 - 1]},
    {Role::BridgeFamily1, &ps::familyCodeName[107 - 1]},
    {Role::BridgeFamily2, &ps::familyCodeName[111 - 1]},
    {Role::OemFamily, &ps::familyCodeName[79 - 1]},
    {Role::ProductTypeFamily, &ps::familyCodeName[17 - 1]},
    {Role::FamilyA1, &ps::familyCodeName[3 - 1]},
    {Role::FamilyA2, &ps::familyCodeName[83 - 1]},
    {Role::FamilyB, &ps::familyCodeName[17 - 1]},
    {Role::OemCustomerC, &ps::oemCustomer[23]},
    {Role::Pendar, &ps::oemCustomer[22]},
}};
} // namespace

std::span<const RoleEntry> roles() { return table; }

std::string name(Role role) { return std::string(*table[size_t(role)].text); }

} // namespace zelt::features::families
