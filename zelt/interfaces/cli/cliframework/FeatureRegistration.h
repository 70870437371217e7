#pragma once

// One way for a unit to register its feature object at static initialisation.
// The order is the rule: the framework first (so that it is constructed before
// the feature and destroyed after it, whatever order the units initialise in),
// then the feature, then addFeature. A unit defines one object of this type at
// namespace scope:
//
//     FeatureRegistration<MyFeature> registration("MyName");

#include <string>
#include <utility>

#include "zelt/interfaces/cli/cliframework/Framework.h"

namespace cli::framework {

template <class Feature>
class FeatureRegistration {
public:
    // The feature is constructed from args; a taken name leaves it unregistered, silently.
    template <class... Args>
    explicit FeatureRegistration(const std::string& name, Args&&... args)
        : framework(Framework::getInstance()), feature(std::forward<Args>(args)...),
          registered(framework.addFeature(name, &feature)) {}

    FeatureRegistration(const FeatureRegistration&) = delete;
    FeatureRegistration& operator=(const FeatureRegistration&) = delete;

    // Members in this order: the initialisation order is the registration rule.
    Framework& framework;
    Feature feature;
    const bool registered;
};

} // namespace cli::framework
