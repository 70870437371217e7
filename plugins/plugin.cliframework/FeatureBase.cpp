#include "plugins/plugin.cliframework/FeatureBase.h"

#include "plugins/plugin.cliframework/OutputOptionHelper.h"
#include "plugins/plugin.cliframework/StatusResult.h"
#include "zelt/core/Log.h"

namespace plugin::cli {

FeatureBase::FeatureBase(const std::string& name) : name(name) {}
FeatureBase::~FeatureBase() = default;

std::shared_ptr<ResultBase> FeatureBase::validate(int32_t id, Command& command) {
    const CommandSpecList specs = getCommandSpecs();
    if (command.hasOption(standard::ALL.getName()) && command.hasOption(standard::DISPLAY.getName()))
        return std::make_shared<SyntaxStatusResult>("Options 'all' and 'display' cannot be used together.");
    const auto spec = findById(specs, id);
    if (!spec) return {};
    return OutputOptionHelper(spec).check(command);
}

void FeatureBase::registerDevice(std::shared_ptr<zelt::core::Device>&) {
    zelt::core::log::write(zelt::core::log::debug, "plugins/plugin.cliframework/FeatureBase", __LINE__,
                           "registerDevice", "");
}

} // namespace plugin::cli
