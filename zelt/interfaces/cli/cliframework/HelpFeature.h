#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/FeatureBase.h"

namespace cli::framework {

// The built-in help: the "help" command lists the registered commands that offer "-help",
// filtered by verb and name; a feature made from one command specification explains that command.
class HelpFeature : public FeatureBase {
public:
    HelpFeature();
    explicit HelpFeature(const CommandSpec& spec);
    ~HelpFeature() override;

    HelpFeature(const HelpFeature&) = default;
    HelpFeature& operator=(const HelpFeature&) = default;

    // Always returns a new help result.
    std::unique_ptr<ResultBase> run(const CommandSpec& spec, ParsedCommand& parsed) override;
    void getPaths(std::vector<CommandSpec>& paths) override;

    // True when the name contains the filter, both compared in lower case.
    bool matchCommandName(std::string filter, std::string name) const;

private:
    std::string featureName;
    CommandSpec spec;
};

} // namespace cli::framework
