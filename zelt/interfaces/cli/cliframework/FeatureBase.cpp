#include "zelt/interfaces/cli/cliframework/FeatureBase.h"

#include <cstddef>
#include <string_view>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/Lexer.h"
#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {

const char* const UNIT = "zelt/interfaces/cli/cliframework/FeatureBase";

// The words of a values text such as "text|nvmxml|json": the runs of characters other than
// blank, comma, semicolon and vertical bar.
std::vector<std::string_view> valueWords(std::string_view values) {
    constexpr std::string_view separators = " ,;|";
    std::vector<std::string_view> words;
    std::size_t start = values.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = values.find_first_of(separators, start);
        const std::size_t length = (end == std::string_view::npos ? values.size() : end) - start;
        words.push_back(values.substr(start, length));
        start = values.find_first_not_of(separators, start + length);
    }
    return words;
}

// True when the value is one of the words that the spec's own "-output" option offers;
// otherwise accepted holds those words quoted, as "'a', 'b' or 'c'".
bool isAcceptedOutput(const CommandSpec& spec, const std::string& value, std::string& accepted) {
    const CommandSpecPart* output = nullptr;
    for (const CommandSpecPart& option : spec.options) {
        if (option.name == OPTION_OUTPUT.name) {
            output = &option;
            break;
        }
    }
    if (output == nullptr) {
        return false;
    }
    const std::vector<std::string_view> words = valueWords(output->values);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string word(words[i]);
        if (stringsIEqual(value, word)) {
            return true;
        }
        accepted += '\'';
        accepted += word;
        accepted += '\'';
        if (i + 1 < words.size()) {
            accepted += i + 2 == words.size() ? " or " : ", ";
        }
    }
    return false;
}

} // namespace

bool piecesName(const std::vector<LinePiece>& pieces, std::string_view word, WordKind kind) {
    for (const LinePiece& piece : pieces) {
        if (kind == WordKind::Property && !piece.equalFollows) {
            continue;
        }
        if (kind == WordKind::Dashed ? equalsLoweredDashed(piece.lowered, word) : equalsLowered(piece.lowered, word)) {
            return true;
        }
    }
    return false;
}

FeatureBase::~FeatureBase() = default;

void FeatureBase::getPathsWithoutHelpTexts(std::vector<CommandSpec>& paths) { getPaths(paths); }

bool FeatureBase::mayConcern(const std::vector<LinePiece>&, std::vector<std::string>&) { return true; }

bool FeatureBase::onlyListsCommands() const { return false; }

std::unique_ptr<ResultBase> FeatureBase::validate(const CommandSpec& spec, const ParsedCommand& parsed) {
    CLI_TRACE_SCOPE(UNIT);
    const std::map<std::string, std::string>& options = parsed.options;
    const auto all = options.find(OPTION_ALL.name);
    const auto display = options.find(OPTION_DISPLAY.name);
    const auto help = options.find(OPTION_HELP.name);
    const auto output = options.find(OPTION_OUTPUT.name);

    if (all != options.end() && display != options.end()) {
        return std::make_unique<SyntaxErrorResult>("Options 'all' and 'display' cannot be used together.");
    }
    if (all != options.end() && !all->second.empty()) {
        return std::make_unique<SyntaxErrorUnexpectedValueResult>(TokenType::Option, "all");
    }
    if (display != options.end() && display->second.empty()) {
        return std::make_unique<SyntaxErrorMissingValueResult>(TokenType::Option, "display");
    }
    if (help != options.end() && !help->second.empty()) {
        return std::make_unique<SyntaxErrorUnexpectedValueResult>(TokenType::Option, "help");
    }
    if (output != options.end()) {
        std::string accepted;
        if (!isAcceptedOutput(spec, output->second, accepted)) {
            return std::make_unique<SyntaxErrorResult>(
                formatString("Option '%s' expects %s.", OPTION_OUTPUT.name, accepted.c_str()));
        }
    }
    return nullptr;
}

} // namespace cli::framework
