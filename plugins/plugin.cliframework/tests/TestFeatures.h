#pragma once

// Plug-in features for tests: they hand out the command specifications they are given and record what the
// host called.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugins/plugin.cliframework/FeatureBase.h"
#include "plugins/plugin.cliframework/StatusResult.h"

namespace plugin::cli::testing {

// A command specification with the given options (names only) and the "-help" option when help is set.
inline std::shared_ptr<CommandSpec> makeSpec(int32_t id, const std::string& name, const std::string& verb,
                                             const std::vector<std::string>& options = {}, bool help = true) {
    auto spec = std::make_shared<CommandSpec>(id, name, verb, name + " help");
    for (const auto& option : options)
        spec->addOption(OptionCommandSpecPart(option, true, "", false, "", true)); // each its own required part
    if (help) spec->addOption(standard::HELP);
    return spec;
}

class RecordingFeature : public FeatureBase {
public:
    using Run = std::function<std::shared_ptr<ResultBase>(int32_t, Command&)>;

    explicit RecordingFeature(CommandSpecList specs, std::string name = "Recording")
        : FeatureBase(std::move(name)), specs(std::move(specs)) {}

    CommandSpecList getCommandSpecs() override {
        ++specCalls;
        return specs;
    }
    std::shared_ptr<ResultBase> run(int32_t id, Command& command) override {
        calls.push_back("run " + std::to_string(id));
        lastCommand = command;
        if (onRun) return onRun(id, command);
        return std::make_shared<StatusResult>(STATUS_SUCCESS);
    }
    // Recorded, so that a test sees the host never calls it.
    std::shared_ptr<ResultBase> validate(int32_t id, Command& command) override {
        calls.push_back("validate " + std::to_string(id));
        return FeatureBase::validate(id, command);
    }
    void registerDevice(std::shared_ptr<zelt::core::Device>& device) override {
        calls.push_back(device ? "registerDevice drive" : "registerDevice none");
        this->device = device;
    }

    CommandSpecList specs;
    int specCalls = 0;
    std::vector<std::string> calls;
    Command lastCommand;
    std::shared_ptr<zelt::core::Device> device;
    Run onRun;
};

} // namespace plugin::cli::testing
