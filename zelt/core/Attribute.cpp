/*
 * Turns typed values into byte payloads and back into text. The type name stored with an attribute
 * selects a row of typeRows, whose kind and width steer both setValueFromString, which parses
 * through parseValue, and toString, which formats the bytes. The value constructors and setValue
 * instead pick the encoding from the C++ type of their argument and do not compare it with the
 * type name. Integers are stored low byte first, texts with a NUL after each, and listed payloads
 * behind a four-byte length.
 */
#include "zelt/core/Attribute.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>

#include "zelt/core/ByteReader.h"
#include "zelt/core/Strings.h"

namespace zelt::core {

namespace {

using u128 = unsigned __int128;

enum class Kind {
    String,
    Sint8,
    Sint16,
    Sint32,
    Sint64,
    Uint8,
    Uint16,
    Uint32,
    Uint64,
    Uint128,
    Ulong,
    Double,
    Boolean,
    BytePointer,
    ListUint64,
    VectorOfStrings,
    HexValue,
    VectorOfPayloads,
    Unknown
};

struct TypeRow {
    const char* name;
    Kind kind;
    unsigned width; // bytes of an integer kind, 0 otherwise
};

// One row per value-type name, in the order of the type-name functions.
constexpr TypeRow typeRows[] = {
    {"string", Kind::String, 0},
    {"sint8", Kind::Sint8, 1},
    {"sint16", Kind::Sint16, 2},
    {"sint32", Kind::Sint32, 4},
    {"sint64", Kind::Sint64, 8},
    {"uint8", Kind::Uint8, 1},
    {"uint16", Kind::Uint16, 2},
    {"uint32", Kind::Uint32, 4},
    {"uint64", Kind::Uint64, 8},
    {"uint128", Kind::Uint128, 16},
    {"ulong", Kind::Ulong, 8},
    {"double", Kind::Double, 0},
    {"boolean", Kind::Boolean, 0},
    {"bytepointer", Kind::BytePointer, 0},
    {"list_uint64", Kind::ListUint64, 0},
    {"vectorOfStrings", Kind::VectorOfStrings, 0},
    {"hexValue", Kind::HexValue, 0},
    {"vectorOfPayloads", Kind::VectorOfPayloads, 0},
};

// The match is exact, case included. A name without a row gets the Unknown row rather than a null,
// so callers can switch on kind at once: setValueFromString then reports notImplemented and
// toString prints hex.
const TypeRow& typeRow(const std::string& typeName) {
    static constexpr TypeRow unknown{"", Kind::Unknown, 0};
    for (const auto& row : typeRows)
        if (typeName == row.name) return row;
    return unknown;
}

// Bits that do not fit width are dropped: 1234h with width 2 becomes 34h 12h. width must not
// exceed 16, or the shift would reach 128 bits.
Payload littleEndian(u128 value, size_t width) {
    Payload payload = Payload::valueBuffer(width);
    for (size_t i = 0; i < width; ++i) payload.data()[i] = uint8_t(value >> (8 * i));
    return payload;
}

// Reads in two halves of at most eight bytes. In a value shorter than width the missing high bytes
// count as zero; with 10 bytes and width 16, low is 8 and the second read takes 2.
u128 readLittleEndian(const Payload& value, size_t width) {
    const size_t n = std::min(width, value.size());
    const size_t low = std::min<size_t>(n, 8);
    u128 number = leBytes(bytesOf(value), 0, low);
    if (n > low) number |= u128(leBytes(bytesOf(value), 8, n - low)) << 64;
    return number;
}

Payload textValue(const char* text, size_t length) {
    Payload payload = Payload::valueBuffer(length + 1); // zero-filled: the last byte is the NUL
    if (length > 0) std::memcpy(payload.data(), text, length);
    return payload;
}

// Decimal digits, or "0x"/"0X" and hex digits; nullopt when it is neither or exceeds max.
std::optional<u128> parseUnsigned(std::string_view text, size_t from, u128 max) {
    bool hex = text.size() >= from + 2 && text[from] == '0' && (text[from + 1] == 'x' || text[from + 1] == 'X');
    size_t i = from + (hex ? 2 : 0);
    // Refuses an empty text, a lone minus sign from the signed branch and 0x with no digits.
    if (i >= text.size()) return std::nullopt;
    unsigned base = hex ? 16 : 10;
    u128 value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = unsigned(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = unsigned(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') digit = unsigned(c - 'A' + 10);
        else return std::nullopt;
        // Tested before the multiplication, since the product could pass 128 bits unnoticed. With
        // max 255 and value 25, digit 5 gives 250 / 10 = 25 and is taken, digit 6 gives 249 / 10 =
        // 24 and is refused. max must be at least 15 for the subtraction to hold.
        if (value > (max - digit) / base) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

std::string decimal(u128 value) {
    // The largest 128-bit value has 39 digits. The loop tests after the first digit so that 0
    // gives one digit, not an empty text; the digits come out lowest first and are reversed below.
    char buffer[40];
    size_t n = 0;
    do {
        buffer[n++] = char('0' + unsigned(value % 10));
        value /= 10;
    } while (value != 0);
    std::string text;
    while (n > 0) text.push_back(buffer[--n]);
    return text;
}

// An empty vector gives an empty payload, while a vector with one empty string gives a single NUL;
// toString shows both as empty text.
Payload encodeTexts(const std::vector<std::string>& values) {
    size_t total = 0;
    for (const auto& v : values) total += v.size() + 1;
    Payload payload = Payload::valueBuffer(total);
    size_t offset = 0;
    for (const auto& v : values) {
        if (!v.empty()) std::memcpy(payload.data() + offset, v.data(), v.size());
        offset += v.size() + 1;
    }
    return payload;
}

Payload encodeNumbers(const std::vector<uint64_t>& values) {
    Payload payload = Payload::valueBuffer(values.size() * 8);
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t b = 0; b < 8; ++b) payload.data()[i * 8 + b] = uint8_t(values[i] >> (8 * b));
    return payload;
}

void putLength(uint8_t* out, size_t length) {
    for (size_t b = 0; b < 4; ++b) out[b] = uint8_t(uint32_t(length) >> (8 * b));
}

Payload encodePayloads(const std::vector<Payload>& values) {
    size_t total = 0;
    for (const auto& v : values) total += 4 + v.size();
    Payload payload = Payload::valueBuffer(total);
    size_t offset = 0;
    for (const auto& v : values) {
        putLength(payload.data() + offset, v.size());
        if (v.size() > 0) std::memcpy(payload.data() + offset + 4, v.data(), v.size());
        offset += 4 + v.size();
    }
    return payload;
}

// The items of a separated text, walked in place (an empty text is one empty item); a list of
// many separators must not become as many strings.
template <class Visit>
bool forEachItem(std::string_view text, char separator, Visit visit) {
    // An item between two separators or after the last one is visited as empty: 1,,2 gives three
    // visits. This keeps the number of visits equal to itemCount, on which parseNumbers bases its
    // buffer size.
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (!visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
            return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

size_t itemCount(std::string_view text, char separator) {
    return size_t(std::count(text.begin(), text.end(), separator)) + 1;
}

// "~"-separated texts: each item followed by its NUL, which is the text with every "~" turned
// into NUL and one NUL added, made in one allocation.
Payload parseTexts(std::string_view text) {
    // For example a~b becomes the four bytes 61h 00h 62h 00h. An item can therefore not contain a
    // tilde itself.
    Payload payload = Payload::valueBuffer(text.size() + 1);
    std::memcpy(payload.data(), text.data(), text.size());
    std::replace(payload.data(), payload.data() + text.size(), uint8_t('~'), uint8_t(0));
    return payload;
}

// "~"-separated hex items, each stored behind its four-byte length; an empty item is an empty
// payload. Checked first, then written into one buffer of the exact size.
std::optional<Payload> parsePayloads(std::string_view text) {
    // The first pass adds up the size: 0A~ has the item 0A and an empty one, 4 + 1 and 4 + 0, so 9
    // bytes.
    size_t total = 0;
    const bool valid = forEachItem(text, '~', [&](std::string_view item) {
        if (item.size() % 2 != 0) return false;
        for (char c : item)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        total += 4 + item.size() / 2;
        return true;
    });
    if (!valid) return std::nullopt;
    Payload payload = Payload::valueBuffer(total);
    uint8_t* out = payload.data();
    forEachItem(text, '~', [&](std::string_view item) {
        putLength(out, item.size() / 2);
        out += 4;
        for (size_t i = 0; i < item.size(); i += 2) {
            auto digit = [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10;
            };
            *out++ = uint8_t((digit(item[i]) << 4) | digit(item[i + 1]));
        }
        return true;
    });
    return payload;
}

// Comma-separated numbers, eight bytes each.
std::optional<Payload> parseNumbers(std::string_view text) {
    Payload payload = Payload::valueBuffer(itemCount(text, ',') * 8);
    uint8_t* out = payload.data();
    const bool valid = forEachItem(text, ',', [&](std::string_view item) {
        auto v = parseUnsigned(item, 0, std::numeric_limits<uint64_t>::max());
        if (!v) return false;
        for (size_t b = 0; b < 8; ++b) *out++ = uint8_t(uint64_t(*v) >> (8 * b));
        return true;
    });
    if (!valid) return std::nullopt;
    return payload;
}

// Parses text for kind; nullopt when it does not fit.
std::optional<Payload> parseValue(const TypeRow& row, const std::string& text) {
    switch (row.kind) {
    case Kind::String:
    case Kind::HexValue: // kept verbatim, so counters show as the features library sent them
        return textValue(text.data(), text.size());
    case Kind::Uint8:
    case Kind::Uint16:
    case Kind::Uint32:
    case Kind::Uint64:
    case Kind::Ulong:
    case Kind::Uint128: {
        // Sixteen bytes are a case of their own because shifting a 128-bit number by 128 is
        // undefined; for width 1 the other branch gives 256 - 1 = 255.
        u128 max = row.width == 16 ? ~u128(0) : (u128(1) << (8 * row.width)) - 1;
        auto v = parseUnsigned(text, 0, max);
        if (!v) return std::nullopt;
        return littleEndian(*v, row.width);
    }
    case Kind::Sint8:
    case Kind::Sint16:
    case Kind::Sint32:
    case Kind::Sint64: {
        bool negative = text[0] == '-';
        u128 limit = u128(1) << (8 * row.width - 1); // |min|; max is limit - 1
        // The negative range is one larger. For one byte limit is 128, so -128 is accepted and 128
        // is not.
        auto v = parseUnsigned(text, negative ? 1 : 0, negative ? limit : limit - 1);
        if (!v) return std::nullopt;
        // Unsigned wrap-around gives two's complement: 0 - 128 ends in the byte 80h, and
        // littleEndian drops what lies above width.
        u128 bits = negative ? u128(0) - *v : *v;
        return littleEndian(bits, row.width);
    }
    case Kind::Double: {
        // strtod sets errno but does not clear it, so an older ERANGE has to go first. Comparing
        // end with the end of the text refuses trailing characters, as in 1.5x; ERANGE refuses
        // values such as 1e999.
        errno = 0;
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
        return Payload::valueBuffer(&d, sizeof d);
    }
    case Kind::Boolean: {
        if (!Strings::isBoolean(text)) return std::nullopt;
        uint8_t b = (text == "1" || Strings::isTrue(text)) ? 1 : 0;
        return Payload::valueBuffer(&b, 1);
    }
    case Kind::BytePointer: {
        Payload p = Strings::hexToPayload(text, "");
        if (p.size() == 0) return std::nullopt;
        return p;
    }
    case Kind::ListUint64:
        return parseNumbers(text);
    case Kind::VectorOfStrings:
        return parseTexts(text);
    case Kind::VectorOfPayloads:
        return parsePayloads(text);
    case Kind::Unknown:
        break;
    }
    return std::nullopt;
}

} // namespace

Attribute::Attribute(const std::string& name, const std::string& displayName, const std::string& typeName)
    : texts_(std::make_shared<const Texts>(Texts{name, displayName, std::string(), typeName})) {}

// When texts_ is null a static Texts is returned, so callers read fields without a test. Do not
// keep the reference across setDescription or assign, which may release the object behind it.
const Attribute::Texts& Attribute::texts() const {
    static const Texts none;
    return texts_ ? *texts_ : none;
}

void Attribute::setDescription(const std::string& description) {
    Texts changed = texts(); // the others holding these texts keep them
    changed.description = description;
    texts_ = std::make_shared<const Texts>(std::move(changed));
}

// The value constructors below end here: the texts come from definition and only the value is
// replaced.
Attribute::Attribute(const Attribute& definition, const Payload& value) : Attribute(definition) { value_ = value; }
Attribute::Attribute(const Attribute& definition, const std::string& value)
    : Attribute(definition, textValue(value.data(), value.size())) {}
// A null pointer is stored like an empty string, as a single NUL; setValueFromString with empty
// text stores no bytes at all.
Attribute::Attribute(const Attribute& definition, const char* value)
    : Attribute(definition, value ? textValue(value, std::strlen(value)) : textValue("", 0)) {}
Attribute::Attribute(const Attribute& definition, bool value) : Attribute(definition, littleEndian(value ? 1 : 0, 1)) {}
Attribute::Attribute(const Attribute& definition, uint8_t value) : Attribute(definition, littleEndian(value, 1)) {}
Attribute::Attribute(const Attribute& definition, uint16_t value) : Attribute(definition, littleEndian(value, 2)) {}
Attribute::Attribute(const Attribute& definition, uint32_t value) : Attribute(definition, littleEndian(value, 4)) {}
Attribute::Attribute(const Attribute& definition, uint64_t value) : Attribute(definition, littleEndian(value, 8)) {}
Attribute::Attribute(const Attribute& definition, int8_t value)
    : Attribute(definition, littleEndian(u128(uint8_t(value)), 1)) {}
Attribute::Attribute(const Attribute& definition, int16_t value)
    : Attribute(definition, littleEndian(u128(uint16_t(value)), 2)) {}
Attribute::Attribute(const Attribute& definition, int32_t value)
    : Attribute(definition, littleEndian(u128(uint32_t(value)), 4)) {}
Attribute::Attribute(const Attribute& definition, int64_t value)
    : Attribute(definition, littleEndian(u128(uint64_t(value)), 8)) {}
Attribute::Attribute(const Attribute& definition, const boost::multiprecision::uint128_t& value)
    : Attribute(definition, littleEndian((u128(static_cast<uint64_t>(value >> 64)) << 64) |
                                             u128(static_cast<uint64_t>(value & std::numeric_limits<uint64_t>::max())),
                                         16)) {}
Attribute::Attribute(const Attribute& definition, double value)
    : Attribute(definition, Payload::valueBuffer(&value, sizeof value)) {}
// A negative or zero size gives a payload of no bytes, so the conversion to size_t cannot turn -1
// into a huge length.
Attribute::Attribute(const Attribute& definition, const void* data, int size)
    : Attribute(definition, Payload::valueBuffer(data, size > 0 ? size_t(size) : 0)) {}
Attribute::Attribute(const Attribute& definition, const std::vector<std::string>& values)
    : Attribute(definition, encodeTexts(values)) {}
Attribute::Attribute(const Attribute& definition, const std::vector<uint64_t>& values)
    : Attribute(definition, encodeNumbers(values)) {}
Attribute::Attribute(const Attribute& definition, const std::vector<Payload>& values)
    : Attribute(definition, encodePayloads(values)) {}

// These names must be spelled as in typeRows; a name returned here without a row there would be
// treated as Unknown.
std::string Attribute::stringType() { return "string"; }
std::string Attribute::sint8Type() { return "sint8"; }
std::string Attribute::sint16Type() { return "sint16"; }
std::string Attribute::sint32Type() { return "sint32"; }
std::string Attribute::sint64Type() { return "sint64"; }
std::string Attribute::uint8Type() { return "uint8"; }
std::string Attribute::uint16Type() { return "uint16"; }
std::string Attribute::uint32Type() { return "uint32"; }
std::string Attribute::uint64Type() { return "uint64"; }
std::string Attribute::uint128Type() { return "uint128"; }
std::string Attribute::ulongType() { return "ulong"; }
std::string Attribute::doubleType() { return "double"; }
std::string Attribute::booleanType() { return "boolean"; }
std::string Attribute::bytepointerType() { return "bytepointer"; }
std::string Attribute::list_uint64Type() { return "list_uint64"; }
std::string Attribute::vectorOfStringsType() { return "vectorOfStrings"; }
std::string Attribute::hexValueType() { return "hexValue"; }
std::string Attribute::vectorOfPayloadsType() { return "vectorOfPayloads"; }

void Attribute::assign(const Attribute& definition, const void* data, size_t size) {
    if (texts_ != definition.texts_) texts_ = definition.texts_;
    if (!value_.overwriteIfSole(data, size)) value_ = Payload::valueBuffer(data, size);
}

// The width follows the argument, not the type name: a uint32 attribute given a uint16_t holds two
// bytes, which toString still reads because short unsigned values are zero-extended.
void Attribute::setValue(uint16_t value) { value_ = littleEndian(value, 2); }
void Attribute::setValue(uint32_t value) { value_ = littleEndian(value, 4); }
void Attribute::setValue(uint64_t value) { value_ = littleEndian(value, 8); }

// Value, display name and description take no part, so two attributes with different values can be
// equal.
bool Attribute::operator==(const Attribute& other) const {
    return Strings::equals(name(), other.name(), true) && texts().typeName == other.texts().typeName;
}

// Only the upper-cased name counts, so attributes that differ in type alone are equivalent to an
// ordered container though operator== tells them apart.
bool Attribute::operator<(const Attribute& other) const {
    return Strings::toUpper(name()) < Strings::toUpper(other.name());
}

Status Attribute::setValueFromString(const std::string& text) {
    const TypeRow& row = typeRow(texts().typeName);
    // Tested before the empty text, so an unknown type is refused even when the value would only
    // be cleared.
    if (row.kind == Kind::Unknown) return Status::notImplemented();
    if (text.empty()) {
        value_ = Payload();
        return Status::completedSuccessfully();
    }
    std::optional<Payload> value = parseValue(row, text);
    // value_ is replaced only after a successful parse, so bad input leaves the old value in
    // place.
    if (!value) return Status::invalidInput();
    value_ = *value;
    return Status::completedSuccessfully();
}

std::string Attribute::toString() const {
    if (value_.size() == 0) return std::string();
    const TypeRow& row = typeRow(texts().typeName);
    const uint8_t* bytes = value_.data();
    switch (row.kind) {
    case Kind::String:
    case Kind::HexValue:
        return Strings::fromBuffer(bytes, value_.size());
    case Kind::Uint8:
    case Kind::Uint16:
    case Kind::Uint32:
    case Kind::Uint64:
    case Kind::Ulong:
    case Kind::Uint128:
        return decimal(readLittleEndian(value_, row.width));
    case Kind::Sint8:
    case Kind::Sint16:
    case Kind::Sint32:
    case Kind::Sint64: {
        // A value shorter than the type is signed at its own length: n picks the highest byte
        // present. FEh alone in a sint32 has n 1 and bits 254, so magnitude is 256 - 254 = 2 and
        // the text is -2.
        size_t n = std::min<size_t>(row.width, value_.size());
        u128 bits = readLittleEndian(value_, n);
        bool negative = (bytes[n - 1] & 0x80) != 0; // sign-extend from the bytes read
        if (!negative) return decimal(bits);
        u128 magnitude = (u128(1) << (8 * n)) - bits;
        return "-" + decimal(magnitude);
    }
    case Kind::Double: {
        if (value_.size() < sizeof(double)) return Strings::toHexString(bytes, unsigned(value_.size()));
        double d;
        std::memcpy(&d, bytes, sizeof d);
        // The stream's default precision is six significant digits, so 3.14159265 prints as
        // 3.14159 and parsing that text need not give back the same value.
        std::ostringstream stream;
        stream << d;
        return stream.str();
    }
    case Kind::Boolean:
        return Strings::toString(bytes[0] == 1);
    case Kind::ListUint64: {
        std::string text;
        text.reserve(value_.size() / 8 * 4);
        // Only whole numbers are read; up to seven bytes left at the end are ignored.
        for (size_t i = 0; i + 8 <= value_.size(); i += 8) {
            if (i > 0) text += ',';
            text += std::to_string(le64(value_, i));
        }
        return text;
    }
    case Kind::VectorOfStrings: {
        // Each NUL ends an item; the NUL that ends the last item starts no empty item after it.
        std::string text(reinterpret_cast<const char*>(bytes), value_.size());
        std::replace(text.begin(), text.end(), '\0', '~');
        // The byte test tells a NUL from a tilde in the text. 61h 00h 62h 00h becomes a~b~ and
        // then a~b; a value without a final NUL keeps its last character.
        if (text.back() == '~' && bytes[value_.size() - 1] == 0) text.pop_back();
        return text;
    }
    case Kind::VectorOfPayloads: {
        std::string text;
        text.reserve(value_.size() * 2);
        size_t i = 0;
        while (i + 4 <= value_.size()) {
            size_t length = le32(value_, i);
            i += 4;
            length = std::min(length, value_.size() - i); // never trust a stored length
            // i has already passed this item's length field, so it is 4 for the first item and
            // larger for each later one, even when the first payload was empty.
            if (i > 4) text += '~';
            Strings::appendHex(text, bytes + i, length);
            i += length;
        }
        return text;
    }
    case Kind::BytePointer:
    case Kind::Unknown:
        break;
    }
    // BytePointer and Unknown values are printed as hex. The size is clamped because a plain cast
    // to unsigned would wrap for a value of 4 GiB or more.
    return Strings::toHexString(bytes, unsigned(std::min<size_t>(value_.size(), std::numeric_limits<unsigned>::max())));
}

} // namespace zelt::core
