#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "TableTestSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

// Families 005 to 025: each case is a device built from the tables by role (a row's model
// number, changed as the case says) and the columns the named family function then writes.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {
namespace {

using testing::attributes;
using testing::deviceWith;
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

// The OEM customers these tables write, label by label of each table's description.
std::string customer(int index) { return std::string(ps::oemCustomer.at(std::size_t(index))); }
const std::string generic(ps::Generic);

// What a call added or replaced; a key it removed fails the case.
Values writtenBetween(const Values& before, const Values& after) {
    Values written;
    for (const auto& [key, value] : before) EXPECT_TRUE(after.count(key)) << key << " was removed";
    for (const auto& [key, value] : after) {
        const auto earlier = before.find(key);
        if (earlier == before.end() || earlier->second != value) written[key] = value;
    }
    return written;
}

// Model numbers of the form "ORVEX " + part: the part alone.
std::string withoutBrand(const std::string& model) {
    EXPECT_EQ(model.rfind("ORVEX ", 0), 0u) << model;
    return model.substr(6);
}

// Earlier values in every optional column, so that a kept column shows as unchanged and a
// written one as changed.
zelt::core::Device primed(zelt::core::Device device) {
    device.setStringAttribute(attr::OEM(), "Earlier OEM");
    device.setStringAttribute(attr::ConfigID(), "EARLIER-CFG");
    device.setStringAttribute(attr::FormFactor(), "EARLIER_FF");
    device.setStringAttribute(attr::ProductProtocol(), "EARLIER");
    device.getAttributes().setBooleanAttribute(attr::LSI(), false);
    return device;
}

// The columns a row writes, by role: the four every row writes, then those the case names.
struct Writes {
    Values values;
    Writes() = default;
    Writes(int family, int row, std::string_view protocol) {
        values["Korvanta"] = "true";
        values["Product"] = std::string(ps::familyCodeName.at(std::size_t(family - 1)));
        values["ProductFamily"] = std::string(rowOf(family, row).productFamily);
        values["ProductProtocol"] = std::string(protocol);
        this->family = family;
        this->row = row;
    }
    Writes& oem(const std::string& value) { return set("OEM", value); }
    Writes& configId() { return set("ConfigID", std::string(rowOf(family, row).configId)); }
    Writes& lsi() { return set("LSI", "true"); }
    Writes& formFactor(std::string_view value) { return set("FormFactor", std::string(value)); }
    Writes& set(const std::string& key, const std::string& value) {
        values[key] = value;
        return *this;
    }
    int family = 0, row = 0;
};

struct Case {
    std::string name;
    int family;
    zelt::core::Device device;
    int row; // 1-based; 0: nothing written
    Writes writes;
};

void add(std::vector<Case>& cases, std::string name, int family, zelt::core::Device device, int row,
         Writes writes = {}) {
    cases.push_back(Case{std::move(name), family, std::move(device), row, std::move(writes)});
}

void run(std::vector<Case>& cases) {
    for (Case& c : cases) {
        SCOPED_TRACE("family " + std::to_string(c.family) + ": " + c.name);
        EXPECT_EQ(selectedRow(c.family, c.device), c.row);
        const Values before = valuesOf(c.device);
        matchFunction(c.family)(c.device);
        EXPECT_EQ(writtenBetween(before, valuesOf(c.device)), c.writes.values);
    }
}

// Family 005's serials, from its pattern: the fixed letter third, a class letter fourth.
std::string serial005(std::size_t length, char fourth = shared::serial005[4]) {
    std::string serial = "K7";
    serial += shared::serial005[2];
    serial += fourth;
    while (serial.size() < length) serial += char('0' + serial.size() % 10);
    return serial.substr(0, length);
}

Writes seven005(int row, const std::string& oem) { return Writes(5, row, "ATA").oem(oem).configId().lsi(); }

TEST(ModelTables005To025, Family005SerialDecides) {
    std::vector<Case> cases;
    add(cases, "row 1, fitting serial of 16", 5, primed(deviceWith(literal(5, 1), serial005(16))), 1,
        seven005(1, generic));
    add(cases, "serial of 15 that otherwise fits", 5, primed(deviceWith(literal(5, 1), serial005(15))), 0);
    add(cases, "serial of 40 fitting in its first four", 5, primed(deviceWith(literal(5, 1), serial005(40))), 1,
        seven005(1, generic));
    add(cases, "model and serial in lower case", 5, primed(deviceWith(lower(literal(5, 1)), lower(serial005(20)))), 1,
        seven005(1, generic));
    add(cases, "model with a trailing blank", 5, primed(deviceWith(literal(5, 1) + " ", serial005(20))), 0);
    add(cases, "no serial", 5, primed(deviceWith(literal(5, 1))), 0);
    add(cases, "third character not the fixed letter", 5,
        primed(deviceWith(literal(5, 1), "K7Q" + serial005(20).substr(3))), 0);
    for (char fourth : std::string(shared::serial005.substr(4, 4)))
        add(cases, std::string("class letter ") + fourth, 5, primed(deviceWith(literal(5, 2), serial005(16, fourth))),
            2, seven005(2, generic));
    add(cases, "shared plain literal, serial of 080's class", 5, primed(deviceWith(literal(5, 3), serial005(20, 'S'))),
        0);
    add(cases, "shared suffixed literal, serial of 080's class", 5,
        primed(deviceWith(literal(5, 21), serial005(20, 'T'))), 0);
    add(cases, "shared suffixed literal, fitting serial", 5, primed(deviceWith(literal(5, 21), serial005(20))), 21,
        seven005(21, customer(10)));
    // Either model number of a two-model row: the same seven writes.
    for (int row : {11, 12, 20, 33, 37, 41, 50}) {
        const std::string oem = customer(row <= 20 ? 9 : row <= 40 ? 11 : 12);
        for (std::size_t test : {0u, 1u})
            add(cases, "row " + std::to_string(row) + " model " + std::to_string(test + 1), 5,
                primed(deviceWith(literal(5, row, test), serial005(18))), row, seven005(row, oem));
    }
    add(cases, "series one holds no 36-character customer 3 form", 5, primed(deviceWith(literal(5, 31), serial005(18))),
        31, seven005(31, customer(11)));
    run(cases);

    // On a bare device the row's seven writes are all there is.
    zelt::core::Device bare = deviceWith(literal(5, 1), serial005(16));
    ProductTables::matchFamily005(bare);
    Values expected = seven005(1, generic).values;
    expected["ModelNumber"] = literal(5, 1);
    expected["SerialNumber"] = serial005(16);
    EXPECT_EQ(valuesOf(bare), expected);
}

// Through matchAll, the serial decides which of 005 and 080 writes for a shared literal.
TEST(ModelTables005To025, Family005Against080ThroughMatchAll) {
    for (int row : {1, 10, 21, 30}) {
        for (char fourth : {'V', 'S', 'T', 'U', 'Z'}) {
            SCOPED_TRACE("005 row " + std::to_string(row) + ", fourth serial character " + fourth);
            const std::string model = literal(5, row), serial = serial005(20, fourth);
            zelt::core::Device all = primed(deviceWith(model, serial));
            ProductTables::matchAll(all);
            zelt::core::Device only005 = primed(deviceWith(model, serial));
            ProductTables::matchFamily005(only005);
            zelt::core::Device only080 = primed(deviceWith(model, serial));
            ProductTables::matchFamily080(only080);
            const Values untouched = valuesOf(primed(deviceWith(model, serial)));
            // 005 writes only for its own class; whatever else happens is 080's alone.
            const bool ours = fourth == 'V';
            EXPECT_EQ(valuesOf(only005) != untouched, ours);
            EXPECT_EQ(valuesOf(all), ours ? valuesOf(only005) : valuesOf(only080));
            if (ours) {
                EXPECT_EQ(valuesOf(only080), untouched);
            }
            if (row == 1 && fourth == 'S') {
                EXPECT_NE(valuesOf(only080), untouched);
            }
            if (fourth == 'Z') {
                EXPECT_EQ(valuesOf(all), untouched);
            }
        }
    }
}

TEST(ModelTables005To025, Families009To018) {
    std::vector<Case> cases;
    // 009: rows 2-8 write ConfigID and FormFactor, rows 9-11 FormFactor only, row 1 neither.
    const std::map<int, std::string_view> formFactor009 = {
        {2, ps::M_2_30mm}, {3, ps::M_2_42mm}, {4, ps::M_2_80mm}, {5, ps::M_2_30mm},  {6, ps::M_2_80mm},
        {7, ps::M_2_42mm}, {8, ps::M_2_80mm}, {9, ps::M_2_80mm}, {10, ps::M_2_42mm}, {11, ps::M_2_30mm}};
    add(cases, "row 1", 9, primed(deviceWith(literal(9, 1, 2))), 1, Writes(9, 1, "NVME").oem(generic));
    for (int row = 2; row <= 8; ++row)
        add(cases, "row " + std::to_string(row) + " under the maker's name", 9, primed(deviceWith(literal(9, row, 1))),
            row, Writes(9, row, "NVME").oem(generic).configId().formFactor(formFactor009.at(row)));
    for (int row = 9; row <= 11; ++row)
        add(cases, "row " + std::to_string(row), 9, primed(deviceWith(literal(9, row, 5))), row,
            Writes(9, row, "NVME").oem(customer(row - 9 + 9)).formFactor(formFactor009.at(row)));
    std::string doubled = literal(9, 11, 0);
    doubled.insert(doubled.find(' '), " ");
    add(cases, "row 11's text with a double blank", 9, primed(deviceWith(doubled)), 0);
    add(cases, "row 11's text in lower case", 9, primed(deviceWith(lower(literal(9, 11, 9)))), 11,
        Writes(9, 11, "NVME").oem(customer(11)).formFactor(ps::M_2_30mm));

    // 012: "LSI" in every row, ConfigID only in rows 2 and 3.
    const std::map<int, std::string> oem012 = {{1, customer(10)}, {2, customer(10)}, {3, customer(10)},
                                               {4, customer(12)}, {5, generic},      {6, customer(9)},
                                               {7, customer(11)}, {8, customer(13)}};
    for (int row = 1; row <= 8; ++row) {
        Writes writes = Writes(12, row, "ATA").oem(oem012.at(row)).lsi();
        if (row == 2 || row == 3) writes.configId();
        add(cases, "row " + std::to_string(row), 12, primed(deviceWith(literal(12, row))), row, writes);
    }
    const std::string designation = literal(12, 5, 10);
    const std::size_t brace = designation.find('{');
    add(cases, "row 5's designation with lower-case hex digits", 12,
        primed(deviceWith(designation.substr(0, brace) + lower(designation.substr(brace)))), 5,
        Writes(12, 5, "ATA").oem(generic).lsi());
    add(cases, "row 5's designation with blanks for braces", 12,
        primed(deviceWith(designation.substr(0, brace) + " " + designation.substr(brace + 1, 8))), 0);

    // 016: ConfigID, FormFactor and LSI kept.
    add(cases, "row 1, 14-character part number", 16, primed(deviceWith(literal(16, 1, 13))), 1,
        Writes(16, 1, "NVME").oem(generic));
    add(cases, "row 2, hyphenated OEM part number", 16, primed(deviceWith(lower(literal(16, 2, 3)))), 2,
        Writes(16, 2, "NVME").oem(customer(14)));
    add(cases, "row 3, 15-character part number", 16, primed(deviceWith(literal(16, 3, 32))), 3,
        Writes(16, 3, "NVME").oem(customer(0)));

    // 018: the prefix row.
    const std::string prefix = literal(18, 3, 4);
    const std::string mixed = mixedCase(prefix);
    const Writes row3 = Writes(18, 3, "ATA").oem(customer(12));
    add(cases, "prefix in mixed case with a continuation", 18, primed(deviceWith(mixed + "x-9 z")), 3, row3);
    add(cases, "model equal to the prefix", 18, primed(deviceWith(prefix)), 3, row3);
    add(cases, "prefix and a trailing blank", 18, primed(deviceWith(prefix + " ")), 3, row3);
    add(cases, "13 characters of the prefix", 18, primed(deviceWith(prefix.substr(0, 13))), 0);
    add(cases, "former parent's name before the prefix", 18, primed(deviceWith("ORVEX " + prefix)), 0);
    add(cases, "last prefix in lower case", 18, primed(deviceWith(lower(literal(18, 3, 11)) + "0")), 3, row3);
    add(cases, "row 1", 18, primed(deviceWith(literal(18, 1))), 1, Writes(18, 1, "ATA").oem(customer(13)));
    add(cases, "row 2", 18, primed(deviceWith(literal(18, 2, 11))), 2, Writes(18, 2, "ATA").oem(customer(10)));
    add(cases, "row 4, code name alone", 18, primed(deviceWith(literal(18, 4, 31))), 4,
        Writes(18, 4, "ATA").oem(generic));
    add(cases, "row 4, code name and a word", 18, primed(deviceWith(literal(18, 4, 32))), 4,
        Writes(18, 4, "ATA").oem(generic));
    add(cases, "row 4 with a trailing blank", 18, primed(deviceWith(literal(18, 4) + " ")), 0);
    add(cases, "row 5", 18, primed(deviceWith(literal(18, 5, 13))), 5, Writes(18, 5, "ATA").oem(customer(9)));
    add(cases, "row 6 bare", 18, primed(deviceWith(literal(18, 6, 62))), 6, Writes(18, 6, "ATA").oem(customer(11)));
    add(cases, "row 6 branded", 18, primed(deviceWith(literal(18, 6, 63))), 6, Writes(18, 6, "ATA").oem(customer(11)));
    add(cases, "row 7", 18, primed(deviceWith(literal(18, 7, 3))), 7, Writes(18, 7, "ATA").oem(customer(14)));
    run(cases);
}

TEST(ModelTables005To025, Families019To023) {
    std::vector<Case> cases;
    // 019: seven writes, ConfigID fifth, "M_2"; customer 1 in rows 7-10.
    for (int row = 1; row <= 10; ++row)
        add(cases, "row " + std::to_string(row), 19, primed(deviceWith(literal(19, row))), row,
            Writes(19, row, "NVME").oem(row <= 6 ? generic : customer(0)).configId().formFactor(ps::M_2));
    add(cases, "row 1 in lower case", 19, primed(deviceWith(lower(literal(19, 1)))), 1,
        Writes(19, 1, "NVME").oem(generic).configId().formFactor(ps::M_2));
    // 020: five writes, ConfigID and FormFactor kept.
    const std::map<int, std::string> oem020 = {{1, generic},     {2, customer(9)}, {3, generic},
                                               {4, customer(9)}, {5, generic},     {6, customer(9)}};
    for (int row = 1; row <= 6; ++row)
        add(cases, "row " + std::to_string(row), 20, primed(deviceWith(literal(20, row, 2))), row,
            Writes(20, row, "NVME").oem(oem020.at(row)));
    for (std::size_t test = 7; test <= 10; ++test)
        add(cases, "row 1, code-name form " + std::to_string(test - 6), 20, primed(deviceWith(literal(20, 1, test))), 1,
            Writes(20, 1, "NVME").oem(generic));
    add(cases, "row 3 with underscore and letters", 20, primed(deviceWith(literal(20, 3, 7))), 3,
        Writes(20, 3, "NVME").oem(generic));
    // 021: rows 1-2 keep FormFactor, row 3 writes "M_2_110mm".
    add(cases, "row 1", 21, primed(deviceWith(literal(21, 1, 4))), 1, Writes(21, 1, "NVME").oem(generic));
    add(cases, "row 2 with the suffix", 21, primed(deviceWith(literal(21, 2, 22))), 2,
        Writes(21, 2, "NVME").oem(generic));
    add(cases, "row 2, code name and a word", 21, primed(deviceWith(literal(21, 2, 24))), 2,
        Writes(21, 2, "NVME").oem(generic));
    add(cases, "row 3", 21, primed(deviceWith(literal(21, 3))), 3,
        Writes(21, 3, "NVME").oem(customer(10)).formFactor(ps::M_2_110mm));
    // 022: seven writes; "_2_5" in rows 1-3, "M_2" in 4-6; ConfigIDs as written.
    for (int row = 1; row <= 6; ++row)
        add(cases, "row " + std::to_string(row), 22, primed(deviceWith(literal(22, row))), row,
            Writes(22, row, "ATA").oem(generic).configId().formFactor(row <= 3 ? ps::_2_5 : ps::M_2));
    // 023: five writes; row 3's layouts only with every inner blank; bare forms only in row 5.
    const std::map<int, std::string> oem023 = {
        {1, generic}, {2, customer(11)}, {3, customer(0)}, {4, customer(12)}, {5, customer(13)}};
    for (int row = 1; row <= 5; ++row)
        add(cases, "row " + std::to_string(row), 23, primed(deviceWith(literal(23, row, 3))), row,
            Writes(23, row, "ATA").oem(oem023.at(row)));
    const Writes row3 = Writes(23, 3, "ATA").oem(customer(0));
    for (std::size_t test : {8u, 13u, 14u})
        add(cases, "row 3 layout " + std::to_string(test - 7), 23, primed(deviceWith(literal(23, 3, test))), 3, row3);
    const std::string layout = literal(23, 3, 8);
    add(cases, "row 3 layout with single blanks", 23,
        primed(deviceWith(std::regex_replace(layout, std::regex(" +"), " "))), 0);
    add(cases, "row 3 layout's part number alone", 23, primed(deviceWith(layout.substr(0, 14))), 0);
    add(cases, "row 3 form A1 without the name", 23, primed(deviceWith(withoutBrand(literal(23, 3, 0)))), 0);
    add(cases, "row 5 bare form", 23, primed(deviceWith(literal(23, 5, 12))), 5,
        Writes(23, 5, "ATA").oem(customer(13)));
    add(cases, "row 5 bare form in lower case", 23, primed(deviceWith(lower(literal(23, 5, 22)))), 5,
        Writes(23, 5, "ATA").oem(customer(13)));
    add(cases, "row 5's unlisted bare form", 23, primed(deviceWith(withoutBrand(literal(23, 5, 11)))), 0);
    run(cases);
}

TEST(ModelTables005To025, Families024And025) {
    std::vector<Case> cases;
    // 024: every row writes OEM, a five-digit ConfigID, LSI and "ATA"; FormFactor kept.
    for (int row = 1; row <= 51; ++row) {
        const std::string oem = row <= 11 ? generic : customer(9 + (row - 12) / 10);
        add(cases, "row " + std::to_string(row), 24, primed(deviceWith(lower(literal(24, row)))), row,
            Writes(24, row, "ATA").oem(oem).configId().lsi());
        EXPECT_TRUE(std::regex_match(std::string(rowOf(24, row).configId), std::regex("[0-9]{5}"))) << row;
        if (row > 11) {
            EXPECT_NE(rowOf(24, row).configId, rowOf(24, 8).configId) << row;
        }
    }
    // Row 8's part number with each customer suffix of the blocks: nothing.
    const std::string part8 = literal(24, 8);
    for (int row : {12, 22, 32, 42, 44})
        add(cases, "row 8's part number with row " + std::to_string(row) + "'s suffix", 24,
            primed(deviceWith(part8 + literal(24, row).substr(part8.size()))), 0);
    add(cases, "trailing blank", 24, primed(deviceWith(literal(24, 40) + " ")), 0);
    // 025: rows 1-3, 5, 6 keep FormFactor, ConfigID and LSI; row 4 writes "U_2_15mm".
    const std::map<int, std::string> oem025 = {{1, generic}, {2, customer(13)}, {3, customer(14)},
                                               {4, generic}, {5, customer(13)}, {6, customer(14)}};
    for (int row = 1; row <= 6; ++row) {
        Writes writes = Writes(25, row, "NVME").oem(oem025.at(row));
        if (row == 4) writes.formFactor(ps::U_2_15mm);
        add(cases, "row " + std::to_string(row), 25, primed(deviceWith(literal(25, row))), row, writes);
    }
    for (std::size_t test : {0u, 3u, 27u, 43u})
        add(cases, "row 1 model " + std::to_string(test + 1), 25, primed(deviceWith(lower(literal(25, 1, test)))), 1,
            Writes(25, 1, "NVME").oem(generic));
    add(cases, "trailing blank", 25, primed(deviceWith(literal(25, 4) + " ")), 0);
    run(cases);
}

// Drives of no row: every function leaves the device as it was; serial and firmware change
// nothing in the families that test the model alone.
TEST(ModelTables005To025, OtherDrivesAndOtherInputs) {
    const int families[] = {5, 9, 12, 16, 18, 19, 20, 21, 22, 23, 24, 25};
    for (const char* model : {"QEMU NVMe Ctrl", "TESTSATA-SSD", "QEMU HARDDISK", ""}) {
        for (int family : families) {
            SCOPED_TRACE(std::string(model) + " through family " + std::to_string(family));
            zelt::core::Device device = primed(deviceWith(model, serial005(20), "7.2.22", true));
            const Values before = valuesOf(device);
            matchFunction(family)(device);
            EXPECT_EQ(valuesOf(device), before);
        }
    }
    for (int family : families) {
        if (family == 5) continue;
        SCOPED_TRACE("family " + std::to_string(family));
        zelt::core::Device plain = deviceWith(literal(family, 1));
        zelt::core::Device other = deviceWith(literal(family, 1), "SERIAL-X", "FW9", false);
        matchFunction(family)(plain);
        matchFunction(family)(other);
        Values withInputs = valuesOf(other);
        withInputs.erase("SerialNumber");
        withInputs.erase("Firmware");
        withInputs.erase("TCGSupported");
        EXPECT_EQ(withInputs, valuesOf(plain));
        zelt::core::Device again = deviceWith(literal(family, 1));
        matchFunction(family)(again);
        matchFunction(family)(again);
        EXPECT_EQ(valuesOf(again), valuesOf(plain));
    }
}

// The forms the descriptions give, checked on the generated rows.
TEST(ModelTables005To025, FormsOfTheValues) {
    auto matches = [](std::string_view text, const char* pattern) {
        return std::regex_match(std::string(text), std::regex(pattern));
    };
    // 005: ConfigID k with base part number k in all five blocks.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_TRUE(matches(rowOf(5, k).configId, "[0-9]{5}"));
        for (int block = 1; block < 5; ++block) EXPECT_EQ(rowOf(5, k + 10 * block).configId, rowOf(5, k).configId);
        EXPECT_EQ(literal(5, 20 + k), literal(5, k) + literal(5, 20 + k).back());
    }
    // 009: prefixes shared by the rows of one form factor, digits by ConfigIDs 1-3 and 4, 6, 7.
    auto cfg009 = [](int id) { return std::string(rowOf(9, id + 1).configId); };
    for (int id = 1; id <= 7; ++id) EXPECT_TRUE(matches(cfg009(id), "[A-Z][0-9][A-Z]{2}_[0-9]{3,4}")) << id;
    for (int a = 1; a <= 7; ++a)
        for (int b = 1; b <= 7; ++b)
            EXPECT_EQ(cfg009(a).substr(0, 4) == cfg009(b).substr(0, 4),
                      rowOf(9, a + 1).formFactor == rowOf(9, b + 1).formFactor)
                << a << " " << b;
    auto digits009 = [&](int id) { return cfg009(id).substr(5); };
    EXPECT_TRUE(digits009(1) == digits009(2) && digits009(2) == digits009(3));
    EXPECT_TRUE(digits009(4) == digits009(6) && digits009(6) == digits009(7));
    EXPECT_NE(digits009(1), digits009(4));
    // 012: ten 13-character part numbers; the 14-character ones are these and the row's letter.
    const auto parts012 = literalsOf(12, 5);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(matches(parts012[i], "ORVEX [A-Z]{5}[0-9][A-Z]{2}[0-9]{3}[A-Z][0-9]")) << parts012[i];
    EXPECT_TRUE(matches(parts012[10], "[A-Z]{9}\\{[0-9A-F]{8}\\}"));
    for (int row : {1, 2, 3, 4, 6, 7, 8})
        for (std::string_view model : literalsOf(12, row)) {
            EXPECT_EQ(model.back(), literalsOf(12, row == 2 || row == 3 ? 1 : row)[0].back());
            bool found = false;
            for (std::size_t i = 0; i < 10; ++i) found = found || model.substr(0, 19) == parts012[i];
            EXPECT_TRUE(found) << model;
        }
    // 016 row 2: hyphenated OEM part numbers.
    for (std::string_view model : literalsOf(16, 2)) EXPECT_TRUE(matches(model, "[A-Z0-9]{5}-[A-Z0-9]{6}"));
    // 019: prefix, "_", capacity in GB; prefixes 1 and 2 differ in the digit.
    for (int row = 1; row <= 10; ++row) EXPECT_TRUE(matches(rowOf(19, row).configId, "[A-Z][0-9][A-Z]{2}_[0-9]{3,4}"));
    const std::string p1(rowOf(19, 1).configId.substr(0, 4)), p2(rowOf(19, 7).configId.substr(0, 4));
    EXPECT_TRUE(p1[1] != p2[1] && p1[0] == p2[0] && p1.substr(2) == p2.substr(2));
    // 022: lower-case first letter, prefixes 3 and 4 differ in the last character.
    for (int row = 1; row <= 6; ++row) EXPECT_TRUE(matches(rowOf(22, row).configId, "[a-z][0-9][A-Z]{2}_[0-9]{2,3}"));
    const std::string p3(rowOf(22, 1).configId.substr(0, 4)), p4(rowOf(22, 4).configId.substr(0, 4));
    EXPECT_TRUE(p3.substr(0, 3) == p4.substr(0, 3) && p3[3] != p4[3]);
    // 023 row 3: the 40-character layouts end with OEM customer 1's name upper-cased.
    std::string name = customer(0);
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t test = 8; test < 14; ++test)
        EXPECT_TRUE(matches(literal(23, 3, test), ("[A-Z0-9]{14} {7}[A-Z0-9]{7} {6}" + name).c_str()));
    EXPECT_TRUE(matches(literal(23, 3, 14), "[A-Z0-9]{14} {7}[A-Z0-9]{7} [A-Z0-9]{7} [A-Z]{2}"));
}

// ---- golden identifications through the ATA identifier --------------------------------------

// The emulated SATA disk with the serial and model fields overridden, through the identifier
// and the tables: every attribute as "key=value", one a line.
std::string identified(const std::string& serial, const std::string& model) {
    std::vector<std::uint8_t> identify = testing::fixtureBytes("ata_identify.bin");
    testing::ataText(identify, 10, 10, serial);
    testing::ataText(identify, 27, 20, model);
    return testing::listing(testing::identifiedAndMatched(identify, "ATA"));
}

TEST(ModelTables005To025, GoldenAtaIdentifications) {
    struct Golden {
        const char* fixture;
        std::string serial, model;
    };
    const Golden goldens[] = {
        {"f005_fitting_serial.txt", serial005(20), literal(5, 1)},
        // Fourth character outside both 005's class and 080's: neither family writes.
        {"f005_unfitting_serial.txt", serial005(20, 'Z'), literal(5, 1)},
        // The 40-character layout fills the model field; the text rule keeps its inner blanks.
        {"f023_row3_layout.txt", "F023SERIAL0003", literal(23, 3, 8)},
        // The text rule turns the braces into blanks: the designation matches no row.
        {"f012_row5_designation.txt", "F012SERIAL0005", literal(12, 5, 10)},
    };
    for (const Golden& golden : goldens) {
        SCOPED_TRACE(golden.fixture);
        const std::string actual = identified(golden.serial, golden.model);
        EXPECT_EQ(actual, testing::expectedListing(golden.fixture, actual));
    }
}

} // namespace
} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
