// The product model tables: matchAll in steady state on a corpus of 1,000 simulated drives (about
// 40 attributes each, as the protocol identifiers leave them; drawn with a fixed seed), split into
// the maker's drives of every family with data and foreign drives; the index build; the
// step-by-step reference evaluator for comparison. Counters: heap allocations per drive ("allocs").
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductTables.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/tests/ReferenceEvaluator.h"

namespace {

std::atomic<size_t> allocations{0};

namespace attr = zelt::core::attributes;
namespace mt = zelt::features::product_identifiers::korvanta_ssd::model_tables;
using zelt::core::Attribute;
using zelt::core::Device;
using zelt::features::product_identifiers::korvanta_ssd::ProductTables;

// The other attributes an identified drive carries besides the three texts the tables read.
void addIdentifyAttributes(Device& device, std::mt19937& random) {
    auto& a = device.getAttributes();
    for (const Attribute& d : {attr::Capacity(), attr::SectorSize(), attr::ControllerID(), attr::EndToEndDataProtCapabilities(),
                               attr::EnduranceGroupIdentifier(), attr::LBAFormat(), attr::DynamicNamespaceGranularity()})
        a.add(Attribute(d, uint32_t(random())));
    a.add(Attribute(attr::MaximumLBA(), uint64_t(random())));
    for (const Attribute& d : {attr::AccessibleMaxAddressSupported(), attr::CommandInitiatedAutoPause(), attr::DIPMEnabled(),
                               attr::DIPMSupported(), attr::DirectivesSupported(), attr::DownloadMicrocodePossible(),
                               attr::DynamicNamespaceSupported(), attr::EDriveSupported(), attr::FormatNVMCryptoEraseSupported(),
                               attr::FormatNVMSecureEraseApplyToAllNS(), attr::FormatNVMSupported(),
                               attr::EnhancedSecurityEraseReported(), attr::DigitalFenceSupported(), attr::LSI()})
        a.setBooleanAttribute(d, (random() & 1) != 0);
    for (const Attribute& d : {attr::OS(), attr::Path(), attr::AdminPath(), attr::Bootloader(), attr::BusType(),
                               attr::ControllerDescription(), attr::ControllerManufacturer(), attr::ControllerService(),
                               attr::DevicePath(), attr::DeviceStatus(), attr::DriverDescription(), attr::DriverVersion(),
                               attr::DriverManufacturer(), attr::EUI64()})
        device.setStringAttribute(d, "text " + std::to_string(random() % 100000));
}

Device drive(const std::string& model, const std::string& serial, const std::string& firmware, int tcg, std::mt19937& random) {
    Device device;
    addIdentifyAttributes(device, random);
    device.setStringAttribute(attr::ModelNumber(), model);
    device.setStringAttribute(attr::SerialNumber(), serial);
    device.setStringAttribute(attr::Firmware(), firmware);
    if (tcg >= 0) device.getAttributes().setBooleanAttribute(attr::TCGSupported(), tcg == 1);
    return device;
}

struct Corpus {
    std::vector<Device> maker, foreign;
};

const Corpus& corpus() {
    static const Corpus drawn = [] {
        Corpus c;
        std::mt19937 random(24);
        std::vector<const mt::Test*> tests;
        for (const mt::Family* f : mt::catalogue().families())
            for (const mt::Test& t : f->tests) tests.push_back(&t);
        for (int i = 0; i < 900 && !tests.empty(); ++i) {
            const mt::Test& t = *tests[random() % tests.size()];
            std::string literal(t.literal);
            if (random() % 2 == 0)
                for (char& ch : literal) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            std::string model = literal, serial = "S" + std::to_string(random()), firmware = "FW" + std::to_string(random() % 100);
            int tcg = -1;
            switch (t.kind) {
            case mt::Kind::Prefix:
                if (t.subject == mt::Subject::Model) model = literal + "X";
                if (t.subject == mt::Subject::Serial) { model = "MODEL " + std::to_string(i); serial = literal + "X"; }
                if (t.subject == mt::Subject::Firmware) { model = "MODEL " + std::to_string(i); firmware = literal + "X"; }
                break;
            case mt::Kind::ExactAndPattern: serial = mt::reference::sampleFor(t.pattern); break;
            case mt::Kind::ExactAndTcg: tcg = t.tcg ? 1 : 0; break;
            case mt::Kind::Exact: break;
            }
            c.maker.push_back(drive(model, serial, firmware, tcg, random));
        }
        const char* models[] = {"QEMU NVMe Ctrl", "TESTSATA-SSD", "QEMU HARDDISK", "", "A", "SAMSUNG MZ7LH960HAJR",
                                "INTEL SSDPE2KX010T8", "WDC WDS500G2B0A", "Virtual disk", "KINGSTON SA400S37"};
        while (c.maker.size() + c.foreign.size() < 1000)
            c.foreign.push_back(drive(models[random() % std::size(models)] + std::string(random() % 3 == 0 ? " X" : ""),
                                      "QM" + std::to_string(random() % 100000), random() % 2 ? "7.2.22" : "2.5+", -1, random));
        // Steady state: once matched, a drive keeps the same attributes on every further run.
        for (Device& d : c.maker) ProductTables::matchAll(d);
        return c;
    }();
    return drawn;
}

// Cycles over the drives, or over the first `warm` of them (drives that stay in the caches, as a
// drive just identified is).
template <class Match>
void run(benchmark::State& state, const std::vector<Device>& source, Match match, size_t warm = 0) {
    std::vector<Device> devices(source.begin(), source.begin() + std::ptrdiff_t(warm != 0 ? std::min(warm, source.size()) : source.size()));
    if (devices.empty()) {
        state.SkipWithError("no drives");
        return;
    }
    size_t i = 0, count = 0;
    const size_t before = allocations.load();
    for (auto _ : state) {
        match(devices[i]);
        if (++i == devices.size()) i = 0;
        ++count;
    }
    state.counters["allocs"] = double(allocations.load() - before) / double(count);
    state.counters["attributes"] = double(devices.front().getAttributes().size());
}

void BM_MatchAllForeign(benchmark::State& state) { run(state, corpus().foreign, [](Device& d) { ProductTables::matchAll(d); }); }
BENCHMARK(BM_MatchAllForeign);

void BM_MatchAllMaker(benchmark::State& state) { run(state, corpus().maker, [](Device& d) { ProductTables::matchAll(d); }); }
BENCHMARK(BM_MatchAllMaker);

void BM_MatchAllMakerWarm(benchmark::State& state) {
    run(state, corpus().maker, [](Device& d) { ProductTables::matchAll(d); }, 16);
}
BENCHMARK(BM_MatchAllMakerWarm);

void BM_MatchAllForeignWarm(benchmark::State& state) {
    run(state, corpus().foreign, [](Device& d) { ProductTables::matchAll(d); }, 16);
}
BENCHMARK(BM_MatchAllForeignWarm);

// Reading the subjects and choosing the rows, without the writes.
void choose(Device& d) {
    int rows[mt::Catalogue::maxFamilies];
    mt::catalogue().chooseRows(mt::Subjects::read(d.getAttributes()), std::span<int>(rows, mt::catalogue().families().size()));
    benchmark::DoNotOptimize(rows);
}
void BM_ChooseMaker(benchmark::State& state) { run(state, corpus().maker, choose); }
BENCHMARK(BM_ChooseMaker);
void BM_ChooseMakerWarm(benchmark::State& state) { run(state, corpus().maker, choose, 16); }
BENCHMARK(BM_ChooseMakerWarm);

void BM_ReferenceForeign(benchmark::State& state) { run(state, corpus().foreign, [](Device& d) { mt::reference::matchAll(d); }); }
BENCHMARK(BM_ReferenceForeign);

void BM_ReferenceMaker(benchmark::State& state) { run(state, corpus().maker, [](Device& d) { mt::reference::matchAll(d); }); }
BENCHMARK(BM_ReferenceMaker);

void BM_IndexBuild(benchmark::State& state) {
    const auto families = mt::catalogue().families();
    size_t tests = 0;
    for (const mt::Family* f : families) tests += f->tests.size();
    for (auto _ : state) {
        mt::Catalogue built(families);
        benchmark::DoNotOptimize(&built);
    }
    state.counters["tests"] = double(tests);
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMicrosecond);

} // namespace

void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

BENCHMARK_MAIN();
