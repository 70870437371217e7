// The product identifier's identify in steady state over the model tables' corpus of 1,000
// simulated drives (fixed seed): foreign drives, the maker's drives, and the maker's NVMe-family
// drives with a 1,024-byte vendor area; logging off, nothing sent. Beside them: matchAll and the
// step-by-step reference on the same drives, identify with logging on, and detection's
// vendor-block step through a path that answers at once with one shared block.
// Counters: heap allocations per drive ("allocs").
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ModelTableCorpus.h"
#include "zelt/core/Log.h"
#include "zelt/core/device/CommandPath.h"
#include "zelt/core/device/CommandResult.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/tests/ReferenceEvaluator.h"

namespace {

namespace mt = zelt::features::product_identifiers::korvanta_ssd::model_tables;
namespace korvanta = zelt::features::product_identifiers::korvanta_ssd;
namespace attr = zelt::core::attributes;
using model_table_corpus::run;
using zelt::core::Device;

struct Corpus {
    std::vector<Device> foreign, maker, makerNvme;
};

const Corpus& corpus() {
    static const Corpus drawn = [] {
        const auto sample = [](std::string_view pattern, std::mt19937&) { return mt::reference::sampleFor(pattern); };
        model_table_corpus::Drawn all = model_table_corpus::drawCorpus(mt::catalogue().families(), sample);
        Corpus c{std::move(all.foreign), std::move(all.maker), {}};
        std::vector<std::uint8_t> area(1024, 0);
        const std::string failure = "*MEDIA WEAR";
        std::copy(failure.begin(), failure.end(), area.begin() + 4);
        for (const Device& d : c.maker) {
            Device matched = d;
            korvanta::ProductTables::matchAll(matched);
            if (!korvanta::belongsTo(korvanta::ProductGroup::NVMe,
                                     matched.getAttributes().getStringAttribute(attr::Product())))
                continue;
            Device withArea = d;
            withArea.addAttribute(
                zelt::core::Attribute(attr::VendorUniqueIdentifyPayload(), area.data(), int(area.size())));
            c.makerNvme.push_back(withArea);
        }
        return c;
    }();
    return drawn;
}

const korvanta::ProductIdentifier identifier;

void identify(Device& d) { identifier.identify(d); }
void matchAll(Device& d) { korvanta::ProductTables::matchAll(d); }
void reference(Device& d) { mt::reference::matchAll(d); }

void BM_IdentifyForeign(benchmark::State& s) { run(s, corpus().foreign, identify); }
void BM_IdentifyForeignWarm(benchmark::State& s) { run(s, corpus().foreign, identify, 16); }
void BM_IdentifyMaker(benchmark::State& s) { run(s, corpus().maker, identify); }
void BM_IdentifyMakerWarm(benchmark::State& s) { run(s, corpus().maker, identify, 16); }
void BM_IdentifyMakerNvme(benchmark::State& s) { run(s, corpus().makerNvme, identify); }
void BM_IdentifyMakerNvmeWarm(benchmark::State& s) { run(s, corpus().makerNvme, identify, 16); }
BENCHMARK(BM_IdentifyForeign);
BENCHMARK(BM_IdentifyForeignWarm);
BENCHMARK(BM_IdentifyMaker);
BENCHMARK(BM_IdentifyMakerWarm);
BENCHMARK(BM_IdentifyMakerNvme);
BENCHMARK(BM_IdentifyMakerNvmeWarm);

// The same drives through matchAll alone, and through the step-by-step reference.
void BM_MatchAllForeign(benchmark::State& s) { run(s, corpus().foreign, matchAll); }
void BM_MatchAllMaker(benchmark::State& s) { run(s, corpus().maker, matchAll); }
void BM_MatchAllMakerNvme(benchmark::State& s) { run(s, corpus().makerNvme, matchAll); }
void BM_MatchAllForeignWarm(benchmark::State& s) { run(s, corpus().foreign, matchAll, 16); }
void BM_MatchAllMakerWarm(benchmark::State& s) { run(s, corpus().maker, matchAll, 16); }
void BM_MatchAllMakerNvmeWarm(benchmark::State& s) { run(s, corpus().makerNvme, matchAll, 16); }
void BM_ReferenceForeign(benchmark::State& s) { run(s, corpus().foreign, reference); }
void BM_ReferenceMaker(benchmark::State& s) { run(s, corpus().maker, reference); }
void BM_ReferenceMakerNvme(benchmark::State& s) { run(s, corpus().makerNvme, reference); }
BENCHMARK(BM_MatchAllForeign);
BENCHMARK(BM_MatchAllMaker);
BENCHMARK(BM_MatchAllMakerNvme);
BENCHMARK(BM_MatchAllForeignWarm);
BENCHMARK(BM_MatchAllMakerWarm);
BENCHMARK(BM_MatchAllMakerNvmeWarm);
BENCHMARK(BM_ReferenceForeign);
BENCHMARK(BM_ReferenceMaker);
BENCHMARK(BM_ReferenceMakerNvme);

// Logging on, into a private file.
void BM_IdentifyMakerLogging(benchmark::State& s) {
    char name[] = "/tmp/vrk-identify-bench-XXXXXX";
    const int descriptor = ::mkstemp(name);
    if (descriptor >= 0) ::close(descriptor);
    zelt::core::log::initialize();
    zelt::core::log::enable(name);
    run(s, corpus().maker, identify, 16);
    zelt::core::log::disable();
    ::unlink(name);
}
BENCHMARK(BM_IdentifyMakerLogging);

// A path that answers every command at once with the same block.
class AnsweringPath : public zelt::core::CommandPath {
public:
    explicit AnsweringPath(zelt::core::Payload block) : CommandPath(nullptr, "NVME::bench"), block_(std::move(block)) {}
    std::unique_ptr<zelt::core::CommandPath> clone() const override { return std::make_unique<AnsweringPath>(block_); }
    zelt::core::CommandResult sendCommand(const zelt::core::Command& command, zelt::core::Payload&,
                                          const zelt::core::AttributeCollection&) override {
        zelt::core::CommandResult result;
        result.setCommand(command);
        result.setOutputPayload(block_);
        return result;
    }
    bool test(const zelt::core::AttributeCollection&) override { return true; }

private:
    zelt::core::Payload block_;
};

void BM_VendorBlockNoOpPath(benchmark::State& s) {
    std::vector<std::uint8_t> bytes(4096, 0);
    const std::string fields = std::string("GSRev") + std::string(3, '\0') +
                               std::string(korvanta::ProductStrings::clientProductCode[0]) + "1.0A" + "X1YB";
    std::copy(fields.begin(), fields.end(), bytes.begin() + 160);
    const zelt::core::Payload block(bytes.data(), bytes.size());
    std::mt19937 random(7);
    std::vector<Device> devices;
    for (int i = 0; i < 16; ++i) {
        Device d = model_table_corpus::foreignDrive(random);
        d.addCommandPath(std::make_shared<AnsweringPath>(block));
        d.addCommandSet("NVME", "NVME::bench");
        d.addAttribute(zelt::core::Attribute(attr::MaximumLBA(), std::uint64_t(976'773'167)));
        d.addAttribute(zelt::core::Attribute(attr::SectorDataSize(), std::uint32_t(512)));
        d.setCommandHistorySize(1);
        devices.push_back(d);
    }
    run(s, devices, [](Device& d) { korvanta::client_detection::readVendorBlock(d); });
}
BENCHMARK(BM_VendorBlockNoOpPath);

} // namespace

BENCHMARK_MAIN();
