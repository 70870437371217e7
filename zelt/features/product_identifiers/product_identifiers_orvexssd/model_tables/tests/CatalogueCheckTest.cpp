#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <boost/regex.hpp>

#include "ReferenceEvaluator.h"
#include "TableTestSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

// The whole catalogue checked against the shapes the table ranges summarise, and against the
// rules every table keeps: literal hygiene, which literals two families share, prefixes that
// reach no other family's literals, patterns that compile, code names that contain each other
// only where the tables rely on it, and drives of other makers left alone.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {
namespace {

namespace ps = ProductStrings;
using zelt::core::Device;

struct Summary {
    int family, rows, exact, prefixModel, prefixSerial, prefixFirmware, patternPairs, tcgPairs;
    const char* protocol;
    int oem, configId, lsi, multiComponentDevice, formFactor;
};
struct Shadowed {
    int family, row, test;
};
struct Range {
    const char* name;
    std::vector<Summary> summaries;
    std::vector<Shadowed> shadowed;
    bool present;
};

// Each range's files, when its developer has written them.
const std::vector<Range>& ranges() {
    static const std::vector<Range> all = {
#if __has_include("shapes/Summary_001_122.inc") && __has_include("shapes/Shadowed_001_122.inc")
        {"001_122",
         {
#include "shapes/Summary_001_122.inc"
         },
         {
#include "shapes/Shadowed_001_122.inc"
         },
         true},
#endif
#if __has_include("shapes/Summary_005_025.inc") && __has_include("shapes/Shadowed_005_025.inc")
        {"005_025",
         {
#include "shapes/Summary_005_025.inc"
         },
         {
#include "shapes/Shadowed_005_025.inc"
         },
         true},
#endif
#if __has_include("shapes/Summary_026_047.inc") && __has_include("shapes/Shadowed_026_047.inc")
        {"026_047",
         {
#include "shapes/Summary_026_047.inc"
         },
         {
#include "shapes/Shadowed_026_047.inc"
         },
         true},
#endif
#if __has_include("shapes/Summary_048_078.inc") && __has_include("shapes/Shadowed_048_078.inc")
        {"048_078",
         {
#include "shapes/Summary_048_078.inc"
         },
         {
#include "shapes/Shadowed_048_078.inc"
         },
         true},
#endif
#if __has_include("shapes/Summary_080_102.inc") && __has_include("shapes/Shadowed_080_102.inc")
        {"080_102",
         {
#include "shapes/Summary_080_102.inc"
         },
         {
#include "shapes/Shadowed_080_102.inc"
         },
         true},
#endif
#if __has_include("shapes/Summary_103_123.inc") && __has_include("shapes/Shadowed_103_123.inc")
        {"103_123",
         {
#include "shapes/Summary_103_123.inc"
         },
         {
#include "shapes/Shadowed_103_123.inc"
         },
         true},
#endif
    };
    return all;
}

bool isExactKind(Kind kind) { return kind != Kind::Prefix; }

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool hasData(int number) { return !family(number).rows.empty(); }

std::span<const Test> testsOf(const Family& f, const Row& row) { return f.tests.subspan(row.firstTest, row.testCount); }

TEST(ModelTableCatalogue, EachSummarisedFamilyHasItsShape) {
    std::set<int> listed;
    for (const Range& range : ranges()) {
        for (const Summary& s : range.summaries) {
            SCOPED_TRACE(std::string(range.name) + " family " + std::to_string(s.family));
            ASSERT_GE(s.family, 1);
            ASSERT_LE(s.family, 123);
            EXPECT_TRUE(listed.insert(s.family).second) << "family summarised twice";
            const Family& f = family(s.family);
            if (f.rows.empty()) continue; // its table has not been generated yet
            Summary got{s.family, int(f.rows.size()), 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0};
            for (const Row& row : f.rows) {
                for (const model_tables::Test& t : testsOf(f, row)) {
                    switch (t.kind) {
                    case Kind::Exact:
                        ++got.exact;
                        break;
                    case Kind::ExactAndPattern:
                        ++got.patternPairs;
                        break;
                    case Kind::ExactAndTcg:
                        ++got.tcgPairs;
                        break;
                    case Kind::Prefix:
                        ++(t.subject == Subject::Model    ? got.prefixModel
                           : t.subject == Subject::Serial ? got.prefixSerial
                                                          : got.prefixFirmware);
                        break;
                    }
                }
                got.oem += !row.oem.empty();
                got.configId += !row.configId.empty();
                got.lsi += row.lsi;
                got.multiComponentDevice += row.multiComponentDevice;
                got.formFactor += !row.formFactor.empty();
            }
            std::string protocol(f.rows.front().protocol);
            for (const Row& row : f.rows)
                if (row.protocol != protocol) protocol.clear();
            EXPECT_EQ(got.rows, s.rows);
            EXPECT_EQ(got.exact, s.exact);
            EXPECT_EQ(got.prefixModel, s.prefixModel);
            EXPECT_EQ(got.prefixSerial, s.prefixSerial);
            EXPECT_EQ(got.prefixFirmware, s.prefixFirmware);
            EXPECT_EQ(got.patternPairs, s.patternPairs);
            EXPECT_EQ(got.tcgPairs, s.tcgPairs);
            EXPECT_EQ(protocol, s.protocol);
            EXPECT_EQ(got.oem, s.oem);
            EXPECT_EQ(got.configId, s.configId);
            EXPECT_EQ(got.lsi, s.lsi);
            EXPECT_EQ(got.multiComponentDevice, s.multiComponentDevice);
            EXPECT_EQ(got.formFactor, s.formFactor);
        }
    }
    // Once the summaries cover every family, no table may be left empty.
    if (listed.size() == ps::familyCount) {
        for (int n = 1; n <= int(ps::familyCount); ++n) EXPECT_TRUE(hasData(n)) << "family " << n << " is empty";
    }
}

// The device a test stands for: the literal in lower case, a prefix followed by "X", and the
// serial, firmware or TCG value the test needs.
Device deviceFor(const model_tables::Test& t) {
    std::string literal(t.literal);
    for (char& c : literal)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (t.kind == Kind::Prefix) {
        const std::string text = literal + "X";
        if (t.subject == Subject::Serial) return testing::deviceWith("", text);
        if (t.subject == Subject::Firmware) return testing::deviceWith("", "", text);
        return testing::deviceWith(text);
    }
    if (t.kind == Kind::ExactAndPattern) return testing::deviceWith(literal, reference::sampleFor(t.pattern));
    if (t.kind == Kind::ExactAndTcg) return testing::deviceWith(literal, "", "", t.tcg);
    return testing::deviceWith(literal);
}

using NamedFunction = void (*)(Device&);
#define VRK_NAMED_FUNCTION(NNN) &ProductTables::matchFamily##NNN,
constexpr NamedFunction namedFunctions[] = {VRK_MODEL_TABLE_FAMILIES(VRK_NAMED_FUNCTION)};
#undef VRK_NAMED_FUNCTION

TEST(ModelTableCatalogue, EveryTestReachesItsRowThroughItsNamedFunction) {
    std::set<std::tuple<int, int, int>> shadowed;
    for (const Range& range : ranges())
        for (const Shadowed& s : range.shadowed) shadowed.emplace(s.family, s.row, s.test);
    for (int n = 1; n <= int(ps::familyCount); ++n) {
        const Family& f = family(n);
        for (std::size_t r = 0; r < f.rows.size(); ++r) {
            const auto tests = testsOf(f, f.rows[r]);
            for (std::size_t t = 0; t < tests.size(); ++t) {
                SCOPED_TRACE("family " + std::to_string(n) + " row " + std::to_string(r + 1) + " test " +
                             std::to_string(t) + " \"" + std::string(tests[t].literal) + "\"");
                if (tests[t].kind == Kind::ExactAndPattern) {
                    ASSERT_FALSE(reference::sampleFor(tests[t].pattern).empty());
                }
                Device device = deviceFor(tests[t]);
                Device expected = device;
                namedFunctions[n - 1](device);
                const int selected = testing::selectedRow(n, expected);
                if (shadowed.count({n, int(r + 1), int(t)}) != 0) {
                    EXPECT_NE(selected, int(r + 1)) << "listed as shadowed, but reaches its row";
                    continue;
                }
                ASSERT_EQ(selected, int(r + 1));
                writeRow(f, f.rows[r], expected);
                EXPECT_EQ(testing::attributes(device), testing::attributes(expected));
            }
        }
    }
}

TEST(ModelTableCatalogue, LiteralsAreClean) {
    for (const Family* f : catalogue().families()) {
        std::set<std::tuple<int, std::string, std::string, bool>> seen;
        for (const Row& row : f->rows) {
            for (const model_tables::Test& t : testsOf(*f, row)) {
                const std::string_view lit = t.literal;
                SCOPED_TRACE("family " + std::to_string(f->number) + " \"" + std::string(lit) + "\"");
                EXPECT_FALSE(lit.empty());
                EXPECT_EQ(lit.find('\0'), std::string_view::npos);
                if (isExactKind(t.kind)) {
                    EXPECT_EQ(t.subject, Subject::Model);
                    EXPECT_EQ(upper(lit), lit);
                    EXPECT_NE(lit.front(), ' ');
                    EXPECT_NE(lit.back(), ' ');
                }
                // The same model number with the same second condition twice in one family. (A
                // prefix may stand twice: a later row can repeat an earlier row's prefixes.)
                if (isExactKind(t.kind)) {
                    EXPECT_TRUE(seen.emplace(int(t.kind), std::string(lit), std::string(t.pattern),
                                             t.kind == Kind::ExactAndTcg && t.tcg)
                                    .second)
                        << "twice in the family";
                }
            }
            EXPECT_FALSE(row.productFamily.empty());
            EXPECT_FALSE(row.protocol.empty());
            EXPECT_NE(std::find(ps::protocolWords.begin(), ps::protocolWords.end(), row.protocol),
                      ps::protocolWords.end());
            if (!row.formFactor.empty()) {
                EXPECT_NE(std::find(ps::formFactorWords.begin(), ps::formFactorWords.end(), row.formFactor),
                          ps::formFactorWords.end())
                    << row.formFactor;
            }
            if (!row.oem.empty()) {
                EXPECT_TRUE(row.oem == ps::Generic ||
                            std::find(ps::oemCustomer.begin(), ps::oemCustomer.end(), row.oem) != ps::oemCustomer.end())
                    << row.oem;
            }
        }
    }
}

TEST(ModelTableCatalogue, OnlyTheSharedLiteralsStandInTwoFamilies) {
    namespace sh = shared;
    const std::map<std::string_view, std::set<int>> expected = {
        {sh::f005_080_plain_01, {5, 80}},  {sh::f005_080_plain_02, {5, 80}},  {sh::f005_080_plain_03, {5, 80}},
        {sh::f005_080_plain_04, {5, 80}},  {sh::f005_080_plain_05, {5, 80}},  {sh::f005_080_plain_06, {5, 80}},
        {sh::f005_080_plain_07, {5, 80}},  {sh::f005_080_plain_08, {5, 80}},  {sh::f005_080_plain_09, {5, 80}},
        {sh::f005_080_plain_10, {5, 80}},  {sh::f005_080_suffix_01, {5, 80}}, {sh::f005_080_suffix_02, {5, 80}},
        {sh::f005_080_suffix_03, {5, 80}}, {sh::f005_080_suffix_04, {5, 80}}, {sh::f005_080_suffix_05, {5, 80}},
        {sh::f005_080_suffix_06, {5, 80}}, {sh::f005_080_suffix_07, {5, 80}}, {sh::f005_080_suffix_08, {5, 80}},
        {sh::f005_080_suffix_09, {5, 80}}, {sh::f005_080_suffix_10, {5, 80}}, {sh::f029_089, {29, 89}},
        {sh::f029_121, {29, 121}},         {sh::f046_068, {46, 68}},          {sh::f046_098, {46, 98}},
        {sh::f086_112_row1, {86, 112}},    {sh::f086_112_row3, {86, 112}},
    };
    ASSERT_EQ(expected.size(), 26u);
    std::map<std::string_view, std::set<int>> families;
    for (const Family* f : catalogue().families())
        for (const model_tables::Test& t : f->tests)
            if (isExactKind(t.kind)) families[t.literal].insert(f->number);
    for (const auto& [literal, where] : families) {
        if (where.size() < 2) continue;
        const auto it = expected.find(literal);
        ASSERT_NE(it, expected.end()) << "\"" << literal << "\" stands in more than one family";
        EXPECT_EQ(where, it->second) << literal;
    }
    // Every family has data: each shared literal stands in both of its families.
    for (const auto& [literal, pair] : expected) EXPECT_EQ(families[literal], pair) << literal;
    EXPECT_EQ(sh::serial005.size(), 23u);
}

TEST(ModelTableCatalogue, NoPrefixReachesAnotherFamilysLiteralOrPrefix) {
    struct Literal {
        std::string text; // upper case
        int family;
        bool prefix;
    };
    std::vector<Literal> bySubject[3];
    for (const Family* f : catalogue().families())
        for (const model_tables::Test& t : f->tests)
            bySubject[int(t.subject)].push_back({upper(t.literal), f->number, t.kind == Kind::Prefix});
    for (auto& literals : bySubject) {
        std::sort(literals.begin(), literals.end(), [](const Literal& a, const Literal& b) { return a.text < b.text; });
        // A prefix begins exactly the texts that sort right after it and start with it.
        for (std::size_t i = 0; i < literals.size(); ++i) {
            if (!literals[i].prefix) continue;
            for (std::size_t j = 0; j < literals.size(); ++j) {
                if (literals[j].family == literals[i].family) continue;
                const bool begins = literals[j].text.compare(0, literals[i].text.size(), literals[i].text) == 0;
                EXPECT_FALSE(begins) << "prefix \"" << literals[i].text << "\" of family " << literals[i].family
                                     << " begins \"" << literals[j].text << "\" of family " << literals[j].family;
            }
        }
    }
}

TEST(ModelTableCatalogue, PatternsCompileAndAreTheGivenOnes) {
    const std::set<std::string_view> given080 = {
        "..T[STU]...........*", "..T[STU]...........[A-F].*", "..T[STU]...........[G-L].*",
        "..T[ST]...........*",  "..T[ST]...........[A-F].*",  "..T[ST]...........[G-L].*",
    };
    for (const Family* f : catalogue().families()) {
        for (const model_tables::Test& t : f->tests) {
            if (t.kind != Kind::ExactAndPattern) continue;
            EXPECT_TRUE(f->number == 5 || f->number == 80) << "family " << int(f->number);
            EXPECT_NO_THROW(boost::regex(t.pattern.begin(), t.pattern.end())) << t.pattern;
            if (f->number == 5) {
                EXPECT_EQ(t.pattern, shared::serial005);
            }
            if (f->number == 80) {
                EXPECT_EQ(given080.count(t.pattern), 1u) << t.pattern;
            }
        }
    }
}

TEST(ModelTableCatalogue, ForeignDrivesGetNoWrite) {
    std::vector<Device> foreign = reference::foreignDevices();
    // The emulated drives' strings as their identify and inquiry data give them, also padded.
    const char* serials[] = {"NVMESERIAL0001", "SATASERIAL01", "SATASERIAL01        ", "SCSISERIAL01", ""};
    const char* firmwares[] = {"7.2.22", "7.2.22  ", "2.5+", "2.5+    ", ""};
    for (const char* model :
         {"QEMU NVMe Ctrl", "QEMU NVMe Ctrl                          ", "TESTSATA-SSD",
          "TESTSATA-SSD                            ", "QEMU HARDDISK", "QEMU HARDDISK   ", "QEMU CD-ROM", ""})
        for (const char* serial : serials)
            for (const char* firmware : firmwares) foreign.push_back(testing::deviceWith(model, serial, firmware));
    for (const Device& d : foreign) {
        Device device = d;
        ProductTables::matchAll(device);
        EXPECT_EQ(testing::attributes(device), testing::attributes(d));
    }
}

TEST(ModelTableCatalogue, TheOemOfFamily038IsReachable) {
    ASSERT_TRUE(hasData(38));
    const std::string_view oem = commonOem(family(38));
    ASSERT_FALSE(oem.empty()) << "family 038's rows write one OEM";
    bool written = false;
    for (int n : {45, 66, 108, 115}) {
        EXPECT_TRUE(hasData(n)) << "family " << n;
        for (const Row& row : family(n).rows) written = written || row.oem == oem;
    }
    EXPECT_TRUE(written) << "no row of 045, 066, 108 or 115 writes " << oem;
}

TEST(ModelTableCatalogue, RoleFamiliesAreNvmeAndPendarIsFamily079s) {
    for (int n : {84, 91, 107, 111, 79, 3, 83, 17}) {
        for (const Row& row : family(n).rows)
            EXPECT_TRUE(row.protocol == ps::NVME || row.protocol == ps::NVMe) << "family " << n;
    }
    ASSERT_GE(family(79).rows.size(), 2u);
    EXPECT_EQ(family(79).rows[1].oem, ps::oemCustomer[22]);
    // Customers 22 and 23 belong to no other family.
    for (const Family* f : catalogue().families())
        for (const Row& row : f->rows) {
            if (f->number != 79) {
                EXPECT_NE(row.oem, ps::oemCustomer[22]) << int(f->number);
            }
            EXPECT_NE(row.oem, ps::oemCustomer[23]) << int(f->number);
        }
}

// ---- code names ----

std::vector<std::string> allNames() {
    std::vector<std::string> names;
    for (std::string_view n : ps::familyCodeName) names.push_back(upper(n));
    for (std::string_view n : ps::serialRuleCodeName) names.push_back(upper(n));
    for (std::string_view n : ps::clientCodeName) names.push_back(upper(n));
    return names;
}

TEST(ModelTableCatalogue, CodeNamesContainEachOtherOnlyWhereTheTablesRelyOnIt) {
    const std::vector<std::string> names = allNames();
    ASSERT_EQ(names.size(), 140u);
    // (contained, container, whether it must begin it): families by number.
    std::set<std::pair<int, int>> allowed;
    std::set<std::pair<int, int>> begins;
    allowed.insert({27, 28});
    for (int n : {36, 43, 101}) allowed.insert({18, n});
    for (int n : {16, 20, 21, 25, 30, 68, 77, 90, 110, 113}) begins.insert({97, n});
    for (int n : {3, 11, 29, 46, 56, 79, 82, 83, 84, 86, 89, 91, 98, 107, 111, 112}) begins.insert({121, n});
    for (int n : {13, 34, 57}) begins.insert({42, n});
    allowed.insert(begins.begin(), begins.end());

    for (std::size_t a = 0; a < names.size(); ++a) {
        for (char c : names[a]) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << names[a];
        for (std::size_t b = 0; b < names.size(); ++b) {
            if (a == b) continue;
            const std::pair<int, int> pair{int(a + 1), int(b + 1)}; // family numbers; extras beyond 123
            const bool contained = names[b].find(names[a]) != std::string::npos;
            if (allowed.count(pair) != 0) {
                EXPECT_TRUE(contained) << names[a] << " in " << names[b];
                if (begins.count(pair) != 0) {
                    EXPECT_EQ(names[b].rfind(names[a], 0), 0u) << names[a] << " begins " << names[b];
                }
            } else {
                EXPECT_FALSE(contained) << names[a] << " (" << a + 1 << ") in " << names[b] << " (" << b + 1 << ")";
            }
        }
    }
    EXPECT_LT(ps::familyCodeName[120].size(), 17u);
    const std::map<int, std::size_t> lengths = {{9, 11},  {12, 11}, {16, 19}, {18, 10}, {24, 20}, {25, 20}, {26, 27},
                                                {27, 12}, {29, 18}, {31, 16}, {41, 8},  {43, 13}, {45, 13}, {46, 17}};
    for (const auto& [n, length] : lengths) EXPECT_EQ(ps::familyCodeName[std::size_t(n - 1)].size(), length) << n;
}

} // namespace
} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
