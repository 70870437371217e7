/*
 * Exercises families 080 to 102 in three ways: matching built devices, comparing the tables'
 * columns and literal forms, and running patched identify data through identification and
 * matching. Most inputs are read from the tables by family and one-based row number, so a case
 * names a role and not a product string. A Case builds a device, run() takes its attributes, calls
 * one family's function or matchAll, and compares the outcome with an Expect map that written()
 * derives from the row and that with() and keep() adjust. Because written() reads the very rows
 * under test, the values spelled out in the cases and the form checks further down are what hold
 * the table contents in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "TableTestSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

// Families 080 to 102: cases built from the tables by role (a row's literals, its prefixes, its
// serial patterns), expectations from what each family must write or keep.
namespace {

namespace korvanta = zelt::features::product_identifiers::korvanta_ssd;
namespace mt = korvanta::model_tables;
namespace ps = korvanta::ProductStrings;
namespace attr = zelt::core::attributes;
using korvanta::ProductTables;
using mt::testing::attributes;
using mt::testing::deviceWith;
using mt::testing::literal;
using mt::testing::literalsOf;
using mt::testing::lower;
using mt::testing::matchFunction;
using mt::testing::rowOf;
using mt::testing::selectedRow;
using mt::testing::testsOf;
using zelt::core::Device;

std::string str(std::string_view v) { return std::string(v); }
// Family numbers start at 1 and the name array at 0, so family 80 reads entry 79. Family 0, which
// a Case uses for matchAll, must not come here: 0 - 1 turned into std::size_t is a huge index.
std::string code(int family) { return str(ps::familyCodeName[std::size_t(family - 1)]); }

// The subject has to be named for firmware prefixes, since the default picks out model prefixes
// only. A row without a fitting prefix gives an empty vector, on which the callers' at(0) throws
// and so fails the test.
std::vector<std::string> prefixesOf(int family, int row, mt::Subject subject = mt::Subject::Model) {
    std::vector<std::string> out;
    for (const mt::Test& t : testsOf(family, row))
        if (t.kind == mt::Kind::Prefix && t.subject == subject) out.push_back(str(t.literal));
    return out;
}
// Collects the literals of every test that is not a prefix test, in table order and whatever their
// subject. Duplicates stay in, so counts made over the result are counts of tests.
std::vector<std::string> exactOf(int family, int row) {
    std::vector<std::string> out;
    for (const mt::Test& t : testsOf(family, row))
        if (t.kind != mt::Kind::Prefix) out.push_back(str(t.literal));
    return out;
}
// A text equal to the prefix counts as starting with it, and a shorter text fails on its length
// before the cut is compared.
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == lower(prefix);
}

// A serial number of `length` characters: "A1", "T", the fourth character, digits, and the
// sixteenth character where the serial is that long.
std::string serial(char fourth, char sixteenth = '9', std::size_t length = 20) {
    // serial('S', 'A', 16) starts as "A1TS", gains the digits 4 to 9 and 0 to 4 for the sizes 4 to
    // 14, and at size 15 takes the sixteenth character: "A1TS45678901234A". With length 15 the
    // loop stops before that step, so the `sixteenth` argument has no effect.
    std::string s = "A1T";
    s += fourth;
    while (s.size() < length) s += s.size() == 15 ? sixteenth : char('0' + s.size() % 10);
    return s.substr(0, length);
}

// Family 080's rows: the plain-form and class-form rows of a group (rows first..last).
bool classForm(int row, std::string_view cls) {
    // Searches the pattern's text for the bracket expression itself; nothing is run as a regular
    // expression here. Looking at the first test is enough because all tests of a row end in the
    // same class, which TheTablesKeepTheirForms checks.
    return testsOf(80, row).front().pattern.find(cls) != std::string_view::npos;
}
int firstPlainRow(int first, int last) {
    for (int r = first; r <= last; ++r)
        if (!classForm(r, "[A-F]") && !classForm(r, "[G-L]")) return r;
    // Rows are numbered from 1, so 0 can stand for "no such row" and fails the ASSERT_TRUE at the
    // start of the case table.
    return 0;
}
// The [A-F] row of a class pair in the group and its [G-L] partner (same literal).
std::pair<int, int> classPair(int first, int last) {
    // The partner is searched over the whole group and not only behind r, so the two rows of a
    // pair may stand in either order. The first [A-F] row that has a partner is returned, and
    // either both numbers are set or both are 0.
    for (int r = first; r <= last; ++r) {
        if (!classForm(r, "[A-F]")) continue;
        for (int s = first; s <= last; ++s)
            if (classForm(s, "[G-L]") && literal(80, s) == literal(80, r)) return {r, s};
    }
    return {0, 0};
}

// The keys a row writes on a fresh device and their texts; nullopt: the key must be absent.
using Expect = std::map<std::string, std::optional<std::string>>;
// Turns a row's columns into the expected attributes. The result fits a device that held none of
// these keys before; where earlier values exist, the caller has to replace the nullopt entries of
// the unwritten columns through with().
Expect written(int family, int row) {
    const mt::Row& r = rowOf(family, row);
    // The optional columns are entered as nullopt first, so a column the row leaves empty is
    // checked for absence and not passed over. The lines below replace the entry for each column
    // the row does fill.
    Expect e{{"Korvanta", "true"},
             {"Product", code(family)},
             {"ProductFamily", str(r.productFamily)},
             {"ProductProtocol", str(r.protocol)},
             {"OEM", std::nullopt},
             {"ConfigID", std::nullopt},
             {"LSI", std::nullopt},
             {"MultiComponentDevice", std::nullopt},
             {"FormFactor", std::nullopt}};
    if (!r.oem.empty()) e["OEM"] = str(r.oem);
    if (!r.configId.empty()) e["ConfigID"] = str(r.configId);
    if (r.lsi) e["LSI"] = "true";
    // A false flag means that nothing is written, not that "false" is written. An earlier value
    // therefore survives, as the 102 case with earlier values expects.
    if (r.multiComponentDevice) e["MultiComponentDevice"] = "true";
    if (!r.formFactor.empty()) e["FormFactor"] = str(r.formFactor);
    return e;
}
// Overrides win over what is in e, and keys new to e are added. An override of nullopt turns an
// expected value into a demand that the key be absent. Calls can be nested, as in the 081 row 2
// case, where kept values are first combined with the written flag.
Expect with(Expect e, const Expect& overrides) {
    for (const auto& [k, v] : overrides) e[k] = v;
    return e;
}

// Values an earlier family left on the device.
Device& earlier(Device& d) {
    d.setStringAttribute(attr::OEM(), "EarlierOem");
    d.setStringAttribute(attr::ConfigID(), "EarlierConfig");
    d.setStringAttribute(attr::FormFactor(), "EarlierFormFactor");
    // Set to false so that a kept value can be told from a written one: a row that writes this
    // attribute makes it "true".
    d.getAttributes().setBooleanAttribute(attr::MultiComponentDevice(), false);
    return d;
}
// Has to mirror the four values set in earlier(); a change in one place without the other fails
// the cases that use keep(). The boolean appears here in its text form, as attributes() is
// compared as strings.
const Expect keptEarlier{{"OEM", "EarlierOem"},
                         {"ConfigID", "EarlierConfig"},
                         {"FormFactor", "EarlierFormFactor"},
                         {"MultiComponentDevice", "false"}};
// Names the earlier values that the row under test must leave alone. A key that is not in
// keptEarlier makes at() throw, so a misspelt name cannot silently weaken a case.
Expect keep(std::initializer_list<const char*> keys) {
    Expect e;
    for (const char* k : keys) e[k] = keptEarlier.at(k);
    return e;
}
// Takes the device by value, so a temporary from deviceWith() can be passed, which earlier() with
// its non-const reference would not accept.
Device afterEarlier(Device d) {
    earlier(d);
    return d;
}
Device model(std::string m) { return deviceWith(std::move(m)); }
Device modelAfter(std::string m) { return afterEarlier(deviceWith(std::move(m))); }

struct Case {
    std::string name;
    // Called once inside run(), so each case gets a device of its own and no attribute carries
    // over from one case to the next.
    std::function<Device()> input;
    int family; // the named function to run; 0: matchAll
    std::optional<Expect> expected; // nullopt: every attribute as before
};

// Uses EXPECT checks throughout, so a failing case does not stop the ones after it, and the scoped
// trace puts the case name on each failure message.
void run(const Case& c) {
    SCOPED_TRACE(c.name);
    Device device = c.input();
    // Has to be taken before the match, which changes the device in place. It serves twice: as the
    // whole expectation for a case without a match, and as the base of the permitted keys
    // otherwise.
    const auto before = attributes(device);
    if (c.family == 0) {
        ProductTables::matchAll(device);
    } else {
        matchFunction(c.family)(device);
    }
    const auto after = attributes(device);
    if (!c.expected) {
        EXPECT_EQ(after, before);
        return;
    }
    std::map<std::string, std::string> values(after.begin(), after.end());
    std::set<std::string> keys;
    // The device's own inputs, such as the model, are already attributes before the match and have
    // to be allowed for. Their names come from the snapshot, so a case need not list them.
    for (const auto& [k, v] : before) keys.insert(k);
    for (const auto& [key, value] : *c.expected) {
        auto found = values.find(key);
        if (value) {
            // Only keys with an expected value join the permitted set. A nullopt key stays out, so
            // it may not be on the device beforehand: the snapshot would then require its name
            // while the branch below demands its absence.
            keys.insert(key);
            EXPECT_TRUE(found != values.end() && found->second == *value)
                << key << ": " << (found == values.end() ? "<absent>" : found->second) << " instead of " << *value;
        } else {
            EXPECT_TRUE(found == values.end()) << key << " written: " << found->second;
        }
    }
    std::set<std::string> afterKeys;
    for (const auto& [k, v] : after) afterKeys.insert(k);
    // This compares names in both directions, so an extra key fails as well as a lost one. Values
    // are compared only for the keys in the expectation, which is why the cases with earlier
    // values list those values through keep() and do not rely on this check for them.
    EXPECT_EQ(afterKeys, keys) << "no other key is written";
}

TEST(FamilyCases080To102, CaseTable) {
    // Family 080's rows by role.
    const int plain1 = firstPlainRow(1, 18), plain2 = firstPlainRow(19, 34), plain3 = firstPlainRow(35, 50),
              plain4 = firstPlainRow(51, 68);
    int af1, gl1, af4, gl4;
    std::tie(af1, gl1) = classPair(1, 18);
    std::tie(af4, gl4) = classPair(51, 68);
    // Testing af1 and af4 covers gl1 and gl4 too, because classPair() sets both numbers or
    // neither. An assertion and not an expectation, since the lambdas below would otherwise look
    // up literals of row 0.
    ASSERT_TRUE(plain1 && plain2 && plain3 && plain4 && af1 && af4);
    const std::string prefix088 = prefixesOf(88, 5).at(0);
    const std::string firmware096 = prefixesOf(96, 2, mt::Subject::Firmware).at(0);
    // The loop has no break, so the last literal of 40 characters is taken. The two blank-run
    // cases change it by a single blank.
    std::string field088; // one of row 5's 40-character literals
    for (const std::string& l : exactOf(88, 5))
        if (l.size() == 40) field088 = l;
    ASSERT_FALSE(field088.empty());
    // Family 099: row 5's prefix, row 11's prefixes, and row 5's literals that begin with the latter.
    const std::string prefix5 = prefixesOf(99, 5).at(0);
    // Kept as a vector because the cases use both ends of it: the last prefix with a further
    // character, and the first one in lower case.
    const std::vector<std::string> prefixes11 = prefixesOf(99, 11);
    std::vector<std::string> row5UnderRow11;
    for (const std::string& l : exactOf(99, 5))
        for (const std::string& p : prefixes11)
            if (startsWithIgnoringCase(l, p)) row5UnderRow11.push_back(l);
    // The prefixes all have 14 characters and differ from one another, so a literal can begin with
    // at most one of them and is counted once. Row5OfFamily099ShadowsRow11sPrefixes shows which
    // row such literals take.
    ASSERT_EQ(row5UnderRow11.size(), 5u);

    // Values written out beside written(), such as {"OEM", "Generic"}, do not follow an edit of
    // the table, whereas written() does. The cases with std::nullopt are mostly near misses, one
    // character or blank away from a match. The 096 cases also settle the order of rows: a device
    // that fits rows 1 and 2 takes row 1, and one that fits rows 2 and 3 takes row 2. In the 088
    // blank cases, find(' ', 6) skips the blank behind "ORVEX" at index 5 and lands on the long
    // run.
    std::vector<Case> cases = {
        // 102, the worked example: row 3's literal in lower case writes the seven columns.
        {"102 row 3 lower case", [] { return model(lower(literal(102, 3))); }, 102,
         with(written(102, 3), {{"OEM", "Generic"}, {"ProductProtocol", "NVME"}, {"FormFactor", "M_2"}})},
        {"102 row 3 replaces earlier values", [] { return modelAfter(lower(literal(102, 3))); }, 102,
         with(written(102, 3), {{"OEM", "Generic"}, {"MultiComponentDevice", "false"}})},
        {"102 beside a lower-case oem key",
         [] {
             // Attribute names are told apart by case: "oem" has to keep its value while the row
             // writes "OEM" beside it. A lookup that ignored case would merge the two and lose one
             // of them.
             Device d = model(literal(102, 2));
             d.setStringAttribute(zelt::core::Attribute("oem", "oem", "string"), "lower");
             return d;
         },
         102, with(written(102, 2), {{"oem", "lower"}})},
        {"102 literal with further characters", [] { return model(literal(102, 1) + "X"); }, 102, std::nullopt},
        {"102 literal with a trailing blank", [] { return model(literal(102, 1) + " "); }, 102, std::nullopt},

        // 080: the serial's fourth character, case, " SED", the sixteenth character, lengths.
        {"080 plain row, U in the fourth place", [=] { return deviceWith(literal(80, plain1), serial('U')); }, 80,
         with(written(80, plain1), {{"LSI", "true"}, {"ProductProtocol", "ATA"}, {"OEM", std::nullopt}})},
        {"080 plain row, S in the fourth place", [=] { return deviceWith(literal(80, plain1), serial('S')); }, 80,
         written(80, plain1)},
        {"080 plain row, T in the fourth place", [=] { return deviceWith(literal(80, plain1), serial('T')); }, 80,
         written(80, plain1)},
        {"080 fourth place outside S, T, U", [=] { return deviceWith(literal(80, plain1), serial('V')); }, 80,
         std::nullopt},
        {"080 third place not T",
         [=] {
             auto s = serial('S');
             // Only the third character is changed, from T to X. The fourth place and the length
             // still fit, so the failed match can come from nothing else.
             s[2] = 'X';
             return deviceWith(literal(80, plain1), s);
         },
         80, std::nullopt},
        {"080 lower-case serial and model", [=] { return deviceWith(lower(literal(80, plain2)), lower(serial('u'))); },
         80, written(80, plain2)},
        {"080 group 2 with SED", [=] { return deviceWith(literal(80, plain2) + " SED", serial('U')); }, 80,
         written(80, plain2)},
        {"080 group 4 with SED", [=] { return deviceWith(literal(80, plain4) + " SED", serial('S')); }, 80,
         written(80, plain4)},
        {"080 group 4 class row with SED", [=] { return deviceWith(literal(80, gl4) + " SED", serial('U', 'L')); }, 80,
         written(80, gl4)},
        {"080 group 1 with SED", [=] { return deviceWith(literal(80, plain1) + " SED", serial('U')); }, 80,
         std::nullopt},
        {"080 group 3 with SED", [=] { return deviceWith(literal(80, plain3) + " SED", serial('S')); }, 80,
         std::nullopt},
        {"080 sixteenth A-F", [=] { return deviceWith(literal(80, af1), serial('S', 'A')); }, 80, written(80, af1)},
        {"080 sixteenth F with U", [=] { return deviceWith(literal(80, af1), serial('U', 'F')); }, 80,
         written(80, af1)},
        {"080 sixteenth G-L", [=] { return deviceWith(literal(80, gl1), serial('T', 'G')); }, 80, written(80, gl1)},
        {"080 sixteenth L, group 4", [=] { return deviceWith(literal(80, af4), serial('S', 'L')); }, 80,
         written(80, gl4)},
        {"080 sixteenth M", [=] { return deviceWith(literal(80, af1), serial('S', 'M')); }, 80, std::nullopt},
        {"080 sixteenth a digit", [=] { return deviceWith(literal(80, af1), serial('S', '7')); }, 80, std::nullopt},
        {"080 class serial of 15 characters", [=] { return deviceWith(literal(80, af1), serial('S', 'A', 15)); }, 80,
         std::nullopt},
        {"080 class serial of exactly 16", [=] { return deviceWith(literal(80, af1), serial('S', 'A', 16)); }, 80,
         written(80, af1)},
        {"080 plain serial of 14", [=] { return deviceWith(literal(80, plain1), serial('S', '9', 14)); }, 80,
         written(80, plain1)},
        {"080 plain serial of 13", [=] { return deviceWith(literal(80, plain1), serial('S', '9', 13)); }, 80,
         std::nullopt},
        {"080 empty serial", [=] { return deviceWith(literal(80, plain1)); }, 80, std::nullopt},
        {"080 rows 1-18 keep OEM", [=] { return afterEarlier(deviceWith(literal(80, plain1), serial('S'))); }, 80,
         with(written(80, plain1), keep({"OEM", "FormFactor", "MultiComponentDevice"}))},
        {"080 rows 19-68 write OEM", [=] { return afterEarlier(deviceWith(literal(80, plain3), serial('T'))); }, 80,
         with(written(80, plain3), keep({"FormFactor", "MultiComponentDevice"}))},
        {"080 no row keeps everything",
         [=] { return afterEarlier(deviceWith(literal(80, plain1) + "X", serial('S'))); }, 80, std::nullopt},

        // 081: the multi-component row, the rows without ConfigID and FormFactor.
        {"081 row 2 multi-component", [] { return model(lower(literal(81, 2))); }, 81,
         with(written(81, 2), {{"MultiComponentDevice", "true"},
                               {"OEM", "Generic"},
                               {"ConfigID", std::nullopt},
                               {"FormFactor", std::nullopt},
                               {"ProductProtocol", "NVME"}})},
        {"081 row 1 keeps", [] { return modelAfter(literal(81, 1, 2)); }, 81,
         with(written(81, 1), keep({"ConfigID", "FormFactor", "MultiComponentDevice"}))},
        {"081 row 2 keeps ConfigID and FormFactor", [] { return modelAfter(literal(81, 2)); }, 81,
         with(written(81, 2), with(keep({"ConfigID", "FormFactor"}), {{"MultiComponentDevice", "true"}}))},
        {"081 row 3 keeps", [] { return modelAfter(literal(81, 3)); }, 81,
         with(written(81, 3), keep({"ConfigID", "FormFactor", "MultiComponentDevice"}))},
        {"081 row 7 keeps", [] { return modelAfter(literal(81, 7)); }, 81,
         with(written(81, 7), keep({"ConfigID", "FormFactor", "MultiComponentDevice"}))},
        {"081 row 4 replaces", [] { return modelAfter(literal(81, 4)); }, 81,
         with(written(81, 4), with(keep({"MultiComponentDevice"}), {{"FormFactor", "M_2"}}))},
        {"081 row 26 without its series word", [] { return model(literal(81, 26, 1)); }, 81, written(81, 26)},
        {"081 literal with further characters", [] { return model(literal(81, 8) + "0"); }, 81, std::nullopt},
        {"081 literal with a trailing blank", [] { return model(literal(81, 8) + " "); }, 81, std::nullopt},

        // 082, 086, 089: the FormFactor per row; 088's prefix and its 40-character literals.
        {"082 row 1 before the Generic row", [] { return model(literal(82, 1)); }, 82, written(82, 1)},
        {"082 row 5", [] { return model(lower(literal(82, 5, 1))); }, 82,
         with(written(82, 5), {{"FormFactor", "U_2"}})},
        {"082 row 6", [] { return model(literal(82, 6)); }, 82, with(written(82, 6), {{"FormFactor", "E1_L_9_5mm"}})},
        {"086 row 2", [] { return model(literal(86, 2, 21)); }, 86, with(written(86, 2), {{"FormFactor", "E3_S"}})},
        {"086 row 3", [] { return model(literal(86, 3)); }, 86, with(written(86, 3), {{"FormFactor", "U_2"}})},
        {"086 row 5", [] { return model(literal(86, 5, 7)); }, 86,
         with(written(86, 5), {{"FormFactor", "E1_S_9_5mm"}})},
        {"088 prefix continued", [=] { return model(prefix088 + " ANY 1"); }, 88, written(88, 5)},
        {"088 prefix alone", [=] { return model(prefix088); }, 88, written(88, 5)},
        {"088 prefix in lower case", [=] { return model(lower(prefix088) + "x"); }, 88, written(88, 5)},
        {"088 first 14 characters of the prefix", [=] { return model(prefix088.substr(0, 14)); }, 88, std::nullopt},
        {"088 forty characters", [=] { return model(field088); }, 88, written(88, 5)},
        {"088 ten blanks", [=] { return model(std::string(field088).erase(field088.find(' ', 6), 1)); }, 88,
         std::nullopt},
        {"088 twelve blanks", [=] { return model(std::string(field088).insert(field088.find(' ', 6), " ")); }, 88,
         std::nullopt},
        {"088 keeps FormFactor", [] { return modelAfter(literal(88, 1)); }, 88,
         with(written(88, 1), keep({"FormFactor", "ConfigID", "MultiComponentDevice"}))},
        {"089 row 4", [] { return model(literal(89, 4)); }, 89,
         with(written(89, 4), {{"FormFactor", "EDSFF_1U_Long"}})},
        {"089 row 5 customer's own form", [] { return model(lower(literal(89, 5, 5))); }, 89, written(89, 5)},

        // 090: lower case; rows 1, 2, 3 and 7 keep FormFactor, the ruler rows write it.
        {"090 row 1 lower case keeps FormFactor", [] { return modelAfter(lower(literal(90, 1))); }, 90,
         with(written(90, 1), keep({"FormFactor", "ConfigID", "MultiComponentDevice"}))},
        {"090 row 1 code-name phrase of 40", [] { return model(literal(90, 1, 21)); }, 90, written(90, 1)},
        {"090 row 2 keeps FormFactor", [] { return modelAfter(literal(90, 2)); }, 90,
         with(written(90, 2), keep({"FormFactor", "ConfigID", "MultiComponentDevice"}))},
        {"090 row 3 keeps FormFactor", [] { return modelAfter(literal(90, 3, 2)); }, 90,
         with(written(90, 3), keep({"FormFactor", "ConfigID", "MultiComponentDevice"}))},
        {"090 row 7 keeps FormFactor", [] { return modelAfter(literal(90, 7)); }, 90,
         with(written(90, 7), keep({"FormFactor", "ConfigID", "MultiComponentDevice"}))},
        {"090 row 5 ruler", [] { return modelAfter(literal(90, 5, 1)); }, 90,
         with(written(90, 5), with(keep({"ConfigID", "MultiComponentDevice"}), {{"FormFactor", "Ruler"}}))},

        // 092: whole-string tests of the extended literals.
        {"092 row 1 literal, blank, row 3's description", [] { return model(literal(92, 3)); }, 92,
         with(written(92, 3), {{"ConfigID", str(rowOf(92, 1).configId)}, {"LSI", "true"}})},
        {"092 row 4's second literal", [] { return model(lower(literal(92, 4, 1))); }, 92,
         with(written(92, 4), {{"ConfigID", str(rowOf(92, 2).configId)}})},
        {"092 row 1 literal with another description",
         [] { return model(literal(92, 1) + literal(92, 4).substr(literal(92, 2).size())); }, 92, std::nullopt},
        {"092 row 1 literal and a blank", [] { return model(literal(92, 1) + " "); }, 92, std::nullopt},

        // 093, 095.
        {"093 row 3", [] { return model(literal(93, 3)); }, 93, with(written(93, 3), {{"FormFactor", "_2_5"}})},
        {"095 MODELNUMBER in lower case", [] { return model("modelnumber"); }, 95, written(95, 1)},
        {"095 MODELNUMBER in mixed case", [] { return model("ModelNumber"); }, 95, written(95, 1)},
        {"095 row 4 behind KORVANTA", [] { return model(literal(95, 4, 1)); }, 95, written(95, 4)},

        // 096: model prefixes and the firmware row.
        {"096 row 1 prefix continued", [] { return model(prefixesOf(96, 1)[1] + " 512GB"); }, 96,
         with(written(96, 1), {{"OEM", "Generic"}})},
        {"096 row 1 prefix alone", [] { return model(prefixesOf(96, 1)[0]); }, 96, written(96, 1)},
        {"096 row 1 prefix lower case", [] { return model(lower(prefixesOf(96, 1)[0])); }, 96, written(96, 1)},
        {"096 model shorter than the prefixes", [] { return model(prefixesOf(96, 1)[0].substr(0, 18)); }, 96,
         std::nullopt},
        {"096 row 3 prefix", [] { return model(prefixesOf(96, 3)[1] + "Z"); }, 96, written(96, 3)},
        {"096 firmware prefix, no model", [=] { return deviceWith("", "", firmware096); }, 96,
         with(written(96, 2), {{"OEM", std::nullopt}, {"ProductProtocol", "ATA"}})},
        {"096 firmware prefix lower case and continued", [=] { return deviceWith("", "", lower(firmware096) + "01"); },
         96, written(96, 2)},
        {"096 firmware prefix over a row-3 model",
         [=] { return deviceWith(prefixesOf(96, 3)[0], "", firmware096 + "X"); }, 96, written(96, 2)},
        {"096 row 1 model wins over the firmware",
         [=] { return deviceWith(prefixesOf(96, 1)[0] + "A", "", firmware096); }, 96, written(96, 1)},
        {"096 firmware row keeps OEM",
         [=] { return afterEarlier(deviceWith("SOME OTHER DRIVE", "", firmware096 + "2B")); }, 96,
         with(written(96, 2), keep({"OEM", "ConfigID", "FormFactor", "MultiComponentDevice"}))},
        {"096 firmware of one letter", [=] { return deviceWith("", "", firmware096.substr(0, 1)); }, 96, std::nullopt},
        {"096 takes over a drive of 093", [=] { return deviceWith(literal(93, 2), "", firmware096 + "7"); }, 0,
         with(written(96, 2),
              {{"OEM", str(rowOf(93, 2).oem)}, {"ConfigID", str(rowOf(93, 2).configId)}, {"FormFactor", "_2_5"}})},
        {"096 then 102 replaces what it writes", [=] { return deviceWith(literal(102, 4), "", firmware096); }, 0,
         written(102, 4)},

        // 097, 099.
        {"097 row 3 keeps OEM", [] { return modelAfter(lower(literal(97, 3, 4))); }, 97,
         with(written(97, 3), keep({"OEM", "ConfigID", "FormFactor", "MultiComponentDevice"}))},
        {"097 row 3 without OEM stays without", [] { return model(literal(97, 3)); }, 97,
         with(written(97, 3), {{"OEM", std::nullopt}})},
        {"097 row 6", [] { return model(literal(97, 6, 160)); }, 97, with(written(97, 6), {{"OEM", "Generic"}})},
        {"097 literal with further characters", [] { return model(literal(97, 6, 3) + "A"); }, 97, std::nullopt},
        {"099 row 5 prefix continued", [=] { return model(prefix5 + "       " + "ANY CODE"); }, 99, written(99, 5)},
        {"099 row 5 prefix alone", [=] { return model(prefix5); }, 99, written(99, 5)},
        {"099 row 5 prefix lower case", [=] { return model(lower(prefix5) + "-x"); }, 99, written(99, 5)},
        {"099 row 11 last prefix continued", [=] { return model(prefixes11.back() + "1"); }, 99,
         with(written(99, 11), {{"FormFactor", "_2_5in"}})},
        {"099 row 11 first prefix lower case", [=] { return model(lower(prefixes11.front())); }, 99, written(99, 11)},
        {"099 row 1 keeps FormFactor", [] { return modelAfter(literal(99, 1, 7)); }, 99,
         with(written(99, 1), keep({"FormFactor", "ConfigID", "MultiComponentDevice"}))},
        {"099 row 12 keeps FormFactor", [] { return modelAfter(literal(99, 12)); }, 99,
         with(written(99, 12), keep({"FormFactor", "ConfigID", "MultiComponentDevice"}))},
        {"099 row 6 M2", [] { return model(literal(99, 6)); }, 99, with(written(99, 6), {{"FormFactor", "M2"}})},
        {"099 row 2 M_2", [] { return model(literal(99, 2)); }, 99, with(written(99, 2), {{"FormFactor", "M_2"}})},
        {"099 row 8 M_2", [] { return model(literal(99, 8)); }, 99, with(written(99, 8), {{"FormFactor", "M_2"}})},
        {"099 row 9 M_2", [] { return model(literal(99, 9)); }, 99, with(written(99, 9), {{"FormFactor", "M_2"}})},

        // Overlap with family 029 through matchAll (005/080 and 086/112 are in the cases of 005 and 112).
        {"029/089 shared literal", [] { return model(lower(str(mt::shared::f029_089))); }, 0,
         with(written(89, 1), {{"FormFactor", "E1_L_9_5mm"}, {"OEM", "Generic"}, {"ProductProtocol", "NVME"}})},
    };

    // 029 holds the shared literal too, and runs earlier: 089's values stand.
    ASSERT_GT(selectedRow(29, model(str(mt::shared::f029_089))), 0);
    for (const Case& c : cases) run(c);
}

// Rows whose columns are the same but for one: equal ConfigIDs, distinct ones, and the
// marketing strings that tell them apart.
TEST(FamilyCases080To102, ColumnsAcrossRows) {
    // 102: five ConfigIDs, one code, the capacities in row order; otherwise equal columns.
    const char* capacities102[] = {"_512", "_128", "_360", "_256", "_1024"};
    // All five rows are measured against the four-character code of row 1, so a row with another
    // code fails even when its capacity is right. The capacities follow the row order, which is
    // not ascending: row 1 is "_512" and row 2 "_128".
    const std::string code102 = str(rowOf(102, 1).configId).substr(0, 4);
    for (int r = 1; r <= 5; ++r) {
        const std::string cfg = str(rowOf(102, r).configId);
        EXPECT_EQ(cfg, code102 + capacities102[r - 1]) << "102 row " << r;
        auto a = written(102, r), b = written(102, 1);
        // ConfigID is the one column allowed to differ, so it is taken out of both maps before the
        // rest is compared. The absent columns are in the maps as nullopt and are compared too.
        a.erase("ConfigID");
        b.erase("ConfigID");
        EXPECT_EQ(a, b) << "102 row " << r;
    }
    // 093: four ConfigIDs, one code; "_2_5" in every row.
    const char* capacities093[] = {"_240", "_480", "_1000", "_180"};
    const std::string code093 = str(rowOf(93, 1).configId).substr(0, 4);
    for (int r = 1; r <= 4; ++r) {
        // For row 3 this expects the shared code followed by "_1000". Comparing the whole string
        // also rules out anything behind the capacity.
        EXPECT_EQ(str(rowOf(93, r).configId), code093 + capacities093[r - 1]) << "093 row " << r;
        EXPECT_EQ(str(rowOf(93, r).formFactor), "_2_5");
    }
    // 081: rows 4/25, 5/24, 6/27 end with equal ConfigIDs and different marketing strings.
    for (auto [a, b] : {std::pair{4, 25}, {5, 24}, {6, 27}}) {
        // The first literal of each row is run through the family function, so the comparison is
        // of what ends up on a device and not of the table columns alone.
        Device da = model(literal(81, a)), db = model(literal(81, b));
        ProductTables::matchFamily081(da);
        ProductTables::matchFamily081(db);
        EXPECT_EQ(mt::testing::text(da, "ConfigID"), mt::testing::text(db, "ConfigID")) << a << "/" << b;
        // With ConfigID and OEM equal, the marketing string is what separates the two rows of a
        // pair. If it became equal as well, nothing compared here would show which row had
        // matched.
        EXPECT_NE(mt::testing::text(da, "ProductFamily"), mt::testing::text(db, "ProductFamily")) << a << "/" << b;
        EXPECT_EQ(mt::testing::text(da, "OEM"), mt::testing::text(db, "OEM")) << a << "/" << b;
    }
    // 081: MultiComponentDevice in row 2 only, of all the catalogue's rows.
    for (const mt::Family* f : mt::catalogue().families())
        for (std::size_t r = 0; r < f->rows.size(); ++r)
            EXPECT_EQ(f->rows[r].multiComponentDevice, f->number == 81 && r == 1) << int(f->number) << " row " << r + 1;
}

// 099: row 5's literals that begin with row 11's prefixes take row 5, whose marketing string
// (no. 4) differs from row 11's; the other columns of the two rows are equal.
TEST(FamilyCases080To102, Row5OfFamily099ShadowsRow11sPrefixes) {
    const std::vector<std::string> prefixes11 = prefixesOf(99, 11);
    int found = 0;
    for (const std::string& l : exactOf(99, 5)) {
        // Recomputed from the tables and not listed, so the test follows a changed literal or
        // prefix. The count of 5 at the end keeps it from passing with nothing found.
        const bool underRow11 = std::any_of(prefixes11.begin(), prefixes11.end(),
                                            [&](const std::string& p) { return startsWithIgnoringCase(l, p); });
        if (!underRow11) continue;
        ++found;
        Device d = model(lower(l));
        // The literal fits two rows: row 5 by an exact test and row 11 by a prefix. Row 5 stands
        // earlier and has to win, so moving row 11 in front of it would change the result. The
        // lower-case input shows that the exact test ignores case too.
        EXPECT_EQ(selectedRow(99, d), 5) << l;
        ProductTables::matchFamily099(d);
        EXPECT_EQ(mt::testing::text(d, "ProductFamily"), str(rowOf(99, 5).productFamily)) << l;
    }
    EXPECT_EQ(found, 5);
    EXPECT_NE(rowOf(99, 5).productFamily, rowOf(99, 11).productFamily);
    // With ProductFamily removed the rows are equal, so the marketing string is the only attribute
    // by which a wrong choice between the two would be noticed.
    auto five = written(99, 5), eleven = written(99, 11);
    five.erase("ProductFamily");
    eleven.erase("ProductFamily");
    EXPECT_EQ(five, eleven);
}

// The forms the tables must keep that the catalogue check does not know: 080's groups, forms,
// literals, OEMs and ConfigIDs; 081's ConfigIDs; 088's whole-field literals; 090's phrases; 096's
// prefixes; 099's prefixes and blank-run literals.
TEST(FamilyCases080To102, TheTablesKeepTheirForms) {
    { // 080
        // First and last row of each group, both included. The group sizes are 18, 16, 16 and 18,
        // which is the plain rows below plus five [A-F] and five [G-L] rows: 8 + 5 + 5 = 18 and 6
        // + 5 + 5 = 16.
        const int groups[4][2] = {{1, 18}, {19, 34}, {35, 50}, {51, 68}};
        const int plainRows[4] = {8, 6, 6, 8};
        const std::regex formFactorForm("ORVEX [A-Z0-9]+ (M\\.2 2280|M\\.2 2242|MSATA|2\\.5 7MM) [0-9]+GB( SED)?");
        std::set<std::string> literals, oems;
        // These two maps are filled together and compared after the loop: one holds the groups a
        // ConfigID occurs in, the other its number of rows. They agree only if no ConfigID occurs
        // twice within a group.
        std::map<std::string, std::set<int>> groupsOfConfig;
        std::map<std::string, int> rowsOfConfig;
        for (int g = 0; g < 4; ++g) {
            int plain = 0, af = 0, gl = 0;
            std::set<std::string_view> groupOems;
            for (int r = groups[g][0]; r <= groups[g][1]; ++r) {
                SCOPED_TRACE("080 row " + std::to_string(r));
                const std::span<const mt::Test> tests = testsOf(80, r);
                // g starts at 0, so these are groups 2 and 4. Their rows have three tests, the
                // literal twice and its " SED" form once; the rows of groups 1 and 3 have two
                // tests and no such form.
                const bool withSed = g == 1 || g == 3;
                ASSERT_EQ(tests.size(), withSed ? 3u : 2u);
                // An empty cls marks a plain row. The conditional below picks the counter itself
                // and raises it, so each row is counted under one form.
                const std::string_view cls = classForm(r, "[A-F]") ? "[A-F]" : classForm(r, "[G-L]") ? "[G-L]" : "";
                (cls.empty() ? plain : cls == "[A-F]" ? af : gl)++;
                const std::string l = str(tests[0].literal);
                // In the plain form the "*" belongs to the last of the eleven dots, leaving ten
                // that must match: 2 + 1 + 1 + 10 = 14 characters at least. In the class form all
                // eleven dots must match, so the class falls on character 16 and ".*" allows any
                // rest. This is why the cases accept plain serials of 14 and class serials of 16
                // characters, but not 13 and 15.
                EXPECT_EQ(tests[0].pattern,
                          "..T[ST]..........." + std::string(cls.empty() ? "*" : std::string(cls) + ".*"));
                // The tests after the first accept U in the fourth place as well as S and T. As
                // one of them repeats the plain literal, a U serial matches without the " SED"
                // ending too.
                for (std::size_t i = 1; i < tests.size(); ++i)
                    EXPECT_EQ(tests[i].pattern,
                              "..T[STU]..........." + std::string(cls.empty() ? "*" : std::string(cls) + ".*"));
                if (withSed) {
                    EXPECT_EQ(tests[1].literal, l + " SED");
                    EXPECT_EQ(tests[2].literal, l);
                } else {
                    EXPECT_EQ(tests[1].literal, l);
                }
                for (const mt::Test& t : tests) {
                    literals.insert(str(t.literal));
                    EXPECT_EQ(t.literal.substr(0, 6), "ORVEX ");
                    EXPECT_GE(t.literal.size(), 19u);
                    EXPECT_LE(t.literal.size(), 38u);
                    if (g == 3) {
                        EXPECT_TRUE(std::regex_match(str(t.literal), formFactorForm)) << t.literal;
                    }
                }
                const mt::Row& row = rowOf(80, r);
                EXPECT_TRUE(row.lsi);
                EXPECT_EQ(row.protocol, "ATA");
                EXPECT_TRUE(row.formFactor.empty());
                EXPECT_EQ(row.configId.size(), 5u);
                EXPECT_TRUE(
                    std::all_of(row.configId.begin(), row.configId.end(), [](char c) { return c >= '0' && c <= '9'; }));
                // One marketing string serves all 68 rows. Together with the protocol and the flag
                // checked above, that leaves OEM and ConfigID as the columns in which family 080's
                // rows differ.
                EXPECT_EQ(row.productFamily, rowOf(80, 1).productFamily);
                if (g == 0) {
                    // An empty OEM leaves the attribute unwritten, so a value from an earlier
                    // family stays on the device. The other groups write theirs over it.
                    EXPECT_TRUE(row.oem.empty());
                } else {
                    groupOems.insert(row.oem);
                }
                groupsOfConfig[str(row.configId)].insert(g);
                ++rowsOfConfig[str(row.configId)];
            }
            EXPECT_EQ(plain, plainRows[g]);
            EXPECT_EQ(af, 5);
            EXPECT_EQ(gl, 5);
            if (g > 0) {
                // An assertion, because the next lines dereference begin(), which must not be done
                // on an empty set.
                ASSERT_EQ(groupOems.size(), 1u) << "one OEM per group";
                EXPECT_NE(*groupOems.begin(), ps::Generic);
                oems.insert(str(*groupOems.begin()));
            }
            // The two rows of a class code carry different ConfigIDs.
            for (int r = groups[g][0]; r <= groups[g][1]; ++r)
                for (int s = r + 1; s <= groups[g][1]; ++s)
                    if (literal(80, r) == literal(80, s)) {
                        // Within a group the rows of a pair agree in marketing string, protocol,
                        // flag and OEM. ConfigID is thus the one attribute in which the serial's
                        // sixteenth character shows; were it equal, choosing the wrong row of the
                        // pair would go unnoticed.
                        EXPECT_NE(rowOf(80, r).configId, rowOf(80, s).configId);
                    }
        }
        // The two rows of a class pair share their literals, so a pair counts once, and groups 2
        // and 4 count double for " SED". That gives 13 + 2 * 11 + 11 + 2 * 13 = 72, which also
        // means that no literal occurs in two groups.
        EXPECT_EQ(literals.size(), 72u);
        EXPECT_EQ(oems.size(), 3u);
        EXPECT_EQ(rowsOfConfig.size(), 19u);
        std::map<int, int> histogram; // rows per value -> values
        for (const auto& [config, rows] : rowsOfConfig) {
            ++histogram[rows];
            EXPECT_EQ(groupsOfConfig[config].size(), std::size_t(rows)) << "one row per group: " << config;
        }
        // Two ConfigIDs occur once, one occurs twice and sixteen occur four times. That is 2 + 1 +
        // 16 = 19 values over 2 + 2 + 64 = 68 rows, the full number of the family's rows.
        EXPECT_EQ(histogram, (std::map<int, int>{{1, 2}, {2, 1}, {4, 16}}));
    }
    { // 081: "code_capacity", 23 distinct; the described literals name the capacity.
        std::set<std::string> configs;
        for (int r = 1; r <= 30; ++r) {
            const std::string cfg = str(rowOf(81, r).configId);
            // Rows 1, 2, 3 and 7 write no ConfigID, as their cases above show by keeping the
            // earlier one, so they have no capacity to check.
            if (cfg.empty()) continue;
            configs.insert(cfg);
            // The capacity starts behind four characters of code and the underscore at index 4.
            const std::string capacity = cfg.substr(5);
            EXPECT_TRUE(cfg.size() > 5 && cfg[4] == '_') << cfg;
            EXPECT_TRUE(capacity == "256" || capacity == "512" || capacity == "1024" || capacity == "2048") << cfg;
            // Rows 1 to 3 have already been passed over for want of a ConfigID, so rows 4 to 6 and
            // 24 to 27 are what is checked here. The blank before the number and "GB" behind it
            // keep "512" from being found inside a longer number.
            if (r <= 6 || (r >= 24 && r <= 27)) {
                for (const std::string& l : exactOf(81, r))
                    EXPECT_NE(l.find(" " + capacity + "GB"), std::string::npos) << l;
            }
        }
        // Of 30 rows, four have no ConfigID, which leaves 26. The pairs 4/25, 5/24 and 6/27 share
        // theirs, so 26 - 3 = 23 distinct values remain, and no further two rows may agree.
        EXPECT_EQ(configs.size(), 23u);
    }
    { // 088: row 5's prefix of 15 is the table's last test; two literals fill the 40-byte field.
        const auto& tests = mt::family(88).tests;
        EXPECT_EQ(tests.back().kind, mt::Kind::Prefix);
        EXPECT_EQ(tests.back().literal.size(), 15u);
        // The lengths add up to 6 + 14 + 11 + 9 = 40, the full width of the model field. The run
        // of exactly eleven blanks is part of the literal, so an editor or a clean-up that folds
        // repeated blanks would break the match.
        const std::regex whole("ORVEX [A-Z0-9]{14} {11}[0-9]{9}");
        int fields = 0;
        for (const std::string& l : exactOf(88, 5)) fields += std::regex_match(l, whole);
        EXPECT_EQ(fields, 2);
    }
    { // 090: five phrases in row 1; two longer than the model field, one the first 40 of another.
        std::vector<std::string> longer;
        int first40 = 0;
        const std::vector<std::string> row1 = exactOf(90, 1);
        for (const std::string& l : row1)
            if (l.size() > 40) longer.push_back(l);
        // Only a literal of exactly 40 characters can equal such a cut, as the strings in `longer`
        // all exceed that length. The sum counts pairs, so 1 means that one of the two long
        // phrases has its shortened form in the same row.
        for (const std::string& l : row1)
            for (const std::string& x : longer) first40 += l == x.substr(0, 40);
        EXPECT_EQ(longer.size(), 2u);
        EXPECT_EQ(first40, 1);
        for (int r = 1; r <= 8; ++r)
            for (const std::string& l : exactOf(90, r)) EXPECT_EQ(l.substr(0, 6), "ORVEX ");
    }
    { // 096: four model prefixes of "ORVEX " and 13 characters; two firmware letters.
        for (int r : {1, 3})
            for (const std::string& p : prefixesOf(96, r)) {
                EXPECT_EQ(p.size(), 19u);
                EXPECT_EQ(p.substr(0, 6), "ORVEX ");
            }
        // Two letters are a short prefix, and the test looks at the firmware alone, whatever the
        // model is. The upper-case check and the two foreign revisions below, which begin with
        // digits, guard against a prefix that would take in other drives.
        const std::string firmware = prefixesOf(96, 2, mt::Subject::Firmware).at(0);
        EXPECT_TRUE(firmware.size() == 2 && std::isupper(firmware[0]) && std::isupper(firmware[1])) << firmware;
        for (const char* foreign : {"7.2.22", "2.5+"}) EXPECT_FALSE(startsWithIgnoringCase(foreign, firmware));
        // An empty OEM lets a value from an earlier family stand when this row matches afterwards.
        // The matchAll case with a drive of 093 relies on it: OEM, ConfigID and FormFactor stay as
        // 093 wrote them.
        EXPECT_TRUE(rowOf(96, 2).oem.empty());
    }
    { // 099: 19 prefixes of 14, none a prefix of another; 25 literals with a run of seven blanks.
        std::vector<std::string> prefixes = prefixesOf(99, 5);
        for (const std::string& p : prefixesOf(99, 11)) prefixes.push_back(p);
        ASSERT_EQ(prefixes.size(), 19u);
        for (const std::string& p : prefixes) {
            EXPECT_EQ(p.size(), 14u);
            // Each string is compared with all others by address, so only the comparison with
            // itself is excused and a duplicate entry fails. As all have 14 characters, the check
            // amounts to no two being equal when case is ignored, within a row or across rows 5
            // and 11.
            for (const std::string& q : prefixes)
                EXPECT_TRUE(&p == &q || !startsWithIgnoringCase(q, p)) << p << " " << q;
        }
        // Matching literals are 14 + 7 + 15 = 36 or 14 + 7 + 18 = 39 characters long. The seven
        // blanks belong to the literal and have to survive any reformatting of the table.
        const std::regex spaced("[A-Z0-9]{14} {7}([A-Z0-9]{15}|[A-Z0-9]{18})");
        int spacedCount = 0, ownPrefix = 0;
        for (int r = 1; r <= 16; ++r)
            for (const std::string& l : exactOf(99, r)) spacedCount += std::regex_match(l, spaced);
        for (const std::string& l : exactOf(99, 5)) ownPrefix += startsWithIgnoringCase(l, prefixesOf(99, 5)[0]);
        EXPECT_EQ(spacedCount, 25);
        EXPECT_EQ(ownPrefix, 2);
        // The exact literals of row 11 are all covered by its own prefixes too, so they add no
        // model that the prefixes would miss.
        for (const std::string& l : exactOf(99, 11)) {
            const auto p = prefixesOf(99, 11);
            EXPECT_TRUE(std::any_of(p.begin(), p.end(), [&](const std::string& x) {
                return startsWithIgnoringCase(l, x);
            })) << l;
        }
    }
}

// ---- golden identifications: emulated drives' identify data, patched, through the protocol
// identifiers and matchAll; the expected attribute lists are fixture files.

TEST(FamilyCases080To102, GoldenIdentifications) {
    // The [G-L] row is used, to go with the class serial below: "S9TT" and eleven digits fill 15
    // places, which puts the H on the sixteenth.
    const int gl1 = classPair(1, 18).second;
    // 090's phrase of more than 40 characters whose first 40 are another literal: the model field
    // holds only those 40, so the shorter literal is the one a drive can match.
    std::string longPhrase;
    const std::vector<std::string> row1of090 = exactOf(90, 1);
    // A non-zero count means that the first 40 characters are a literal of their own. Without that
    // second condition the other long phrase could be chosen, whose cut form matches no literal of
    // the row.
    for (const std::string& l : row1of090)
        if (l.size() > 40 && std::count(row1of090.begin(), row1of090.end(), l.substr(0, 40))) longPhrase = l;
    ASSERT_FALSE(longPhrase.empty());
    struct Golden {
        const char* fixture;
        bool ata;
        std::string model, serialNumber, firmware; // empty: as the emulated drive reports it
    };
    // "S9TS0123456789" has exactly 14 characters, the least that a plain pattern accepts. The 096
    // entry leaves the model empty and so keeps the emulated drive's own, which shows that the
    // firmware by itself is enough.
    const Golden goldens[] = {
        {"f080_ata_st_serial.txt", true, literal(80, firstPlainRow(1, 18)), "S9TS0123456789", ""},
        {"f080_ata_u_serial.txt", true, literal(80, firstPlainRow(19, 34)), "S9TU0123456789", ""}, // the shortest, 14
        {"f080_ata_class_serial.txt", true, literal(80, gl1), "S9TT01234567890H5678", ""},
        {"f096_ata_firmware_foreign_model.txt", true, "", "", prefixesOf(96, 2, mt::Subject::Firmware).at(0) + "3.1"},
        {"f081_nvme_row2.txt", false, literal(81, 2), "", ""},
        {"f095_nvme_modelnumber.txt", false, "MODELNUMBER", "", ""},
        {"f090_nvme_phrase_cut_to_the_field.txt", false, longPhrase, "", ""},
    };
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.fixture);
        std::vector<uint8_t> identify = mt::testing::fixtureBytes(g.ata ? "ata_identify.bin" : "nvme_id_ctrl.bin");
        // Ends the whole test, not just this entry, because patching fields into an empty buffer
        // would make no sense.
        ASSERT_FALSE(identify.empty());
        if (g.ata) {
            // For ATA the positions and lengths count 16-bit words: the serial number has 10 words
            // from word 10, the firmware 4 from word 23 and the model 20 from word 27. For NVMe
            // they count bytes, with the model in 40 bytes from byte 24. Both model fields are
            // therefore 40 characters wide.
            if (!g.serialNumber.empty()) mt::testing::ataText(identify, 10, 10, g.serialNumber);
            if (!g.firmware.empty()) mt::testing::ataText(identify, 23, 4, g.firmware);
            if (!g.model.empty()) mt::testing::ataText(identify, 27, 20, g.model);
        } else {
            if (!g.serialNumber.empty()) mt::testing::nvmeText(identify, 4, 20, g.serialNumber);
            // The 090 phrase is longer than these 40 bytes, so only its beginning reaches the
            // identifier, and the row has to match through its shorter literal.
            if (!g.model.empty()) mt::testing::nvmeText(identify, 24, 40, g.model);
            if (!g.firmware.empty()) mt::testing::nvmeText(identify, 64, 8, g.firmware);
        }
        const std::string actual =
            mt::testing::listing(mt::testing::identifiedAndMatched(identify, g.ata ? "ATA" : "NVME"));
        EXPECT_EQ(actual, mt::testing::expectedListing(g.fixture, actual));
    }
}

} // namespace
