// The NVMe road through the simulated management library: discovery with identification per
// device (1, 16 and 64 adapters of 1 to 8 namespaces), the host without NVMe drivers, one command
// through each path, the status decoder and breakdown, and the identifier's decoding of one
// controller and one namespace structure. Scenarios are loaded from a file the way the library
// reads them at start-up, so no journal is recorded.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "VmkMgmtStandinControl.h"
#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/CommandPath_NVME_ESXI.h"
#include "zelt/command_paths/esxi/nvme/command_path_nvme_tavo/CommandPath_NVME_TAVO.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"
#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"
#include "zelt/core/File.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

namespace {

void useScenario(const std::string& json) {
    static const std::string file = "/tmp/vrk_nvme_bench_" + std::to_string(getpid()) + ".json";
    std::ofstream(file) << json;
    setenv("VRK_VMKMGMT_SCENARIO", file.c_str(), 1);
    unsetenv("VRK_VMKMGMT_JOURNAL");
    vmkmgmt_standin::standinReloadFromEnvironment();
}

std::string inventory(int64_t adapters, int64_t namespaces) {
    std::string text = R"({"inbox": {"adapters": [)";
    for (int64_t a = 0; a < adapters; ++a) {
        if (a) text += ",";
        text += R"({"name": "nvmeMgmt-nvmhba)" + std::to_string(a) + R"(", "controller": {"serial": "S)" +
                std::to_string(a) + R"(", "namespaces": [)";
        for (int64_t n = 1; n <= namespaces; ++n)
            text += (n > 1 ? "," : "") + std::string(R"({"nsid": )") + std::to_string(n) + "}";
        text += "]}}";
    }
    return text + "]}}";
}

void BM_DiscoveryWithIdentification(benchmark::State& state) {
    useScenario(inventory(state.range(0), state.range(1)));
    size_t devices = 0;
    for (auto _ : state) {
        zelt::core::DeviceManager manager;
        manager.addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
        manager.setIdentifyOnScan(true);
        manager.scan();
        devices = manager.getDevices().size();
        benchmark::DoNotOptimize(devices);
    }
    state.counters["devices"] = double(devices);
    state.counters["per_device"] = benchmark::Counter(double(devices), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_DiscoveryWithIdentification)->ArgsProduct({{1, 16, 64}, {1, 8}})->Unit(benchmark::kMillisecond);

void BM_DiscoveryWithoutDrivers(benchmark::State& state) {
    useScenario("{}");
    for (auto _ : state) {
        std::vector<std::unique_ptr<zelt::core::Device>> devices;
        zelt::device_finders::nvme::DeviceFinder().scan(devices); // 99 probes, 198 refused inits
        benchmark::DoNotOptimize(devices.data());
    }
}
BENCHMARK(BM_DiscoveryWithoutDrivers)->Unit(benchmark::kMillisecond);

template <class ConnectionType, class PathType>
void onePathCommand(benchmark::State& state, const char* adapter) {
    useScenario(
        R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0"}]}, "tavo": {"adapters": [{"name": "orvex-nvme0"}]}})");
    auto connection = std::make_shared<ConnectionType>(adapter);
    if (connection->open() != zelt::core::Status::completedSuccessfully()) {
        state.SkipWithError("the adapter did not open");
        return;
    }
    PathType path(connection);
    zelt::commands::nvme::Identify identify;
    identify.setCNS(1);
    zelt::core::Payload none;
    zelt::core::AttributeCollection attributes;
    for (auto _ : state) benchmark::DoNotOptimize(path.sendCommand(identify, none, attributes));
}
void BM_InboxPathIdentify(benchmark::State& state) {
    onePathCommand<zelt::connections::path_esxi::Connection, zelt::command_paths::nvme::esxi::CommandPath>(
        state, "nvmeMgmt-nvmhba0");
}
void BM_TavoPathIdentify(benchmark::State& state) {
    onePathCommand<zelt::connections::path_tavo::Connection, zelt::command_paths::nvme::tavo::CommandPath>(
        state, "orvex-nvme0");
}
BENCHMARK(BM_InboxPathIdentify);
BENCHMARK(BM_TavoPathIdentify);

uint8_t entryBytes[16] = {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0x02, 0x01, 0x04, 0x03, 0xCD, 0xAB, 0x05, 0xE0};

void BM_DecodeStatus(benchmark::State& state) {
    uint8_t entry[16] = {};
    unsigned i = 0;
    for (auto _ : state) {
        // Walk every (SCT, SC) so the table lookups, not one cached answer, are measured.
        uint16_t word = uint16_t((i++ & 0x7FF) << 1);
        entry[14] = uint8_t(word), entry[15] = uint8_t(word >> 8);
        benchmark::DoNotOptimize(zelt::protocol_results::nvme::ProtocolResult::decodeStatus(entry));
    }
}
BENCHMARK(BM_DecodeStatus);

void BM_CompletionToString(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(zelt::protocol_results::nvme::ProtocolResult::completionToString(entryBytes));
}
BENCHMARK(BM_CompletionToString);

void BM_IdentifierDecode(benchmark::State& state) {
    std::string controller = zelt::core::File::readText(std::string(NVME_BENCH_FIXTURES) + "/nvme_id_ctrl.bin");
    std::string ns = zelt::core::File::readText(std::string(NVME_BENCH_FIXTURES) + "/nvme_id_ns1.bin");
    using zelt::protocol_identifiers::nvme::ProtocolIdentifier;
    for (auto _ : state) {
        zelt::core::AttributeCollection attributes;
        ProtocolIdentifier::setControllerAttributes(
            attributes,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(controller.data()), controller.size()));
        ProtocolIdentifier::setNamespaceAttributes(
            attributes, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ns.data()), ns.size()));
        benchmark::DoNotOptimize(attributes.size());
    }
}
BENCHMARK(BM_IdentifierDecode);

} // namespace

BENCHMARK_MAIN();
