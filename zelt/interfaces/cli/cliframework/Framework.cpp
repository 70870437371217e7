#include "zelt/interfaces/cli/cliframework/Framework.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"
#include "zelt/interfaces/cli/cliframework/FrameworkInternal.h"
#include "zelt/interfaces/cli/cliframework/HelpFeature.h"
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


} // namespace

// ---- Registry ---------------------------------------------------------------------------

Framework& Framework::getInstance() {
    static Framework instance;
    return instance;
}

// The destructor traces, so the trace log must outlive the framework: it is made first, and
// function-local statics are destroyed in the reverse order of their making.
Framework::Framework() {
    TraceLog::getInstance();
}

Framework::~Framework() {
    clearFeatureList();
}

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

std::vector<CommandEntry> Framework::buildCommands() const {
    CLI_TRACE_SCOPE(UNIT);
    std::vector<CommandEntry> commands;
    std::vector<CommandSpec> paths;
    for (const auto& [name, feature] : features) {
        paths.clear();
        feature->getPaths(paths);
        for (CommandSpec& spec : paths) {
            spec.addOption(OPTION_OUTPUT);
            commands.push_back(CommandEntry{std::move(spec), feature});
        }
    }
    return commands;
}

bool compareCommandNames(const CommandEntry& a, const CommandEntry& b) {
    const std::string& left = a.spec.name;
    const std::string& right = b.spec.name;
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned bytes, so that bytes from 128 up sort after the ASCII ones.
        const auto l = static_cast<unsigned char>(lowerAscii(left[i]));
        const auto r = static_cast<unsigned char>(lowerAscii(right[i]));
        if (l != r) {
            return l < r;
        }
    }
    return left.size() < right.size();
}

bool CommandSpec::hasHelpOption() const {
    for (const CommandSpecPart& option : options) {
        if (option.name == OPTION_HELP.name) {
            return true;
        }
    }
    return false;
}

// ---- Execution --------------------------------------------------------------------------

bool argumentsContainHelp(int argc, const char* const* argv) {
    if (argc <= 0 || argv == nullptr) {
        return false;
    }
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == nullptr) {
            continue;
        }
        const std::string word(argv[i]);
        if (stringsIEqual(word, OPTION_HELP.name) || stringsIEqual(word, OPTION_HELP.shortName)) {
            return true;
        }
    }
    return false;
}

void optionAliases(std::map<std::string, std::string>& table) {
    table.emplace("-a", "-all");
    table.emplace("-d", "-display");
    table.emplace("-w", "-wait");
    table.emplace("-f", "-force");
    table.emplace("-h", "-help");
    table.emplace("-help", "-help");
    table.emplace("-o", "-output");
    table.emplace("-output", "-output");
    table.emplace("-x", "-examine");
}

std::string Framework::tokenArrayToString(int argc, const char* const* argv) {
    CLI_TRACE_SCOPE(UNIT);
    std::string text;
    for (int i = 0; argv != nullptr && i < argc; ++i) {
        if (argv[i] != nullptr) {
            text += argv[i];
        }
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
    CLI_TRACE_SCOPE(UNIT);
    std::map<std::string, std::string> aliases;
    optionAliases(aliases);
    std::vector<Token> tokens = Lexer(commands).tokenize(argc, argv);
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
    CLI_TRACE_SCOPE(UNIT);
    switch (type) {
    case TokenType::Target:
        return &spec.targets;
    case TokenType::Property:
        return &spec.properties;
    case TokenType::Option:
        return &spec.options;
    default:
        return nullptr;
    }
}

void Framework::filterIncompleteCommands(TokenType type, std::vector<CommandEntry>& candidates,
                                         std::vector<CommandSpec>& removed) const {
    CLI_TRACE_SCOPE(UNIT);
    detail::eraseCandidatesFromBack(candidates, removed, [type](CommandEntry& entry) {
        const std::vector<CommandSpecPart>* parts = getCommandPart(type, entry.spec);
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

std::unique_ptr<ResultBase> Framework::execute(const std::vector<std::string>& words) {
    CLI_TRACE_SCOPE(UNIT);
    std::vector<const char*> argv;
    argv.reserve(words.size());
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    return execute(static_cast<int>(argv.size()), argv.data());
}

std::unique_ptr<ResultBase> Framework::execute(int argc, const char* const* argv) {
    CLI_TRACE_SCOPE(UNIT);
    if (argc <= 0 || argv == nullptr) {
        ParsedCommand parsed;
        parsed.verb = VERB_HELP;
        HelpFeature help;
        return help.run(CommandSpec(), parsed);
    }
    detail::traceLine("Executing: ", tokenArrayToString(argc, argv));

    // Everything below is local to this call: a feature's run may execute another line.
    std::vector<CommandEntry> candidates = buildCommands();
    detail::traceLine("Commands to consider: ", candidates.size());
    const std::vector<Token> tokens = tokenize(argc, argv, candidates);
    detail::traceLine("Tokenized input is: ", tokenArrayToString(tokens));

    Parser parser;
    std::unique_ptr<ResultBase> result = parser.parse(tokens, candidates);
    detail::traceLine("Commands left after Parser filtered: ", candidates.size());

    if (dynamic_cast<SyntaxErrorResult*>(result.get()) == nullptr) {
        std::vector<CommandSpec> removed;
        if (argumentsContainHelp(argc, argv)) {
            if (candidates.size() > 1) {
                filterIncompleteCommands(TokenType::Target, candidates, removed);
            } else {
                detail::traceLine("Command filtering check skipped due to help option: ");
            }
        } else {
            if (candidates.size() > 1) {
                std::stable_sort(candidates.begin(), candidates.end(),
                                 [](const CommandEntry& a, const CommandEntry& b) {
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

        if (candidates.size() == 1) {
            const CommandEntry& chosen = candidates.front();
            ParsedCommand parsed = parser.getParsedCommand();
            if (parsed.options.count(OPTION_HELP.name) != 0) {
                HelpFeature help(chosen.spec);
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
        result->setOutputOption(parser.getParsedCommand().options);
    }
    return result;
}

std::unique_ptr<ResultBase> Framework::runCommand(FeatureBase* feature, const CommandSpec& spec,
                                                  ParsedCommand& parsed, const Parser& parser) {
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
