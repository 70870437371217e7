// The device model: history add at several maximum sizes, execute through a no-op path, the scan
// with and without an "LSI" path, the lookups over many devices and the history's XML form.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "zelt/core/Clone.h"
#include "zelt/core/Log.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace {

namespace attr = zelt::core::attributes;
using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::CommandResult;
using zelt::core::Device;
using zelt::core::DeviceManager;
using zelt::core::Payload;
using zelt::testsupport::TestCommand;
using zelt::testsupport::TestCommandPath;
using zelt::testsupport::TestDeviceFinder;
using zelt::testsupport::TestProtocolResult;

// A path that answers every command with an empty success record and keeps nothing.
class NoOpPath : public zelt::core::CommandPath {
public:
    NoOpPath() : CommandPath(nullptr, "noop") {}
    std::unique_ptr<CommandPath> clone() const override {
        return ::zelt::core::cloneThroughCopyFrom<CommandPath>(*this);
    }
    CommandResult sendCommand(const zelt::core::Command& command, Payload& buffer,
                              const AttributeCollection&) override {
        CommandResult result;
        result.setCommand(command);
        result.setInputPayload(buffer);
        return result;
    }
    bool test(const AttributeCollection&) override { return true; }
};

CommandResult fullRecord() {
    CommandResult result;
    result.setCommand(TestCommand("NVME", "Identify"));
    result.setProtocolResult(TestProtocolResult("completion"));
    result.setCommandPath(TestCommandPath("nvme::esxi"));
    result.setInputPayload(Payload(4096));
    result.setOutputPayload(Payload(4096));
    return result;
}

void BM_HistoryAdd(benchmark::State& state) {
    zelt::core::CommandHistory history;
    history.setMaxSize(int32_t(state.range(0)));
    const CommandResult record = fullRecord();
    for (int64_t i = 0; i < state.range(0); ++i) history.add(record);
    for (auto _ : state) history.add(record);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryAdd)->Arg(1)->Arg(64)->Arg(4096);

void BM_DeviceExecute(benchmark::State& state) {
    Device device;
    device.addCommandPath(std::make_shared<NoOpPath>());
    device.addCommandSet("NVME", "noop");
    const TestCommand command("NVME", "Identify");
    Payload buffer(4096);
    for (auto _ : state) benchmark::DoNotOptimize(device.execute(command, buffer));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeviceExecute);

// Device rows in a scrambled path order, every eighth a RAID member; one "LSI" path when asked.
std::vector<AttributeCollection> driveRows(int64_t count, bool withLSI) {
    std::vector<AttributeCollection> rows;
    rows.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        AttributeCollection row;
        uint64_t scrambled = (uint64_t(i) * 2654435761ULL) % 1000003ULL;
        std::string path = "/dev/disks/t10.NVMe____" + std::to_string(scrambled);
        if (withLSI && i == count / 2) path = "/dev/LSI" + std::to_string(i);
        row.add(Attribute(attr::DevicePath(), path));
        row.add(Attribute(attr::SerialNumber(), "SN" + std::to_string(i)));
        row.add(Attribute(attr::ModelNumber(), std::string("Model")));
        row.add(Attribute(attr::RAIDMember(), i % 8 == 0));
        rows.push_back(std::move(row));
    }
    return rows;
}

void scanBenchmark(benchmark::State& state, bool withLSI) {
    DeviceManager manager;
    manager.addDeviceFinder(TestDeviceFinder("F", driveRows(state.range(0), withLSI)));
    for (auto _ : state) {
        manager.scan();
        benchmark::DoNotOptimize(manager.getDevices().data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_Scan(benchmark::State& state) { scanBenchmark(state, false); }
BENCHMARK(BM_Scan)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oNLogN);

// Logging off: the de-duplication decides in one pass over the serial numbers.
void BM_ScanWithOneLSIPath(benchmark::State& state) { scanBenchmark(state, true); }
BENCHMARK(BM_ScanWithOneLSIPath)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oNLogN);

// Logging on (into a private file: the debug log is a regular file): the documented walk over the
// snapshot with its records, and the records of every device.
void BM_ScanWithOneLSIPathLogging(benchmark::State& state) {
    char name[] = "/tmp/vrk-scan-bench-XXXXXX";
    const int descriptor = ::mkstemp(name);
    if (descriptor >= 0) ::close(descriptor);
    zelt::core::log::initialize();
    if (descriptor < 0 || !zelt::core::log::enable(name)) {
        state.SkipWithError("logging could not be enabled");
        return;
    }
    scanBenchmark(state, true);
    zelt::core::log::disable();
    ::unlink(name);
}
BENCHMARK(BM_ScanWithOneLSIPathLogging)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oNSquared);

// The last device is the one looked for, so every lookup walks the whole list.
void fillManager(DeviceManager& manager, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        Device device;
        device.addAttribute(Attribute(attr::Index(), int32_t(i)));
        device.setStringAttribute(attr::SerialNumber(), "SN" + std::to_string(i));
        device.setStringAttribute(attr::DevicePath(), "/dev/disks/d" + std::to_string(i));
        manager.addDevice(device);
    }
}

void BM_FindDeviceBySerial(benchmark::State& state) {
    DeviceManager manager;
    fillManager(manager, state.range(0));
    AttributeCollection request;
    request.add(Attribute(attr::SerialNumber(), "sn" + std::to_string(state.range(0) - 1)));
    for (auto _ : state) benchmark::DoNotOptimize(manager.findDevice(request));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindDeviceBySerial)->RangeMultiplier(4)->Range(256, 4096)->Complexity(benchmark::oN);

void BM_GetDeviceByPath(benchmark::State& state) {
    DeviceManager manager;
    fillManager(manager, state.range(0));
    Attribute key(Attribute("Generic", "Generic", Attribute::stringType()),
                  "/DEV/DISKS/D" + std::to_string(state.range(0) - 1));
    for (auto _ : state) benchmark::DoNotOptimize(manager.GetDevice(key));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetDeviceByPath)->RangeMultiplier(4)->Range(256, 4096)->Complexity(benchmark::oN);

void BM_CommandHistoryToXml(benchmark::State& state) {
    zelt::core::CommandHistory history;
    history.setMaxSize(int32_t(state.range(0)));
    CommandResult record = fullRecord();
    record.setInputPayload(Payload(512));
    record.setOutputPayload(Payload(512));
    for (int64_t i = 0; i < state.range(0); ++i) history.add(record);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = zelt::core::XmlConverter::commandHistoryToXml(history)->write();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["xml_bytes"] = double(bytes);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommandHistoryToXml)->Arg(250)->Arg(1000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
