#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TableTestSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/SharedLiterals.h"

// Families 048 to 078: the model number alone decides (firmware and serial never do); each case
// takes its input from the tables by role ("row 32's model number", "a Generic entry of row 4
// with the customer's mark") and expects what the family's description states: the row, the
// OEM it writes, the columns it writes and the ones it leaves as they were.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {
namespace {

using testing::attributes;
using testing::blankRunResized;
using testing::deviceWith;
using testing::lastLiteral;
using testing::literal;
using testing::literalsOf;
using testing::lower;
using testing::matchFunction;
using testing::mixedCase;
using testing::rowOf;
using testing::selectedRow;
using testing::Values;
using testing::valuesOf;
namespace attr = zelt::core::attributes;
namespace ps = ProductStrings;

constexpr int families[] = {48, 49, 51, 52, 53, 54, 58, 59, 60, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 73, 74, 78};

// ---- inputs taken from the tables -------------------------------------------------------

int rowCount(int number) { return int(family(number).rows.size()); }

bool begins(std::string_view s, std::string_view head) {
    return s.size() >= head.size() && s.substr(0, head.size()) == head;
}

// The first entry of a row with a run of at least `blanks` blanks inside.
std::string entryWithRun(int number, int row, std::size_t blanks = 2) {
    for (std::string_view s : literalsOf(number, row))
        if (s.find(std::string(blanks, ' ')) != std::string_view::npos) return std::string(s);
    throw std::logic_error("no entry with a run of blanks");
}

// An entry of `row` that begins with an entry of `shorterRow` (the pair of a Generic entry and
// a customer's longer form).
std::pair<std::string, std::string> longerForm(int number, int row, int shorterRow) {
    for (std::string_view shorter : literalsOf(number, shorterRow))
        for (std::string_view longer : literalsOf(number, row))
            if (longer.size() > shorter.size() && begins(longer, shorter))
                return {std::string(shorter), std::string(longer)};
    throw std::logic_error("no entry of the row begins with one of the other row's");
}

// ---- expectations -------------------------------------------------------------------------

enum class Oem { Generic, Customer, Kept };

// What a row writes beyond "Korvanta", "Product" and "ProductFamily" (always written).
struct Writes {
    std::string_view protocol;
    Oem oem = Oem::Generic;
    bool configId = false;
    bool lsi = false;
    std::string_view formFactor = {}; // the word written; empty: the earlier value stays
};

Writes writes(std::string_view protocol, Oem oem, bool configId = false, bool lsi = false,
              std::string_view formFactor = {}) {
    return Writes{protocol, oem, configId, lsi, formFactor};
}

// Columns an earlier family may have written, with values no row of these tables writes.
void writeEarlierValues(zelt::core::Device& device) {
    device.setStringAttribute(attr::Product(), "EarlierProduct");
    device.setStringAttribute(attr::ProductFamily(), "Earlier Marketing");
    device.setStringAttribute(attr::OEM(), "EarlierOem");
    device.setStringAttribute(attr::ConfigID(), "EarlierConfig");
    device.setStringAttribute(attr::FormFactor(), "EarlierForm");
    device.setStringAttribute(attr::ProductProtocol(), "SXP");
    device.getAttributes().setBooleanAttribute(attr::LSI(), false);
    device.getAttributes().setBooleanAttribute(attr::Korvanta(), false);
}

// The expected attributes after `row` of the family (0: none) ran on a device that held `before`.
Values after(int number, int row, const Writes& w, Values before) {
    if (row == 0) return before;
    const Row& r = rowOf(number, row);
    before["Korvanta"] = "true";
    before["Product"] = std::string(ps::familyCodeName[std::size_t(number - 1)]);
    before["ProductFamily"] = std::string(r.productFamily);
    if (w.oem == Oem::Generic) before["OEM"] = std::string(ps::Generic);
    if (w.oem == Oem::Customer) {
        EXPECT_TRUE(!r.oem.empty() && r.oem != ps::Generic) << "row " << row << " names no customer";
        before["OEM"] = std::string(r.oem);
    }
    if (w.configId) {
        EXPECT_FALSE(r.configId.empty()) << "row " << row << " has no ConfigID";
        before["ConfigID"] = std::string(r.configId);
    }
    if (w.lsi) before["LSI"] = "true";
    before["ProductProtocol"] = std::string(w.protocol);
    if (!w.formFactor.empty()) before["FormFactor"] = std::string(w.formFactor);
    return before;
}

struct Case {
    std::string what;
    int family;
    std::string model;
    int row; // 0: no row of the family
    Writes writes;
};

// Each case on a bare device and on one with earlier values, each time with no serial and
// firmware, with ordinary ones and with another row's entry as both: the serial and the firmware
// never change the outcome. A case that selects no row also leaves the whole catalogue silent.
void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("family " + std::to_string(c.family) + ": " + c.what + " [" + c.model + "]");
        const std::string other = lastLiteral(c.family, c.row == rowCount(c.family) ? 1 : rowCount(c.family));
        const std::pair<std::string, std::string> subjects[] = {
            {"", ""}, {"S0MESERIAL12", "FW1.0"}, {other, lower(other)}};
        for (const auto& [serial, firmware] : subjects) {
            for (bool earlier : {false, true}) {
                zelt::core::Device device = deviceWith(c.model, serial, firmware);
                if (earlier) writeEarlierValues(device);
                EXPECT_EQ(selectedRow(c.family, device), c.row)
                    << "serial " << serial << (earlier ? ", earlier values" : "");
                const Values expected = after(c.family, c.row, c.writes, valuesOf(device));
                matchFunction(c.family)(device);
                EXPECT_EQ(valuesOf(device), expected) << "serial " << serial << (earlier ? ", earlier values" : "");
            }
        }
        if (c.row == 0) {
            zelt::core::Device device = deviceWith(c.model);
            const Values before = valuesOf(device);
            ProductTables::matchAll(device);
            EXPECT_EQ(valuesOf(device), before) << "some family recognised it";
        }
    }
}

const std::string_view ATA = ps::ATA, NVME = ps::NVME;

// The whole-text rules every family keeps, on one entry: lower and mixed case select its row,
// a leading or trailing blank, one character less or more select nothing.
void addTextRules(std::vector<Case>& cases, int number, int row, std::size_t index, const Writes& w) {
    const std::string s = literal(number, row, index);
    const std::string where = "row " + std::to_string(row) + " entry " + std::to_string(index + 1);
    cases.push_back({where + " in lower case", number, lower(s), row, w});
    cases.push_back({where + " in mixed case", number, mixedCase(s), row, w});
    cases.push_back({where + " with a trailing blank", number, s + " ", 0, {}});
    cases.push_back({where + " with a leading blank", number, " " + s, 0, {}});
    cases.push_back({where + " with a trailing NUL", number, s + std::string(1, '\0'), 0, {}});
    cases.push_back({where + " one character more", number, s + "7", 0, {}});
}

// ---- families 048 to 053 -------------------------------------------------------------------

TEST(FamilyCases048To078, Families048To053) {
    std::vector<Case> cases;
    for (int row = 1; row <= 8; ++row) // 048: LSI and a ConfigID; FormFactor kept
        cases.push_back({"row " + std::to_string(row), 48, literal(48, row), row,
                         writes(ATA, row <= 2 ? Oem::Generic : Oem::Customer, true, true)});
    for (int row = 1; row <= 9; ++row) // 049: FormFactor replaced, LSI kept
        cases.push_back({"row " + std::to_string(row), 49, lower(literal(49, row)), row,
                         writes(ATA, Oem::Generic, true, false, row == 1 || row == 2 || row == 7 ? "M_2" : "_2_5")});
    for (int row = 1; row <= 15; ++row) // 051: FormFactor replaced, LSI kept
        cases.push_back({"row " + std::to_string(row), 51, literal(51, row), row,
                         writes(ATA, row <= 4 ? Oem::Generic : Oem::Customer, true, false, rowOf(51, row).formFactor)});
    for (int row = 1; row <= 5; ++row) // 052: "NVME" and "M_2"
        cases.push_back(
            {"row " + std::to_string(row), 52, literal(52, row), row, writes(NVME, Oem::Generic, true, false, "M_2")});
    for (int row = 1; row <= 9; ++row) // 053: five writes; ConfigID, LSI and FormFactor kept
        for (std::size_t i = 0; i < literalsOf(53, row).size(); ++i)
            cases.push_back({"row " + std::to_string(row) + " entry " + std::to_string(i + 1), 53, literal(53, row, i),
                             row, writes(ATA, row == 1 || row == 5 || row == 7 ? Oem::Generic : Oem::Customer)});
    addTextRules(cases, 48, 3, 0, writes(ATA, Oem::Customer, true, true));
    addTextRules(cases, 52, 2, 0, writes(NVME, Oem::Generic, true, false, "M_2"));
    addTextRules(cases, 53, 1, 8, writes(ATA, Oem::Generic));
    run(cases);
}

TEST(FamilyCases048To078, Families048To053Values) {
    // 048: two five-digit ConfigIDs, the first row of each variant one, the second the other.
    const std::string_view first = rowOf(48, 1).configId, second = rowOf(48, 2).configId;
    EXPECT_NE(first, second);
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(rowOf(48, row).configId, row % 2 ? first : second) << row;
        EXPECT_TRUE(std::regex_match(std::string(rowOf(48, row).configId), std::regex("[0-9]{5}")));
        EXPECT_EQ(rowOf(48, row).oem, rowOf(48, row % 2 ? row + 1 : row - 1).oem) << "a variant's two rows";
    }
    // 049, 051, 052: a ConfigID of its own per row; the letter after "U" by form factor.
    struct Grammar {
        int number;
        const char* form;
        bool sameHead;
    };
    for (const Grammar& g :
         {Grammar{49, "[a-z][0-9]U([AB])_[0-9]{3,4}", true}, Grammar{51, "[A-Z][0-9]U([AB])_[0-9]{3}", false},
          Grammar{52, "[A-Z][0-9]U(B)_[0-9]{3,4}", false}}) {
        std::set<std::string_view> ids;
        std::map<std::string_view, int> forms;
        for (int row = 1; row <= rowCount(g.number); ++row) {
            SCOPED_TRACE("family " + std::to_string(g.number) + " row " + std::to_string(row));
            const Row& r = rowOf(g.number, row);
            std::smatch m;
            const std::string id(r.configId);
            ASSERT_TRUE(std::regex_match(id, m, std::regex(g.form))) << id;
            EXPECT_EQ(m[1].str(), r.formFactor == "M_2" ? "B" : "A");
            if (g.sameHead) {
                EXPECT_EQ(id.substr(0, 2), std::string(rowOf(g.number, 1).configId.substr(0, 2)));
            }
            ids.insert(r.configId);
            ++forms[r.formFactor];
        }
        EXPECT_EQ(int(ids.size()), rowCount(g.number));
        if (g.number == 51) {
            EXPECT_EQ(forms, (std::map<std::string_view, int>{{"M_2", 9}, {"_2_5", 6}}));
        }
    }
    // 051: one row of customer 1, four of customer 2, six of customer 3.
    for (int row = 6; row <= 9; ++row) EXPECT_EQ(rowOf(51, row).oem, rowOf(51, 6).oem);
    for (int row = 10; row <= 15; ++row) EXPECT_EQ(rowOf(51, row).oem, rowOf(51, 10).oem);
    EXPECT_EQ((std::set<std::string_view>{rowOf(51, 5).oem, rowOf(51, 6).oem, rowOf(51, 10).oem}).size(), 3u);
    // 053: three runs under three marketing names; customer 1 in every run, customer 2 in the
    // first and third, customer 3 in the first only; 9, 2, 2, 4, 6, 2, 3, 2, 3 model numbers.
    const int counts[] = {9, 2, 2, 4, 6, 2, 3, 2, 3};
    for (int row = 1; row <= 9; ++row) EXPECT_EQ(int(literalsOf(53, row).size()), counts[row - 1]) << row;
    EXPECT_EQ(rowOf(53, 4).productFamily, rowOf(53, 1).productFamily);
    EXPECT_EQ(rowOf(53, 6).productFamily, rowOf(53, 5).productFamily);
    EXPECT_EQ(rowOf(53, 9).productFamily, rowOf(53, 7).productFamily);
    EXPECT_EQ(
        (std::set<std::string_view>{rowOf(53, 1).productFamily, rowOf(53, 5).productFamily, rowOf(53, 7).productFamily})
            .size(),
        3u);
    EXPECT_EQ(rowOf(53, 2).oem, rowOf(53, 6).oem);
    EXPECT_EQ(rowOf(53, 2).oem, rowOf(53, 8).oem);
    EXPECT_EQ(rowOf(53, 3).oem, rowOf(53, 9).oem);
    // 048, 051 and 053 name the same three customers.
    const std::set<std::string_view> three = {rowOf(53, 2).oem, rowOf(53, 3).oem, rowOf(53, 4).oem};
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ((std::set<std::string_view>{rowOf(48, 3).oem, rowOf(48, 5).oem, rowOf(48, 7).oem}), three);
    EXPECT_EQ((std::set<std::string_view>{rowOf(51, 5).oem, rowOf(51, 6).oem, rowOf(51, 10).oem}), three);
    // Seven marketing names for the five tables.
    std::set<std::string_view> names;
    for (int number : {48, 49, 51, 52, 53})
        for (const Row& r : family(number).rows) names.insert(r.productFamily);
    EXPECT_EQ(names.size(), 7u);
}

// ---- family 054 ---------------------------------------------------------------------------

// The groups by OEM, in table order: 27 Generic rows, then 27, 24, 26 and 26 of four customers.
TEST(FamilyCases048To078, Family054GroupsAndConfigIds) {
    const auto rows = family(54).rows;
    ASSERT_EQ(rows.size(), 130u);
    std::vector<std::pair<std::string_view, int>> groups;
    for (const Row& r : rows) {
        EXPECT_EQ(r.testCount, 1);
        EXPECT_TRUE(r.lsi);
        EXPECT_TRUE(r.formFactor.empty());
        EXPECT_TRUE(std::regex_match(std::string(r.configId), std::regex("[0-9]{5}"))) << r.configId;
        if (groups.empty() || groups.back().first != r.oem) groups.push_back({r.oem, 0});
        ++groups.back().second;
    }
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[0].first, ps::Generic);
    const int sizes[] = {27, 27, 24, 26, 26};
    std::set<std::string_view> customers;
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(groups[std::size_t(g)].second, sizes[g]) << "group " << g + 1;
        customers.insert(groups[std::size_t(g)].first);
    }
    EXPECT_EQ(customers.size(), 5u);
    // 28 values: 22 on five rows, 4 on four, 1 on three, 1 on one (a group-2 row).
    std::map<std::string_view, int> uses;
    for (const Row& r : rows) ++uses[r.configId];
    std::map<int, int> valuesByUses;
    for (auto& [id, n] : uses) ++valuesByUses[n];
    EXPECT_EQ(valuesByUses, (std::map<int, int>{{1, 1}, {3, 1}, {4, 4}, {5, 22}}));
    int single = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (uses[rows[i].configId] == 1) single = int(i) + 1;
    EXPECT_GE(single, 28);
    EXPECT_LE(single, 54);
    // Every ConfigID of a group-1 row stands once in each group at most: one drive a row.
    for (int g = 0, first = 0; g < 5; first += sizes[g], ++g) {
        std::set<std::string_view> inGroup;
        for (int i = first; i < first + sizes[g]; ++i)
            EXPECT_TRUE(inGroup.insert(rows[std::size_t(i)].configId).second) << "group " << g + 1;
    }
}

TEST(FamilyCases048To078, Family054) {
    const Writes generic = writes(ATA, Oem::Generic, true, true), customer = writes(ATA, Oem::Customer, true, true);
    // The single-row ConfigID is the group-2 row of a drive whose other rows share one value.
    int exception = 0;
    std::map<std::string_view, int> uses;
    for (const Row& r : family(54).rows) ++uses[r.configId];
    for (int row = 28; row <= 54; ++row)
        if (uses[rowOf(54, row).configId] == 1) exception = row;
    ASSERT_NE(exception, 0);
    // A generic model number that another model number of the table begins with.
    const auto [shorter, longer] = longerForm(54, 28, 1);
    int shorterRow = 0, longerRow = 0;
    for (int row = 1; row <= 130; ++row) {
        if (literal(54, row) == shorter) shorterRow = row;
        if (literal(54, row) == longer) longerRow = row;
    }
    std::vector<Case> cases = {
        {"a generic model in mixed case", 54, mixedCase(literal(54, 1)), 1, generic},
        {"a generic model in lower case", 54, lower(literal(54, 27)), 27, generic},
        {"a customer variant", 54, literal(54, 60), 60, customer},
        {"a customer variant of group 5", 54, lower(literal(54, 130)), 130, customer},
        {"the group-2 row with a ConfigID of its own", 54, literal(54, exception), exception, customer},
        {"a model that begins another", 54, shorter, shorterRow, generic},
        {"the model it begins", 54, longer, longerRow, customer},
        {"a generic model with a leading blank", 54, " " + literal(54, 3), 0, {}},
        {"a generic model with a trailing blank", 54, literal(54, 3) + " ", 0, {}},
        {"no model number", 54, "", 0, {}},
    };
    run(cases);
    // A customer variant carries its drive's ConfigID: the value of the generic row it extends.
    for (int row = 28; row <= 130; ++row) {
        if (row == exception) continue;
        for (int g = 1; g <= 27; ++g)
            if (begins(literal(54, row), literal(54, g))) {
                EXPECT_EQ(rowOf(54, row).configId, rowOf(54, g).configId) << row;
            }
    }
    // Twice is once.
    zelt::core::Device once = deviceWith(literal(54, 100)), twice = deviceWith(literal(54, 100));
    ProductTables::matchFamily054(once);
    ProductTables::matchFamily054(twice);
    ProductTables::matchFamily054(twice);
    EXPECT_EQ(valuesOf(twice), valuesOf(once));
}

// ---- families 058 to 062 ------------------------------------------------------------------

TEST(FamilyCases048To078, Families058To062) {
    struct Table {
        int number;
        std::string_view protocol;
        bool lsi;
        int genericRow;
    };
    const Table tables[] = {{58, ATA, false, 1}, {59, ATA, false, 3}, {60, NVME, false, 1}, {62, ATA, true, 1}};
    std::vector<Case> cases;
    for (const Table& t : tables) {
        for (int row = 1; row <= rowCount(t.number); ++row) {
            const Writes w = writes(t.protocol, row == t.genericRow ? Oem::Generic : Oem::Customer, false, t.lsi);
            cases.push_back({"row " + std::to_string(row) + " first", t.number, literal(t.number, row), row, w});
            cases.push_back({"row " + std::to_string(row) + " last, lower case", t.number,
                             lower(lastLiteral(t.number, row)), row, w});
            const std::string s = literal(t.number, row);
            cases.push_back({"row " + std::to_string(row) + " less its last character",
                             t.number,
                             s.substr(0, s.size() - 1),
                             0,
                             {}});
            cases.push_back({"row " + std::to_string(row) + " extended", t.number, s + "0", 0, {}});
            cases.push_back({"row " + std::to_string(row) + " with a leading blank", t.number, " " + s, 0, {}});
            std::string changed = s;
            changed[changed.size() / 2] = changed[changed.size() / 2] == 'Q' ? 'R' : 'Q';
            cases.push_back({"row " + std::to_string(row) + " one character changed", t.number, changed, 0, {}});
        }
        // An OEM row has the Generic row's Product, marketing name and protocol, and one row per customer.
        std::set<std::string_view> customers;
        for (int row = 1; row <= rowCount(t.number); ++row) {
            const Row& r = rowOf(t.number, row);
            EXPECT_EQ(r.productFamily, rowOf(t.number, t.genericRow).productFamily);
            EXPECT_EQ(r.protocol, t.protocol);
            EXPECT_EQ(r.lsi, t.lsi);
            if (row != t.genericRow) {
                EXPECT_TRUE(customers.insert(r.oem).second) << "family " << t.number << " row " << row;
            }
        }
    }
    run(cases);
    // The six customers of 059 include those of 058, 060 and 062.
    std::set<std::string_view> of059;
    for (const Row& r : family(59).rows)
        if (r.oem != ps::Generic) of059.insert(r.oem);
    EXPECT_EQ(of059.size(), 6u);
    for (int number : {58, 60, 62})
        for (const Row& r : family(number).rows) {
            EXPECT_TRUE(r.oem == ps::Generic || of059.count(r.oem)) << number;
        }
    // 058 and 062: every OEM row lists the variants of the Generic row's drives, as many.
    for (int number : {58, 62})
        for (int row = 2; row <= rowCount(number); ++row)
            EXPECT_EQ(literalsOf(number, row).size(), literalsOf(number, 1).size());
}

// ---- family 063 ---------------------------------------------------------------------------

TEST(FamilyCases048To078, Family063) {
    std::vector<Case> cases;
    for (std::size_t i = 0; i < 23; ++i) // row 1: ConfigID and FormFactor kept
        cases.push_back({"row 1 entry " + std::to_string(i + 1), 63, literal(63, 1, i), 1, writes(ATA, Oem::Generic)});
    for (int row = 2; row <= 41; ++row) {
        const Writes w =
            writes(ATA, row <= 7 ? Oem::Generic : Oem::Customer, row != 32, false, rowOf(63, row).formFactor);
        cases.push_back(
            {"row " + std::to_string(row), 63, row % 2 ? lower(literal(63, row)) : literal(63, row), row, w});
    }
    EXPECT_EQ(rowOf(63, 32).formFactor, "M_2");
    addTextRules(cases, 63, 1, 0, writes(ATA, Oem::Generic));
    addTextRules(cases, 63, 20, 0, writes(ATA, Oem::Customer, true, false, rowOf(63, 20).formFactor));
    // An entry of row 1 that a configuration's entry begins with, and the configuration's.
    const auto [head, configuration] = longerForm(63, 9, 1);
    cases.push_back({"row 1's entry that row 9's begins with", 63, head, 1, writes(ATA, Oem::Generic)});
    cases.push_back({"row 9's longer entry", 63, configuration, 9,
                     writes(ATA, Oem::Customer, true, false, rowOf(63, 9).formFactor)});
    run(cases);

    // The shape: one pair inside row 1; 20 rows of each form factor; 39 ConfigIDs.
    int pairsInRow1 = 0;
    for (std::string_view a : literalsOf(63, 1))
        for (std::string_view b : literalsOf(63, 1)) pairsInRow1 += a != b && begins(b, a);
    EXPECT_EQ(pairsInRow1, 1);
    std::map<std::string_view, int> forms;
    std::set<std::string_view> ids;
    std::map<std::string_view, char> digitOf;
    for (int row = 2; row <= 41; ++row) {
        const Row& r = rowOf(63, row);
        ++forms[r.formFactor];
        if (row == 32) {
            EXPECT_TRUE(r.configId.empty());
            continue;
        }
        const std::string id(r.configId);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(id, m, std::regex("[BC]([0-9])U([AB])_[0-9]{3,4}"))) << id;
        EXPECT_EQ(m[2].str(), r.formFactor == "M_2" ? "B" : "A") << row;
        EXPECT_EQ(digitOf.emplace(r.oem, m[1].str()[0]).first->second, m[1].str()[0]) << row;
        ids.insert(r.configId);
    }
    EXPECT_EQ(forms, (std::map<std::string_view, int>{{"M_2", 20}, {"_2_5", 20}}));
    EXPECT_EQ(ids.size(), 39u);
    std::set<char> digits;
    for (auto& [oem, digit] : digitOf) digits.insert(digit);
    EXPECT_EQ(digitOf.size(), 4u);
    EXPECT_EQ(digits.size(), 4u);
    EXPECT_NE(rowOf(63, 1).productFamily, rowOf(63, 2).productFamily);
}

// ---- families 064 to 067 ------------------------------------------------------------------

TEST(FamilyCases048To078, Families064To067) {
    std::vector<Case> cases;
    for (int row = 1; row <= 10; ++row) {
        const Oem oem = row == 2 ? Oem::Kept : row == 1 || row == 5 || row == 10 ? Oem::Generic : Oem::Customer;
        cases.push_back({"row " + std::to_string(row), 64, literal(64, row), row, writes(ATA, oem)});
        cases.push_back({"row " + std::to_string(row) + " last, lower case", 64, lower(lastLiteral(64, row)), row,
                         writes(ATA, oem)});
    }
    for (int row = 1; row <= 5; ++row)
        cases.push_back({"row " + std::to_string(row), 65, lastLiteral(65, row), row,
                         writes(ATA, row == 1 ? Oem::Generic : Oem::Customer)});
    for (int row = 1; row <= 8; ++row)
        cases.push_back({"row " + std::to_string(row), 66, mixedCase(literal(66, row)), row,
                         writes(NVME, row == 4 ? Oem::Generic : Oem::Customer)});
    for (int row = 1; row <= 5; ++row)
        for (std::size_t i : {0u, 1u})
            cases.push_back(
                {"row " + std::to_string(row), 67, literal(67, row, i), row, writes(ATA, Oem::Generic, true, true)});
    // Blank runs: one blank more or fewer matches nothing.
    for (auto [number, row] : {std::pair{64, 2}, {64, 5}, {65, 1}, {66, 4}, {66, 6}, {67, 3}}) {
        const std::string s = entryWithRun(number, row);
        cases.push_back({"row " + std::to_string(row) + " one blank fewer", number, blankRunResized(s, -1), 0, {}});
        cases.push_back({"row " + std::to_string(row) + " one blank more", number, blankRunResized(s, +1), 0, {}});
    }
    // 066: a customer's entry that begins with a Generic entry, before and after the Generic row.
    for (int row : {1, 2, 5, 6, 7, 8}) {
        const auto [generic, longer] = longerForm(66, row, 4);
        cases.push_back({"row 4's entry", 66, generic, 4, writes(NVME, Oem::Generic)});
        cases.push_back({"row " + std::to_string(row) + "'s entry beginning with row 4's", 66, longer, row,
                         writes(NVME, Oem::Customer)});
    }
    { // 064 and 065: the same between a Generic row and a customer's row.
        const auto [generic, longer] = longerForm(64, 3, 5);
        cases.push_back({"row 5's entry", 64, generic, 5, writes(ATA, Oem::Generic)});
        cases.push_back({"row 3's entry beginning with row 5's", 64, longer, 3, writes(ATA, Oem::Customer)});
        const auto [generic65, longer65] = longerForm(65, 3, 1);
        cases.push_back({"row 3's entry beginning with row 1's", 65, longer65, 3, writes(ATA, Oem::Customer)});
        cases.push_back(
            {"row 1's entry less its last character", 65, generic65.substr(0, generic65.size() - 1), 0, {}});
    }
    addTextRules(cases, 64, 7, 0, writes(ATA, Oem::Customer));
    addTextRules(cases, 67, 5, 1, writes(ATA, Oem::Generic, true, true));
    run(cases);

    // 064 row 2 leaves OEM absent on a device without one.
    zelt::core::Device bare = deviceWith(literal(64, 2, 3));
    ProductTables::matchFamily064(bare);
    EXPECT_FALSE(testing::has(bare, "OEM"));
    EXPECT_EQ(testing::text(bare, "ProductProtocol"), "ATA");

    // Entries: 11 to 40 characters, no small letter, most with blanks; 067 without pairs.
    for (int number : {64, 65, 66, 67}) {
        int withBlanks = 0, all = 0;
        for (const model_tables::Test& t : family(number).tests) {
            ++all;
            EXPECT_GE(t.literal.size(), 11u);
            EXPECT_LE(t.literal.size(), 40u);
            EXPECT_TRUE(std::none_of(t.literal.begin(), t.literal.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
            withBlanks += t.literal.find(' ') != std::string_view::npos;
            if (number == 67) {
                for (const model_tables::Test& u : family(67).tests) {
                    EXPECT_FALSE(u.literal != t.literal && begins(u.literal, t.literal));
                }
            }
        }
        EXPECT_GT(2 * withBlanks, all) << number;
    }
    // 067: five distinct five-digit ConfigIDs.
    std::set<std::string_view> ids;
    for (const Row& r : family(67).rows) {
        EXPECT_TRUE(std::regex_match(std::string(r.configId), std::regex("[0-9]{5}")));
        ids.insert(r.configId);
    }
    EXPECT_EQ(ids.size(), 5u);
    // Customers: 065's four among 064's six; 064 and 066 share four; nine in all.
    auto customersOf = [](int number) {
        std::set<std::string_view> out;
        for (const Row& r : family(number).rows)
            if (!r.oem.empty() && r.oem != ps::Generic) out.insert(r.oem);
        return out;
    };
    const auto c64 = customersOf(64), c65 = customersOf(65), c66 = customersOf(66);
    EXPECT_EQ(c64.size(), 6u);
    EXPECT_EQ(c65.size(), 4u);
    EXPECT_EQ(c66.size(), 7u);
    EXPECT_TRUE(std::includes(c64.begin(), c64.end(), c65.begin(), c65.end()));
    std::set<std::string_view> both, all = c64;
    std::set_intersection(c64.begin(), c64.end(), c66.begin(), c66.end(), std::inserter(both, both.end()));
    all.insert(c66.begin(), c66.end());
    EXPECT_EQ(both.size(), 4u);
    EXPECT_EQ(all.size(), 9u);
    // 064: three marketing names (row 1; rows 2 to 9; row 10).
    for (int row = 3; row <= 9; ++row) EXPECT_EQ(rowOf(64, row).productFamily, rowOf(64, 2).productFamily);
    EXPECT_EQ((std::set<std::string_view>{rowOf(64, 1).productFamily, rowOf(64, 2).productFamily,
                                          rowOf(64, 10).productFamily})
                  .size(),
              3u);
}

// ---- families 068 and 069 ------------------------------------------------------------------

// The prefixes of 068, in row order (rows 6 and 13).
std::vector<std::pair<int, std::string>> prefixes068() {
    std::vector<std::pair<int, std::string>> out;
    for (int row = 1; row <= rowCount(68); ++row) {
        const Row& r = rowOf(68, row);
        for (std::size_t t = r.firstTest; t < std::size_t(r.firstTest) + r.testCount; ++t)
            if (family(68).tests[t].kind == Kind::Prefix)
                out.push_back({row, std::string(family(68).tests[t].literal)});
    }
    return out;
}

// 068's FormFactor by row: "E1" in the first run, "x4_AIC" in row 5, "x8" in rows 11 and 13,
// "U_2_15mm" in four rows, "E1_L_9_5mm" in row 21; none in the other nine.
std::string_view formFactor068(int row) {
    static const std::map<int, std::string_view> words = {
        {1, "E1"},  {2, "E1"},  {3, "E1"},        {4, "E1"},        {5, "x4_AIC"},    {8, "U_2_15mm"},
        {11, "x8"}, {13, "x8"}, {14, "U_2_15mm"}, {16, "U_2_15mm"}, {20, "U_2_15mm"}, {21, "E1_L_9_5mm"}};
    const auto found = words.find(row);
    return found == words.end() ? std::string_view{} : found->second;
}

Writes writes068(int row) {
    const bool generic = row == 1 || row == 5 || row == 7 || row == 10 || row == 17;
    return writes(NVME, generic ? Oem::Generic : Oem::Customer, false, false, formFactor068(row));
}

TEST(FamilyCases048To078, Family068) {
    const auto prefixes = prefixes068();
    ASSERT_EQ(prefixes.size(), 2u);
    ASSERT_EQ(prefixes[0].first, 6);
    ASSERT_EQ(prefixes[1].first, 13);
    const std::string p6 = prefixes[0].second, p13 = prefixes[1].second;
    EXPECT_EQ(p6.size(), 16u);
    EXPECT_EQ(p13.size(), 16u);
    // Row 6 is exact, then prefix; row 13 exact, prefix, exact.
    const auto kindsOf = [](int row) {
        std::vector<Kind> kinds;
        const Row& r = rowOf(68, row);
        for (std::size_t t = r.firstTest; t < std::size_t(r.firstTest) + r.testCount; ++t)
            kinds.push_back(family(68).tests[t].kind);
        return kinds;
    };
    EXPECT_EQ(kindsOf(6), (std::vector<Kind>{Kind::Exact, Kind::Prefix}));
    EXPECT_EQ(kindsOf(13), (std::vector<Kind>{Kind::Exact, Kind::Prefix, Kind::Exact}));

    const auto [shorter, longer] = longerForm(68, 2, 1);
    const auto [shorter17, longer14] = longerForm(68, 14, 17);
    std::vector<Case> cases = {
        {"row 6's prefix alone", 68, p6, 6, writes068(6)},
        {"row 6's prefix and more", 68, p6 + " 3.84TB U.2", 6, writes068(6)},
        {"row 6's prefix in lower case and more", 68, lower(p6) + "-x", 6, writes068(6)},
        {"row 6's exact entry", 68, literal(68, 6, 0), 6, writes068(6)},
        {"row 13's prefix and more", 68, p13 + "0", 13, writes068(13)},
        {"row 13's prefix in mixed case", 68, mixedCase(p13), 13, writes068(13)},
        {"row 13's first exact entry", 68, literal(68, 13, 0), 13, writes068(13)},
        {"row 13's exact entry after the prefix, in lower case", 68, lower(literal(68, 13, 2)), 13, writes068(13)},
        {"row 7 in lower case, after row 6's prefix test", 68, lower(literal(68, 7, 2)), 7, writes068(7)},
        {"the first 15 characters of row 6's prefix", 68, p6.substr(0, 15), 0, {}},
        {"the first 15 characters of row 13's prefix", 68, lower(p13.substr(0, 15)), 0, {}},
        {"row 6's prefix after other characters", 68, "X" + p6, 0, {}},
        {"row 13's prefix after a blank", 68, " " + p13, 0, {}},
        {"a string that begins a longer one of another row", 68, shorter, 1, writes068(1)},
        {"the longer one", 68, longer, 2, writes068(2)},
        {"row 17's string that row 14's begins with", 68, lower(shorter17), 17, writes068(17)},
        {"row 14's longer string", 68, longer14, 14, writes068(14)},
        {"row 19's run of six blanks one shorter", 68, blankRunResized(entryWithRun(68, 19, 6), -1), 0, {}},
        {"row 20's run of six blanks one longer", 68, blankRunResized(entryWithRun(68, 20, 6), +1), 0, {}},
        {"row 20's entry with a run of six blanks", 68, entryWithRun(68, 20, 6), 20, writes068(20)},
    };
    for (int row = 1; row <= 21; ++row) {
        cases.push_back({"row " + std::to_string(row), 68, literal(68, row, 0), row, writes068(row)});
        cases.push_back(
            {"row " + std::to_string(row) + " last, lower case", 68, lower(lastLiteral(68, row)), row, writes068(row)});
    }
    addTextRules(cases, 68, 17, 50, writes068(17));
    run(cases);

    // Five runs of 4, 1, 2, 6 and 8 rows under five marketing names; row 17 holds 101 strings.
    const int runs[][2] = {{1, 4}, {5, 5}, {6, 7}, {8, 13}, {14, 21}};
    std::set<std::string_view> names;
    for (auto [first, last] : runs) {
        int generics = 0;
        for (int row = first; row <= last; ++row) {
            EXPECT_EQ(rowOf(68, row).productFamily, rowOf(68, first).productFamily) << row;
            generics += rowOf(68, row).oem == ps::Generic;
        }
        EXPECT_EQ(generics, 1) << "run from row " << first;
        names.insert(rowOf(68, first).productFamily);
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(literalsOf(68, 17).size(), 101u);
    EXPECT_EQ(rowOf(68, 6).oem, rowOf(68, 13).oem);
    EXPECT_EQ(rowOf(68, 18).oem, ps::oemCustomer[5]);
    for (int row = 1; row <= 21; ++row) EXPECT_EQ(rowOf(68, row).formFactor, formFactor068(row)) << row;
    std::set<std::string_view> customers;
    for (const Row& r : family(68).rows)
        if (r.oem != ps::Generic) customers.insert(r.oem);
    EXPECT_EQ(customers.size(), 8u);
    // Neither prefix begins the other, and no entry of any family begins with one of them.
    EXPECT_FALSE(begins(lower(p6), lower(p13)) || begins(lower(p13), lower(p6)));
    for (int number = 1; number <= 123; ++number)
        for (const model_tables::Test& t : family(number).tests) {
            if (t.kind == Kind::Prefix) continue;
            const std::string s = lower(std::string(t.literal));
            EXPECT_FALSE(begins(s, lower(p6)) || begins(s, lower(p13))) << "family " << number << ": " << t.literal;
        }
}

TEST(FamilyCases048To078, Family069) {
    std::vector<Case> cases = {{"row 1 keeps ConfigID", 69, literal(69, 1), 1, writes(NVME, Oem::Generic)}};
    for (int row = 2; row <= 13; ++row)
        for (std::size_t i = 0; i < literalsOf(69, row).size(); ++i)
            cases.push_back({"row " + std::to_string(row) + " entry " + std::to_string(i + 1), 69,
                             lower(literal(69, row, i)), row,
                             writes(NVME, row <= 4 ? Oem::Generic : Oem::Customer, true)});
    addTextRules(cases, 69, 12, 1, writes(NVME, Oem::Customer, true));
    run(cases);
    // Each group of three rows writes the table's three ConfigIDs in the same order: one code,
    // "_", three or four digits.
    std::set<std::string_view> ids, oems;
    for (int row = 2; row <= 13; ++row) {
        const Row& r = rowOf(69, row);
        EXPECT_EQ(r.configId, rowOf(69, 2 + (row - 2) % 3).configId) << row;
        EXPECT_EQ(r.oem, rowOf(69, 2 + 3 * ((row - 2) / 3)).oem) << row;
        EXPECT_TRUE(std::regex_match(std::string(r.configId), std::regex("[A-Z0-9]{4}_[0-9]{3,4}"))) << r.configId;
        EXPECT_EQ(r.configId.substr(0, 5), rowOf(69, 2).configId.substr(0, 5));
        EXPECT_EQ(literalsOf(69, row).size(), row <= 7 ? 1u : 2u);
        ids.insert(r.configId);
        oems.insert(r.oem);
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(oems.size(), 4u);
}

// ---- families 070 and 071 ------------------------------------------------------------------

// The pairs of entries of one table where one is a proper beginning of the other, and how
// many of them lie within one row.
std::pair<int, int> properPrefixPairs(int number) {
    int pairs = 0, inRow = 0;
    for (int a = 1; a <= rowCount(number); ++a)
        for (std::string_view x : literalsOf(number, a))
            for (int b = 1; b <= rowCount(number); ++b)
                for (std::string_view y : literalsOf(number, b))
                    if (y.size() > x.size() && begins(y, x)) {
                        ++pairs;
                        inRow += a == b;
                    }
    return {pairs, inRow};
}

TEST(FamilyCases048To078, Family070) {
    std::vector<Case> cases;
    for (int row = 1; row <= 28; ++row)
        cases.push_back(
            {"row " + std::to_string(row), 70, row % 3 ? literal(70, row) : lower(literal(70, row)), row,
             writes(NVME, row <= 5 ? Oem::Generic : Oem::Customer, true, false, row >= 27 ? "SiP" : "M_2")});
    const auto [shorter, longer] = longerForm(70, 27, 5);
    cases.push_back(
        {"row 5's entry that row 27's begins with", 70, shorter, 5, writes(NVME, Oem::Generic, true, false, "M_2")});
    cases.push_back({"row 27's longer entry", 70, longer, 27, writes(NVME, Oem::Customer, true, false, "SiP")});
    addTextRules(cases, 70, 28, 0, writes(NVME, Oem::Customer, true, false, "SiP"));
    run(cases);

    EXPECT_EQ(properPrefixPairs(70), std::make_pair(8, 0));
    // ConfigID: a capital; the OEM value's character, a digit (a capital in the "SiP" rows);
    // "U"; "C" in the "SiP" rows, "B" elsewhere; "_"; three or four digits.
    std::map<std::string_view, char> secondOf;
    std::set<std::string_view> ids;
    for (int row = 1; row <= 28; ++row) {
        const Row& r = rowOf(70, row);
        const bool sip = r.formFactor == "SiP";
        EXPECT_TRUE(std::regex_match(std::string(r.configId),
                                     std::regex(sip ? "[A-Z][A-Z]UC_[0-9]{3,4}" : "[A-Z][0-9]UB_[0-9]{3,4}")))
            << row << " " << r.configId;
        EXPECT_EQ(secondOf.emplace(r.oem, r.configId[1]).first->second, r.configId[1]) << row;
        ids.insert(r.configId);
    }
    EXPECT_EQ(ids.size(), 28u);
    std::set<char> seconds;
    for (auto& [oem, c] : secondOf) seconds.insert(c);
    EXPECT_EQ(secondOf.size(), 5u);
    EXPECT_EQ(seconds.size(), 5u);
}

TEST(FamilyCases048To078, Family071) {
    const auto oemOf = [](int row) { return row <= 17 ? Oem::Generic : Oem::Customer; };
    const std::set<int> m2 = {13, 15, 20, 23, 25, 26, 27, 28, 29, 30, 35, 36};
    std::vector<Case> cases;
    for (int row = 1; row <= 36; ++row) {
        const bool configId = row != 1 && row != 24 && row != 31;
        const Writes w = writes(NVME, oemOf(row), configId, false, m2.count(row) ? "M_2" : "");
        for (std::size_t i = 0; i < literalsOf(71, row).size(); ++i)
            cases.push_back({"row " + std::to_string(row) + " entry " + std::to_string(i + 1), 71,
                             i % 2 ? lower(literal(71, row, i)) : literal(71, row, i), row, w});
    }
    addTextRules(cases, 71, 31, 11, writes(NVME, Oem::Customer));
    run(cases);

    // Rows 1, 24 and 31 write only the common five; "M_2" where a FormFactor is written.
    int withConfig = 0;
    for (int row = 1; row <= 36; ++row) {
        const Row& r = rowOf(71, row);
        EXPECT_EQ(r.configId.empty(), row == 1 || row == 24 || row == 31) << row;
        EXPECT_EQ(r.formFactor, m2.count(row) ? "M_2" : "") << row;
        withConfig += !r.configId.empty();
    }
    EXPECT_EQ(withConfig, 33);
    EXPECT_EQ(literalsOf(71, 1).size(), 3u);
    EXPECT_EQ(literalsOf(71, 31).size(), 12u);
    // Rows 5 and 9, and rows 6 and 8: one ConfigID, two marketing names, both "Generic".
    for (auto [a, b] : {std::pair{5, 9}, {6, 8}}) {
        EXPECT_EQ(rowOf(71, a).configId, rowOf(71, b).configId);
        EXPECT_NE(rowOf(71, a).productFamily, rowOf(71, b).productFamily);
        EXPECT_EQ(rowOf(71, a).oem, rowOf(71, b).oem);
        zelt::core::Device one = deviceWith(literal(71, a)), other = deviceWith(literal(71, b));
        ProductTables::matchFamily071(one);
        ProductTables::matchFamily071(other);
        EXPECT_EQ(testing::text(one, "ConfigID"), testing::text(other, "ConfigID"));
        EXPECT_NE(testing::text(one, "ProductFamily"), testing::text(other, "ProductFamily"));
    }
    // 31 values over 33 rows: a letter of either case, the OEM value's digit, "UB_", digits.
    std::set<std::string_view> ids;
    std::map<std::string_view, char> digitOf;
    bool small = false;
    for (int row = 1; row <= 36; ++row) {
        const Row& r = rowOf(71, row);
        if (r.configId.empty()) continue;
        EXPECT_TRUE(std::regex_match(std::string(r.configId), std::regex("[A-Za-z][0-9]UB_[0-9]{3,4}"))) << r.configId;
        EXPECT_EQ(digitOf.emplace(r.oem, r.configId[1]).first->second, r.configId[1]) << row;
        small = small || std::islower(static_cast<unsigned char>(r.configId[0]));
        ids.insert(r.configId);
    }
    EXPECT_TRUE(small) << "a ConfigID stored with a small first letter";
    EXPECT_EQ(ids.size(), 31u);
    EXPECT_EQ(digitOf.size(), 4u);
    // A small first letter is written as stored.
    for (int row = 2; row <= 36; ++row) {
        const std::string_view id = rowOf(71, row).configId;
        if (id.empty() || !std::islower(static_cast<unsigned char>(id[0]))) continue;
        zelt::core::Device device = deviceWith(literal(71, row));
        ProductTables::matchFamily071(device);
        EXPECT_EQ(testing::text(device, "ConfigID"), id);
        break;
    }
    EXPECT_EQ(properPrefixPairs(71), std::make_pair(11, 0));
    // Four marketing names: row 1, rows 2-7, rows 8-9, rows 10-36.
    for (auto [first, last] : {std::pair{2, 7}, {8, 9}, {10, 36}})
        for (int row = first; row <= last; ++row)
            EXPECT_EQ(rowOf(71, row).productFamily, rowOf(71, first).productFamily);
    EXPECT_EQ((std::set<std::string_view>{rowOf(71, 1).productFamily, rowOf(71, 2).productFamily,
                                          rowOf(71, 8).productFamily, rowOf(71, 10).productFamily})
                  .size(),
              4u);
    // 070's first three customers (in order of first appearance) are 071's three.
    std::vector<std::string_view> of070, of071;
    for (const Row& r : family(70).rows)
        if (r.oem != ps::Generic && std::find(of070.begin(), of070.end(), r.oem) == of070.end()) of070.push_back(r.oem);
    for (const Row& r : family(71).rows)
        if (r.oem != ps::Generic && std::find(of071.begin(), of071.end(), r.oem) == of071.end()) of071.push_back(r.oem);
    ASSERT_EQ(of070.size(), 4u);
    EXPECT_EQ(of071, std::vector<std::string_view>(of070.begin(), of070.begin() + 3));
    EXPECT_NE(family(70).rows[0].productFamily, family(71).rows[9].productFamily);
}

// ---- families 073, 074 and 078 -------------------------------------------------------------

TEST(FamilyCases048To078, Families073To078) {
    std::vector<Case> cases;
    for (std::size_t i = 0; i < 3; ++i) {
        // 073: each of row 1's models and the customer's longer form of it; FormFactor kept.
        const std::string model = literal(73, 1, i);
        cases.push_back({"row 1 entry " + std::to_string(i + 1), 73, model, 1, writes(ATA, Oem::Generic, false, true)});
        int longerRow = 0;
        for (int row = 2; row <= 4; ++row)
            if (begins(literal(73, row), model)) longerRow = row;
        ASSERT_NE(longerRow, 0) << "row 1 entry " << i + 1 << " begins no customer row's";
        cases.push_back({"the customer's form of row 1 entry " + std::to_string(i + 1), 73,
                         lower(literal(73, longerRow)), longerRow, writes(ATA, Oem::Customer, true, true)});
    }
    for (int row = 1; row <= 15; ++row) // 074: seven writes, LSI never
        cases.push_back({"row " + std::to_string(row), 74, literal(74, row), row,
                         writes(ATA, Oem::Generic, true, false, row % 2 ? "M_2" : "_2_5")});
    for (std::size_t i = 0; i < 11; ++i) // 078 row 1: ConfigID and FormFactor kept
        cases.push_back({"row 1 entry " + std::to_string(i + 1), 78, literal(78, 1, i), 1, writes(NVME, Oem::Generic)});
    for (int row = 2; row <= 10; ++row)
        cases.push_back({"row " + std::to_string(row), 78, mixedCase(literal(78, row)), row,
                         writes(NVME, row <= 4 ? Oem::Generic : Oem::Customer, true, false, "SiP")});
    addTextRules(cases, 73, 3, 0, writes(ATA, Oem::Customer, true, true));
    addTextRules(cases, 74, 8, 0, writes(ATA, Oem::Generic, true, false, "_2_5"));
    addTextRules(cases, 78, 9, 0, writes(NVME, Oem::Customer, true, false, "SiP"));
    cases.push_back(
        {"073 row 2 less its last character", 73, literal(73, 2).substr(0, literal(73, 2).size() - 1), 0, {}});
    run(cases);

    // 073: three distinct five-digit ConfigIDs, one customer.
    std::set<std::string_view> ids073;
    for (int row = 2; row <= 4; ++row) {
        EXPECT_TRUE(std::regex_match(std::string(rowOf(73, row).configId), std::regex("[0-9]{5}")));
        EXPECT_EQ(rowOf(73, row).oem, rowOf(73, 2).oem);
        ids073.insert(rowOf(73, row).configId);
    }
    EXPECT_EQ(ids073.size(), 3u);
    // 074: two common characters, "U", a letter by form factor, "_", two to four digits.
    std::map<std::string_view, char> letterOf;
    std::set<std::string_view> ids074;
    for (int row = 1; row <= 15; ++row) {
        const Row& r = rowOf(74, row);
        EXPECT_TRUE(std::regex_match(std::string(r.configId), std::regex("[A-Z0-9]{2}U[A-Z]_[0-9]{2,4}")))
            << r.configId;
        EXPECT_EQ(r.configId.substr(0, 2), rowOf(74, 1).configId.substr(0, 2));
        EXPECT_EQ(letterOf.emplace(r.formFactor, r.configId[3]).first->second, r.configId[3]);
        ids074.insert(r.configId);
    }
    EXPECT_EQ(letterOf.size(), 2u);
    EXPECT_NE(letterOf["M_2"], letterOf["_2_5"]);
    EXPECT_EQ(ids074.size(), 15u);
    // 078: the group's two characters, "U", one letter for all nine, "_", three digits.
    std::set<std::string_view> ids078, heads;
    for (int row = 2; row <= 10; ++row) {
        const Row& r = rowOf(78, row);
        EXPECT_TRUE(std::regex_match(std::string(r.configId), std::regex("[A-Z0-9]{2}U[A-Z]_[0-9]{3}"))) << r.configId;
        EXPECT_EQ(r.configId.substr(0, 2), rowOf(78, 2 + 3 * ((row - 2) / 3)).configId.substr(0, 2));
        EXPECT_EQ(r.configId[3], rowOf(78, 2).configId[3]);
        EXPECT_EQ(r.oem, rowOf(78, 2 + 3 * ((row - 2) / 3)).oem);
        ids078.insert(r.configId);
        heads.insert(r.configId.substr(0, 2));
    }
    EXPECT_EQ(ids078.size(), 9u);
    EXPECT_EQ(heads.size(), 3u);
    // Twice is once.
    for (auto [number, row] : {std::pair{73, 3}, {74, 5}, {78, 6}}) {
        zelt::core::Device once = deviceWith(literal(number, row)), twice = deviceWith(literal(number, row));
        matchFunction(number)(once);
        matchFunction(number)(twice);
        matchFunction(number)(twice);
        EXPECT_EQ(valuesOf(twice), valuesOf(once)) << number;
    }
}

// ---- across the range ----------------------------------------------------------------------

TEST(FamilyCases048To078, EveryRowSelectsItselfAndNoEntryStandsTwice) {
    std::set<std::string_view> seen;
    std::set<std::string_view> codeNames, marketing;
    std::set<std::string_view> customers;
    for (int number : families) {
        SCOPED_TRACE("family " + std::to_string(number));
        ASSERT_FALSE(family(number).rows.empty());
        std::set<std::string_view> own;
        for (int row = 1; row <= rowCount(number); ++row) {
            const Row& r = rowOf(number, row);
            marketing.insert(r.productFamily);
            if (!r.oem.empty() && r.oem != ps::Generic) customers.insert(r.oem);
            EXPECT_FALSE(r.multiComponentDevice);
            for (std::string_view s : literalsOf(number, row)) {
                EXPECT_TRUE(own.insert(s).second) << s;
                if (s != shared::f046_068) {
                    EXPECT_TRUE(seen.insert(s).second) << s;
                }
                zelt::core::Device device = deviceWith(lower(std::string(s)));
                EXPECT_EQ(selectedRow(number, device), row) << s;
            }
        }
        codeNames.insert(ps::familyCodeName[std::size_t(number - 1)]);
    }
    EXPECT_EQ(codeNames.size(), 22u);
    // Twelve customers across the range, marketing names never shared between families.
    EXPECT_EQ(customers.size(), 12u);
    std::map<std::string_view, std::set<int>> familiesOf;
    for (int number : families)
        for (const Row& r : family(number).rows) familiesOf[r.productFamily].insert(number);
    for (auto& [name, numbers] : familiesOf) EXPECT_EQ(numbers.size(), 1u) << name;
}

TEST(FamilyCases048To078, AbsentEmptyOrNulModelNumbersWriteNothing) {
    std::vector<zelt::core::Device> devices;
    devices.emplace_back();
    devices.push_back(deviceWith(""));
    devices.push_back(deviceWith(std::string(1, '\0')));
    zelt::core::Device emptyValue;
    emptyValue.addAttribute(attr::ModelNumber()); // a value of no bytes
    devices.push_back(emptyValue);
    for (zelt::core::Device& device : devices) {
        writeEarlierValues(device);
        const Values before = valuesOf(device);
        for (int number : families) matchFunction(number)(device);
        EXPECT_EQ(valuesOf(device), before);
    }
    // The key "modelnumber" in small letters is read as the model number.
    zelt::core::Device smallKey;
    smallKey.addAttribute(zelt::core::Attribute(
        zelt::core::Attribute("modelnumber", "Model Number", zelt::core::Attribute::stringType()), literal(74, 2)));
    ProductTables::matchFamily074(smallKey);
    EXPECT_EQ(testing::text(smallKey, "ConfigID"), rowOf(74, 2).configId);
}

// The model number that family 046 row 6 and family 068 row 18 share: 068 runs later and writes
// its five common columns; 046's FormFactor stays.
TEST(FamilyCases048To078, SharedModelNumberOf046And068ThroughMatchAll) {
    const std::string model(shared::f046_068);
    ASSERT_FALSE(family(46).rows.empty()) << "family 046 has no table yet";
    ASSERT_EQ(selectedRow(46, deviceWith(model)), 6);
    ASSERT_EQ(selectedRow(68, deviceWith(model)), 18);
    zelt::core::Device device = deviceWith(lower(model), "ANYSERIAL");
    ProductTables::matchAll(device);
    const Row& r = rowOf(68, 18);
    EXPECT_EQ(testing::text(device, "Product"), ps::familyCodeName[67]);
    EXPECT_EQ(testing::text(device, "ProductFamily"), r.productFamily);
    EXPECT_EQ(testing::text(device, "OEM"), r.oem);
    EXPECT_EQ(testing::text(device, "OEM"), rowOf(46, 6).oem);
    EXPECT_EQ(testing::text(device, "ProductProtocol"), "NVME");
    EXPECT_EQ(testing::text(device, "FormFactor"), "U_2_15mm");
    EXPECT_EQ(rowOf(46, 6).formFactor, "U_2_15mm");
    EXPECT_TRUE(rowOf(68, 18).formFactor.empty());
    EXPECT_TRUE(device.getAttributes().getBooleanAttribute(attr::Korvanta()));
    EXPECT_FALSE(testing::has(device, "ConfigID"));
    // The same as the two families one after the other.
    zelt::core::Device walked = deviceWith(lower(model), "ANYSERIAL");
    ProductTables::matchFamily046(walked);
    ProductTables::matchFamily068(walked);
    EXPECT_EQ(valuesOf(walked), valuesOf(device));
}

// ---- golden identifications through the protocol identifiers ------------------------------

struct Drive {
    const char* expected; // the expected-list file
    const char* commandSet;
    std::string model;
};

// The emulated drive's identify data with `model` in its model-number field: NVMe bytes 24 to
// 63 as they stand, ATA words 27 to 46 with the first character of a pair in the high byte.
std::vector<std::uint8_t> identifyWith(const Drive& drive) {
    const bool ata = std::string_view(drive.commandSet) == "ATA";
    std::vector<std::uint8_t> data = testing::fixtureBytes(ata ? "ata_identify.bin" : "nvme_id_ctrl.bin");
    if (ata) testing::ataText(data, 27, 20, drive.model);
    else testing::nvmeText(data, 24, 40, drive.model);
    return data;
}

TEST(FamilyCases048To078, GoldenIdentifications) {
    const Drive drives[] = {
        {"f068_row6_prefix_nvme.txt", "NVME", prefixes068().at(0).second + " 3.84TB"},
        {"f070_sip_nvme.txt", "NVME", literal(70, 28)},
        {"f054_config_lsi_ata.txt", "ATA", literal(54, 31)},
        {"f064_blank_run_ata.txt", "ATA", entryWithRun(64, 3, 3)},
    };
    for (const Drive& drive : drives) {
        SCOPED_TRACE(drive.expected);
        const std::string actual =
            testing::listing(testing::identifiedAndMatched(identifyWith(drive), drive.commandSet));
        EXPECT_EQ(actual, testing::expectedListing(drive.expected, actual));
    }
}

} // namespace
} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
