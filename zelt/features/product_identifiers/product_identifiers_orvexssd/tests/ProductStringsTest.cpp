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
      "AIC", "AICx8", "E1", "E1L_18mm", "E1S_15mm", "E1S_9_5mm", "E1_L_18mm", "E1_L_9_5mm", "E1_S", "E1_S_15mm",
      "E1_S_25mm", "E1_S_9_5mm", "E3_S", "E3_S_7_5mm", "EDSFF_1U_Long", "EDSFF_3S", "EDSFF_Short", "M2", "M_2",
      "M_2_110mm", "M_2_2080", "M_2_30mm", "M_2_42mm", "M_2_80mm", "Ruler", "SFF", "SFF_7mm", "SiP", "U_2",
      "U_2_15mm", "_2230", "_2242", "_2280", "_2_5", "_2_5in", "_7mm", "x4_AIC", "x8", "x8_AIC"};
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
  for (auto group : {std::span<const std::string_view>(ps::serialRuleCodeName), std::span<const std::string_view>(ps::clientCodeName),
                     std::span<const std::string_view>(ps::clientProductCode), std::span<const std::string_view>(ps::clientMarketingString)})
    for (std::string_view text : group) add(text);
}

}  // namespace
