#include "plugins/plugin.cliframework/RunPlugins.h"

#include <iostream>
#include <string>
#include <vector>

#include "plugins/plugin.cliframework/CommandExecution.h"
#include "plugins/plugin.cliframework/FeatureRegistry.h"
#include "plugins/plugin.cliframework/HelpResult.h"
#include "plugins/plugin.cliframework/PluginHelpFeatureAdapter.h"
#include "plugins/plugin.cliframework/PluginLoader.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "zelt/core/Log.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

namespace plugin::cli {

namespace {

// Empties the registry on every road out of the entry, a thrown failure included.
class ClearOnExit {
public:
    explicit ClearOnExit(FeatureRegistry& registry) : registry(registry) {}
    ~ClearOnExit() { registry.clear(); }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    FeatureRegistry& registry;
};

} // namespace

std::shared_ptr<ResultBase> runPlugins(int argc, char** argv) {
    bool refused = false;
    return runPlugins(argc, argv, false, refused);
}

std::shared_ptr<ResultBase> runPlugins(int argc, char** argv, bool commandsRefused, bool& refused) {
    refused = false;
    FeatureRegistry& registry = FeatureRegistry::getInstance();
    // Made after the registry, so destroyed before it: no library closes while the registry
    // could still hold something of it.
    static PluginLoader loader(&registry);
    const ClearOnExit clearOnExit(registry);

    std::shared_ptr<ResultBase> result;
    // With no plug-in command specification every line ends in help or a syntax error, whose only
    // effect is the bridge: the line is not lexed for nothing.
    const bool noPluginCommand = registry.getCommandSpecs().empty();
    if (!noPluginCommand) {
        std::vector<std::string> words;
        for (int i = 1; i < argc && argv != nullptr; ++i) words.emplace_back(argv[i] != nullptr ? argv[i] : "");
        registry.tokenize(words);
        try {
            result = registry.findCommand();
            if (!result && commandsRefused && !registry.asksForHelp()) {
                refused = true; // before the drive is resolved: nothing of the command runs
                return {};
            }
            if (!result) result = registry.executeFound();
        } catch (const FeatureFailure& failure) {
            // The feature may have done part of its work: the built-in line must not run after it.
            const std::string program = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "vrk";
            std::cerr << program << ": plug-in error: " << failure.what() << std::endl;
            ZELT_LOG(error) << "plug-in error: " << failure.what();
            result = std::make_shared<StatusResult>(STATUS_FEATURE_FAILED);
            result->setOutputType(failure.outputType);
            return result;
        }
    }
    if (noPluginCommand || dynamic_cast<HelpResult*>(result.get()) != nullptr ||
        dynamic_cast<SyntaxStatusResult*>(result.get()) != nullptr) {
        // Before the registry is cleared: the bridge copies the command specifications out of it.
        static PluginHelpFeatureAdapter bridge;
        ::cli::framework::Framework::getInstance().addFeature("PluginHelpFeatureAdapter", &bridge);
        result.reset(); // released before the registry lets go of what it holds
    }
    return result;
}

} // namespace plugin::cli
