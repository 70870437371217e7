#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

// One piece of a command line as the lexer classifies it (splitIntoPieces): its text in lower case
// and whether the next piece is "=".
struct LinePiece {
    std::string lowered;
    bool equalFollows = false;
};

// How the lexer compares a word of a command specification with a piece.
enum class WordKind {
    Verb, // as it stands
    Dashed, // an option, short option or target name: with "-" put in front when it lacks one
    Property, // as it stands, and only by a piece followed by "="
};

// True when one of the pieces names the word the way the lexer compares them, ignoring case.
bool piecesName(const std::vector<LinePiece>& pieces, std::string_view word, WordKind kind);

// A feature offers its commands through getPaths and carries out the one the framework chose
// through run. It holds no data: a feature that needs its registered name keeps it itself.
class FeatureBase {
public:
    FeatureBase() = default;
    virtual ~FeatureBase();

    FeatureBase(const FeatureBase&) = default;
    FeatureBase& operator=(const FeatureBase&) = default;

    // Runs the chosen command; an empty pointer makes the framework return no result.
    virtual std::unique_ptr<ResultBase> run(const CommandSpec& spec, ParsedCommand& parsed) = 0;

    // The checks of the standard options, shared by every feature: null when they pass.
    virtual std::unique_ptr<ResultBase> validate(const CommandSpec& spec, const ParsedCommand& parsed);

    // Appends the feature's command specifications to the list without clearing it.
    virtual void getPaths(std::vector<CommandSpec>& paths) = 0;
    // The same command specifications without their help texts (the descriptions of the commands and of
    // their parts), for choosing and running a command that prints no help: only help output reads
    // them. The default gives the full ones.
    virtual void getPathsWithoutHelpTexts(std::vector<CommandSpec>& paths);

    // Whether a command line of these pieces can concern the feature's command specifications other than
    // through a verb, told without building them: true when a piece names one of their option,
    // short option, target or property names (piecesName). Their verbs that a piece names are
    // appended to `verbs`. A feature that answers false has its command specifications built only when
    // the line's result could depend on them (Framework::execute). The default cannot tell and
    // answers true.
    virtual bool mayConcern(const std::vector<LinePiece>& pieces, std::vector<std::string>& verbs);

    // True for a feature whose commands are only listed here and whose run only answers that they
    // are not supported (the plug-in commands): a line that another feature's command also fits
    // goes to that one; a line only they fit still runs them; help lists them. The default: false.
    virtual bool onlyListsCommands() const;
};

} // namespace cli::framework
