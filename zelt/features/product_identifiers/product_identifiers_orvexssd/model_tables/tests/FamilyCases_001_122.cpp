#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TableTestSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

// Families 001, 002, 003, 004, 006, 007, 008, 010, 011, 013, 014, 015, 017, 028, 030, 034, 035,
// 037, 042, 044, 050, 055, 056, 057, 061, 072, 075, 076, 077, 079, 083, 084, 085, 087, 091, 094,
// 098, 100, 101, 107, 109, 111, 114, 117, 118, 119 and 122: what each row writes, the forms of
// their model numbers, and how they behave among all 123 tables. Inputs come from the tables
// (the literals are invented placeholders); expectations are the families' descriptions.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {
namespace {

using testing::attributes;
using testing::deviceWith;
using testing::has;
using testing::literalsOf;
using testing::lower;
using testing::matchFunction;
using testing::rowOf;
using testing::selectedRow;
using testing::text;
using testing::upper;
using testing::valuesOf;
namespace ps = ProductStrings;
using Attributes = testing::Values;

// What a row writes, as the family descriptions give it. Marketing: 'K' "Korvanta SSD", 'P' the
// former parent's name and " ATA", 'a' / 'b' the family's own strings. OEM: "" none, "Generic",
// "Pendar", or "a" / "b" / "c" for distinct customers.
struct RowCase {
    int family, row;
    char marketing;
    const char* oem;
    const char* protocol;
    const char* formFactor;
    bool lsi = false;
    bool configId = false;
};

const RowCase rowCases[] = {
    {1, 1, 'a', "Generic", "SCSI", ""},
    {1, 2, 'a', "", "SCSI", ""},
    {2, 1, 'a', "Generic", "ATA", ""},
    {2, 2, 'a', "a", "ATA", ""},
    {2, 3, 'a', "b", "ATA", ""},
    {2, 4, 'a', "c", "ATA", ""},
    {2, 5, 'b', "Generic", "ATA", ""},
    {2, 6, 'b', "a", "ATA", ""},
    {2, 7, 'b', "b", "ATA", ""},
    {2, 8, 'b', "c", "ATA", ""},
    {3, 1, 'a', "Generic", "NVME", "E1_L_9_5mm"},
    {4, 1, 'a', "Generic", "ATA", "", true},
    {6, 1, 'a', "Generic", "ATA", "", true},
    {6, 2, 'a', "a", "ATA", "", true},
    {6, 3, 'a', "b", "ATA", "", true},
    {7, 1, 'a', "Generic", "ATA", ""},
    {7, 2, 'a', "a", "ATA", ""},
    {8, 1, 'K', "Generic", "NVMe", ""},
    {10, 1, 'K', "Generic", "ATA", ""},
    {11, 1, 'K', "", "NVME", ""},
    {11, 2, 'K', "Generic", "NVME", ""},
    {13, 1, 'K', "", "NVME", "EDSFF_3S"},
    {14, 1, 'K', "", "UART", ""},
    {14, 2, 'K', "Generic", "UART", "_2280"},
    {15, 1, 'a', "Generic", "ATA", ""},
    {17, 1, 'K', "Generic", "NVME", ""},
    {28, 1, 'a', "Generic", "ATA", ""},
    {28, 2, 'a', "a", "ATA", ""},
    {30, 1, 'a', "Generic", "NVME", ""},
    {34, 1, 'K', "Generic", "NVME", "U_2_15mm"},
    {34, 2, 'K', "", "NVME", "EDSFF_3S"},
    {35, 1, 'K', "Generic", "NVME", ""},
    {37, 1, 'K', "", "NVME", ""},
    {37, 2, 'K', "Generic", "NVME", "SFF_7mm"},
    {42, 1, 'K', "", "NVME", ""},
    {42, 2, 'K', "Generic", "NVME", ""},
    {44, 1, 'a', "Generic", "ATA", ""},
    {50, 1, 'a', "Generic", "ATA", ""},
    {55, 1, 'P', "Generic", "ATA", ""},
    {56, 1, 'K', "a", "NVME", "U_2_15mm"},
    {57, 1, 'K', "", "NVME", ""},
    {57, 2, 'K', "Generic", "NVME", ""},
    {61, 1, 'K', "Generic", "NVME", ""},
    {72, 1, 'a', "Generic", "ATA", ""},
    {72, 2, 'a', "a", "ATA", ""},
    {72, 3, 'a', "b", "ATA", ""},
    {75, 1, 'a', "Generic", "NVME", ""},
    {75, 2, 'b', "Generic", "NVME", ""},
    {76, 1, 'a', "Generic", "ATA", ""},
    {77, 1, 'a', "Generic", "NVME", "x8_AIC"},
    {77, 2, 'a', "a", "NVME", "x8_AIC"},
    {79, 1, 'a', "Generic", "NVME", "E1_L_9_5mm"},
    {79, 2, 'a', "Pendar", "NVME", "E1_L_9_5mm"},
    {83, 1, 'a', "Generic", "NVME", "E1_L_9_5mm"},
    {84, 1, 'a', "Generic", "NVME", "U_2_15mm"},
    {85, 1, 'K', "Generic", "NVMe", ""},
    {87, 1, 'a', "Generic", "ATA", ""},
    {91, 1, 'a', "Generic", "NVME", ""},
    {91, 2, 'a', "a", "NVME", "U_2_15mm"},
    {94, 1, 'a', "", "NVME", ""},
    {94, 2, 'a', "Generic", "NVME", "x4_AIC"},
    {94, 3, 'a', "a", "NVME", ""},
    {98, 1, 'K', "", "NVME", ""},
    {98, 2, 'K', "a", "NVME", "U_2_15mm"},
    {98, 3, 'K', "b", "NVME", "E1S_9_5mm"},
    {100, 1, 'a', "Generic", "ATA", ""},
    {101, 1, 'a', "Generic", "ATA", ""},
    {101, 2, 'a', "a", "ATA", ""},
    {101, 3, 'a', "b", "ATA", ""},
    {107, 1, 'K', "Generic", "NVME", "U_2_15mm"},
    {109, 1, 'a', "Generic", "NVME", "M_2", false, true},
    {109, 2, 'a', "Generic", "NVME", "M_2", false, true},
    {111, 1, 'K', "", "NVME", ""},
    {111, 2, 'K', "Generic", "NVME", "U_2_15mm"},
    {114, 1, 'K', "Generic", "ATA", "M_2"},
    {117, 1, 'a', "Generic", "ATA", ""},
    {118, 1, 'a', "Generic", "NVME", "M_2", false, true},
    {118, 2, 'a', "Generic", "NVME", "M_2", false, true},
    {119, 1, 'a', "Generic", "ATA", ""},
    {122, 1, 'K', "Generic", "NVME", ""},
};

constexpr std::array<int, 47> families = {1,  2,  3,  4,  6,  7,   8,   10,  11,  13,  14,  15,  17,  28,  30, 34,
                                          35, 37, 42, 44, 50, 55,  56,  57,  61,  72,  75,  76,  77,  79,  83, 84,
                                          85, 87, 91, 94, 98, 100, 101, 107, 109, 111, 114, 117, 118, 119, 122};

// Every other letter in lower case: "ORVEX AB1C" -> "oRvEx aB1C".
std::string mixed(std::string_view s) {
    std::string out(s);
    bool low = true;
    for (char& c : out)
        if (std::isalpha(static_cast<unsigned char>(c))) {
            if (low) c = char(std::tolower(static_cast<unsigned char>(c)));
            low = !low;
        }
    return out;
}

bool isCustomer(std::string_view name) {
    return std::find(ps::oemCustomer.begin(), ps::oemCustomer.end(), name) != ps::oemCustomer.end();
}

const model_tables::Test& testOf(int family, int row, std::size_t index) {
    const Family& table = model_tables::family(family);
    return table.tests[rowOf(family, row).firstTest + index];
}

std::vector<std::string> literals(int family, int row) {
    std::vector<std::string> out;
    for (std::string_view l : literalsOf(family, row)) out.emplace_back(l);
    return out;
}

// --- What each row writes ----------------------------------------------------------------------

TEST(FamilyCases001To122, EveryRowHasTheColumnsItsFamilyDescribes) {
    std::set<int> described;
    for (const RowCase& c : rowCases) described.insert(c.family);
    EXPECT_EQ(described, std::set<int>(families.begin(), families.end()));
    for (int f : families) {
        int rows = 0;
        for (const RowCase& c : rowCases) rows += c.family == f;
        EXPECT_EQ(std::size_t(rows), model_tables::family(f).rows.size()) << "family " << f;
    }

    // Per family: which text each marketing and OEM label stands for.
    std::map<std::pair<int, std::string>, std::string> labelText;
    for (const RowCase& c : rowCases) {
        SCOPED_TRACE("family " + std::to_string(c.family) + " row " + std::to_string(c.row));
        const Row& row = rowOf(c.family, c.row);
        for (std::size_t t = 0; t < row.testCount; ++t) {
            const model_tables::Test& test = testOf(c.family, c.row, t);
            SCOPED_TRACE(std::string(test.literal));
            // A drive built from the test: its literal in lower case, a prefix followed by more.
            const std::string model = test.kind == Kind::Prefix ? lower(test.literal) + "x" : lower(test.literal);
            zelt::core::Device device = deviceWith(model);
            matchFunction(c.family)(device);
            const Attributes got = valuesOf(device);

            Attributes expected{{"ModelNumber", model},
                                {"Korvanta", "true"},
                                {"Product", std::string(ps::familyCodeName[std::size_t(c.family - 1)])},
                                {"ProductProtocol", c.protocol}};
            const std::string marketing = got.count("ProductFamily") ? got.at("ProductFamily") : "";
            switch (c.marketing) {
            case 'K':
                expected["ProductFamily"] = "Korvanta SSD";
                break;
            case 'P':
                expected["ProductFamily"] = "Orvex ATA";
                break;
            default:
                EXPECT_NE(marketing, "Korvanta SSD");
                EXPECT_FALSE(marketing.empty());
                expected["ProductFamily"] = marketing;
                auto [at, fresh] = labelText.emplace(std::pair(c.family, std::string("pf") + c.marketing), marketing);
                EXPECT_EQ(at->second, marketing) << "one marketing label, one text";
            }
            const std::string oem = c.oem;
            if (oem == "Generic" || oem == "Pendar") {
                expected["OEM"] = oem;
            } else if (!oem.empty()) {
                const std::string name = got.count("OEM") ? got.at("OEM") : "";
                EXPECT_TRUE(isCustomer(name)) << name;
                EXPECT_NE(name, "Generic");
                EXPECT_NE(name, "Pendar");
                expected["OEM"] = name;
                auto [at, fresh] = labelText.emplace(std::pair(c.family, "oem" + oem), name);
                EXPECT_EQ(at->second, name) << "one OEM label, one customer";
            }
            if (c.configId) expected["ConfigID"] = std::string(row.configId);
            if (c.lsi) expected["LSI"] = "true";
            if (*c.formFactor) expected["FormFactor"] = c.formFactor;
            EXPECT_EQ(got, expected);
        }
    }
    // Different labels of one family stand for different texts.
    for (auto a = labelText.begin(); a != labelText.end(); ++a)
        for (auto b = std::next(a); b != labelText.end(); ++b)
            if (a->first.first == b->first.first && a->first.second.substr(0, 2) == b->first.second.substr(0, 2)) {
                EXPECT_NE(a->second, b->second)
                    << "family " << a->first.first << ": " << a->first.second << " and " << b->first.second;
            }
}

// Case and blanks: lower and mixed case spell the same model number; a trailing blank makes
// another one. matchAll reaches the same row as the family alone: no other table claims these
// drives (family 098 row 3 aside, which 046 tests too and 098 overrides entirely).
TEST(FamilyCases001To122, CaseIsIgnoredButATrailingBlankCounts) {
    for (const RowCase& c : rowCases) {
        for (std::size_t t = 0; t < rowOf(c.family, c.row).testCount; ++t) {
            const model_tables::Test& test = testOf(c.family, c.row, t);
            SCOPED_TRACE("family " + std::to_string(c.family) + " row " + std::to_string(c.row) + ": " +
                         std::string(test.literal));
            const std::string tail = test.kind == Kind::Prefix ? "7ab c" : "";
            for (const std::string& model : {lower(test.literal) + tail, mixed(test.literal) + tail}) {
                zelt::core::Device alone = deviceWith(model);
                EXPECT_EQ(selectedRow(c.family, alone), c.row);
                matchFunction(c.family)(alone);
                zelt::core::Device all = deviceWith(model);
                ProductTables::matchAll(all);
                EXPECT_EQ(valuesOf(all), valuesOf(alone));
            }
            if (test.kind != Kind::Prefix) {
                zelt::core::Device blank = deviceWith(std::string(test.literal) + " ");
                EXPECT_EQ(selectedRow(c.family, blank), 0);
                ProductTables::matchAll(blank);
                EXPECT_FALSE(has(blank, "Korvanta"));
            }
        }
    }
}

TEST(FamilyCases001To122, MatchAllTwiceEqualsOnce) {
    for (const RowCase& c : rowCases) {
        for (const std::string& literal : literals(c.family, c.row)) {
            const std::string model = testOf(c.family, c.row, 0).kind == Kind::Prefix ? literal + "X" : literal;
            zelt::core::Device once = deviceWith(model, "S3RIAL", "FW01");
            zelt::core::Device twice = deviceWith(model, "S3RIAL", "FW01");
            ProductTables::matchAll(once);
            ProductTables::matchAll(twice);
            ProductTables::matchAll(twice);
            EXPECT_EQ(valuesOf(once), valuesOf(twice)) << literal;
            break; // one drive per row
        }
    }
}

// --- Drives no row of these families recognises ---------------------------------------------------

TEST(FamilyCases001To122, AbsentOrEmptyModelWritesNothing) {
    zelt::core::Device absent;
    absent.addAttribute(zelt::core::Attribute(zelt::core::attributes::SerialNumber(), std::string("S3RIAL")));
    absent.addAttribute(zelt::core::Attribute(zelt::core::attributes::Firmware(), std::string("FW01")));
    zelt::core::Device empty = deviceWith("", "S3RIAL", "FW01");
    zelt::core::Device noValue; // a model attribute whose value holds no byte at all
    noValue.addAttribute(zelt::core::Attribute(zelt::core::attributes::ModelNumber().getName(),
                                               zelt::core::attributes::ModelNumber().getDisplayName(),
                                               zelt::core::Attribute::stringType()));
    for (zelt::core::Device* device : {&absent, &empty, &noValue}) {
        const Attributes before = valuesOf(*device);
        for (int f : families) {
            EXPECT_EQ(selectedRow(f, *device), 0) << "family " << f;
            matchFunction(f)(*device);
        }
        EXPECT_EQ(valuesOf(*device), before);
    }
    zelt::core::Device bare;
    ProductTables::matchAll(bare);
    EXPECT_TRUE(attributes(bare).empty());
    zelt::core::Device emptyOnly = deviceWith("");
    ProductTables::matchAll(emptyOnly);
    EXPECT_EQ(attributes(emptyOnly), attributes(deviceWith("")));
}

TEST(FamilyCases001To122, AnUnrecognisedDriveKeepsEveryAttribute) {
    const std::string stem = std::string(literalsOf(1, 1).front());
    const std::string someExact = std::string(literalsOf(3, 1).front());
    const struct {
        const char* what;
        std::string model, serial, firmware;
    } cases[] = {
        {"an emulated NVMe drive", "QEMU NVMe Ctrl", "deadbeef", "7.2.22"},
        {"an emulated ATA drive", "QEMU HARDDISK", "QM00001", "2.5+"},
        {"a test SATA drive", "TESTSATA-SSD", "", ""},
        {"family 001's stem without its last character", stem.substr(0, 13), "", ""},
        {"a model number with a leading blank", " " + someExact, "", ""},
        {"a model number one character short", someExact.substr(0, someExact.size() - 1), "", ""},
        {"the brand words alone", "KORVANTA ", "", ""},
        {"the former parent's word alone", "ORVEX", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zelt::core::Device device = deviceWith(c.model, c.serial, c.firmware, false);
        device.setStringAttribute(zelt::core::attributes::OEM(), "Preset");
        const auto before = attributes(device);
        for (int f : families) EXPECT_EQ(selectedRow(f, device), 0) << "family " << f;
        ProductTables::matchAll(device);
        EXPECT_EQ(attributes(device), before);
        EXPECT_FALSE(has(device, "Korvanta"));
    }
}

// --- Family 001: stems and the row without an OEM ---------------------------------------------

TEST(FamilyCases001To122, Family001StemsMatchLongerModelNumbersOnly) {
    const Family& table = model_tables::family(1);
    std::vector<std::string> stems, exacts;
    for (std::size_t i = 0; i < table.tests.size(); ++i)
        (table.tests[i].kind == Kind::Prefix ? stems : exacts).emplace_back(table.tests[i].literal);
    ASSERT_EQ(stems.size(), 34u);
    ASSERT_EQ(exacts.size(), 7u);
    // Row 1: 19 stems, 1 model number, 15 stems, 5 model numbers.
    const Row& first = rowOf(1, 1);
    ASSERT_EQ(first.testCount, 40);
    for (std::size_t t = 0; t < 40; ++t)
        EXPECT_EQ(testOf(1, 1, t).kind, (t < 19 || (t >= 20 && t < 35)) ? Kind::Prefix : Kind::Exact) << t;
    for (const std::string& exact : exacts) EXPECT_EQ(exact.size(), 15u) << exact; // a full model number
    for (const std::string& s : stems) {
        SCOPED_TRACE(s);
        ASSERT_EQ(s.size(), 14u);
        for (const std::string& model : {s + "A", lower(s) + "b", lower(s) + "9xyz", s + " 1"})
            EXPECT_EQ(selectedRow(1, deviceWith(model)), 1) << model;
        EXPECT_EQ(selectedRow(1, deviceWith(s)), 1); // the stem itself begins with the stem
        zelt::core::Device shorter = deviceWith(s.substr(0, 13));
        EXPECT_EQ(selectedRow(1, shorter), 0);
        ProductTables::matchAll(shorter);
        EXPECT_FALSE(has(shorter, "Korvanta"));
        // A stem begins none of the family's full model numbers, so row 2 stays reachable.
        for (const std::string& exact : exacts) EXPECT_NE(exact.rfind(s, 0), 0u) << exact;
    }
}

TEST(FamilyCases001To122, Family001Row2LeavesOemAsItWas) {
    const std::string model = std::string(literalsOf(1, 2).front());
    zelt::core::Device fresh = deviceWith(model);
    ProductTables::matchAll(fresh);
    EXPECT_EQ(text(fresh, "Product"), ps::familyCodeName[0]);
    EXPECT_FALSE(has(fresh, "OEM"));

    zelt::core::Device preset = deviceWith(model);
    preset.setStringAttribute(zelt::core::attributes::OEM(), "Preset");
    ProductTables::matchAll(preset);
    EXPECT_EQ(text(preset, "OEM"), "Preset");
    EXPECT_EQ(text(preset, "ProductProtocol"), "SCSI");

    zelt::core::Device rowOne = deviceWith(std::string(literalsOf(1, 1)[19]));
    rowOne.setStringAttribute(zelt::core::attributes::OEM(), "Preset");
    ProductTables::matchAll(rowOne);
    EXPECT_EQ(text(rowOne, "OEM"), "Generic");
}

// --- Suffix letters that select an OEM --------------------------------------------------------

// Rows `suffixed` test model numbers of row `base` with one letter appended; the letter selects
// the row's OEM. Returns letter -> OEM over those rows.
std::map<char, std::string> suffixLetters(int family, int base, std::initializer_list<int> suffixed) {
    const std::vector<std::string> bases = literals(family, base);
    std::map<char, std::string> oemOf;
    for (int r : suffixed) {
        SCOPED_TRACE("family " + std::to_string(family) + " row " + std::to_string(r));
        const std::string oem(rowOf(family, r).oem);
        for (const std::string& literal : literals(family, r)) {
            const std::string stem = literal.substr(0, literal.size() - 1);
            EXPECT_NE(std::find(bases.begin(), bases.end(), stem), bases.end()) << literal;
            const char letter = literal.back();
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(letter))) << literal;
            auto [at, fresh] = oemOf.emplace(letter, oem);
            EXPECT_EQ(at->second, oem) << "letter " << letter << " selects one OEM";
            zelt::core::Device device = deviceWith(literal);
            ProductTables::matchAll(device);
            EXPECT_EQ(text(device, "OEM"), oem);
            zelt::core::Device bare = deviceWith(stem);
            ProductTables::matchAll(bare);
            EXPECT_EQ(text(bare, "OEM"), "Generic");
        }
    }
    return oemOf;
}

TEST(FamilyCases001To122, SuffixLettersSelectTheOem) {
    // 002: two series; the same three letters select the same three OEMs in both.
    const auto series1 = suffixLetters(2, 1, {2, 3, 4});
    const auto series5 = suffixLetters(2, 5, {6, 7, 8});
    EXPECT_EQ(series1.size(), 3u);
    EXPECT_EQ(series1, series5);
    EXPECT_EQ(literals(2, 2).size() + literals(2, 3).size() + literals(2, 4).size(), 12u);

    // 006: rows 2 and 3 test all six of row 1's model numbers, each with its letter.
    const auto six = suffixLetters(6, 1, {2, 3});
    EXPECT_EQ(six.size(), 2u);
    for (int r : {2, 3}) EXPECT_EQ(literals(6, r).size(), literals(6, 1).size());

    // 007 row 2: one of row 1's with the letter that selects the same customer in 006.
    const auto seven = suffixLetters(7, 1, {2});
    ASSERT_EQ(seven.size(), 1u);
    ASSERT_TRUE(six.count(seven.begin()->first));
    EXPECT_EQ(six.at(seven.begin()->first), seven.begin()->second);
    EXPECT_EQ(rowOf(6, 2).oem, rowOf(7, 2).oem);

    // 072: rows 2 and 3 test row 1's two model numbers, each with its letter.
    EXPECT_EQ(suffixLetters(72, 1, {2, 3}).size(), 2u);
}

// --- Forms of the model numbers -----------------------------------------------------------------

bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

std::string code(int family) { return upper(ps::familyCodeName[std::size_t(family - 1)]); }

std::size_t countIf(const std::vector<std::string>& all, auto predicate) {
    return std::size_t(std::count_if(all.begin(), all.end(), predicate));
}

TEST(FamilyCases001To122, BrandWordsAndDerivedModelNumbers) {
    auto korvanta = [](const std::string& s) { return startsWith(s, "KORVANTA "); };
    auto orvex = [](const std::string& s) { return startsWith(s, "ORVEX "); };
    for (int f : {3, 83}) {
        const auto all = literals(f, 1);
        EXPECT_EQ(countIf(all, korvanta), all.size()) << f;
    }
    EXPECT_EQ(countIf(literals(4, 1), orvex), 4u);

    // 010: one controller name with a tag in braces, fifteen under the former parent's name.
    const auto ten = literals(10, 1);
    EXPECT_EQ(countIf(ten, orvex), 15u);
    EXPECT_EQ(
        countIf(ten, [](const std::string& s) { return std::regex_match(s, std::regex("[A-Z0-9]+ \\{[0-9A-F]+\\}")); }),
        1u);

    // 011 and 057: the first row's model strings are the second row's with further words.
    for (int f : {11, 57}) {
        const std::string base = literals(f, 2).front();
        for (const std::string& s : literals(f, 1))
            EXPECT_TRUE(startsWith(s, base + " ") && s.size() > base.size() + 1) << s;
    }
    EXPECT_EQ(literals(57, 1).front().find(' ', literals(57, 2).front().size() + 1), std::string::npos);

    // 028 row 2: no firm prefix; row 1 has one.
    for (const std::string& s : literals(28, 1)) EXPECT_TRUE(orvex(s) || korvanta(s)) << s;
    for (const std::string& s : literals(28, 2)) EXPECT_FALSE(orvex(s) || korvanta(s)) << s;

    // 077 row 2: a row-1 number with a letter, the same without the firm prefix, and two OEM part
    // numbers of seven digits, ":" and the OEM's model string.
    const auto card = literals(77, 1);
    const auto oem77 = literals(77, 2);
    ASSERT_EQ(oem77.size(), 4u);
    EXPECT_NE(std::find(card.begin(), card.end(), oem77[0].substr(0, oem77[0].size() - 1)), card.end());
    ASSERT_TRUE(korvanta(oem77[0]));
    EXPECT_EQ(oem77[1], oem77[0].substr(9));
    for (int i : {2, 3}) EXPECT_TRUE(std::regex_match(oem77[i], std::regex("[0-9]{7}:[A-Z0-9].*"))) << oem77[i];

    // 079 row 2: three of row 1's part numbers with a two-letter suffix.
    const auto e1l = literals(79, 1);
    for (const std::string& s : literals(79, 2)) {
        EXPECT_NE(std::find(e1l.begin(), e1l.end(), s.substr(0, s.size() - 2)), e1l.end()) << s;
        EXPECT_TRUE(std::regex_match(s.substr(s.size() - 2), std::regex("[A-Z]{2}"))) << s;
    }

    // 085: three numbers, each bare and with "KORVANTA " in front.
    const auto pairs = literals(85, 1);
    ASSERT_EQ(pairs.size(), 6u);
    for (std::size_t i = 0; i < 6; i += 2) EXPECT_EQ(pairs[i + 1], "KORVANTA " + pairs[i]);

    // 101 row 3: three part numbers, each with and without "ORVEX " in front.
    const auto three = literals(101, 3);
    ASSERT_EQ(three.size(), 6u);
    for (std::size_t i = 0; i < 6; i += 2) EXPECT_EQ(three[i], "ORVEX " + three[i + 1]);

    // 107: every number under the maker's name, ten of them also under the former parent's.
    const auto bridge = literals(107, 1);
    EXPECT_EQ(countIf(bridge, korvanta), 17u);
    EXPECT_EQ(countIf(bridge, orvex), 10u);
    for (const std::string& s : bridge)
        if (orvex(s)) {
            EXPECT_NE(std::find(bridge.begin(), bridge.end(), "KORVANTA " + s.substr(6)), bridge.end()) << s;
        }

    // 122: nine bare, the same nine with "KORVANTA ", three naming the former parent.
    const auto last = literals(122, 1);
    ASSERT_EQ(last.size(), 21u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_FALSE(korvanta(last[i]) || orvex(last[i])) << last[i];
        EXPECT_EQ(last[9 + i], "KORVANTA " + last[i]);
    }
    for (std::size_t i = 18; i < 21; ++i) EXPECT_TRUE(orvex(last[i])) << last[i];

    // 035: one five-character development string.
    ASSERT_EQ(literals(35, 1).size(), 1u);
    EXPECT_EQ(literals(35, 1).front().size(), 5u);
}

// A drive reports its model number in a 40-character field (ATA and NVMe identify data alike), so
// a longer literal could never be matched.
TEST(FamilyCases001To122, EveryModelNumberFitsTheIdentifyField) {
    for (const RowCase& c : rowCases)
        for (const std::string& literal : literals(c.family, c.row)) EXPECT_LE(literal.size(), 40u) << literal;
}

TEST(FamilyCases001To122, CodeNameModelStrings) {
    auto begins = [](int f, const std::string& s) { return startsWith(s, code(f) + " "); };
    // 017: two engineering names built from the code name.
    EXPECT_EQ(countIf(literals(17, 1), [&](const std::string& s) { return begins(17, s); }), 2u);
    // 030: three model strings are the code name, one of them followed by " BOOTLOADER".
    const auto thirty = literals(30, 1);
    EXPECT_EQ(countIf(thirty, [&](const std::string& s) { return startsWith(s, code(30)); }), 3u);
    EXPECT_EQ(std::count(thirty.begin(), thirty.end(), code(30)), 1);
    EXPECT_EQ(std::count(thirty.begin(), thirty.end(), code(30) + " BOOTLOADER"), 1);
    // 037 and 042 row 1: the code name with further words.
    for (int f : {37, 42})
        for (const std::string& s : literals(f, 1)) EXPECT_TRUE(begins(f, s)) << s;
    // 087 and 100: one model string is the code name followed by " BOOTLOADER".
    for (int f : {87, 100}) {
        const auto all = literals(f, 1);
        EXPECT_EQ(std::count(all.begin(), all.end(), code(f) + " BOOTLOADER"), 1) << f;
    }
    // Such a drive is its family's.
    zelt::core::Device loader = deviceWith(lower(code(87) + " BOOTLOADER"));
    ProductTables::matchAll(loader);
    EXPECT_EQ(text(loader, "Product"), ps::familyCodeName[86]);
}

// --- ConfigIDs, prefixes ------------------------------------------------------------------------

TEST(FamilyCases001To122, Families109And118WriteTheirConfigIdsAsWritten) {
    for (int f : {109, 118}) {
        std::string code;
        for (int r : {1, 2}) {
            SCOPED_TRACE("family " + std::to_string(f) + " row " + std::to_string(r));
            const std::string config(rowOf(f, r).configId);
            ASSERT_EQ(config.size(), 8u);
            EXPECT_EQ(config.substr(4), r == 1 ? "_256" : "_128");
            if (code.empty()) code = config.substr(0, 4);
            EXPECT_EQ(config.substr(0, 4), code) << "one code per family";
            // The row's part number names its capacity too.
            EXPECT_NE(literals(f, r).front().find(r == 1 ? "256" : "128"), std::string::npos);
            zelt::core::Device device = deviceWith(lower(literals(f, r).front()));
            ProductTables::matchAll(device);
            EXPECT_EQ(text(device, "ConfigID"), config);
        }
        if (f == 118) {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(code[0]))) << code;
        }
    }
    EXPECT_NE(rowOf(109, 1).configId.substr(0, 4), rowOf(118, 1).configId.substr(0, 4));
}

TEST(FamilyCases001To122, Family117TriesItsSecondPrefixWhenTheFirstFails) {
    const auto both = literals(117, 1);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_FALSE(startsWith(both[1], both[0]));
    EXPECT_FALSE(startsWith(both[0], both[1]));
    for (const std::string& p : both) {
        zelt::core::Device device = deviceWith(lower(p) + "-256");
        ProductTables::matchAll(device);
        EXPECT_EQ(text(device, "Product"), ps::familyCodeName[116]) << p;
        EXPECT_EQ(selectedRow(117, deviceWith(p.substr(0, p.size() - 1))), 0) << p;
    }
}

// --- Families that play roles elsewhere ----------------------------------------------------------

// The identify rendering compares "Product" with the code names of these families, and "OEM"
// with family 079's row-2 customer; each is an NVMe family here.
TEST(FamilyCases001To122, RoleFamiliesIdentifyTheirDrives) {
    for (int f : {84, 91, 107, 111, 79, 3, 83, 17}) {
        for (std::size_t r = 1; r <= model_tables::family(f).rows.size(); ++r) {
            zelt::core::Device device = deviceWith(literals(f, int(r)).front());
            ProductTables::matchAll(device);
            EXPECT_EQ(text(device, "Product"), ps::familyCodeName[std::size_t(f - 1)]) << f;
            EXPECT_EQ(text(device, "ProductProtocol"), "NVME") << f;
        }
    }
    for (const std::string& model : literals(79, 2)) {
        zelt::core::Device device = deviceWith(model);
        ProductTables::matchAll(device);
        EXPECT_EQ(text(device, "OEM"), "Pendar");
        EXPECT_EQ(text(device, "OEM"), ps::oemCustomer[22]);
    }
}

// --- The model number that 046 and 098 both test ---------------------------------------------------

TEST(FamilyCases001To122, Family098OverridesFamily046ForTheirSharedModelNumber) {
    const std::string model(shared::f046_098);
    ASSERT_EQ(literalsOf(98, 3), std::vector<std::string_view>{shared::f046_098});
    zelt::core::Device device = deviceWith(model);
    ProductTables::matchAll(device);
    const Row& last = rowOf(98, 3);
    EXPECT_EQ(valuesOf(device), (Attributes{{"ModelNumber", model},
                                            {"Korvanta", "true"},
                                            {"Product", std::string(ps::familyCodeName[97])},
                                            {"ProductFamily", "Korvanta SSD"},
                                            {"OEM", std::string(last.oem)},
                                            {"ProductProtocol", "NVME"},
                                            {"FormFactor", "E1S_9_5mm"}}));
    zelt::core::Device early = deviceWith(model);
    ProductTables::matchFamily046(early);
    ASSERT_NE(selectedRow(46, early), 0u) << "family 046 selects no row for the shared model number";
    EXPECT_EQ(text(early, "FormFactor"), "E1L_18mm");
    EXPECT_NE(text(early, "OEM"), text(device, "OEM"));
}

} // namespace
} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
