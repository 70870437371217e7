// The property queries and settings through vrk (or, where no command line reaches a case, the
// run probe), the bridge and the simulated features library: output, exit code and every request.
#include "CLI/tests/ssd/requests/RequestRunner.h"

namespace ssd_requests {
namespace {

// "{M}" stands for the firmware-module directories that every request carries.
std::string R(std::string line) {
    const size_t at = line.find("{M}");
    if (at != std::string::npos) line.replace(at, 3, kModuleDirs);
    return line;
}

const std::string kDefaultKeys =
    "Properties: ModelNumber SerialNumber Firmware ProductFamily Index NamespaceId DevicePath Bootloader "
    "FirmwareUpdateAvailable DeviceStatus MaximumLBA SMARTEnabled SectorDataSize Capacity PercentOverProvisioned";

TEST_F(SSDRequests, PropertyQueries) {
    check({
        {"drive list: every drive, the fifteen default keys",
         "vrk show -ssd",
         Input::Closed,
         "@drive_list.txt",
         0,
         {R("KorvantaSSD GetProperties | Scan=true {M} | ") + kDefaultKeys}},
        {"-all with a drive: a selector and no Properties object",
         "vrk show -all -ssd 1",
         Input::Closed,
         "@drive_list_all_1.txt",
         0,
         {R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=1")}},
        {"-all wins over -display (together only past the framework)",
         "probe 0 show o:-all o:-display=SerialNumber t:-ssd=1",
         Input::Closed,
         "@drive_list_all_1.txt",
         0,
         {R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=1")}},
        {"-display names exactly its keys, in order",
         "vrk show -output json -display SerialNumber,Firmware -ssd 0",
         Input::Closed,
         "{\n\t\"Drive 0\":\n\t{\n\t\t\"Firmware\":\"7.2.22\",\n\t\t\"SerialNumber\":\"NVMESERIAL0001\"\n\t}\n}\n",
         0,
         {R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=0 | Properties: SerialNumber Firmware")}},
        {"a serial number selects by SerialNumber",
         "vrk show -display Index -ssd SATASERIAL01",
         Input::Closed,
         "\n- KorvantaSSD -\n\n- Drive 2 -\n\nIndex : 2\n",
         0,
         {R("KorvantaSSD GetProperties | Scan=true {M} | Devices: SerialNumber=SATASERIAL01 | Properties: Index")}},
        {"a drive the library does not know",
         "vrk show -ssd 7",
         Input::Closed,
         "Error: No drive selected.\n",
         3,
         {R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=7 | ") + kDefaultKeys}},
        {"SMART with an ID and the properties shown",
         "vrk show -display ID,Description -ssd 2 -smart 05",
         Input::Closed,
         "@smart_drive_2.txt",
         0,
         {R("SMART GetProperties | Scan=true ID=05 {M} | Devices: Index=2 | Properties: ID Description")}},
        // The health log is the NVMe drives' (its help text: "(NVMe only)"): the SATA drive refuses it.
        {"SMART with the health log in capitals, unchanged",
         "vrk show -display ID,Description -ssd 2 -smart 05 IncludeNVMeSmartHealthLog=TRUE",
         Input::Closed,
         "Error: The selected drive does not support this feature.\n",
         3,
         {R("SMART GetProperties | Scan=true IncludeNVMeSmartHealthLog=TRUE ID=05 {M} | Devices: Index=2 | "
            "Properties: ID Description")}},
        {"SMART without ID or properties sends neither",
         "vrk show -display Status -ssd 0 -smart",
         Input::Closed,
         "@smart_drive_0.txt",
         0,
         {R("SMART GetProperties | Scan=true {M} | Devices: Index=0 | Properties: Status")}},
        {"SMART health log neither true nor false",
         "vrk show -ssd 0 -smart IncludeNVMeSmartHealthLog=maybe",
         Input::Closed,
         "Error: Must specify true|false for the given property: IncludeNVMeSmartHealthLog\n",
         8,
         {}},
        {"sensors in JSON",
         "vrk show -output json -ssd 0 -sensor",
         Input::Closed,
         "@sensors_json.txt",
         0,
         {R("HealthMetrics GetProperties | Scan=true {M} | Devices: Index=0")}},
        {"PLP check: saved in any case is 2",
         "vrk show -ssd 0 -PLPCheck Select=SAVED",
         Input::Closed,
         "\n- OCPPLPCheck -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nPLPCheckInterval : 60\n",
         0,
         {R("OCPPLPCheck GetProperties | Scan=true Select=2 {M} | Devices: Index=0")}},
        {"PLP check: capabilities is 3",
         "vrk show -ssd 0 -PLPCheck Select=capabilities",
         Input::Closed,
         "\n- OCPPLPCheck -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nPLPCheckInterval : 60\n",
         0,
         {R("OCPPLPCheck GetProperties | Scan=true Select=3 {M} | Devices: Index=0")}},
        {"PLP check: the message's own spelling is refused",
         "vrk show -ssd 0 -PLPCheck Select=capabilites",
         Input::Closed,
         "Error: select value must be 'current', 'default', 'saved' or 'capabilites'.\n",
         8,
         {}},
        {"IEEE silo current is 0",
         "vrk show -ssd 1 -IEEESilo Select=Current",
         Input::Closed,
         "\n- OCPIEEESilo -\n\n- Drive 1 -\n\nSerialNumber : NVMESERIAL0001-2\nEnable : False\n",
         0,
         {R("OCPIEEESilo GetProperties | Scan=true Select=0 {M} | Devices: Index=1")}},
        {"partition without a value sends no Path, -ssd without a value no selector",
         "vrk show -partition -ssd",
         Input::Closed,
         "@partition_all.txt",
         0,
         {R("PartitionInformation GetProperties | Scan=true {M}")}},
        {"partition with a value",
         "vrk show -partition C -ssd 0",
         Input::Closed,
         "\n- PartitionInformation -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nDevicePath : nvmeMgmt-nvmhba0\n"
         "PartitionTableType : None\nNumberOfPartitions : 0\n",
         0,
         {R("PartitionInformation GetProperties | Scan=true Path=C {M} | Devices: Index=0")}},
        {"performance booster query goes through the job check and adds nothing",
         "vrk show -ssd 0 -performancebooster",
         Input::Closed,
         "\n- ForceFlush -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nPerformanceBoosterStatus : Idle\n",
         0,
         {R("ForceFlush GetProperties | Scan=true {M} | Devices: Index=0")}},
        {"timestamp query sends no property",
         "vrk show -ssd 0 -timestamp",
         Input::Closed,
         "\n- Timestamp -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nTimestamp : 0 (Milliseconds)\n"
         "TimestampOrigin : Cleared to zero by a controller level reset\nSynch : Continuous\n",
         0,
         {R("Timestamp GetProperties | Scan=true {M} | Devices: Index=0")}},
        {"LED query with -display names its keys, and the library answers those alone",
         "vrk show -display IdleState -ssd 0 -led",
         Input::Closed,
         "\n- LedActivity -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nIdleState : Off\n",
         0,
         {R("LedActivity GetProperties | Scan=true {M} | Devices: Index=0 | Properties: IdleState")}},
        {"self-test state",
         "vrk show -ssd 0 -selftest",
         Input::Closed,
         "\n- DriveSelfTest -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\n"
         "CurrentSelfTestOperation : No device self-test operation in progress\nCurrentSelfTestCompletion : 0\n"
         "LastSelfTestResult : Operation completed without error\n",
         0,
         {R("DriveSelfTest GetProperties | Scan=true {M} | Devices: Index=0")}},
        // No command line reaches these ids; run dispatches them all the same.
        {"cycle report",
         "probe 66 show t:-ssd=2",
         Input::Closed,
         "\n- CycleReport -\n\n- Drive 2 -\n\nSerialNumber : SATASERIAL01\nPowerCycles : 0\nUnsafeShutdowns : 0\n",
         0,
         {R("CycleReport GetProperties | Scan=true {M} | Devices: Index=2")}},
        {"vendor error injection",
         "probe 95 show t:-ssd=0",
         Input::Closed,
         "\n- VoskErrorInjection -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nerrortype : 0\nerrorinfo : 0\n",
         0,
         {R("VoskErrorInjection GetProperties | Scan=true {M} | Devices: Index=0")}},
    });
}

TEST_F(SSDRequests, PropertySettings) {
    check({
        {"a number into Properties, with the reply's status",
         "vrk set -ssd 0 AggregationThreshold=10",
         Input::Closed,
         "Set AggregationThreshold successful. Completed successfully.\n",
         0,
         {R("NVMeFeatures SetProperty | Scan=true {M} | Devices: Index=0 | Properties: AggregationThreshold=10")}},
        {"JSON form of the success text",
         "vrk set -output json -ssd 0 AggregationTime=4",
         Input::Closed,
         "{\n\t\"Result\":\"Set AggregationTime successful. Completed successfully.\"\n}\n",
         0,
         {R("NVMeFeatures SetProperty | Scan=true {M} | Devices: Index=0 | Properties: AggregationTime=4")}},
        {"not a number",
         "vrk set -ssd 0 AggregationThreshold=abc",
         Input::Closed,
         "Error: Invalid value given for AggregationThreshold\n",
         8,
         {}},
        {"beyond the type's range",
         "vrk set -ssd 0 PLITestTimeInterval=65536",
         Input::Closed,
         "Error: Invalid value given for PLITestTimeInterval\n",
         8,
         {}},
        {"a signed value",
         "vrk set -ssd 0 TempThreshold=-5",
         Input::Closed,
         "Set TempThreshold successful. Completed successfully.\n",
         0,
         {R("NVMeFeatures SetProperty | Scan=true {M} | Devices: Index=0 | Properties: TempThreshold=-5")}},
        {"a truth value is stored as True",
         "vrk set -ssd 2 WriteCacheEnabled=TRUE",
         Input::Closed,
         "Set WriteCacheEnabled successful. Completed successfully.\n",
         0,
         {R("WriteCache SetProperty | Scan=true {M} | Devices: Index=2 | Properties: WriteCacheEnabled=True")}},
        {"LED: the one property in any letter case",
         "vrk set -ssd 0 -led idlestate=on",
         Input::Closed,
         "Set IdleState successful. Completed successfully.\n",
         0,
         {R("LedActivity SetProperty | Scan=true {M} | Devices: Index=0 | Properties: IdleState=on")}},
        {"LED: two properties",
         "vrk set -ssd 0 -led IdleState=on DurationBase=25",
         Input::Closed,
         "Error: Must specify one (and only one property) for set LED activity feature.\n",
         8,
         {}},
        {"timestamp in hexadecimal",
         "vrk set -ssd 0 -timestamp 0x1F",
         Input::Closed,
         "Set Timestamp successful. Completed successfully.\n",
         0,
         {R("Timestamp SetProperty | Scan=true {M} | Devices: Index=0 | Properties: Timestamp=31")}},
        {"timestamp in decimal",
         "vrk set -ssd 1 -timestamp 1700000000000",
         Input::Closed,
         "Set Timestamp successful. Completed successfully.\n",
         0,
         {R("Timestamp SetProperty | Scan=true {M} | Devices: Index=1 | Properties: Timestamp=1700000000000")}},
        {"timestamp in hexadecimal without its prefix",
         "vrk set -ssd 0 -timestamp 1f",
         Input::Closed,
         "Set Timestamp successful. Completed successfully.\n",
         0,
         {R("Timestamp SetProperty | Scan=true {M} | Devices: Index=0 | Properties: Timestamp=31")}},
        {"timestamp beyond 64 bits",
         "vrk set -ssd 0 -timestamp 0x10000000000000000",
         Input::Closed,
         "Error: Invalid value given for Timestamp\n",
         8,
         {}},
        {"timestamp with other characters",
         "vrk set -ssd 0 -timestamp 12g",
         Input::Closed,
         "Error: Failed to find timestamp target.\n",
         8,
         {}},
        {"host behaviour alone",
         "vrk set -ssd 0 -HostBehavior",
         Input::Closed,
         "Set Host Behavior Support successful. Completed successfully.\n",
         0,
         {R("NVMeFeatures SetProperty | Scan=true {M} | Devices: Index=0 | Properties: HostBehaviorSupport")}},
        {"host behaviour with its fields as typed",
         "vrk set -ssd 0 -HostBehavior LbaFormatExtensionEnable=False AdvancedCommandRetryEnable=TRUE",
         Input::Closed,
         "Set Host Behavior Support successful. Completed successfully.\n",
         0,
         {R("NVMeFeatures SetProperty | Scan=true AdvancedCommandRetryEnable=TRUE LbaFormatExtensionEnable=False {M} | "
            "Devices: Index=0 | Properties: HostBehaviorSupport")}},
        {"host behaviour field neither true nor false",
         "vrk set -ssd 0 -HostBehavior AdvancedCommandRetryEnable=yes",
         Input::Closed,
         "Error: Must specify true or false for the given property: AdvancedCommandRetryEnable\n",
         8,
         {}},
        {"workload tracker: texts first, then the parsed value in Properties",
         "vrk set -ssd 0 WorkloadTrackerEnable=true SampleTime=5 LogGroup=2",
         Input::Closed,
         "Set WorkloadTrackerEnable successful. Completed successfully.\n",
         0,
         {R("NVMeFeatures SetProperty | Scan=true LogGroup=2 SampleTime=5 WorkloadTrackerEnable=true {M} | "
            "Devices: Index=0 | Properties: WorkloadTrackerEnable=True")}},
        {"workload tracker value that is no truth value",
         "vrk set -ssd 0 WorkloadTrackerEnable=2",
         Input::Closed,
         "Error: Invalid value given for WorkloadTrackerEnable\n",
         8,
         {}},
        // No command line reaches these cases (the framework refuses them first).
        {"vendor error injection with its hexadecimal extras",
         "probe 94 set t:-ssd=0 p:errortype=1 p:errorinfo=0x1F",
         Input::Closed,
         "Set errortype successful. Completed successfully.\n",
         0,
         {R("VoskErrorInjection SetProperty | Scan=true errorinfo=0x1F {M} | Devices: Index=0 | Properties: errortype=1")}},
        {"vendor error injection with a letter beyond F",
         "probe 94 set t:-ssd=0 p:errortype=1 p:errorinfo=0xG1",
         Input::Closed,
         "Error: errorinfo must be a hexidecimal value.\n",
         8,
         {}},
        {"no -ssd", "probe 1 set p:AggregationThreshold=10", Input::Closed, "Error: -ssd target not found.\n", 8, {}},
        {"-ssd without a value",
         "probe 1 set t:-ssd p:AggregationThreshold=10",
         Input::Closed,
         "Error: Must specify an ssd index.\n",
         8,
         {}},
        {"property without a value",
         "probe 1 set t:-ssd=0 p:AggregationThreshold",
         Input::Closed,
         "Error: Must specify a value for the given property: AggregationThreshold\n",
         8,
         {}},
        {"property missing",
         "probe 2 set t:-ssd=0",
         Input::Closed,
         "Error: Property not found: AggregationTime\n",
         7,
         {}},
        {"workload tracker without its property",
         "probe 114 set t:-ssd=0 p:LogGroup=1",
         Input::Closed,
         "Error: Property not found: WorkloadTrackerEnable\n",
         7,
         {}},
        {"host behaviour without a drive",
         "probe 118 set t:-ssd",
         Input::Closed,
         "Error: Failed to find target ssd.\n",
         8,
         {}},
        {"timestamp target missing",
         "probe 88 set t:-ssd=0",
         Input::Closed,
         "Error: Failed to find timestamp target.\n",
         8,
         {}},
        {"LED without a property",
         "probe 74 set t:-ssd=0",
         Input::Closed,
         "Error: Must specify one (and only one property) for set LED activity feature.\n",
         8,
         {}},
        {"LED property it does not know",
         "probe 74 set t:-ssd=0 p:Blink=1",
         Input::Closed,
         "Error: Failed to find supported property for LED activity.\n",
         8,
         {}},
    });
}

// Enabling eDrive cannot be undone: it is confirmed unless forced, and sent only after Y or y.
TEST_F(SSDRequests, EDriveIsConfirmed) {
    const std::string prompt =
        "Warning: Once eDrive support is enabled it cannot be disabled.\nProceed with enabling eDrive support? (Y|N): ";
    const std::string sent =
        R("EnableEdrive SetProperty | Scan=true {M} | Devices: Index=0 | Properties: EDriveSupported=True");
    check({
        {"answer n", "vrk set -ssd 0 EDriveSupported=true", Input::No, prompt + "Cancelled\n", 0, {}},
        {"standard input closed", "vrk set -ssd 0 EDriveSupported=true", Input::Closed, prompt + "Cancelled\n", 0, {}},
        {"answer y",
         "vrk set -ssd 0 EDriveSupported=true",
         Input::Yes,
         prompt + "Set EDriveSupported successful. Completed successfully.\n",
         0,
         {sent}},
        {"-force asks nothing",
         "vrk set -force -ssd 0 EDriveSupported=true",
         Input::Closed,
         "Set EDriveSupported successful. Completed successfully.\n",
         0,
         {sent}},
        {"the value is checked before anything is asked",
         "vrk set -ssd 0 EDriveSupported=yes",
         Input::Yes,
         "Error: Invalid value given for EDriveSupported\n",
         8,
         {}},
    });
}

// The load error comes first, unsupported ids answer code 3, and what sending adds and reports.
TEST_F(SSDRequests, DispatchAndSending) {
    const std::string status = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Message><Object category=\"status\">"
                               "<Property name=\"Category\" value=\"10\"/><Property name=\"Code\" value=\"%C\"/>"
                               "<Property name=\"Message\" value=\"%M\"/></Object></Message>";
    const auto reply = [&](const std::string& code, const std::string& message) {
        std::string text = status;
        text.replace(text.find("%C"), 2, code);
        text.replace(text.find("%M"), 2, message);
        return "\"reply\":" + jsonString(text);
    };
    const std::string notLoaded =
        std::string("Error: Failed to find or load valid library: ") + cli::layout::featuresLibraryFileName + "\n";
    // The probe's folder holds no library (vrk's holds the simulated one, its next candidate).
    RequestCase missingLibrary{"library missing", "probe 0 show", Input::Closed, notLoaded, 1, {}};
    missingLibrary.config = "KorvantaSSDFeaturesPath=/nonexistent/features.so";
    RequestCase missingForUnsupported{
        "library missing, unsupported id", "probe 25 show", Input::Closed, notLoaded, 1, {}};
    missingForUnsupported.config = missingLibrary.config;
    RequestCase failed{
        "a failed reply is code 3 with its message",
        "vrk set -ssd 0 AggregationThreshold=1",
        Input::Closed,
        "Error: Drive busy.\n",
        3,
        {R("NVMeFeatures SetProperty | Scan=true {M} | Devices: Index=0 | Properties: AggregationThreshold=1")}};
    failed.scenario = reply("5", "Drive busy.");
    RequestCase ownMessage{
        "a setting ends with the reply's own status message",
        "vrk set -ssd 0 AggregationThreshold=1",
        Input::Closed,
        "Set AggregationThreshold successful. Takes effect after reset.\n",
        0,
        {R("NVMeFeatures SetProperty | Scan=true {M} | Devices: Index=0 | Properties: AggregationThreshold=1")}};
    ownMessage.scenario = reply("0", "Takes effect after reset.");
    RequestCase noStatus{
        "a reply without status object ends the text with the default status",
        "vrk set -ssd 0 AggregationThreshold=1",
        Input::Closed,
        "Set AggregationThreshold successful. Completed successfully.\n",
        0,
        {R("NVMeFeatures SetProperty | Scan=true {M} | Devices: Index=0 | Properties: AggregationThreshold=1")}};
    noStatus.scenario = "\"reply\":" + jsonString("<?xml version=\"1.0\" encoding=\"utf-8\"?><Message/>");
    RequestCase emptyQuery{"a query reply without output object is an empty result",
                           "vrk show -ssd 0 -timestamp",
                           Input::Closed,
                           "\nNo results\n",
                           0,
                           {R("Timestamp GetProperties | Scan=true {M} | Devices: Index=0")}};
    emptyQuery.scenario = noStatus.scenario;
    RequestCase extraDirectory{"the configured directory follows the install layout's",
                               "vrk show -all -ssd 1",
                               Input::Closed,
                               "@drive_list_all_1.txt",
                               0,
                               {R("KorvantaSSD GetProperties | Scan=true {M}~/srv/fw modules | Devices: Index=1")}};
    extraDirectory.config = "'AdditionalFWModDir=/srv/fw modules'";
    RequestCase emptyDirectory{"an empty configured directory adds nothing",
                               "vrk show -all -ssd 1",
                               Input::Closed,
                               "@drive_list_all_1.txt",
                               0,
                               {R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=1")}};
    emptyDirectory.config = "AdditionalFWModDir=";
    check({
        missingLibrary,
        missingForUnsupported,
        {"id without a handler",
         "probe 25 show",
         Input::Closed,
         "Error: CommandSpecId 25 of Feature KorvantaSSD is not supported in the current context.\n",
         3,
         {}},
        {"id above the table",
         "probe 200 show",
         Input::Closed,
         "Error: CommandSpecId 200 of Feature KorvantaSSD is not supported in the current context.\n",
         3,
         {}},
        {"negative id",
         "probe -1 show",
         Input::Closed,
         "Error: CommandSpecId -1 of Feature KorvantaSSD is not supported in the current context.\n",
         3,
         {}},
        failed,
        ownMessage,
        noStatus,
        emptyQuery,
        extraDirectory,
        emptyDirectory,
    });
}

// The whole request text of each kind of request, as the library receives it.
TEST_F(SSDRequests, GoldenRequestTexts) {
    const struct {
        std::string command;
        std::string file;
    } cases[] = {
        {"vrk show -display SerialNumber,Firmware -ssd 0", "request_query.xml"},
        {"vrk set -ssd 0 WorkloadTrackerEnable=true LogGroup=2", "request_setting.xml"},
        {"vrk show -ssd 0 -PLPCheck Select=saved", "request_select.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Outcome outcome = run({c.file, c.command});
        ASSERT_EQ(outcome.requests.size(), 1u);
        std::string expected = readFile(std::string(SSD_REQUEST_TEST_DATA) + "/" + c.file);
        while (!expected.empty() && expected.back() == '\n') expected.pop_back();
        // The files hold "{ModuleDirs}" where the install layout's directory goes.
        const std::string placeholder = "{ModuleDirs}";
        expected.replace(expected.find(placeholder), placeholder.size(), cli::layout::firmwareModuleDirectory);
        std::string actual = outcome.requests.front();
        while (!actual.empty() && actual.back() == '\n') actual.pop_back();
        EXPECT_EQ(actual, expected);
    }
}

} // namespace
} // namespace ssd_requests
