// The log registry, filled before main: both keys, and each factory builds its log.

#include <gtest/gtest.h>

#include "zelt/features/identify/tests/JobsTestSupport.h"
#include "zelt/features/nvme_get_log/NVMeGetLog.h"

namespace {

using namespace zelt::features::nvme_get_log;

TEST(LogRegistry, HoldsBothLogsByUpperCasedName) {
    const auto& factories = logFactories();
    std::vector<std::string> keys;
    // A std::map is walked in key order, so the expected list is alphabetical and says nothing
    // about the order of registration.
    for (const auto& [key, holder] : factories) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"COMMANDEFFECTSLOG", "MARKETINGDESCRIPTION"}));

    struct Case {
        const char* key;
        uint8_t logId;
        const char* name;
        bool marketing;
    };
    jobs_test::Drive drive({"NVME"});
    for (const Case c : {Case{"MARKETINGDESCRIPTION", 0xDD, "MarketingDescription", true},
                         Case{"COMMANDEFFECTSLOG", 0x05, "CommandEffectsLog", false}}) {
        SCOPED_TRACE(c.key);
        // A missing key makes at throw, and a factory stored under another function type makes
        // any_cast throw.
        const auto factory = boost::any_cast<LogFactory>(factories.at(c.key));
        // The attributes are empty, so the id and name checked below can come only from the log's
        // own constructor.
        auto feature = factory(drive.device, {});
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->getLogId(), c.logId);
        EXPECT_EQ(feature->getLogName(), c.name);
        // Both factories return the base type; the two opposite casts catch a pair registered
        // under each other's names.
        EXPECT_EQ(dynamic_cast<NVMeGetLogMarketingDescription*>(feature.get()) != nullptr, c.marketing);
        EXPECT_EQ(dynamic_cast<NVMeGetLog_CommandsEffects*>(feature.get()) != nullptr, !c.marketing);
    }
}

} // namespace
