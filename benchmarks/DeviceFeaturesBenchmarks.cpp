// The device features through TestCommandPath: the identify front on an NVMe and an ATA drive
// (constructed, run and destroyed per iteration), beside the same commands sent through the same
// path alone, so that the difference is the feature's own work. Through the management stand-in:
// the front with its rendering per device, beside one pass-through of the same Identify.
// The log features likewise: the effects feature constructed, sent and destroyed beside its Get
// Log Page alone; 64 drives of 8 serial numbers reading both logs (8 UUID Lists in all); the
// effects tree of 1 to 512 supported commands; the registry's start-up work.
// Logging is off, so no record text is built. "allocs" counts heap allocations per iteration.
#include <map>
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
#include "zelt/features/identify/NVMeLogRendering.h"
#include "zelt/features/nvme_get_log/NVMeGetLog.h"
#include "zelt/core/Strings.h"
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

AttributeCollection makersDrive(const std::string& serial, bool uuids) {
    AttributeCollection attributes;
    attributes.add(Attribute(Attribute("Korvanta", "", Attribute::booleanType()), true));
    attributes.add(Attribute(Attribute("KorvantaNVMe", "", Attribute::booleanType()), true));
    attributes.add(Attribute(Attribute("UUIDSupported", "", Attribute::booleanType()), uuids));
    attributes.add(Attribute(Attribute("SerialNumber", "", Attribute::stringType()), serial));
    return attributes;
}

void BM_EffectsFeatureSend(benchmark::State& state) {
    Drive drive("NVME", 4096);
    drive.device->setAttributes(makersDrive("BENCH-EFFECTS", false));
    const Payload served = drive.path->script().output;
    measure(state, drive, [&] {
        zelt::features::nvme_get_log::NVMeGetLog_CommandsEffects feature(drive.device, {});
        benchmark::DoNotOptimize(feature.sendCommand());
        if (feature.getPayload().data() != served.data()) state.SkipWithError("the page was copied");
    });
}
BENCHMARK(BM_EffectsFeatureSend);

void BM_PathOnlyGetLogPage(benchmark::State& state) {
    Drive drive("NVME", 4096);
    measure(state, drive, [&] {
        zelt::commands::nvme::GetLogPage command;
        command.setLogId(0x05);
        command.setNamespaceId(0xFFFFFFFF);
        command.setNumberOfDwords(1023);
        benchmark::DoNotOptimize(drive.device->execute(command));
    });
}
BENCHMARK(BM_PathOnlyGetLogPage);

// 64 drives of 8 serial numbers with a UUID List, the Marketing Description and the effects
// feature on each: one UUID List per serial number, the later queries from the cache. Each run
// takes serial numbers of its own, since the cache lasts for the process.
void BM_LogFeaturesOnDrivesSharingSerials(benchmark::State& state) {
    static int run = 0;
    ++run;
    Payload uuidList(4096);
    for (size_t i = 0; i < zelt::features::uuid::vendorUUID.size(); ++i)
        uuidList.at(3 * 32 + 16 + i) = zelt::features::uuid::vendorUUID[i]; // index 3
    std::vector<std::unique_ptr<Drive>> drives;
    size_t uuidLists = 0;
    for (int d = 0; d < 64; ++d) {
        auto drive = std::make_unique<Drive>("NVME", 4096);
        drive->device->setAttributes(makersDrive("BENCH-" + std::to_string(run) + "-" + std::to_string(d % 8), true));
        auto& script = drive->path->script();
        script.onSend = [&script, uuidList, &uuidLists](const zelt::core::Command& command, Payload&) {
            const bool identify = command.getName() == "Identify";
            uuidLists += identify;
            script.output = identify ? uuidList : Payload(4096);
        };
        drives.push_back(std::move(drive));
    }
    for (auto _ : state) {
        for (auto& drive : drives) {
            zelt::features::nvme_get_log::NVMeGetLogMarketingDescription marketing(drive->device, {});
            benchmark::DoNotOptimize(marketing.sendCommand());
            zelt::features::nvme_get_log::NVMeGetLog_CommandsEffects effects(drive->device, {});
            benchmark::DoNotOptimize(effects.sendCommand());
            drive->forget();
        }
    }
    if (uuidLists != 8) state.SkipWithError("not one UUID List per serial number");
    state.counters["uuid_lists"] = double(uuidLists);
    state.counters["per_feature"] =
        benchmark::Counter(128, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LogFeaturesOnDrivesSharingSerials);

// The effects tree of its first N entries supported, all 13 effects shown.
void BM_RenderCommandsEffects(benchmark::State& state) {
    const size_t supported = size_t(state.range(0));
    Payload page(4096);
    for (size_t i = 0; i < supported; ++i) page.at(4 * i) = 1;
    AttributeCollection attributes;
    attributes.add(Attribute(Attribute("NVMe1Point4OrGreater", "", Attribute::booleanType()), true));
    attributes.add(Attribute(Attribute("SupportCommandEffectsLogEnhancements", "", Attribute::booleanType()), true));
    const size_t before = vrk_benchmarks::allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(zelt::features::identify::nvme::renderCommandsEffectsLog(page, attributes));
    state.counters["allocs_per_entry"] = benchmark::Counter(
        double(vrk_benchmarks::allocations.load() - before) / double(supported), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * int64_t(supported));
}
BENCHMARK(BM_RenderCommandsEffects)->Arg(1)->Arg(16)->Arg(128)->Arg(512);

// What the registry's static initialisation does, in a fresh map: two upper-cased keys, two holders.
void BM_LogRegistryFilling(benchmark::State& state) {
    using namespace zelt::features::nvme_get_log;
    for (auto _ : state) {
        std::map<std::string, boost::any> factories;
        factories[zelt::core::Strings::toUpper("MarketingDescription")] =
            LogFactory(&NVMeGetLogMarketingDescription::create);
        factories[zelt::core::Strings::toUpper("CommandEffectsLog")] = LogFactory(&NVMeGetLog_CommandsEffects::create);
        benchmark::DoNotOptimize(factories);
    }
}
BENCHMARK(BM_LogRegistryFilling);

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

// Runs body on each drive of the inventory per iteration; "per_device" is the time of one.
template <class Body>
void perDevice(benchmark::State& state, Body body) {
    StandinDrives drives;
    const auto& devices = drives.devices();
    for (auto _ : state)
        for (const auto& device : devices) body(device);
    state.counters["per_device"] = benchmark::Counter(
        double(devices.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StandinFrontIdentifyAndRender(benchmark::State& state) {
    const bool render = state.range(0) != 0;
    perDevice(state, [&](const std::shared_ptr<Device>& device) {
        zelt::features::identify::Identify front(device);
        benchmark::DoNotOptimize(front.identify());
        if (render) benchmark::DoNotOptimize(front.toXmlObject());
    });
}
BENCHMARK(BM_StandinFrontIdentifyAndRender)->ArgName("render")->Arg(0)->Arg(1);

void BM_StandinPassThroughIdentify(benchmark::State& state) {
    perDevice(state, [](const std::shared_ptr<Device>& device) {
        zelt::commands::nvme::Identify command;
        command.setNamespaceId(
            device->getAttributes().getUInt32Attribute(Attribute("NamespaceId", "", Attribute::uint32Type())));
        command.setCNS(0x11);
        benchmark::DoNotOptimize(device->execute(command));
    });
}
BENCHMARK(BM_StandinPassThroughIdentify);

// The effects feature with its tree on each drive, beside its Get Log Page alone.
void BM_StandinEffectsFeature(benchmark::State& state) {
    const bool render = state.range(0) != 0;
    perDevice(state, [&](const std::shared_ptr<Device>& device) {
        zelt::features::nvme_get_log::NVMeGetLog_CommandsEffects feature(device, {});
        benchmark::DoNotOptimize(feature.sendCommand());
        if (render) benchmark::DoNotOptimize(feature.toXmlObject());
    });
}
BENCHMARK(BM_StandinEffectsFeature)->ArgName("render")->Arg(0)->Arg(1);

void BM_StandinPassThroughGetLogPage(benchmark::State& state) {
    perDevice(state, [](const std::shared_ptr<Device>& device) {
        zelt::commands::nvme::GetLogPage command;
        command.setLogId(0x05);
        command.setNamespaceId(0xFFFFFFFF);
        command.setNumberOfDwords(1023);
        benchmark::DoNotOptimize(device->execute(command));
    });
}
BENCHMARK(BM_StandinPassThroughGetLogPage);
#endif

} // namespace

BENCHMARK_MAIN();
