#include "zelt/interfaces/cli/cliframework/ConfirmPrompt.h"

#include <iostream>
#include <limits>

#include "zelt/interfaces/cli/cliframework/ResultBase.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace cli::framework {

namespace {
constexpr const char* CHOICES = " (Y|N): ";
constexpr const char* CANCELLED = "Cancelled";
// The longest rest of an answer line that is discarded.
constexpr std::streamsize MAX_DISCARD = std::numeric_limits<int>::max();
} // namespace

ConfirmPrompt::ConfirmPrompt(const std::string& message, const std::string& question, bool flag)
    : message(message), question(question), flag(flag) {}

std::unique_ptr<ResultBase> ConfirmPrompt::ask() const { return ask(std::cin, std::cout); }

std::unique_ptr<ResultBase> ConfirmPrompt::ask(const std::map<std::string, std::string>& options) const {
    return ask(std::cin, messageStream(options));
}

std::unique_ptr<ResultBase> ConfirmPrompt::ask(std::istream& in, std::ostream& out) const {
    int answer = 'n';
    do {
        out << message << std::endl;
        // The question must be on the terminal before the program waits.
        out << question << CHOICES << std::flush;
        answer = in.get();
        if (answer == std::istream::traits_type::eof() || !in) {
            return std::make_unique<SimpleResult>(CANCELLED);
        }
    } while (answer == '\n');

    in.clear();
    in.ignore(MAX_DISCARD, '\n');

    if (answer == 'Y' || answer == 'y') {
        return nullptr;
    }
    return std::make_unique<SimpleResult>(CANCELLED);
}

std::string ConfirmPrompt::getMessage() const { return message; }

bool ConfirmPrompt::getFlag() const { return flag; }

std::ostream& messageStream(const std::map<std::string, std::string>& options) {
    return namesMachineForm(options) ? std::cerr : std::cout;
}

} // namespace cli::framework
