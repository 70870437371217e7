#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zelt/core/Payload.h"

namespace zelt::core {

namespace xml {
class XmlElement;
}

// Text helpers. Case folding is ASCII only: bytes are taken as unsigned char and only a-z / A-Z
// change, whatever the locale. Arguments that are folded are taken by value.
class Strings {
public:
    Strings() = delete;

    // Comparison and tests
    static bool equals(const std::string& a, const std::string& b, bool ignoreCase);
    // strncmp semantics: a NUL at the same place in both ends the comparison; an empty prefix is true.
    static bool startsWith(std::string text, std::string prefix, bool ignoreCase);
    // The part is taken up to its first NUL; an empty part is true.
    static bool contains(std::string text, std::string part, bool ignoreCase);
    static bool isNumber(const std::string& text); // not empty, only 0-9
    static bool isHex(const std::string& text); // optional 0x/0X, then hex digits; "" and "0x" are true
    static bool isBoolean(const std::string& text); // "0", "1", "true", "false" (any case)
    static bool isTrue(std::string text); // "true", any case
    static bool isTrueOrFalse(const std::string& text); // "true" or "false", any case (not "0" or "1")
    // Whole-text match of a Perl pattern; a malformed pattern gives false.
    static bool matchesRegex(std::string text, const std::string& pattern);

    // Numbers from text: decimal when all digits, else hexadecimal when isHex, else stream extraction
    // (leading blanks skipped, 0 when it reads nothing). Instantiated for unsigned long, unsigned int, long.
    template <class T>
    static T toInt(const std::string& text);
    // Hexadecimal with optional prefix; not hexadecimal, empty or too large: error record and all bits set.
    // Instantiated for unsigned int.
    template <class T>
    static T hexToInt(const std::string& text);
    // Hexadecimal with optional prefix; invalid gives 0, too large the maximum.
    static uint64_t parseHex(const std::string& text);

    // Numbers to text: decimal; uint8_t is a number, never a character.
    static std::string toString(bool value); // "True" / "False"
    static std::string toString(uint8_t value);
    static std::string toString(uint16_t value);
    static std::string toString(uint32_t value);
    static std::string toString(uint64_t value);
    static std::string toString(int32_t value);
    static std::string toString(int64_t value);
    // Zero-filled on the left to width; never cut.
    static std::string toString(uint8_t value, int width);
    static std::string toString(uint16_t value, int width);
    static std::string toString(uint32_t value, int width);
    static std::string toString(uint64_t value, int width);
    static std::string toString(int32_t value, int width);
    // The XML declaration followed directly by the element's text form.
    static std::string toString(const xml::XmlElement& element);

    // Upper-case hex digits, no prefix, zero-filled to at least width. 8/16-bit forms take only their
    // low bits; signed values are sign-extended to 32 bits.
    static std::string toHex(uint8_t value, int width);
    static std::string toHex(uint16_t value, int width);
    static std::string toHex(uint32_t value, int width);
    static std::string toHex(uint64_t value, int width);
    static std::string toHex(int8_t value, int width);
    static std::string toHex(int16_t value, int width);
    static std::string toHex(int32_t value, int width);

    // Two upper-case hex digits per byte, memory order, no separators.
    static std::string toHexString(const void* data, unsigned length);
    // The same appended to out, for buffers of any size (one table load per byte).
    static void appendHex(std::string& out, const void* data, size_t length);
    // "0x" + the bytes (last first when reverse); more than 8 bytes all zero give "0x0".
    static std::string toHexValue(const void* data, unsigned length, bool reverse);
    // Rows of mode bytes: "OOOO: " + hex bytes + " " + characters; "\n" between rows.
    static std::string toHexDump(const void* data, int size, int mode);
    static std::string toHexDump(const Payload& payload, int mode);

    // Drops every byte outside 0x20-0x7E, then trims blanks at both ends.
    static std::string clean(const std::string& text);
    // Bytes up to the first NUL (all when none); null gives "".
    static std::string fromBuffer(const void* data, size_t length);
    static std::string toUpper(const std::string& text);
    // Cut at each delimiter character; empty pieces are kept (n delimiters give n + 1 pieces).
    static std::vector<std::string> split(const std::string& text, const std::string& delimiters);
    static std::string join(const std::vector<std::string>& list, const std::string& separator);
    // Every occurrence, left to right, resuming after each inserted replacement; an empty search
    // changes nothing.
    static void replaceAll(std::string& text, const std::string& search, const std::string& replacement);
    // Removes every occurrence of a non-empty separator, then two hex digits per byte. Odd length, a
    // character that is not a hex digit, or "" give an empty payload.
    static Payload hexToPayload(const std::string& text, const std::string& separator);
    // The bytes of 2 * count hex digits (either case) written to out, which holds count bytes;
    // false at the first character that is not a hex digit (out is then partly written).
    static bool hexToBytes(const char* digits, size_t count, uint8_t* out);
};

} // namespace zelt::core
