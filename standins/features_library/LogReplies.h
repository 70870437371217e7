#pragma once

// Bodies of the log, erase, namespace and health-scan rows of ReplyTable.cpp. The emulated drive
// had none of the maker's vendor logs, so each dump hands out one of the data files that it did
// return (a data object per drive: name, the drive's serial number as key, the payload), byte for
// byte what the tool must write to its file.

namespace standin::features::logBodies {

// One drive's object around the properties of an answer, as the named methods answer.
#define STANDIN_LOG_DRIVE(properties)                                                                                          \
    "<Object name=\"Drive\" key=\"{Drive:Index}\"><Property name=\"SerialNumber\" value=\"{Drive:SerialNumber}\"/>" properties \
    "</Object>"
#define STANDIN_LOG_ECHO(key) "<Property name=\"" key "\" value=\"{Value:" key "}\"/>"
#define STANDIN_DATA_OBJECT(name, stem) \
    "<Object name=\"" name "\" key=\"{Drive:SerialNumber}\">{Payload:" stem "}</Object>"

inline constexpr const char nlog[] = STANDIN_DATA_OBJECT("nlog", "nvme_error_log");
inline constexpr const char bridgeNlog[] = STANDIN_DATA_OBJECT("bridgenlog", "nvme_fw_log");
inline constexpr const char eventLog[] = STANDIN_DATA_OBJECT("eventlog", "nvme_smart_log");
inline constexpr const char assertLog[] = STANDIN_DATA_OBJECT("assert", "nvme_fw_log");
inline constexpr const char generalPurposeLog[] = STANDIN_DATA_OBJECT("gpl", "ata_identify");
inline constexpr const char persistentEventLog[] = STANDIN_DATA_OBJECT("persistenteventlog", "nvme_effects_log");
inline constexpr const char systemSnapshot[] = STANDIN_DATA_OBJECT("systemsnapshot", "nvme_id_ctrl");

// The library writes these files itself, to the path the request names or under its own name.
inline constexpr const char telemetryLog[] = STANDIN_LOG_DRIVE(STANDIN_LOG_ECHO(
    "HostInitiated") "<Property name=\"TelemetryLogFile\" value=\"{File:TelemetryBinaryFilePath:TelemetryLog:nvme_smart_log}\"/>");
inline constexpr const char workloadTrackerTimedLog[] =
    STANDIN_LOG_DRIVE(STANDIN_LOG_ECHO("WorkloadLogTime") STANDIN_LOG_ECHO(
        "WorkloadLogInterval") "<Property name=\"WorkloadLogFile\" value=\"{File:file:WorkloadTrackerLog:nvme_error_log}\"/>");

// A decoded telemetry log, read from a drive or from the file the request names; it tells which
// tool asked.
inline constexpr const char telemetryLogParse[] =
    "<Object name=\"TelemetryLog\">" STANDIN_LOG_ECHO("ToolName") STANDIN_LOG_ECHO("ToolVersion") STANDIN_LOG_ECHO(
        "TelemetryBinaryFilePath") "<Property name=\"DataAreaLastBlock\" value=\"3\"/><Property name=\"ReasonIdentifier\" value=\"0\"/></Object>";

// The decoded persistent event log of one drive: a header and events, each with its own data.
inline constexpr const char persistentEventLogParse[] =
    STANDIN_LOG_DRIVE("<Object name=\"Header\"><Property name=\"LogIdentifier\" value=\"13\"/>"
                      "<Property name=\"TotalNumberOfEvents\" value=\"2\"/></Object>"
                      "<Object name=\"Event\" key=\"0\"><Property name=\"EventType\" value=\"Firmware Commit\"/>"
                      "<Object name=\"EventData\"><Property name=\"OldFirmwareRevision\" value=\"7.2.21\"/>"
                      "<Property name=\"NewFirmwareRevision\" value=\"7.2.22\"/></Object></Object>"
                      "<Object name=\"Event\" key=\"1\"><Property name=\"EventType\" value=\"Power-on or Reset\"/>"
                      "<Object name=\"EventData\"><Property name=\"ControllerId\" value=\"0\"/></Object></Object>");

// The VT histogram: a few decoded buckets beside the raw data.
inline constexpr const char vtHisto[] =
    "<Object name=\"vthisto\" key=\"{Drive:SerialNumber}\"><Property name=\"BucketCount\" value=\"2\"/>"
    "<Property name=\"Bucket0\" value=\"17\"/><Property name=\"Bucket1\" value=\"3\"/>{Payload:nvme_smart_log}</Object>";

inline constexpr const char format[] =
    STANDIN_LOG_DRIVE(STANDIN_LOG_ECHO("Type") "<Property name=\"FormatStatus\" value=\"Completed\"/>");
// {NamespaceId}: the id of the namespace a "create" made, else the request's own.
inline constexpr const char namespaceManagement[] = STANDIN_LOG_DRIVE(STANDIN_LOG_ECHO(
    "Action") "<Property name=\"NamespaceId\" value=\"{NamespaceId}\"/><Property name=\"NamespaceStatus\" value=\"Completed\"/>");
// A drive's scan status code (its attribute HealthScanStatusCode, absent by default) is the exit
// code; the scan saves the drive's logs ({ScanLogs}).
inline constexpr const char healthScan[] =
    STANDIN_LOG_DRIVE("{ScanLogs}<Property name=\"HealthScanStatus\" value=\"No problems found.\"/>"
                      "<Property name=\"HealthScanStatusCode\" value=\"{Drive:HealthScanStatusCode}\"/>");

#undef STANDIN_DATA_OBJECT
#undef STANDIN_LOG_ECHO
#undef STANDIN_LOG_DRIVE

} // namespace standin::features::logBodies
