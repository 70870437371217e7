#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/SyntaxErrorResult";
constexpr int SYNTAX_ERROR_CODE = 201;
}  // namespace

SyntaxErrorResult::SyntaxErrorResult() : ErrorResult(SYNTAX_ERROR_CODE, std::string(), std::string()) {
    ScopedTrace scope(UNIT, "SyntaxErrorResult", __LINE__);
}

SyntaxErrorResult::SyntaxErrorResult(const std::string& message)
    : ErrorResult(SYNTAX_ERROR_CODE, std::string(), std::string()) {
    text = message;
}

SyntaxErrorResult::~SyntaxErrorResult() = default;

void SyntaxErrorResult::setPotentialCommands(const std::vector<CommandSpec>& commands) {
    ScopedTrace scope(UNIT, "setPotentialCommands", __LINE__);
    potentialCommands = commands;
}

std::vector<CommandSpec> SyntaxErrorResult::getPotentialCommands() const {
    ScopedTrace scope(UNIT, "getPotentialCommands", __LINE__);
    return potentialCommands;
}

std::string SyntaxErrorResult::outputText() const {
    ScopedTrace scope(UNIT, "outputText", __LINE__);
    std::string out = errorText();
    if (!potentialCommands.empty()) {
        out += "\nDid you mean: \n";
        for (const CommandSpec& command : potentialCommands) {
            out += command.asStr();
            out += '\n';
        }
    }
    return out;
}

std::string SyntaxErrorResult::outputXml() const {
    ScopedTrace scope(UNIT, "outputXml", __LINE__);
    return ErrorResult::outputXml();
}

std::string SyntaxErrorResult::outputEsxXml() const {
    ScopedTrace scope(UNIT, "outputEsxXml", __LINE__);
    return ErrorResult::outputEsxXml();
}

std::string SyntaxErrorResult::outputJson() const {
    ScopedTrace scope(UNIT, "outputJson", __LINE__);
    return ErrorResult::outputJson();
}

std::string SyntaxErrorResult::outputCSV() const {
    ScopedTrace scope(UNIT, "outputCSV", __LINE__);
    return ErrorResult::outputCSV();
}

SyntaxErrorMissingValueResult::SyntaxErrorMissingValueResult(TokenType type, const std::string& name) {
    ScopedTrace scope(UNIT, "SyntaxErrorMissingValueResult", __LINE__);
    text = formatString(MISSING_VALUE_FORMAT, toLower(tokenTypeToString(type)).c_str(), name.c_str());
}

SyntaxErrorMissingValueResult::~SyntaxErrorMissingValueResult() = default;

SyntaxErrorUnexpectedValueResult::SyntaxErrorUnexpectedValueResult(TokenType type, const std::string& name) {
    ScopedTrace scope(UNIT, "SyntaxErrorUnexpectedValueResult", __LINE__);
    text = formatString(UNEXPECTED_VALUE_FORMAT, tokenTypeToString(type).c_str(), name.c_str());
}

SyntaxErrorUnexpectedValueResult::~SyntaxErrorUnexpectedValueResult() = default;

SyntaxErrorBadValueResult::SyntaxErrorBadValueResult(TokenType type, const std::string& name,
                                                     const std::string& value) {
    ScopedTrace scope(UNIT, "SyntaxErrorBadValueResult", __LINE__);
    text = formatString(BAD_VALUE_FORMAT, value.c_str(), toLower(tokenTypeToString(type)).c_str(), name.c_str());
}

SyntaxErrorBadValueResult::~SyntaxErrorBadValueResult() = default;

ParseErrorResult::ParseErrorResult() {
    ScopedTrace scope(UNIT, "ParseErrorResult", __LINE__);
    text = "Invalid command.";
}

ParseErrorResult::ParseErrorResult(const Token& token) {
    ScopedTrace scope(UNIT, "ParseErrorResult", __LINE__);
    text = formatString("Invalid command. Error at or around '%s'.", token.text.c_str());
}

ParseErrorResult::~ParseErrorResult() = default;

NoInputErrorResult::NoInputErrorResult() {
    ScopedTrace scope(UNIT, "NoInputErrorResult", __LINE__);
    text = "No Input.";
}

NoInputErrorResult::~NoInputErrorResult() = default;

DuplicateTokenErrorResult::DuplicateTokenErrorResult(const Token& token) {
    ScopedTrace scope(UNIT, "DuplicateTokenErrorResult", __LINE__);
    text = formatString("Duplicate token found. The %s '%s' was found more than once.",
                        tokenTypeToString(token.type).c_str(), token.text.c_str());
}

DuplicateTokenErrorResult::~DuplicateTokenErrorResult() = default;

}  // namespace cli::framework
