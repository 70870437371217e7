// The device features through TestCommandPath: the identify front on an NVMe and an ATA drive
// (constructed, run and destroyed per iteration), beside the same commands sent through the same
// path alone, so that the difference is the feature's own work. Through the management stand-in:
// the front with its rendering per device, beside one pass-through of the same Identify.
// Logging is off, so no record text is built. "allocs" counts heap allocations per iteration.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/testsupport/TestDoubles.h"
#include "zelt/features/identify/Identify.h"
#include "zelt/features/identify/NVMeIdentify.h"
#ifdef VRK_BENCH_STANDIN
#include "VmkMgmtStandinControl.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#endif

namespace {

using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::Device;
using zelt::core::Payload;
using zelt::testsupport::TestCommandPath;

// A drive of one command set behind TestCommandPath, answering every command with `output`.
struct Drive {
    std::shared_ptr<Device> device = std::make_shared<Device>();
    std::shared_ptr<TestCommandPath> path = std::make_shared<TestCommandPath>();
    explicit Drive(const char* commandSet, size_t outputSize) {
        device->addCommandPath(path);
        device->addCommandSet(commandSet, path->getName());
        path->script().output = Payload(outputSize);
    }
    // The path keeps a record of each command; dropped so that memory stays flat.
    void forget() { path->script().sent.clear(); }
};

AttributeCollection nvmeDevice() {
    AttributeCollection attributes;
    attributes.add(Attribute(Attribute("NamespaceId", "", Attribute::uint32Type()), uint32_t(1)));
    attributes.add(Attribute(Attribute("NamespaceManagementSupported", "", Attribute::booleanType()), true));
    return attributes;
}

template <class Body>
void measure(benchmark::State& state, Drive& drive, Body body) {
    for (int i = 0; i < 16; ++i) body(); // warm the path's record vector and the definitions
    drive.forget();
    const size_t before = vrk_benchmarks::allocations.load();
    for (auto _ : state) {
        body();
        drive.forget();
    }
    state.counters["allocs"] =
        benchmark::Counter(double(vrk_benchmarks::allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}

void BM_FrontIdentifyNvme(benchmark::State& state) {
    Drive drive("NVME", 4096);
    drive.device->setAttributes(nvmeDevice());
    const Payload served = drive.path->script().output;
    measure(state, drive, [&] {
        zelt::features::identify::Identify front(drive.device);
        benchmark::DoNotOptimize(front.identify());
        if (front.getIdentifyData().data() != served.data()) state.SkipWithError("the data was copied");
    });
}
BENCHMARK(BM_FrontIdentifyNvme);

void BM_PathOnlyNvmeIdentify(benchmark::State& state) {
    Drive drive("NVME", 4096);
    drive.device->setAttributes(nvmeDevice());
    measure(state, drive, [&] {
        zelt::commands::nvme::Identify command;
        command.setNamespaceId(1);
        command.setCNS(0x11);
        benchmark::DoNotOptimize(drive.device->execute(command));
    });
}
BENCHMARK(BM_PathOnlyNvmeIdentify);

void BM_FrontIdentifyAta(benchmark::State& state) {
    Drive drive("ATA", 512);
    measure(state, drive, [&] {
        zelt::features::identify::Identify front(drive.device);
        benchmark::DoNotOptimize(front.identify());
    });
}
BENCHMARK(BM_FrontIdentifyAta);

// READ DMA then IDENTIFY DEVICE, as the ATA job sends them.
void BM_PathOnlyAtaIdentify(benchmark::State& state) {
    Drive drive("ATA", 512);
    measure(state, drive, [&] {
        zelt::commands::ata::ReadDMA readDMA;
        readDMA.setSectorCount(1);
        readDMA.setLBA(0);
        benchmark::DoNotOptimize(drive.device->execute(readDMA));
        benchmark::DoNotOptimize(drive.device->execute(zelt::commands::ata::IdentifyDevice()));
    });
}
BENCHMARK(BM_PathOnlyAtaIdentify);

#ifdef VRK_BENCH_STANDIN
// The default inventory (three namespaces of two controllers), identified once.
class StandinDrives {
public:
    StandinDrives() {
        vmkmgmt_standin::standinLoadScenario("");
        manager_.addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
        manager_.setIdentifyOnScan(true);
        manager_.scan();
    }
    const zelt::core::DeviceManager::Devices& devices() const { return manager_.getDevices(); }

private:
    zelt::core::DeviceManager manager_;
};

void BM_StandinFrontIdentifyAndRender(benchmark::State& state) {
    StandinDrives drives;
    const auto& devices = drives.devices();
    const bool render = state.range(0) != 0;
    for (auto _ : state) {
        for (const auto& device : devices) {
            zelt::features::identify::Identify front(device);
            benchmark::DoNotOptimize(front.identify());
            if (render) benchmark::DoNotOptimize(front.toXmlObject());
        }
    }
    state.counters["per_device"] =
        benchmark::Counter(double(devices.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StandinFrontIdentifyAndRender)->ArgName("render")->Arg(0)->Arg(1);

void BM_StandinPassThroughIdentify(benchmark::State& state) {
    StandinDrives drives;
    const auto& devices = drives.devices();
    for (auto _ : state) {
        for (const auto& device : devices) {
            zelt::commands::nvme::Identify command;
            command.setNamespaceId(device->getAttributes().getUInt32Attribute(Attribute("NamespaceId", "", Attribute::uint32Type())));
            command.setCNS(0x11);
            benchmark::DoNotOptimize(device->execute(command));
        }
    }
    state.counters["per_device"] =
        benchmark::Counter(double(devices.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StandinPassThroughIdentify);
#endif

} // namespace

BENCHMARK_MAIN();
