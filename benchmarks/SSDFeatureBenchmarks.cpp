// The drive feature's per-run work before a handler: building its command specifications (done
// once per run of the tool) and matching one command line against every feature's commands.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CLI/OrvexSSDFeature.h"
#include "zelt/interfaces/cli/cliframework/Framework.h"

namespace {

void BM_SSDGetPaths(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<cli::framework::CommandSpec> specs;
        cli::ssd::feature().getPaths(specs);
        benchmark::DoNotOptimize(specs.data());
    }
}
BENCHMARK(BM_SSDGetPaths);

// A command line that the framework matches to its command specification and then refuses for its value,
// so the whole road is measured without a features library.
void BM_SSDMatchCommandLine(benchmark::State& state) {
    const std::vector<std::string> words = {"show", "-latencystatistics", "-ssd", "1"};
    for (auto _ : state) {
        auto result = cli::framework::Framework::getInstance().execute(words);
        benchmark::DoNotOptimize(result.get());
    }
}
BENCHMARK(BM_SSDMatchCommandLine);

} // namespace

BENCHMARK_MAIN();
