#pragma once

// The plug-in commands as a built-in feature, so that the built-in help and syntax checking know
// them. It only lists them: a built-in run of one answers that it is not supported there. Every
// text is copied at construction, so nothing in it points into a plug-in.

#include <string>
#include <vector>

#include "plugins/plugin.cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/FeatureBase.h"

namespace plugin::cli {

class PluginHelpFeatureAdapter : public ::cli::framework::FeatureBase {
public:
    // Converts the registry's command specifications as they are now.
    PluginHelpFeatureAdapter();
    explicit PluginHelpFeatureAdapter(const CommandSpecList& specs);
    ~PluginHelpFeatureAdapter() override;

    // Always the not-supported result (code 3) for the command specification's id.
    std::unique_ptr<::cli::framework::ResultBase> run(const ::cli::framework::CommandSpec& spec,
                                                      ::cli::framework::ParsedCommand& parsed) override;
    void getPaths(std::vector<::cli::framework::CommandSpec>& paths) override;
    void getPathsWithoutHelpTexts(std::vector<::cli::framework::CommandSpec>& paths) override;
    // True when a piece names one of the converted options, short names, targets or properties.
    bool mayConcern(const std::vector<::cli::framework::LinePiece>& pieces, std::vector<std::string>& verbs) override;
    // Its run only answers "not supported": a built-in command that a line also fits wins.
    bool onlyListsCommands() const override { return true; }

private:
    std::vector<::cli::framework::CommandSpec> converted;
};

} // namespace plugin::cli
