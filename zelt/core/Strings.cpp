#include "zelt/core/Strings.h"

#include <array>
#include <cstring>
#include <limits>
#include <sstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define ZELT_HEX_AVX2 1
// The C library's header is written in C: g++ takes its _Bool as an extension, clang++ needs it
// spelled as C++'s bool.
#if defined(__clang__)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#include <immintrin.h>
#endif

#include <boost/exception/exception.hpp>
#include <boost/regex.hpp>

#include "zelt/core/Log.h"

namespace zelt::core {

namespace {

char lowerAscii(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? char(u + ('a' - 'A')) : c;
}

char upperAscii(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? char(u - ('a' - 'A')) : c;
}

void lowerInPlace(std::string& text) {
    for (char& c : text) c = lowerAscii(c);
}

// Digit value of every byte, -1 for a byte that is not a hex digit.
constexpr std::array<int8_t, 256> makeHexValues() {
    std::array<int8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[size_t(i)] = -1;
    for (int i = 0; i < 10; ++i) table[size_t('0' + i)] = int8_t(i);
    for (int i = 0; i < 6; ++i) {
        table[size_t('a' + i)] = int8_t(10 + i);
        table[size_t('A' + i)] = int8_t(10 + i);
    }
    return table;
}
constexpr std::array<int8_t, 256> hexValues = makeHexValues();

// The two upper-case digits of every byte, so encoding is one table load per byte.
constexpr std::array<char, 512> makeHexPairs() {
    constexpr const char* digits = "0123456789ABCDEF";
    std::array<char, 512> table{};
    for (int i = 0; i < 256; ++i) {
        table[size_t(2 * i)] = digits[i >> 4];
        table[size_t(2 * i + 1)] = digits[i & 0xF];
    }
    return table;
}
constexpr std::array<char, 512> hexPairs = makeHexPairs();

int hexValue(char c) { return hexValues[static_cast<unsigned char>(c)]; }

// Hex coding of dumps that run to many MiB: 32 bytes a step with AVX2 where the processor has it,
// 16 with SSE2 (every x86-64 has it), the tables for the rest.
#if defined(__SSE2__)
// The digit values of 16 characters; valid keeps only the lanes that were hex digits.
inline __m128i hexNibbles(__m128i c, int& valid) {
    // Signed compares: bytes from 0x80 up are negative and so neither digits nor letters.
    const __m128i digit =
        _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1)));
    const __m128i lower = _mm_or_si128(c, _mm_set1_epi8(0x20));
    const __m128i letter =
        _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
    valid &= _mm_movemask_epi8(_mm_or_si128(digit, letter));
    // '0'-'9' end in 0-9, 'a'-'f' and 'A'-'F' in 1-6, plus 9 for a letter.
    return _mm_add_epi8(_mm_and_si128(c, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
}

// Sixteen digit values as eight bytes in the low halves of the 16-bit lanes: the first digit of
// each pair (the low byte of its lane) is the high nibble.
inline __m128i hexPairsToBytes(__m128i nibbles) {
    return _mm_and_si128(_mm_or_si128(_mm_slli_epi16(nibbles, 4), _mm_srli_epi16(nibbles, 8)), _mm_set1_epi16(0x00FF));
}

// Upper-case digits of 16 values 0-15.
inline __m128i hexDigitsOf(__m128i nibbles) {
    const __m128i letter = _mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')),
                        _mm_and_si128(letter, _mm_set1_epi8('A' - '0' - 10)));
}
#endif

#if defined(ZELT_HEX_AVX2)
// The same steps 32 bytes at a time, on processors that have AVX2 and a system that saves its
// registers. Read from what the C library found when the program started: the compiler's own
// probe is a start-up constructor, and every cpuid instruction is a trap under a hypervisor.
bool hasAvx2() {
    static const bool available = CPU_FEATURE_ACTIVE(AVX2);
    return available;
}

__attribute__((target("avx2"))) inline __m256i hexNibbles(__m256i c, uint32_t& valid) {
    const __m256i digit = _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8('0' - 1)),
                                           _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), c));
    const __m256i lower = _mm256_or_si256(c, _mm256_set1_epi8(0x20));
    const __m256i letter = _mm256_and_si256(_mm256_cmpgt_epi8(lower, _mm256_set1_epi8('a' - 1)),
                                            _mm256_cmpgt_epi8(_mm256_set1_epi8('f' + 1), lower));
    valid &= uint32_t(_mm256_movemask_epi8(_mm256_or_si256(digit, letter)));
    return _mm256_add_epi8(_mm256_and_si256(c, _mm256_set1_epi8(0x0F)), _mm256_and_si256(letter, _mm256_set1_epi8(9)));
}

__attribute__((target("avx2"))) inline __m256i hexPairsToBytes(__m256i nibbles) {
    return _mm256_and_si256(_mm256_or_si256(_mm256_slli_epi16(nibbles, 4), _mm256_srli_epi16(nibbles, 8)),
                            _mm256_set1_epi16(0x00FF));
}

__attribute__((target("avx2"))) inline __m256i hexDigitsOf(__m256i nibbles) {
    const __m256i letter = _mm256_cmpgt_epi8(nibbles, _mm256_set1_epi8(9));
    return _mm256_add_epi8(_mm256_add_epi8(nibbles, _mm256_set1_epi8('0')),
                           _mm256_and_si256(letter, _mm256_set1_epi8('A' - '0' - 10)));
}

// The bytes decoded; it stops before a step that holds a character other than a hex digit,
// which the steps after it then find.
__attribute__((target("avx2"))) size_t decodeHexAvx2(const char* in, uint8_t* out, size_t count) {
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        uint32_t valid = ~0u;
        const __m256i first = hexNibbles(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * i)), valid);
        const __m256i second = hexNibbles(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * i + 32)), valid);
        if (valid != ~0u) break;
        // Packing works within 128-bit halves: the quarters come out as 0, 2, 1, 3.
        const __m256i packed = _mm256_packus_epi16(hexPairsToBytes(first), hexPairsToBytes(second));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}

__attribute__((target("avx2"))) size_t encodeHexAvx2(const uint8_t* in, char* out, size_t count) {
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i high = hexDigitsOf(_mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F)));
        const __m256i low = hexDigitsOf(_mm256_and_si256(bytes, _mm256_set1_epi8(0x0F)));
        // Interleaving works within 128-bit halves: bytes 0-7 and 16-23, then 8-15 and 24-31.
        const __m256i first = _mm256_unpacklo_epi8(high, low);
        const __m256i second = _mm256_unpackhi_epi8(high, low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i), _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i + 32),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    return i;
}
#endif

// count bytes from 2 * count hex digits; false at a character that is not a hex digit.
bool decodeHex(const char* in, uint8_t* out, size_t count) {
    size_t i = 0;
#if defined(ZELT_HEX_AVX2)
    if (hasAvx2()) i = decodeHexAvx2(in, out, count);
#endif
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16) {
        int valid = 0xFFFF;
        const __m128i first = hexNibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i)), valid);
        const __m128i second = hexNibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 16)), valid);
        if (valid != 0xFFFF) return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(hexPairsToBytes(first), hexPairsToBytes(second)));
    }
#endif
    for (; i < count; ++i) {
        const int high = hexValue(in[2 * i]);
        const int low = hexValue(in[2 * i + 1]);
        if ((high | low) < 0) return false;
        out[i] = uint8_t((high << 4) | low);
    }
    return true;
}

// Two upper-case digits for each of count bytes.
void encodeHex(const uint8_t* in, char* out, size_t count) {
    size_t i = 0;
#if defined(ZELT_HEX_AVX2)
    if (hasAvx2()) i = encodeHexAvx2(in, out, count);
#endif
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = hexDigitsOf(_mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F)));
        const __m128i low = hexDigitsOf(_mm_and_si128(bytes, _mm_set1_epi8(0x0F)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(high, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(high, low));
    }
#endif
    for (; i < count; ++i) std::memcpy(out + 2 * i, &hexPairs[size_t(in[i]) * 2], 2);
}

size_t hexPrefixLength(const std::string& text) {
    return (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? 2 : 0;
}

// Accumulates the hex digits after the prefix. False when a character is not a digit or the value
// exceeds max (value then holds max).
bool readHex(const std::string& text, uint64_t max, uint64_t& value) {
    value = 0;
    for (size_t i = hexPrefixLength(text); i < text.size(); ++i) {
        int digit = hexValue(text[i]);
        if (digit < 0) return false;
        if (value > (max - uint64_t(digit)) / 16) {
            value = max;
            return false;
        }
        value = value * 16 + uint64_t(digit);
    }
    return true;
}

std::string hexDigits(uint64_t value, int width) {
    char buffer[16];
    int n = 0;
    do {
        buffer[n++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    std::string text;
    if (width > n) text.assign(size_t(width - n), '0');
    while (n > 0) text.push_back(buffer[--n]);
    return text;
}

std::string zeroFilled(std::string digits, int width) {
    bool negative = !digits.empty() && digits[0] == '-';
    if (int(digits.size()) < width) digits.insert(negative ? 1 : 0, size_t(width) - digits.size(), '0');
    return digits;
}

} // namespace

bool Strings::equals(const std::string& a, const std::string& b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    if (!ignoreCase) return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool Strings::startsWith(std::string text, std::string prefix, bool ignoreCase) {
    if (ignoreCase) {
        lowerInPlace(text);
        lowerInPlace(prefix);
    }
    return std::strncmp(text.c_str(), prefix.c_str(), prefix.length()) == 0;
}

bool Strings::contains(std::string text, std::string part, bool ignoreCase) {
    if (ignoreCase) {
        lowerInPlace(text);
        lowerInPlace(part);
    }
    return text.find(part.c_str()) != std::string::npos;
}

bool Strings::isNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool Strings::isHex(const std::string& text) {
    for (size_t i = hexPrefixLength(text); i < text.size(); ++i)
        if (hexValue(text[i]) < 0) return false;
    return true;
}

bool Strings::isBoolean(const std::string& text) {
    return text == "0" || text == "1" || equals(text, "true", true) || equals(text, "false", true);
}

bool Strings::isTrue(std::string text) { return equals(text, "true", true); }

bool Strings::isTrueOrFalse(const std::string& text) {
    return equals(text, "true", true) || equals(text, "false", true);
}

bool Strings::matchesRegex(std::string text, const std::string& pattern) {
    try {
        boost::regex expression(pattern);
        return boost::regex_match(text, expression);
    } catch (const boost::regex_error&) {
        return false;
    } catch (const boost::exception&) {
        return false;
    }
}

template <class T>
T Strings::toInt(const std::string& text) {
    if (!isNumber(text) && isHex(text)) {
        uint64_t value = 0;
        readHex(text, uint64_t(std::numeric_limits<T>::max()), value);
        return T(value);
    }
    // Decimal digits and everything else: what a stream reads (the maximum on overflow, 0 for nothing).
    std::istringstream stream(text);
    T value{};
    stream >> value;
    return value;
}

template unsigned long Strings::toInt<unsigned long>(const std::string&);
template unsigned int Strings::toInt<unsigned int>(const std::string&);
template long Strings::toInt<long>(const std::string&);

template <class T>
T Strings::hexToInt(const std::string& text) {
    uint64_t value = 0;
    if (text.size() == hexPrefixLength(text) || !readHex(text, uint64_t(std::numeric_limits<T>::max()), value)) {
        ZELT_LOG(error) << "ERROR!!! String is not a valid hexadecimal number";
        return std::numeric_limits<T>::max();
    }
    return T(value);
}

template unsigned int Strings::hexToInt<unsigned int>(const std::string&);

uint64_t Strings::parseHex(const std::string& text) {
    uint64_t value = 0;
    if (readHex(text, std::numeric_limits<uint64_t>::max(), value)) return value;
    return value == std::numeric_limits<uint64_t>::max() && isHex(text) ? value : 0;
}

std::string Strings::toString(bool value) { return value ? "True" : "False"; }
std::string Strings::toString(uint8_t value) { return std::to_string(unsigned(value)); }
std::string Strings::toString(uint16_t value) { return std::to_string(unsigned(value)); }
std::string Strings::toString(uint32_t value) { return std::to_string(value); }
std::string Strings::toString(uint64_t value) { return std::to_string(value); }
std::string Strings::toString(int32_t value) { return std::to_string(value); }
std::string Strings::toString(int64_t value) { return std::to_string(value); }
std::string Strings::toString(uint8_t value, int width) { return zeroFilled(toString(value), width); }
std::string Strings::toString(uint16_t value, int width) { return zeroFilled(toString(value), width); }
std::string Strings::toString(uint32_t value, int width) { return zeroFilled(toString(value), width); }
std::string Strings::toString(uint64_t value, int width) { return zeroFilled(toString(value), width); }
std::string Strings::toString(int32_t value, int width) { return zeroFilled(toString(value), width); }

std::string Strings::toHex(uint8_t value, int width) { return hexDigits(value, width); }
std::string Strings::toHex(uint16_t value, int width) { return hexDigits(value, width); }
std::string Strings::toHex(uint32_t value, int width) { return hexDigits(value, width); }
std::string Strings::toHex(uint64_t value, int width) { return hexDigits(value, width); }
std::string Strings::toHex(int8_t value, int width) { return hexDigits(uint32_t(int32_t(value)), width); }
std::string Strings::toHex(int16_t value, int width) { return hexDigits(uint32_t(int32_t(value)), width); }
std::string Strings::toHex(int32_t value, int width) { return hexDigits(uint32_t(value), width); }

std::string Strings::toHexString(const void* data, unsigned length) {
    std::string text;
    appendHex(text, data, length);
    return text;
}

void Strings::appendHex(std::string& out, const void* data, size_t length) {
    if (data == nullptr || length == 0) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t start = out.size();
    out.resize(start + length * 2);
    encodeHex(bytes, out.data() + start, length);
}

std::string Strings::toHexValue(const void* data, unsigned length, bool reverse) {
    std::string text = "0x";
    if (data == nullptr || length == 0) return text;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (length > 8) {
        bool allZero = true;
        for (unsigned i = 0; i < length && allZero; ++i) allZero = bytes[i] == 0;
        if (allZero) return "0x0";
    }
    text.reserve(2 + size_t(length) * 2);
    for (unsigned i = 0; i < length; ++i) {
        uint8_t b = bytes[reverse ? length - 1 - i : i];
        text.append(&hexPairs[size_t(b) * 2], 2);
    }
    return text;
}

std::string Strings::toHexDump(const void* data, int size, int mode) {
    if (data == nullptr || size <= 0 || mode <= 0) return std::string();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::string text;
    text.reserve(size_t(size) * 4 + (size_t(size) / size_t(mode) + 1) * 8);
    for (int row = 0; row < size; row += mode) {
        int count = std::min(mode, size - row);
        if (row > 0) text.push_back('\n');
        text += hexDigits(uint32_t(row), 4);
        text += ": ";
        for (int i = 0; i < count; ++i) {
            text.append(&hexPairs[size_t(bytes[row + i]) * 2], 2);
            text.push_back(' ');
            if ((i + 1) % 8 == 0 && i + 1 < count) text.push_back(' ');
        }
        text.push_back(' ');
        for (int i = 0; i < count; ++i) {
            uint8_t b = bytes[row + i];
            text.push_back(b >= 0x21 && b <= 0x7E ? char(b) : '.');
        }
    }
    return text;
}

std::string Strings::toHexDump(const Payload& payload, int mode) {
    size_t size = std::min(payload.size(), size_t(std::numeric_limits<int>::max()));
    return toHexDump(payload.data(), int(size), mode);
}

std::string Strings::clean(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u <= 0x7E) result.push_back(c);
    }
    size_t first = result.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    size_t last = result.find_last_not_of(' ');
    return result.substr(first, last - first + 1);
}

std::string Strings::fromBuffer(const void* data, size_t length) {
    if (data == nullptr) return std::string();
    const char* chars = static_cast<const char*>(data);
    const void* nul = std::memchr(chars, 0, length);
    return std::string(chars, nul ? static_cast<const char*>(nul) - chars : length);
}

std::string Strings::toUpper(const std::string& text) {
    std::string result(text);
    for (char& c : result) c = upperAscii(c);
    return result;
}

std::vector<std::string> Strings::split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t end = delimiters.empty() ? std::string::npos : text.find_first_of(delimiters, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Strings::join(const std::vector<std::string>& list, const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += separator;
        text += list[i];
    }
    return text;
}

void Strings::replaceAll(std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty()) return; // an empty search would match forever
    size_t pos = text.find(search);
    if (pos == std::string::npos) return;
    std::string result;
    result.reserve(text.size());
    size_t from = 0;
    while (pos != std::string::npos) {
        result.append(text, from, pos - from);
        result += replacement;
        from = pos + search.size();
        pos = text.find(search, from);
    }
    result.append(text, from, std::string::npos);
    text.swap(result);
}

Payload Strings::hexToPayload(const std::string& text, const std::string& separator) {
    std::string stripped;
    const std::string* digits = &text;
    if (!separator.empty() && text.find(separator) != std::string::npos) {
        stripped = text;
        replaceAll(stripped, separator, "");
        digits = &stripped;
    }
    if (digits->empty() || digits->size() % 2 != 0) return Payload();
    Payload payload(digits->size() / 2);
    if (!decodeHex(digits->data(), payload.data(), payload.size())) return Payload(); // no made-up bytes
    return payload;
}

bool Strings::hexToBytes(const char* digits, size_t count, uint8_t* out) { return decodeHex(digits, out, count); }

} // namespace zelt::core
