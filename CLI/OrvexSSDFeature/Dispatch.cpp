#include "CLI/OrvexSSDFeature/Dispatch.h"

#include "CLI/OrvexSSDFeature/Sending.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/interfaces/cli/cliframework/NotImplementedErrorResult.h"

namespace cli::ssd {

namespace {

namespace properties = zelt::features::properties;

// The drive command table, by id. A handler that serves several commands tells them apart by the
// variant its row gives, never by the request name's text.
// clang-format off
constexpr DriveCommand DRIVE_COMMANDS[] = {
    {0, &SSDFeature::showProperties, "KorvantaSSD", nullptr, Variant::DriveList},
    {1, &SSDFeature::setProperty, "NVMeFeatures", &properties::AggregationThreshold, Variant::Plain},
    {2, &SSDFeature::setProperty, "NVMeFeatures", &properties::AggregationTime, Variant::Plain},
    {3, &SSDFeature::showProperties, "EnduranceAnalyzer", nullptr, Variant::Plain},
    {4, &SSDFeature::setProperty, "MaxAddress", &properties::MaximumLBA, Variant::Plain},
    {5, &SSDFeature::runMethod, "PhyConfig", nullptr, Variant::PhyConfig},
    {6, &SSDFeature::setProperty, "SCTFeatureControl", &properties::PhysicalSectorSize, Variant::Plain},
    {7, &SSDFeature::setProperty, "SCTFeatureControl", &properties::PLITestTimeInterval, Variant::Plain},
    {8, &SSDFeature::showProperties, "SCTFeatureControl", nullptr, Variant::Plain},
    {9, &SSDFeature::setProperty, "PowerGovernor", &properties::PowerGovernorMode, Variant::Plain},
    {10, &SSDFeature::setProperty, "ErrorRecoveryControl", &properties::ReadErrorRecoveryTimer, Variant::Plain},
    {11, &SSDFeature::setProperty, "PhySpeed", &properties::PhySpeed, Variant::Plain},
    {12, &SSDFeature::setProperty, "SpreadSpectrumClocking", &properties::SSCEnabled, Variant::Plain},
    {13, &SSDFeature::setProperty, "SCTFeatureControl", &properties::TemperatureLoggingInterval, Variant::Plain},
    {14, &SSDFeature::setProperty, "NVMeFeatures", &properties::TempThreshold, Variant::Plain},
    {15, &SSDFeature::setProperty, "WriteCache", &properties::WriteCacheState, Variant::Plain},
    {16, &SSDFeature::setProperty, "WriteCache", &properties::WriteCacheReorderingStateEnabled, Variant::Plain},
    {17, &SSDFeature::setProperty, "DIPM", &properties::DIPMEnabled, Variant::Plain},
    {18, &SSDFeature::setProperty, "ErrorRecoveryControl", &properties::WriteErrorRecoveryTimer, Variant::Plain},
    {19, &SSDFeature::setProperty, "WriteCache", &properties::WriteCacheEnabled, Variant::Plain},
    {20, &SSDFeature::runMethod, "FirmwareUpdate", nullptr, Variant::FirmwareUpdate},
    {21, &SSDFeature::runMethod, "FirmwareActivate", nullptr, Variant::FirmwareActivate},
    {22, &SSDFeature::showProperties, "SMART", nullptr, Variant::Plain},
    {23, &SSDFeature::showProperties, "HealthMetrics", nullptr, Variant::Plain},
    {24, &SSDFeature::showProperties, "Performance", nullptr, Variant::Plain},
    {26, &SSDFeature::runMethod, "DriveSelfTest", nullptr, Variant::DriveSelfTest},
    {27, &SSDFeature::showProperties, "DriveSelfTest", nullptr, Variant::Plain},
    {28, &SSDFeature::runMethod, "DriveSelfTest", nullptr, Variant::DriveSelfTest},
    {29, &SSDFeature::runMethod, "StandbyImmediate", nullptr, Variant::Plain},
    {30, &SSDFeature::eraseDrive, "Delete", nullptr, Variant::Plain},
    {31, &SSDFeature::runMethod, "SMBusAddress", nullptr, Variant::SMBusAddress},
    {32, &SSDFeature::setProperty, "LatencyTracking", &properties::LatencyTrackingEnabled, Variant::Plain},
    {33, &SSDFeature::manageNamespace, "create", nullptr, Variant::Plain},
    {34, &SSDFeature::manageNamespace, "delete", nullptr, Variant::NamespaceDelete},
    {35, &SSDFeature::manageNamespace, "attach", nullptr, Variant::Plain},
    {36, &SSDFeature::manageNamespace, "detach", nullptr, Variant::Plain},
    {37, &SSDFeature::showIdentifyDevice, "", nullptr, Variant::Plain},
    {38, &SSDFeature::showIdentifyController, "", nullptr, Variant::Plain},
    {40, &SSDFeature::showIdentifyControllerList, "", nullptr, Variant::Plain},
    {41, &SSDFeature::showIdentifyNamespace, "", nullptr, Variant::Plain},
    {43, &SSDFeature::showIdentifyNamespaceIdDescriptorList, "", nullptr, Variant::Plain},
    {44, &SSDFeature::showIdentifyNamespaceList, "", nullptr, Variant::Plain},
    {45, &SSDFeature::showIdentifyNamespaceGranularityList, "", nullptr, Variant::Plain},
    {46, &SSDFeature::showIdentifyUUIDList, "", nullptr, Variant::Plain},
    {47, &SSDFeature::showIdentifyIOCommandSet, "", nullptr, Variant::Plain},
    {48, &SSDFeature::eraseDrive, "NVMeFormat", nullptr, Variant::NVMeFormat},
    {49, &SSDFeature::eraseDrive, "Sanitize", nullptr, Variant::Sanitize},
    {50, &SSDFeature::runMethod, "HDATemperature", nullptr, Variant::Plain},
    {51, &SSDFeature::runMethod, "PhyCounters", nullptr, Variant::Plain},
    {52, &SSDFeature::runMethod, "LatencyTracking", nullptr, Variant::LatencyTracking},
    {53, &SSDFeature::dumpTelemetryLog, "TelemetryLog", nullptr, Variant::Plain},
    {54, &SSDFeature::parseTelemetryLog, "TelemetryLogParse", nullptr, Variant::Plain},
    {55, &SSDFeature::dumpLog, "Nlog", nullptr, Variant::Plain},
    {56, &SSDFeature::dumpLog, "BridgeNlog", nullptr, Variant::Plain},
    {57, &SSDFeature::dumpLog, "EventLog", nullptr, Variant::Plain},
    {58, &SSDFeature::dumpLog, "AssertLog", nullptr, Variant::Plain},
    {59, &SSDFeature::dumpLog, "GPL", nullptr, Variant::Plain},
    {60, &SSDFeature::dumpLog, "PersistentEventLog", nullptr, Variant::Plain},
    {61, &SSDFeature::parsePersistentEventLog, "", nullptr, Variant::Plain},
    {62, &SSDFeature::runMethod, "NVMeLog", nullptr, Variant::NVMeLog},
    {64, &SSDFeature::runMethod, "EraseAssert", nullptr, Variant::Plain},
    {65, &SSDFeature::runMethod, "LowLevelFormat", nullptr, Variant::Plain},
    {66, &SSDFeature::showProperties, "CycleReport", nullptr, Variant::Plain},
    {67, &SSDFeature::runMethod, "InputVoltage", nullptr, Variant::Plain},
    {68, &SSDFeature::runMethod, "Trim", nullptr, Variant::Trim},
    {69, &SSDFeature::runMethod, "PSIDRevert", nullptr, Variant::PSIDRevert},
    {70, &SSDFeature::runMethod, "ResetCRC", nullptr, Variant::Plain},
    {71, &SSDFeature::setProperty, "EnableEdrive", &properties::EDriveSupported2, Variant::Plain},
    {72, &SSDFeature::startScan, "", nullptr, Variant::Plain},
    {73, &SSDFeature::showProperties, "LedActivity", nullptr, Variant::Plain},
    {74, &SSDFeature::setLedActivity, "", nullptr, Variant::Plain},
    {75, &SSDFeature::runMethod, "WriteSame", nullptr, Variant::WriteSame},
    {76, &SSDFeature::runMethod, "NVMeFeatures", nullptr, Variant::NVMeFeatures},
    {77, &SSDFeature::runMethod, "NVMeFeatures", nullptr, Variant::NVMeFeatures},
    {78, &SSDFeature::setProperty, "NVMeFeatures", &properties::SMARTHealthCriticalWarningsConfiguration, Variant::Plain},
    {79, &SSDFeature::setProperty, "NVMeFeatures", &properties::TelemetryLogNoticesConfiguration, Variant::Plain},
    {80, &SSDFeature::setProperty, "NVMeFeatures", &properties::FirmwareActivationNoticesConfiguration, Variant::Plain},
    {81, &SSDFeature::setProperty, "NVMeFeatures", &properties::NamespaceAttributeNoticesConfiguration, Variant::Plain},
    {82, &SSDFeature::runMethod, "ForceFlush", nullptr, Variant::ForceFlush},
    {83, &SSDFeature::showProperties, "ForceFlush", nullptr, Variant::ForceFlushStatus},
    {84, &SSDFeature::runMethod, "NCQSupport", nullptr, Variant::NCQSupport},
    {85, &SSDFeature::runMethod, "NVMeReset", nullptr, Variant::Plain},
    {86, &SSDFeature::runMethod, "EnduranceAnalyzer", nullptr, Variant::Plain},
    {87, &SSDFeature::showProperties, "Timestamp", nullptr, Variant::Plain},
    {88, &SSDFeature::setTimestamp, "", nullptr, Variant::Plain},
    {89, &SSDFeature::runMethod, "BackgroundProcessing", nullptr, Variant::Plain},
    {90, &SSDFeature::runMethod, "VTHisto", nullptr, Variant::VTHisto},
    {91, &SSDFeature::dumpVTHisto, "", nullptr, Variant::Plain},
    {92, &SSDFeature::setProperty, "OCPReadOnlyWriteMode", &properties::Mode, Variant::Plain},
    {93, &SSDFeature::showProperties, "OCPReadOnlyWriteMode", nullptr, Variant::SelectedSettings},
    {94, &SSDFeature::setProperty, "VoskErrorInjection", &properties::errortype, Variant::HexPattern},
    {95, &SSDFeature::showProperties, "VoskErrorInjection", nullptr, Variant::Plain},
    {96, &SSDFeature::setProperty, "NVMeFeatures", &properties::ClearHistory, Variant::Plain},
    {97, &SSDFeature::setProperty, "NVMeFeatures", &properties::ClearCounter, Variant::Plain},
    {98, &SSDFeature::runMethod, "OCPErrorInjection", nullptr, Variant::OCPErrorInjection},
    {99, &SSDFeature::showProperties, "OCPErrorInjection", nullptr, Variant::Plain},
    {100, &SSDFeature::setProperty, "OCPIEEESilo", &properties::Enable, Variant::Plain},
    {101, &SSDFeature::showProperties, "OCPIEEESilo", nullptr, Variant::SelectedSettings},
    {102, &SSDFeature::dumpLog, "SystemSnapshot", nullptr, Variant::Plain},
    {103, &SSDFeature::runMethod, "AssertRecovery", nullptr, Variant::AssertRecovery},
    {104, &SSDFeature::runMethod, "NVMeAdminCommand", nullptr, Variant::PassThrough},
    {105, &SSDFeature::showProperties, "PartitionInformation", nullptr, Variant::PartitionPath},
    {106, &SSDFeature::showProperties, "OCPPLPCheck", nullptr, Variant::SelectedSettings},
    {107, &SSDFeature::setProperty, "OCPPLPCheck", &properties::PLPCheckInterval, Variant::Plain},
    {108, &SSDFeature::showProperties, "OCPDSSDPowerState", nullptr, Variant::SelectedSettings},
    {109, &SSDFeature::setProperty, "OCPDSSDPowerState", &properties::DSSDPowerState, Variant::Plain},
    {110, &SSDFeature::runMethod, "OCPLatencyMonitor", nullptr, Variant::OCPLatencyMonitor},
    {111, &SSDFeature::runMethod, "NVMeLog", nullptr, Variant::NVMeLog},
    {112, &SSDFeature::eraseDrive, "ATASecureErase", nullptr, Variant::Plain},
    {113, &SSDFeature::setProperty, "HostMemoryCache", &properties::HMCEnabled, Variant::Plain},
    {114, &SSDFeature::setWorkloadTracker, "NVMeFeatures", &properties::WorkloadTrackerEnable, Variant::Plain},
    {115, &SSDFeature::setProperty, "NVMeFeatures", &properties::WorkloadTrackerThreshold, Variant::Plain},
    {116, &SSDFeature::setProperty, "NVMeFeatures", &properties::WorkloadTrackerControl, Variant::Plain},
    {117, &SSDFeature::runWorkloadTrackerTimedLog, "WorkloadTrackerTimedLog", nullptr, Variant::Plain},
    {118, &SSDFeature::setHostBehaviorSupport, "", nullptr, Variant::Plain},
    {127, &SSDFeature::runMethod, "NVMeIoCommand", nullptr, Variant::PassThrough},
};
// clang-format on

} // namespace

DriveCommandTable::DriveCommandTable(std::span<const DriveCommand> rows) {
    for (const DriveCommand& row : rows) {
        if (row.id < 0 || row.id >= DISPATCH_TABLE_SIZE || row.handler == nullptr ||
            byId[static_cast<size_t>(row.id)] != nullptr) {
            refused.push_back(row.id);
            continue;
        }
        byId[static_cast<size_t>(row.id)] = &row;
    }
}

const DriveCommand* DriveCommandTable::find(int id) const {
    if (id < 0 || id >= DISPATCH_TABLE_SIZE) {
        return nullptr;
    }
    return byId[static_cast<size_t>(id)];
}

namespace {

// Indexed at the first look-up, so a start that runs no drive command builds nothing.
const DriveCommandTable& driveCommandTable() {
    static const DriveCommandTable table(DRIVE_COMMANDS);
    return table;
}

} // namespace

const DriveCommand* findDispatchEntry(int id) { return driveCommandTable().find(id); }

const std::vector<int>& dispatchConflicts() { return driveCommandTable().conflicts(); }

// The feature's unit runs the chosen command through here, so that it needs nothing of the table.
std::unique_ptr<framework::ResultBase> SSDFeature::dispatch(const framework::CommandSpec& spec,
                                                            framework::ParsedCommand& parsed) {
    const DriveCommand* command = findDispatchEntry(spec.id);
    if (!command) {
        return std::make_unique<framework::NotImplementedErrorResult>(spec.id, name);
    }
    // Every file a command promises is checked before the library is asked for anything.
    if (std::unique_ptr<framework::ErrorResult> refused = checkDestination(parsed)) return refused;
    return (this->*command->handler)(*command, parsed);
}

} // namespace cli::ssd
