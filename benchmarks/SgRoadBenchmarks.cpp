// The SCSI generic road through the POSIX seam's simulated disks: the SG finder's scan over 1 to
// 256 disks (one listing per scan, a connection, the drive test and two commands per disk), one
// IDENTIFY DEVICE through the ATA-over-SCSI path (translation, inner SG_IO request, register
// rebuild), the ATA identifier's decoding of one IDENTIFY block, the identify checksum and the
// 32-byte sense dump. "allocs" counts the heap allocations per iteration (the 4096-aligned bytes of
// a Payload are not counted; its shared block is). Logging is off, as in production.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "zelt/command_paths/linux/ata/command_path_ata_scsi_sg/CommandPath_ATA_SCSI_SG.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/connections/linux/connection_path/Connection_Path.h"
#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"
#include "zelt/core/device/Device.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseDumps.h"

namespace {

using vrk_benchmarks::allocations;
using zelt::testsupport::sg::SimulatedDisk;
using zelt::testsupport::sg::SimulatedSystem;

void finderScan(benchmark::State& state) {
    SimulatedSystem system;
    const int disks = int(state.range(0));
    const bool logical = state.range(1) != 0;
    std::vector<std::string>& partitions =
        system.shell.answers[zelt::device_finders::sg::DeviceFinder::partitionListing];
    std::vector<std::string>& names = system.shell.answers[zelt::device_finders::sg::DeviceFinder::diskListing];
    auto disk = SimulatedDisk::sat();
    for (int i = 0; i < disks; ++i) {
        names.push_back("t10.ATA_DISK" + std::to_string(i));
        system.addNode("/dev/disks/" + names.back(), disk);
        partitions.push_back("/dev/disks/" + names.back() + ":1");
    }
    zelt::device_finders::sg::DeviceFinder finder;
    finder.setIncludeLogicalDevices(logical);
    for (auto _ : state) {
        std::vector<std::unique_ptr<zelt::core::Device>> devices;
        finder.scan(devices);
        benchmark::DoNotOptimize(devices.data());
        disk->requests.clear(), disk->cdbs.clear(), disk->ataCommands.clear();
    }
    state.counters["shell calls"] = double(system.shell.commands.size()) / double(state.iterations());
    state.SetComplexityN(disks);
}
BENCHMARK(finderScan)
    ->ArgNames({"disks", "partitions"})
    ->ArgsProduct({{1, 4, 16, 64, 256}, {0}})
    ->Complexity(benchmark::oN);
BENCHMARK(finderScan)->ArgNames({"disks", "partitions"})->ArgsProduct({{16, 256}, {1}});

void identifyThroughPath(benchmark::State& state) {
    SimulatedSystem system;
    auto disk = SimulatedDisk::sat();
    system.addNode("/dev/disks/t10.ATA_DISK", disk);
    auto connection = std::make_shared<zelt::connections::path::Connection>("/dev/disks/t10.ATA_DISK");
    connection->open();
    zelt::command_paths::ata::scsi_sg::CommandPath path(connection);
    zelt::commands::ata::IdentifyDevice identify;
    zelt::core::AttributeCollection attributes;
    zelt::core::Payload none;
    const size_t before = allocations.load();
    for (auto _ : state) {
        zelt::core::CommandResult record = path.sendCommand(identify, none, attributes);
        benchmark::DoNotOptimize(record.getOutputPayload().data());
        disk->requests.clear(), disk->cdbs.clear(), disk->ataCommands.clear();
    }
    state.counters["allocs"] = double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(identifyThroughPath);

void identifierDecode(benchmark::State& state) {
    auto disk = SimulatedDisk::sat();
    zelt::core::Payload data(disk->identify.data(), disk->identify.size());
    for (auto _ : state) {
        zelt::core::AttributeCollection attributes;
        zelt::protocol_identifiers::ata::ProtocolIdentifier::decode(data, attributes);
        benchmark::DoNotOptimize(attributes.size());
    }
}
BENCHMARK(identifierDecode);

void identifyChecksum(benchmark::State& state) {
    auto disk = SimulatedDisk::sat();
    disk->setChecksum();
    zelt::core::Payload data(disk->identify.data(), disk->identify.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(zelt::protocol_identifiers::ata::ProtocolIdentifier::validateIdentifyChecksum(data));
}
BENCHMARK(identifyChecksum);

void senseDump(benchmark::State& state) {
    std::vector<uint8_t> bytes(32, 0);
    bytes[0] = 0x72, bytes[1] = 0x01, bytes[3] = 0x1D, bytes[7] = 0x0E, bytes[8] = 0x09, bytes[9] = 0x0C,
    bytes[21] = 0x50;
    zelt::core::Payload sense(bytes.data(), bytes.size());
    for (auto _ : state) {
        std::string text = zelt::protocol_results::scsi::senseToString(sense);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(senseDump);

} // namespace

BENCHMARK_MAIN();
