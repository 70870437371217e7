/*
 * Pairs a status code with a sentence for the user. The syntax errors share one status and differ
 * mainly in the sentence that their constructors build and store as the value text of
 * SimpleResult. Candidate commands are attached after construction, and of these classes only
 * InvalidCommandStatusResult prints them.
 */
#pragma once

// How a plug-in command ended, under the name "Result", and the syntax errors of the framework
// (status 201), one class per kind of error.

#include <cstdint>
#include <string>

#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/SimpleResult.h"
#include "plugins/plugin.cliframework/Token.h"

namespace plugin::cli {

class StatusResult : public SimpleResult {
public:
    StatusResult(const std::string& message, int32_t status);
    // Takes the name of the status as the message. It is explicit, so a plain number never turns
    // into a result unnoticed.
    explicit StatusResult(int32_t status);
    ~StatusResult() override;

    std::string outputCSV(int32_t level) const override;
    std::string outputJson(int32_t level) const override;
    std::string outputXml(int32_t level) const override;
};

class SyntaxStatusResult : public StatusResult {
public:
    SyntaxStatusResult();
    explicit SyntaxStatusResult(const std::string& message);
    ~SyntaxStatusResult() override;

    // Replaces the whole list with a copy; the copied pointers share the specifications.
    void setPotentialCommands(const CommandSpecList& commands) { potentialCommands = commands; }
    const CommandSpecList& getPotentialCommands() const { return potentialCommands; }

protected:
    // Changes the text only; the status remains STATUS_SYNTAX.
    void setMessage(const std::string& message) { setValueText(message); }

private:
    CommandSpecList potentialCommands;
};

// Sets no message of its own, so its text stays the name of STATUS_SYNTAX.
class NoInputStatusResult : public SyntaxStatusResult {
public:
    NoInputStatusResult();
    ~NoInputStatusResult() override;
};

class InvalidCommandStatusResult : public SyntaxStatusResult {
public:
    InvalidCommandStatusResult();
    explicit InvalidCommandStatusResult(const Token& token);
    ~InvalidCommandStatusResult() override;

    // The status line, then the commands that may have been meant.
    std::string outputText(int32_t level) const override;
};

class DuplicateTokenStatusResult : public SyntaxStatusResult {
public:
    explicit DuplicateTokenStatusResult(const Token& token);
    ~DuplicateTokenStatusResult() override;
};

class BadValueStatusResult : public SyntaxStatusResult {
public:
    // All three parameters are strings, so swapped arguments compile and merely garble the
    // sentence.
    BadValueStatusResult(const std::string& kindWord, const std::string& partName, const std::string& value);
    ~BadValueStatusResult() override;
};

class MissingValueStatusResult : public SyntaxStatusResult {
public:
    MissingValueStatusResult(const std::string& kindWord, const std::string& partName);
    ~MissingValueStatusResult() override;
};

class UnexpectedValueStatusResult : public SyntaxStatusResult {
public:
    UnexpectedValueStatusResult(const std::string& kindWord, const std::string& partName);
    ~UnexpectedValueStatusResult() override;
};

} // namespace plugin::cli
