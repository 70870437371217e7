// Hex coding at every length around the 16-byte steps of the fast path, against a plain reference.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/core/Strings.h"

namespace {

using zelt::core::Payload;
using zelt::core::Strings;

std::string reference(const std::vector<uint8_t>& bytes, const char* format) {
    std::string text;
    char pair[3];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, format, unsigned(b));
        text += pair;
    }
    return text;
}

std::vector<uint8_t> sample(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 97 + 13); // every value within 256 bytes
    return bytes;
}

TEST(HexCoding, RoundTripsAtEveryLength) {
    for (size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 47, 48, 64, 100, 256, 1000}) {
        const std::vector<uint8_t> bytes = sample(length);
        const std::string upper = reference(bytes, "%02X");
        EXPECT_EQ(Strings::toHexString(bytes.data(), unsigned(length)), upper) << length;
        std::string appended = "0x";
        Strings::appendHex(appended, bytes.data(), length);
        EXPECT_EQ(appended, "0x" + upper) << length;
        const Payload expected = length ? Payload(bytes.data(), length) : Payload();
        EXPECT_EQ(Strings::hexToPayload(upper, ""), expected) << length;
        EXPECT_EQ(Strings::hexToPayload(reference(bytes, "%02x"), ""), expected) << length;
        std::string spaced;
        for (size_t i = 0; i < upper.size(); i += 2) spaced += upper.substr(i, 2) + " ";
        EXPECT_EQ(Strings::hexToPayload(spaced, " "), expected) << length;
    }
}

// One character that is not a hex digit, anywhere, gives no bytes at all. The set holds the
// neighbours of each digit range and bytes that become digits or letters when a case bit is set.
TEST(HexCoding, AnyNonDigitGivesNothing) {
    const std::string bad{'/', ':', '@', 'G', '`', 'g', 'x', ' ', '\0', '\x10', '\x19', '\x80', '\xC1', '\xE6', '\xFF'};
    for (size_t length : {16, 17, 33, 64, 100}) {
        const std::string good = reference(sample(length), "%02X");
        ASSERT_FALSE(Strings::hexToPayload(good, "").size() == 0);
        for (size_t position = 0; position < good.size(); ++position) {
            for (char c : bad) {
                std::string text = good;
                text[position] = c;
                EXPECT_EQ(Strings::hexToPayload(text, "").size(), 0u)
                    << length << " at " << position << " char " << int(c);
            }
        }
    }
    EXPECT_EQ(Strings::hexToPayload(std::string(33, 'A'), "").size(), 0u); // odd length
}

} // namespace
