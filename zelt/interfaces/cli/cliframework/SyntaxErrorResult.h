#pragma once

// Error code 201 for a command line that fits no command, with the commands
// that it might have meant; the text form offers them after "Did you mean".
// The six subclasses fix the wording of the usual faults.

#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"

namespace cli::framework {

class SyntaxErrorResult : public ErrorResult {
public:
    SyntaxErrorResult();
    explicit SyntaxErrorResult(const std::string& message);
    ~SyntaxErrorResult() override;

    void setPotentialCommands(const std::vector<CommandSpec>& commands);
    std::vector<CommandSpec> getPotentialCommands() const;

    // The error text, then "\nDid you mean: \n" and one usage line per
    // potential command. The nvmxml, JSON and CSV forms leave the commands out.
    std::string outputText() const override;
    std::string outputXml() const override;
    std::string outputEsxXml() const override;
    std::string outputJson() const override;
    std::string outputCSV() const override;

private:
    std::vector<CommandSpec> potentialCommands;
};

// "A value is required for the <type> '<name>'." (type word lower-cased)
class SyntaxErrorMissingValueResult : public SyntaxErrorResult {
public:
    SyntaxErrorMissingValueResult(TokenType type, const std::string& name);
    ~SyntaxErrorMissingValueResult() override;
};

// "<Type> '<name>' does not accept a value."
class SyntaxErrorUnexpectedValueResult : public SyntaxErrorResult {
public:
    SyntaxErrorUnexpectedValueResult(TokenType type, const std::string& name);
    ~SyntaxErrorUnexpectedValueResult() override;
};

// "'<value>' is not a valid setting for the <type> '<name>'."
class SyntaxErrorBadValueResult : public SyntaxErrorResult {
public:
    SyntaxErrorBadValueResult(TokenType type, const std::string& name, const std::string& value);
    ~SyntaxErrorBadValueResult() override;
};

// "Invalid command. Error at or around '<token>'." or, without a token, "Invalid command."
class ParseErrorResult : public SyntaxErrorResult {
public:
    ParseErrorResult();
    explicit ParseErrorResult(const Token& token);
    ~ParseErrorResult() override;
};

// "No Input."
class NoInputErrorResult : public SyntaxErrorResult {
public:
    NoInputErrorResult();
    ~NoInputErrorResult() override;
};

// "Duplicate token found. The <Type> '<token>' was found more than once."
class DuplicateTokenErrorResult : public SyntaxErrorResult {
public:
    explicit DuplicateTokenErrorResult(const Token& token);
    ~DuplicateTokenErrorResult() override;
};

} // namespace cli::framework
