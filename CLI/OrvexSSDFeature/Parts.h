/*
 * Supplies the building blocks from which command specifications are put together: each constant
 * describes one command-line word, whether it must appear, how it takes a value, and its help. The
 * target function turns a compact PartValue choice into the parser's flags, and nearly all
 * constants go through it. Several constants deliberately share a name and differ in their flags,
 * because the same word behaves differently from command to command. The value lists and
 * descriptions are plain text; nothing here checks input against them. Handlers look up parsed
 * targets by these names, so a rename has to be carried into them.
 */
#pragma once

// The option and target parts of the drive commands, as constant data: they hold their values from
// the moment the program is loaded, so any unit may copy them during static initialisation.

#include "zelt/interfaces/cli/cliframework/CliVocabulary.h"

namespace cli::ssd {

// How a part takes its value; maps onto the two flags valueRequired and noValue.
enum class PartValue { ValueRequired, ValueOptional, NoValue };

// A target part: no alternative name, not found until the parser sets it.
constexpr framework::CommandSpecPartConstant target(const char* name, bool required, PartValue value,
                                                    const char* values, const char* description) {
    // The initialiser is positional, so its order must follow the fields of
    // CommandSpecPartConstant. ValueRequired gives valueRequired true and noValue false, NoValue
    // gives the reverse, and ValueOptional leaves both false. Both flags can never be true
    // together, which is why callers pass one enum value instead of two booleans.
    return {name, required, values, value == PartValue::ValueRequired, description, "", value == PartValue::NoValue,
            false};
}

// These short names let the table below write the enumerators without their scope. They are
// visible in the whole cli::ssd namespace, so another ValueRequired, ValueOptional or NoValue
// declared there would clash.
inline constexpr PartValue ValueRequired = PartValue::ValueRequired;
inline constexpr PartValue ValueOptional = PartValue::ValueOptional;
inline constexpr PartValue NoValue = PartValue::NoValue;

// The help texts of "-getfeature" and "-setfeature": the feature identifiers that each accepts.
inline constexpr const char getFeatureHelp[] = "Get Feature target is required.\n\n"
                                               "\t\tFeature ID - Feature Name\n"
                                               "\t\t0x1 - Arbitration\n"
                                               "\t\t0x2 - Power Management\n"
                                               "\t\t0x3 - LBA Range Type\n"
                                               "\t\t0x4 - Temp Threshold\n"
                                               "\t\t0x5 - Error Recovery\n"
                                               "\t\t0x6 - Volatile Write Cache\n"
                                               "\t\t0x7 - Number Of Queues\n"
                                               "\t\t0x8 - Interrupt Coalescing\n"
                                               "\t\t0x9 - Interrupt Vector Config\n"
                                               "\t\t0xA - Write Atomicity\n"
                                               "\t\t0xB - Event Config\n"
                                               "\t\t0x16 - Host Behavior Support\n"
                                               "\t\t0xC1 - Max LBA\n"
                                               "\t\t0xC2 - Native Max LBA\n"
                                               "\t\t0xC6 - Power Governor\n"
                                               "\t\t0xC8 - SMBus Address\n"
                                               "\t\t0xC9 - Led Activity\n"
                                               "\t\t0xCB - Dynamic MMIO\n"
                                               "\t\t0xD5 - Reset CRC\n"
                                               "\t\t0xD9 - Thermal Throttle Disable\n"
                                               "\t\t0xE2 - Latency Tracking\n"
                                               "\t\t0xE3 - Quick Format\n";
// This list is not a copy of the one above. It leaves out 0x3 and all identifiers from 0xC1
// upwards, and it adds 0xF, 0x10 and 0x11. A change to one list therefore needs a decision about
// the other. The text only informs the user; it does not restrict which identifier is passed on.
inline constexpr const char setFeatureHelp[] = "Set Feature target is required.\n\n"
                                               "\t\tFeature ID - Feature Name\n"
                                               "\t\t0x1 - Arbitration\n"
                                               "\t\t0x2 - Power Management\n"
                                               "\t\t0x4 - Temp Threshold\n"
                                               "\t\t0x5 - Error Recovery\n"
                                               "\t\t0x6 - Volatile Write Cache\n"
                                               "\t\t0x7 - Number of Queues\n"
                                               "\t\t0x8 - Interrupt Coalescing\n"
                                               "\t\t0x9 - Interrupt Vector Configuration\n"
                                               "\t\t0xA - Write Atomicity\n"
                                               "\t\t0xB - Event Config\n"
                                               "\t\t0xF - Keep Alive Timer\n"
                                               "\t\t0x10 - Host Controlled Thermal Management\n"
                                               "\t\t0x11 - Non-Operational Power State Config\n"
                                               "\t\t0x16 - Host Behavior Support\n";

// The drive selection target, in its four forms; getDriveSelection takes one of them as its policy.
inline constexpr framework::CommandSpecPartConstant requiredDriveTarget =
    target("-ssd", true, ValueRequired, "Index|SerialNumber|PhysicalPath",
           "Device index or serial number or physical path is required.");
// The loosest form: the target may be missing, and it may also stand without a value.
// SSDFeature::showProperties passes it to getDriveSelection, so a query can run without naming a
// drive, while the settings use requiredDriveTarget and insist on one.
inline constexpr framework::CommandSpecPartConstant optionalDriveTarget = target(
    "-ssd", false, ValueOptional, "Index|SerialNumber|PhysicalPath", "Device index or serial number or physical path");
// The word itself must appear here, but its value may be left out: "-ssd" alone is accepted by
// these flags, and "-ssd 1" narrows the command to one drive.
inline constexpr framework::CommandSpecPartConstant presentDriveTarget =
    target("-ssd", true, ValueOptional, "Index|SerialNumber|PhysicalPath",
           "Device index or serial number or physical path can be used to select a single Korvanta SSD.");
// The reverse of presentDriveTarget: the word may be left out altogether, but once it is written
// it needs a value, so a bare "-ssd" does not fit these flags.
inline constexpr framework::CommandSpecPartConstant valuedDriveTarget =
    target("-ssd", false, ValueRequired, "Index|SerialNumber|PhysicalPath",
           "Device index or serial number or physical path can be used to select a single Korvanta SSD.");

// Targets of the drive command specifications.
inline constexpr framework::CommandSpecPartConstant namespaceIdTarget =
    target("-namespace", true, ValueRequired, "namespace id", "Namespace target and namespace ID is required.");
// The name is the same as in namespaceIdTarget, but here the word is a mere flag and takes no
// identifier. A specification should carry just one of the -namespace forms, since they contradict
// each other on the value.
inline constexpr framework::CommandSpecPartConstant namespaceFlagTarget =
    target("-namespace", true, NoValue, "", "Namespace target is required.");
// In this form the value is a keyword that picks a kind of list and not a namespace identifier,
// although name and flags equal those of namespaceIdTarget. Only the help text tells the two
// apart, so choosing the wrong constant shows up in the help and not as a compile error.
inline constexpr framework::CommandSpecPartConstant namespaceListTarget =
    target("-namespace", true, ValueRequired, "'attached' | 'allocated' | 'IOAllocated'",
           "Namespace target required. Must specify 'attached' or 'allocated' if being used.");
// The identifier is a narrowing choice here: leaving the target out is valid, but writing it
// without an identifier is not.
inline constexpr framework::CommandSpecPartConstant namespaceOptionalTarget =
    target("-namespace", false, ValueRequired, "namespace id",
           "Namespace target is optional. Must specify namespace ID if being used.");
inline constexpr framework::CommandSpecPartConstant nvmeControllerTarget =
    target("-nvmecontroller", true, NoValue, "", "NVMeController target.");
// This differs from nvmeControllerTarget in both respects: it may be omitted, and when present it
// must carry a controller ID. The flag form above must be present and takes nothing.
inline constexpr framework::CommandSpecPartConstant nvmeControllerIdTarget =
    target("-nvmecontroller", false, ValueRequired, "controller ID integer",
           "NVMe Controller target is option. Must specify controller ID if being used.");
inline constexpr framework::CommandSpecPartConstant identifyTarget =
    target("-identify", true, NoValue, "", "Identify target is required.");
inline constexpr framework::CommandSpecPartConstant enduranceAnalyzerTarget =
    target("-enduranceanalyzer", true, ValueOptional, "", "Endurance Analyzer target is required.");
// The value is optional because SSDFeature::showProperties treats a bare "-smart" as a request
// without an ID; with a value, the same handler adds it as the ID property.
inline constexpr framework::CommandSpecPartConstant smartTarget =
    target("-smart", true, ValueOptional, "id", "Smart target is required.");
inline constexpr framework::CommandSpecPartConstant sensorTarget =
    target("-sensor", true, NoValue, "", "Sensor target is required.");
inline constexpr framework::CommandSpecPartConstant performanceTarget =
    target("-performance", true, NoValue, "", "Performance target is required.");
// With ValueOptional a bare "-selftest" is accepted, which the short default described in the help
// depends on. The default is not stored here, so whoever reads the target has to supply it when
// the value is empty.
inline constexpr framework::CommandSpecPartConstant selfTestRunTarget = target(
    "-selftest", true, ValueOptional, "'short'|'extended'|'conveyance'",
    "Run a drive self test on the selected device(s). Unless test type is explicitly specified, a short self test is run.");
// The flag form of -selftest, for commands that name the self test without choosing its type.
// Using selfTestRunTarget in its place would let a test type be typed where none is expected.
inline constexpr framework::CommandSpecPartConstant selfTestTarget =
    target("-selftest", true, NoValue, "", "selftest target is required.");
// The default named in the help is only text. Nothing in this constant sets it, so a missing -mode
// has to be read as offline by the code that uses it.
inline constexpr framework::CommandSpecPartConstant modeTarget = target(
    "-mode", false, ValueRequired, "captive|offline",
    "ATA only, 'captive' may busy out the drive, the default is 'offline', that will run while the drive process other requests.");
inline constexpr framework::CommandSpecPartConstant standbyTarget =
    target("-standby", true, NoValue, "", "standby target is required.");
inline constexpr framework::CommandSpecPartConstant hdaTemperatureTarget =
    target("-hdatemperature", true, NoValue, "", "HDA temperature target is required.");
inline constexpr framework::CommandSpecPartConstant phyCountersTarget =
    target("-phycounters", true, NoValue, "", "PHY Counters target is required.");
// There is no default direction: the target needs a value, and the help offers reads and writes as
// the choices.
inline constexpr framework::CommandSpecPartConstant latencyStatisticsTarget =
    target("-latencystatistics", true, ValueRequired, "'reads'|'writes'",
           "Latency statistics logs for read and write commands.");
// The value may be left out, which the help describes as saving the drive logs. DataIntegrity,
// ReadScan and Logs are offered as text only, so adding a scan type means changing this text as
// well as the code that acts on the value.
inline constexpr framework::CommandSpecPartConstant scanTarget = target(
    "-scan", true, ValueOptional, "DataIntegrity|ReadScan|Logs",
    "Scan can be used to select a specific item related to drive health. Default behavior is saving drive logs. A user can also specify a specific health feature including data integrity scan (DataIntegrity), read scan (ReadScan), or saving of drive logs (Logs).");
inline constexpr framework::CommandSpecPartConstant backgroundProcessingTarget =
    target("-backgroundprocessing", true, NoValue, "", "Check background processing status.");
// The target must be present, but the letter may be missing. In the PartitionPath variant,
// showProperties sends the value as the Path property and leaves that property out when the value
// is empty.
inline constexpr framework::CommandSpecPartConstant partitionTarget = target(
    "-partition", true, ValueOptional, "id", "Desired partition letter on which to run the feature (if specified).");
inline constexpr framework::CommandSpecPartConstant descriptorsTarget =
    target("-descriptors", true, ValueOptional, "", "retrieve namespace descriptors");
inline constexpr framework::CommandSpecPartConstant csiTarget =
    target("-csi", false, ValueRequired, "csi id", "Command Set Identifier is required.");
inline constexpr framework::CommandSpecPartConstant nsGranularityTarget =
    target("-ns_granularity", true, NoValue, "", "Namespace Granularity List target.");
inline constexpr framework::CommandSpecPartConstant uuidListTarget =
    target("-uuidlist", true, NoValue, "", "Universally Unique Identifier(UUID) target.");
inline constexpr framework::CommandSpecPartConstant ioCommandSetTarget =
    target("-iocommandset", true, NoValue, "", "IO Command Set.");
inline constexpr framework::CommandSpecPartConstant telemetryLogTarget =
    target("-telemetrylog", true, NoValue, "", "telemetrylog target is required.");
inline constexpr framework::CommandSpecPartConstant nlogTarget =
    target("-nlog", true, NoValue, "", "nlog target is required.");
inline constexpr framework::CommandSpecPartConstant bridgeNlogTarget =
    target("-bridgenlog", true, NoValue, "", "bridge nlog target is required.");
inline constexpr framework::CommandSpecPartConstant eventLogTarget =
    target("-eventlog", true, NoValue, "", "eventlog target is required.");
inline constexpr framework::CommandSpecPartConstant assertLogTarget =
    target("-assertlog", true, NoValue, "", "assertlog target is required.");
inline constexpr framework::CommandSpecPartConstant gplTarget =
    target("-gpl", true, ValueRequired, "log address", "Specify the GPL log address to ready from");
inline constexpr framework::CommandSpecPartConstant persistentEventLogTarget =
    target("-persistenteventlog", true, NoValue, "", "");
// The show form accepts a bare "-nvmelog", whereas nvmeLogDumpTarget below has the same name and
// value list but insists on a value. Merging the two would change what one of the commands
// accepts.
inline constexpr framework::CommandSpecPartConstant nvmeLogShowTarget =
    target("-nvmelog", true, ValueOptional, "log name, log ID, or 'list'",
           "Read and parse the given NVMe log. Use 'list' to list all logs supported by the device.");
inline constexpr framework::CommandSpecPartConstant nvmeLogDumpTarget =
    target("-nvmelog", true, ValueRequired, "log name, log ID, or 'list'",
           "Dumps the given NVMe log. Use 'list' to list all logs supported by the device.");
inline constexpr framework::CommandSpecPartConstant systemSnapshotTarget =
    target("-SystemSnapshot", true, NoValue, "", "Read System Snapshot from drive.");
inline constexpr framework::CommandSpecPartConstant pliTestTimeIntervalTarget =
    target("-PLITestTimeInterval", true, NoValue, "", "Get The PLI Test Time Interval.");
inline constexpr framework::CommandSpecPartConstant ncqSupportTarget =
    target("-ncqsupport", true, ValueOptional, "", "NCQ Feature target is required.");
inline constexpr framework::CommandSpecPartConstant ledTarget =
    target("-led", true, NoValue, "", "LED target is required.");
// The identifier list goes in as the description, so it appears wherever this target's help is
// printed. The target function takes plain pointers, and the text is a namespace-scope constant
// that lives as long as the program.
inline constexpr framework::CommandSpecPartConstant getFeatureTarget =
    target("-getfeature", true, ValueRequired, "feature id", getFeatureHelp);
inline constexpr framework::CommandSpecPartConstant setFeatureTarget =
    target("-setfeature", true, ValueRequired, "feature id", setFeatureHelp);
inline constexpr framework::CommandSpecPartConstant performanceBoosterTarget =
    target("-performancebooster", true, NoValue, "", "PerformanceBooster target is required.");
inline constexpr framework::CommandSpecPartConstant timestampTarget =
    target("-timestamp", true, NoValue, "", "Timestamp target is required.");
// The form for setting: SSDFeature::setTimestamp reads this value and accepts a number or
// hexadecimal digits, with or without the 0x prefix. The timestampTarget above is the flag form
// and would leave that handler without a text to parse.
inline constexpr framework::CommandSpecPartConstant timestampValueTarget =
    target("-timestamp", true, ValueRequired, "value", "Timestamp target is required.");
inline constexpr framework::CommandSpecPartConstant readOnlyWriteThroughTarget =
    target("-ReadOnlyWriteThrough", true, NoValue, "", "Get Read Only Write Through Mode.");
inline constexpr framework::CommandSpecPartConstant firmwareHistoryTarget =
    target("-FirmwareHistory", true, NoValue, "", "Firmware Update History.");
inline constexpr framework::CommandSpecPartConstant pcieCorrectableTarget =
    target("-PCIeCorrectable", true, NoValue, "", "PCIe Correctable.");
inline constexpr framework::CommandSpecPartConstant errorInjectionTarget =
    target("-ErrorInjection", true, NoValue, "", "Get Error Injection info.");
inline constexpr framework::CommandSpecPartConstant ieeeSiloTarget =
    target("-IEEESilo", true, NoValue, "", "Get IEEE1667 Silo properties.");
inline constexpr framework::CommandSpecPartConstant plpCheckTarget =
    target("-PLPCheck", true, NoValue, "", "Get The PLP Health Check Interval.");
inline constexpr framework::CommandSpecPartConstant dssdPowerStateTarget =
    target("-DSSDPowerState", true, NoValue, "", "The DSSD Power state in watts.");
inline constexpr framework::CommandSpecPartConstant latencyMonitorTarget =
    target("-LatencyMonitor", true, NoValue, "", "Latency Monitor feature.");
// Only a flag: when setting, SSDFeature::setHostBehaviorSupport takes its switches from the parsed
// properties and not from a value of this target.
inline constexpr framework::CommandSpecPartConstant hostBehaviorTarget =
    target("-HostBehavior", true, NoValue, "", "Retrieve or configure Host Behavior Support configuration.");
inline constexpr framework::CommandSpecPartConstant firmwareActivateTarget =
    target("-firmwareactivate", true, NoValue, "", "Firmware slot location and option is required");
inline constexpr framework::CommandSpecPartConstant nvmeFormatTarget =
    target("-nvmeformat", true, NoValue, "", "Target for issuing NVMe format.");
// The value may be left out, so code that reads this target must be prepared for an empty method.
// The NVMe-only limit on overwrite and exit_failure is stated in the help and is not enforced by
// the flags.
inline constexpr framework::CommandSpecPartConstant sanitizeTarget =
    target("-sanitize", true, ValueOptional, "block|crypto|overwrite|exit_failure",
           "Target for issuing sanitize command. ('overwrite' and 'exit_failure' options for NVMe only)");
inline constexpr framework::CommandSpecPartConstant trimTarget = target("-trim", true, NoValue, "", "Trim the device.");
inline constexpr framework::CommandSpecPartConstant psidRevertTarget =
    target("-psidrevert", true, ValueRequired, "psid", "Issue an Opal PSID Revert to the device.");
inline constexpr framework::CommandSpecPartConstant writeSameTarget =
    target("-writesame", true, NoValue, "", "Target for issuing Write Same.");
inline constexpr framework::CommandSpecPartConstant secureEraseTarget =
    target("-secureerase", true, NoValue, "", "Execute ATA secure erase.");

// The one option of its own: the last telemetry data area to read.
inline constexpr framework::CommandSpecPartConstant dataAreaOption{
    "-dataarea", false, "1-4", true, "last data area to be retrieved.", "", false, false};

// Targets that no command spec carries. -assertrecovery, -AdminPassthrough and -IoPassthrough are
// read by name by the handlers; the others are kept for the commands that the library may offer.
// Four share a name with a target above but differ in their flags.
inline constexpr framework::CommandSpecPartConstant cycleReportTarget =
    target("-cyclereport", true, NoValue, "", "cycle report target is required.");
inline constexpr framework::CommandSpecPartConstant inputVoltageTarget =
    target("-inputvoltage", true, NoValue, "", "Input Voltage target is required.");
// The third -nvmecontroller form: optional like nvmeControllerIdTarget, but a flag without a value
// like nvmeControllerTarget.
inline constexpr framework::CommandSpecPartConstant nvmeControllerOptionalTarget =
    target("-nvmecontroller", false, NoValue, "", "NVMeController target.");
inline constexpr framework::CommandSpecPartConstant zonedNamespaceTarget = target(
    "-zonednamespace", true, ValueRequired, "namespace id", "zoned namespace target and namespace ID is required");
inline constexpr framework::CommandSpecPartConstant zonedControllerTarget = target(
    "-zonedcontroller", true, ValueRequired, "namespace id", "zoned controller target and namespace ID is required.");
inline constexpr framework::CommandSpecPartConstant crcErrorTarget =
    target("-crcerror", true, NoValue, "", "Target for CRC Error Count (NVMe and ATA).");
inline constexpr framework::CommandSpecPartConstant eraseAssertTarget =
    target("-eraseassert", true, NoValue, "", "Erase an assert on the device. Compatible firmware is required.");
// The value is mandatory, so there is no default recovery action and the user has to name one. The
// handlers find this target by its name, so the spelling here and in their lookup must agree.
inline constexpr framework::CommandSpecPartConstant assertRecoveryTarget =
    target("-assertrecovery", true, ValueRequired,
           "'ClearAssert'|'HostDataRecovery'|'ELHROWarmReset'|'LowLevelFormat'|'DriveRecoveryLLF'",
           "Initiate an Assert Recovery");
inline constexpr framework::CommandSpecPartConstant lowLevelFormatTarget = target(
    "-lowlevelformat", true, NoValue, "", "Run a low level format on the device. Compatible firmware is required.");
inline constexpr framework::CommandSpecPartConstant optimizerTarget =
    target("-optimizer", true, NoValue, "", "Run a optimizer on the device. Compatible firmware is required.");
// The flags are the opposite of those of partitionTarget: this one may be missing, but if it is
// written it needs the partition letter. The two are not interchangeable even though the name is
// the same.
inline constexpr framework::CommandSpecPartConstant partitionOptionalTarget =
    target("-partition", false, ValueRequired, "id", "Desired partition letter on which to run the feature.");
inline constexpr framework::CommandSpecPartConstant eyeDiagramTarget =
    target("-eyediagram", true, NoValue, "", "Target for reading the eye diagram.");
inline constexpr framework::CommandSpecPartConstant provisioningTarget =
    target("-provisioning", true, NoValue, "", "Target for issuing provisioning feature.");
inline constexpr framework::CommandSpecPartConstant resetTarget =
    target("-reset", true, NoValue, "", "Send NVMe Reset command to the drive.");
inline constexpr framework::CommandSpecPartConstant vtHistoTarget =
    target("-vt_histo", true, NoValue, "", "Retrieve or configure the VT histo data.");
// The value chooses between enabling and disabling, so this form suits a change, while
// ieeeSiloTarget is the flag form for reading the properties.
inline constexpr framework::CommandSpecPartConstant ieeeSiloValuedTarget =
    target("-IEEESilo", true, ValueRequired, "'enable'|'disable'", "Enable or disable IEEE1667 Silo feature.");
// The value names the mode to change to: read for read only, write for write through. The
// readOnlyWriteThroughTarget above takes no value and only asks for the current mode.
inline constexpr framework::CommandSpecPartConstant readOnlyWriteThroughValuedTarget =
    target("-ReadOnlyWriteThrough", true, ValueRequired, "'read'|'write'",
           "If 'read', will transition to read only mode. If 'write', will transition to write through mode.");
inline constexpr framework::CommandSpecPartConstant adminPassthroughTarget =
    target("-AdminPassthrough", true, ValueRequired, "'read'|'write'|'rw'", "Issue a NVMe Admin passthrough command.");
// The direction may be left out here, unlike in adminPassthroughTarget, which requires one and
// also offers 'rw'. Code that serves both must handle an empty value for this one.
inline constexpr framework::CommandSpecPartConstant ioPassthroughTarget =
    target("-IoPassthrough", true, ValueOptional, "'read'|'write'", "Issue a NVMe I/O passthrough command.");
inline constexpr framework::CommandSpecPartConstant voskErrorInjectionTarget =
    target("-voskerrorinjection", true, ValueOptional, "", "Feature controls the mechanism to allow error injection");
inline constexpr framework::CommandSpecPartConstant logTimeTarget =
    target("-LogTime", true, NoValue, "", "Log time to get Workload Log.");
inline constexpr framework::CommandSpecPartConstant intervalTarget =
    target("-Interval", true, NoValue, "", "Interval time for get Workload Log.");
// The zone targets from here down to zoneReceiveTarget are flags without a value, so a zone to act
// on cannot be passed through them and has to reach the command in another part.
inline constexpr framework::CommandSpecPartConstant zoneSendTarget =
    target("-zonesend", true, NoValue, "", "Zone Management Send command.");
inline constexpr framework::CommandSpecPartConstant closeZoneTarget =
    target("-closezone", true, NoValue, "", "Close one or more zones.");
inline constexpr framework::CommandSpecPartConstant finishZoneTarget =
    target("-finishzone", true, NoValue, "", "Finish one or more zones.");
inline constexpr framework::CommandSpecPartConstant openZoneTarget =
    target("-openzone", true, NoValue, "", "Open one or more zones.");
inline constexpr framework::CommandSpecPartConstant resetZoneTarget =
    target("-resetzone", true, NoValue, "", "Reset one or more zones.");
inline constexpr framework::CommandSpecPartConstant offlineZoneTarget =
    target("-offlinezone", true, NoValue, "", "Offline one or more zones.");
inline constexpr framework::CommandSpecPartConstant setZoneDescTarget =
    target("-setzonedesc", true, NoValue, "", "Attach zone descriptor extension data to a zone.");
inline constexpr framework::CommandSpecPartConstant zoneReceiveTarget =
    target("-zonereceive", true, NoValue, "", "Zone Management Receive command.");
inline constexpr framework::CommandSpecPartConstant systemTarget =
    target("-system", true, NoValue, "", "System target is required.");

} // namespace cli::ssd
