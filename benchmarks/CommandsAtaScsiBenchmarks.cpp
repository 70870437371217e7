// ATA and SCSI commands: the text and XML forms (built for every command sent while debug logging
// is on), each appended into one reserved string; construction plus the three clones of the
// execute road; and the ATA PASS-THROUGH translation per command. "allocs" counts the heap
// allocations per iteration (the CDB bytes of a Payload come from an aligned allocation that is
// not counted; its shared block is).
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/commands/commands_scsi/Commands_SCSI.h"

// The counting operators below pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<size_t> allocations{0};
} // namespace

void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace zelt::commands;

template <class T>
void textForm(benchmark::State& state, const T& command) {
    std::string out;
    out.reserve(8192);
    for (auto _ : state) {
        out.clear();
        command.appendTo(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["chars"] = double(out.size());
}

template <class T>
void xmlForm(benchmark::State& state, const T& command) {
    std::string out;
    out.reserve(8192);
    for (auto _ : state) {
        out.clear();
        command.toXmlObject()->writeTo(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["chars"] = double(out.size());
}

ata::ReadDMAExtended readDmaExtended() {
    ata::ReadDMAExtended command;
    command.setLBA(0x123456789ABCull);
    command.setSectorCount(8);
    return command;
}

scsi::Read16 read16() {
    scsi::Read16 command;
    command.setLBA(0x0102030405060708ull);
    command.setTransferLength(8);
    return command;
}

scsi::Read32 read32() {
    scsi::Read32 command;
    command.setLBA(0x0102030405060708ull);
    command.setTransferLength(8);
    return command;
}

scsi::Inquiry inquiry() {
    scsi::Inquiry command;
    command.setAllocationLength(0x24);
    return command;
}

void BM_AtaIdentifyDeviceToString(benchmark::State& state) { textForm(state, ata::IdentifyDevice()); }
void BM_AtaReadDMAExtendedToString(benchmark::State& state) { textForm(state, readDmaExtended()); }
void BM_ScsiInquiryToString(benchmark::State& state) { textForm(state, inquiry()); }
void BM_ScsiRead16ToString(benchmark::State& state) { textForm(state, read16()); }
void BM_ScsiRead32ToString(benchmark::State& state) { textForm(state, read32()); }
BENCHMARK(BM_AtaIdentifyDeviceToString);
BENCHMARK(BM_AtaReadDMAExtendedToString);
BENCHMARK(BM_ScsiInquiryToString);
BENCHMARK(BM_ScsiRead16ToString);
BENCHMARK(BM_ScsiRead32ToString);

void BM_AtaIdentifyDeviceToXmlObject(benchmark::State& state) { xmlForm(state, ata::IdentifyDevice()); }
void BM_AtaReadDMAExtendedToXmlObject(benchmark::State& state) { xmlForm(state, readDmaExtended()); }
void BM_ScsiInquiryToXmlObject(benchmark::State& state) { xmlForm(state, inquiry()); }
void BM_ScsiRead16ToXmlObject(benchmark::State& state) { xmlForm(state, read16()); }
void BM_ScsiRead32ToXmlObject(benchmark::State& state) { xmlForm(state, read32()); }
BENCHMARK(BM_AtaIdentifyDeviceToXmlObject);
BENCHMARK(BM_AtaReadDMAExtendedToXmlObject);
BENCHMARK(BM_ScsiInquiryToXmlObject);
BENCHMARK(BM_ScsiRead16ToXmlObject);
BENCHMARK(BM_ScsiRead32ToXmlObject);

void BM_AtaConstructAndClone(benchmark::State& state) {
    const size_t before = allocations.load();
    for (auto _ : state) {
        ata::ReadDMAExtended command;
        command.setLBA(0x42);
        command.setSectorCount(8);
        auto first = command.clone();
        auto second = first->clone();
        auto third = second->clone();
        benchmark::DoNotOptimize(third.get());
    }
    // One object per clone; the names stay in the strings' own storage.
    state.counters["allocs"] = double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_AtaConstructAndClone);

void BM_ScsiConstructAndClone(benchmark::State& state) {
    const size_t before = allocations.load();
    for (auto _ : state) {
        scsi::Read16 command;
        command.setLBA(0x42);
        command.setTransferLength(8);
        auto first = command.clone();
        auto second = first->clone();
        auto third = second->clone();
        benchmark::DoNotOptimize(third.get());
    }
    // One CDB Payload for the command, one object per clone; the clones share the CDB.
    state.counters["allocs"] = double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_ScsiConstructAndClone);

template <class T>
void translate(benchmark::State& state, const T& command) {
    const size_t before = allocations.load();
    for (auto _ : state) {
        auto result = scsi::createFromATA(command);
        benchmark::DoNotOptimize(result.get());
    }
    state.counters["allocs"] = double(allocations.load() - before) / double(state.iterations());
}

void BM_CreateFromATA_ReadDMAExtended(benchmark::State& state) { translate(state, readDmaExtended()); }
void BM_CreateFromATA_IdentifyDevice(benchmark::State& state) { translate(state, ata::IdentifyDevice()); }
void BM_CreateFromATA_CheckPowerMode(benchmark::State& state) { translate(state, ata::CheckPowerMode()); }
BENCHMARK(BM_CreateFromATA_ReadDMAExtended);
BENCHMARK(BM_CreateFromATA_IdentifyDevice);
BENCHMARK(BM_CreateFromATA_CheckPowerMode);

} // namespace

BENCHMARK_MAIN();
