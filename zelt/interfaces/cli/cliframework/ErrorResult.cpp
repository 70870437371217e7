#include "zelt/interfaces/cli/cliframework/ErrorResult.h"

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/ErrorResult";
constexpr int OUT_OF_MEMORY_CODE = 2;
constexpr int SYNTAX_ERROR_CODE = 201;
} // namespace

ErrorResult::ErrorResult(int code, const std::string& message, const std::string& context)
    : SimpleResult(message), context(context) {
    CLI_TRACE_SCOPE(UNIT);
    setErrorCode(code);
}

ErrorResult::ErrorResult(const std::string& context) : SimpleResult(std::string()), context(context) {
    CLI_TRACE_SCOPE(UNIT);
    setErrorCode(1);
}

ErrorResult::~ErrorResult() = default;

std::string ErrorResult::getErrorString() const {
    CLI_TRACE_SCOPE(UNIT);
    switch (getErrorCode()) {
    case OUT_OF_MEMORY_CODE:
        return "Out of Memory";
    case SYNTAX_ERROR_CODE:
        return "Syntax Error";
    default:
        return "Error";
    }
}

std::string ErrorResult::errorText() const {
    const std::string classWord = getErrorString();
    TraceLog& log = TraceLog::getInstance();
    log.setMessageLevel(0);
    log.stream << classWord << text << std::endl;
    log.flush();

    std::string out;
    out.reserve(context.size() + classWord.size() + text.size() + 4);
    if (!context.empty()) {
        out += context;
        out += ": ";
    }
    out += classWord;
    out += ": ";
    out += text;
    return out;
}

std::string ErrorResult::outputText() const {
    CLI_TRACE_SCOPE(UNIT);
    return errorText();
}

std::string ErrorResult::outputXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = "<";
    out += ERROR_NAME;
    out += ' ';
    out += ERROR_TYPE_NAME;
    out += "=\"";
    out += std::to_string(getErrorCode());
    out += "\">";
    writers::appendXmlEscaped(out, errorText());
    out += "</";
    out += ERROR_NAME;
    out += ">\n";
    return out;
}

std::string ErrorResult::outputEsxXml() const {
    CLI_TRACE_SCOPE(UNIT);
    return "ERROR: " + outputText();
}

std::string ErrorResult::outputJson() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = "{\n\t\"";
    out += ERROR_NAME;
    out += '_';
    out += ERROR_TYPE_NAME;
    out += "\":";
    out += std::to_string(getErrorCode());
    out += ",\n\t\"";
    out += ERROR_DESCRIPTION_NAME;
    out += "\":\"";
    writers::appendJsonEscaped(out, errorText());
    out += "\"\n}\n";
    return out;
}

std::string ErrorResult::outputCSV() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = ERROR_NAME;
    out += '_';
    out += ERROR_TYPE_NAME;
    out += ',';
    out += std::to_string(getErrorCode());
    out += ",\n";
    out += ERROR_DESCRIPTION_NAME;
    out += ',';
    // Commas stay unquoted by design; only a double quote forces quoting.
    writers::appendCsvField(out, errorText(), false);
    out += ",\n";
    return out;
}

} // namespace cli::framework
