// The simulated management library's cost per pass-through command (the default inventory, no
// journal), and per open/destroy of an adapter handle.

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "VmkMgmtUser.h"
#include "zelt/connections/esxi/management_records/ManagementRecords.h"

namespace {

using namespace zelt::connections::management::records;

uint64_t openAdapter() {
    const CallbackDescriptor callbacks[] = {makeDescriptor(16, 4, 208, 0, 1), makeDescriptor(17, 4, 120, 0, 2)};
    Signature signature;
    makeSignature(signature, "nvmeMgmt-nvmhba0", "VMware", callbacks, 2);
    uint64_t handle = 0;
    return vmk_MgmtUserInit(&signature, 0, &handle) == 0 ? handle : 0;
}

void passThrough(benchmark::State& state, uint8_t opcode, uint32_t cdw10, uint32_t length) {
    // Opened once, ahead of the timed loop, so the result holds the cost of commands and not of
    // opening the adapter.
    const uint64_t handle = openAdapter();
    if (handle == 0) {
        state.SkipWithError("the default adapter did not open");
        return;
    }
    std::vector<uint8_t> buffer(length);
    uint32_t one = 1;
    for (auto _ : state) {
        // A fresh zeroed record for each iteration keeps whatever the call wrote into the last one
        // out of the next, so filling the record is part of the measured time.
        InboxPassThrough record{};
        record.entry[0] = opcode;
        // Command dword 10 starts at byte 40 of an NVMe submission entry (10 * 4). memcpy writes
        // it there without regard to alignment.
        std::memcpy(&record.entry[40], &cdw10, 4);
        record.readFlag = 1;
        record.dataLength = length;
        record.timeoutMicroseconds = 5000000;
        record.dataAddress = reinterpret_cast<uintptr_t>(buffer.data());
        benchmark::DoNotOptimize(vmk_MgmtUserCallbackInvokeInt(handle, 0, 17, 2, &one, &record));
        benchmark::DoNotOptimize(record.statusWord);
    }
    vmk_MgmtUserDestroy(handle);
}

void BM_StandinIdentifyController(benchmark::State& state) { passThrough(state, 0x06, 1, 4096); }
void BM_StandinGetFeatures(benchmark::State& state) { passThrough(state, 0x0A, 7, 0); }
// The upper half of dword 10 holds the number of dwords to read, less one: 512 / 4 - 1 = 127,
// which together with log page 0x02 gives 0x7F0002.
void BM_StandinSmartLog(benchmark::State& state) { passThrough(state, 0x02, 0x02 | (512 / 4 - 1) << 16, 512); }

void BM_StandinOpenAndDestroy(benchmark::State& state) {
    for (auto _ : state) vmk_MgmtUserDestroy(openAdapter());
}

BENCHMARK(BM_StandinIdentifyController);
BENCHMARK(BM_StandinGetFeatures);
BENCHMARK(BM_StandinSmartLog);
BENCHMARK(BM_StandinOpenAndDestroy);

} // namespace

BENCHMARK_MAIN();
