// The replies of the simulated features library, one row per request name and type.
//
// Adding the reply of a request is adding a row here, nothing else:
//   {"<request name>", "<Method|GetProperties|SetProperty>", ReplyForm::<form>, "<body>", &Status::<factory>},
// - the form says what follows the status object: nothing (StatusOnly), an empty Output named after the
//   request (EchoOutput), one attribute list per selected drive (DriveAttributes), the body once
//   (FixedOutput), the body once per selected drive (PerDriveOutput) or so with its table rows filtered
//   by the request (PerDriveTable);
// - the body is XML (Object and Property elements) placed inside the Output object; {RequestName},
//   {Value:Key} (the request's own property Key) and {Drive:Key} (the drive's attribute Key) are replaced;
// - the status is a zelt::core::Status factory, or left out for "Completed successfully.";
// - the protocol, when given, is the only one whose drives answer (Refusals.h, which also holds the
//   checks of setting values against their value words).
// A drive selector that matches no drive is answered "No drive selected." before any row is read. Rows
// with the name "" answer every request of their type that has no row of its own. A row's name and type
// pair appears once; the stand-in's tests check every row.
#include "standins/features_library/Replies.h"

#include "standins/features_library/LogReplies.h"
#include "standins/features_library/MethodReplies.h"
#include "standins/features_library/PropertyReplies.h"

namespace standin::features {

using zelt::core::Status;

const std::vector<ReplyRow>& replyRows() {
    static const std::vector<ReplyRow> rows = {
        // name           type             form
        {"KorvantaSSD", "GetProperties", ReplyForm::DriveAttributes},
        // The drive's sub-features (the show commands of the drive feature).
        {"EnduranceAnalyzer", "GetProperties", ReplyForm::PerDriveOutput, bodies::enduranceAnalyzer},
        {"SCTFeatureControl", "GetProperties", ReplyForm::PerDriveOutput, bodies::sctFeatureControl, nullptr,
         Protocol::ATA},
        {"SMART", "GetProperties", ReplyForm::PerDriveTable, bodies::smart},
        {"HealthMetrics", "GetProperties", ReplyForm::PerDriveOutput, bodies::healthMetrics},
        {"Performance", "GetProperties", ReplyForm::PerDriveOutput, bodies::performance},
        {"DriveSelfTest", "GetProperties", ReplyForm::PerDriveOutput, bodies::driveSelfTest},
        {"CycleReport", "GetProperties", ReplyForm::PerDriveOutput, bodies::cycleReport},
        {"LedActivity", "GetProperties", ReplyForm::PerDriveOutput, bodies::ledActivity},
        {"ForceFlush", "GetProperties", ReplyForm::PerDriveOutput, bodies::forceFlush},
        {"Timestamp", "GetProperties", ReplyForm::PerDriveOutput, bodies::timestamp},
        {"OCPReadOnlyWriteMode", "GetProperties", ReplyForm::PerDriveOutput, bodies::readOnlyWriteMode},
        {"VoskErrorInjection", "GetProperties", ReplyForm::PerDriveOutput, bodies::voskErrorInjection},
        {"OCPErrorInjection", "GetProperties", ReplyForm::PerDriveOutput, bodies::ocpErrorInjection},
        {"OCPIEEESilo", "GetProperties", ReplyForm::PerDriveOutput, bodies::ieeeSilo},
        {"PartitionInformation", "GetProperties", ReplyForm::PerDriveOutput, bodies::partitionInformation},
        {"OCPPLPCheck", "GetProperties", ReplyForm::PerDriveOutput, bodies::plpCheck},
        {"OCPDSSDPowerState", "GetProperties", ReplyForm::PerDriveOutput, bodies::dssdPowerState},
        // The drive settings: the status alone, "Completed successfully." unless a row names another.
        {"NVMeFeatures", "SetProperty", ReplyForm::StatusOnly, "", nullptr, Protocol::NVMe},
        {"MaxAddress", "SetProperty", ReplyForm::StatusOnly},
        {"SCTFeatureControl", "SetProperty", ReplyForm::StatusOnly, "", nullptr, Protocol::ATA},
        {"PowerGovernor", "SetProperty", ReplyForm::StatusOnly},
        {"ErrorRecoveryControl", "SetProperty", ReplyForm::StatusOnly, "", nullptr, Protocol::ATA},
        {"PhySpeed", "SetProperty", ReplyForm::StatusOnly, "", nullptr, Protocol::ATA},
        {"SpreadSpectrumClocking", "SetProperty", ReplyForm::StatusOnly},
        {"WriteCache", "SetProperty", ReplyForm::StatusOnly, "", nullptr, Protocol::ATA},
        {"DIPM", "SetProperty", ReplyForm::StatusOnly, "", nullptr, Protocol::ATA},
        {"LatencyTracking", "SetProperty", ReplyForm::StatusOnly},
        {"EnableEdrive", "SetProperty", ReplyForm::StatusOnly},
        {"OCPReadOnlyWriteMode", "SetProperty", ReplyForm::StatusOnly},
        {"VoskErrorInjection", "SetProperty", ReplyForm::StatusOnly},
        {"OCPIEEESilo", "SetProperty", ReplyForm::StatusOnly},
        {"OCPPLPCheck", "SetProperty", ReplyForm::StatusOnly},
        {"OCPDSSDPowerState", "SetProperty", ReplyForm::StatusOnly},
        {"HostMemoryCache", "SetProperty", ReplyForm::StatusOnly},
        {"LedActivity", "SetProperty", ReplyForm::StatusOnly},
        {"Timestamp", "SetProperty", ReplyForm::StatusOnly},
        // The named methods and the identify data (MethodReplies.h). A method that no command line
        // reaches answers with the empty output, as does the performance booster (the "" row).
        {"Identify", "Method", ReplyForm::PerDriveOutput, methodBodies::identify},
        {"StandbyImmediate", "Method", ReplyForm::PerDriveOutput, methodBodies::standby, nullptr, Protocol::ATA},
        {"HDATemperature", "Method", ReplyForm::PerDriveOutput, methodBodies::hdaTemperature, nullptr, Protocol::ATA},
        {"PhyCounters", "Method", ReplyForm::PerDriveOutput, methodBodies::phyCounters, nullptr, Protocol::ATA},
        {"LatencyTracking", "Method", ReplyForm::PerDriveOutput, methodBodies::latencyStatistics},
        {"NVMeReset", "Method", ReplyForm::PerDriveOutput, methodBodies::nvmeReset, nullptr, Protocol::NVMe},
        {"EnduranceAnalyzer", "Method", ReplyForm::PerDriveOutput, methodBodies::enduranceReset},
        {"BackgroundProcessing", "Method", ReplyForm::PerDriveOutput, methodBodies::backgroundProcessing},
        {"PhyConfig", "Method", ReplyForm::PerDriveOutput, methodBodies::phyConfig, nullptr, Protocol::ATA},
        {"NCQSupport", "Method", ReplyForm::PerDriveOutput, methodBodies::ncqSupport},
        {"SMBusAddress", "Method", ReplyForm::PerDriveOutput, methodBodies::smbusAddress, nullptr, Protocol::NVMe},
        {"NVMeLog", "Method", ReplyForm::PerDriveOutput, methodBodies::nvmeLog, nullptr, Protocol::NVMe},
        {"NVMeFeatures", "Method", ReplyForm::PerDriveOutput, methodBodies::nvmeFeatures, nullptr, Protocol::NVMe},
        {"OCPErrorInjection", "Method", ReplyForm::PerDriveOutput, methodBodies::errorInjection},
        {"OCPLatencyMonitor", "Method", ReplyForm::PerDriveOutput, methodBodies::latencyMonitor},
        {"DriveSelfTest", "Method", ReplyForm::PerDriveOutput, methodBodies::selfTest},
        {"Trim", "Method", ReplyForm::PerDriveOutput, methodBodies::trim},
        {"FirmwareUpdate", "Method", ReplyForm::PerDriveOutput, methodBodies::firmwareUpdate},
        {"FirmwareActivate", "Method", ReplyForm::PerDriveOutput, methodBodies::firmwareActivate},
        {"WriteSame", "Method", ReplyForm::PerDriveOutput, methodBodies::writeSame, nullptr, Protocol::ATA},
        {"PSIDRevert", "Method", ReplyForm::EchoOutput},
        {"EraseAssert", "Method", ReplyForm::EchoOutput},
        {"LowLevelFormat", "Method", ReplyForm::EchoOutput},
        {"InputVoltage", "Method", ReplyForm::EchoOutput},
        {"ResetCRC", "Method", ReplyForm::EchoOutput},
        {"AssertRecovery", "Method", ReplyForm::EchoOutput},
        {"VTHisto", "Method", ReplyForm::EchoOutput},
        {"NVMeAdminCommand", "Method", ReplyForm::EchoOutput},
        {"NVMeIoCommand", "Method", ReplyForm::EchoOutput},
        // The log dumps, log parsing, erase, namespace and health-scan methods (LogReplies.h).
        {"Nlog", "Method", ReplyForm::PerDriveOutput, logBodies::nlog},
        {"BridgeNlog", "Method", ReplyForm::PerDriveOutput, logBodies::bridgeNlog},
        {"EventLog", "Method", ReplyForm::PerDriveOutput, logBodies::eventLog},
        {"AssertLog", "Method", ReplyForm::PerDriveOutput, logBodies::assertLog},
        {"GPL", "Method", ReplyForm::PerDriveOutput, logBodies::generalPurposeLog, nullptr, Protocol::ATA},
        {"PersistentEventLog", "Method", ReplyForm::PerDriveOutput, logBodies::persistentEventLog, nullptr,
         Protocol::NVMe},
        {"SystemSnapshot", "Method", ReplyForm::PerDriveOutput, logBodies::systemSnapshot},
        {"TelemetryLog", "Method", ReplyForm::PerDriveOutput, logBodies::telemetryLog},
        {"WorkloadTrackerTimedLog", "Method", ReplyForm::PerDriveOutput, logBodies::workloadTrackerTimedLog},
        {"TelemetryLogParse", "Method", ReplyForm::FixedOutput, logBodies::telemetryLogParse},
        {"PersistentEventLogParse", "Method", ReplyForm::PerDriveOutput, logBodies::persistentEventLogParse, nullptr,
         Protocol::NVMe},
        {"VTHisto", "GetProperties", ReplyForm::PerDriveOutput, logBodies::vtHisto},
        {"Format", "Method", ReplyForm::PerDriveOutput, logBodies::format},
        {"NamespaceManagement", "Method", ReplyForm::PerDriveOutput, logBodies::namespaceManagement, nullptr,
         Protocol::NVMe},
        {"HealthScan", "Method", ReplyForm::PerDriveOutput, logBodies::healthScan},
        {"", "GetProperties", ReplyForm::EchoOutput},
        {"", "Method", ReplyForm::EchoOutput},
        {"", "SetProperty", ReplyForm::StatusOnly},
    };
    return rows;
}

} // namespace standin::features
