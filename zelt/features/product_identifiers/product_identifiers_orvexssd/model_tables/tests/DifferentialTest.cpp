/*
 * Checks the table engine against an independent reference evaluator by running both on copies of
 * the same devices and comparing every resulting attribute. The sharded test walks the whole
 * corpus, while two plain tests check that matchAll equals the named family functions run in
 * order, that a second run changes nothing, and that foreign drives stay untouched. All of them
 * share one corpus, built on first use, and copy a device before matching, because matching writes
 * into the device it is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "ReferenceEvaluator.h"
#include "TableTestSupport.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"

// The engine against the step-by-step reference over a corpus built from the whole catalogue.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {
namespace {

using zelt::core::Device;

// Every field of every attribute, in the collection's order.
using Entry = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;
// The value is copied with its explicit size, so NUL bytes inside it or at its end take part in
// the comparison.
std::vector<Entry> everything(const Device& device) {
    std::vector<Entry> all;
    for (const auto& [key, a] : device.getAttributes()) {
        const auto& value = a.getValue();
        all.emplace_back(key, a.getName(), a.getDisplayName(), a.getDescription(), a.getTypeName(),
                         std::string(reinterpret_cast<const char*>(value.data()), value.size()));
    }
    return all;
}

// The function-local static builds the corpus once per process; callers get a const reference and
// must copy a device before changing it.
const std::vector<Device>& wholeCorpus() {
    static const std::vector<Device> devices = reference::corpus();
    return devices;
}

// The family list macro expands to one matchFamilyNNN call per family, so a family added to that
// list is covered here without an edit.
void matchEveryNamedFunction(Device& device) {
#define VRK_CALL_MATCH_FAMILY(NNN) ProductTables::matchFamily##NNN(device);
    VRK_MODEL_TABLE_FAMILIES(VRK_CALL_MATCH_FAMILY)
#undef VRK_CALL_MATCH_FAMILY
}

// The corpus in four shards, so that a parallel test run spreads the slow reference.
constexpr std::size_t shards = 4;
class ModelTableDifferentialShard : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ModelTableDifferentialShard, EngineEqualsTheReferenceOverTheCorpus) {
    std::size_t recognised = 0;
    // Starting at the shard number and stepping by four gives shard 1 the devices 1, 5, 9 and so
    // on; together the shards visit each index exactly once.
    for (std::size_t i = GetParam(); i < wholeCorpus().size(); i += shards) {
        Device engine = wholeCorpus()[i];
        Device expected = wholeCorpus()[i];
        ProductTables::matchAll(engine);
        reference::matchAll(expected);
        // The string tuples are built only after this comparison fails, to print a readable
        // difference.
        if (!reference::sameAttributes(engine, expected)) {
            ASSERT_EQ(everything(engine), everything(expected))
                << "corpus device " << i << " model \"" << testing::text(wholeCorpus()[i], "ModelNumber") << "\"";
        }
        recognised += testing::has(engine, "Korvanta") ? 1 : 0;
    }
    // The corpus reaches the tables (all of it is foreign only while no table has data).
    const bool anyData = [] {
        for (const Family* f : catalogue().families())
            if (!f->rows.empty()) return true;
        return false;
    }();
    // With every table empty nothing can be recognised, so the count is only required to be
    // positive once some family has rows.
    if (anyData) {
        EXPECT_GT(recognised, 0u);
    }
}
INSTANTIATE_TEST_SUITE_P(Corpus, ModelTableDifferentialShard, ::testing::Range<std::size_t>(0, shards));

TEST(ModelTableDifferential, MatchAllEqualsTheNamedFunctionsInOrderAndTwiceIsOnce) {
    // Every eighth device (0, 8, 16 and so on) is enough here and keeps this unsharded test short.
    for (std::size_t i = 0; i < wholeCorpus().size(); i += 8) {
        Device once = wholeCorpus()[i];
        Device named = wholeCorpus()[i];
        ProductTables::matchAll(once);
        matchEveryNamedFunction(named);
        if (!reference::sameAttributes(once, named)) {
            ASSERT_EQ(everything(once), everything(named)) << "corpus device " << i;
        }
        // The copy starts from the already matched device, so the second run sees the attributes
        // the first one wrote.
        Device twice = once;
        ProductTables::matchAll(twice);
        if (!reference::sameAttributes(twice, once)) {
            ASSERT_EQ(everything(twice), everything(once)) << "corpus device " << i;
        }
    }
}

TEST(ModelTableDifferential, ForeignDrivesAreLeftByteForByte) {
    for (const Device& foreign : reference::foreignDevices()) {
        Device device = foreign;
        ProductTables::matchAll(device);
        EXPECT_EQ(everything(device), everything(foreign)) << testing::text(foreign, "ModelNumber");
        EXPECT_FALSE(testing::has(device, "Korvanta"));
    }
}

} // namespace
} // namespace zelt::features::product_identifiers::korvanta_ssd::model_tables
