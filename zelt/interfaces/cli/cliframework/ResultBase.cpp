#include "zelt/interfaces/cli/cliframework/ResultBase.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zelt/core/Utf8.h"
#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/ResultBase";
constexpr const char* HEX_DIGITS = "0123456789ABCDEF";

void appendUnicodeEscape(std::string& out, unsigned char byte) {
    out += "\\u00";
    out += HEX_DIGITS[byte >> 4];
    out += HEX_DIGITS[byte & 0x0F];
}
}  // namespace

ResultBase::ResultBase() : errorCode(0), outputType(0) {
    CLI_TRACE_SCOPE(UNIT);
}

ResultBase::~ResultBase() = default;

int ResultBase::getErrorCode() const {
    CLI_TRACE_SCOPE(UNIT);
    return errorCode;
}

void ResultBase::setErrorCode(int code) {
    CLI_TRACE_SCOPE(UNIT);
    errorCode = code;
}

int ResultBase::getOutputType() const {
    CLI_TRACE_SCOPE(UNIT);
    return outputType;
}

void ResultBase::setOutputType(int type) {
    CLI_TRACE_SCOPE(UNIT);
    outputType = type;
}

std::string ResultBase::output() const {
    CLI_TRACE_SCOPE(UNIT);
    switch (static_cast<OutputType>(outputType)) {
        case OutputType::Text: return outputText();
        case OutputType::NvmXml: return outputXml();
        case OutputType::Esx: return outputEsxXml();
        case OutputType::TextTable: return outputTextTable();
        case OutputType::Json: return outputJson();
        case OutputType::Csv: return outputCSV();
        default: return std::string();
    }
}

void ResultBase::setOutputOption(const std::map<std::string, std::string>& options) {
    CLI_TRACE_SCOPE(UNIT);
    OutputType type = OutputType::Text;
    if (outputTypeOfOptions(options, type)) {
        setOutputType(toInt(type));
    }
}

bool outputTypeNamed(const std::string& word, OutputType& type) {
    struct Word {
        const char* text;
        OutputType type;
    };
    static constexpr Word WORDS[] = {{OUTPUT_TYPE_NVMXML, OutputType::NvmXml}, {OUTPUT_TYPE_TEXT, OutputType::Text},
                                     {OUTPUT_TYPE_ESX, OutputType::Esx},       {OUTPUT_TYPE_JSON, OutputType::Json},
                                     {OUTPUT_TYPE_CSV, OutputType::Csv}};
    for (const Word& known : WORDS) {
        if (stringsIEqual(word, known.text)) {
            type = known.type;
            return true;
        }
    }
    return false;
}

bool outputTypeOfOptions(const std::map<std::string, std::string>& options, OutputType& type) {
    const auto found = options.find(OPTION_OUTPUT.name);
    return found != options.end() && outputTypeNamed(found->second, type);
}

bool namesMachineForm(const std::map<std::string, std::string>& options) {
    OutputType type = OutputType::Text;
    return outputTypeOfOptions(options, type) && type != OutputType::Text && type != OutputType::TextTable;
}

std::string ResultBase::outputTextTable() const {
    return outputText();
}

std::string formatString(const char* format, ...) {
    if (format == nullptr) {
        return std::string();
    }
    va_list args;
    va_start(args, format);
    // The measuring pass consumes its own copy, so the second pass still has
    // the whole argument list.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string result;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        if (written >= 0) {
            result.assign(buffer.data());
        }
    }
    va_end(args);
    return result;
}

std::string escapeJson(const std::string& text) {
    std::string out;
    writers::appendJsonEscaped(out, text);
    return out;
}

namespace writers {

void appendJsonEscaped(std::string& out, const std::string& text, bool escapeSlash) {
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // JSON is UTF-8: a well-formed sequence goes as it is, any other byte as the
            // character of its value, so that nothing is lost and every reader accepts it.
            char32_t codePoint;
            const std::size_t length = zelt::core::utf8::sequenceAt(text, i, codePoint);
            if (length == 0) {
                appendUnicodeEscape(out, byte);
            } else {
                out.append(text, i, length);
                i += length - 1;
            }
            continue;
        }
        switch (byte) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/':
                if (escapeSlash) {
                    out += "\\/";
                } else {
                    out += '/';
                }
                break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (byte < 0x20) {
                    appendUnicodeEscape(out, byte);
                } else {
                    out += c;
                }
        }
    }
}

void appendJsonValue(std::string& out, const std::string& value) {
    if (stringIsNumeric(value, false)) {
        out += value;
    } else if (stringsIEqual(value, JSON_TRUE)) {
        out += JSON_TRUE;
    } else if (stringsIEqual(value, JSON_FALSE)) {
        out += JSON_FALSE;
    } else {
        out += '"';
        appendJsonEscaped(out, value);
        out += '"';
    }
}

std::string valueText(const ResultBase* value) {
    return value != nullptr ? value->output() : std::string();
}

void appendJsonProperty(std::string& out, const std::string& lead, const std::string& name, const std::string& value,
                        bool more) {
    out += lead;
    out += '"';
    appendJsonEscaped(out, name, false);
    out += "\":";
    appendJsonValue(out, value);
    if (more) {
        out += ',';
    }
    out += '\n';
}

void appendCsvProperty(std::string& out, const std::string& name, const std::string& value) {
    appendCsvField(out, name, true);
    out += ',';
    appendCsvField(out, value, true);
    out += ",\n";
}

void appendXmlEscaped(std::string& out, const std::string& text, bool attribute) {
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            // What XML 1.0 cannot carry (bytes that are not UTF-8, most control characters)
            // becomes U+FFFD; a well-formed character goes as it is.
            char32_t codePoint;
            const std::size_t length = zelt::core::utf8::sequenceAt(text, i, codePoint);
            if (length != 0 && zelt::core::utf8::isXmlChar(codePoint)) {
                out.append(text, i, length);
                i += length - 1;
            } else {
                out += zelt::core::utf8::replacement;
                if (length != 0) i += length - 1;
            }
            continue;
        }
        if (attribute && (c == '\t' || c == '\n' || c == '\r')) {
            // A reader turns these into blanks inside an attribute unless they are references.
            out += c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;";
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (attribute) {
                    out += "&quot;";
                } else {
                    out += c;
                }
                break;
            default: out += c;
        }
    }
}

char xmlNameChar(char c) {
    switch (c) {
        case '<':
        case '>':
        case '&':
        case '"': return '_';
        default: return c;
    }
}

void appendXmlName(std::string& out, const std::string& name) {
    zelt::core::utf8::appendXmlName(out, name);
}

void appendCsvField(std::string& out, const std::string& text, bool /*quoteOnComma*/) {
    // Every reader splits at a comma and a line feed that stand outside quotes, so each field
    // that holds one of them, or a quote, is quoted.
    const bool quote = text.find_first_of(",\"\n\r") != std::string::npos;
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void appendEsxFragment(std::string& out, const char* fragment, const std::string& argument) {
    const char* place = std::strstr(fragment, "%s");
    if (place == nullptr) {
        out += fragment;
        return;
    }
    out.append(fragment, static_cast<std::size_t>(place - fragment));
    appendXmlEscaped(out, argument, true);
    out += place + 2;
}

}  // namespace writers

}  // namespace cli::framework
