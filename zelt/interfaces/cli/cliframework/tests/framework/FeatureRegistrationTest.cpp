#include <gtest/gtest.h>

#include "zelt/interfaces/cli/cliframework/FeatureRegistration.h"

using namespace cli::framework;

namespace {

class CountingFeature : public FeatureBase {
public:
    std::unique_ptr<ResultBase> run(const CommandSpec&, ParsedCommand&) override { return nullptr; }
    void getPaths(std::vector<CommandSpec>&) override {}
};

// Made at static initialisation, the way feature units register.
FeatureRegistration<CountingFeature> first("RegistrationTestFeature");

TEST(FeatureRegistration, RegistersOnceUnderItsNameWithTheOneFramework) {
    EXPECT_TRUE(first.registered);
    EXPECT_EQ(&first.framework, &Framework::getInstance());

    // A second feature under the taken name stays unregistered and leaves the first in place.
    FeatureRegistration<CountingFeature> second("RegistrationTestFeature");
    EXPECT_FALSE(second.registered);
    Framework::getInstance().removeFeature("RegistrationTestFeature");
    EXPECT_TRUE(Framework::getInstance().addFeature("RegistrationTestFeature", &first.feature));
}

} // namespace
