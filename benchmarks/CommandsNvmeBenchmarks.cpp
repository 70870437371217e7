// NVMe commands: the text and XML forms of Identify (built for every command sent while debug
// logging is on), each appended into one reserved string, and construction plus the three clones of
// the execute road, with the heap allocations per iteration ("allocs").
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"

namespace {
using vrk_benchmarks::allAllocations;

using namespace zelt::commands;

void BM_NvmeIdentifyToString(benchmark::State& state) {
    const nvme::Identify identify;
    std::string out;
    out.reserve(4096);
    for (auto _ : state) {
        out.clear();
        identify.appendTo(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["chars"] = double(out.size());
}
BENCHMARK(BM_NvmeIdentifyToString);

void BM_NvmeIdentifyToXmlObject(benchmark::State& state) {
    const nvme::Identify identify;
    std::string out;
    out.reserve(4096);
    for (auto _ : state) {
        out.clear();
        identify.toXmlObject()->writeTo(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["chars"] = double(out.size());
}
BENCHMARK(BM_NvmeIdentifyToXmlObject);

void BM_NvmeIdentifyConstructAndClone(benchmark::State& state) {
    const size_t before = allAllocations();
    for (auto _ : state) {
        nvme::Identify identify;
        identify.setCNS(1);
        auto first = identify.clone();
        auto second = first->clone();
        auto third = second->clone();
        benchmark::DoNotOptimize(third.get());
    }
    // Three clones, one object each; the names stay in the strings' own storage.
    state.counters["allocs"] = double(allAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_NvmeIdentifyConstructAndClone);

} // namespace

BENCHMARK_MAIN();
