#pragma once
// Rows aligned by hand: the formatter leaves this file as it is.
// clang-format off

// Bodies of the property-query rows of ReplyTable.cpp: what a drive reports for each sub-feature
// (PerDriveOutput, so {Drive:Key} is the drive the body is written for). The identify-like values
// (temperatures and thresholds, read and write counters) are those of the emulated NVMe drive's
// SMART / Health log and Identify Controller data kept with the project's fixtures: composite
// temperature 323 K (50 C), warning 343 K (70 C), critical 373 K (100 C), one data unit read,
// eight host read commands, nothing written, no power-on hours.

namespace standin::features::bodies {

// Opens and closes the object that holds one drive's values.
#define STANDIN_DRIVE_OPEN "<Object name=\"Drive\" key=\"{Drive:Index}\"><Property name=\"SerialNumber\" value=\"{Drive:SerialNumber}\"/>"
#define STANDIN_DRIVE_CLOSE "</Object>"
// One SMART table row: ID, Description, Normalized, Threshold, Worst, Status, Action.
#define STANDIN_SMART_ROW(id, description, normalized, threshold, worst, status, action)                   \
    "<Object name=\"SMART Attribute\" key=\"" id "\"><Property name=\"ID\" value=\"" id "\"/>"            \
    "<Property name=\"Description\" value=\"" description "\"/><Property name=\"Normalized\" value=\"" normalized \
    "\"/><Property name=\"Threshold\" value=\"" threshold "\"/><Property name=\"Worst\" value=\"" worst          \
    "\"/><Property name=\"Status\" value=\"" status "\"/><Property name=\"Action\" value=\"" action "\"/></Object>"

inline constexpr const char smart[] =
    STANDIN_DRIVE_OPEN
    STANDIN_SMART_ROW("05", "Reallocated Sector Count",       "100", "10", "100", "OK", "None")
    STANDIN_SMART_ROW("09", "Power-On Hours Count",           "100", "0",  "100", "OK", "None")
    STANDIN_SMART_ROW("0C", "Power Cycle Count",              "100", "0",  "100", "OK", "None")
    STANDIN_SMART_ROW("AB", "Program Fail Count",             "100", "10", "100", "OK", "None")
    STANDIN_SMART_ROW("AC", "Erase Fail Count",               "100", "10", "100", "OK", "None")
    STANDIN_SMART_ROW("BE", "Temperature - Airflow",          "50",  "0",  "50",  "OK", "None")
    STANDIN_SMART_ROW("E8", "Available Reserved Space",       "100", "10", "100", "OK", "None")
    STANDIN_SMART_ROW("E9", "Media Wearout Indicator",        "100", "0",  "100", "OK", "None")
    STANDIN_SMART_ROW("F1", "Total LBAs Written",             "100", "0",  "100", "OK", "None")
    STANDIN_SMART_ROW("F2", "Total LBAs Read",                "100", "0",  "100", "OK", "None")
    STANDIN_DRIVE_CLOSE;

inline constexpr const char healthMetrics[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"Temperature\" value=\"50\" valueDescription=\"Degrees Celsius\"/>"
    "<Property name=\"WarningCompositeTemperatureThreshold\" value=\"70\"/>"
    "<Property name=\"CriticalCompositeTemperatureThreshold\" value=\"100\"/>"
    "<Property name=\"CriticalWarnings\" value=\"0\"/>"
    "<Property name=\"PercentageUsed\" value=\"0\"/>"
    "<Property name=\"PowerOnHours\" value=\"0\"/>"
    "<Property name=\"UnsafeShutdowns\" value=\"0\"/>"
    "<Property name=\"MediaErrors\" value=\"0\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char performance[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"DataUnitsRead\" value=\"1\"/>"
    "<Property name=\"DataUnitsWritten\" value=\"0\"/>"
    "<Property name=\"HostReadCommands\" value=\"8\"/>"
    "<Property name=\"HostWriteCommands\" value=\"0\"/>"
    "<Property name=\"ControllerBusyTime\" value=\"0\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char enduranceAnalyzer[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"EnduranceAnalyzer\" value=\"Media Workload Indicators have reset values. Run 60+ minute "
    "workload prior to running the endurance analyzer.\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char sctFeatureControl[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"PLITestTimeInterval\" value=\"30\"/>"
    "<Property name=\"PhysicalSectorSize\" value=\"512\"/>"
    "<Property name=\"TemperatureLoggingInterval\" value=\"1\"/>"
    STANDIN_DRIVE_CLOSE;

// The operation in progress, its completion and the last result, as the drive's state stands.
inline constexpr const char driveSelfTest[] =
    STANDIN_DRIVE_OPEN
    "{SelfTestStatus}"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char cycleReport[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"PowerCycles\" value=\"0\"/>"
    "<Property name=\"UnsafeShutdowns\" value=\"0\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char ledActivity[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"DurationBase\" value=\"25\" valueDescription=\"Milliseconds\"/>"
    "<Property name=\"IdleState\" value=\"Off\"/>"
    "<Property name=\"FormatOffMultiplier\" value=\"1\"/>"
    "<Property name=\"FormatOnMultiplier\" value=\"1\"/>"
    "<Property name=\"IoOffMultiplier\" value=\"1\"/>"
    "<Property name=\"IoOnMultiplier\" value=\"1\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char forceFlush[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"PerformanceBoosterStatus\" value=\"Idle\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char timestamp[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"Timestamp\" value=\"0\" valueDescription=\"Milliseconds\"/>"
    "<Property name=\"TimestampOrigin\" value=\"Cleared to zero by a controller level reset\"/>"
    "<Property name=\"Synch\" value=\"Continuous\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char readOnlyWriteMode[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"Mode\" value=\"Normal Mode\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char voskErrorInjection[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"errortype\" value=\"0\"/>"
    "<Property name=\"errorinfo\" value=\"0\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char ocpErrorInjection[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"ErrorInjectionEntries\" value=\"0\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char ieeeSilo[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"Enable\" value=\"False\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char partitionInformation[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"DevicePath\" value=\"{Drive:DevicePath}\"/>"
    "<Property name=\"PartitionTableType\" value=\"None\"/>"
    "<Property name=\"NumberOfPartitions\" value=\"0\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char plpCheck[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"PLPCheckInterval\" value=\"60\"/>"
    STANDIN_DRIVE_CLOSE;

inline constexpr const char dssdPowerState[] =
    STANDIN_DRIVE_OPEN
    "<Property name=\"DSSDPowerState\" value=\"25\"/>"
    STANDIN_DRIVE_CLOSE;

#undef STANDIN_SMART_ROW
#undef STANDIN_DRIVE_CLOSE
#undef STANDIN_DRIVE_OPEN

} // namespace standin::features::bodies
// clang-format on
