/*
 * Builds the errors for command lines that cannot be understood, all under one code, and adds
 * suggested commands to the plain text form. A subclass constructor first runs the default base
 * constructor, which sets the code with empty texts, and then puts its own wording into the
 * inherited text. Suggestions are a separate, optional step: they must be set before outputText is
 * called to appear in it. The other forms are handed on to ErrorResult.
 */
#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {
constexpr const char* UNIT = "zelt/interfaces/cli/cliframework/SyntaxErrorResult";
constexpr int SYNTAX_ERROR_CODE = 201;
} // namespace

// The subclasses below reach this constructor implicitly, so they get the error code here and have
// only the text left to fill in.
SyntaxErrorResult::SyntaxErrorResult() : ErrorResult(SYNTAX_ERROR_CODE, std::string(), std::string()) {
    CLI_TRACE_SCOPE(UNIT);
}

SyntaxErrorResult::SyntaxErrorResult(const std::string& message)
    : ErrorResult(SYNTAX_ERROR_CODE, std::string(), std::string()) {
    // Assigned in the body because text is an inherited member, which this class's initializer
    // list cannot name.
    text = message;
}

SyntaxErrorResult::~SyntaxErrorResult() = default;

void SyntaxErrorResult::setPotentialCommands(const std::vector<CommandSpec>& commands) {
    CLI_TRACE_SCOPE(UNIT);
    // Replaces the whole list: a second call drops the earlier suggestions, and an empty vector
    // removes them.
    potentialCommands = commands;
}

std::vector<CommandSpec> SyntaxErrorResult::getPotentialCommands() const {
    CLI_TRACE_SCOPE(UNIT);
    return potentialCommands;
}

std::string SyntaxErrorResult::outputText() const {
    CLI_TRACE_SCOPE(UNIT);
    std::string out = errorText();
    // Without suggestions the heading is left out too, so the output is the bare error text.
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
    CLI_TRACE_SCOPE(UNIT);
    // The class qualifier is essential here and in the three methods below: an unqualified call
    // would pick this same override and recurse without end.
    return ErrorResult::outputXml();
}

std::string SyntaxErrorResult::outputEsxXml() const {
    CLI_TRACE_SCOPE(UNIT);
    return ErrorResult::outputEsxXml();
}

std::string SyntaxErrorResult::outputJson() const {
    CLI_TRACE_SCOPE(UNIT);
    return ErrorResult::outputJson();
}

std::string SyntaxErrorResult::outputCSV() const {
    CLI_TRACE_SCOPE(UNIT);
    return ErrorResult::outputCSV();
}

SyntaxErrorMissingValueResult::SyntaxErrorMissingValueResult(TokenType type, const std::string& name) {
    CLI_TRACE_SCOPE(UNIT);
    // Temporary strings made in this statement live until it ends, so the c_str() pointers stay
    // valid while formatString reads them.
    text = formatString(MISSING_VALUE_FORMAT, toLower(tokenTypeToString(type)).c_str(), name.c_str());
}

SyntaxErrorMissingValueResult::~SyntaxErrorMissingValueResult() = default;

SyntaxErrorUnexpectedValueResult::SyntaxErrorUnexpectedValueResult(TokenType type, const std::string& name) {
    CLI_TRACE_SCOPE(UNIT);
    // The type word opens the sentence here, so it keeps the casing that tokenTypeToString gives
    // it.
    text = formatString(UNEXPECTED_VALUE_FORMAT, tokenTypeToString(type).c_str(), name.c_str());
}

SyntaxErrorUnexpectedValueResult::~SyntaxErrorUnexpectedValueResult() = default;

SyntaxErrorBadValueResult::SyntaxErrorBadValueResult(TokenType type, const std::string& name,
                                                     const std::string& value) {
    CLI_TRACE_SCOPE(UNIT);
    // The value comes first because the message starts with it, unlike the parameter order of this
    // constructor. All three arguments are C strings, so a swap would still compile.
    text = formatString(BAD_VALUE_FORMAT, value.c_str(), toLower(tokenTypeToString(type)).c_str(), name.c_str());
}

SyntaxErrorBadValueResult::~SyntaxErrorBadValueResult() = default;

ParseErrorResult::ParseErrorResult() {
    CLI_TRACE_SCOPE(UNIT);
    text = "Invalid command.";
}

ParseErrorResult::ParseErrorResult(const Token& token) {
    CLI_TRACE_SCOPE(UNIT);
    text = formatString("Invalid command. Error at or around '%s'.", token.text.c_str());
}

ParseErrorResult::~ParseErrorResult() = default;

NoInputErrorResult::NoInputErrorResult() {
    CLI_TRACE_SCOPE(UNIT);
    text = "No Input.";
}

NoInputErrorResult::~NoInputErrorResult() = default;

DuplicateTokenErrorResult::DuplicateTokenErrorResult(const Token& token) {
    CLI_TRACE_SCOPE(UNIT);
    text = formatString("Duplicate token found. The %s '%s' was found more than once.",
                        tokenTypeToString(token.type).c_str(), token.text.c_str());
}

DuplicateTokenErrorResult::~DuplicateTokenErrorResult() = default;

} // namespace cli::framework
