/*
 * Checks, family by family, which table row a drive's model number, serial number or TCG flag
 * selects and what that row writes to the drive's attributes. Most tests fill a list of cases and
 * hand it to run(), which calls expectRow() for each; this compares the complete attribute map
 * after the match with a snapshot from before it plus the expected writes. Inputs are drawn from
 * the tables by family, row and position, so adding or reordering literals in a table can change
 * what a case feeds in. Other tests pin the shape of the literals, the results of running all
 * families in sequence, and stored listings for emulated drives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TableTestSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

// Families 026 to 047: each case takes its input from the tables by role ("row 1's second part
// number under the maker's name") and expects the row and the column effects that the family's
// description states: which columns a row writes, which it leaves as they were.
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
using testing::upper;
using testing::valuesOf;
namespace attr = zelt::core::attributes;
namespace ps = ProductStrings;
using Attributes = testing::Values;

// ---- inputs by role ----------------------------------------------------------------------

constexpr std::string_view former = "ORVEX ";
// The trailing blank belongs to both name constants: bare() must remove it together with the name,
// and underMaker() and underFormer() add no blank of their own.
constexpr std::string_view maker = "KORVANTA ";

// The comparison is case-sensitive. A text shorter than the head is simply unequal, because
// substr() shortens the count instead of reading past the end.
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }
// The designation after the firm's name ("ORVEX X" -> "X"); the text itself when bare.
std::string bare(std::string_view s) {
    // At most one name is removed, and only in this upper-case spelling. A lower-cased text comes
    // back whole, so the name has to be changed before lower() is applied.
    if (startsWith(s, former)) return std::string(s.substr(former.size()));
    if (startsWith(s, maker)) return std::string(s.substr(maker.size()));
    return std::string(s);
}
// Going through bare() replaces a name that is already there instead of putting a second one in
// front of it, so bare and prefixed texts can both be passed.
std::string underMaker(std::string_view s) { return std::string(maker) + bare(s); }
std::string underFormer(std::string_view s) { return std::string(former) + bare(s); }
// Family numbers count from 1 while the code name array counts from 0, hence the subtraction. The
// name is upper-cased here, whereas expectRow() expects it in "Product" as the array spells it.
std::string code(int family) { return upper(ps::familyCodeName[std::size_t(family - 1)]); }

// ---- expectations ------------------------------------------------------------------------

enum class Oem { Kept, Generic, Customer };

// What a row does to the columns that not every row writes; "Korvanta", "Product",
// "ProductFamily" and "ProductProtocol" are always written.
struct Effects {
    // The constructor is deliberately not explicit: a case can write {"NVME"} for a row with
    // default effects, or {} when no row is expected. The empty protocol of {} is not looked at in
    // that case, as expectRow() applies effects only to a non-zero row.
    Effects(std::string_view protocolWord = {}) : protocol(protocolWord) {}
    std::string_view protocol;
    // The default is Generic and not Kept, so a case that says nothing about OEM still demands
    // that "Generic" is written.
    Oem oem = Oem::Generic;
    bool configId = false;
    bool lsi = false;
    std::string_view formFactor; // the word written; empty: kept
};

// What a drive reports, as far as the tables read it. The defaults let a case name the model
// alone, or an empty model and a serial.
struct Input {
    Input(std::string modelText, std::string serialText = "", std::optional<bool> flag = std::nullopt)
        : model(std::move(modelText)), serial(std::move(serialText)), tcg(flag) {}
    std::string model;
    std::string serial;
    // Three states matter: no flag given, false and true. The family 047 cases use all three and
    // expect the first two to select the same row.
    std::optional<bool> tcg;
};

// What earlier families may have left: every column a row may write, with values no row
// writes ("LSI" false), and inputs the tables never change.
zelt::core::Device withEarlierValues(zelt::core::Device device) {
    // The device is taken by value, so these writes go to a copy and the caller's bare device can
    // still be used for the other pass.
    device.setStringAttribute(attr::Product(), "Earlier Product");
    device.setStringAttribute(attr::OEM(), "Earlier OEM");
    device.setStringAttribute(attr::ConfigID(), "Earlier ConfigID");
    device.setStringAttribute(attr::FormFactor(), "Earlier FormFactor");
    // A row that writes this column writes true, so starting from false makes both a write and a
    // missing write visible.
    device.getAttributes().setBooleanAttribute(attr::LSI(), false);
    device.setStringAttribute(attr::Firmware(), "F1RMWARE");
    return device;
}

// The family's named function, on a bare device and on one with earlier values, selects `row`
// (0: none) and writes exactly the row's columns.
void expectRow(int family, const Input& input, int row, const Effects& effects = {}) {
    // The model and serial go in without the two firm names being added or removed; a case that
    // needs another name builds it first.
    const zelt::core::Device bareDevice = deviceWith(input.model, input.serial, "", input.tcg);
    // Selection is checked apart from the writes. A wrong row is then reported by its number, even
    // where two rows would leave the same values.
    EXPECT_EQ(selectedRow(family, bareDevice), row);
    // Two passes are needed to tell "kept" from "written". On a bare device a kept column must
    // stay absent, and with earlier values it must still hold the earlier text; a row that wrongly
    // cleared a column would pass the first check and fail the second.
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "with earlier values" : "on a bare device");
        zelt::core::Device device = earlier ? withEarlierValues(bareDevice) : bareDevice;
        // The snapshot has to be taken before the match. For row 0 nothing is added to it, so the
        // final comparison then demands that the match changed nothing at all.
        Attributes expected = valuesOf(device);
        matchFunction(family)(device);
        if (row != 0) {
            // Texts such as the product family come from the table row, while the decision which
            // columns change comes from the case. A wrong text in the table is therefore not
            // noticed here, but a column written or left out by mistake is.
            const Row& values = rowOf(family, row);
            expected["Korvanta"] = "true";
            expected["Product"] = std::string(ps::familyCodeName[std::size_t(family - 1)]);
            expected["ProductFamily"] = std::string(values.productFamily);
            if (effects.oem == Oem::Generic) expected["OEM"] = "Generic";
            if (effects.oem == Oem::Customer) {
                // These two checks give the comparison below its meaning: if the table held an
                // empty text or "Generic", the row would not name a customer, yet the maps could
                // still agree.
                EXPECT_FALSE(values.oem.empty());
                EXPECT_NE(values.oem, "Generic");
                expected["OEM"] = std::string(values.oem);
            }
            if (effects.configId) {
                // The same guard for ConfigID: a case that claims the column is written must refer
                // to a row that has a text for it.
                EXPECT_FALSE(values.configId.empty());
                expected["ConfigID"] = std::string(values.configId);
            }
            if (effects.lsi) expected["LSI"] = "true";
            expected["ProductProtocol"] = std::string(effects.protocol);
            // The form factor is spelled out in the case and not read from the table, so a changed
            // word in the table makes the case fail.
            if (!effects.formFactor.empty()) expected["FormFactor"] = std::string(effects.formFactor);
        }
        // Whole maps are compared, so a column that the case does not mention also fails if the
        // match adds or alters it.
        EXPECT_EQ(valuesOf(device), expected);
    }
}

// One input and its expected outcome. The description only labels failures; it has no influence on
// the result.
struct Case {
    std::string what;
    int family;
    Input input;
    int row; // 0: no row
    Effects effects;
};

// Runs the cases one after another, each on new devices, so their order does not matter. The trace
// carries the actual input because the case lists show only table positions.
void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("family " + std::to_string(c.family) + ": " + c.what + " [" + c.input.model + "|" +
                     c.input.serial + "]");
        expectRow(c.family, c.input, c.row, c.effects);
    }
}

// The starting point for the SATA rows: protocol "ATA", OEM "Generic", and ConfigID, LSI and form
// factor kept.
const Effects ata{"ATA"};
// Works on a copy, so the shared constants stay as they are. Both oem and formFactor are
// overwritten: leaving out the third argument resets the form factor to "kept". The protocol and
// the two flags pass through unchanged.
Effects with(Effects e, Oem oem, std::string_view ff = {}) {
    e.oem = oem;
    e.formFactor = ff;
    return e;
}

// ---- families 026, 027, 029 and 031 ----------------------------------------------------

TEST(FamilyCases026To031, RowsAndColumns) {
    // Held in a variable so that begin() and end() in the search below come from the same object.
    const auto row1Of031 = literalsOf(31, 1);
    // The search result is used without comparing it with end(), so row 1 of family 031 must list
    // at least one 40-character text. Another test in this file counts seven.
    const std::string fortyCharacterField031(
        *std::find_if(row1Of031.begin(), row1Of031.end(), [](std::string_view s) { return s.size() == 40; }));
    // The cases with altered blanks show that runs of blanks are compared exactly: the customer
    // fields have a run of seven, which blankRunResized() turns into six or eight, and neither
    // selects a row. In family 027 the prefixes have 14 characters, so cutting one to 13 must find
    // nothing, while a longer text that begins with a prefix still matches.
    std::vector<Case> cases = {
        // 026: the firm's name picks the marketing name of one series.
        {"row 1 under the former parent's name", 26, {literal(26, 1, 1)}, 1, ata},
        {"row 1's second part number under the maker's name", 26, {underMaker(literal(26, 1, 1))}, 8, ata},
        {"row 8's first under the former parent's name", 26, {underFormer(literal(26, 8, 0))}, 1, ata},
        {"row 2's under the maker's name", 26, {underMaker(literal(26, 2, 3))}, 11, with(ata, Oem::Customer, "_2_5in")},
        {"row 11's under the former parent's name",
         26,
         {underFormer(literal(26, 11, 0))},
         2,
         with(ata, Oem::Customer, "_2_5in")},
        {"row 14's under the maker's name", 26, {underMaker(literal(26, 14, 2))}, 13, ata},
        {"row 13's under the former parent's name", 26, {underFormer(literal(26, 13, 2))}, 14, ata},
        {"code name upper-cased after the maker's name", 26, {std::string(maker) + code(26)}, 3, ata},
        {"code name upper-cased after the former parent's name", 26, {std::string(former) + code(26)}, 3, ata},
        {"row 3's bare word", 26, {lastLiteral(26, 3)}, 3, ata},
        {"row 5's customer field in lower case", 26, {lower(lastLiteral(26, 5))}, 5, with(ata, Oem::Customer)},
        {"row 5's customer field with six inner blanks", 26, {blankRunResized(lastLiteral(26, 5), -1)}, 0, {}},
        {"row 5's customer field with eight inner blanks", 26, {blankRunResized(lastLiteral(26, 5), +1)}, 0, {}},
        {"row 6 with a trailing blank", 26, {literal(26, 6, 0) + " "}, 0, {}},
        // 027: row 3's prefixes, ignoring case, whatever follows; never after a firm's name.
        {"prefix equal to the model", 27, {literal(27, 3, 0)}, 3, with(ata, Oem::Customer)},
        {"prefix in lower case with a continuation",
         27,
         {lower(literal(27, 3, 1)) + "x-9 tail"},
         3,
         with(ata, Oem::Customer)},
        {"prefix in mixed case", 27, {mixedCase(literal(27, 3, 5))}, 3, with(ata, Oem::Customer)},
        {"prefix and a trailing blank", 27, {literal(27, 3, 2) + " "}, 3, with(ata, Oem::Customer)},
        {"prefix one character short", 27, {literal(27, 3, 4).substr(0, 13)}, 0, {}},
        {"prefix after the former parent's name", 27, {std::string(former) + literal(27, 3, 3)}, 0, {}},
        {"row 4 in lower case, after the prefix row", 27, {lower(literal(27, 4, 0))}, 4, ata},
        {"code name upper-cased", 27, {std::string(former) + code(27)}, 4, ata},
        {"code name and a word", 27, {lastLiteral(27, 4)}, 4, ata},
        {"row 5's 11-character OEM part number after the former parent's name",
         27,
         {underFormer(literal(27, 5, 0))},
         5,
         with(ata, Oem::Customer)},
        {"row 7's bare OEM part number", 27, {lastLiteral(27, 7)}, 7, with(ata, Oem::Customer)},
        // 029: row 1 writes no OEM.
        {"row 1's engineering build", 29, {literal(29, 1, 0)}, 1, with({"NVME"}, Oem::Kept)},
        {"row 1's part number", 29, {lastLiteral(29, 1)}, 1, with({"NVME"}, Oem::Kept)},
        {"code name alone", 29, {std::string(former) + code(29)}, 2, {"NVME"}},
        {"row 3", 29, {literal(29, 3, 0)}, 3, with({"NVME"}, Oem::Customer, "U_2_15mm")},
        // 031: "ATA", FormFactor kept in every row.
        {"row 1's 40-character customer field", 31, {fortyCharacterField031}, 1, with(ata, Oem::Customer)},
        {"row 1's 39-character customer field in lower case",
         31,
         {lower(lastLiteral(31, 1))},
         1,
         with(ata, Oem::Customer)},
        {"row 1's customer field with six inner blanks", 31, {blankRunResized(lastLiteral(31, 1), -1)}, 0, {}},
        {"row 3's customer field with eight inner blanks", 31, {blankRunResized(literal(31, 3, 0), +1)}, 0, {}},
        {"row 6's bare part number", 31, {literal(31, 6, 0)}, 6, with(ata, Oem::Customer)},
    };
    // 026: every row, with the form factor its row writes or keeps.
    const std::map<int, std::pair<Oem, std::string_view>> row026 = {
        {1, {Oem::Generic, ""}},     {2, {Oem::Customer, "_2_5in"}},  {3, {Oem::Generic, ""}},
        {4, {Oem::Customer, "M2"}},  {5, {Oem::Customer, ""}},        {6, {Oem::Customer, "M2"}},
        {7, {Oem::Customer, "M_2"}}, {8, {Oem::Generic, ""}},         {9, {Oem::Customer, ""}},
        {10, {Oem::Customer, ""}},   {11, {Oem::Customer, "_2_5in"}}, {12, {Oem::Customer, "_2_5in"}},
        {13, {Oem::Generic, ""}},    {14, {Oem::Generic, ""}},
    };
    // Each of the 14 rows gets two cases, its first text as listed and its last in lower case,
    // which makes 28. Together they cover both ends of a row's literals and the comparison without
    // regard to case.
    for (auto& [row, effect] : row026) {
        cases.push_back({"first model number of row " + std::to_string(row),
                         26,
                         {literal(26, row, 0)},
                         row,
                         with(ata, effect.first, effect.second)});
        cases.push_back({"last model number of row " + std::to_string(row) + " in lower case",
                         26,
                         {lower(lastLiteral(26, row))},
                         row,
                         with(ata, effect.first, effect.second)});
    }
    // Every row of 031 is tried through its last text. Only row 4 writes "Generic"; the other six
    // name a customer.
    for (int row = 1; row <= 7; ++row)
        cases.push_back({"row " + std::to_string(row),
                         31,
                         {lastLiteral(31, row)},
                         row,
                         with(ata, row == 4 ? Oem::Generic : Oem::Customer)});
    run(cases);
}

// Row 3 must be closed under exchanging the two firm names: whatever designation it lists after
// one name it also lists after the other. A new designation therefore has to be added twice.
TEST(FamilyCases026To031, EveryDesignationOfFamily026Row3StandsUnderBothNames) {
    std::set<std::string> row3;
    // Copying into a set removes duplicates, so the count further down is one of different
    // designations.
    for (std::string_view s : literalsOf(26, 3)) row3.insert(std::string(s));
    int pairs = 0;
    for (const std::string& s : row3) {
        // Bare texts, which have no counterpart, are passed over here and in the second loop.
        if (!startsWith(s, former)) continue;
        ++pairs;
        EXPECT_EQ(row3.count(underMaker(s)), 1u) << s;
    }
    // The opposite direction is needed too: without it, a designation listed only under the
    // maker's name would go unnoticed. With both loops passing, the pairing is one to one.
    for (const std::string& s : row3)
        if (startsWith(s, maker)) {
            EXPECT_EQ(row3.count(underFormer(s)), 1u) << s;
        }
    // The count guards against loops that pass because they found nothing to compare, and it has
    // to be raised whenever a pair is added to the row.
    EXPECT_EQ(pairs, 61);
    EXPECT_EQ(row3.count(std::string(maker) + code(26)), 1u);
    // The code name with a revision mark: a letter, a point and a digit.
    const std::regex revision(std::string(former) + code(26) + " [A-Z]\\.[0-9]");
    EXPECT_TRUE(
        std::any_of(row3.begin(), row3.end(), [&](const std::string& s) { return std::regex_match(s, revision); }));
    // Pins the length of the code name without spelling out the name itself.
    EXPECT_EQ(code(26).size(), 27u);
}

// Family 027's prefixes begin none of the family's model numbers: rows 1 and 2 cannot take
// what row 3 takes, and the later rows keep their own.
TEST(FamilyCases026To031, Family027PrefixesBeginNoModelNumberOfTheFamily) {
    // The prefixes are exactly the literals of row 3, which is why that row is missing from the
    // list of rows compared below.
    for (std::string_view prefix : literalsOf(27, 3)) {
        EXPECT_EQ(prefix.size(), 14u);
        // The conversion to unsigned char is required because std::isupper is undefined for
        // negative char values.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(prefix.back()))) << prefix;
        for (int row : {1, 2, 4, 5, 6, 7})
            for (std::string_view model : literalsOf(27, row)) EXPECT_FALSE(startsWith(model, prefix)) << model;
    }
}

// ---- families 032, 033, 036, 038, 039 and 040 -----------------------------------------

TEST(FamilyCases032To040, RowsAndColumns) {
    const Effects nvme{"NVME"};
    // Family 032 shows that the whole model number must agree: one character more or less, or a
    // blank at either end, selects no row. In family 036 the first 20 characters of a row 5 text
    // are the name with its blank (6) and the part number (14); without the blanks and digits that
    // follow, they match nothing.
    std::vector<Case> cases = {
        {"row 1", 32, {literal(32, 1, 0)}, 1, nvme},
        {"row 1's two-word model", 32, {lastLiteral(32, 1)}, 1, nvme},
        {"row 2 keeps OEM", 32, {literal(32, 2, 0)}, 2, with(nvme, Oem::Kept)},
        {"row 2's suffix form in lower case", 32, {lower(literal(32, 2, 1))}, 2, with(nvme, Oem::Kept)},
        {"row 3 in mixed case", 32, {mixedCase(literal(32, 3, 4))}, 3, nvme},
        {"one character more", 32, {literal(32, 1, 3) + "1"}, 0, {}},
        {"one character less", 32, {literal(32, 1, 3).substr(0, literal(32, 1, 3).size() - 1)}, 0, {}},
        {"a leading blank", 32, {" " + literal(32, 3, 0)}, 0, {}},
        {"a trailing blank", 32, {literal(32, 3, 0) + " "}, 0, {}},
        // 036: row 5 only with its 11 inner blanks; bare forms only in row 4.
        {"row 5", 36, {literal(36, 5, 1)}, 5, with(ata, Oem::Customer)},
        {"row 5 with ten inner blanks", 36, {blankRunResized(literal(36, 5, 1), -1)}, 0, {}},
        {"row 5 with twelve inner blanks", 36, {blankRunResized(literal(36, 5, 1), +1)}, 0, {}},
        {"row 5's 20-character part number alone", 36, {literal(36, 5, 0).substr(0, 20)}, 0, {}},
        {"row 1 bare", 36, {bare(literal(36, 1, 0))}, 0, {}},
        {"row 3 bare", 36, {bare(literal(36, 3, 1))}, 0, {}},
        {"row 4 bare", 36, {lastLiteral(36, 4)}, 4, with(ata, Oem::Customer)},
        {"row 4 prefixed", 36, {literal(36, 4, 0)}, 4, with(ata, Oem::Customer)},
        {"row 2's OEM part number", 36, {lastLiteral(36, 2)}, 2, with(ata, Oem::Customer)},
        {"row 1", 36, {literal(36, 1, 2)}, 1, ata},
        // 039: bare forms only in rows 1, 4 and 5.
        {"row 1 bare", 39, {literal(39, 1, 1)}, 1, ata},
        {"row 1 prefixed", 39, {literal(39, 1, 0)}, 1, ata},
        {"row 2 bare", 39, {bare(literal(39, 2, 0))}, 0, {}},
        {"row 3 bare", 39, {bare(literal(39, 3, 1))}, 0, {}},
        {"row 2", 39, {literal(39, 2, 9)}, 2, with(ata, Oem::Customer)},
        {"row 3", 39, {literal(39, 3, 0)}, 3, with(ata, Oem::Customer)},
        {"row 4 bare", 39, {literal(39, 4, 2)}, 4, with(ata, Oem::Customer)},
        {"row 4 after the former parent's name", 39, {underFormer(literal(39, 4, 2))}, 0, {}},
        {"row 5 bare", 39, {lastLiteral(39, 5)}, 5, ata},
        {"row 5's second, bare", 39, {bare(literal(39, 5, 1))}, 0, {}},
    };
    // 033 and 040: one part number a row, "Generic", a ConfigID and a form factor.
    const std::vector<std::string_view> ff033 = {"_2_5", "M_2", "M_2", "_2_5"};
    // The position in this list is the row number less one, so the order must follow the rows of
    // the table. The list for 033 above works in the same way.
    const std::vector<std::string_view> ff040 = {"M_2", "M_2", "_2_5", "M_2", "_2_5", "_2_5", "M_2"};
    for (int row = 1; row <= 4; ++row) {
        // A fresh copy for each row; the ConfigID flag is set afterwards because with() has no
        // argument for it.
        Effects e = with(ata, Oem::Generic, ff033[std::size_t(row - 1)]);
        e.configId = true;
        // Family 033 is tried in lower case and family 040 as listed, so the loops also differ in
        // what they show about case.
        cases.push_back({"row " + std::to_string(row), 33, {lower(literal(33, row, 0))}, row, e});
    }
    for (int row = 1; row <= 7; ++row) {
        Effects e = with(ata, Oem::Generic, ff040[std::size_t(row - 1)]);
        e.configId = true;
        cases.push_back({"row " + std::to_string(row), 40, {literal(40, row, 0)}, row, e});
    }
    // 038: either model number of a row gives the same values.
    for (int row = 1; row <= 5; ++row)
        for (std::size_t i : {0u, 1u}) {
            Effects e = with(ata, Oem::Customer);
            // These are the rows in the case lists here that are expected to write "LSI" as well
            // as a ConfigID.
            e.configId = e.lsi = true;
            cases.push_back(
                {"row " + std::to_string(row) + " model " + std::to_string(i + 1), 38, {literal(38, row, i)}, row, e});
        }
    run(cases);
}

TEST(FamilyCases032To040, ConfigurationIdentifiersOf033And040) {
    // Four letters and digits (three common to the family, the fourth by form factor), "_",
    // the capacity that the part number carries.
    struct Grammar {
        int number;
        // The expected number of capacity digits for each row, in row order. Its length also sets
        // how many rows are visited.
        std::vector<int> digits;
    };
    for (const Grammar& f : {Grammar{33, {3, 3, 3, 3}}, Grammar{40, {2, 2, 3, 3, 2, 3, 3}}}) {
        // Remembers the fourth character of the ConfigID for each form factor, across all rows of
        // one family.
        std::map<std::string_view, char> letterOf;
        std::set<std::string_view> ids;
        for (int row = 1; row <= int(f.digits.size()); ++row) {
            SCOPED_TRACE("family " + std::to_string(f.number) + " row " + std::to_string(row));
            const Row& r = rowOf(f.number, row);
            // Kept in a named string because the match results hold iterators into it and are read
            // until the end of the loop body.
            const std::string id(r.configId);
            std::smatch m;
            // The groups are the common three characters, the form-factor letter and the capacity,
            // which may not begin with a zero unless it is a lone 0. The check is fatal because
            // the lines below rely on the groups being filled.
            ASSERT_TRUE(std::regex_match(id, m, std::regex("([A-Z0-9]{3})([A-Z])_([1-9][0-9]*|0)")));
            // Row 1 serves as the reference for the three common characters; for row 1 itself the
            // comparison is trivially true.
            EXPECT_EQ(m[1].str(), std::string(rowOf(f.number, 1).configId.substr(0, 3)));
            EXPECT_EQ(int(m[3].length()), f.digits[std::size_t(row - 1)]);
            // emplace() stores the letter the first time a form factor appears and otherwise
            // leaves the stored one alone. The returned entry is therefore the first letter seen,
            // and every later row with that form factor has to agree with it.
            EXPECT_EQ(letterOf.emplace(r.formFactor, m[2].str()[0]).first->second, m[2].str()[0]);
            const std::string model = literal(f.number, row, 0);
            EXPECT_EQ(model.size(), 19u);
            // Family 040 writes the capacity into its part numbers with at least three digits: a
            // two-digit capacity gets 3 - 2 = 1 leading zero, a three-digit one gets none. Family
            // 033 has three digits throughout and needs no padding.
            const std::string carried = f.number == 40 ? std::string(3 - m[3].length(), '0') + m[3].str() : m[3].str();
            EXPECT_NE(model.find(carried), std::string::npos) << model;
            // The view inserted is the row's own text and not the local copy, which is gone after
            // this pass of the loop.
            ids.insert(r.configId);
        }
        // The size must be checked before the next line, because operator[] would add an entry for
        // a form factor that is absent.
        EXPECT_EQ(letterOf.size(), 2u);
        EXPECT_NE(letterOf["_2_5"], letterOf["M_2"]);
        // As many different identifiers as rows means that no two rows share a ConfigID.
        EXPECT_EQ(ids.size(), f.digits.size());
    }
}

TEST(FamilyCases032To040, FormsOf036And038) {
    // 036 row 5: 40 characters: a prefixed 14-character part number, 11 blanks, 9 digits.
    for (std::string_view s : literalsOf(36, 5)) {
        // The parts add up to the full length: 6 characters for the name with its blank, 14 for
        // the part number, 11 blanks and 9 digits make 40.
        EXPECT_TRUE(std::regex_match(std::string(s), std::regex("ORVEX [A-Z0-9]{14} {11}[0-9]{9}"))) << s;
        EXPECT_EQ(s.size(), 40u);
    }
    // 038: the interface form of 30 characters and a part number one letter apart.
    for (int row = 1; row <= 5; ++row) {
        // The two forms are fetched by position: the long interface form must stand first in each
        // row and the plain part number second.
        const std::string first = literal(38, row, 0), second = literal(38, row, 1);
        EXPECT_EQ(first.size(), 30u);
        EXPECT_EQ(second.size(), 19u);
        // Together with the length of 30 this fixes the capacity at three digits: 6 for the name,
        // 13 for the part number, 6 for " SATA " and 2 for "GB" leave 30 - 27 = 3.
        EXPECT_TRUE(std::regex_match(first, std::regex("ORVEX [A-Z0-9]{13} SATA [0-9]+GB"))) << first;
        int differences = 0;
        // Only the first 19 characters are compared, that is the name (6) and the part number
        // (13). The longer text has more, so indexing both by the shorter length stays in range.
        for (std::size_t i = 0; i < second.size(); ++i)
            if (first[i] != second[i]) {
                ++differences;
                // Where the two differ, both must hold a letter; a difference in a digit would
                // mean another part number and not another variant of it.
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(first[i])) &&
                            std::isupper(static_cast<unsigned char>(second[i])));
            }
        EXPECT_EQ(differences, 1) << first << " / " << second;
    }
}

// ---- families 041, 043, 045 and 046 ----------------------------------------------------

TEST(FamilyCases041To046, SerialPrefixesOf041) {
    const Effects scsi{"SCSI"};
    const std::string row1Model = literal(41, 1, 0);
    const std::string row2Model = lastLiteral(41, 2);
    const std::string row1Serial = literal(41, 1, 2); // digit, digit or letter, five asterisks
    const std::string row1Lettered = literal(41, 1, 26); // letter, asterisk, letter, four asterisks
    const std::string row2Serial = literal(41, 2, 0); // four asterisks, a letter, a digit
    // The two copies with their asterisks replaced show that an asterisk in a serial prefix stands
    // for itself and is no wildcard. As a wildcard it would accept the 'X' or '0' put in its
    // place, and the cases that expect no row would fail.
    std::string noAsterisks = row2Serial;
    std::replace(noAsterisks.begin(), noAsterisks.end(), '*', 'X');
    std::string row1NoAsterisks = row1Serial;
    std::replace(row1NoAsterisks.begin(), row1NoAsterisks.end(), '*', '0');
    // Either the model or the serial is enough to select a row of family 041. When row 2's model
    // meets a serial with row 1's prefix, both rows fit and row 1 is expected, so the order of the
    // rows decides. Models must agree completely, while serials may continue after the prefix.
    run({
        {"row 1's model, no serial", 41, {row1Model}, 1, with(scsi, Oem::Kept)},
        {"row 1's second model in lower case", 41, {lower(literal(41, 1, 1))}, 1, with(scsi, Oem::Kept)},
        {"row 1's serial prefix, no model", 41, {"", row1Serial + "9Z"}, 1, with(scsi, Oem::Kept)},
        {"row 1's serial prefix equal to the serial", 41, {"", row1Lettered}, 1, with(scsi, Oem::Kept)},
        {"row 1's lettered serial prefix in lower case",
         41,
         {"", lower(row1Lettered) + "abc"},
         1,
         with(scsi, Oem::Kept)},
        {"row 1's serial prefix without its asterisks", 41, {"", row1NoAsterisks + "9Z"}, 0, {}},
        {"row 2's serial prefix, no model", 41, {"", row2Serial + "123"}, 2, with(scsi, Oem::Customer)},
        {"row 2's serial prefix in lower case", 41, {"", lower(row2Serial) + "xyz"}, 2, with(scsi, Oem::Customer)},
        {"row 2's letter and digit without the asterisks", 41, {"", noAsterisks + "123"}, 0, {}},
        {"row 2's serial prefix one character short", 41, {"", row2Serial.substr(0, 5)}, 0, {}},
        {"row 2's model, no serial", 41, {row2Model}, 2, with(scsi, Oem::Customer)},
        {"row 2's model with a full stop, unrelated serial",
         41,
         {literal(41, 2, 14), "SERIAL000"},
         2,
         with(scsi, Oem::Customer)},
        {"row 2's model with row 1's serial prefix", 41, {row2Model, row1Serial + "42"}, 1, with(scsi, Oem::Kept)},
        {"row 2's model with a trailing blank", 41, {row2Model + " "}, 0, {}},
        {"neither model nor serial", 41, {"", ""}, 0, {}},
    });
    // The forms of the prefixes and models, and their order within the rows.
    const auto tests = family(41).tests;
    const Row& r1 = rowOf(41, 1);
    const Row& r2 = rowOf(41, 2);
    // Fatal, because the loops below depend on the split: row 1 has 2 model tests and then 27
    // serial tests, row 2 has 5 serial tests and then 10 model tests.
    ASSERT_EQ(r1.testCount, 29);
    ASSERT_EQ(r2.testCount, 15);
    int digitForm = 0, letterForm = 0, threeLetters = 0;
    for (int t = 0; t < r1.testCount; ++t) {
        // The type needs its qualifier: a TEST body is a member of a class derived from
        // GoogleTest's own Test, and the plain name would find that one. A row's tests lie side by
        // side in the family's list, starting at firstTest.
        const model_tables::Test& test = tests[r1.firstTest + t];
        EXPECT_EQ(test.subject, t < 2 ? Subject::Model : Subject::Serial);
        if (t < 2) continue;
        const std::string s(test.literal);
        // Each match adds 1. No text can fit two of the three patterns: the first begins with a
        // digit, the second has an asterisk in second place and the third a letter there.
        digitForm += std::regex_match(s, std::regex("[0-9][0-9A-Z]\\*{5}"));
        letterForm += std::regex_match(s, std::regex("[A-Z]\\*[A-Z]\\*{4}"));
        threeLetters += std::regex_match(s, std::regex("[A-Z]{3}\\*{4}"));
    }
    // The three counts, 24 + 2 + 1, make up all 27 serial tests of row 1, so no prefix of another
    // form can slip in without changing a count.
    EXPECT_EQ(digitForm, 24);
    EXPECT_EQ(letterForm, 2);
    EXPECT_EQ(threeLetters, 1);
    std::set<char> digitsSeen, lettersSeen;
    int fullStops = 0;
    for (int t = 0; t < r2.testCount; ++t) {
        const model_tables::Test& test = tests[r2.firstTest + t];
        const std::string s(test.literal);
        EXPECT_EQ(test.subject, t < 5 ? Subject::Serial : Subject::Model);
        if (t < 5) {
            // The pattern also fixes the length at six characters, which the two index accesses
            // below rely on.
            EXPECT_TRUE(std::regex_match(s, std::regex("\\*{4}[A-Z][0-9]"))) << s;
            lettersSeen.insert(s[4]);
            digitsSeen.insert(s[5]);
        } else {
            EXPECT_TRUE(std::regex_match(s, std::regex("[A-Z0-9.]{16}"))) << s;
            // The comparison yields 0 or 1, so this counts texts that contain a full stop and not
            // the full stops themselves.
            fullStops += s.find('.') != std::string::npos;
        }
    }
    // One letter and five digits over five prefixes mean that the prefixes differ in their last
    // digit alone.
    EXPECT_EQ(lettersSeen.size(), 1u);
    EXPECT_EQ(digitsSeen.size(), 5u);
    EXPECT_EQ(fullStops, 3);
}

TEST(FamilyCases041To046, RowsAndColumns) {
    const Effects nvme{"NVME"};
    // Positions 4 and 5 of this row are its two prefixes; the positions before them hold complete
    // model numbers.
    const std::string prefix1 = literal(43, 4, 4), prefix2 = literal(43, 4, 5);
    // The family 045 case with an exchanged letter takes 19 characters from row 2, 6 for the name
    // and 13 for the part number, and adds the last letter of a row 3 text. That no row is
    // expected shows that part number and letter have to be listed together. The first family 046
    // case cuts a row 2 text at its last blank and must land in row 5, not in row 2.
    std::vector<Case> cases = {
        // 043 row 4: the prefixes, equal, continued, shorter, after a blank.
        {"row 4's first prefix alone", 43, {prefix1}, 4, with(ata, Oem::Customer)},
        {"row 4's second prefix continued with blanks and words",
         43,
         {prefix2 + "   ANY 7 WORDS"},
         4,
         with(ata, Oem::Customer)},
        {"row 4's prefix in lower case, continued", 43, {lower(prefix1) + "q"}, 4, with(ata, Oem::Customer)},
        {"row 4's prefix one character short", 43, {prefix1.substr(0, prefix1.size() - 1)}, 0, {}},
        {"row 4's prefix after a blank", 43, {" " + prefix2}, 0, {}},
        {"row 4's 39-character model", 43, {literal(43, 4, 2)}, 4, with(ata, Oem::Customer)},
        {"row 4 after the former parent's name", 43, {literal(43, 4, 1)}, 4, with(ata, Oem::Customer)},
        {"row 1", 43, {lower(literal(43, 1, 1))}, 1, ata},
        {"row 2's OEM part number", 43, {lastLiteral(43, 2)}, 2, with(ata, Oem::Customer)},
        {"row 3", 43, {literal(43, 3, 0)}, 3, with(ata, Oem::Customer)},
        // 045: lower case, each OEM row by its suffix letter.
        {"row 1 in lower case", 45, {lower(literal(45, 1, 3))}, 1, nvme},
        {"row 1's 14-character part number", 45, {lastLiteral(45, 1)}, 1, nvme},
        {"row 2 in lower case", 45, {lower(literal(45, 2, 1))}, 2, with(nvme, Oem::Customer)},
        {"row 3 in mixed case", 45, {mixedCase(literal(45, 3, 3))}, 3, with(nvme, Oem::Customer)},
        {"row 4", 45, {literal(45, 4, 2)}, 4, with(nvme, Oem::Customer)},
        {"row 2's part number with row 3's letter",
         45,
         {literal(45, 2, 0).substr(0, 19) + literal(45, 3, 0).back()},
         0,
         {}},
        // 046: row 5 holds row 2's texts without their last word.
        {"row 2's text without its last word",
         46,
         {literal(46, 2, 2).substr(0, literal(46, 2, 2).rfind(' '))},
         5,
         nvme},
        {"row 7's descriptive text in lower case",
         46,
         {lower(literal(46, 7, 5))},
         7,
         with(nvme, Oem::Customer, "U_2_15mm")},
    };
    // 046: every row, with its OEM and form factor written or kept.
    const std::map<int, std::pair<Oem, std::string_view>> row046 = {
        {1, {Oem::Generic, ""}},           {2, {Oem::Kept, ""}},     {3, {Oem::Customer, "U_2_15mm"}},
        {4, {Oem::Customer, "E1_S_15mm"}}, {5, {Oem::Generic, ""}},  {6, {Oem::Customer, "U_2_15mm"}},
        {7, {Oem::Customer, "U_2_15mm"}},  {8, {Oem::Customer, ""}}, {9, {Oem::Customer, "E1L_18mm"}},
        {10, {Oem::Generic, ""}},
    };
    // As for family 026, the first text of a row is tried as listed and the last in lower case,
    // which gives 20 cases for the ten rows.
    for (auto& [row, effect] : row046) {
        cases.push_back({"first model number of row " + std::to_string(row),
                         46,
                         {literal(46, row, 0)},
                         row,
                         with(nvme, effect.first, effect.second)});
        cases.push_back({"last model number of row " + std::to_string(row) + " in lower case",
                         46,
                         {lower(lastLiteral(46, row))},
                         row,
                         with(nvme, effect.first, effect.second)});
    }
    run(cases);
}

TEST(FamilyCases041To046, NamesThatLiteralsEmbedAndFormsOf043To046) {
    // 043 row 4: the prefixes are the first two part numbers without the firm's name; the
    // 39-character models begin with them and end with the row's OEM upper-cased (three letters).
    const std::string customer4 = upper(rowOf(43, 4).oem);
    EXPECT_EQ(customer4.size(), 3u);
    // The prefixes repeat part numbers that the same row lists with the name in front, so a
    // changed part number has to be changed in both places.
    EXPECT_EQ(literal(43, 4, 4), bare(literal(43, 4, 0)));
    EXPECT_EQ(literal(43, 4, 5), bare(literal(43, 4, 1)));
    // The models at positions 2 and 3 go with the prefixes at positions 4 and 5, hence the step of
    // two in the comparison below.
    for (std::size_t i : {2u, 3u}) {
        const std::string s = literal(43, 4, i);
        EXPECT_EQ(s.size(), 39u);
        EXPECT_TRUE(startsWith(s, literal(43, 4, i + 2)));
        // The lengths add up to 39: 14 for the part number, 7 blanks, 7 characters, one blank, 7
        // characters and the three letters of the customer.
        EXPECT_TRUE(std::regex_match(s, std::regex("[A-Z0-9]{14} {7}[A-Z0-9]{7} [A-Z0-9]{7}" + customer4))) << s;
    }
    // 031 row 1: the 40-character fields end with the row's OEM upper-cased (six letters).
    const std::string customer3 = upper(rowOf(31, 1).oem);
    EXPECT_EQ(customer3.size(), 6u);
    int forty = 0, thirtyNine = 0;
    for (std::string_view s : literalsOf(31, 1)) {
        if (s.size() == 40) {
            ++forty;
            // Here the sum is 14 + 7 + 7 + 6 + 6 = 40, with the customer's six letters at the end.
            EXPECT_TRUE(std::regex_match(std::string(s), std::regex("[A-Z0-9]{14} {7}[A-Z0-9]{7} {6}" + customer3)))
                << s;
        }
        thirtyNine += s.size() == 39;
    }
    // Both lengths are counted because the pattern above is applied only to the 40-character
    // texts; without the counts, a row holding none of them would pass.
    EXPECT_EQ(forty, 7);
    EXPECT_EQ(thirtyNine, 63);
    // 046 row 7: the texts begin with the row's OEM upper-cased and end with a capacity in TB.
    const std::string customer6 = upper(rowOf(46, 7).oem);
    // The customer's name is taken from the row itself, so these checks tie the literals to the
    // OEM column without spelling the name out.
    for (std::string_view s : literalsOf(46, 7)) {
        EXPECT_TRUE(startsWith(s, customer6 + " ")) << s;
        EXPECT_TRUE(std::regex_match(std::string(s), std::regex("[A-Z0-9 ]+ [0-9]+\\.[0-9]+TB"))) << s;
        EXPECT_GE(s.size(), 28u);
        EXPECT_LE(s.size(), 38u);
    }
    // 046 row 5 holds row 2's three texts without their last word.
    const auto row5 = literalsOf(46, 5);
    // The text is cut at its last blank, and that blank goes too; the remainder must be listed in
    // row 5 exactly, in the same case.
    for (std::string_view s : literalsOf(46, 2))
        EXPECT_NE(std::find(row5.begin(), row5.end(), s.substr(0, s.rfind(' '))), row5.end()) << s;
    // 045: rows 2 to 4 add one letter each to a 13-character part number, a different letter per row.
    std::set<char> letters;
    // The letter is what tells the rows apart: each row must use a single one, and the three rows
    // three different ones. Two rows sharing a letter would leave the set below with fewer than
    // three entries.
    for (int row = 2; row <= 4; ++row) {
        std::set<char> rowLetters;
        for (std::string_view s : literalsOf(45, row)) {
            EXPECT_TRUE(std::regex_match(std::string(s), std::regex("ORVEX [A-Z0-9]{13}[A-Z]"))) << s;
            rowLetters.insert(s.back());
        }
        EXPECT_EQ(rowLetters.size(), 1u);
        // Reads the first element directly, which requires the row to list at least one text.
        letters.insert(*rowLetters.begin());
    }
    EXPECT_EQ(letters.size(), 3u);
}

// OEM labels are shared by the families of one block; different labels are different customers.
TEST(FamilyCases026To047, OemCustomersByLabel) {
    // A customer under a number instead of a name, with the rows that must carry that customer's
    // OEM text. The first pair is the reference for the others, so the list may not be empty.
    struct Label {
        const char* name;
        std::vector<std::pair<int, int>> rows;
    };
    // The numbers start again in each block and mean nothing outside it; no comparison is made
    // across blocks. For family 047 only the first and the last row of each group are listed.
    const std::vector<std::vector<Label>> blocks = {
        {
            // families 026, 027, 029 and 031
            {"1", {{26, 2}, {26, 6}, {26, 11}, {31, 2}}},
            {"2", {{26, 4}, {26, 9}, {27, 5}, {31, 5}}},
            {"3", {{26, 5}, {26, 10}, {27, 2}, {31, 1}}},
            {"4", {{26, 7}, {26, 12}, {27, 6}, {31, 6}}},
            {"5", {{27, 1}}},
            {"6", {{27, 3}, {31, 3}}},
            {"7", {{27, 7}}},
            {"8", {{29, 3}}},
            {"9", {{31, 7}}},
        },
        {
            // families 032 to 040
            {"1", {{36, 2}}},
            {"2", {{36, 3}}},
            {"3", {{36, 4}, {38, 1}, {38, 2}, {38, 3}, {38, 4}, {38, 5}, {39, 4}}},
            {"4", {{36, 5}}},
            {"5", {{39, 2}}},
            {"6", {{39, 3}}},
        },
        {
            // families 041 to 046
            {"1", {{41, 2}, {45, 2}, {46, 8}}},
            {"2", {{43, 2}, {46, 6}}},
            {"3", {{43, 3}}},
            {"4", {{43, 4}}},
            {"5", {{45, 3}}},
            {"6", {{45, 4}, {46, 7}}},
            {"7", {{46, 3}}},
            {"8", {{46, 4}}},
            {"9", {{46, 9}}},
        },
        {
            // family 047's groups B, C and D
            {"1", {{47, 29}, {47, 56}}},
            {"2", {{47, 57}, {47, 80}}},
            {"3", {{47, 81}, {47, 108}}},
        },
    };
    for (const auto& block : blocks) {
        std::set<std::string_view> customers;
        for (const Label& label : block) {
            SCOPED_TRACE(std::string("customer ") + label.name + " of family " + std::to_string(label.rows[0].first) +
                         "'s block");
            const std::string_view name = rowOf(label.rows[0].first, label.rows[0].second).oem;
            EXPECT_FALSE(name.empty());
            EXPECT_NE(name, "Generic");
            // Agreement with the first row links all the rows of a label to one another.
            for (auto [family, row] : label.rows) EXPECT_EQ(rowOf(family, row).oem, name) << family << " row " << row;
            customers.insert(name);
        }
        // One entry for each label means that no two labels of the block share an OEM text. Giving
        // one customer two labels would therefore fail here.
        EXPECT_EQ(customers.size(), block.size());
    }
    // Family 038's OEM, which the identifier parses by its exception, is written by a row of 045.
    const std::string_view oem038 = commonOem(family(38));
    EXPECT_FALSE(oem038.empty());
    EXPECT_EQ(rowOf(45, 3).oem, oem038);
    // Family 046 row 6's customer is the one fixed for the model number it shares with 068.
    EXPECT_EQ(rowOf(46, 6).oem, ps::oemCustomer[5]);
}

// ---- model numbers that a later family also tests -------------------------------------

// The attributes after `row` of `family` wrote every column it has.
Attributes afterRow(int family, int row, Attributes values) {
    // Unlike expectRow(), this helper takes every column from the table, and an empty text or a
    // false flag means that the column stays as it was. It works on a copy of the map, so calls
    // can be nested to follow several families in sequence.
    const Row& r = rowOf(family, row);
    values["Korvanta"] = "true";
    values["Product"] = std::string(ps::familyCodeName[std::size_t(family - 1)]);
    values["ProductFamily"] = std::string(r.productFamily);
    if (!r.oem.empty()) values["OEM"] = std::string(r.oem);
    if (!r.configId.empty()) values["ConfigID"] = std::string(r.configId);
    if (r.lsi) values["LSI"] = "true";
    if (r.multiComponentDevice) values["MultiComponentDevice"] = "true";
    values["ProductProtocol"] = std::string(r.protocol);
    if (!r.formFactor.empty()) values["FormFactor"] = std::string(r.formFactor);
    return values;
}

// The 1-based row of `family` that lists `literal`, 0 if none.
int rowListing(int family, std::string_view literal) {
    // The parameters hide the functions of the same names, which is why family() has to be
    // qualified here. Rows are compared with the exact spelling and the first one that lists the
    // text is returned.
    for (int row = 1; row <= int(model_tables::family(family).rows.size()); ++row) {
        const auto literals = literalsOf(family, row);
        if (std::find(literals.begin(), literals.end(), literal) != literals.end()) return row;
    }
    return 0;
}

TEST(FamilyCases026To047, SharedModelNumbersEndWithTheLaterFamilysValues) {
    struct Overlap {
        int family, row;
        std::string_view literal;
        int later;
    };
    // The shared texts come from named constants, so this list and the skip list of the next test
    // refer to the same four model numbers.
    const Overlap overlaps[] = {
        {46, 9, shared::f046_098, 98},
        {46, 6, shared::f046_068, 68},
        {29, 2, shared::f029_089, 89},
        {29, 1, shared::f029_121, 121},
    };
    for (const Overlap& o : overlaps) {
        SCOPED_TRACE("family " + std::to_string(o.family) + " row " + std::to_string(o.row) + " and family " +
                     std::to_string(o.later));
        const int laterRow = rowListing(o.later, o.literal);
        // Fatal, because 0 is no valid row number and is about to be passed to rowOf() by way of
        // afterRow().
        ASSERT_NE(laterRow, 0) << "family " << o.later << " does not list the shared model number";
        for (bool earlier : {false, true}) {
            zelt::core::Device device = deviceWith(std::string(o.literal));
            if (earlier) device = withEarlierValues(device);
            // Taken after the earlier values are set and before matchAll(), since the expected map
            // is built on top of it.
            const Attributes start = valuesOf(device);
            EXPECT_EQ(selectedRow(o.family, device), o.row);
            ProductTables::matchAll(device);
            const Attributes got = valuesOf(device);
            // The inner call applies the first family and the outer one the later family, in the
            // order in which matchAll() is expected to run them. Where both write a column the
            // later text wins, and a column that only the first one writes survives.
            EXPECT_EQ(got, afterRow(o.later, laterRow, afterRow(o.family, o.row, start)));
            EXPECT_EQ(got.at("Product"), ps::familyCodeName[std::size_t(o.later - 1)]);
            if (o.later == 98) {
                EXPECT_EQ(got.at("FormFactor"), "E1S_9_5mm");
            }
            if (o.later == 68) {
                // 068 writes all but "FormFactor": 046 row 6's stays.
                EXPECT_EQ(laterRow, 18);
                EXPECT_TRUE(rowOf(68, laterRow).formFactor.empty());
                EXPECT_EQ(got.at("FormFactor"), "U_2_15mm");
                EXPECT_EQ(got.at("OEM"), rowOf(46, 6).oem);
            }
            if (o.family == 29) {
                // The later family writes every key 029's row wrote, "OEM" and "FormFactor" too.
                EXPECT_EQ(got, afterRow(o.later, laterRow, start));
                EXPECT_FALSE(rowOf(o.later, laterRow).oem.empty());
                EXPECT_FALSE(rowOf(o.later, laterRow).formFactor.empty());
            }
        }
    }
}

// Apart from the four shared model numbers, a drive that a row of this range takes keeps that
// row's values through the whole of matchAll: no other family's test passes on it.
TEST(FamilyCases026To047, EveryOtherTestKeepsItsRowThroughMatchAll) {
    // The set compares by text, so a shared model number is passed over in whichever of these rows
    // it is listed.
    const std::set<std::string_view> sharedLiterals = {shared::f046_098, shared::f046_068, shared::f029_089,
                                                       shared::f029_121};
    for (int number : {26, 27, 29, 31, 32, 33, 36, 38, 39, 40, 41, 43, 45, 46, 47}) {
        const Family& f = family(number);
        for (int row = 1; row <= int(f.rows.size()); ++row) {
            const Row& r = f.rows[std::size_t(row - 1)];
            // The tests of a row are the testCount entries from firstTest on, so the end of the
            // range is exclusive.
            for (int t = r.firstTest; t < r.firstTest + r.testCount; ++t) {
                const model_tables::Test& test = f.tests[std::size_t(t)];
                if (sharedLiterals.count(test.literal) != 0) continue;
                SCOPED_TRACE("family " + std::to_string(number) + " row " + std::to_string(row) + " \"" +
                             std::string(test.literal) + "\"");
                // Lower case exercises the comparison without regard to case for every literal. A
                // prefix also gets one more character, so that it matches as a prefix and not as
                // an equal text.
                const std::string text = lower(std::string(test.literal)) + (test.kind == Kind::Prefix ? "x" : "");
                // Only what the test looks at is supplied: a serial with an empty model, or a
                // model with the flag if the test demands one. For other model tests the flag
                // stays absent.
                zelt::core::Device device =
                    test.subject == Subject::Serial
                        ? deviceWith("", text)
                        : deviceWith(text, "", "",
                                     test.kind == Kind::ExactAndTcg ? std::optional(test.tcg) : std::nullopt);
                const Attributes start = valuesOf(device);
                ProductTables::matchAll(device);
                // Fatal, so the first literal that another family also touches ends the test, with
                // family, row and text in the trace.
                ASSERT_EQ(valuesOf(device), afterRow(number, row, start));
            }
        }
    }
}

// ---- family 047 ------------------------------------------------------------------------

// The grid: for each base model (form factor, capacity 1 to 7) the row of every group and
// variant; 0 where group C has no row.
struct Cell {
    // One base model with its eight possible rows. The columns are ordered by group and then by
    // variant, as the constants below the table name them.
    bool m2;
    int capacity;
    int rows[8];
};
// There are 14 cells of 8 entries, 112 in all; the four zeros leave 108, the number of rows in the
// family. The zeros stand only in the plain column of group C, at capacities 1 and 2 of both form
// factors.
constexpr Cell grid[] = {
    {false, 1, {19, 11, 45, 55, 0, 70, 103, 86}},   {false, 2, {5, 10, 34, 43, 0, 60, 83, 105}},
    {false, 3, {26, 14, 54, 37, 68, 77, 108, 102}}, {false, 4, {6, 8, 39, 35, 65, 76, 99, 104}},
    {false, 5, {24, 7, 41, 38, 66, 58, 100, 96}},   {false, 6, {2, 25, 36, 32, 73, 80, 94, 93}},
    {false, 7, {13, 16, 40, 52, 79, 67, 84, 97}},   {true, 1, {4, 23, 46, 31, 0, 63, 82, 87}},
    {true, 2, {3, 21, 49, 50, 0, 71, 98, 81}},      {true, 3, {1, 28, 53, 42, 75, 69, 90, 88}},
    {true, 4, {17, 9, 51, 48, 78, 61, 89, 101}},    {true, 5, {18, 12, 33, 47, 59, 62, 91, 85}},
    {true, 6, {20, 22, 30, 56, 72, 57, 92, 95}},    {true, 7, {27, 15, 29, 44, 64, 74, 107, 106}},
};
constexpr int aPlain = 0, aSed = 1, bPlain = 2, bSed = 3, cPlain = 4, cSed = 5, dPlain = 6, dSed = 7;

// The result is used without a check for "not found", so the capacity must lie between 1 and 7.
const Cell& cellOf(bool m2, int capacity) {
    return *std::find_if(std::begin(grid), std::end(grid),
                         [&](const Cell& c) { return c.m2 == m2 && c.capacity == capacity; });
}

// Group A writes "Generic", the others their customer; every row its ConfigID and its cell's
// form factor.
Effects effects047(int row) {
    // Finds the cell by searching for the row number. The caller must not pass 0: it marks a gap
    // and would return the first cell that has one.
    const Cell& cell = *std::find_if(std::begin(grid), std::end(grid), [&](const Cell& c) {
        return std::find(std::begin(c.rows), std::end(c.rows), row) != std::end(c.rows);
    });
    Effects e = with(ata, row <= 28 ? Oem::Generic : Oem::Customer, cell.m2 ? "M_2" : "_2_5");
    e.configId = true;
    return e;
}

TEST(FamilyCases047, TheGridCellByCell) {
    const auto tests = family(47).tests;
    ASSERT_EQ(family(47).rows.size(), 108u);
    std::set<int> seen;
    std::set<std::string_view> ids, models;
    // These maps record the first character seen for each variant, group and form factor, and the
    // rows visited later are compared with them.
    std::map<int, char> variantLetter, groupDigit, formLetter;
    std::set<char> fixedLetter;
    std::map<std::pair<bool, int>, std::string> capacityOf;
    for (const Cell& cell : grid) {
        for (int column = 0; column < 8; ++column) {
            const int number = cell.rows[column];
            if (number == 0) continue;
            SCOPED_TRACE("row " + std::to_string(number));
            seen.insert(number);
            // Even columns are plain and odd ones SED. Column 5, for example, gives group 5 / 2 =
            // 2, which is C, and the SED variant, as 5 % 2 is 1.
            const int group = column / 2;
            const bool sed = column % 2 == 1;
            // The row numbers at which the four groups begin and end. Groups A, B and D have 28
            // rows each and C has 24, because of its four gaps.
            constexpr int first[] = {1, 29, 57, 81}, last[] = {28, 56, 80, 108};
            EXPECT_GE(number, first[group]);
            EXPECT_LE(number, last[group]);
            const Row& row = rowOf(47, number);
            ASSERT_EQ(row.testCount, 1);
            const model_tables::Test& test = tests[row.firstTest];
            EXPECT_EQ(row.formFactor, cell.m2 ? "M_2" : "_2_5");
            EXPECT_EQ(row.oem == "Generic", group == 0);
            EXPECT_FALSE(row.lsi);
            EXPECT_EQ(row.protocol, "ATA");
            // TCG tests in groups A and C only, requiring the variant's flag.
            EXPECT_EQ(test.kind, group == 0 || group == 2 ? Kind::ExactAndTcg : Kind::Exact);
            // The flag is compared only for tests that use it; the rows of groups B and D are
            // selected by their text alone.
            if (test.kind == Kind::ExactAndTcg) {
                EXPECT_EQ(test.tcg, sed);
            }
            // ConfigID: variant letter, group digit, a fixed letter, form-factor letter, "_", capacity.
            const std::string id(row.configId);
            std::smatch m;
            ASSERT_TRUE(std::regex_match(id, m, std::regex("([A-Z])([0-9])([A-Z])([A-Z])_([1-9][0-9]{1,3})")));
            EXPECT_EQ(variantLetter.emplace(sed, id[0]).first->second, id[0]);
            EXPECT_EQ(groupDigit.emplace(group, id[1]).first->second, id[1]);
            fixedLetter.insert(id[2]);
            EXPECT_EQ(formLetter.emplace(cell.m2, id[3]).first->second, id[3]);
            // The capacity is remembered by form factor and capacity step, so all rows of a cell
            // must carry the same number in their ConfigID.
            EXPECT_EQ(capacityOf.emplace(std::pair(cell.m2, cell.capacity), m[5].str()).first->second, m[5].str());
            ids.insert(row.configId);
            models.insert(test.literal);
        }
    }
    // The grid has 108 non-zero entries, so 108 different numbers show that no row is entered
    // twice. With the bounds checked above, every row has its place.
    EXPECT_EQ(seen.size(), 108u);
    EXPECT_EQ(ids.size(), 108u);
    // Each of the 14 cells has six different texts: one for A and one for C, each shared by both
    // variants, and two each for B and D. That makes 14 * 6 = 84 texts for 108 rows.
    EXPECT_EQ(models.size(), 84u);
    EXPECT_EQ(variantLetter.size(), 2u);
    EXPECT_NE(variantLetter[0], variantLetter[1]);
    EXPECT_EQ(std::set<char>({groupDigit[0], groupDigit[1], groupDigit[2], groupDigit[3]}).size(), 4u);
    EXPECT_EQ(fixedLetter.size(), 1u);
    EXPECT_NE(formLetter[false], formLetter[true]);
    // Capacities ascend from two digits to four, the same in both form factors.
    for (int capacity = 1; capacity <= 7; ++capacity) {
        // The reference stays valid while other entries are looked up, since inserting into a
        // std::map does not move existing elements.
        const std::string& inch = capacityOf[std::pair(false, capacity)];
        EXPECT_EQ(inch, capacityOf[std::pair(true, capacity)]);
        if (capacity > 1) {
            // Compared as numbers, because as text "1000" would come before "32".
            EXPECT_LT(std::stoi(capacityOf[std::pair(false, capacity - 1)]), std::stoi(inch));
        }
    }
    EXPECT_EQ(capacityOf[std::pair(false, 1)].size(), 2u);
    EXPECT_EQ(capacityOf[std::pair(false, 7)].size(), 4u);
    // Model numbers by group, from the base model number (the group-A text).
    for (const Cell& cell : grid) {
        SCOPED_TRACE(std::string(cell.m2 ? "M.2" : "2.5-inch") + " capacity " + std::to_string(cell.capacity));
        const std::string base = literal(47, cell.rows[aPlain], 0);
        EXPECT_TRUE(std::regex_match(base, std::regex("ORVEX [A-Z0-9]{13}"))) << base;
        // Plain and SED rows of group A list the same text, so only the TCG flag can tell them
        // apart.
        EXPECT_EQ(literal(47, cell.rows[aSed], 0), base);
        const std::string b = literal(47, cell.rows[bPlain], 0);
        // The 20 characters are the 19 of the base model number, 6 for the name and 13 for the
        // part number, plus one letter or digit for the group.
        EXPECT_EQ(b.size(), 20u);
        EXPECT_TRUE(startsWith(b, base));
        EXPECT_EQ(literal(47, cell.rows[bSed], 0), b + " SED");
        const std::string c = literal(47, cell.rows[cSed], 0);
        EXPECT_EQ(c.size(), 20u);
        EXPECT_TRUE(startsWith(c, base));
        // Groups B and C both add one character to the same base, so it has to differ or their
        // texts would coincide.
        EXPECT_NE(c.back(), b.back());
        if (cell.rows[cPlain] != 0) {
            EXPECT_EQ(literal(47, cell.rows[cPlain], 0), c);
        }
        std::string gigabytes = capacityOf[std::pair(cell.m2, cell.capacity)];
        // The group D texts write the capacity with at least three digits: a two-digit number gets
        // one leading zero, longer ones stay as they are.
        if (gigabytes.size() < 3) gigabytes.insert(0, 3 - gigabytes.size(), '0');
        const std::string d = base + " SATA " + gigabytes + "GB";
        EXPECT_EQ(literal(47, cell.rows[dPlain], 0), d);
        // Row 105 departs from this pattern and is checked separately below the loop.
        if (cell.rows[dSed] != 105) {
            EXPECT_EQ(literal(47, cell.rows[dSed], 0), d + " SED");
        }
    }
    // Row 105: the 2.5-inch capacity-3 part number with capacity 2's text and ConfigID.
    const std::string capacity3 = literal(47, cellOf(false, 3).rows[aPlain], 0);
    // The two part numbers have the same length, so cutting the capacity-2 text at that length
    // leaves its " SATA ...GB" ending, which is then put after the capacity-3 part number.
    EXPECT_EQ(literal(47, 105, 0),
              capacity3 + literal(47, cellOf(false, 2).rows[dPlain], 0).substr(capacity3.size()) + " SED");
    // From the fifth character on, a ConfigID of this family holds the underscore and the
    // capacity; the four characters before it depend on variant, group and form factor.
    EXPECT_EQ(rowOf(47, 105).configId.substr(4), rowOf(47, cellOf(false, 2).rows[dPlain]).configId.substr(4));
}

TEST(FamilyCases047, ModelNumberAndTcgFlag) {
    std::vector<Case> cases;
    for (const Cell& cell : grid) {
        const std::string where =
            std::string(cell.m2 ? "M.2" : "2.5-inch") + " capacity " + std::to_string(cell.capacity);
        // The columns read without a check, here and for group C's text, have no gaps in the grid.
        // Only the plain column of group C can be 0.
        const std::string base = literal(47, cell.rows[aPlain], 0);
        // Group A: the flag picks the variant; absent counts as not supported.
        for (auto [flag, expected] : {std::pair<std::optional<bool>, int>{std::nullopt, cell.rows[aPlain]},
                                      {false, cell.rows[aPlain]},
                                      {true, cell.rows[aSed]}}) {
            // Each cell adds 19 cases: for each of the three flag states one for group A, one for
            // C and four for B and D, then one with a trailing blank. With the two for row 105
            // that gives 14 * 19 + 2 = 268.
            cases.push_back({"group A " + where, 47, {base, "", flag}, expected, effects047(expected)});
            // Group C: the same; capacities 1 and 2 have no plain row.
            const int c = flag.value_or(false) ? cell.rows[cSed] : cell.rows[cPlain];
            // The text is read from the SED row because that one exists in every cell; where a
            // plain row exists it lists the same text. Without it and without the flag, no row and
            // no change are expected.
            cases.push_back({"group C " + where,
                             47,
                             {literal(47, cell.rows[cSed], 0), "", flag},
                             c,
                             c ? effects047(c) : Effects{}});
            // Groups B and D: the model number alone decides.
            for (int column : {bPlain, bSed, dPlain, dSed}) {
                const int row = cell.rows[column];
                cases.push_back(
                    {"groups B and D " + where, 47, {lower(literal(47, row, 0)), "", flag}, row, effects047(row)});
            }
        }
        cases.push_back({"group A " + where + " with a trailing blank", 47, {base + " ", "", true}, 0, {}});
    }
    // Row 105's text; the same text on the capacity-2 part number matches nothing.
    const std::string row105 = literal(47, 105, 0);
    const std::string capacity2 = literal(47, cellOf(false, 2).rows[aPlain], 0);
    cases.push_back({"row 105", 47, {row105}, 105, effects047(105)});
    // Joining the capacity-2 part number with the ending of row 105 gives a text that no row
    // lists. The flag is set to show that it does not help either.
    cases.push_back({"row 105's text on the capacity-2 part number",
                     47,
                     {capacity2 + row105.substr(capacity2.size()), "", true},
                     0,
                     {}});
    run(cases);
}

// Looks at how the flag is read: a value without bytes and a first byte of 2 both select the plain
// row, while an attribute whose key is written in lower case is still found and, being true,
// selects the SED row.
TEST(FamilyCases047, TcgValuesOtherThanOneCountAsNotSupported) {
    const Cell& cell = cellOf(true, 4);
    const std::string base = literal(47, cell.rows[aPlain], 0);
    zelt::core::Device empty = deviceWith(base);
    empty.addAttribute(attr::TCGSupported()); // a value of no bytes
    zelt::core::Device two = deviceWith(base);
    two.addAttribute(zelt::core::Attribute(attr::TCGSupported(), std::uint8_t(2)));
    zelt::core::Device lowerKey = deviceWith(base);
    lowerKey.addAttribute(
        zelt::core::Attribute(zelt::core::Attribute("tcgsupported", "TCG Supported", "boolean"), true));
    EXPECT_EQ(selectedRow(47, empty), cell.rows[aPlain]);
    EXPECT_EQ(selectedRow(47, two), cell.rows[aPlain]);
    EXPECT_EQ(selectedRow(47, lowerKey), cell.rows[aSed]);
    // Group C with capacity 1 and a first byte of 2: nothing, and earlier values stay.
    zelt::core::Device groupC = withEarlierValues(deviceWith(literal(47, cellOf(false, 1).rows[cSed], 0)));
    groupC.addAttribute(zelt::core::Attribute(attr::TCGSupported(), std::uint8_t(2)));
    const Attributes before = valuesOf(groupC);
    ProductTables::matchFamily047(groupC);
    EXPECT_EQ(valuesOf(groupC), before);
    ProductTables::matchFamily047(two);
    // Runs the family's function as well, to show that the plain row's ConfigID is really written
    // and not only that the row is selected.
    EXPECT_EQ(testing::text(two, "ConfigID"), rowOf(47, cell.rows[aPlain]).configId);
}

// ---- golden identifications through the protocol identifiers ---------------------------

// The emulated SATA drive's IDENTIFY DEVICE data with another model number and word 48.
std::vector<std::uint8_t> ataIdentify(const std::string& model, std::uint16_t word48) {
    std::vector<std::uint8_t> bytes = testing::fixtureBytes("ata_identify.bin");
    // The position is counted in 16-bit words, as in the ATA standard: the model number takes the
    // 20 words from 27 on, which hold 40 characters.
    testing::ataText(bytes, 27, 20, model);
    // Words are stored with the low byte first: word 48 starts at byte 96, and 0x4001 becomes 0x01
    // followed by 0x40.
    bytes.at(48 * 2) = std::uint8_t(word48);
    bytes.at(48 * 2 + 1) = std::uint8_t(word48 >> 8);
    return bytes;
}

TEST(FamilyCases026To047Golden, AtaDrivesThroughTheIdentifierAndAllTables) {
    const Cell& cell = cellOf(false, 5);
    struct Golden {
        const char* file;
        std::string model;
        std::uint16_t word48;
    };
    // The first two entries use the same model number and differ only in bit 0 of word 48, by
    // which an ATA drive reports support for the TCG feature set. The third fills the 40-character
    // model field to its last place, so it has to come through with all its inner blanks.
    const Golden goldens[] = {
        {"f047_group_a_tcg_set.txt", literal(47, cell.rows[aPlain], 0), 0x4001},
        {"f047_group_a_tcg_clear.txt", literal(47, cell.rows[aPlain], 0), 0x4000},
        {"f036_row5_forty_characters.txt", literal(36, 5, 2), 0x4000},
    };
    for (const Golden& golden : goldens) {
        SCOPED_TRACE(golden.file);
        // Here the attributes come from raw identify data and not from deviceWith(), so reading
        // the model number and the flag is covered along with the tables.
        const std::string actual =
            testing::listing(testing::identifiedAndMatched(ataIdentify(golden.model, golden.word48), "ATA"));
        EXPECT_EQ(actual, testing::expectedListing(golden.file, actual));
    }
}

TEST(FamilyCases026To047Golden, NvmeDriveOfFamily046Row9) {
    std::vector<std::uint8_t> bytes = testing::fixtureBytes("nvme_id_ctrl.bin");
    // Unlike the ATA helper, this one is given bytes: in the NVMe Identify Controller data the
    // model number occupies 40 bytes from byte 24 on.
    testing::nvmeText(bytes, 24, 40, literal(46, 9, 0));
    const std::string actual = testing::listing(testing::identifiedAndMatched(bytes, "NVME"));
    EXPECT_EQ(actual, testing::expectedListing("f046_row9_nvme.txt", actual));
}

} // namespace
} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
