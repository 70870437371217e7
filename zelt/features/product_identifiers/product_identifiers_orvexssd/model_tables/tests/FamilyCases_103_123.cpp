/*
 * Feeds model and firmware texts, cut from the family tables themselves, to one family at a time
 * and checks which row is chosen and what the device holds afterwards. A case names its row by
 * number and takes its text by row and literal index, so moving rows or literals in a table
 * changes what the case tests. written() models the effect of one row on a set of values and can
 * be nested to model one family running after another. Further tests walk the tables for coverage
 * counts and shared columns, run the families in sequence to check overlaps, and compare listings
 * of whole identifications with fixtures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <span>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TableTestSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

// Families 103 to 123: the rows each family's named function selects and what it writes, the
// overlaps with earlier families through matchAll, and whole identifications of emulated drives.
// Inputs are taken from the tables by role, so the cases do not restate the data.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {
namespace {

using testing::attributes;
using testing::deviceWith;
using testing::literalsOf;
using testing::lower;
using testing::matchFunction;
using testing::rowOf;
using testing::selectedRow;
using testing::testsOf;
using testing::text;
using testing::Values;
using testing::valuesOf;
namespace attr = zelt::core::attributes;
namespace ps = ProductStrings;

using TableTest = Test; // inside a TEST body "Test" names the fixture base

// These families get the two blank-edge cases at the end of cases(). A family added here needs an
// exact literal as the last one of its row 1, or an exception in that loop.
constexpr int kFamilies[] = {103, 104, 105, 106, 108, 110, 112, 113, 115, 116, 120, 121, 123};

// Values that an earlier identifier or family left, to see which a row keeps.
const Values kEarlier = {
    {"OEM", "Earlier OEM"}, {"ConfigID", "Earlier ConfigID"}, {"FormFactor", "Earlier FormFactor"}};

// Literals come back in table order as owning strings. A length of 0 admits any length, otherwise
// only literals of exactly that size pass. The subject of a test is not looked at, so a prefix
// meant for the firmware would be returned like one for the model.
std::vector<std::string> literals(int number, int row, Kind kind, std::size_t length = 0) {
    std::vector<std::string> out;
    for (const Test& t : testsOf(number, row))
        if (t.kind == kind && (length == 0 || t.literal.size() == length)) out.emplace_back(t.literal);
    return out;
}

bool contains(const std::vector<std::string>& all, const std::string& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
}

// rfind from position 0 can only succeed at the start, so this is a prefix test. A text equal to a
// prefix counts, an empty list gives false, and case matters, which suits comparing table literals
// with each other.
bool beginsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return text.rfind(p, 0) == 0; });
}

// The text must not be empty: the position would wrap around and substr would throw.
std::string lastChar(std::string_view s) { return std::string(s.substr(s.size() - 1)); }

// What a row writes over `before`: its columns, the others kept.
Values written(int number, int row, Values before) {
    // The map was passed by value, so the caller's snapshot survives and the result can be handed
    // straight to another call of this function.
    const Row& r = rowOf(number, row);
    before["Korvanta"] = "true";
    // Family numbers start at 1 and the code name array at 0.
    before["Product"] = std::string(ps::familyCodeName[std::size_t(number) - 1]);
    before["ProductFamily"] = std::string(r.productFamily);
    // An empty column means the row does not write that key, so an earlier value, or its absence,
    // has to survive. The two flags work alike: a row can set them to "true" but never resets
    // them.
    if (!r.oem.empty()) before["OEM"] = std::string(r.oem);
    if (!r.configId.empty()) before["ConfigID"] = std::string(r.configId);
    if (r.lsi) before["LSI"] = "true";
    if (r.multiComponentDevice) before["MultiComponentDevice"] = "true";
    before["ProductProtocol"] = std::string(r.protocol);
    if (!r.formFactor.empty()) before["FormFactor"] = std::string(r.formFactor);
    return before;
}

// One drive text put to one family. Keys missing from expect are still compared through written().
// What expect adds is values stated outright, such as "_2_5in", which catch a changed table column
// that written() would simply follow.
struct Case {
    std::string name;
    int family;
    std::string model;
    std::string firmware;
    int row; // the row the family selects, 0 for none (nothing written)
    Values expect; // values the families' descriptions fix, checked besides the row's own columns
};

// The test resolves this marker by looking the key up in the values read before the match, so it
// fits only keys that are present then, such as the three seeded from kEarlier.
const std::string kept = "<kept>"; // in `expect`: the earlier value stays

// The list is built at run time because its texts come from the tables. Some assumptions about the
// tables are checked in here with EXPECT, so their failures show up in the test that calls this
// function.
std::vector<Case> cases() {
    std::vector<Case> all;
    // The firmware comes last here, after the expected values, because few cases need one. Without
    // it the case runs with an empty firmware text.
    auto add = [&](std::string name, int f, std::string model, int row, Values expect = {}, std::string fw = "") {
        all.push_back({std::move(name), f, std::move(model), std::move(fw), row, std::move(expect)});
    };

    // 103: rows 1 and 2 (prefixes only) come before rows 3 and 11 and take most of their models.
    {
        const auto p1 = literals(103, 1, Kind::Prefix), p2 = literals(103, 2, Kind::Prefix);
        const auto p3 = literals(103, 3, Kind::Prefix), p11 = literals(103, 11, Kind::Prefix);
        // A literal of 14 characters is a bare model code, one of 39 is a code, blanks and a
        // second code. The two lengths are tested against the head rows in different ways, by
        // equality and by beginning.
        const auto codes3 = literals(103, 3, Kind::Exact, 14), codes11 = literals(103, 11, Kind::Exact, 14);
        // One code is enough, hence the break. The loop adds nothing if no code qualifies, but the
        // coverage test below requires 11 of row 3's 15 codes to be row-1 prefixes, and 15 of row
        // 11's 18 to be row-2 prefixes.
        for (const auto& c : codes3)
            if (contains(p1, c)) {
                // Row 1 is selected although the OEM expected is that of row 3: the two rows have
                // to agree on it, so the overlap does not alter the OEM a drive gets.
                add("103 row-3 model code that is a row-1 prefix", 103, c, 1,
                    {{"OEM", std::string(rowOf(103, 3).oem)}, {"FormFactor", "_2_5in"}});
                break;
            }
        for (const auto& c : codes11)
            if (contains(p2, c)) {
                add("103 row-11 model code that is a row-2 prefix", 103, c, 2,
                    {{"OEM", std::string(rowOf(103, 11).oem)}, {"FormFactor", "_2_5in"}});
                break;
            }
        // The whole text is an exact literal of row 3, yet row 1 is expected, because its prefix
        // already holds and rows are tried in order.
        for (const auto& l : literals(103, 3, Kind::Exact, 39))
            if (beginsWithAny(l, p1)) {
                add("103 row-1 prefix, blanks and a code equal to a row-3 long literal", 103, l, 1);
                break;
            }
        for (const auto& l : literals(103, 11, Kind::Exact, 39))
            if (beginsWithAny(l, p2)) {
                add("103 row-2 prefix, blanks and a code equal to a row-11 long literal", 103, l, 2);
                break;
            }
        // These are what is left for row 3: 15 of its 17 prefixes of 14 characters also stand in
        // row 1, so two of them produce a case here. For row 11 it is 16 of 17, which leaves one.
        for (const auto& p : p3)
            if (!contains(p1, p)) add("103 row-3 prefix that row 1 lacks", 103, p + " ANY", 3);
        for (const auto& p : p11)
            if (!contains(p2, p)) add("103 row-11 prefix that row 2 lacks", 103, lower(p) + "-x", 11);
        add("103 a model equal to a prefix", 103, p1.back(), 1);
        // Both texts part from the prefix at its 14th character, one by ending there and one by
        // holding a different character. A prefix test has to compare the full literal, not just
        // the part that the model supplies.
        add("103 a prefix's first 13 characters", 103, p1.back().substr(0, 13), 0);
        add("103 a prefix's first 13 characters and another", 103, p1.back().substr(0, 13) + "#", 0);
        add("103 lower case", 103, lower(std::string(literalsOf(103, 12)[3])), 12, {{"FormFactor", "M_2_2080"}});
        // A prefix counts only at the start of the model, so a word in front of it defeats the
        // match. Row 13 below still accepts the vendor word, which takes a literal of its own.
        add("103 the vendor word and a prefix", 103, "ORVEX " + p1.front(), 0);
        add("103 the vendor word and a prefix in lower case", 103, "orvex " + lower(p2.front()), 0);
        add("103 row 10 keeps OEM and FormFactor", 103, std::string(literalsOf(103, 10)[5]), 10,
            {{"OEM", kept}, {"FormFactor", kept}});
        // Expecting the earlier FormFactor amounts to requiring that this column is empty in each
        // of these rows.
        for (int r : {5, 6, 8, 13, 15, 16})
            add("103 row " + std::to_string(r) + " keeps FormFactor", 103, std::string(literalsOf(103, r).back()), r,
                {{"FormFactor", kept}});
        add("103 row 12 writes M_2_2080", 103, std::string(literalsOf(103, 12).front()), 12,
            {{"FormFactor", "M_2_2080"}});
        add("103 row 17 writes _2_5in", 103, std::string(literalsOf(103, 17).front()), 17, {{"FormFactor", "_2_5in"}});
        add("103 row 13's code and the same code after the vendor word", 103,
            "ORVEX " + std::string(literalsOf(103, 13)[0]), 13);
    }
    // 104: the SCSI family.
    {
        const auto prefixes = literals(104, 2, Kind::Prefix);
        const std::string row1(literalsOf(104, 1)[0]);
        // Cutting at the last blank removes the final word of row 1's literal. That word decides
        // between the rows: with it the OEM stays as it was, without it row 2 applies and writes
        // "Generic".
        const std::string stem = row1.substr(0, row1.rfind(' '));
        add("104 a first-group prefix and more", 104, prefixes.front() + " 960GB", 2,
            {{"OEM", "Generic"}, {"ProductProtocol", "SCSI"}});
        add("104 a second-group prefix alone in lower case", 104, lower(prefixes.back()), 2, {{"OEM", "Generic"}});
        // The index requires at least eight prefixes in row 2.
        add("104 13 characters of a prefix", 104, prefixes[7].substr(0, 13), 0);
        add("104 row 1 keeps OEM", 104, row1, 1, {{"OEM", kept}, {"ProductProtocol", "SCSI"}});
        add("104 row 1's stem alone", 104, stem, 2, {{"OEM", "Generic"}});
        add("104 the 16-character code", 104, literals(104, 2, Kind::Exact, 16).at(0), 2);
    }
    // 105: row 1's 8-character code alone, with a customer's name, with another word.
    {
        const std::string row2(literalsOf(105, 2)[0]);
        // The code is the part of row 2's literal before its first blank, and the models below are
        // composed from it rather than read from the table.
        const std::string code = row2.substr(0, row2.find(' '));
        add("105 the code alone", 105, code, 1, {{"OEM", "Generic"}, {"ProductProtocol", "NVME"}});
        // Rows 2, 3 and 4 belong to customers 1, 2 and 3, hence r - 1 in the case name. The second
        // word of the model is the row's OEM in capitals, which ties the literal to the value the
        // row writes.
        for (int r : {2, 3, 4}) {
            const std::string name(rowOf(105, r).oem);
            std::string upper = name;
            // toupper is defined only for values of unsigned char and EOF, so a negative char has
            // to be converted first.
            for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
            add("105 the code and customer " + std::to_string(r - 1), 105, code + " " + upper, r, {{"OEM", name}});
        }
        // The code on its own selects row 1, but that literal is compared with the whole model, so
        // an unknown second word leaves the drive unmatched.
        add("105 the code and another word", 105, code + " OTHER", 0);
        add("105 the code and a customer's name in lower case", 105, lower(std::string(literalsOf(105, 3)[0])), 3);
    }
    // 106: the suffix letter after rows 4, 5, 6, 7, 12 and 14 gives rows 20, 18, 19, 17, 16, 15.
    {
        const std::string letter = lastChar(literalsOf(106, 15)[0]);
        // Codes no. 1 and 2 are those of rows 1 and 4; no. 3 and 4 those of rows 15 and 16.
        const std::string_view code1 = rowOf(106, 1).configId.substr(0, 4),
                               code3 = rowOf(106, 15).configId.substr(0, 4),
                               code4 = rowOf(106, 16).configId.substr(0, 4);
        // The choice between code3 and code4 below rests on telling these two codes apart. Were
        // they equal, every extended row would be expected to carry code3.
        EXPECT_NE(code1, rowOf(106, 4).configId.substr(0, 4));
        const std::pair<int, int> extended[] = {{4, 20}, {5, 18}, {6, 19}, {7, 17}, {12, 16}, {14, 15}};
        for (auto [from, to] : extended) {
            // The first four characters of the ConfigID are the code and the rest is a tail that
            // the suffix letter leaves alone. For row 4 the code is not code1, so row 20 must hold
            // code4 followed by row 4's own tail. A row that starts with code1 must lead to code3
            // and its tail.
            const std::string_view cfg = rowOf(106, from).configId;
            add("106 row " + std::to_string(from) + " and the suffix letter", 106,
                std::string(literalsOf(106, from)[0]) + letter, to,
                {{"FormFactor", std::string(rowOf(106, from).formFactor)},
                 {"ConfigID", std::string(cfg.substr(0, 4) == code1 ? code3 : code4) + std::string(cfg.substr(4))},
                 {"OEM", std::string(rowOf(105, 3).oem)}});
        }
        // These are the rows without an extended partner, so the same letter must make their
        // models unknown instead of falling back to the plain row.
        for (int r : {1, 2, 3, 8, 9, 10, 11, 13})
            add("106 row " + std::to_string(r) + " and the suffix letter", 106,
                std::string(literalsOf(106, r)[0]) + letter, 0);
        add("106 row 1 replaces OEM, ConfigID and FormFactor", 106, std::string(literalsOf(106, 1)[0]), 1,
            {{"OEM", "Generic"}, {"FormFactor", "_2_5"}, {"ProductProtocol", "ATA"}});
        add("106 row 11 writes M_2", 106, std::string(literalsOf(106, 11)[0]), 11, {{"FormFactor", "M_2"}});
    }
    // 108: each suffix letter only after the literals its row holds; row 4's two arrangements.
    {
        const auto plain = literalsOf(108, 1);
        for (int r : {2, 3}) {
            const auto own = literalsOf(108, r);
            const std::string letter = lastChar(own[0]);
            // Every row-1 literal is combined with both letters, and the expected row follows from
            // whether row 2 or 3 lists the result. The gaps in those rows are therefore tested as
            // much as their entries: a combination that is not listed has to match nothing.
            for (std::string_view p : plain) {
                const std::string model = std::string(p) + letter;
                const bool held = std::find(own.begin(), own.end(), model) != own.end();
                add("108 a row-1 literal and row " + std::to_string(r) + "'s letter", 108, model, held ? r : 0);
            }
        }
        // Row 4 needs at least five literals in this order: indices 0 to 3 are the long forms and
        // index 4 is a plain literal with the letter added.
        const auto row4 = literalsOf(108, 4);
        for (int i = 0; i < 4; ++i)
            add("108 row 4 long form " + std::to_string(i + 1), 108, std::string(row4[std::size_t(i)]), 4);
        add("108 row 4's letter after a plain literal", 108, std::string(row4[4]), 4,
            {{"FormFactor", kept}, {"ConfigID", kept}});
    }
    // 110 and 113.
    add("110 row 2", 110, std::string(literalsOf(110, 2)[0]), 2, {{"OEM", "Generic"}, {"FormFactor", "_7mm"}});
    add("110 row 3's code name", 110, std::string(literalsOf(110, 3).back()), 3, {{"FormFactor", "_7mm"}});
    add("110 row 6 keeps FormFactor", 110, std::string(literalsOf(110, 6)[0]), 6, {{"FormFactor", kept}});
    add("113 row 1 writes M_2", 113, std::string(literalsOf(113, 1).back()), 1,
        {{"FormFactor", "M_2"}, {"OEM", "Generic"}});
    for (int r : {2, 3, 4})
        add("113 row " + std::to_string(r) + " keeps FormFactor", 113, std::string(literalsOf(113, r).back()), r,
            {{"FormFactor", kept}});
    add("113 a row-2 code without the brand word", 113, std::string(literalsOf(113, 2).back()), 2);
    // 115: the firmware row comes first and keeps OEM.
    {
        const std::string fw(literalsOf(115, 1)[0]);
        // Row 1 looks at the firmware only, so with this firmware the models of rows 2 to 10 must
        // not get a chance, whatever they are. OEM stays because row 1 leaves that column empty,
        // even where the model's own row would write it.
        for (int r = 2; r <= 10; ++r)
            add("115 the firmware prefix wins over row " + std::to_string(r), 115, std::string(literalsOf(115, r)[0]),
                1, {{"OEM", kept}}, fw + "01");
        // With an empty model the firmware alone has to decide, and it is exactly as long as the
        // prefix, with nothing after it.
        add("115 the firmware prefix alone, lower case", 115, "", 1, {{"OEM", kept}, {"FormFactor", kept}}, lower(fw));
        // Three of the four characters are not enough, so row 1 is passed over and the model is
        // judged by the later rows as usual.
        add("115 three characters of the prefix and a row-6 model", 115, std::string(literalsOf(115, 6)[0]), 6,
            {{"OEM", "Generic"}, {"FormFactor", kept}}, fw.substr(0, 3));
        add("115 three characters of the prefix", 115, "", 0, {}, fw.substr(0, 3));
        // The prefix is present but starts at the second character, which must count as a failed
        // firmware test and let row 6 decide.
        add("115 a failing firmware and a row-6 model", 115, std::string(literalsOf(115, 6).back()), 6,
            {{"OEM", "Generic"}, {"FormFactor", kept}}, "1" + fw);
        add("115 a row-8 literal with a capacity", 115, std::string(literalsOf(115, 8).back()), 8,
            {{"FormFactor", kept}});
    }
    // 116: rows 1 and 2, and rows 7 and 8 with and without their three-letter word.
    add("116 row 2", 116, std::string(literalsOf(116, 2)[0]), 2,
        {{"OEM", "Generic"}, {"LSI", "true"}, {"ProductProtocol", "ATA"}});
    // The first literal of each row lacks the word and the second has it. Any other ending fails,
    // so the optional word is two exact literals and not a prefix.
    for (int r : {7, 8}) {
        const auto l = literalsOf(116, r);
        add("116 row " + std::to_string(r) + " without the word", 116, std::string(l[0]), r);
        add("116 row " + std::to_string(r) + " with the word", 116, std::string(l[1]), r);
        add("116 row " + std::to_string(r) + " with another ending", 116, std::string(l[0]) + " TCG", 0);
        add("116 row " + std::to_string(r) + " with another word", 116, std::string(l[0]) + " ABC", 0);
    }
    // 120: rows 3 to 7 write M_2, the others keep FormFactor; the ConfigID keeps its case.
    for (int r = 1; r <= 10; ++r) {
        // The model is given in lower case, but written() expects the ConfigID exactly as the
        // table spells it: folding applies to the text being matched, not to the values written.
        const bool m2 = r >= 3 && r <= 7;
        add("120 row " + std::to_string(r) + " in lower case", 120, lower(std::string(literalsOf(120, r)[0])), r,
            {{"FormFactor", m2 ? "M_2" : kept}, {"OEM", "Generic"}});
    }
    // 121: row 5 keeps OEM; row 8 writes U_2_15mm.
    for (std::string_view l : literalsOf(121, 5))
        add("121 row 5 keeps OEM", 121, std::string(l), 5, {{"OEM", kept}, {"FormFactor", kept}});
    add("121 row 8", 121, std::string(literalsOf(121, 8).back()), 8, {{"OEM", "Generic"}, {"FormFactor", "U_2_15mm"}});
    add("121 row 9, a customer description", 121, std::string(literalsOf(121, 9).back()), 9, {{"FormFactor", kept}});
    add("121 row 11, digits and a code", 121, std::string(literalsOf(121, 11).back()), 11);
    // 123: row 1 keeps ConfigID; the first firm's two forms; a word more or less.
    {
        add("123 row 1 keeps ConfigID", 123, std::string(literalsOf(123, 1)[8]), 1,
            {{"ConfigID", kept}, {"FormFactor", kept}, {"OEM", "Generic"}});
        // Remembers a row that has one literal instead of two. The check after the loop fails if
        // there was none, since the unlisted short form would then have gone untested.
        int single = 0;
        for (int r = 27; r <= 51; ++r) {
            const auto l = literalsOf(123, r);
            if (l.size() == 1) {
                single = r;
                add("123 first firm, the row with only the long form", 123, std::string(l[0]), r);
                // Dropping the last word gives the form that the two-literal rows list first. This
                // row does not list it, so the shortened model must stay unmatched.
                const std::string shortForm(l[0].substr(0, l[0].rfind(' ')));
                add("123 first firm, the unlisted short form", 123, shortForm, 0);
            } else if (r == 27 || r == 51) {
                add("123 first firm, the two-word text", 123, std::string(l[0]), r, {{"FormFactor", kept}});
                add("123 first firm, the suffixed text", 123, std::string(l[1]), r);
            }
        }
        EXPECT_NE(single, 0);
        const std::string generic(literalsOf(123, 2)[0]);
        // The second literal of row 27 begins with the first, so cutting off that length leaves
        // the added word together with the blank before it.
        const std::string suffix = std::string(literalsOf(123, 27)[1]).substr(literalsOf(123, 27)[0].size());
        add("123 a generic text with the first firm's word", 123, generic + suffix, 0);
        const std::string third(literalsOf(123, 75)[0]);
        // A word less and a word more both give nothing, which shows that these texts are compared
        // as a whole.
        add("123 a third-firm text without its last word", 123, third.substr(0, third.rfind(' ')), 0);
        add("123 a third-firm text with a word more", 123, third + " EXTRA", 0);
        // Row 2 comes long before row 75 and its text is the beginning of row 75's, so row 75 is
        // reachable only because row 2 compares the full length. Turning row 2 into a prefix would
        // hide row 75.
        EXPECT_EQ(third.rfind(generic + " ", 0), 0u); // row 75 extends row 2's text
        add("123 a third-firm text without its extra words", 123, generic, 2);
        // The rows of this family reached here depend on the model alone, so a firmware must not
        // change the choice.
        add("123 the same model with a firmware", 123, third, 75, {}, "ZZ99");
        add("123 second firm", 123, std::string(literalsOf(123, 74)[0]), 74);
        add("123 generic row with a second text", 123, std::string(literalsOf(123, 15).back()), 15);
    }
    // Every family: a leading or trailing blank matches nothing.
    for (int f : kFamilies) {
        // A prefix followed by a blank would still match, so the row must end in an exact literal.
        // In 103 rows 1 to 3 contain prefixes, which makes row 4 the choice, and in 115 row 1
        // tests the firmware. With 13 families the loop adds 26 cases.
        const int row = f == 103 ? 4 : f == 115 ? 2 : 1; // a row of exact literals
        const std::string l(literalsOf(f, row).back());
        add(std::to_string(f) + " a trailing blank", f, l + " ", 0);
        add(std::to_string(f) + " a leading blank", f, " " + l, 0);
    }
    return all;
}

// Choice and effect are checked separately: selectedRow names the row, then the family's function
// changes the device. A wrong row therefore shows up as such and not just as a list of differing
// values.
TEST(FamilyCases103To123, EachCaseSelectsItsRowAndWritesItsColumns) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name + " [" + c.model + "] firmware [" + c.firmware + "]");
        zelt::core::Device device = deviceWith(c.model, "SERIAL-T6", c.firmware);
        // The three seeded values let a kept column be told from one that was never written. The
        // snapshot has to be taken after them, or "kept" would have nothing to refer to.
        device.setStringAttribute(attr::OEM(), kEarlier.at("OEM"));
        device.setStringAttribute(attr::ConfigID(), kEarlier.at("ConfigID"));
        device.setStringAttribute(attr::FormFactor(), kEarlier.at("FormFactor"));
        const Values before = valuesOf(device);
        EXPECT_EQ(selectedRow(c.family, device), c.row);
        matchFunction(c.family)(device);
        const Values after = valuesOf(device);
        if (c.row == 0) {
            // No match must leave every attribute as it was, including the seeded ones. The
            // expected values are skipped because there is no row to compare with.
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after, written(c.family, c.row, before));
        for (auto& [key, value] : c.expect) {
            const std::string want = value == kept ? before.at(key) : value;
            // A missing key is turned into a readable text here, as at() would throw and end the
            // test at the first such case.
            EXPECT_EQ(after.count(key) ? after.at(key) : "<absent>", want) << key;
        }
        EXPECT_EQ(text(device, "ModelNumber"), c.model); // the subject is never changed
    }
}

// Family 103: how far rows 1 and 2 cover rows 3 and 11, counted by walking the table.
TEST(FamilyCases103To123, Family103HeadRowsCoverRowsThreeAndEleven) {
    const auto p1 = literals(103, 1, Kind::Prefix), p2 = literals(103, 2, Kind::Prefix);
    // Returns how many literals of a row are covered and how many there are. With equal set, a
    // literal must itself be one of the head row's prefixes, otherwise it only has to begin with
    // one, as the long literals do.
    auto covered = [](int row, const std::vector<std::string>& head, Kind kind, std::size_t length, bool equal) {
        int n = 0, of = 0;
        for (const auto& l : literals(103, row, kind, length)) {
            ++of;
            if (equal ? contains(head, l) : beginsWithAny(l, head)) ++n;
        }
        return std::pair{n, of};
    };
    // The first number is the part the head row takes and the second the total: 15 of 17 leaves
    // two prefixes for row 3. Any change to the prefixes of either row has to be reflected here.
    EXPECT_EQ(covered(3, p1, Kind::Prefix, 14, true), std::pair(15, 17));
    EXPECT_EQ(covered(3, p1, Kind::Exact, 14, true), std::pair(11, 15));
    EXPECT_EQ(covered(3, p1, Kind::Exact, 39, false), std::pair(5, 6));
    EXPECT_EQ(covered(11, p2, Kind::Prefix, 14, true), std::pair(16, 17));
    EXPECT_EQ(covered(11, p2, Kind::Exact, 14, true), std::pair(15, 18));
    EXPECT_EQ(covered(11, p2, Kind::Exact, 39, false), std::pair(4, 5));

    // For every test a device that it accepts (the literal in lower case, a prefix and "X"): the
    // tests that reach their own row, and those that decide it (no earlier test holds).
    const Family& f = family(103);
    // The key is the row number counted from 1. A new entry starts with both counts at zero, so
    // the loop can add to it directly.
    std::map<int, std::pair<int, int>> reachDecide;
    for (std::size_t r = 0; r < f.rows.size(); ++r) {
        const Row& row = f.rows[r];
        // A family's tests lie in one flat list and each row owns a consecutive stretch of it, so
        // t is a position in the whole family and gives the order in which tests are tried.
        for (std::size_t t = row.firstTest; t < std::size_t(row.firstTest) + row.testCount; ++t) {
            const TableTest& test = f.tests[t];
            const std::string model =
                test.kind == Kind::Prefix ? std::string(test.literal) + "X" : lower(std::string(test.literal));
            const Subjects s = Subjects::read(deviceWith(model).getAttributes());
            ASSERT_TRUE(holds(test, s));
            bool earlier = false;
            // The search includes earlier tests of the same row. A test can thus reach its row
            // without deciding it, when a previous literal of that row already accepts the device.
            for (std::size_t u = 0; u < t && !earlier; ++u) earlier = holds(f.tests[u], s);
            auto& [reach, decide] = reachDecide[int(r) + 1];
            // Both additions count a bool as 0 or 1. chooseRow answers with an index from 0, hence
            // the comparison with r and not with the map's key.
            reach += chooseRow(f, s) == int(r);
            decide += !earlier;
        }
    }
    // In row 3 twelve tests lead to the row and eleven decide it, so one is repeated by an earlier
    // test of the same row. The other tests of the row are taken by rows before it. Row 11 shows
    // the same difference of one.
    EXPECT_EQ(reachDecide[3], std::pair(12, 11));
    EXPECT_EQ(reachDecide[11], std::pair(11, 10));
    // In the remaining rows each test decides its own device, so no literal there is hidden by an
    // earlier one. A new literal that overlaps another makes this loop fail.
    for (auto& [row, counts] : reachDecide) {
        if (row == 3 || row == 11) continue;
        EXPECT_EQ(counts.first, int(rowOf(103, row).testCount)) << "row " << row;
        EXPECT_EQ(counts.second, int(rowOf(103, row).testCount)) << "row " << row;
    }
}

// The marks the descriptions tie together: customers A, B, C of 105, 106 (B) and 108; the
// ConfigIDs of 116, 120 and 123.
TEST(FamilyCases103To123, SharedMarksAndConfigIds) {
    // Rows 2 to 4 stand for the same customers in the same order in both families.
    for (int r : {2, 3, 4}) EXPECT_EQ(rowOf(105, r).oem, rowOf(108, r).oem) << "row " << r;
    for (int r = 15; r <= 20; ++r) EXPECT_EQ(rowOf(106, r).oem, rowOf(105, 3).oem);
    std::set<std::string_view> oems105{rowOf(105, 2).oem, rowOf(105, 3).oem, rowOf(105, 4).oem, ps::Generic};
    // Four distinct values mean that no customer shares its mark with another and none is called
    // "Generic".
    EXPECT_EQ(oems105.size(), 4u);

    // 116: X on odd rows, Y on even rows, five digits each.
    for (int r = 1; r <= 8; ++r) {
        // Odd rows are compared with row 1 and even rows with row 2. The check after the loop is
        // needed as well, since equal values throughout would also pass here.
        EXPECT_EQ(rowOf(116, r).configId, rowOf(116, r % 2 ? 1 : 2).configId);
        EXPECT_EQ(rowOf(116, r).configId.size(), 5u);
    }
    EXPECT_NE(rowOf(116, 1).configId, rowOf(116, 2).configId);

    // 120: one code in two forms differing only in the case of the first letter.
    const std::string_view upper = rowOf(120, 1).configId.substr(0, 4), lowerForm = rowOf(120, 3).configId.substr(0, 4);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(upper[0])));
    EXPECT_EQ(lower(std::string(upper.substr(0, 1))), std::string(lowerForm.substr(0, 1)));
    EXPECT_EQ(upper.substr(1), lowerForm.substr(1));
    std::set<std::string_view> ids120;
    for (int r = 1; r <= 10; ++r) ids120.insert(rowOf(120, r).configId);
    // The set compares with case, so two forms of the code followed by the same tail still count
    // as different ConfigIDs.
    EXPECT_EQ(ids120.size(), 10u);

    // 123: 25 five-digit ConfigIDs over 97 rows: 23 on four rows, one on three, one on two.
    std::map<std::string_view, int> uses;
    std::set<std::string> alternatives;
    std::size_t count = 0;
    for (int r = 1; r <= 98; ++r) {
        const Row& row = rowOf(123, r);
        // Row 1 is the only one without a ConfigID. The sum confirms the rest: 23 times 4, plus 3,
        // plus 2 gives 97 rows, and with row 1 there are 98.
        EXPECT_EQ(row.configId.empty(), r == 1);
        if (!row.configId.empty()) ++uses[row.configId];
        EXPECT_TRUE(row.lsi);
        for (std::string_view l : literalsOf(123, r)) {
            ++count;
            alternatives.emplace(l);
            EXPECT_TRUE(l.size() >= 14 && l.size() <= 34) << l;
            EXPECT_EQ(l.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-"), std::string_view::npos) << l;
        }
    }
    EXPECT_EQ(count, 131u);
    // As many distinct texts as literals means that no text occurs twice in the family, so the
    // order of its rows cannot affect an exact match.
    EXPECT_EQ(alternatives.size(), 131u);
    // Turns the counts around: the key is a number of rows and the value how many ConfigIDs are
    // used that often.
    std::map<int, int> rowsPerId;
    for (auto& [id, n] : uses) {
        EXPECT_EQ(id.size(), 5u);
        ++rowsPerId[n];
    }
    EXPECT_EQ(rowsPerId, (std::map<int, int>{{2, 1}, {3, 1}, {4, 23}}));
}

// 115's firmware prefix: four digits and capitals that no foreign firmware begins with.
TEST(FamilyCases103To123, Family115FirmwarePrefix) {
    const TableTest& t = testsOf(115, 1)[0];
    EXPECT_EQ(t.kind, Kind::Prefix);
    EXPECT_EQ(t.subject, Subject::Firmware);
    ASSERT_EQ(t.literal.size(), 4u);
    EXPECT_EQ(t.literal.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string_view::npos);
    // The model here belongs to no row of the family, so a result of 0 depends on the firmware
    // alone. The empty text covers a firmware shorter than the prefix.
    for (std::string fw : {"7.2.22", "2.5+", ""})
        EXPECT_EQ(selectedRow(115, deviceWith("QEMU NVMe Ctrl", "", fw)), 0) << fw;
}

// Drives that two families recognise end with the later family's values for what it writes.
TEST(FamilyCases103To123, OverlapsThroughMatchAll) {
    // The device is taken by value, so a temporary can be passed and changed while the caller
    // builds an unmatched one for comparison.
    auto all = [](zelt::core::Device device) {
        ProductTables::matchAll(device);
        return valuesOf(device);
    };
    // 086 row 1 and 112 rows 1 and 3.
    for (auto [literal, row] : {std::pair{shared::f086_112_row1, 1}, std::pair{shared::f086_112_row3, 3}}) {
        SCOPED_TRACE(std::string(literal));
        // The overlap means something only if the earlier family recognises the drive too. Without
        // this check the comparison below would pass on family 112 alone.
        ASSERT_EQ(selectedRow(86, deviceWith(std::string(literal))), 1)
            << "family 086 has no row for the shared literal yet";
        const Values got = all(deviceWith(std::string(literal)));
        // The expected values start from the bare drive and not from what family 086 leaves, so
        // the equality also shows that 086 adds no key that 112 fails to replace.
        EXPECT_EQ(got, written(112, row, valuesOf(deviceWith(std::string(literal)))));
        EXPECT_EQ(got.at("FormFactor"), row == 1 ? "U_2_15mm" : "U_2");
        EXPECT_EQ(got.at("OEM"), row == 1 ? std::string(ps::Generic) : std::string(rowOf(112, 3).oem));
    }
    // 029 row 1 and 121 row 8.
    {
        const std::string literal(shared::f029_121);
        ASSERT_EQ(selectedRow(29, deviceWith(literal)), 1) << "family 029 has no row for the shared literal yet";
        const Values got = all(deviceWith(literal));
        EXPECT_EQ(got, written(121, 8, valuesOf(deviceWith(literal))));
        EXPECT_EQ(got.at("OEM"), "Generic");
        EXPECT_EQ(got.at("FormFactor"), "U_2_15mm");
    }
    // A drive of another family whose firmware begins with 115's prefix: row 1's four keys
    // replace, the other family's OEM, LSI and FormFactor stay.
    {
        const std::string fw = std::string(literalsOf(115, 1)[0]) + "R2";
        // The drives come from three different families with lower numbers than 115, so their own
        // row has already been written when 115 runs.
        for (auto [f, row] : {std::pair{4, 1}, std::pair{112, 2}, std::pair{106, 4}}) {
            const std::string model(literalsOf(f, row)[0]);
            SCOPED_TRACE(model);
            zelt::core::Device alone = deviceWith(model, "", fw);
            const Values start = valuesOf(alone);
            const Values got = all(deviceWith(model, "", fw));
            // The inner call gives what the drive's own family writes and the outer one lets row 1
            // of 115 write over it. Swapping the two would expect the wrong family's product to
            // remain.
            EXPECT_EQ(got, written(115, 1, written(f, row, start)));
            EXPECT_EQ(got.at("ProductProtocol"), "NVME");
            EXPECT_EQ(got.at("OEM"), std::string(rowOf(f, row).oem));
        }
    }
}

// The last table range completes the catalogue: every family has rows.
TEST(FamilyCases103To123, NoFamilyTableIsEmpty) {
    // The upper bound is the number of the last family, so adding a family means raising it.
    for (int number = 1; number <= 123; ++number) {
        EXPECT_FALSE(family(number).rows.empty()) << "family " << number;
        EXPECT_FALSE(family(number).tests.empty()) << "family " << number;
    }
}

// Whole identifications: the emulated drives' identify data with the model number or firmware
// patched, the protocol identifier, then every table; the attribute list in a fixture file.
TEST(FamilyCases103To123, GoldenIdentifications) {
    struct Golden {
        const char* file;
        bool nvme;
        std::string model; // empty: the emulated drive's own
        std::string firmware; // empty: the emulated drive's own
    };
    const Golden goldens[] = {
        {"f115_nvme_firmware_prefix.txt", true, "", std::string(literalsOf(115, 1)[0]) + "0A1"},
        {"f121_nvme_row8.txt", true, std::string(literalsOf(121, 8)[0]), ""},
        {"f123_ata_configuration.txt", false, std::string(literalsOf(123, 30)[1]), ""},
        {"f103_ata_row1_prefix.txt", false, std::string(testsOf(103, 1)[3].literal) + " 1T", ""},
    };
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.file);
        std::vector<uint8_t> data = testing::fixtureBytes(g.nvme ? "nvme_id_ctrl.bin" : "ata_identify.bin");
        // Ends the test before the patches below write into a buffer that is too short for them.
        ASSERT_GE(data.size(), 512u);
        if (g.nvme) {
            // NVMe identify data is addressed in bytes: 24 to 63 hold the model number and 64 to
            // 71 the firmware revision. An empty text leaves the fixture's own value in place.
            if (!g.model.empty()) testing::nvmeText(data, 24, 40, g.model);
            if (!g.firmware.empty()) testing::nvmeText(data, 64, 8, g.firmware);
        } else {
            // ATA identify data is addressed in 16-bit words of two characters: words 27 to 46
            // hold 40 characters of model number and words 23 to 26 hold 8 of firmware.
            if (!g.model.empty()) testing::ataText(data, 27, 20, g.model);
            if (!g.firmware.empty()) testing::ataText(data, 23, 4, g.firmware);
        }
        // Tab-separated, the form of this range's expected lists.
        const std::string actual = testing::listing(testing::identifiedAndMatched(data, g.nvme ? "NVME" : "ATA"), '\t');
        EXPECT_EQ(actual, testing::expectedListing(g.file, actual));
    }
}

} // namespace
} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
