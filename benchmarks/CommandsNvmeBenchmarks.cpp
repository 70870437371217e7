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

#include "zelt/commands/commands_nvme/Commands_NVME.h"

namespace {
std::atomic<size_t> allocations{0};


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
    const size_t before = allocations.load();
    for (auto _ : state) {
        nvme::Identify identify;
        identify.setCNS(1);
        auto first = identify.clone();
        auto second = first->clone();
        auto third = second->clone();
        benchmark::DoNotOptimize(third.get());
    }
    // Three clones, one object each; the names stay in the strings' own storage.
    state.counters["allocs"] = double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_NvmeIdentifyConstructAndClone);

} // namespace

// Every allocation counts, whatever its form. The replacements pair malloc with free, which GCC
// cannot see once it inlines them into code that calls new and delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    if (::posix_memalign(&p, std::max(sizeof(void*), size_t(alignment)), size != 0 ? size : 1) != 0) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { operator delete(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { operator delete(p); }

BENCHMARK_MAIN();
