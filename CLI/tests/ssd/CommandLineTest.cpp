// Whole command lines through the real framework: the command reached, or the exact error.

#include <gtest/gtest.h>

#include <vector>

#include "CLI/tests/ssd/SSDTestSupport.h"

namespace {

struct Case {
    const char* line;
    const char* expected;
};

const Case CASES[] = {
    {"show -ssd", "ran 0 KorvantaSSD"},
    {"show -ssd 1", "ran 0 KorvantaSSD"},
    {"set -ssd 1 AggregationThreshold=5", "ran 1 AggregationThreshold"},
    {"set AggregationThreshold=5", "Syntax Error: Invalid command."},
    {"show -smart", "ran 22 SMART"},
    {"show -smart 5", "ran 22 SMART"},
    {"show -smart -ssd 1 IncludeNVMeSmartHealthLog=true", "ran 22 SMART"},
    {"start -scan", "ran 72 Scan"},
    {"show -identify -ssd 1", "ran 37 IdentifyDevice"},
    {"dump -identify -ssd 1", "Syntax Error: Invalid command."},
    {"start -selftest -ssd 1", "ran 26 DriveSelfTestStart"},
    {"start -selftest extended -ssd 1", "ran 26 DriveSelfTestStart"},
    {"start -selftest -ssd 1 -mode captive -namespace 1", "ran 26 DriveSelfTestStart"},
    {"show -selftest -ssd 1", "ran 27 DriveSelfTestShow"},
    {"stop -selftest -ssd 1", "ran 28 DriveSelfTestStop"},
    {"show -selftest short -ssd 1", "Syntax Error: 'short' is not a valid setting for the target '-selftest'."},
    {"show -enduranceanalyzer -ssd 1", "ran 3 ShowEnduranceAnalyzer"},
    {"reset -enduranceanalyzer 3 -ssd 1", "ran 86 EnduranceAnalyzer"},
    {"show -latencystatistics -ssd 1", "Syntax Error: A value is required for the target '-latencystatistics'."},
    {"show -latencystatistics reads Type=1", "ran 52 LatencyStatistics"},
    {"show -partition -ssd 1", "ran 105 ShowPartitionInfo"},
    {"show -partition", "Syntax Error: Invalid command."},
    {"show -identify -nvmecontroller -ssd 1", "ran 38 ShowIdentifyController"},
    {"show -nvmecontroller -ssd 1", "ran 40 ShowIdentifyControllerList"},
    {"show -identify -namespace 1", "ran 41 IdentifyNamespace"},
    {"show -namespace attached", "ran 44 ShowIdentifyNamespaceList"},
    {"show -namespace", "Syntax Error: A value is required for the target '-namespace'."},
    {"show -identify -descriptors -ssd 1", "ran 43 ShowIdentifyNamespaceIdDescriptorList"},
    {"show -identify -descriptors -ssd 1 -namespace 2", "ran 43 ShowIdentifyNamespaceIdDescriptorList"},
    {"dump -identify -uuidlist -ssd 1", "Syntax Error: Invalid command."},
    {"create -namespace -ssd 1 Size=2048", "ran 33 CreateNamespace"},
    {"create -namespace 3 -ssd 1 Size=2048", "Syntax Error: '3' is not a valid setting for the target '-namespace'."},
    {"create -namespace -ssd 1", "Syntax Error: Invalid command."},
    {"attach -namespace 2 -ssd 1", "ran 35 AttachNamespace"},
    {"attach -namespace 2 -ssd 1 -nvmecontroller 3", "ran 35 AttachNamespace"},
    {"attach -namespace 2 -ssd 1 -nvmecontroller",
     "Syntax Error: A value is required for the target '-nvmecontroller'."},
    {"detach -namespace 2 -ssd 1", "ran 36 DetachNamespace"},
    {"delete -ssd 1", "ran 30 Delete"},
    {"delete -ssd", "Syntax Error: A value is required for the target '-ssd'."},
    {"dump -nlog", "ran 55 Nlog"},
    {"dump -bridgenlog", "ran 56 BridgeNlog"},
    {"dump -eventlog", "ran 57 EventLog"},
    {"dump -assertlog", "ran 58 AssertLog"},
    {"dump -telemetrylog", "ran 53 TelemetryLogDump"},
    {"dump -persistenteventlog", "Syntax Error: Invalid command."},
    {"dump -SystemSnapshot", "Syntax Error: Invalid command."},
    {"show -persistenteventlog -ssd 1", "ran 61 ParsePersistentEventLog"},
    {"dump -persistenteventlog -ssd 1", "ran 60 PersistentEventLog"},
    {"show -nvmelog", "ran 62 ShowNVMeLog"},
    {"show -nvmelog list", "ran 62 ShowNVMeLog"},
    {"dump -nvmelog -ssd 1", "Syntax Error: A value is required for the target '-nvmelog'."},
    {"dump -nvmelog 2 -ssd 1", "ran 111 DumpNVMeLog"},
    {"dump -gpl -ssd 1", "Syntax Error: A value is required for the target '-gpl'."},
    {"dump -gpl 0xA0 -ssd 1 PageNum=2 SectorCount=4", "ran 59 SATAGeneralPurposeLog"},
    {"dump -ssd 1 WorkloadLogTime=60 WorkloadLogInterval=5", "ran 117 WorkloadTrackerTimedLog"},
    {"dump -ssd 1 WorkloadLogTime=60", "Syntax Error: Invalid command."},
    {"set -ssd 1 MaximumLBA=native", "ran 4 MaximumLBA"},
    {"set -ssd 1 PLITestTimeInterval=2", "ran 7 PLITestTimeInterval"},
    {"show -PLITestTimeInterval -ssd 1", "ran 8 ShowPLITestTimeInterval"},
    {"set -ssd 1 EDriveSupported=true", "ran 71 eDriveEnabled"},
    {"set -ncqsupport -ssd 1 IsEnabled=true", "ran 84 NcqSupport"},
    {"set -ssd 1 IsEnabled=true", "Syntax Error: Invalid command."},
    {"set -ssd 1 SMBusAddress=10", "ran 31 SMBusAddress"},
    {"set -ssd 1 SMBusAddress=10 SMBusSelector=1", "ran 31 SMBusAddress"},
    {"set -ssd 1 SMBusSelector=1", "Syntax Error: Invalid command."},
    {"set -ssd 1", "Syntax Error: Invalid command."},
    {"set -ssd 1 DIPMEnabled=true WriteCacheEnabled=true",
     "Syntax Error: Invalid command. Error at or around 'WriteCacheEnabled'."},
    {"show -led", "ran 73 ShowLED"},
    {"set -led -ssd 1", "ran 74 SetLED"},
    {"show -getfeature 0x2 -ssd 1", "ran 76 GetFeature"},
    {"show -getfeature -ssd 1", "Syntax Error: A value is required for the target '-getfeature'."},
    {"set -setfeature 0x4 -ssd 1 DWORD11=0x150", "ran 77 SetFeature"},
    {"show -timestamp -ssd 1", "ran 87 ShowTimestamp"},
    {"show -timestamp 5 -ssd 1", "Syntax Error: '5' is not a valid setting for the target '-timestamp'."},
    {"set -timestamp -ssd 1", "Syntax Error: A value is required for the target '-timestamp'."},
    {"set -timestamp 5 -ssd 1", "ran 88 SetTimestamp"},
    {"start -performancebooster -ssd 1", "ran 82 PerformanceBoosterStart"},
    {"stop -performancebooster -ssd 1", "ran 82 PerformanceBoosterStop"},
    {"show -performancebooster -ssd 1", "ran 83 PerformanceBoosterShow"},
    {"set -ssd 1 WorkloadTrackerEnable=true LogGroup=3", "ran 114 WorkloadTracker"},
    {"set -ssd 1 WorkloadTrackerThreshold=50", "ran 115 Threshold for Workload Tracker(Percentage)"},
    {"set -ssd 1 WorkloadTrackerControl=0x0", "ran 116 WorkloadTrackerDirect"},
    {"set -ErrorInjection -ssd 1", "ran 98 SetErrorInjection"},
    {"show -ErrorInjection -ssd 1", "ran 99 ShowErrorInjection"},
    {"set -FirmwareHistory -ssd 1", "Syntax Error: Invalid command."},
    {"set -FirmwareHistory -ssd 1 ClearHistory=true", "ran 96 ClearHistory"},
    {"set -PCIeCorrectable -ssd 1 ClearCounter=true", "ran 97 ClearCounter"},
    {"set -ReadOnlyWriteThrough -ssd 1 Mode=1", "ran 92 SetReadonlyWriteThroughMode"},
    {"show -ReadOnlyWriteThrough -ssd 1 Select=saved", "ran 93 ShowReadonlyWriteThroughMode"},
    {"set -IEEESilo -ssd 1 Enable=true", "ran 100 SetIEEESilo"},
    {"show -PLPCheck -ssd 1", "ran 106 ShowPLPCheck"},
    {"set -DSSDPowerState -ssd 1 DSSDPowerState=12", "ran 109 SetDSSDPowerState"},
    {"set -LatencyMonitor -ssd 1 File=x.json", "ran 110 SetLatencyMonitor"},
    {"set -HostBehavior -ssd 1 AdvancedCommandRetryEnable=true", "ran 118 HostBehaviorSupport"},
    {"load -firmwareactivate -ssd 1 FirmwareSlot=2", "ran 21 FirmwareActivate"},
    {"load -firmwareactivate -ssd 1", "Syntax Error: Invalid command."},
    {"start -trim -ssd 1 StartLBA=0 Count=8", "ran 68 Trim"},
    {"start -trim -ssd 1 Count=8", "Syntax Error: Invalid command."},
    {"start -psidrevert -ssd 1", "Syntax Error: A value is required for the target '-psidrevert'."},
    {"start -sanitize -ssd 1", "ran 49 Sanitize"},
    {"start -sanitize crypto -ssd 1", "ran 49 Sanitize"},
    {"start -nvmeformat -ssd 1 -namespace 1 LBAFormat=0", "ran 48 NVMeFormat"},
    {"start -writesame -ssd 1 Count=4", "ran 75 WriteSame"},
    {"start -standby -ssd 1", "ran 29 Standby"},
    {"start -secureerase", "ran 112 ATASecureErase"},
    {"start -secureerase -ssd", "Syntax Error: A value is required for the target '-ssd'."},
    {"reset -nvmecontroller -ssd 1", "ran 85 NVMeReset"},
    {"show -hdatemperature", "ran 50 HDATemperature"},
    {"show -phycounters", "ran 51 PhyCounters"},
    {"show -backgroundprocessing -ssd 1", "ran 89 BackgroundProcessing"},
    {"show -sensor", "ran 23 Sensors"},
    {"show -all -ssd", "ran 0 KorvantaSSD"},
    {"show -a -d ModelNumber -ssd 1", "Syntax Error: Options 'all' and 'display' cannot be used together."},
    {"dump -destination id.bin -identify -ssd 1", "ran 37 DumpIdentifyDevice"},
    {"dump -destination id.bin -identify -ssd", "Syntax Error: A value is required for the target '-ssd'."},
    {"delete -force -ssd 1", "ran 30 Delete"},
    {"delete -f yes -ssd 1", "Syntax Error: 'yes' is not a valid setting for the option '-force'."},
    {"delete -force -namespace 2 -ssd 1", "ran 34 DeleteNamespace"},
    {"show -output xml -smart -ssd 1", "Syntax Error: Option '-output' expects 'text', 'nvmxml', 'json' or 'csv'."},
    {"dump -dataarea 3 -telemetrylog", "ran 53 TelemetryLogDump"},
    {"dump -dataarea -telemetrylog", "Syntax Error: A value is required for the option '-dataarea'."},
    {"set -force -ssd 1 EDriveSupported=true", "ran 71 eDriveEnabled"},
    {"set -force -ssd 1 PhyConfig=1", "Syntax Error: Invalid command. Error at or around '-force'."},
    {"load -source fw.bin -ssd 1", "ran 20 FirmwareUpdate"},
    {"load -force -source fw.bin -ssd 1 FirmwareSlot=1", "ran 20 FirmwareUpdate"},
    {"load -force -firmwareactivate -ssd 1 FirmwareSlot=2",
     "Syntax Error: Invalid command. Error at or around '-force'."},
    {"start -force -psidrevert ABC -ssd 1", "ran 69 PSIDRevert"},
    {"show -all -performance", "ran 24 Performance"},
    {"show -help yes -smart", "Syntax Error: Option 'help' does not accept a value."},
    {"show -display -smart", "Syntax Error: A value is required for the option 'display'."},
    {"show -all -display ID -smart", "Syntax Error: Options 'all' and 'display' cannot be used together."},
    {"dump -destination -nlog", "Syntax Error: A value is required for the option '-destination'."},
    {"SHOW -A -SSD 1", "ran 0 KorvantaSSD"},
    {"dump -destination uuid.bin -identify -uuidlist -ssd 1", "ran 46 DumpIdentifyUUIDList"},
};

// The first line of the result: the command reached, or the error (a syntax error that
// matched no command goes on with the list of near commands, checked below).
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(SSDCommandLines, ReachTheirSpecificationOrFailExactly) {
    ssd_test::ProbedFramework framework;
    for (const Case& c : CASES) {
        EXPECT_EQ(firstLine(framework.run(c.line)), c.expected) << c.line;
    }
}

// A command line that misses a required part lists the commands it came close to, with their
// synopsis (where wrong flags show).
TEST(SSDCommandLines, NearCommandsShowTheirSynopsis) {
    ssd_test::ProbedFramework framework;
    const std::string text = framework.run("dump -identify -ssd 1");
    EXPECT_NE(text.find("\ndump [-help|-h] -destination (path) [-output|-o (text|nvmxml|json)] "
                        "[-ssd (Index|SerialNumber|PhysicalPath)] -identify\n"),
              std::string::npos)
        << text;
    const std::string partition = framework.run("show -partition");
    EXPECT_NE(partition.find("\nshow [-help|-h] [-output|-o (text|nvmxml|json)] -partition [(id)] "
                             "-ssd [(Index|SerialNumber|PhysicalPath)]\n"),
              std::string::npos)
        << partition;
}

// The shortest command line of each command specification (its verb and required parts, a value where
// one is required) reaches that command specification and no other; with -help it prints its page.
TEST(SSDCommandLines, EverySpecificationIsReachedByItsRequiredParts) {
    std::vector<cli::framework::CommandSpec> specs;
    cli::ssd::feature().getPaths(specs);
    ssd_test::ProbedFramework framework;
    for (const cli::framework::CommandSpec& spec : specs) {
        std::string line = spec.verb;
        for (const auto* list : {&spec.options, &spec.targets}) {
            for (const cli::framework::CommandSpecPart& part : *list) {
                if (part.required) {
                    line += " " + part.name + (part.valueRequired ? " 1" : "");
                }
            }
        }
        std::string properties;
        for (const cli::framework::CommandSpecPart& part : spec.properties) {
            if (part.required) {
                properties += " " + part.name + "=1";
            }
        }
        EXPECT_EQ(framework.run(line + properties), "ran " + std::to_string(spec.id) + " " + spec.name) << line;
        // With no target after it, -help would take the next word as its value: ask the help feature.
        const bool hasTarget = line.size() > spec.verb.size();
        const std::string page = framework.run(
            hasTarget ? spec.verb + " -help" + line.substr(spec.verb.size()) + properties : "help Name=" + spec.name);
        EXPECT_NE(page.find("Name: " + spec.name + "\n"), std::string::npos) << line;
    }
}

} // namespace
