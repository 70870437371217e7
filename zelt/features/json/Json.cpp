#include "zelt/features/json/Json.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include <boost/json/parse.hpp>

#include "zelt/core/Escapes.h"
#include "zelt/core/File.h"
#include "zelt/core/Memory.h"
#include "zelt/core/Strings.h"
#include "zelt/core/Utf8.h"

namespace zelt::features {

namespace {

uint64_t littleEndian(const uint8_t* data, uint32_t length) {
    uint64_t value = 0;
    if (length > 0) zelt::core::memCopy(&value, sizeof value, data, length);
    // memCopy keeps memory order; on a big-endian host the bytes would need turning.
    static_assert(std::endian::native == std::endian::little);
    return value;
}

boost::json::parse_options parseOptions() {
    boost::json::parse_options options;
    options.max_depth = 32;
    options.allow_comments = false;
    options.allow_trailing_commas = false;
    options.allow_invalid_utf8 = false;
    return options;
}

boost::json::value parseText(const std::string& text) {
    return boost::json::parse(text, boost::json::storage_ptr(), parseOptions());
}

std::string upToNul(boost::json::string_view text) {
    const auto end = text.find('\0');
    return std::string(text.substr(0, end));
}

} // namespace

Json::Json() = default;

Json::Json(const std::string& text) { parse(text, *this); }

Json::Json(const uint8_t* data, uint32_t length) {
    if (length <= 8) {
        setUInt64(littleEndian(data, length));
        return;
    }
    bool allZero = true;
    for (uint32_t i = 0; i < length && allZero; ++i) allZero = data[i] == 0;
    if (allZero) {
        setInt64(0);
        return;
    }
    std::vector<uint8_t> reversed(data, data + length);
    zelt::core::reverseBytes(reversed.data(), reversed.size());
    std::string text = "0x";
    zelt::core::Strings::appendHex(text, reversed.data(), reversed.size());
    setString(text);
}

Json::Json(const uint8_t* data, uint32_t length, bool isSigned) {
    if (length > 8) throw std::runtime_error("Specified buffer size larger than size of UINT_64 type");
    const uint64_t value = littleEndian(data, length);
    const int bits = length == 1 ? 8 : length == 2 ? 16 : (length == 3 || length == 4) ? 32 : 64;
    if (!isSigned) {
        if (bits == 8) setUInt8(static_cast<uint8_t>(value));
        else if (bits == 16) setUInt16(static_cast<uint16_t>(value));
        else if (bits == 32) setUInt32(static_cast<uint32_t>(value));
        else setUInt64(value);
        return;
    }
    if (bits == 8) setInt8(static_cast<int8_t>(value));
    else if (bits == 16) setInt16(static_cast<int16_t>(value));
    else if (bits == 32) setInt32(static_cast<int32_t>(value));
    else setInt64(static_cast<int64_t>(value));
}

Json::~Json() = default;

void Json::setString(const std::string& value) { textValue = value, kind = TEXT; }
void Json::setInt64(int64_t value) { signedValue = value, kind = SIGNED; }
void Json::setInt32(int32_t value) { setInt64(value); }
void Json::setInt16(int16_t value) { setInt64(value); }
void Json::setInt8(int8_t value) { setInt64(value); }
void Json::setUInt64(uint64_t value) { unsignedValue = value, kind = UNSIGNED; }
void Json::setUInt32(uint32_t value) { setUInt64(value); }
void Json::setUInt16(uint16_t value) { setUInt64(value); }
void Json::setUInt8(uint8_t value) { setUInt64(value); }
void Json::setDouble(double value) { doubleValue = value, kind = DOUBLE; }

Json& Json::getChild(const std::string& childName) {
    for (const auto& child : children)
        if (child->name == childName) return *child;
    auto child = std::make_shared<Json>();
    child->name = childName;
    return append(std::move(child));
}

bool Json::hasChild(const std::string& childName) const {
    for (const auto& child : children)
        if (child->name == childName) return true;
    return false;
}

Json& Json::append(std::shared_ptr<Json> child) {
    children.push_back(std::move(child));
    return *children.back();
}

void Json::copyFrom(const Json& other) {
    if (&other == this) return;
    if (other.kind == OBJECT || other.kind == ARRAY) {
        // Reserved first: other may share children with this node.
        children.reserve(children.size() + other.children.size());
        const size_t count = other.children.size();
        for (size_t i = 0; i < count; ++i) children.push_back(other.children[i]);
    } else {
        textValue = other.textValue;
        unsignedValue = other.unsignedValue;
        signedValue = other.signedValue;
        doubleValue = other.doubleValue;
    }
    kind = other.kind;
}

void Json::appendString(const std::string& value) {
    append(std::make_shared<Json>()).setString(value);
    kind = ARRAY;
}
void Json::appendStrings(const std::vector<std::string>& values) {
    for (const auto& value : values) append(std::make_shared<Json>()).setString(value);
    kind = ARRAY;
}
void Json::appendInt64(int64_t value) {
    append(std::make_shared<Json>()).setInt64(value);
    kind = ARRAY;
}
void Json::appendInt32(int32_t value) { appendInt64(value); }
void Json::appendInt16(int16_t value) { appendInt64(value); }
void Json::appendInt8(int8_t value) { appendInt64(value); }
void Json::appendUInt64(uint64_t value) {
    append(std::make_shared<Json>()).setUInt64(value);
    kind = ARRAY;
}
void Json::appendUInt32(uint32_t value) { appendUInt64(value); }
void Json::appendUInt16(uint16_t value) { appendUInt64(value); }
void Json::appendUInt8(uint8_t value) { appendUInt64(value); }
void Json::appendDouble(double value) {
    append(std::make_shared<Json>()).setDouble(value);
    kind = ARRAY;
}
void Json::appendNode(const Json& other) {
    auto node = std::make_shared<Json>();
    node->name = other.name;
    node->copyFrom(other);
    append(std::move(node));
    kind = ARRAY;
}

void Json::appendEscaped(std::string& out, const std::string& text) { zelt::core::escapes::appendJson(out, text); }

std::string Json::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

void Json::writeValue(std::ostream& stream) const {
    switch (kind) {
    case UNSIGNED:
        stream << unsignedValue;
        break;
    case SIGNED:
        stream << signedValue;
        break;
    case DOUBLE:
        // The stream would write nan or inf, which no JSON reader accepts.
        if (std::isfinite(doubleValue)) stream << doubleValue;
        else stream << "null";
        break;
    case TEXT:
        stream << '"' << escape(textValue) << '"';
        break;
    default:
        break;
    }
}

void Json::toString(std::ostream& stream, int32_t depth) const { write(stream, depth, false); }

void Json::write(std::ostream& stream, int32_t depth, bool member) const {
    // The text grows in one string and goes to the stream once: a tree of a help result has
    // thousands of nodes, and every insertion into a stream costs a call through its buffer.
    std::string out;
    const bool plainIntegers =
        (stream.flags() & (std::ios_base::basefield | std::ios_base::showpos)) == std::ios_base::dec &&
        stream.width() == 0;
    appendText(out, stream, plainIntegers, depth, member);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

void Json::appendText(std::string& out, std::ostream& stream, bool plainIntegers, int32_t depth, bool member) const {
    const size_t indent = depth > 0 ? 2 * static_cast<size_t>(depth) : 0;
    out.append(indent, ' ');
    // A member of an object keeps an empty name too: without one the object would not be JSON.
    if (!name.empty() || member) {
        out.push_back('"');
        appendEscaped(out, name);
        out.append("\": ");
    }
    if (kind != ARRAY && kind != OBJECT && children.empty()) {
        char digits[24];
        if (kind == TEXT) {
            out.push_back('"');
            appendEscaped(out, textValue);
            out.push_back('"');
        } else if ((kind == UNSIGNED || kind == SIGNED) && plainIntegers) {
            const auto end = kind == UNSIGNED ? std::to_chars(digits, digits + sizeof digits, unsignedValue).ptr
                                              : std::to_chars(digits, digits + sizeof digits, signedValue).ptr;
            out.append(digits, end);
        } else {
            // Doubles (and integers on a stream with its own number format) as the stream
            // writes them, so that its precision and flags still hold.
            stream.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
            writeValue(stream);
        }
        return;
    }
    const bool array = kind == ARRAY;
    out.push_back(array ? '[' : '{');
    bool first = true;
    for (const auto& child : children) {
        if (!first) out.push_back(',');
        first = false;
        out.push_back('\n');
        child->appendText(out, stream, plainIntegers, depth + 1, !array);
    }
    out.push_back('\n');
    out.append(indent, ' ');
    out.push_back(array ? ']' : '}');
}

std::string Json::toString() const {
    std::ostringstream stream;
    toString(stream, 0);
    return stream.str();
}

std::ostream& operator<<(std::ostream& stream, const Json& node) {
    node.toString(stream, 0);
    return stream;
}

void Json::mergeMembers(const boost::json::object& object, Json& target) {
    // The first child of each name, indexed while the merge runs: the same child getChild finds.
    std::unordered_map<std::string, Json*> firstByName;
    firstByName.reserve(target.children.size() + object.size());
    for (const auto& child : target.children) firstByName.emplace(child->name, child.get());
    for (const auto& member : object) {
        const Json converted = fromValue(member.value());
        std::string key = upToNul(member.key());
        auto found = firstByName.find(key);
        Json* child;
        if (found != firstByName.end()) {
            child = found->second;
        } else {
            auto node = std::make_shared<Json>();
            node->name = key;
            child = &target.append(std::move(node));
            firstByName.emplace(std::move(key), child);
        }
        child->copyFrom(converted);
    }
}

Json Json::fromValue(const boost::json::value& value) {
    Json node;
    switch (value.kind()) {
    case boost::json::kind::null:
        throw std::runtime_error("Unrecgnized JSON value.");
    case boost::json::kind::bool_:
        node.setInt64(value.get_bool() ? 1 : 0);
        break;
    case boost::json::kind::int64:
        node.setInt64(value.get_int64());
        break;
    case boost::json::kind::uint64:
        node.setUInt64(value.get_uint64());
        break;
    case boost::json::kind::double_:
        node.setDouble(value.get_double());
        break;
    case boost::json::kind::string:
        node.setString(upToNul(value.get_string()));
        break;
    case boost::json::kind::array:
        node.kind = ARRAY;
        node.children.reserve(value.get_array().size());
        for (const auto& element : value.get_array()) {
            const Json converted = fromValue(element);
            auto child = std::make_shared<Json>();
            child->copyFrom(converted);
            node.children.push_back(std::move(child));
        }
        break;
    case boost::json::kind::object:
        node.kind = OBJECT;
        mergeMembers(value.get_object(), node);
        break;
    }
    return node;
}

bool Json::parse(const std::string& text, Json& target) {
    const boost::json::value value = parseText(text);
    if (!value.is_object()) return false;
    mergeMembers(value.get_object(), target);
    return true;
}

bool Json::parseFile(const std::string& path, Json& target) { return parse(zelt::core::File::readText(path), target); }

bool Json::loadFile(const std::string& path) {
    try {
        return parseFile(path, *this);
    } catch (...) {
        return false;
    }
}

bool readJsonFile(boost::json::value& value, const std::string& path) {
    try {
        boost::json::value parsed = parseText(zelt::core::File::readText(path));
        value = std::move(parsed);
        return value.is_object();
    } catch (...) {
        return false;
    }
}

bool jsonHasKey(const boost::json::value& value, const std::string& key) {
    return value.is_object() && value.get_object().contains(key);
}

} // namespace zelt::features
