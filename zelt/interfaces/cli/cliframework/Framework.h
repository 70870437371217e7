#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CommandEntry.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/FeatureBase.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

class Parser;

// True when one word, taken whole, is "-help" or "-h" in any letter case.
bool argumentsContainHelp(int argc, const char* const* argv);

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

    // Every registered feature's specifications, each with the standard "-output" option.
    std::vector<CommandEntry> buildCommands() const;

    // Runs one command line given without the program name. The caller owns the result; it is
    // empty only when the chosen feature returned none. Re-entrant from a feature's run.
    std::unique_ptr<ResultBase> execute(const std::vector<std::string>& words);
    std::unique_ptr<ResultBase> execute(int argc, const char* const* argv);

    std::vector<Token> tokenize(int argc, const char* const* argv,
                                const std::vector<CommandEntry>& commands) const;
    void filterIncompleteCommands(TokenType type, std::vector<CommandEntry>& candidates,
                                  std::vector<CommandSpec>& removed) const;
    // The free getCommandPart (CommandEntry.h).
    static std::vector<CommandSpecPart>* getCommandPart(TokenType type, CommandSpec& spec);
    static std::string tokenArrayToString(int argc, const char* const* argv);
    static std::string tokenArrayToString(const std::vector<Token>& tokens);

    // The name the program was invoked under; main sets it, the help usage line prints it.
    std::string programName;

private:
    Framework();
    ~Framework();

    std::unique_ptr<ResultBase> runCommand(FeatureBase* feature, const CommandSpec& spec,
                                           ParsedCommand& parsed, const Parser& parser);
    // Lexes, parses and filters the line over the candidates: the parser's syntax error, or null
    // with the candidates narrowed and the commands that filtering removed in `removed`.
    std::unique_ptr<ResultBase> select(int argc, const char* const* argv, std::vector<CommandEntry>& candidates,
                                       Parser& parser, std::vector<CommandSpec>& removed) const;
    // The same over the specifications of the features that the line concerns only.
    enum class Selection {
        Chosen,  // one command, which the other features' command specifications cannot change, and no help
        Retry,   // the line is to be read over every full command specification; the candidates are empty
    };
    Selection selectAmongConcerned(int argc, const char* const* argv, std::vector<CommandEntry>& candidates,
                                   Parser& parser) const;

    std::map<std::string, FeatureBase*> features;
};

} // namespace cli::framework
