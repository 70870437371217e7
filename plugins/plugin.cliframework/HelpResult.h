#pragma once

// The plug-in help: a usage overview of several commands, the full description of one, or the
// notice that there is none.

#include <string>

#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/ResultBase.h"

namespace plugin::cli {

class HelpResult : public ResultBase {
public:
    HelpResult();
    ~HelpResult() override;

    // Unless the same command specification object is listed already.
    void addCommandSpec(const std::shared_ptr<CommandSpec>& spec) { appendUnique(commandSpecs, spec); }
    size_t getCommandSpecCount() const { return commandSpecs.size(); }
    const CommandSpecList& getCommandSpecs() const { return commandSpecs; }

    std::string outputText(int32_t level) const override;
    std::string outputCSV(int32_t level) const override;
    std::string outputJson(int32_t level) const override;
    std::string outputXml(int32_t level) const override;

private:
    CommandSpecList commandSpecs;
};

} // namespace plugin::cli
