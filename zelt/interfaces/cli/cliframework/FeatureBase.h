#pragma once

#include <memory>
#include <vector>

#include "zelt/interfaces/cli/cliframework/CliFrameworkTypes.h"
#include "zelt/interfaces/cli/cliframework/CommandSpec.h"
#include "zelt/interfaces/cli/cliframework/ResultBase.h"

namespace cli::framework {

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

    // Appends the feature's specifications to the list without clearing it.
    virtual void getPaths(std::vector<CommandSpec>& paths) = 0;
};

} // namespace cli::framework
