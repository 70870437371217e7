#include "zelt/interfaces/cli/cliframework/Framework.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/FrameworkInternal.h"
#include "zelt/interfaces/cli/cliframework/HelpResult.h"
#include "zelt/interfaces/cli/cliframework/Lexer.h"
#include "zelt/interfaces/cli/cliframework/Parser.h"
#include "zelt/interfaces/cli/cliframework/SyntaxErrorResult.h"
#include "zelt/interfaces/cli/cliframework/TraceLog.h"

namespace cli::framework {

namespace {

const char* const UNIT = "zelt/interfaces/cli/cliframework/Framework";

const char* const MORE_THAN_ONE_COMMAND =
    "The command list had more than one after filtering. This means that there might be more than one "
    "CommandSpec with the same required syntax.";

// Drops the candidates of features that only list their commands when another candidate is left.
void dropListedOnly(std::vector<CommandEntry>& candidates) {
    const auto listedOnly = [](const CommandEntry& entry) { return entry.feature->onlyListsCommands(); };
    if (std::all_of(candidates.begin(), candidates.end(), listedOnly)) {
        return;
    }
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), listedOnly), candidates.end());
}

// The detailed help of the chosen command, run as the command itself would be: the standard
// options are checked first. The help command with "-help" alone still lists: its verb "help"
// takes the listing road, as the help feature's own run does.
class CommandHelp final : public FeatureBase {
public:
    CommandHelp(const CommandSpec& command, const Framework& owner) : spec(command), framework(owner) {}

    std::unique_ptr<ResultBase> run(const CommandSpec&, ParsedCommand& parsed) override {
        if (parsed.verb == VERB_HELP) {
            return listCommands(framework.buildCommands(), parsed, framework.programName);
        }
        return helpOnCommand(spec, framework.programName);
    }
    void getPaths(std::vector<CommandSpec>&) override {}

private:
    const CommandSpec& spec;
    const Framework& framework;
};

} // namespace

// ---- Registry ---------------------------------------------------------------------------

Framework& Framework::getInstance() {
    static Framework instance;
    return instance;
}

// The destructor traces, so the trace log must outlive the framework: it is made first, and
// function-local statics are destroyed in the reverse order of their making.
Framework::Framework() { TraceLog::getInstance(); }

Framework::~Framework() { clearFeatureList(); }

bool Framework::addFeature(const std::string& name, FeatureBase* feature) {
    // A null feature would only fail later, when its commands are collected.
    if (feature == nullptr) {
        return false;
    }
    return features.emplace(name, feature).second;
}

void Framework::removeFeature(const std::string& name) {
    CLI_TRACE_SCOPE(UNIT);
    features.erase(name);
}

void Framework::clearFeatureList() {
    CLI_TRACE_SCOPE(UNIT);
    features.clear();
}

namespace {

// The feature's command specifications, each with the standard "-output" option; `paths` is scratch.
void appendCommands(FeatureBase* feature, std::vector<CommandSpec>& paths, std::vector<CommandEntry>& commands,
                    bool withHelpTexts = true) {
    paths.clear();
    if (withHelpTexts) {
        feature->getPaths(paths);
    } else {
        feature->getPathsWithoutHelpTexts(paths);
    }
    commands.reserve(commands.size() + paths.size());
    for (CommandSpec& spec : paths) {
        CommandSpec::appendPart(spec.options, OPTION_OUTPUT.toPart(withHelpTexts));
        commands.push_back(CommandEntry{std::move(spec), feature});
    }
}

} // namespace

std::vector<CommandEntry> Framework::buildCommands() const {
    CLI_TRACE_SCOPE(UNIT);
    std::vector<CommandEntry> commands;
    std::vector<CommandSpec> paths;
    for (const auto& [name, feature] : features) {
        appendCommands(feature, paths, commands);
    }
    return commands;
}

// ---- Execution --------------------------------------------------------------------------

namespace {

// The words of a program's argument vector; a null word reads as empty.
std::vector<std::string> wordsOf(int argc, const char* const* argv) {
    std::vector<std::string> words;
    if (argc <= 0 || argv == nullptr) {
        return words;
    }
    words.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        words.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return words;
}

} // namespace

bool argumentsContainHelp(int argc, const char* const* argv) { return argumentsContainHelp(wordsOf(argc, argv)); }

bool argumentsContainHelp(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (stringsIEqual(word, OPTION_HELP.name) || stringsIEqual(word, OPTION_HELP.shortName)) {
            return true;
        }
    }
    return false;
}

bool outputTypeInWords(const std::vector<std::string>& words, const std::vector<LexerPiece>& pieces, OutputType& type) {
    // The lexer's pieces, so that "-o json", "-o=json" and "-o = json" read alike.
    const auto text = [&](std::size_t i) {
        return std::string_view(words[pieces[i].word]).substr(pieces[i].begin, pieces[i].length);
    };
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const std::string name(text(i));
        if (!stringsIEqual(name, OPTION_OUTPUT.name) && !stringsIEqual(name, OPTION_OUTPUT.shortName)) {
            continue;
        }
        std::size_t value = i + 1;
        if (text(value) == "=" && value + 1 < pieces.size()) {
            ++value;
        }
        if (outputTypeNamed(std::string(text(value)), type)) {
            return true;
        }
    }
    return false;
}

bool outputTypeInWords(const std::vector<std::string>& words, OutputType& type) {
    return outputTypeInWords(words, splitIntoPieces(words), type);
}

std::string Framework::tokenArrayToString(int argc, const char* const* argv) {
    return tokenArrayToString(wordsOf(argc, argv));
}

std::string Framework::tokenArrayToString(const std::vector<std::string>& words) {
    CLI_TRACE_SCOPE(UNIT);
    std::string text;
    for (const std::string& word : words) {
        text += word;
        text += ' ';
    }
    return text;
}

std::string Framework::tokenArrayToString(const std::vector<Token>& tokens) {
    CLI_TRACE_SCOPE(UNIT);
    std::string text;
    for (const Token& token : tokens) {
        text += token.text;
        text += '[';
        text += tokenTypeToString(token.type);
        text += "] ";
    }
    return text;
}

std::vector<Token> Framework::tokenize(int argc, const char* const* argv,
                                       const std::vector<CommandEntry>& commands) const {
    const std::vector<std::string> words = wordsOf(argc, argv);
    return tokenize(Line{words, splitIntoPieces(words)}, commands);
}

std::vector<Token> Framework::tokenize(const Line& line, const std::vector<CommandEntry>& commands) const {
    CLI_TRACE_SCOPE(UNIT);
    const std::map<std::string, std::string>& aliases = optionAliasTable();
    std::vector<Token> tokens = Lexer(commands).tokenize(line.words, line.pieces);
    for (Token& token : tokens) {
        if (token.type != TokenType::Option) {
            continue;
        }
        const auto alias = aliases.find(token.text);
        if (alias != aliases.end()) {
            token.text = alias->second;
        }
    }
    return tokens;
}

std::vector<CommandSpecPart>* Framework::getCommandPart(TokenType type, CommandSpec& spec) {
    return framework::getCommandPart(type, spec);
}

void Framework::filterIncompleteCommands(TokenType type, std::vector<CommandEntry>& candidates,
                                         std::vector<CommandSpec>& removed) const {
    CLI_TRACE_SCOPE(UNIT);
    detail::eraseCandidatesFromBack(candidates, removed, [type](CommandEntry& entry) {
        const std::vector<CommandSpecPart>* parts = framework::getCommandPart(type, entry.spec);
        if (parts == nullptr) {
            return true;
        }
        for (const CommandSpecPart& part : *parts) {
            if (part.required && !part.given) {
                detail::traceLine(tokenTypeToString(type), " '", part.name, "' required, but not found?");
                return false;
            }
        }
        return true;
    });
}

std::unique_ptr<ResultBase> Framework::execute(int argc, const char* const* argv) {
    return execute(wordsOf(argc, argv));
}

std::unique_ptr<ResultBase> Framework::execute(const std::vector<std::string>& words) {
    CLI_TRACE_SCOPE(UNIT);
    if (words.empty()) {
        return listCommands(buildCommands(), "", "", programName);
    }
    detail::traceLine("Executing: ", tokenArrayToString(words));

    // Everything below is local to this call: a feature's run may execute another line.
    const Line line{words, splitIntoPieces(words)};
    std::vector<CommandEntry> candidates;
    std::vector<CommandSpec> removed;
    Parser parser;
    std::unique_ptr<ResultBase> result;
    if (selectAmongConcerned(line, candidates, parser) == Selection::Retry) {
        candidates = buildCommands();
        parser = Parser();
        result = select(line, candidates, parser, removed);
    }

    if (dynamic_cast<SyntaxErrorResult*>(result.get()) == nullptr) {
        dropListedOnly(candidates);
        if (candidates.size() == 1) {
            const CommandEntry& chosen = candidates.front();
            ParsedCommand parsed = parser.getParsedCommand();
            if (parsed.options.count(OPTION_HELP.name) != 0) {
                CommandHelp help(chosen.spec, *this);
                result = runCommand(&help, chosen.spec, parsed, parser);
            } else {
                result = runCommand(chosen.feature, chosen.spec, parsed, parser);
            }
        } else if (candidates.empty()) {
            std::vector<CommandSpec> potential;
            for (const CommandSpec& spec : removed) {
                if (spec.hasHelpOption()) {
                    potential.push_back(spec);
                }
            }
            auto error = std::make_unique<ParseErrorResult>();
            error->setPotentialCommands(potential);
            result = std::move(error);
        } else {
            if (TraceLog::getInstance().accepts(TraceLog::getInstance().getMessageLevel())) {
                std::string conflicting;
                for (const CommandEntry& entry : candidates) {
                    conflicting += '"';
                    conflicting += entry.spec.asStr();
                    conflicting += "\" ";
                }
                detail::traceLine("The conflicting commands are: ", conflicting);
            }
            result = std::make_unique<ErrorResult>(1, MORE_THAN_ONE_COMMAND, "");
        }
    }

    if (result) {
        // A line refused before its "-output" was parsed still has its error in the form it names.
        OutputType named = OutputType::Text;
        if (dynamic_cast<SyntaxErrorResult*>(result.get()) != nullptr && outputTypeInWords(words, line.pieces, named)) {
            result->setOutputType(toInt(named));
        }
        result->setOutputOption(parser.getParsedCommand().options);
    }
    return result;
}

std::unique_ptr<ResultBase> Framework::select(const Line& line, std::vector<CommandEntry>& candidates, Parser& parser,
                                              std::vector<CommandSpec>& removed) const {
    detail::traceLine("Commands to consider: ", candidates.size());
    const std::vector<Token> tokens = tokenize(line, candidates);
    detail::traceLine("Tokenized input is: ", tokenArrayToString(tokens));

    std::unique_ptr<ResultBase> result = parser.parse(tokens, candidates);
    detail::traceLine("Commands left after Parser filtered: ", candidates.size());
    if (dynamic_cast<SyntaxErrorResult*>(result.get()) != nullptr) {
        return result;
    }
    if (argumentsContainHelp(line.words)) {
        if (candidates.size() > 1) {
            filterIncompleteCommands(TokenType::Target, candidates, removed);
        } else {
            detail::traceLine("Command filtering check skipped due to help option: ");
        }
    } else {
        if (candidates.size() > 1) {
            std::stable_sort(candidates.begin(), candidates.end(), [](const CommandEntry& a, const CommandEntry& b) {
                return compareCommandSpecs(a.spec, b.spec);
            });
        }
        filterIncompleteCommands(TokenType::Target, candidates, removed);
        detail::traceLine("Commands left after checking required targets: ", candidates.size());
        filterIncompleteCommands(TokenType::Property, candidates, removed);
        detail::traceLine("Commands left after checking required properties: ", candidates.size());
        filterIncompleteCommands(TokenType::Option, candidates, removed);
        detail::traceLine("Commands left after checking required options: ", candidates.size());
    }
    return result;
}

// Most lines name one command of one feature, so the command specifications of a feature whose option,
// target and property names the line does not use are left unbuilt when they cannot matter:
// - the lexer compares pieces with words by equality only, so such a feature's command specifications
//   classify no piece, except through a verb; a piece that names a verb, is not followed by "="
//   and has no leading "-" can only be classified as that verb, so the tokens stay the same when
//   a built command specification has the identical verb;
// - the parser drops those command specifications at the verb or, having the verb, at the first target,
//   property or option that narrows the list, since they name none of them; the list of removed
//   commands then matters only when nothing is left, which is not a success;
// so when the built command specifications alone give exactly one command, with no syntax error and, if a
// left-out feature has the line's verb, with a narrowing part, every command specification gives the
// same.
// They are built without help texts, which only a help result reads: a line with the help option
// is not chosen here. Otherwise every command specification is built again in full and the line is
// read over all of them; so it is too while the trace is written, which lists them.
Framework::Selection Framework::selectAmongConcerned(const Line& line, std::vector<CommandEntry>& candidates,
                                                     Parser& parser) const {
    TraceLog& log = TraceLog::getInstance();
    if (line.words.empty() || log.accepts(log.getMessageLevel())) {
        return Selection::Retry;
    }
    const std::vector<std::string>& words = line.words;
    const std::vector<LexerPiece>& places = line.pieces;
    const std::map<std::string, std::string>& aliases = optionAliasTable();
    std::vector<LinePiece> pieces;
    pieces.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const LexerPiece& place = places[i];
        const std::string text = words[place.word].substr(place.begin, place.length);
        if (text == "=" || text == ",") {
            continue;
        }
        const bool equalFollows =
            i + 1 < places.size() && places[i + 1].length == 1 && words[places[i + 1].word][places[i + 1].begin] == '=';
        pieces.push_back(LinePiece{toLower(text), equalFollows});
        // The tokenizer renames an option named such as "-a" to "-all", which the parser then
        // looks for in every command: the full name concerns a feature as much as the word. (The
        // token's text is the option's name, which the piece equals ignoring case.)
        const auto alias = aliases.find(pieces.back().lowered);
        if (alias != aliases.end()) {
            pieces.push_back(LinePiece{alias->second, false});
        }
    }
    // Every command gets the standard "-output" option; a line that names it concerns them all.
    if (pieces.empty() || piecesName(pieces, OPTION_OUTPUT.name, WordKind::Dashed) ||
        piecesName(pieces, OPTION_OUTPUT.shortName, WordKind::Dashed)) {
        return Selection::Retry;
    }

    std::vector<std::string> verbs;
    std::vector<std::string> skippedVerbs;
    std::vector<CommandSpec> paths;
    for (const auto& [name, feature] : features) {
        verbs.clear();
        if (!feature->mayConcern(pieces, verbs)) {
            skippedVerbs.insert(skippedVerbs.end(), verbs.begin(), verbs.end());
            continue;
        }
        // Without help texts: only a help result reads them, and a line that asks for help, like
        // any line that is not chosen cleanly here, is read again over the full command specifications.
        appendCommands(feature, paths, candidates, false);
    }
    for (const std::string& verb : skippedVerbs) {
        const bool built = std::any_of(candidates.begin(), candidates.end(),
                                       [&verb](const CommandEntry& entry) { return entry.spec.verb == verb; });
        const bool plain = !verb.empty() && verb.front() != '-' &&
                           std::none_of(pieces.begin(), pieces.end(), [&verb](const LinePiece& piece) {
                               return piece.equalFollows && equalsLowered(piece.lowered, verb);
                           });
        if (!built || !plain) {
            candidates.clear();
            return Selection::Retry;
        }
    }

    std::vector<CommandSpec> removed;
    const std::unique_ptr<ResultBase> result = select(line, candidates, parser, removed);
    const ParsedCommand parsed = parser.getParsedCommand();
    // A left-out command of another verb went at the verb; one of the line's verb needs a part
    // that narrows the list.
    const bool verbLeftOut = std::any_of(skippedVerbs.begin(), skippedVerbs.end(), [&parsed](const std::string& verb) {
        return stringsIEqual(verb, parsed.verb);
    });
    const bool narrowed = !verbLeftOut || !parsed.targets.empty() || !parsed.properties.empty() ||
                          std::any_of(parsed.options.begin(), parsed.options.end(), [](const auto& option) {
                              return option.first != OPTION_HELP.name && option.first != OPTION_OUTPUT.name;
                          });
    if (result == nullptr && candidates.size() == 1 && narrowed && parsed.options.count(OPTION_HELP.name) == 0) {
        return Selection::Chosen;
    }
    candidates.clear();
    return Selection::Retry;
}

std::unique_ptr<ResultBase> Framework::runCommand(FeatureBase* feature, const CommandSpec& spec, ParsedCommand& parsed,
                                                  const Parser& parser) {
    detail::traceLine("Executing: ", spec.asStr());
    std::unique_ptr<ResultBase> result = feature->validate(spec, parsed);
    if (result) {
        return result;
    }
    result = parser.checkValues(spec);
    if (result) {
        return result;
    }
    return feature->run(spec, parsed);
}

} // namespace cli::framework
