/*
 * Declares the feature behind both commands: getPaths describes them to the framework, and run
 * passes a matched one to showSystem or setSystem.
 */
#pragma once

#include <memory>
#include <vector>

#include "zelt/interfaces/cli/cliframework/FeatureBase.h"

namespace cli::system {

// `show -system` and `set -system Name=Value`: the tool's own configuration file.
class SystemFeature : public framework::FeatureBase {
public:
    // Stored as the id of each CommandSpec and switched on in run, so the two must agree.
    enum CommandId { ShowSystem = 0, SetSystem = 1 };

    std::unique_ptr<framework::ResultBase> run(const framework::CommandSpec& spec,
                                               framework::ParsedCommand& parsed) override;
    void getPaths(std::vector<framework::CommandSpec>& paths) override;

private:
    std::unique_ptr<framework::ResultBase> showSystem(const framework::ParsedCommand& parsed) const;
    std::unique_ptr<framework::ResultBase> setSystem(const framework::ParsedCommand& parsed) const;
};

} // namespace cli::system
