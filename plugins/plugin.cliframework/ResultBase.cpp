#include "plugins/plugin.cliframework/ResultBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <boost/json/parse.hpp>

#include "zelt/core/Escapes.h"
#include "zelt/core/Globals.h"
#include "zelt/features/json/Json.h"
#include "zelt/core/Utf8.h"

namespace plugin::cli {

ResultBase::ResultBase(const std::string& name, const std::string& value, int32_t status)
    : name(name), value(value), status(status), outputType(OUTPUT_TYPE_TEXT) {}

ResultBase::~ResultBase() = default;

std::string ResultBase::output(int32_t level) const {
    switch (outputType) {
    case OUTPUT_TYPE_TEXT:
        return outputText(level);
    case OUTPUT_TYPE_XML:
        return outputXml(level);
    case OUTPUT_TYPE_JSON: {
        if (level != 0) return outputJson(level);
        // A named member is wrapped into an object so that JSON readers accept it; a text that
        // already is a document (an object, an unnamed scalar) is written as it is.
        std::string json = outputJson(0);
        if (!json.empty() && (json[0] == '{' || json[0] == '[')) return json;
        boost::system::error_code error;
        (void)boost::json::parse(json, error);
        if (!error) return json;
        return "{\n" + outputJson(1) + "\n}";
    }
    case OUTPUT_TYPE_CSV:
        return outputCSV(level);
    default:
        return {};
    }
}

std::string statusName(int32_t status) {
    switch (status) {
    case STATUS_SUCCESS:
        return "Success.";
    case STATUS_NO_DEVICE:
        return "No device.";
    case STATUS_FEATURE_FAILED:
        return "Feature failed.";
    case STATUS_SYNTAX:
        return "Issue encounter with command line arguments.";
    case STATUS_OUT_OF_MEMORY:
        return "Out of memory.";
    default:
        return "Unknown.";
    }
}

std::string makeIndent(int32_t level) { return std::string(level > 0 ? 2 * static_cast<size_t>(level) : 0, ' '); }

namespace {

// Length of the next piece, and whether it ended at a line break of the text.
size_t nextPieceLength(const std::string& text, size_t offset, size_t width, bool& atBreak) {
    const size_t remaining = text.size() - offset;
    // Only a line break within width + 1 counts: look no further, so wrapping stays linear.
    const size_t window = std::min(remaining, width + 2);
    const void* lineBreak = std::memchr(text.data() + offset, '\n', window);
    atBreak = false;
    if (lineBreak != nullptr) {
        const size_t position = static_cast<size_t>(static_cast<const char*>(lineBreak) - (text.data() + offset));
        if (position <= width + 1) {
            atBreak = true;
            return position;
        }
    }
    if (remaining <= width) return remaining;
    // The last blank after position 0 among the first width characters.
    for (size_t i = width; i-- > 1;)
        if (text[offset + i] == ' ') return i + 1;
    return width;
}

} // namespace

std::string nextLinePiece(const std::string& text, size_t width) {
    bool atBreak = false;
    return text.substr(0, nextPieceLength(text, 0, width, atBreak));
}

std::string wrapText(const std::string& text, int32_t level, uint32_t width) {
    const std::string indent = makeIndent(level);
    if (width == 0 || width <= indent.size()) return text;
    const size_t available = width - indent.size();
    if (available >= text.size()) return text;
    std::string result;
    result.reserve(text.size() + text.size() / available * (indent.size() + 1) + indent.size() + 1);
    size_t offset = 0;
    while (offset < text.size()) {
        bool atBreak = false;
        size_t length = nextPieceLength(text, offset, available, atBreak);
        result.append(indent).append(text, offset, length).push_back('\n');
        offset += length + (atBreak ? 1 : 0);
    }
    return result;
}

std::string wrapText(const std::string& text, int32_t level) {
    uint32_t width = 0;
    if (!zelt::core::getConsoleWidth(width)) width = 0;
    return wrapText(text, level, width);
}

std::string toXmlElementName(const std::string& text) {
    std::string mapped = text;
    for (char& c : mapped) {
        if (c == ' ') c = '_';
        else if (c == ':' || c == '/') c = '-';
    }
    std::string name;
    zelt::core::utf8::appendXmlName(name, mapped);
    return name;
}

void writeXmlHeader(std::ostream& stream, int32_t level) {
    if (level == 0) stream << "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
}

void writeJsonObjectStart(std::ostream& stream, const std::string& name, int32_t level) {
    if (level == 0) {
        stream << "{\n";
        return;
    }
    std::string quoted;
    text::appendJson(quoted, name);
    stream << makeIndent(level) << '"' << quoted << "\": {\n";
}

namespace text {

void appendXml(std::string& out, const std::string& text, bool attribute) {
    // Inside an attribute only the quote is a reference: blanks go as they are.
    static constexpr zelt::core::escapes::XmlRules attributeRules{true, false, false, false};
    zelt::core::escapes::appendXml(out, text, attribute ? attributeRules : zelt::core::escapes::xmlText);
}

void appendJson(std::string& out, const std::string& text) { zelt::features::Json::appendEscaped(out, text); }

void appendCsv(std::string& out, const std::string& text) {
    const bool quoted = text.find_first_of(",\"\n\r") != std::string::npos;
    if (quoted) out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (c == '"') out.push_back('"');
            out.push_back(c);
            ++i;
            continue;
        }
        // A byte that belongs to no UTF-8 sequence becomes U+FFFD, so that readers decode the text.
        char32_t point = 0;
        const size_t length = zelt::core::utf8::sequenceAt(text, i, point);
        if (length == 0) {
            out.append(zelt::core::utf8::replacement);
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    if (quoted) out.push_back('"');
}

} // namespace text

} // namespace plugin::cli
