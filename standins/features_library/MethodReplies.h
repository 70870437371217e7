/*
 * Builds, at compile time, the XML answer templates for requests that run a method on a drive.
 * Adjacent string literals are joined into one constant, so nothing is formatted here; the
 * placeholders in braces stay as plain text for the code that writes the answer. Most bodies put
 * fixed results, echoed request values or state placeholders inside one Drive object, while two
 * consist of a single placeholder. The helper macros are undefined at the end, so they don't reach
 * files that include this one.
 */
#pragma once

// Bodies of the named-method and identify rows of ReplyTable.cpp (PerDriveOutput: {Drive:Key} is the
// drive the body is written for, {Value:Key} the request's own property, echoed only where every
// request of that name carries it). The identify data and the NVMe log pages come from IdentifyData.h.

namespace standin::features::methodBodies {

// One drive's object around the properties of a method's answer.
#define STANDIN_METHOD_DRIVE(properties)                                                                                       \
    "<Object name=\"Drive\" key=\"{Drive:Index}\"><Property name=\"SerialNumber\" value=\"{Drive:SerialNumber}\"/>" properties \
    "</Object>"
// The key must be a string literal, since it is pasted in twice by literal concatenation: "Count"
// gives a property named Count with the value {Value:Count}. A variable would not compile.
#define STANDIN_ECHO(key) "<Property name=\"" key "\" value=\"{Value:" key "}\"/>"

// No Drive object is wrapped around this placeholder, so whatever replaces it has to bring its own
// enclosing markup.
inline constexpr const char identify[] = "{Identify}";

inline constexpr const char standby[] = STANDIN_METHOD_DRIVE("<Property name=\"PowerMode\" value=\"Standby\"/>");
// Keep in step with Temperature in healthMetrics (PropertyReplies.h), which also reports 50.
inline constexpr const char hdaTemperature[] =
    STANDIN_METHOD_DRIVE("<Property name=\"HDATemperature\" value=\"50\" valueDescription=\"Degrees Celsius\"/>");
inline constexpr const char phyCounters[] =
    STANDIN_METHOD_DRIVE("<Property name=\"CommandFailedICRCError\" value=\"0\"/>"
                         "<Property name=\"RErrResponseForDataFIS\" value=\"0\"/>"
                         "<Property name=\"RErrResponseForNonDataFIS\" value=\"0\"/>"
                         "<Property name=\"DeviceToHostNonDataFISRetries\" value=\"0\"/>"
                         "<Property name=\"PhyRdyToPhyNRdyTransitions\" value=\"1\"/>");
// The buckets add up to 8 + 0 + 0 = 8, the same number as HostReadCommands in the performance body
// of PropertyReplies.h; change them together.
inline constexpr const char latencyStatistics[] = STANDIN_METHOD_DRIVE(STANDIN_ECHO(
    "LatencyStatisticsForReadCommands") "<Property name=\"MajorVersion\" value=\"3\"/><Property name=\"MinorVersion\" value=\"0\"/>"
                                        "<Property name=\"Bucket0To1ms\" value=\"8\"/><Property name=\"Bucket1To2ms\" value=\"0\"/>"
                                        "<Property name=\"BucketAbove2ms\" value=\"0\"/>");
inline constexpr const char nvmeReset[] =
    STANDIN_METHOD_DRIVE("<Property name=\"ControllerReset\" value=\"Completed\"/>");
inline constexpr const char enduranceReset[] =
    STANDIN_METHOD_DRIVE("<Property name=\"EnduranceAnalyzer\" value=\"Media Workload Indicators have been reset.\"/>");
inline constexpr const char backgroundProcessing[] =
    STANDIN_METHOD_DRIVE("<Property name=\"BackgroundProcessingStatus\" value=\"Idle\"/>");
// The PhyConfig row in Refusals.cpp accepts 0 to 3, and for ATA drives only.
inline constexpr const char phyConfig[] = STANDIN_METHOD_DRIVE(STANDIN_ECHO("PhyConfig"));
inline constexpr const char ncqSupport[] = STANDIN_METHOD_DRIVE("<Property name=\"NCQSupported\" value=\"True\"/>");
inline constexpr const char smbusAddress[] = STANDIN_METHOD_DRIVE(STANDIN_ECHO("SMBusAddress"));
inline constexpr const char nvmeLog[] = "{NVMeLog}";
inline constexpr const char nvmeFeatures[] = STANDIN_METHOD_DRIVE(STANDIN_ECHO("FeatureId") STANDIN_ECHO(
    "SetGetType") "<Property name=\"CompletionDword0\" value=\"{FeatureCompletion}\"/>");
inline constexpr const char errorInjection[] =
    STANDIN_METHOD_DRIVE(STANDIN_ECHO("FeatureId") STANDIN_ECHO("SetGetType"));
inline constexpr const char latencyMonitor[] =
    STANDIN_METHOD_DRIVE(STANDIN_ECHO("FeatureId") STANDIN_ECHO("SetGetType"));
inline constexpr const char selfTest[] =
    STANDIN_METHOD_DRIVE("<Property name=\"CurrentSelfTestOperation\" value=\"{SelfTestOperation}\"/>");
// extentRefusal has no defaults for a trim, so a request without a numeric StartLBA and Count is
// refused as invalid input.
inline constexpr const char trim[] = STANDIN_METHOD_DRIVE(STANDIN_ECHO("StartLBA") STANDIN_ECHO("Count"));
// Shares the {FirmwareStatus} placeholder with firmwareActivate; only the property name around it
// differs.
inline constexpr const char firmwareUpdate[] =
    STANDIN_METHOD_DRIVE("<Property name=\"FirmwareUpdateStatus\" value=\"{FirmwareStatus}\"/>");
inline constexpr const char firmwareActivate[] =
    STANDIN_METHOD_DRIVE("<Property name=\"FirmwareActivationStatus\" value=\"{FirmwareStatus}\"/>");
inline constexpr const char writeSame[] =
    STANDIN_METHOD_DRIVE(STANDIN_ECHO("LBA") STANDIN_ECHO("Count") STANDIN_ECHO("HexPattern"));

#undef STANDIN_ECHO
#undef STANDIN_METHOD_DRIVE

} // namespace standin::features::methodBodies
