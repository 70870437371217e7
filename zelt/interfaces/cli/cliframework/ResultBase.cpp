#include "zelt/interfaces/cli/cliframework/ResultBase.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zelt/core/Escapes.h"
#include "zelt/core/Utf8.h"
#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/ResultBase";
} // namespace

ResultBase::ResultBase() : errorCode(0), outputType(0) { CLI_TRACE_SCOPE(UNIT); }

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
    case OutputType::Text:
        return outputText();
    case OutputType::NvmXml:
        return outputXml();
    case OutputType::Esx:
        return outputEsxXml();
    case OutputType::TextTable:
        return outputTextTable();
    case OutputType::Json:
        return outputJson();
    case OutputType::Csv:
        return outputCSV();
    default:
        return std::string();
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
    static constexpr Word WORDS[] = {{OUTPUT_TYPE_NVMXML, OutputType::NvmXml},
                                     {OUTPUT_TYPE_TEXT, OutputType::Text},
                                     {OUTPUT_TYPE_ESX, OutputType::Esx},
                                     {OUTPUT_TYPE_JSON, OutputType::Json},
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

std::string ResultBase::outputTextTable() const { return outputText(); }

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
    zelt::core::escapes::appendJson(out, text, {escapeSlash, true});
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

std::string valueText(const ResultBase* value) { return value != nullptr ? value->output() : std::string(); }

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
    zelt::core::escapes::appendXml(out, text,
                                   attribute ? zelt::core::escapes::xmlAttribute : zelt::core::escapes::xmlText);
}

char xmlNameChar(char c) {
    switch (c) {
    case '<':
    case '>':
    case '&':
    case '"':
        return '_';
    default:
        return c;
    }
}

void appendXmlName(std::string& out, const std::string& name) { zelt::core::utf8::appendXmlName(out, name); }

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

} // namespace writers

} // namespace cli::framework
