#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "ReferenceEvaluator.h"
#include "TableTestSupport.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductTables.h"

// The engine against the step-by-step reference over a corpus built from the whole catalogue.
namespace zelt::features::product_identifiers::korvanta_ssd::model_tables {
namespace {

using zelt::core::Device;

// Every field of every attribute, in the collection's order.
using Entry = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;
std::vector<Entry> everything(const Device& device) {
    std::vector<Entry> all;
    for (const auto& [key, a] : device.getAttributes()) {
        const auto& value = a.getValue();
        all.emplace_back(key, a.getName(), a.getDisplayName(), a.getDescription(), a.getTypeName(),
                         std::string(reinterpret_cast<const char*>(value.data()), value.size()));
    }
    return all;
}

// The same collections, compared without building the descriptions.
bool same(const Device& a, const Device& b) {
    const auto& x = a.getAttributes();
    const auto& y = b.getAttributes();
    if (x.size() != y.size()) return false;
    for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->first != j->first) return false;
        const auto &p = i->second, &q = j->second;
        if (!(p.getValue().size() == q.getValue().size() &&
              std::equal(p.getValue().data(), p.getValue().data() + p.getValue().size(), q.getValue().data()) &&
              p.getName() == q.getName() && p.getDisplayName() == q.getDisplayName() &&
              p.getDescription() == q.getDescription() && p.getTypeName() == q.getTypeName()))
            return false;
    }
    return true;
}

const std::vector<Device>& wholeCorpus() {
    static const std::vector<Device> devices = reference::corpus();
    return devices;
}

void matchEveryNamedFunction(Device& device) {
#define VRK_CALL_MATCH_FAMILY(NNN) ProductTables::matchFamily##NNN(device);
    VRK_MODEL_TABLE_FAMILIES(VRK_CALL_MATCH_FAMILY)
#undef VRK_CALL_MATCH_FAMILY
}

TEST(ModelTableDifferential, EngineEqualsTheReferenceOverTheCorpus) {
    std::cout << "corpus of " << wholeCorpus().size() << " devices\n";
    std::size_t recognised = 0;
    for (std::size_t i = 0; i < wholeCorpus().size(); ++i) {
        Device engine = wholeCorpus()[i];
        Device expected = wholeCorpus()[i];
        ProductTables::matchAll(engine);
        reference::matchAll(expected);
        if (!same(engine, expected))
            ASSERT_EQ(everything(engine), everything(expected)) << "corpus device " << i << " model \""
                                                            << testing::text(wholeCorpus()[i], "ModelNumber") << "\"";
        recognised += testing::has(engine, "Korvanta") ? 1 : 0;
    }
    // The corpus reaches the tables (all of it is foreign only while no table has data).
    const bool anyData = [] {
        for (const Family* f : catalogue().families())
            if (!f->rows.empty()) return true;
        return false;
    }();
    if (anyData) EXPECT_GT(recognised, 0u);
}

TEST(ModelTableDifferential, MatchAllEqualsTheNamedFunctionsInOrderAndTwiceIsOnce) {
    for (std::size_t i = 0; i < wholeCorpus().size(); i += 8) {
        Device once = wholeCorpus()[i];
        Device named = wholeCorpus()[i];
        ProductTables::matchAll(once);
        matchEveryNamedFunction(named);
        if (!same(once, named)) ASSERT_EQ(everything(once), everything(named)) << "corpus device " << i;
        Device twice = once;
        ProductTables::matchAll(twice);
        if (!same(twice, once)) ASSERT_EQ(everything(twice), everything(once)) << "corpus device " << i;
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
