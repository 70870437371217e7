#include <cctype>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace ps = zelt::features::product_identifiers::korvanta_ssd::ProductStrings;

namespace {

TEST(ProductStrings, FixedWordsInOrder) {
    std::vector<std::string> protocols;
    for (std::string_view word : ps::protocolWords) protocols.emplace_back(word);
    EXPECT_EQ(protocols, (std::vector<std::string>{"ATA", "NVME", "NVMe", "SCSI", "SXP", "UART"}));

    const std::vector<std::string> expected = {
        "AIC",         "AICx8",     "E1",        "E1L_18mm",   "E1S_15mm", "E1S_9_5mm",  "E1_L_18mm",     "E1_L_9_5mm",
        "E1_S",        "E1_S_15mm", "E1_S_25mm", "E1_S_9_5mm", "E3_S",     "E3_S_7_5mm", "EDSFF_1U_Long", "EDSFF_3S",
        "EDSFF_Short", "M2",        "M_2",       "M_2_110mm",  "M_2_2080", "M_2_30mm",   "M_2_42mm",      "M_2_80mm",
        "Ruler",       "SFF",       "SFF_7mm",   "SiP",        "U_2",      "U_2_15mm",   "_2230",         "_2242",
        "_2280",       "_2_5",      "_2_5in",    "_7mm",       "x4_AIC",   "x8",         "x8_AIC"};
    std::vector<std::string> formFactors;
    for (std::string_view word : ps::formFactorWords) formFactors.emplace_back(word);
    EXPECT_EQ(formFactors, expected);
    EXPECT_EQ(ps::M_2, "M_2");
    EXPECT_EQ(ps::_2_5in, "_2_5in");
}

TEST(ProductStrings, AllTextsAreDifferent) {
    std::set<std::string> seen;
    auto add = [&](std::string_view text) {
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(seen.emplace(text).second) << text;
    };
    for (const auto& name : ps::familyCodeName) add(name);
    add(ps::Generic);
    for (const auto& name : ps::oemCustomer) add(name);
    for (std::string_view word : ps::protocolWords) add(word);
    for (std::string_view word : ps::formFactorWords) add(word);
    for (auto group : {std::span<const std::string_view>(ps::serialRuleCodeName),
                       std::span<const std::string_view>(ps::clientCodeName),
                       std::span<const std::string_view>(ps::clientProductCode),
                       std::span<const std::string_view>(ps::clientMarketingString)})
        for (std::string_view text : group) add(text);
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool isWord(std::string_view text) {
    if (text.empty() || !std::isupper(static_cast<unsigned char>(text.front()))) return false;
    for (char c : text.substr(1))
        if (!std::islower(static_cast<unsigned char>(c))) return false;
    return true;
}

TEST(ProductStrings, OemCustomersHaveTheirForms) {
    // Names that model numbers embed upper-cased: two of six letters, one of three.
    EXPECT_EQ(ps::oemCustomer[0].size(), 6u);
    EXPECT_EQ(ps::oemCustomer[1].size(), 6u);
    EXPECT_EQ(ps::oemCustomer[2].size(), 3u);
    EXPECT_EQ(ps::oemCustomer[22], "Pendar");
    for (std::size_t k = 0; k < 23; ++k) EXPECT_TRUE(isWord(ps::oemCustomer[k])) << ps::oemCustomer[k];
    // Customer C is matched by containment: two capitals that no other customer's name contains.
    const std::string_view c = ps::oemCustomer[23];
    ASSERT_EQ(c.size(), 2u);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c[0])) && std::isupper(static_cast<unsigned char>(c[1])));
    for (std::size_t k = 0; k < 23; ++k) EXPECT_EQ(upper(ps::oemCustomer[k]).find(upper(c)), std::string::npos) << k;
    EXPECT_EQ(upper(ps::Generic).find(upper(c)), std::string::npos);
}

TEST(ProductStrings, ExtrasHaveTheirCountsAndForms) {
    EXPECT_EQ(ps::serialRuleCodeName.size(), 15u);
    EXPECT_EQ(ps::clientCodeName.size(), 2u);
    EXPECT_EQ(ps::clientProductCode.size(), 2u);
    EXPECT_EQ(ps::clientMarketingString.size(), 2u);
    auto alnum = [](std::string_view text) {
        for (char ch : text)
            if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
        return !text.empty();
    };
    for (std::string_view n : ps::familyCodeName) EXPECT_TRUE(alnum(n)) << n;
    for (std::string_view n : ps::serialRuleCodeName) EXPECT_TRUE(alnum(n)) << n;
    for (std::string_view n : ps::clientCodeName) EXPECT_TRUE(alnum(n)) << n;
    for (std::string_view s : ps::clientMarketingString) EXPECT_EQ(s.rfind("Korvanta ", 0), 0u) << s;
    // Client detection keys on the vendor block's two-byte product field: a code of another length
    // or with other characters could never match.
    for (std::string_view code : ps::clientProductCode) {
        ASSERT_EQ(code.size(), 2u) << code;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(code[0])) &&
                    std::isupper(static_cast<unsigned char>(code[1])))
            << code;
    }
}

// The families whose code names the feature roles compare "Product" with: reference clock (084,
// 091), bridge (107, 111), OEM (079), the UUID manager's family A (003, 083) and family B / product
// type (017). Each name is contained in no other code name, so a role is never taken by another.
TEST(ProductStrings, RoleFamilyNamesAreContainedInNoOtherName) {
    std::vector<std::string> names;
    for (std::string_view n : ps::familyCodeName) names.push_back(upper(n));
    for (std::string_view n : ps::serialRuleCodeName) names.push_back(upper(n));
    for (std::string_view n : ps::clientCodeName) names.push_back(upper(n));
    for (int family : {84, 91, 107, 111, 79, 3, 83, 17}) {
        const std::string& role = names[std::size_t(family - 1)];
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i != std::size_t(family - 1)) {
                EXPECT_EQ(names[i].find(role), std::string::npos) << role << " in " << names[i];
            }
        }
    }
}

} // namespace
