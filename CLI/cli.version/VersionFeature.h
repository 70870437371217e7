#pragma once

#include <memory>
#include <vector>

#include "zelt/interfaces/cli/cliframework/FeatureBase.h"

namespace cli::version {

// `version`: the tool's name, version and description, and on request its licence.
class VersionFeature : public framework::FeatureBase {
public:
    enum CommandId { Version = 0 };

    std::unique_ptr<framework::ResultBase> run(const framework::CommandSpec& spec,
                                               framework::ParsedCommand& parsed) override;
    void getPaths(std::vector<framework::CommandSpec>& paths) override;
};

} // namespace cli::version
