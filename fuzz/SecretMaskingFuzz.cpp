// The debug log's masking over any argument vector (words separated by NUL bytes), with the real
// lexer and parser as the oracle: each text that they take for the PSID occurs fewer times in
// the masked words than in the words given, so its own place was masked.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CLI/Startup.h"
#include "FuzzInput.h"
#include "zelt/interfaces/cli/cliframework/Lexer.h"
#include "zelt/interfaces/cli/cliframework/Parser.h"

namespace {

using namespace cli::framework;

std::vector<CommandEntry> commands() {
    const auto part = [](const char* name) {
        CommandSpecPart p;
        p.name = name;
        return p;
    };
    CommandSpec start(1, "PSIDRevert", "start", "");
    start.addTarget(part("-ssd"));
    start.addTarget(part("-psidrevert"));
    CommandSpec set(2, "Set", "set", "");
    set.addTarget(part("-ssd"));
    set.addProperty(part("PSID"));
    CommandSpec show(3, "Show", "show", "");
    show.addOption(part("-display"));
    return {{start, nullptr}, {set, nullptr}, {show, nullptr}};
}

// Pieces that are the text in any letter case: the parser hands on a part's name in its own case.
size_t occurrences(const std::vector<std::string>& words, const std::string& text) {
    size_t count = 0;
    for (const LexerPiece& piece : splitIntoPieces(words)) {
        count += stringsIEqual(words[piece.word].substr(piece.begin, piece.length), text);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<CommandEntry> list = commands();
    const std::vector<std::string> words = fuzz::words(data, size, 24);
    const std::vector<std::string> masked = cli::maskSecrets(words, list);
    if (masked.size() != words.size()) __builtin_trap();

    std::vector<CommandEntry> candidates = list;
    Parser parser;
    const std::unique_ptr<ResultBase> error = parser.parse(Lexer(list).tokenize(words), candidates);
    const ParsedCommand parsed = parser.getParsedCommand();
    for (const auto* map : {&parsed.options, &parsed.targets, &parsed.properties}) {
        for (const auto& [key, value] : *map) {
            if (!stringsIEqual(key, "-psidrevert") && !stringsIEqual(key, "PSID")) continue;
            for (size_t start = 0; start <= value.size();) {
                size_t comma = value.find(',', start);
                if (comma == std::string::npos) comma = value.size();
                const std::string item = value.substr(start, comma - start);
                start = comma + 1;
                if (item.empty() || item == "****") continue;
                if (occurrences(masked, item) >= occurrences(words, item)) __builtin_trap();
            }
        }
    }
    return 0;
}
