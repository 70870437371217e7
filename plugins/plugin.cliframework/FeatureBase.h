#pragma once

// The base of every plug-in feature. It crosses to plug-ins: the field and the order of the
// virtual operations are a binary interface between the program and its plug-ins.

#include <cstdint>
#include <memory>
#include <string>

#include "plugins/plugin.cliframework/Command.h"
#include "plugins/plugin.cliframework/CommandSpec.h"
#include "plugins/plugin.cliframework/ResultBase.h"

namespace zelt::core {
class Device;
}

namespace plugin::cli {

class FeatureBase {
public:
    explicit FeatureBase(const std::string& name);
    virtual ~FeatureBase();

    // Called once per feature, at registration.
    virtual CommandSpecList getCommandSpecs() = 0;
    // Runs the matched command specification; an empty result lets the built-in command line run.
    virtual std::shared_ptr<ResultBase> run(int32_t id, Command& command) = 0;
    // Empty when the command is acceptable: "-all" with "-display" is refused, then "-output" is
    // checked against the feature's command specification of that id (none: empty). The host never calls it.
    virtual std::shared_ptr<ResultBase> validate(int32_t id, Command& command);
    // The drive of "-ssd", empty without one; called right before run. The default ignores it.
    virtual void registerDevice(std::shared_ptr<zelt::core::Device>& device);

    const std::string& getName() const { return name; }

private:
    std::string name;
};

} // namespace plugin::cli
