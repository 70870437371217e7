#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/features/feature/Feature.h"

namespace {

using zelt::core::Status;
using zelt::features::Feature;

// What the hooks saw, and what the feature reported while they ran.
struct Host {
    Feature* feature = nullptr;
    std::vector<Status> statuses; // the argument of each status call
    std::vector<int32_t> storedCodes; // the feature's own status at each status call
    std::vector<uint8_t> progress;
    std::vector<std::vector<long>> queries;
};

void onStatus(void* context, const Status& status) {
    auto* host = static_cast<Host*>(context);
    host->statuses.push_back(status);
    host->storedCodes.push_back(host->feature->getStatus().getCode());
}
void onProgress(void* context, uint8_t progress) { static_cast<Host*>(context)->progress.push_back(progress); }
// A C variadic hook: this test's queries pass a count and that many longs.
int onQuery(void* context, ...) {
    va_list args;
    va_start(args, context);
    const int count = va_arg(args, int);
    std::vector<long> seen;
    for (int i = 0; i < count; ++i) seen.push_back(va_arg(args, long));
    va_end(args);
    static_cast<Host*>(context)->queries.push_back(seen);
    return 100 + count;
}

TEST(Feature, NewFeatureHasSuccessNoProgressAndOwnSystem) {
    Feature a;
    Feature b;
    EXPECT_EQ(a.getStatus().getCategory(), 0);
    EXPECT_EQ(a.getStatus().getCode(), 0);
    EXPECT_EQ(a.getStatus().getMessage(), "Completed successfully.");
    EXPECT_EQ(a.getProgress(), 0);
    EXPECT_EQ(a.getInputAttributes().size(), 0u);
    ASSERT_NE(a.getSystem(), nullptr);
    ASSERT_NE(b.getSystem(), nullptr);
    EXPECT_NE(a.getSystem().get(), b.getSystem().get());
}

TEST(Feature, SecondConstructorCopiesAttributesAndSharesSystem) {
    zelt::core::AttributeCollection attributes;
    attributes.add(zelt::core::Attribute(zelt::core::Attribute("LogId", "Log Id", "uint32"), uint32_t{5}));
    auto system = std::make_shared<zelt::core::System>();
    {
        Feature feature(attributes, system);
        EXPECT_EQ(system.use_count(), 2);
        EXPECT_EQ(feature.getSystem().get(), system.get());
        ASSERT_EQ(feature.getInputAttributes().size(), 1u);
        EXPECT_EQ(feature.getInputAttributes().getUInt32Attribute(zelt::core::Attribute("logid", "", "uint32")), 5u);
        EXPECT_EQ(feature.getStatus(), Status::completedSuccessfully());
    }
    EXPECT_EQ(system.use_count(), 1);
}

// Each hook runs only when both it and the context are set; the state is stored either way.
TEST(Feature, HooksRunOnlyWithHookAndContext) {
    struct Case {
        bool hook;
        bool context;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.hook) + "/" + std::to_string(c.context));
        Feature feature;
        Host host;
        host.feature = &feature;
        Feature::Callbacks callbacks;
        callbacks.context = c.context ? &host : nullptr;
        if (c.hook) {
            callbacks.statusCallback = onStatus;
            callbacks.progressCallback = onProgress;
            callbacks.queryCallback = onQuery;
        }
        feature.setCallbacks(callbacks);

        feature.setStatus(Status::unableToRetrieveUUIDIndex());
        feature.setProgress(255);
        const int answer = feature.query(2, 7L, -9L);

        EXPECT_EQ(feature.getStatus(), Status::unableToRetrieveUUIDIndex());
        EXPECT_EQ(feature.getStatus().getMessage(), "Unable to retrieve UUID index.");
        EXPECT_EQ(feature.getProgress(), 255);
        const bool runs = c.hook && c.context;
        EXPECT_EQ(answer, runs ? 102 : 0);
        if (!runs) {
            EXPECT_TRUE(host.statuses.empty());
            EXPECT_TRUE(host.progress.empty());
            EXPECT_TRUE(host.queries.empty());
            continue;
        }
        ASSERT_EQ(host.statuses.size(), 1u);
        EXPECT_EQ(host.statuses[0].getCode(), 283);
        EXPECT_EQ(host.storedCodes, std::vector<int32_t>{283}); // stored before the hook ran
        EXPECT_EQ(host.progress, std::vector<uint8_t>{255});
        ASSERT_EQ(host.queries.size(), 1u);
        EXPECT_EQ(host.queries[0], (std::vector<long>{7, -9}));
    }
}

TEST(Feature, ClearingAHookStopsIt) {
    Feature feature;
    Host host;
    host.feature = &feature;
    feature.setCallbacks({&host, onProgress, onStatus, onQuery});
    feature.setStatus(Status::failedToWriteToFile());
    feature.setCallbacks({&host, onProgress, nullptr, nullptr});
    feature.setStatus(Status::completedSuccessfully());
    EXPECT_EQ(host.statuses.size(), 1u);
    EXPECT_EQ(feature.query(0), 0);
    EXPECT_EQ(feature.getStatus(), Status::completedSuccessfully());
}

} // namespace
