#pragma once

// The drive command table by which SSDFeature::run picks a handler: one row per command id, naming
// the handler and the variant the handler is given (the request name, the setting's definition and
// the handler's own way for this command). Adding a drive command is its command specification rows
// (Specifications.inc) and one row here (Dispatch.cpp):
//
//     {72, &SSDFeature::startScan, "", nullptr, Variant::Plain},
//     {1, &SSDFeature::setProperty, "NVMeFeatures", &zelt::features::properties::AggregationThreshold, Variant::Plain},
//     {83, &SSDFeature::showProperties, "ForceFlush", nullptr, Variant::ForceFlushStatus},
//
// An id without a row is answered with NotImplementedErrorResult. A row outside 0 to 127, without a
// handler, or for an id that a row already holds, is refused (the first row stays) and listed by
// dispatchConflicts(), which the table test checks to be empty.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CLI/OrvexSSDFeature.h"

namespace cli::ssd {

// A command's own way through its handler, where handlers serve several commands.
enum class Variant : std::uint8_t {
    Plain,
    // showProperties
    DriveList, // "show -ssd": the default properties unless -all or -display
    ForceFlushStatus, // the query is the ForceFlush job's status
    SelectedSettings, // the settings are read from one of the four NVMe setting sets (Select)
    PartitionPath, // -partition names the partition's path
    // eraseDrive (Plain: delete all data)
    NVMeFormat,
    Sanitize,
    // manageNamespace: the delete that asks first
    NamespaceDelete,
    // setProperty: the error injection's hexadecimal pattern
    HexPattern,
    // runMethod: the step that finishes the request before it is sent (Plain: none)
    PhyConfig,
    LatencyTracking,
    NCQSupport,
    AssertRecovery,
    SMBusAddress,
    VTHisto,
    NVMeLog,
    NVMeFeatures,
    OCPErrorInjection,
    OCPLatencyMonitor,
    PassThrough,
    DriveSelfTest,
    Trim,
    FirmwareUpdate,
    FirmwareActivate,
    PSIDRevert,
    WriteSame,
    ForceFlush,
};

using DriveCommandHandler = std::unique_ptr<framework::ResultBase> (SSDFeature::*)(const DriveCommand&,
                                                                                   framework::ParsedCommand&);

// One row: exactly what the handler of the id is given.
struct DriveCommand {
    int id;
    DriveCommandHandler handler;
    const char* requestName; // the features library's request, "" where the handler names its own
    Definition definition; // the property a setting command sets; null for the others
    Variant variant;
};

inline constexpr int DISPATCH_TABLE_SIZE = 128;

// The rows indexed by id, built once over a list of rows that outlives it.
class DriveCommandTable {
public:
    explicit DriveCommandTable(std::span<const DriveCommand> rows);

    // The row of an id, or null when the id has none.
    const DriveCommand* find(int id) const;
    // Ids of refused rows (out of range, without a handler, or already taken), in row order.
    const std::vector<int>& conflicts() const { return refused; }

private:
    std::array<const DriveCommand*, DISPATCH_TABLE_SIZE> byId{};
    std::vector<int> refused;
};

// The drive command table's row of an id, or null when the id has no handler.
const DriveCommand* findDispatchEntry(int id);

// The drive command table's refused rows.
const std::vector<int>& dispatchConflicts();

} // namespace cli::ssd
