// The debug log's masking over any argument vector (words separated by NUL bytes), with the real
// lexer and parser as the oracle: each text that they take for the PSID occurs fewer times in
// the masked words than in the words given, so its own place was masked. Misspelt names, which no
// parser takes ("-psid", "-psidrevrt", "Psid2"): the value after such a name's "=", or a plain
// word standing right after the name, is masked in its place.
#include <cctype>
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

bool beginsLikeASecret(const std::string& text) {
    const auto begins = [&text](const char* prefix) {
        const size_t length = std::char_traits<char>::length(prefix);
        return text.size() >= length && stringsIEqual(text.substr(0, length), prefix);
    };
    return begins("-psid") || begins("psid");
}

// A word of letters and digits that names no part, verb or separator of the commands.
bool plainValue(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    for (const char* name : {"start", "set", "show", "psid"}) {
        if (stringsIEqual(text, name)) return false;
    }
    return true;
}

void checkMisspeltNames(const std::vector<std::string>& words, const std::vector<std::string>& masked) {
    const std::vector<LexerPiece> given = splitIntoPieces(words);
    const std::vector<LexerPiece> shown = splitIntoPieces(masked);
    if (given.size() != shown.size()) __builtin_trap(); // a mask is one piece in the place of one
    const auto text = [](const std::vector<std::string>& from, const LexerPiece& piece) {
        return from[piece.word].substr(piece.begin, piece.length);
    };
    for (size_t k = 0; k + 1 < given.size(); ++k) {
        if (!beginsLikeASecret(text(words, given[k]))) continue;
        size_t value = k + 1;
        const bool equal = text(words, given[value]) == "=";
        if (equal) {
            if (++value >= given.size()) continue;
            const std::string after = text(words, given[value]);
            if (after == "=" || after == ",") continue;
        } else if (!plainValue(text(words, given[value])) ||
                   (value + 1 < given.size() && text(words, given[value + 1]) == "=")) {
            continue; // a word that a command may take for a part of its own
        }
        if (text(masked, shown[value]) != "****") __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<CommandEntry> list = commands();
    const std::vector<std::string> words = fuzz::words(data, size, 24);
    const std::vector<std::string> masked = cli::maskSecrets(words, list);
    if (masked.size() != words.size()) __builtin_trap();
    checkMisspeltNames(words, masked);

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
