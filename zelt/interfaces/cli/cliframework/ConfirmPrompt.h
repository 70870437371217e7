#pragma once

// Yes/no confirmation before a destructive drive operation.

#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

class ConfirmPrompt {
public:
    ConfirmPrompt(const std::string& message, const std::string& question, bool flag);

    // Shows the message and "<question> (Y|N): " on standard output and reads
    // the answer from standard input. Returns none when the first character
    // of the answer is Y or y; otherwise, and at end of input or on a read
    // failure, a SimpleResult "Cancelled" with error code 0. An empty line
    // asks again.
    std::unique_ptr<ResultBase> ask() const;
    // The same with the prompt on messageStream(options), so that a machine-readable result
    // stays alone on standard output.
    std::unique_ptr<ResultBase> ask(const std::map<std::string, std::string>& options) const;
    // The same on the given streams.
    std::unique_ptr<ResultBase> ask(std::istream& in, std::ostream& out) const;

    std::string getMessage() const;
    bool getFlag() const;

private:
    std::string message;
    std::string question;
    bool flag;
};

// Where a command writes its prompts and progress lines: standard error when the parsed options
// select a machine-readable form (the result on standard output must be read whole by a standard
// reader), standard output otherwise.
std::ostream& messageStream(const std::map<std::string, std::string>& options);

} // namespace cli::framework
