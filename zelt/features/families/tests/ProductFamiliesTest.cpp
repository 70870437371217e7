/*
 * Checks the role table against the product string constants it points to. The first test walks
 * the table and proves its order and that its pointers lead to real constants; the second checks
 * the texts that OEM matching relies on.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace {

namespace fam = zelt::features::families;
namespace ps = zelt::features::product_identifiers::korvanta_ssd::ProductStrings;

TEST(ProductFamilies, EveryRoleOnceInOrderReferringToAConstant) {
    const auto roles = fam::roles();
    ASSERT_EQ(roles.size(), 11u);
    std::set<std::string> texts;
    for (size_t i = 0; i < roles.size(); ++i) {
        EXPECT_EQ(size_t(roles[i].role), i);
        const std::string_view* text = roles[i].text;
        bool isConstant = false;
        // Addresses are compared, not texts, so an entry that points to a copy of the same name
        // fails.
        for (const auto& family : ps::familyCodeName) isConstant |= &family == text;
        for (const auto& oem : ps::oemCustomer) isConstant |= &oem == text;
        EXPECT_TRUE(isConstant) << i;
        // Family 017 plays two roles; every other text is one role's.
        const bool sharedRole = roles[i].role == fam::Role::FamilyB;
        // insert reports false for a text already seen. FamilyB comes after ProductTypeFamily,
        // which has the same text, so the repeat shows up at FamilyB.
        EXPECT_EQ(texts.insert(std::string(*text)).second, !sharedRole) << *text;
    }
}

TEST(ProductFamilies, OemCustomerNames) {
    EXPECT_EQ(fam::name(fam::Role::Pendar), "Pendar");
    // Customer C is matched with "contains": its name occurs in no other OEM name.
    const std::string c = fam::name(fam::Role::OemCustomerC);
    EXPECT_EQ(c.size(), 2u);
    for (char ch : c) EXPECT_TRUE(ch >= 'A' && ch <= 'Z');
    std::vector<std::string> others(ps::oemCustomer.begin(), ps::oemCustomer.end());
    others.emplace_back(ps::Generic);
    for (const auto& other : others) {
        if (other != c) {
            EXPECT_EQ(other.find(c), std::string::npos) << other;
        }
    }
}

} // namespace
