#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifierTestSupport.h"
#include "TableTestSupport.h"
#include "zelt/connections/linux/connection_path/testsupport/LogCapture.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"

namespace {

using namespace zelt::features::product_identifiers::korvanta_ssd;
using namespace zelt::features::product_identifiers::korvanta_ssd::identifier_testing;
namespace support = zelt::features::product_identifiers::korvanta_ssd::model_tables::testing;
using zelt::core::Device;

// Positions 2-3 the product code, 12-14 the capacity code, 15 the form-factor code.
std::string serial(const std::string& productCode, const std::string& capacityCode, char formFactor) {
    return "SX" + productCode + "00112233" + capacityCode + std::string(1, formFactor) + "ZZ";
}

std::string codeOf(int rule) { return std::string(serial_rules::rules()[std::size_t(rule)].code); }

struct SerialCase {
    const char* name;
    std::string serialNumber;
    Expected expected;
    bool logged; // the three records of what was read
};

std::vector<SerialCase> serialCases() {
    const std::string rule1 = codeOf(0);
    const std::string rule2 = codeOf(2);
    const std::string rule3 = codeOf(3);
    const std::string rule8 = codeOf(8);
    const std::string rule13 = codeOf(13);
    const std::string kept = "Preset Family";
    return {
        {"17 characters",
         serial(rule3, "480", 'A').substr(0, 17),
         {{"Korvanta", absent}, {"ProductFamily", kept}},
         false},
        {"19 characters", serial(rule3, "480", 'A') + "9", {{"Korvanta", absent}, {"Product", absent}}, false},
        {"a code in no rule", serial("QQ", "480", 'A'), {{"Korvanta", absent}, {"Product", absent}}, true},
        {"a lower-case code", serial(support::lower(rule3), "480", 'A'), {{"Korvanta", absent}}, true},
        {"rule 1 with H",
         serial(rule1, "960", 'H'),
         {{"Korvanta", "true"},
          {"Product", std::string(ps::serialRuleCodeName[1])},
          {"ProductFamily", std::string(serial_rules::rules()[0].marketingString)},
          {"LSI", absent}},
         true},
        {"rule 1 with B",
         serial(rule1, "960", 'B'),
         {{"Korvanta", "true"}, {"Product", std::string(ps::serialRuleCodeName[0])}, {"ProductFamily", kept}},
         true},
        {"rule 1 with a lower-case h",
         serial(rule1, "960", 'h'),
         {{"Product", std::string(ps::serialRuleCodeName[0])}, {"ProductFamily", kept}},
         true},
        {"rule 2 keeps the marketing string",
         serial(rule2, "240", 'A'),
         {{"Product", std::string(ps::serialRuleCodeName[2])}, {"ProductFamily", kept}},
         true},
        {"rule 3 replaces it",
         serial(rule3, "240", 'A'),
         {{"Product", std::string(ps::serialRuleCodeName[3])},
          {"ProductFamily", std::string(serial_rules::rules()[3].marketingString)}},
         true},
        {"rule 8 sets LSI",
         serial(rule8, "240", 'A'),
         {{"LSI", "true"}, {"Product", std::string(ps::serialRuleCodeName[8])}},
         true},
        {"rule 13 names no product",
         serial(rule13, "240", 'A'),
         {{"Korvanta", "true"}, {"LSI", "true"}, {"Product", absent}, {"ProductFamily", kept}},
         true},
    };
}

TEST(SerialRules, LengthCodeAndFormFactor) {
    const ProductIdentifier identifier;
    for (const SerialCase& c : serialCases()) {
        SCOPED_TRACE(c.name);
        Device device;
        setText(device, attr::SerialNumber(), c.serialNumber);
        setText(device, attr::ProductFamily(), "Preset Family");
        zelt::testsupport::sg::LogCapture log;
        identifier.detectSerialNumber(device);
        const std::string records = log.text();

        expectValues(device, c.expected);
        const std::string prefix = "ProductIdentifier_KorvantaSSD(";
        EXPECT_NE(records.find("detectSerialNumber: Entering"), std::string::npos);
        if (c.logged) {
            const std::size_t id = records.find("detectSerialNumber: Product ID = " + c.serialNumber.substr(2, 2));
            const std::size_t capacity = records.find("detectSerialNumber: Capacity = " + c.serialNumber.substr(12, 3));
            const std::size_t form = records.find("detectSerialNumber: Form Factor = " + c.serialNumber.substr(15, 1));
            ASSERT_NE(id, std::string::npos) << records;
            EXPECT_LT(id, capacity);
            EXPECT_LT(capacity, form);
            EXPECT_NE(form, std::string::npos);
            EXPECT_NE(records.find(prefix), std::string::npos);
        } else {
            EXPECT_EQ(records.find("Product ID"), std::string::npos) << records;
        }
    }
}

TEST(SerialRules, CapacityCodeChangesNothing) {
    const ProductIdentifier identifier;
    for (int rule : {0, 3, 8}) {
        Device a, b;
        setText(a, attr::SerialNumber(), serial(codeOf(rule), "120", 'A'));
        setText(b, attr::SerialNumber(), serial(codeOf(rule), "7T6", 'A'));
        identifier.detectSerialNumber(a);
        identifier.detectSerialNumber(b);
        support::Values va = support::valuesOf(a), vb = support::valuesOf(b);
        va.erase("SerialNumber");
        vb.erase("SerialNumber");
        EXPECT_EQ(va, vb) << rule;
        EXPECT_TRUE(va.count("Product")) << rule;
    }
}

TEST(SerialRules, TheRuleTableHasItsShape) {
    const auto rules = serial_rules::rules();
    ASSERT_EQ(rules.size(), 16u);
    // Rule 1's two lines share a code; the first is chosen by A, H, K and T.
    EXPECT_EQ(rules[0].code, rules[1].code);
    EXPECT_EQ(rules[0].formFactors, "AHKT");
    std::set<std::string_view> codes, names, marketing;
    std::size_t lsi = 0;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const auto& rule = rules[i];
        ASSERT_EQ(rule.code.size(), 2u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(rule.code[0])) &&
                    std::isupper(static_cast<unsigned char>(rule.code[1])))
            << rule.code;
        if (i != 0) codes.insert(rule.code);
        if (!rule.codeName.empty()) names.insert(rule.codeName);
        if (!rule.marketingString.empty()) marketing.insert(rule.marketingString);
        lsi += rule.lsi;
    }
    EXPECT_EQ(codes.size(), 15u);
    EXPECT_EQ(names.size(), 15u);
    EXPECT_EQ(marketing.size(), 13u);
    EXPECT_EQ(lsi, 6u); // rules 8 to 13
    // The code names are the product strings' in order, rule 13 naming none.
    std::vector<std::string_view> inOrder;
    for (const auto& rule : rules)
        if (!rule.codeName.empty()) inOrder.push_back(rule.codeName);
    std::swap(inOrder[0], inOrder[1]); // the table lists R1b's line first
    EXPECT_EQ(inOrder, std::vector<std::string_view>(ps::serialRuleCodeName.begin(), ps::serialRuleCodeName.end()));
    // No serial product code is a client product code.
    for (auto client : ps::clientProductCode) EXPECT_FALSE(codes.count(client)) << client;
}

TEST(SerialRules, IdentifyKeepsTheProductFromBeforeTheRules) {
    // The rules' product is not what the family tests or the "Product = " record see.
    Device device;
    setText(device, attr::ModelNumber(), "UNLISTED DRIVE 9");
    setText(device, attr::SerialNumber(), serial(codeOf(3), "240", 'A'));
    zelt::testsupport::sg::LogCapture log;
    ProductIdentifier().identify(device);
    EXPECT_EQ(support::text(device, "Product"), std::string(ps::serialRuleCodeName[3]));
    EXPECT_TRUE(device.getAttributes().getBooleanAttribute(attr::Korvanta()));
    EXPECT_EQ(support::text(device, "ProductFamily"), std::string(serial_rules::rules()[3].marketingString));
    const std::string records = log.text();
    EXPECT_NE(records.find("identify: Product = \n"), std::string::npos) << records;
    EXPECT_NE(records.find("identify: Serial Number = " + serial(codeOf(3), "240", 'A')), std::string::npos);
    EXPECT_NE(records.find("identify: Entering"), std::string::npos);
    EXPECT_NE(records.find("identify: Exiting"), std::string::npos);
}

} // namespace
