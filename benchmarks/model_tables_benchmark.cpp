// The product model tables: matchAll in steady state on a corpus of 1,000 simulated drives (about
// 40 attributes each, as the protocol identifiers leave them; drawn with a fixed seed), split into
// the maker's drives of every family with data and foreign drives; the index build; the
// step-by-step reference evaluator for comparison. Counters: heap allocations per drive ("allocs").
#include <random>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ModelTableCorpus.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/tests/ReferenceEvaluator.h"

namespace {

namespace mt = zelt::features::product_identifiers::korvanta_ssd::model_tables;
using model_table_corpus::run;
using zelt::core::Device;
using zelt::features::product_identifiers::korvanta_ssd::ProductTables;

using Corpus = model_table_corpus::Drawn;

const Corpus& corpus() {
    static const Corpus drawn = [] {
        const auto sample = [](std::string_view pattern, std::mt19937&) { return mt::reference::sampleFor(pattern); };
        Corpus c = model_table_corpus::drawCorpus(mt::catalogue().families(), sample);
        // Steady state: once matched, a drive keeps the same attributes on every further run.
        for (Device& d : c.maker) ProductTables::matchAll(d);
        return c;
    }();
    return drawn;
}

void BM_MatchAllForeign(benchmark::State& state) {
    run(state, corpus().foreign, [](Device& d) { ProductTables::matchAll(d); });
}
BENCHMARK(BM_MatchAllForeign);

void BM_MatchAllMaker(benchmark::State& state) {
    run(state, corpus().maker, [](Device& d) { ProductTables::matchAll(d); });
}
BENCHMARK(BM_MatchAllMaker);

void BM_MatchAllMakerWarm(benchmark::State& state) {
    run(
        state, corpus().maker, [](Device& d) { ProductTables::matchAll(d); }, 16);
}
BENCHMARK(BM_MatchAllMakerWarm);

void BM_MatchAllForeignWarm(benchmark::State& state) {
    run(
        state, corpus().foreign, [](Device& d) { ProductTables::matchAll(d); }, 16);
}
BENCHMARK(BM_MatchAllForeignWarm);

// Reading the subjects and choosing the rows, without the writes.
void choose(Device& d) {
    int rows[mt::Catalogue::maxFamilies];
    mt::catalogue().chooseRows(mt::Subjects::read(d.getAttributes()),
                               std::span<int>(rows, mt::catalogue().families().size()));
    benchmark::DoNotOptimize(rows);
}
void BM_ChooseMaker(benchmark::State& state) { run(state, corpus().maker, choose); }
BENCHMARK(BM_ChooseMaker);
void BM_ChooseMakerWarm(benchmark::State& state) { run(state, corpus().maker, choose, 16); }
BENCHMARK(BM_ChooseMakerWarm);

void BM_ReferenceForeign(benchmark::State& state) {
    run(state, corpus().foreign, [](Device& d) { mt::reference::matchAll(d); });
}
BENCHMARK(BM_ReferenceForeign);

void BM_ReferenceMaker(benchmark::State& state) {
    run(state, corpus().maker, [](Device& d) { mt::reference::matchAll(d); });
}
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

BENCHMARK_MAIN();
