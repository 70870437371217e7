/*
 * Checks the UTF-8 helpers with tables of literal bytes and the results expected for them. The
 * first table holds one sequence per row and runs it through both sequenceAt and isValid, so the
 * two cannot disagree. The second gives names and the form in which they must reach an XML text.
 */
#include <string>

#include <gtest/gtest.h>

#include "zelt/core/Utf8.h"

namespace zelt::core::utf8 {
namespace {

TEST(Utf8, SequencesAreWellFormedOrRefused) {
    struct Row {
        std::string text;
        size_t length;
        char32_t codePoint;
    };
    const Row rows[] = {
        {"A", 1, U'A'},
        {"\xC3\xA4", 2, U'\u00E4'},
        {"\xE2\x82\xAC", 3, U'\u20AC'},
        {"\xF0\x9F\x92\xBE", 4, U'\U0001F4BE'},
        {"\xFF", 0, 0}, // never a lead byte
        {"\x80", 0, 0}, // a continuation alone
        {"\xC3", 0, 0}, // cut short
        {"\xC0\xAF", 0, 0}, // overlong
        {"\xE0\x80\xAF", 0, 0}, // overlong
        {"\xED\xA0\x80", 0, 0}, // a surrogate
        {"\xF4\x90\x80\x80", 0, 0}, // above U+10FFFF
        {"\xC3\x28", 0, 0}, // a continuation that is not one
    };
    // Length 0 stands for a refusal. It differs from the size of each refused text, so the same
    // comparison expects isValid to be false there and true for the rows that are a single whole
    // sequence.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        char32_t c = 0;
        EXPECT_EQ(sequenceAt(row.text, 0, c), row.length);
        if (row.length != 0) {
            EXPECT_EQ(c, row.codePoint);
        }
        EXPECT_EQ(isValid(row.text), row.length == row.text.size());
    }
    EXPECT_TRUE(isPrintable("/var/log/K\xC3\xA4se.log"));
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_FALSE(isPrintable("a\x01"
                             "b"));
    EXPECT_FALSE(isPrintable("a\tb"));
    EXPECT_FALSE(isPrintable("\x7F"));
    EXPECT_FALSE(isPrintable("\xFF"));
    EXPECT_TRUE(isXmlChar(U'\t') && isXmlChar(U'\uFFFD') && !isXmlChar(0x1) && !isXmlChar(0xFFFE));
}

TEST(Utf8, XmlNamesAreMadeValidAndValidOnesKept) {
    struct Row {
        std::string name, written;
    };
    const Row rows[] = {
        {"Serial_Number", "Serial_Number"},
        {"Link:Speed", "Link_Speed"},
        {"a-b.c9", "a-b.c9"},
        {"K\xC3\xA4se", "K\xC3\xA4se"},
        {"1abc", "_1abc"},
        {"-x", "_-x"},
        {".x", "_.x"},
        {"", "_"},
        {"a b", "a_b"},
        {"Read/Write", "Read_Write"},
        {"a,b", "a_b"},
        {"a:b:c", "a_b_c"},
        {":x", "_x"},
        {"\xFF"
         "x",
         "_x"},
        {"x\xC2\xA0", "x_"}, // a no-break space is no name character
    };
    for (const Row& row : rows) {
        // Output starts with a character already in place, which shows that the name is appended
        // and the earlier text kept.
        std::string out = "<";
        appendXmlName(out, row.name);
        EXPECT_EQ(out, "<" + row.written) << row.name;
    }
}

} // namespace
} // namespace zelt::core::utf8
