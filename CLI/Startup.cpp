#include "CLI/Startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "CLI/ZeltInterface.h"
#include "CLI/cli.system/Configuration.h"
#include "zelt/core/Strings.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"
#include "zelt/interfaces/cli/cliframework/Lexer.h"

namespace cli {

namespace {

constexpr const char* kMask = "****";

// The names of -psidrevert and PSID, and every misspelling that begins like them ("-psid",
// "-psidrevrt", "Psid2"): such a line is refused, but its words are logged all the same.
bool isSecretName(std::string_view name) {
    using zelt::core::Strings;
    return Strings::startsWith(std::string(name), "-psid", true) ||
           Strings::startsWith(std::string(name), "psid", true);
}

} // namespace

system::ConfigurationError configureLogging() {
    ZeltInterface::getInstance();
    return system::startLogging();
}

std::string logOffNotice(const system::ConfigurationError& refusal) {
    return "The debug log is off: " + refusal.message.substr(0, refusal.message.find('\n'));
}

std::vector<std::string> maskSecrets(const std::vector<std::string>& words) {
    return maskSecrets(words, framework::Framework::getInstance().buildCommands());
}

std::vector<std::string> maskSecrets(const std::vector<std::string>& words,
                                     const std::vector<framework::CommandEntry>& commands) {
    using framework::TokenType;
    // The tool's own lexer tells which pieces are values. The secret names are added as an option
    // and a property of a command that no word selects, so they are recognised whichever features
    // are registered; the registered commands come first and keep their own meaning.
    std::vector<framework::CommandEntry> list = commands;
    framework::CommandEntry names;
    names.spec.verb.clear();
    framework::CommandSpecPart option;
    option.name = "-psidrevert";
    names.spec.options.push_back(option);
    framework::CommandSpecPart property;
    property.name = "PSID";
    names.spec.properties.push_back(property);
    list.push_back(names);

    const std::vector<framework::LexerPiece> pieces = framework::splitIntoPieces(words);
    const std::vector<framework::Token> tokens = framework::Lexer(list).tokenize(words, pieces);
    const auto text = [&](size_t i) {
        return std::string_view(words[pieces[i].word]).substr(pieces[i].begin, pieces[i].length);
    };
    const auto isSeparator = [&](size_t i) { return text(i) == "=" || text(i) == ","; };
    // A piece the lexer never classified (it stopped early) counts as a value.
    const auto typeOf = [&](size_t i) { return i < tokens.size() ? tokens[i].type : TokenType::Unknown; };

    std::vector<bool> masked(pieces.size(), false);
    const bool cutShort = tokens.size() < pieces.size();
    bool afterSecret = false;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (afterSecret && cutShort && !isSeparator(k)) {
            masked[k] = true; // in doubt, every word after the secret's name
            continue;
        }
        if (!isSecretName(text(k))) continue;
        afterSecret = true;
        size_t next = k + 1;
        // "name = value": the parser takes whatever stands after the equal sign.
        if (next < pieces.size() && text(next) == "=") {
            ++next;
            if (next < pieces.size() && !isSeparator(next)) masked[next++] = true;
        }
        // Then the values the lexer gives the name, across commas and equal signs; after a comma the
        // parser also takes a property's name for one more item of a list.
        bool commaBefore = false;
        for (; next < pieces.size(); ++next) {
            if (isSeparator(next)) {
                commaBefore = text(next) == ",";
                continue;
            }
            const TokenType type = typeOf(next);
            const bool listItem = commaBefore && type == TokenType::Property;
            if (type != TokenType::Value && type != TokenType::Unknown && !listItem) break;
            masked[next] = true;
            commaBefore = false;
        }
    }

    std::vector<std::string> result(words.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (masked[i]) {
            result[pieces[i].word] += kMask;
        } else {
            result[pieces[i].word] += text(i);
        }
    }
    return result;
}

void openMissingStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is taken, which is this one: the lower ones are open by now.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

std::unique_ptr<framework::ResultBase>
runGuarded(const std::function<std::unique_ptr<framework::ResultBase>()>& execute,
           const std::vector<std::string>& words) {
    std::unique_ptr<framework::ResultBase> error;
    try {
        return execute();
    } catch (const std::bad_alloc&) {
        error = std::make_unique<framework::ErrorResult>(2, "Out of memory.", "");
    } catch (const std::exception& e) {
        error = std::make_unique<framework::ErrorResult>(1, e.what(), "");
    } catch (...) {
        error = std::make_unique<framework::ErrorResult>(
            1, "Unhandled exception. Contact Korvanta for further troubleshooting", "");
    }
    framework::OutputType named = framework::OutputType::Text;
    if (framework::outputTypeInWords(words, named)) error->setOutputType(framework::toInt(named));
    return error;
}

int exitStatus(int code) {
    if (code != 0 && (code & 0xFF) == 0) return 1;
    return code;
}

} // namespace cli
