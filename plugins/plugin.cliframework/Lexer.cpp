#include "plugins/plugin.cliframework/Lexer.h"

#include "zelt/core/Strings.h"

namespace plugin::cli {

namespace {

const std::string COMMA = ",";
const std::string EQUAL = "=";
const char DASH = '-';

// Value or Property from a part named by the previous word; nothing when the part decides nothing.
bool decideByPart(const CommandSpecPart* part, bool namesProperty, TokenType& result) {
    if (part == nullptr) return false;
    if (part->isValueRequired()) {
        result = Value;
        return true;
    }
    if (!part->acceptsValue() || namesProperty) {
        result = Property;
        return true;
    }
    return false;
}

} // namespace

TokenType Lexer::classifyWord(const TokenList& tokens, const std::string& word, const CommandSpecList& specs,
                              bool& propertiesStarted) {
    const Token& previous = tokens.back();
    if (previous.getType() == Equal) return Value;
    const std::string& previousText = previous.textRef();
    TokenType result = Value;
    bool decided = false;
    for (const auto& spec : specs) {
        const bool namesProperty = spec->hasProperty(word);
        if (propertiesStarted) {
            if (namesProperty) {
                result = Property;
                decided = true;
                break;
            }
            continue;
        }
        if (decideByPart(spec->getOption(previousText).get(), namesProperty, result) ||
            decideByPart(spec->getTarget(previousText).get(), namesProperty, result)) {
            decided = true;
            break;
        }
        if (namesProperty) {
            result = Property;
            decided = true;
            break;
        }
    }
    if (!decided) result = Value;
    if (result == Property) propertiesStarted = true;
    return result;
}

TokenList Lexer::tokenize(const std::vector<std::string>& words, const CommandSpecList& specs) {
    TokenList tokens;
    if (words.empty()) return tokens;
    tokens.reserve(words.size() * 2);
    bool propertiesStarted = false;
    bool targetSeen = false;
    tokens.emplace_back(words[0], Verb);
    for (size_t w = 1; w < words.size(); ++w) {
        const std::string& word = words[w];
        // 1: a lone comma.
        if (word == COMMA) {
            tokens.emplace_back(COMMA, Comma);
            continue;
        }
        // 2: after a comma the word continues the list, with the kind of the item before it.
        if (tokens.back().getType() == Comma) {
            tokens.emplace_back(word, tokens[tokens.size() - 2].getType());
            continue;
        }
        // 3: a lone "=" names the value before it a property.
        if (word == EQUAL) {
            if (tokens.back().getType() == Value) tokens.back().setType(Property);
            tokens.emplace_back(EQUAL, Equal);
            propertiesStarted = true;
            continue;
        }
        // 4: options come before targets; after the first target every dash word is a target.
        if (!word.empty() && word[0] == DASH) {
            if (!targetSeen && anyHasOption(specs, word)) {
                tokens.emplace_back(word, Option);
            } else {
                tokens.emplace_back(word, Target);
                targetSeen = true;
            }
            continue;
        }
        // 5: a list inside one word.
        if (word.find(',') != std::string::npos) {
            const TokenType kind = classifyWord(tokens, word, specs, propertiesStarted);
            if (word.front() == ',') tokens.emplace_back(COMMA, Comma);
            size_t start = 0;
            while (true) {
                const size_t end = word.find(',', start);
                if (end == std::string::npos) {
                    tokens.emplace_back(word.substr(start), kind);
                    break;
                }
                tokens.emplace_back(word.substr(start, end - start), kind);
                tokens.emplace_back(COMMA, Comma);
                start = end + 1;
            }
            if (word.back() == ',') tokens.emplace_back(COMMA, Comma);
            continue;
        }
        // 6: Name=value, cut at the first "=" only so that a value holding "=" is kept whole.
        const size_t equal = word.find('=');
        if (equal != std::string::npos) {
            tokens.emplace_back(word.substr(0, equal), Property);
            tokens.emplace_back(EQUAL, Equal);
            tokens.emplace_back(word.substr(equal + 1), Value);
            propertiesStarted = true;
            continue;
        }
        // 7: a plain word.
        const TokenType kind = classifyWord(tokens, word, specs, propertiesStarted);
        tokens.emplace_back(word, kind);
    }
    return tokens;
}

} // namespace plugin::cli
