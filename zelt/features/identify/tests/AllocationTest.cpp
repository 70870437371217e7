// Allocation counts are deterministic, so the rows of a long list may cost no more than those of
// a short one: the lists stay linear in allocations, with nothing that grows with the list.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "zelt/core/Payload.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"
#include "zelt/features/identify/NVMeLogRendering.h"

namespace {
std::atomic<size_t> allocations{0};

size_t allocationsOf(uint8_t cns, size_t rows, size_t stride, size_t first) {
    zelt::core::Payload data(4096);
    data.at(0) = cns == 0x12 ? 1 : data.at(0);
    for (size_t i = 0; i < rows; ++i) data.at(first + i * stride) = cns == 0x03 ? 4 : 1;
    if (cns == 0x03)
        for (size_t i = 0; i < rows; ++i) data.at(first + i * stride + 1) = 1;
    const zelt::core::AttributeCollection attributes;
    const size_t before = allocations.load();
    {
        auto root = zelt::features::identify::nvme::renderIdentifyData(cns, data, attributes);
        const std::string text = root->write();
    }
    return allocations.load() - before;
}

TEST(IdentifyAllocations, LongListsCostNoMorePerRowThanShortOnes) {
    struct Case {
        const char* what;
        uint8_t cns;
        size_t stride, first, most;
    };
    for (const Case& c : {Case{"controller identifiers", 0x12, 2, 2, 2047},
                          Case{"namespace identifiers", 0x02, 4, 0, 1024}, Case{"descriptors", 0x03, 5, 0, 819}}) {
        allocationsOf(c.cns, 1, c.stride, c.first); // the attribute definitions are built on their first use, once
        const size_t one = allocationsOf(c.cns, 1, c.stride, c.first);
        const double shortSlope = double(allocationsOf(c.cns, 16, c.stride, c.first) - one) / 15.0;
        const double longSlope = double(allocationsOf(c.cns, c.most, c.stride, c.first) - one) / double(c.most - 1);
        EXPECT_LE(longSlope, shortSlope + 0.01) << c.what;
        EXPECT_GT(shortSlope, 0.0) << c.what;
    }
}

// The effects page with its first `supported` entries (admin, then I/O) supported, all 13 effects shown.
size_t effectsAllocations(size_t supported) {
    zelt::core::Payload page(4096);
    for (size_t i = 0; i < supported; ++i) page.at(4 * i) = 1;
    zelt::core::AttributeCollection attributes;
    for (const char* key : {"NVMe1Point4OrGreater", "SupportCommandEffectsLogEnhancements"})
        attributes.add(
            zelt::core::Attribute(zelt::core::Attribute(key, key, zelt::core::Attribute::booleanType()), true));
    const size_t before = allocations.load();
    {
        auto root = zelt::features::identify::nvme::renderCommandsEffectsLog(page, attributes);
        const std::string text = root->write();
    }
    return allocations.load() - before;
}

TEST(IdentifyAllocations, EffectsEntriesCostTheSameFromOneToFiveHundredTwelve) {
    effectsAllocations(1); // the attribute definitions are built on their first use, once
    const size_t one = effectsAllocations(1);
    const double shortSlope = double(effectsAllocations(16) - one) / 15.0;
    const double longSlope = double(effectsAllocations(512) - one) / 511.0;
    EXPECT_LE(longSlope, shortSlope + 0.01);
    // A command object and its 13 effects: about five allocations per element, as the identify rows.
    EXPECT_LE(shortSlope / 14.0, 5.0);
}

} // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
