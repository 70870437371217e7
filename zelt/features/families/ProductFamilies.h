#pragma once

#include <span>
#include <string>
#include <string_view>

// Which product string constant plays each role that the features compare a drive's "Product"
// or "OEM" attribute with. Each entry refers to its constant; none holds a copy of the text.
namespace zelt::features::families {

enum class Role {
    ReferenceClockFamily1, // drives that report their PCIe reference clock (Identify Controller byte 3072)
    ReferenceClockFamily2,
    BridgeFamily1, // drives behind a bridge (Identify Controller bytes 3840-3941)
    BridgeFamily2,
    OemFamily, // drives made for the OEM customer Pendar (bytes 3108-3139)
    ProductTypeFamily, // drives whose product type sits in byte 3845
    FamilyA1, // the UUID manager's first family, two names
    FamilyA2,
    FamilyB, // its second family
    OemCustomerC, // the further OEM customer of the UUID manager
    Pendar, // the OEM customer of the OEM family
};

struct RoleEntry {
    Role role;
    const std::string_view* text;
};

// Every role once, in the order of Role.
std::span<const RoleEntry> roles();
// The text of a role.
std::string name(Role role);

} // namespace zelt::features::families
