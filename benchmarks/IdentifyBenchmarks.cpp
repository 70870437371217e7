// Identify rendering: one 4 KiB structure rendered and written to its text form, and the lists
// against their rows, with the heap allocations ("allocs") and bytes ("bytes") per iteration.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/AttributeCollection.h"
#include "zelt/features/identify/ATAIdentifyDeviceData.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"

namespace {
using vrk_benchmarks::allAllocations;
using vrk_benchmarks::allocatedBytes;

using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::Payload;

Payload fixture(const char* name) {
    std::ifstream in(std::string(IDENTIFY_FIXTURES) + "/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Payload(bytes.data(), bytes.size());
}

AttributeCollection allGates() {
    AttributeCollection attributes;
    for (const char* key : {"NVMe1Point1OrGreater", "NVMe1Point2OrGreater", "NVMe1Point3OrGreater",
                            "NVMe1Point4OrGreater", "NVMe2Point0OrGreater"})
        attributes.add(Attribute(Attribute(key, key, Attribute::booleanType()), true));
    return attributes;
}

template <class Render>
void measure(benchmark::State& state, Render render) {
    size_t chars = 0;
    const size_t before = allAllocations(), bytesBefore = allocatedBytes.load();
    for (auto _ : state) {
        auto root = render();
        const std::string text = root->write();
        chars = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    const double n = double(state.iterations());
    state.counters["allocs"] = double(allAllocations() - before) / n;
    state.counters["bytes"] = double(allocatedBytes.load() - bytesBefore) / n;
    state.counters["chars"] = double(chars);
}

void BM_IdentifyController(benchmark::State& state) {
    Payload data = fixture("nvme_id_ctrl.bin");
    data.at(263) = uint8_t(state.range(0) - 1);
    const AttributeCollection attributes = allGates();
    measure(state, [&] { return zelt::features::identify::nvme::renderIdentifyData(0x01, data, attributes); });
}
BENCHMARK(BM_IdentifyController)->Arg(1)->Arg(32);

void BM_IdentifyNamespace(benchmark::State& state) {
    const Payload data = fixture("nvme_id_ns1.bin");
    const AttributeCollection attributes = allGates();
    measure(state, [&] { return zelt::features::identify::nvme::renderIdentifyData(0x00, data, attributes); });
}
BENCHMARK(BM_IdentifyNamespace);

void BM_AtaIdentifyDevice(benchmark::State& state) {
    const Payload data = fixture("ata_identify.bin");
    AttributeCollection attributes;
    attributes.add(Attribute(Attribute("SerialNumber", "SerialNumber", Attribute::stringType()), "SATASERIAL01"));
    measure(state, [&] { return zelt::features::identify::ata::IdentifyDeviceData::toXmlObject(data, attributes); });
}
BENCHMARK(BM_AtaIdentifyDevice);

// A list of state.range(0) rows: every entry non-zero up to the row count.
void BM_List(benchmark::State& state, uint8_t cns, size_t stride, size_t first, size_t header) {
    Payload data(4096);
    const size_t rows = size_t(state.range(0));
    if (cns == 0x15) data.at(0) = uint8_t(rows);
    if (cns == 0x12) data.at(0) = 1;
    for (size_t i = 0; i < rows; ++i) data.at(first + i * stride + header) = 1;
    const AttributeCollection attributes;
    measure(state, [&] { return zelt::features::identify::nvme::renderIdentifyData(cns, data, attributes); });
    state.counters["rows"] = double(rows);
}
void BM_ControllerList(benchmark::State& state) { BM_List(state, 0x12, 2, 2, 0); }
BENCHMARK(BM_ControllerList)->Arg(1)->Arg(16)->Arg(256)->Arg(2047);
void BM_NamespaceIdList(benchmark::State& state) { BM_List(state, 0x02, 4, 0, 0); }
BENCHMARK(BM_NamespaceIdList)->Arg(1)->Arg(16)->Arg(256)->Arg(1024);
void BM_UUIDList(benchmark::State& state) { BM_List(state, 0x17, 32, 32, 16); }
BENCHMARK(BM_UUIDList)->Arg(1)->Arg(16)->Arg(127);
void BM_SecondaryControllerList(benchmark::State& state) { BM_List(state, 0x15, 32, 32, 0); }
BENCHMARK(BM_SecondaryControllerList)->Arg(1)->Arg(16)->Arg(127);

// Five-byte descriptors (type 4, one identifier byte).
void BM_NamespaceDescriptors(benchmark::State& state) {
    Payload data(4096);
    const size_t rows = size_t(state.range(0));
    for (size_t i = 0; i < rows; ++i) {
        data.at(5 * i) = 4;
        data.at(5 * i + 1) = 1;
    }
    const AttributeCollection attributes;
    measure(state, [&] { return zelt::features::identify::nvme::renderIdentifyData(0x03, data, attributes); });
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_NamespaceDescriptors)->Arg(1)->Arg(16)->Arg(256)->Arg(819);

} // namespace

BENCHMARK_MAIN();
