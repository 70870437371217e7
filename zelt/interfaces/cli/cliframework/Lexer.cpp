#include "zelt/interfaces/cli/cliframework/Lexer.h"

#include <cstddef>
#include <utility>

#include "zelt/interfaces/cli/cliframework/FrameworkInternal.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {

const char* const UNIT = "zelt/interfaces/cli/cliframework/Lexer";

// The name as the lexer reads it; made only for a name that a piece matched.
std::string dashed(const std::string& name) { return !name.empty() && name.front() == '-' ? name : "-" + name; }

// Stage 2: cuts the bytes [begin, end) of a word at every comma; empty texts between commas are
// dropped.
void splitAtCommas(const std::string& word, std::size_t wordIndex, std::size_t begin, std::size_t end,
                   std::vector<LexerPiece>& pieces) {
    std::size_t start = begin;
    while (true) {
        std::size_t comma = word.find(',', start);
        if (comma >= end) {
            comma = std::string::npos;
        }
        const std::size_t stop = comma == std::string::npos ? end : comma;
        if (stop > start) {
            pieces.push_back(LexerPiece{wordIndex, start, stop - start});
        }
        if (comma == std::string::npos) {
            return;
        }
        pieces.push_back(LexerPiece{wordIndex, comma, 1});
        start = comma + 1;
    }
}

// Stages 1 and 2 as texts.
std::vector<std::string> pieceTexts(const std::vector<std::string>& words, const std::vector<LexerPiece>& places) {
    std::vector<std::string> pieces;
    pieces.reserve(places.size());
    for (const LexerPiece& place : places) {
        pieces.emplace_back(words[place.word], place.begin, place.length);
    }
    return pieces;
}

enum class Match { None, Found, Abort };

// What stage 3 learns about each token beyond its type: whether an option or target takes a
// value, and whether a verb came after the first one (such a word may still be a value).
struct TokenFacts {
    bool takesValue = false;
    bool laterVerb = false;
};

// Tries one command's verb, targets, options and properties, in this order, on one piece.
Match matchCommand(const CommandSpec& spec, const std::string& piece, const std::string& lowered, bool equalFollows,
                   bool equalBefore, std::string& currentVerb, std::vector<Token>& tokens,
                   std::vector<TokenFacts>& facts) {
    if (equalsLowered(lowered, spec.verb)) {
        if (!currentVerb.empty()) {
            // A verb word after the first verb is a value when it stands as one: after "=", or
            // after an option or target that takes a value (settled in stage 4). Elsewhere it
            // stays a verb, which the parser refuses at this word; the line is never cut.
            tokens.push_back(Token{piece, equalBefore ? TokenType::Unknown : TokenType::Verb});
            facts.push_back(TokenFacts{false, !equalBefore});
            return Match::Found;
        }
        tokens.push_back(Token{spec.verb, TokenType::Verb});
        facts.emplace_back();
        detail::traceLine("Found verb: ", spec.verb);
        currentVerb = spec.verb;
        return Match::Found;
    }
    for (const CommandSpecPart& target : spec.targets) {
        if (!equalsLoweredDashed(lowered, target.name)) {
            continue;
        }
        if (currentVerb.empty()) {
            detail::traceLine("Verb missing before target. Unable to process target");
            return Match::Abort;
        }
        // A target belongs to the commands of the verb already given.
        if (currentVerb == spec.verb) {
            tokens.push_back(Token{dashed(target.name), TokenType::Target});
            facts.push_back(TokenFacts{!target.noValue, false});
            detail::traceLine("Found target: ", tokens.back().text);
            return Match::Found;
        }
    }
    for (const CommandSpecPart& option : spec.options) {
        if (equalsLoweredDashed(lowered, option.name) ||
            (!option.shortName.empty() && equalsLoweredDashed(lowered, option.shortName))) {
            tokens.push_back(Token{dashed(option.name), TokenType::Option});
            facts.push_back(TokenFacts{!option.noValue, false});
            detail::traceLine("Found option: ", tokens.back().text);
            return Match::Found;
        }
    }
    if (currentVerb.empty() || !equalFollows) {
        return Match::None;
    }
    for (const CommandSpecPart& property : spec.properties) {
        if (equalsLowered(lowered, property.name)) {
            tokens.push_back(Token{property.name, TokenType::Property});
            facts.push_back(TokenFacts{true, false});
            detail::traceLine("Found property for set: ", property.name);
            return Match::Found;
        }
    }
    return Match::None;
}

} // namespace

std::vector<LexerPiece> splitIntoPieces(const std::vector<std::string>& words) {
    std::vector<LexerPiece> pieces;
    pieces.reserve(words.size());
    for (std::size_t index = 0; index < words.size(); ++index) {
        const std::string& word = words[index];
        // Stage 1: the first "=" of a word stands alone, then stage 2 cuts each side at commas.
        const std::size_t equal = word.find('=');
        if (equal == std::string::npos) {
            splitAtCommas(word, index, 0, word.size(), pieces);
            continue;
        }
        splitAtCommas(word, index, 0, equal, pieces);
        pieces.push_back(LexerPiece{index, equal, 1});
        splitAtCommas(word, index, equal + 1, word.size(), pieces);
    }
    return pieces;
}

Lexer::Lexer(const std::vector<CommandEntry>& list) : commands(&list) { CLI_TRACE_SCOPE(UNIT); }

Lexer::Lexer(std::vector<CommandEntry>&& list) : owned(std::move(list)), commands(&owned) { CLI_TRACE_SCOPE(UNIT); }

std::vector<Token> Lexer::tokenize(int argc, const char* const* argv) const {
    CLI_TRACE_SCOPE(UNIT);
    std::vector<std::string> words;
    if (argc > 0 && argv != nullptr) {
        words.reserve(static_cast<std::size_t>(argc));
        for (int i = 0; i < argc; ++i) {
            words.emplace_back(argv[i] != nullptr ? argv[i] : "");
        }
    }
    return tokenize(words);
}

std::vector<Token> Lexer::tokenize(const std::vector<std::string>& words) const {
    return tokenize(words, splitIntoPieces(words));
}

std::vector<Token> Lexer::tokenize(const std::vector<std::string>& words, const std::vector<LexerPiece>& places) const {
    CLI_TRACE_SCOPE(UNIT);
    const std::vector<std::string> pieces = pieceTexts(words, places);
    std::vector<Token> tokens;
    tokens.reserve(pieces.size());
    std::vector<TokenFacts> facts;
    facts.reserve(pieces.size());
    std::string currentVerb;

    // Stage 3: classify each piece by the first command part that it names.
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const std::string& piece = pieces[index];
        if (piece == "=") {
            tokens.push_back(Token{piece, TokenType::Equal});
            facts.emplace_back();
            continue;
        }
        if (piece == ",") {
            tokens.push_back(Token{piece, TokenType::Comma});
            facts.emplace_back();
            continue;
        }
        const std::string lowered = toLower(piece);
        const bool equalFollows = index + 1 < pieces.size() && pieces[index + 1] == "=";
        const bool equalBefore = index > 0 && pieces[index - 1] == "=";
        Match match = Match::None;
        for (const CommandEntry& entry : *commands) {
            match = matchCommand(entry.spec, piece, lowered, equalFollows, equalBefore, currentVerb, tokens, facts);
            if (match == Match::Abort) {
                return tokens;
            }
            if (match == Match::Found) {
                break;
            }
        }
        if (match == Match::None) {
            tokens.push_back(Token{piece, TokenType::Unknown});
            facts.emplace_back();
        }
    }

    // Stage 4: an option or target takes the unknown words after it across commas, a property
    // those after its equal sign; an option or target that takes a value also takes a later verb
    // word. A visit only crosses such words and separator tokens, so every token is visited at
    // most once.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        TokenType separator;
        if (tokens[k].type == TokenType::Option || tokens[k].type == TokenType::Target) {
            separator = TokenType::Comma;
        } else if (tokens[k].type == TokenType::Property) {
            separator = TokenType::Equal;
        } else {
            continue;
        }
        for (std::size_t next = k + 1; next < tokens.size(); ++next) {
            if (tokens[next].type == separator) {
                continue;
            }
            const bool verbAsValue = facts[next].laterVerb && facts[k].takesValue;
            if (tokens[next].type != TokenType::Unknown && !verbAsValue) {
                break;
            }
            facts[next].laterVerb = false;
            tokens[next].type = TokenType::Value;
            detail::traceLine("Found ", tokens[k].text, "'s value: ", tokens[next].text);
        }
    }
    // A later verb that no value took stays a verb, which the parser refuses at that word.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (facts[k].laterVerb) {
            detail::traceLine("Multiple verbs provided. Unable to process");
        }
    }
    return tokens;
}

} // namespace cli::framework
