/*
 * Renders one stored text, with an optional detail, in five output forms. Each method builds a
 * fresh string and leaves the members unchanged, so the forms can be asked for in any order and
 * more than once. The markup, JSON and CSV forms pass the text through the shared writers, while
 * the plain form emits it as it is.
 */
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/SimpleResult";
}

SimpleResult::SimpleResult(const std::string& text) : text(text) {}

SimpleResult::SimpleResult(const std::string& text, const std::string& detail) : text(text), detail(detail) {}

SimpleResult::~SimpleResult() = default;

std::string SimpleResult::outputText() const {
    CLI_TRACE_SCOPE(UNIT);
    if (detail.empty()) {
        return text;
    }
    std::string out;
    // The 3 covers the space and the two parentheses: "OK" with detail "done" takes 2 + 4 + 3 = 9
    // characters, "OK (done)".
    out.reserve(text.size() + detail.size() + 3);
    out += text;
    out += " (";
    out += detail;
    out += ')';
    return out;
}

std::string SimpleResult::outputXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out;
    out.reserve(text.size() + 20);
    out += '<';
    out += RESULT_NAME;
    out += '>';
    writers::appendXmlEscaped(out, text);
    out += "</";
    out += RESULT_NAME;
    out += ">\n";
    return out;
}

std::string SimpleResult::outputEsxXml() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = ESX_OUTPUT_BEGIN;
    out += ESX_STRING_BEGIN;
    writers::appendXmlEscaped(out, text);
    out += ESX_STRING_END;
    out += ESX_OUTPUT_END;
    return out;
}

std::string SimpleResult::outputJson() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = "{\n\t\"";
    out += RESULT_NAME;
    out += "\":\"";
    writers::appendJsonEscaped(out, text);
    out += "\"\n}";
    return out;
}

std::string SimpleResult::outputCSV() const {
    CLI_TRACE_SCOPE(UNIT);
    // Works on a copy, since the other forms keep their line breaks. "a\nb" becomes "a b", which
    // keeps the record on one line.
    std::string oneLine = text;
    for (char& c : oneLine) {
        if (c == '\n') {
            c = ' ';
        }
    }
    std::string out = RESULT_NAME;
    out += ',';
    // Commas stay unquoted by design; only a double quote forces quoting.
    writers::appendCsvField(out, oneLine, false);
    out += ",\n";
    return out;
}

} // namespace cli::framework
