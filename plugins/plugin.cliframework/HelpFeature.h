#pragma once

// The plug-in framework's own help: never registered; the dispatcher makes one per help answer.
// Its run lists the given command specifications that offer "-help" and pass the "Verb" and "Name"
// filters of the command, sorted.

#include <memory>

#include "plugins/plugin.cliframework/FeatureBase.h"

namespace plugin::cli {

class HelpFeature : public FeatureBase {
public:
    HelpFeature();
    explicit HelpFeature(const CommandSpecList& specs);
    explicit HelpFeature(const std::shared_ptr<CommandSpec>& spec);
    ~HelpFeature() override;

    // A new "help" command specification (id 0) on every call.
    CommandSpecList getCommandSpecs() override;
    // Always a HelpResult; the id is not used.
    std::shared_ptr<ResultBase> run(int32_t id, Command& command) override;

private:
    CommandSpecList specs;
};

// True when a comes before b, by their option names: at the first differing character (lower-cased,
// as signed bytes) the greater comes first, a proper prefix first, then the shorter list first.
bool compareCommandSpecs(const std::shared_ptr<CommandSpec>& a, const std::shared_ptr<CommandSpec>& b);

} // namespace plugin::cli
