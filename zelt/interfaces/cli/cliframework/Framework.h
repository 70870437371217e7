#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CommandEntry.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/FeatureBase.h"
#include "zelt/interfaces/cli/cliframework/Lexer.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

class Parser;

// True when one word, taken whole, is "-help" or "-h" in any letter case.
bool argumentsContainHelp(int argc, const char* const* argv);
bool argumentsContainHelp(const std::vector<std::string>& words);

// The form that the words name with "-output" or "-o" (any letter case, the value after a blank or
// "="), read from the words and their lexer pieces alone, for a line that does not parse: false
// when none names a known form.
bool outputTypeInWords(const std::vector<std::string>& words, const std::vector<LexerPiece>& pieces, OutputType& type);
// The same for words not yet cut into pieces (an error met before the line is run).
bool outputTypeInWords(const std::vector<std::string>& words, OutputType& type);

// The registry of features and the engine that turns one command line into one result.
// One instance per process; features register from their units' static initialisers.
class Framework {
public:
    static Framework& getInstance();

    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // False, changing nothing, when the name is taken (or the feature is null).
    bool addFeature(const std::string& name, FeatureBase* feature);
    void removeFeature(const std::string& name);
    void clearFeatureList();

    // Every registered feature's command specifications, each with the standard "-output" option.
    std::vector<CommandEntry> buildCommands() const;

    // Runs one command line given without the program name. The caller owns the result; it is
    // empty only when the chosen feature returned none. Re-entrant from a feature's run. The
    // words are cut into pieces once; every reading of the line below takes those pieces.
    std::unique_ptr<ResultBase> execute(const std::vector<std::string>& words);
    // The same with the words as a program gets them (a null word reads as empty).
    std::unique_ptr<ResultBase> execute(int argc, const char* const* argv);

    std::vector<Token> tokenize(int argc, const char* const* argv, const std::vector<CommandEntry>& commands) const;
    void filterIncompleteCommands(TokenType type, std::vector<CommandEntry>& candidates,
                                  std::vector<CommandSpec>& removed) const;
    // The free getCommandPart (CommandEntry.h).
    static std::vector<CommandSpecPart>* getCommandPart(TokenType type, CommandSpec& spec);
    static std::string tokenArrayToString(int argc, const char* const* argv);
    static std::string tokenArrayToString(const std::vector<std::string>& words);
    static std::string tokenArrayToString(const std::vector<Token>& tokens);

    // The name the program was invoked under; main sets it, the help usage line prints it.
    std::string programName;

private:
    Framework();
    ~Framework();

    // One command line: its words and their pieces (splitIntoPieces), cut once per execution.
    struct Line {
        const std::vector<std::string>& words;
        std::vector<LexerPiece> pieces;
    };
    std::vector<Token> tokenize(const Line& line, const std::vector<CommandEntry>& commands) const;

    std::unique_ptr<ResultBase> runCommand(FeatureBase* feature, const CommandSpec& spec, ParsedCommand& parsed,
                                           const Parser& parser);
    // Lexes, parses and filters the line over the candidates: the parser's syntax error, or null
    // with the candidates narrowed and the commands that filtering removed in `removed`.
    std::unique_ptr<ResultBase> select(const Line& line, std::vector<CommandEntry>& candidates, Parser& parser,
                                       std::vector<CommandSpec>& removed) const;
    // The same over the command specifications of the features that the line concerns only.
    enum class Selection {
        Chosen, // one command, which the other features' command specifications cannot change, and no help
        Retry, // the line is to be read over every full command specification; the candidates are empty
    };
    Selection selectAmongConcerned(const Line& line, std::vector<CommandEntry>& candidates, Parser& parser) const;

    std::map<std::string, FeatureBase*> features;
};

} // namespace cli::framework
