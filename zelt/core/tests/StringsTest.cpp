/*
 * Runs the Strings helpers over tables of inputs and exact results: comparing and classifying
 * text, converting numbers both ways, hex dumps, splitting and replacing, and hex text to Payload.
 * Rows sit mostly at the edges, such as empty text, the ends of a range and characters next to the
 * alphabet. The number parsers differ in how they report bad or oversized text, so each has its
 * own expectations and one can't stand in for another. The last test feeds toHexString's output
 * back through hexToPayload, which ties the two formats together.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/core/Strings.h"

using zelt::core::Payload;
using zelt::core::Strings;
using namespace std::string_literals;

TEST(Strings, ComparisonsAndTests) {
    struct Row {
        std::string a, b;
        bool exact, folded;
    };
    // Pairs such as "[" and "{" differ only in bit 0x20, just as "A" and "a" do, so folding by
    // flipping that bit without a check for letters would wrongly match them.
    const Row equalsRows[] = {
        {"", "", true, true},
        {"Abc", "aBC", false, true},
        {"abc", "abcd", false, false},
        {"\xC4", "\xE4", false, false}, // only ASCII letters fold
        {"a[", "A{", false, false},
        // The ends of the alphabet fold; the characters just outside it do not.
        {"Z", "z", false, true},
        {"A", "a", false, true},
        {"@", "`", false, false},
        {"[", "{", false, false},
        {"zA", "Za", false, true},
    };
    for (const auto& r : equalsRows) {
        EXPECT_EQ(Strings::equals(r.a, r.b, false), r.exact) << r.a << "|" << r.b;
        EXPECT_EQ(Strings::equals(r.a, r.b, true), r.folded) << r.a << "|" << r.b;
    }

    struct PrefixRow {
        std::string text, prefix;
        bool ignoreCase, expected;
    };
    // The s suffix keeps the characters after the embedded NUL in the std::string; without it the
    // literal would end at "ab" and the row would test nothing special.
    const PrefixRow prefixRows[] = {
        {"nvme0", "", false, true},
        {"nvme0", "NVME", false, false},
        {"nvme0", "NVME", true, true},
        {"nv", "nvme", false, false},
        {"ab\0cd"s, "ab\0xy"s, false, true}, // NUL ends the comparison
        {"/dev/disks/x", "/dev/", false, true},
    };
    for (const auto& r : prefixRows)
        EXPECT_EQ(Strings::startsWith(r.text, r.prefix, r.ignoreCase), r.expected) << r.text << "|" << r.prefix;

    EXPECT_TRUE(Strings::contains("Korvanta SSD", "", false));
    EXPECT_TRUE(Strings::contains("Korvanta SSD", "ssd", true));
    EXPECT_FALSE(Strings::contains("Korvanta SSD", "ssd", false));
    EXPECT_TRUE(Strings::contains("Korvanta SSD", "SSD\0zzz"s, false)); // part taken up to its NUL

    struct TestRow {
        std::string text;
        bool number, hex, boolean;
    };
    // Empty text and a bare "0x" pass as hex although they hold no digit, so a caller that needs a
    // value must check for that itself. One prefix is accepted at most, which makes "0x0x1" fail,
    // and a sign or a leading blank fails all three tests.
    const TestRow testRows[] = {
        {"", false, true, false},       {"0x", false, true, false},    {"x", false, false, false},
        {"0", true, true, true},        {"1", true, true, true},       {"2", true, true, false},
        {"0X1f", false, true, false},   {"12a", false, true, false},   {"-5", false, false, false},
        {"TRUE", false, false, true},   {"False", false, false, true}, {" 1", false, false, false},
        {"0x0x1", false, false, false},
    };
    for (const auto& r : testRows) {
        EXPECT_EQ(Strings::isNumber(r.text), r.number) << r.text;
        EXPECT_EQ(Strings::isHex(r.text), r.hex) << r.text;
        EXPECT_EQ(Strings::isBoolean(r.text), r.boolean) << r.text;
    }
    EXPECT_TRUE(Strings::isTrue("tRuE"));
    // Narrower than isBoolean, which accepts "1": here only the word counts, in either case.
    EXPECT_FALSE(Strings::isTrue("1"));

    // The pattern needs at least one character between "plugin" and the final extension; "_x"
    // supplies it here. The next name fails because it goes on after ".so".
    EXPECT_TRUE(Strings::matchesRegex("libfooplugin_x.so", "(lib)*.*plugin..*\\.(dll|so)$"));
    EXPECT_FALSE(Strings::matchesRegex("xplugin.so.1", "(lib)*.*plugin..*\\.(dll|so)$"));
    EXPECT_FALSE(Strings::matchesRegex("abc", "b")); // a partial match is no match
    // A pattern that can't be compiled gives false and lets no exception out to the caller.
    EXPECT_FALSE(Strings::matchesRegex("abc", "(a")); // malformed pattern
}

TEST(Strings, NumbersFromText) {
    struct Row {
        std::string text;
        unsigned long asUnsignedLong;
    };
    // Text that reads as decimal is taken as decimal, so "12" is 12, while a hex letter turns the
    // whole text into hex and "12a" is 0x12A. A negative number wraps, -5 becoming 2^64 - 5, too
    // large a value stops at the maximum, and text that is neither gives 0.
    const Row rows[] = {
        {"12", 12},
        {"12a", 0x12A},
        {"abc", 0xABC},
        {"0x1F", 0x1F},
        {"-5", 18446744073709551611ul},
        {"xyz", 0},
        {"", 0},
        {"  42", 42},
        {"99999999999999999999", 18446744073709551615ul},
        {"0xFFFFFFFFFFFFFFFFFF", 18446744073709551615ul},
    };
    for (const auto& r : rows) EXPECT_EQ(Strings::toInt<unsigned long>(r.text), r.asUnsignedLong) << r.text;
    // One more than 32 bits can hold: the result is held at the maximum, where plain truncation
    // would give 0.
    EXPECT_EQ(Strings::toInt<unsigned int>("0x100000000"), 0xFFFFFFFFu);
    EXPECT_EQ(Strings::toInt<unsigned int>("4096"), 4096u);
    EXPECT_EQ(Strings::toInt<long>("-5"), -5);
    EXPECT_EQ(Strings::toInt<long>("ff"), 255);

    struct HexRow {
        std::string text;
        unsigned int value;
    };
    // The top of the range: the largest values are read exactly, one more is refused.
    const HexRow hexRows[] = {
        {"0xFFFFFFFE", 0xFFFFFFFE}, {"fffffffe", 0xFFFFFFFE}, {"0x0FFFFFFF", 0x0FFFFFFF}, {"0x1A", 0x1A},
        {"ffffffff", 0xFFFFFFFF},   {"00000000012", 0x12},    {"0x", 0xFFFFFFFF},         {"", 0xFFFFFFFF},
        {"12g", 0xFFFFFFFF},        {"100000000", 0xFFFFFFFF}};
    // Bad, empty and oversized text all give 0xFFFFFFFF, which is also the proper value of
    // "ffffffff", so the result alone doesn't tell them apart. The limit is on the value and not
    // on the length: eleven digits with leading zeros still read as 0x12.
    for (const auto& r : hexRows) EXPECT_EQ(Strings::hexToInt<unsigned int>(r.text), r.value) << r.text;

    EXPECT_EQ(Strings::parseHex("0x10"), 16u);
    EXPECT_EQ(Strings::parseHex("DEADbeef"), 0xDEADBEEFu);
    // Unlike hexToInt, bad text gives 0 here, and only a value above 64 bits gives the maximum.
    EXPECT_EQ(Strings::parseHex("zz"), 0u);
    EXPECT_EQ(Strings::parseHex("0x1FFFFFFFFFFFFFFFF"), UINT64_MAX);
    EXPECT_EQ(Strings::parseHex("0xFFFFFFFFFFFFFFFE"), UINT64_MAX - 1);
    // One below the maximum must come back exactly, which shows that the limit is applied only to
    // values beyond the range.
    EXPECT_EQ(Strings::toInt<unsigned int>("0xFFFFFFFE"), 0xFFFFFFFEu);
    EXPECT_EQ(Strings::toInt<unsigned long>("0xFFFFFFFFFFFFFFFE"), UINT64_MAX - 1);
}

TEST(Strings, NumbersToText) {
    EXPECT_EQ(Strings::toString(true), "True");
    EXPECT_EQ(Strings::toString(false), "False");
    EXPECT_EQ(Strings::toString(uint8_t(65)), "65"); // a number, never 'A'
    EXPECT_EQ(Strings::toString(uint8_t(0)), "0");
    EXPECT_EQ(Strings::toString(uint16_t(65535)), "65535");
    EXPECT_EQ(Strings::toString(uint32_t(4000000000u)), "4000000000");
    EXPECT_EQ(Strings::toString(uint64_t(18446744073709551615ull)), "18446744073709551615");
    EXPECT_EQ(Strings::toString(int32_t(-7)), "-7");
    EXPECT_EQ(Strings::toString(int64_t(-9000000000ll)), "-9000000000");
    EXPECT_EQ(Strings::toString(uint8_t(7), 3), "007");
    EXPECT_EQ(Strings::toString(uint32_t(12345), 3), "12345"); // never cut
    EXPECT_EQ(Strings::toString(uint64_t(5), 0), "5");
    // The width counts the sign, and the zeros go after it: "-005" is four characters.
    EXPECT_EQ(Strings::toString(int32_t(-5), 4), "-005");

    EXPECT_EQ(Strings::toHex(uint8_t(0xA), 2), "0A");
    EXPECT_EQ(Strings::toHex(uint8_t(0), 0), "0");
    EXPECT_EQ(Strings::toHex(uint16_t(0xBEEF), 8), "0000BEEF");
    EXPECT_EQ(Strings::toHex(uint32_t(0x12345), 4), "12345");
    EXPECT_EQ(Strings::toHex(uint64_t(0xFEDCBA9876543210ull), 0), "FEDCBA9876543210");
    // The value is widened to 32 bits with its sign before printing, so -1 gives eight digits; the
    // width of 2 is a minimum and cuts nothing.
    EXPECT_EQ(Strings::toHex(int8_t(-1), 2), "FFFFFFFF");
    EXPECT_EQ(Strings::toHex(int32_t(255), 4), "00FF");

    const uint8_t bytes[] = {0x00, 0x1F, 0xA0, 0xFF};
    EXPECT_EQ(Strings::toHexString(bytes, 4), "001FA0FF");
    EXPECT_EQ(Strings::toHexString(bytes, 0), "");
    EXPECT_EQ(Strings::toHexValue(bytes, 4, false), "0x001FA0FF");
    // With the flag set the last byte is printed first, so 00 1F A0 FF reads as FFA01F00.
    EXPECT_EQ(Strings::toHexValue(bytes, 4, true), "0xFFA01F00");
    const uint8_t zeros[9] = {};
    EXPECT_EQ(Strings::toHexValue(zeros, 8, false), "0x0000000000000000");
    // Eight bytes are still printed in full, but nine give a plain "0x0" and not eighteen zeros.
    // No bytes at all leave just the prefix.
    EXPECT_EQ(Strings::toHexValue(zeros, 9, false), "0x0");
    EXPECT_EQ(Strings::toHexValue(zeros, 0, false), "0x");
}

TEST(Strings, HexDumpRows) {
    // Seventeen bytes fill one row of sixteen and start a second, which brings in the line break
    // and the next offset.
    std::vector<uint8_t> data(17);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(0x41 + i);
    data[1] = 0x00;
    data[2] = 0x7F;
    struct Row {
        int size;
        std::string expected;
    };
    // The wider gap after the eighth byte appears only when a ninth follows, as sizes 8 and 9
    // show. Short rows are not padded, so their text column moves left, and the last row ends
    // without a line break. Offsets are hex: the second row starts at 0010.
    const Row rows[] = {
        {0, ""},
        {7, "0000: 41 00 7F 44 45 46 47  A..DEFG"},
        {8, "0000: 41 00 7F 44 45 46 47 48  A..DEFGH"},
        {9, "0000: 41 00 7F 44 45 46 47 48  49  A..DEFGHI"},
        {16, "0000: 41 00 7F 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  A..DEFGHIJKLMNOP"},
        {17, "0000: 41 00 7F 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  A..DEFGHIJKLMNOP\n0010: 51  Q"},
    };
    for (const auto& r : rows) EXPECT_EQ(Strings::toHexDump(data.data(), r.size, 16), r.expected) << r.size;
    // The printable column: 21h to 7Eh as themselves; a blank, 7Fh and the rest as ".".
    const uint8_t edges[] = {0x20, 0x21, 0x7E, 0x7F, 0x1F, 0x80};
    EXPECT_EQ(Strings::toHexDump(edges, 6, 16), "0000: 20 21 7E 7F 1F 80  .!~...");
    EXPECT_EQ(Strings::toHexDump(Payload(data.data(), 2), 16), "0000: 41 00  A.");
    EXPECT_EQ(Strings::toHexDump(Payload(), 16), "");
    // A row width of zero gives empty text even though there are four bytes to show.
    EXPECT_EQ(Strings::toHexDump(data.data(), 4, 0), "");
}

TEST(Strings, TextHelpers) {
    // Control characters have to go before the ends are trimmed: trimmed first, the blanks behind
    // \x01 would not be at the edge yet and would remain. The blank between the letters stays.
    EXPECT_EQ(Strings::clean("\x01  a b \x7F"), "a b");
    EXPECT_EQ(Strings::clean("   "), "");
    EXPECT_EQ(Strings::clean("\tK\xC3\xA4se\n"), "Kse");
    EXPECT_EQ(Strings::fromBuffer("abc\0def", 7), "abc");
    // The length bounds the read, so a fixed-size field without a terminator can be passed; a NUL
    // ends the text earlier.
    EXPECT_EQ(Strings::fromBuffer("abcdef", 3), "abc");
    EXPECT_EQ(Strings::fromBuffer(nullptr, 3), "");
    EXPECT_EQ(Strings::toUpper("a\xE4z1"), "A\xE4Z1");

    struct SplitRow {
        std::string text, delimiters;
        std::vector<std::string> pieces;
    };
    // Each character of the delimiter text splits on its own, and empty pieces are kept, so n
    // delimiters give n + 1 pieces. Empty text therefore gives one empty piece, not an empty list.
    const SplitRow splitRows[] = {
        {"a,,b", ",", {"a", "", "b"}}, {",a,", ",", {"", "a", ""}},      {"", ",", {""}},
        {"abc", ",", {"abc"}},         {"a~b,c", ",~", {"a", "b", "c"}}, {"a,b", "", {"a,b"}},
    };
    for (const auto& r : splitRows) EXPECT_EQ(Strings::split(r.text, r.delimiters), r.pieces) << r.text;
    EXPECT_EQ(Strings::join({}, ", "), "");
    EXPECT_EQ(Strings::join({"a", "", "b"}, ", "), "a, , b");

    struct ReplaceRow {
        std::string text, search, replacement, expected;
    };
    const ReplaceRow replaceRows[] = {
        {"a.b.c", ".", "..", "a..b..c"}, // resumes after the inserted text
        {"aaa", "aa", "b", "ba"},        {"abc", "", "x", "abc"}, // empty search: unchanged, returns
        {"abc", "d", "x", "abc"},        {"xx", "x", "", ""},
    };
    for (const auto& r : replaceRows) {
        // The replacement works in place, so it gets a copy and the row's own text stays available
        // for the failure message.
        std::string text = r.text;
        Strings::replaceAll(text, r.search, r.replacement);
        EXPECT_EQ(text, r.expected) << r.text;
    }
}

TEST(Strings, HexToPayload) {
    struct Row {
        std::string text, separator;
        std::vector<uint8_t> bytes; // empty: an empty payload
    };
    // One bad digit or an odd length rejects the whole text; the good bytes before it are not
    // returned.
    const Row rows[] = {
        {"00A1ff", "", {0x00, 0xA1, 0xFF}},
        {"00 A1 ff", " ", {0x00, 0xA1, 0xFF}},
        {"00::A1", "::", {0x00, 0xA1}},
        {"0A1", "", {}}, // odd length
        {"0G", "", {}}, // not a hex digit: no made-up byte
        {"0x12", "", {}}, // no prefix in byte text
        {"", "", {}},
    };
    for (const auto& r : rows) {
        Payload p = Strings::hexToPayload(r.text, r.separator);
        EXPECT_EQ(std::vector<uint8_t>(p.data(), p.data() + p.size()), r.bytes) << r.text;
        if (r.bytes.empty()) {
            // The null pointer confirms a truly empty payload, the only sign of failure a caller
            // gets, and one that empty input shares.
            EXPECT_EQ(p.data(), nullptr) << r.text;
        }
    }
    // These eight bytes use each of the sixteen hex digits once, so a digit mapped wrongly in one
    // direction breaks the round trip.
    const uint8_t all[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(Strings::hexToPayload(Strings::toHexString(all, 8), ""), Payload(all, 8));
}
