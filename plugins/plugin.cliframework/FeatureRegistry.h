#pragma once

// The registry of one run: the plug-ins' features, all their command specifications and who owns which,
// the tokens and parser of the command line and the command specifications that matched it. It crosses to
// plug-ins (their "register_features" entry is handed the program's one): the fields, their order
// and types are a binary interface. Plug-ins call registerFeature only, with their own build of it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/FeatureBase.h"
#include "plugins/plugin.cliframework/Lexer.h"
#include "plugins/plugin.cliframework/Parser.h"
#include "plugins/plugin.cliframework/ResultBase.h"

namespace plugin::cli {

class FeatureRegistry {
public:
    static FeatureRegistry& getInstance();

    FeatureRegistry() = default;
    FeatureRegistry(const FeatureRegistry&) = delete;
    FeatureRegistry& operator=(const FeatureRegistry&) = delete;

    // Lists the feature and takes its command specifications (each object once; the last feature
    // registering an object owns it). A null feature is ignored with a warning record. Always true.
    bool registerFeature(FeatureBase* feature);
    CommandSpecList& getCommandSpecs() { return commandSpecs; }
    // Forgets everything of the run; the features themselves stay with their plug-ins.
    void clear();

    // The program's dispatch (not in plug-ins): lexes the words and makes a parser; always true.
    bool tokenize(const std::vector<std::string>& words);
    // Parses and narrows the command specifications; empty when exactly one is left in matches.
    std::shared_ptr<ResultBase> findCommand();
    // Resolves "-ssd", runs the help feature or the owning feature, stamps "-output".
    std::shared_ptr<ResultBase> execute();
    // The second half of execute, for a line whose one command findCommand has found.
    std::shared_ptr<ResultBase> executeFound();
    // The found command's line asks for its help page, not for the command to run.
    bool asksForHelp() const;

    // Not owned: the plug-ins keep their features alive while loaded.
    std::vector<FeatureBase*> features;
    // Keyed by the object's identity.
    std::map<const CommandSpec*, FeatureBase*> featureBySpec;
    CommandSpecList matches;
    CommandSpecList commandSpecs;
    std::unique_ptr<Parser> parser;
    TokenList tokens;
};

} // namespace plugin::cli
