#include "plugins/plugin.cliframework/FeatureRegistry.h"

#include "zelt/core/Log.h"

namespace plugin::cli {

FeatureRegistry& FeatureRegistry::getInstance() {
    static FeatureRegistry instance;
    return instance;
}

bool FeatureRegistry::registerFeature(FeatureBase* feature) {
    if (feature == nullptr) {
        ZELT_LOG(warning) << "A plug-in registered a null feature; ignored.";
        return true;
    }
    features.push_back(feature);
    for (const auto& spec : feature->getCommandSpecs()) {
        if (!spec) continue; // nothing could match or own it
        // Every listed command specification has an owner, so the map tells whether it is listed.
        auto [entry, added] = featureBySpec.try_emplace(spec.get(), feature);
        if (added) {
            commandSpecs.push_back(spec);
        } else {
            entry->second = feature;
        }
    }
    return true;
}

void FeatureRegistry::clear() {
    features.clear();
    featureBySpec.clear();
    matches.clear();
    commandSpecs.clear();
    parser.reset();
    tokens.clear();
}

} // namespace plugin::cli
