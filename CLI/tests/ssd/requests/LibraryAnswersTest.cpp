// What the simulated features library answers as the maker's library would, through vrk: vrk sends
// values it leaves unchecked as typed, and the library refuses them in its reply's status (error
// code 3); it applies the filters vrk forwards; and each drive has one description, the same in the
// drive listing, its identify data and the dumps of them.
#include <cctype>

#include "CLI/tests/ssd/requests/DumpFiles.h"

namespace ssd_requests {
namespace {

// Expected request lines are written with the {M} mark in them and pass through here before they
// are compared. A new expected line has to go through R as well, directly or by way of a helper
// such as setting, or its {M} reaches the comparison unreplaced by withModuleDirs.
std::string R(const std::string& line) { return withModuleDirs(line); }

// The tables below expect this text together with code 3. That differs from a value vrk turns down
// itself, which has its own message and code 8 (see the IoOffMultiplier=x row). Commands that
// print a progress line have it in front of this text.
const std::string kInvalid = "Error: Invalid input\n";
// It shares code 3 with kInvalid, so the code alone doesn't tell a wrong value from a wrong drive;
// the text has to be compared too.
const std::string kUnsupported = "Error: The selected drive does not support this feature.\n";

// Builds the request expected for a "vrk set". The property is given as it is sent, which can
// differ from what was typed: WriteCacheEnabled=1 on the command line is expected as
// WriteCacheEnabled=True. The name is the request's own, so IdleState and DurationBase both go
// under LedActivity.
std::string setting(const std::string& name, const std::string& drive, const std::string& property) {
    return R(name + " SetProperty | Scan=true {M} | Devices: Index=" + drive + " | Properties: " + property);
}

// The lines bring their own line ends, and the row opens with a blank line, so rows can be joined
// with + to form a longer table. smartRow("E8", "Status : OK\n") gives a blank line, the heading
// with E8, another blank line and the status line.
std::string smartRow(const std::string& id, const std::string& lines) {
    return "\n- SMART Attribute " + id + " -\n\n" + lines;
}

// Refused values stand beside accepted ones near the limit: multiplier 16 fails and 15 passes,
// duration base 30 fails and 50 passes. A refused row still lists its request, which proves that
// vrk passed the value on and the refusal came back in the reply. An empty request list means the
// opposite, that vrk stopped before sending.
TEST_F(SSDRequests, SettingsOutsideTheirValueWordsOrProtocolAreRefused) {
    // The success text names the property that was set, IdleState, and not the LedActivity request
    // that carried it.
    const std::string ledSet = "Set IdleState successful. Completed successfully.\n";
    // A row holds a label, the command line, the input state, the whole expected output, the exit
    // code and the requests expected in return. Drives 0 and 1 are NVMe and drive 2 is SATA, so
    // the drive number in a row decides whether a protocol refusal is due.
    check({
        {"LED idle state: on or off",
         "vrk set -ssd 0 -led IdleState=maybe",
         Input::Closed,
         kInvalid,
         3,
         {setting("LedActivity", "0", "IdleState=maybe")}},
        {"LED idle state off",
         "vrk set -ssd 0 -led IdleState=off",
         Input::Closed,
         ledSet,
         0,
         {setting("LedActivity", "0", "IdleState=off")}},
        {"LED duration base: 25 or 50",
         "vrk set -ssd 0 -led DurationBase=30",
         Input::Closed,
         kInvalid,
         3,
         {setting("LedActivity", "0", "DurationBase=30")}},
        {"LED duration base 50",
         "vrk set -ssd 0 -led DurationBase=50",
         Input::Closed,
         "Set DurationBase successful. Completed successfully.\n",
         0,
         {setting("LedActivity", "0", "DurationBase=50")}},
        {"LED multiplier: 0 to 15",
         "vrk set -ssd 0 -led FormatOnMultiplier=16",
         Input::Closed,
         kInvalid,
         3,
         {setting("LedActivity", "0", "FormatOnMultiplier=16")}},
        // A multiplier that is no number vrk refuses itself: nothing is sent.
        {"LED multiplier that is no number",
         "vrk set -ssd 0 -led IoOffMultiplier=x",
         Input::Closed,
         "Error: Invalid value given for IoOffMultiplier\n",
         8,
         {}},
        {"LED multiplier 15",
         "vrk set -ssd 0 -led IoOnMultiplier=15",
         Input::Closed,
         "Set IoOnMultiplier successful. Completed successfully.\n",
         0,
         {setting("LedActivity", "0", "IoOnMultiplier=15")}},
        {"PHY speed: 1.5, 3 or 6",
         "vrk set -ssd 2 PhySpeed=12",
         Input::Closed,
         kInvalid,
         3,
         {setting("PhySpeed", "2", "PhySpeed=12")}},
        {"PHY speed 1.5",
         "vrk set -ssd 2 PhySpeed=1.5",
         Input::Closed,
         "Set PhySpeed successful. Completed successfully.\n",
         0,
         {setting("PhySpeed", "2", "PhySpeed=1.5")}},
        {"a SATA setting on an NVMe drive",
         "vrk set -ssd 0 WriteCacheEnabled=1",
         Input::Closed,
         kUnsupported,
         3,
         {setting("WriteCache", "0", "WriteCacheEnabled=True")}},
        {"the PHY speed of an NVMe drive",
         "vrk set -ssd 1 PhySpeed=3",
         Input::Closed,
         kUnsupported,
         3,
         {setting("PhySpeed", "1", "PhySpeed=3")}},
        {"an NVMe setting on a SATA drive",
         "vrk set -ssd 2 TempThreshold=70",
         Input::Closed,
         kUnsupported,
         3,
         {setting("NVMeFeatures", "2", "TempThreshold=70")}},
    });
}

// Every command's properties, not only the settings: by the words, the range of the help text and
// the protocol of the help text that the property has in its own command.
TEST_F(SSDRequests, PropertiesOfEveryCommandOutsideTheirWordsRangeOrProtocolAreRefused) {
    // Differs from setting in where the values go: they follow Scan=true, ahead of {M}, and there
    // is no Properties part. The values must be in the order they are sent and include what vrk
    // adds, as in "Type=NVMeFormat SecureEraseSetting=3 Force=true" for a command that typed only
    // the erase setting. Some "vrk set" properties, PhyConfig and SMBusAddress, travel this way
    // too.
    const auto method = [](const std::string& name, const std::string& drive, const std::string& values) {
        return R(name + " Method | Scan=true " + values + " {M} | Devices: Index=" + drive);
    };
    // The activation acts on the controller, so both of its drives answer.
    const std::string activated = "\n- FirmwareActivate -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\n"
                                  "FirmwareActivationStatus : Activation completed.\n\n- Drive 1 -\n\n"
                                  "SerialNumber : NVMESERIAL0001-2\nFirmwareActivationStatus : Activation completed.\n";
    // Limits are tested from both sides where that tells something: threshold 81 fails and 80
    // passes, address 256 fails and 0xFF, which is 255, passes. The write same row starts at
    // 524287, the drive's last block, so Count=2 would need block 524288 and is refused. The PLP
    // check row reads instead of setting, so its request is a GetProperties written out in full
    // rather than built by method.
    check({
        {"activation: slot 9 (slots '1|2|3|4|5|6|7')",
         "vrk load -firmwareactivate -ssd 0 FirmwareSlot=9",
         Input::Closed,
         kInvalid,
         3,
         {method("FirmwareActivate", "0", "FirmwareSlot=9")}},
        {"activation: slot 0",
         "vrk load -firmwareactivate -ssd 0 FirmwareSlot=0",
         Input::Closed,
         kInvalid,
         3,
         {method("FirmwareActivate", "0", "FirmwareSlot=0")}},
        {"activation: commit action 7 (actions 2|3)",
         "vrk load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=7",
         Input::Closed,
         kInvalid,
         3,
         {method("FirmwareActivate", "0", "FirmwareSlot=2 CommitAction=7")}},
        // The update takes 0 to 3 where the activation takes 2 or 3: the rows are the request's.
        {"activation: commit action 1, which only an update takes",
         "vrk load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=1",
         Input::Closed,
         kInvalid,
         3,
         {method("FirmwareActivate", "0", "FirmwareSlot=2 CommitAction=1")}},
        {"activation: slot and action, both NVMe only, on the SATA drive",
         "vrk load -firmwareactivate -ssd 2 FirmwareSlot=1 CommitAction=3",
         Input::Closed,
         kUnsupported,
         3,
         {method("FirmwareActivate", "2", "FirmwareSlot=1 CommitAction=3")}},
        {"activation: slot 2, action 3",
         "vrk load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=3",
         Input::Closed,
         activated,
         0,
         {method("FirmwareActivate", "0", "FirmwareSlot=2 CommitAction=3")}},
        // Within the words: the controller itself refuses it, since the slot holds no image as shipped.
        {"activation: slot 7, the last",
         "vrk load -firmwareactivate -ssd 0 FirmwareSlot=7",
         Input::Closed,
         "Error: Invalid Firmware Image.\n",
         3,
         {method("FirmwareActivate", "0", "FirmwareSlot=7")}},
        {"the PHY configuration: 0|1|2|3",
         "vrk set -ssd 2 PhyConfig=4",
         Input::Closed,
         kInvalid,
         3,
         {method("PhyConfig", "2", "PhyConfig=4")}},
        {"temperature threshold above its help text's 80",
         "vrk set -ssd 0 TempThreshold=81",
         Input::Closed,
         kInvalid,
         3,
         {setting("NVMeFeatures", "0", "TempThreshold=81")}},
        {"temperature threshold 80",
         "vrk set -ssd 0 TempThreshold=80",
         Input::Closed,
         "Set TempThreshold successful. Completed successfully.\n",
         0,
         {setting("NVMeFeatures", "0", "TempThreshold=80")}},
        {"SM bus address beyond 255",
         "vrk set -ssd 0 SMBusAddress=256",
         Input::Closed,
         kInvalid,
         3,
         {method("SMBusAddress", "0", "SMBusAddress=256")}},
        {"SM bus address 0xFF, in 0x",
         "vrk set -ssd 0 SMBusAddress=0xFF",
         Input::Closed,
         "\n- SMBusAddress -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nSMBusAddress : 0xFF\n",
         0,
         {method("SMBusAddress", "0", "SMBusAddress=0xFF")}},
        {"NVMe format: secure erase setting 0|1|2",
         "vrk start -force -ssd 0 -nvmeformat SecureEraseSetting=3",
         Input::Closed,
         "Formatting...(This can take several minutes to complete)\n" + kInvalid,
         3,
         {method("Format", "0", "Type=NVMeFormat SecureEraseSetting=3 Force=true")}},
        {"sanitize: an NVMe-only property on the SATA drive",
         "vrk start -force -ssd 2 -sanitize block NoDeallocateAfterSanitize=true",
         Input::Closed,
         "Sanitizing...(This can take several minutes to complete)\n" + kUnsupported,
         3,
         {method("Format", "2", "Type=Sanitize SanitizeAction=2 NoDeallocateAfterSanitize=true Force=true")}},
        {"a namespace's protection information: 0|1|2|3",
         "vrk create -ssd 0 -namespace Size=1024 ProtectionInformation=4",
         Input::Closed,
         kInvalid,
         3,
         {method("NamespaceManagement", "0",
                 "Action=create Size=1024 ProtectionInformation=4 MultiPathIoCapabilities=0 NamespaceId=")}},
        {"write same: one sector beyond the drive",
         "vrk start -force -ssd 2 -writesame LBA=524287 Count=2",
         Input::Closed,
         kInvalid,
         3,
         {method("WriteSame", "2", "Count=2 HexPattern=0 LBA=524287")}},
        // vrk sends all three, with their defaults: the NVMe drives refuse every write same.
        {"write same: its properties are the SATA drive's",
         "vrk start -force -ssd 0 -writesame LBA=8",
         Input::Closed,
         kUnsupported,
         3,
         {method("WriteSame", "0", "Count=1 HexPattern=0 LBA=8")}},
        // The four Select words go as 0 to 3.
        {"the saved PLP check interval",
         "vrk show -ssd 0 -plpcheck Select=saved",
         Input::Closed,
         "\n- OCPPLPCheck -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nPLPCheckInterval : 60\n",
         0,
         {R("OCPPLPCheck GetProperties | Scan=true Select=2 {M} | Devices: Index=0")}},
    });
}

// A command whose help text names one protocol (the SATA HDA temperature and PHY counters, the SCT
// settings, the ATA Standby Immediate and Write Same, the NVMe format and reset, the NVMe features, the
// sanitize's overwrite and exit-failure actions) is refused on a drive of the other, and answered on
// its own; without -ssd, the drives that cannot answer are left out.
TEST_F(SSDRequests, CommandsOfTheOtherProtocolAreRefused) {
    // These cases need less than the rows given to check: only the command line and whether the
    // drive must refuse it. The output text and the requests of accepted commands are not compared
    // here.
    struct Case {
        const char* line;
        bool refused;
    };
    // Where a command has a drive that can answer, a refused row is mostly followed by the same
    // command on that drive, so that refusing everything would not pass. Sanitize shows that the
    // choice can depend on the action: on drive 2 crypto is accepted while overwrite and
    // exit_failure are refused.
    const Case cases[] = {
        {"vrk show -ssd 0 -hdatemperature", true},
        {"vrk show -ssd 2 -hdatemperature", false},
        {"vrk show -ssd 1 -phycounters", true},
        {"vrk show -ssd 0 -PLITestTimeInterval", true},
        {"vrk show -ssd 2 -PLITestTimeInterval", false},
        {"vrk set -ssd 0 PhySpeed=6", true},
        {"vrk start -ssd 0 -standby", true},
        {"vrk start -ssd 2 -standby", false},
        {"vrk start -force -ssd 0 -writesame LBA=0 Count=8", true},
        {"vrk start -force -ssd 2 -nvmeformat", true},
        {"vrk start -force -ssd 0 -nvmeformat", false},
        {"vrk reset -ssd 2 -nvmecontroller", true},
        {"vrk reset -ssd 0 -nvmecontroller", false},
        {"vrk set -ssd 2 AggregationThreshold=10", true},
        {"vrk set -ssd 0 AggregationThreshold=10", false},
        {"vrk start -force -ssd 2 -sanitize overwrite", true},
        {"vrk start -force -ssd 2 -sanitize exit_failure", true},
        {"vrk start -force -ssd 2 -sanitize crypto", false},
        {"vrk start -force -ssd 0 -sanitize overwrite", false},
        {"vrk delete -force -ssd 2", false}, // the erase both protocols take
    };
    for (const Case& c : cases) {
        // Every run in this loop has the same label, "protocol", so the trace is what tells which
        // command line a failure belongs to.
        SCOPED_TRACE(c.line);
        const Outcome outcome = run({"protocol", c.line});
        // Code 3 also stands for invalid input, so the code is checked together with the text: a
        // refused case needs both code 3 and the unsupported message, an accepted one code 0 and
        // no such message. These are EXPECT checks, so one failing command does not keep the
        // remaining ones from running.
        EXPECT_EQ(outcome.code, c.refused ? 3 : 0) << outcome.out;
        // The erases print their progress line first.
        EXPECT_EQ(outcome.out.find(kUnsupported) != std::string::npos, c.refused) << outcome.out;
    }
    // No -ssd is given, so all drives are asked. Two of them cannot answer, and the command must
    // still end with code 0 rather than 3.
    const Outcome every = run({"every drive", "vrk show -hdatemperature"});
    EXPECT_EQ(every.code, 0);
    EXPECT_NE(every.out.find("SATASERIAL01"), std::string::npos) << every.out;
    // The shortened serial matches both NVMe drives, NVMESERIAL0001 and NVMESERIAL0001-2, so one
    // search shows that neither was listed.
    EXPECT_EQ(every.out.find("NVMESERIAL"), std::string::npos) << every.out;
}

// The values here can be well formed and still be refused, because the drive is too small, the
// file is no image or the log isn't there. The firmware rows expect the path to be sent as typed,
// with the refusal printed after the progress line.
TEST_F(SSDRequests, TrimsFirmwareFilesLogsAndIdentifyTheDriveCannotServeAreRefused) {
    // Ends in a space so that the values can be appended directly.
    const std::string trim = "Trim Method | Scan=true ";
    // The last block is 524287, so a trim fits when StartLBA + Count - 1 is at most that. 524280
    // with 8 ends at 524287 and passes; with 9 it ends at 524288 and is refused, as is 0x7FFF9
    // with 8. In the wrap row, 1 + 18446744073709551615 is 0 in 64 bits, so a check on the plain
    // sum would let it through. Accepted numbers come back in the form they were typed, 0x10 and
    // not 16.
    check({
        {"trim: a start that is no number",
         "vrk start -force -ssd 0 -trim StartLBA=abc Count=8",
         Input::Closed,
         kInvalid,
         3,
         {R(trim + "StartLBA=abc Count=8 {M} | Devices: Index=0")}},
        {"trim: one block beyond the drive (MaximumLBA 524287)",
         "vrk start -force -ssd 0 -trim StartLBA=524280 Count=9",
         Input::Closed,
         kInvalid,
         3,
         {R(trim + "StartLBA=524280 Count=9 {M} | Devices: Index=0")}},
        {"trim: the last eight blocks",
         "vrk start -force -ssd 0 -trim StartLBA=524280 Count=8",
         Input::Closed,
         "\n- Trim -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nStartLBA : 524280\nCount : 8\n",
         0,
         {R(trim + "StartLBA=524280 Count=8 {M} | Devices: Index=0")}},
        {"trim: a count so large that the sum would wrap",
         "vrk start -force -ssd 0 -trim StartLBA=1 Count=18446744073709551615",
         Input::Closed,
         kInvalid,
         3,
         {R(trim + "StartLBA=1 Count=18446744073709551615 {M} | Devices: Index=0")}},
        // StartLBA and Count in 0x are numbers, and the range check reads them as such.
        {"trim: a start in 0x",
         "vrk start -force -ssd 0 -trim StartLBA=0x10 Count=8",
         Input::Closed,
         "\n- Trim -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nStartLBA : 0x10\nCount : 8\n",
         0,
         {R(trim + "StartLBA=0x10 Count=8 {M} | Devices: Index=0")}},
        {"trim: the last eight blocks in 0x (0x7FFF8 is 524280)",
         "vrk start -force -ssd 0 -trim StartLBA=0x7FFF8 Count=0x8",
         Input::Closed,
         "\n- Trim -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nStartLBA : 0x7FFF8\nCount : 0x8\n",
         0,
         {R(trim + "StartLBA=0x7FFF8 Count=0x8 {M} | Devices: Index=0")}},
        {"trim: a start in 0x one block beyond the drive (0x7FFF9 is 524281)",
         "vrk start -force -ssd 0 -trim StartLBA=0x7FFF9 Count=8",
         Input::Closed,
         kInvalid,
         3,
         {R(trim + "StartLBA=0x7FFF9 Count=8 {M} | Devices: Index=0")}},
        {"trim: 0x without digits",
         "vrk start -force -ssd 0 -trim StartLBA=0x Count=8",
         Input::Closed,
         kInvalid,
         3,
         {R(trim + "StartLBA=0x Count=8 {M} | Devices: Index=0")}},
        {"firmware: a file that cannot be read",
         "vrk load -force -source /nonexistent.bin -ssd 2",
         Input::Closed,
         "Checking for firmware update...\n" + kInvalid,
         3,
         {R("FirmwareUpdate Method | Scan=true SkipMembers=true FirmwareFile=/nonexistent.bin {M} | Devices: "
            "Index=2")}},
        {"firmware: a folder is no image",
         "vrk load -force -source /tmp -ssd 2",
         Input::Closed,
         "Checking for firmware update...\n" + kInvalid,
         3,
         {R("FirmwareUpdate Method | Scan=true SkipMembers=true FirmwareFile=/tmp {M} | Devices: Index=2")}},
        {"a log page the drive does not have",
         "vrk show -ssd 0 -nvmelog 99",
         Input::Closed,
         kUnsupported,
         3,
         {R("NVMeLog Method | Scan=true LogId=99 {M} | Devices: Index=0")}},
        {"a log name the drive does not have",
         "vrk show -ssd 0 -nvmelog vendor",
         Input::Closed,
         kUnsupported,
         3,
         {R("NVMeLog Method | Scan=true LogName=vendor {M} | Devices: Index=0")}},
        {"an NVMe log of a SATA drive",
         "vrk show -ssd 2 -nvmelog 2",
         Input::Closed,
         kUnsupported,
         3,
         {R("NVMeLog Method | Scan=true LogId=2 {M} | Devices: Index=2")}},
        {"the NVMe log list of a SATA drive",
         "vrk show -ssd 2 -nvmelog list",
         Input::Closed,
         kUnsupported,
         3,
         {R("NVMeLog Method | Scan=true List=True {M} | Devices: Index=2")}},
        {"an NVMe namespace of a SATA drive",
         "vrk show -ssd 2 -identify -namespace 1",
         Input::Closed,
         kUnsupported,
         3,
         {R("Identify Method | Scan=true ControllerNamespaceStructure=0 NamespaceId=1 {M} | Devices: Index=2")}},
        {"an NVMe feature of a SATA drive",
         "vrk show -ssd 2 -getfeature 0x6",
         Input::Closed,
         kUnsupported,
         3,
         {R("NVMeFeatures Method | Scan=true SetGetType=get FeatureId=0x6 {M} | Devices: Index=2")}},
        {"an NVMe namespace made on a SATA drive",
         "vrk create -ssd 2 -namespace Size=1024",
         Input::Closed,
         kUnsupported,
         3,
         {R("NamespaceManagement Method | Scan=true Action=create Size=1024 MultiPathIoCapabilities=0 NamespaceId= "
            "{M} | Devices: Index=2")}},
        {"every drive: the SATA drive, which has no NVMe logs, is left out",
         "vrk show -nvmelog list",
         Input::Closed,
         "\n- NVMeLog -\n\n- Drive 0 -\n\nStructure : Supported Log Pages\nLog 0x01 : Error Information\n"
         "Log 0x02 : SMART / Health Information\nLog 0x03 : Firmware Slot Information\n"
         "Log 0x05 : Commands Supported and Effects\nLog 0x07 : Telemetry Host-Initiated\n"
         "Log 0x0D : Persistent Event Log\n\n- Drive 1 -\n\nStructure : Supported Log Pages\n"
         "Log 0x01 : Error Information\nLog 0x02 : SMART / Health Information\nLog 0x03 : Firmware Slot Information\n"
         "Log 0x05 : Commands Supported and Effects\nLog 0x07 : Telemetry Host-Initiated\n"
         "Log 0x0D : Persistent Event Log\n",
         0,
         {R("NVMeLog Method | Scan=true List=True {M}")}},
    });
}

// Two filters are covered, the attribute id and the property list, alone and together. An id the
// drive lacks must give the unsupported error, not an empty table with code 0.
TEST_F(SSDRequests, TheLibraryAppliesTheSmartFilters) {
    // The drive heading and serial come once, before the attribute rows, and remain even when
    // -display asks for other properties only.
    const std::string smart = "\n- SMART -\n\n- Drive 2 -\n\nSerialNumber : SATASERIAL01\n";
    // The id is sent as typed, e8, but the heading shows the drive's own spelling, E8, so the
    // match ignores letter case and the answer doesn't echo the request. The list typed as
    // ID,Description is sent with a space in place of the comma.
    check({
        {"one attribute by its id",
         "vrk show -ssd 2 -smart 09",
         Input::Closed,
         smart + smartRow("09", "ID : 09\nDescription : Power-On Hours Count\nNormalized : 100\nThreshold : 0\n"
                                "Worst : 100\nStatus : OK\nAction : None\n"),
         0,
         {R("SMART GetProperties | Scan=true ID=09 {M} | Devices: Index=2")}},
        {"an id in other letter case",
         "vrk show -display Status -ssd 2 -smart e8",
         Input::Closed,
         smart + smartRow("E8", "Status : OK\n"),
         0,
         {R("SMART GetProperties | Scan=true ID=e8 {M} | Devices: Index=2 | Properties: Status")}},
        {"an id the drive does not have",
         "vrk show -ssd 2 -smart 07",
         Input::Closed,
         kUnsupported,
         3,
         {R("SMART GetProperties | Scan=true ID=07 {M} | Devices: Index=2")}},
        {"the requested properties of every attribute",
         "vrk show -display ID,Description -ssd 2 -smart",
         Input::Closed,
         smart + smartRow("05", "ID : 05\nDescription : Reallocated Sector Count\n") +
             smartRow("09", "ID : 09\nDescription : Power-On Hours Count\n") +
             smartRow("0C", "ID : 0C\nDescription : Power Cycle Count\n") +
             smartRow("AB", "ID : AB\nDescription : Program Fail Count\n") +
             smartRow("AC", "ID : AC\nDescription : Erase Fail Count\n") +
             smartRow("BE", "ID : BE\nDescription : Temperature - Airflow\n") +
             smartRow("E8", "ID : E8\nDescription : Available Reserved Space\n") +
             smartRow("E9", "ID : E9\nDescription : Media Wearout Indicator\n") +
             smartRow("F1", "ID : F1\nDescription : Total LBAs Written\n") +
             smartRow("F2", "ID : F2\nDescription : Total LBAs Read\n"),
         0,
         {R("SMART GetProperties | Scan=true {M} | Devices: Index=2 | Properties: ID Description")}},
    });
}

// A namespace that "create" made is the controller's: allocated (not attached) on both of its drives,
// and the next one made gets the next id.
TEST_F(SSDRequests, AMadeNamespaceHasItsIdAndIsListedLater) {
    // All rows pass this same scenario with one path under work, which is how a namespace made by
    // one command is seen by the next. A row without it would not take part in that sequence.
    const std::string scenario = "\"namespaces\":" + jsonString(work + "/namespaces");
    // The id is a parameter because the library picks it; the request sends NamespaceId empty.
    const auto created = [](const std::string& id) {
        return "\n- NamespaceManagement -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nAction : create\n"
               "NamespaceId : " +
               id + "\nNamespaceStatus : Completed\n";
    };
    // Both create rows expect this identical request, yet ids 3 and then 4. The difference can
    // therefore come only from what the library remembers between the commands.
    const std::string create = R("NamespaceManagement Method | Scan=true Action=create Size=1024 "
                                 "MultiPathIoCapabilities=0 NamespaceId= {M} | Devices: Index=0");
    // Each character of ids is one identifier, so only ids of a single digit can be written this
    // way. "123" gives Identifier 0 : 1, Identifier 1 : 2 and Identifier 2 : 3, then
    // NumberOfIdentifiers : 3.
    const auto list = [](const std::string& drive, const std::string& structure, const std::string& ids) {
        std::string out = "\n- Identify -\n\n- Drive " + drive + " -\n\nStructure : " + structure + "\n";
        size_t count = 0;
        // The count is printed before it is raised, so numbering starts at 0, and after the loop
        // it equals the number of identifiers for the closing line.
        for (const char id : ids) out += "Identifier " + std::to_string(count++) + " : " + id + "\n";
        return out + "NumberOfIdentifiers : " + std::to_string(count) + "\n";
    };
    // The structure number tells the two lists apart: "allocated" is sent as 16 and "attached" as
    // 2. NamespaceId is 0 in both, since the list is not about a single namespace.
    const auto identify = [](const std::string& cns, const std::string& drive) {
        return R("Identify Method | Scan=true ControllerNamespaceStructure=" + cns +
                 " NamespaceId=0 {M} | Devices: "
                 "Index=" +
                 drive);
    };
    // The order of the rows matters. Drives 0 and 1 start with namespaces 1 and 2; the first
    // create adds 3, which drive 1 lists as allocated although drive 0 made it, while the attached
    // list stays at 1 and 2. Only then does the second create give 4. Moving or removing a create
    // row changes the lists expected after it.
    check({
        {"create", "vrk create -ssd 0 -namespace Size=1024", Input::Closed, created("3"), 0, {create}, scenario},
        {"allocated on the same controller",
         "vrk show -ssd 1 -namespace allocated",
         Input::Closed,
         list("1", "Allocated Namespace ID List", "123"),
         0,
         {identify("16", "1")},
         scenario},
        {"not attached",
         "vrk show -ssd 0 -namespace attached",
         Input::Closed,
         list("0", "Active Namespace ID List", "12"),
         0,
         {identify("2", "0")},
         scenario},
        {"the next one", "vrk create -ssd 0 -namespace Size=1024", Input::Closed, created("4"), 0, {create}, scenario},
        {"both listed",
         "vrk show -ssd 0 -namespace allocated",
         Input::Closed,
         list("0", "Allocated Namespace ID List", "1234"),
         0,
         {identify("16", "0")},
         scenario},
    });
}

// The value of "Key : value" in a text result, "" when absent.
std::string field(const std::string& text, const std::string& key) {
    // The leading line break ties the key to the start of a line, and the " : " after it ends the
    // key, so "Firmware" does not match a "FirmwareRevision" line. A key on the very first line of
    // the text is not found, and with several drives in the text the first match wins.
    const std::string marker = "\n" + key + " : ";
    const size_t at = text.find(marker);
    // A missing key and an empty value give the same result, so callers that compare two fields
    // must first make sure that one of them is not empty.
    if (at == std::string::npos) return "";
    const size_t from = at + marker.size();
    // When the value ends the text without a line break, find returns npos; the length is then
    // still larger than what is left, and substr stops at the end of the text.
    return text.substr(from, text.find('\n', from) - from);
}

// Identify strings have a fixed width and are padded at the end. Spaces and zero bytes are removed
// there in any mixture, while spaces at the start or inside, as in a model name, are kept. The
// text is taken by value, so the caller's string is unchanged.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// An ATA string: two characters per word, the first in the high byte.
std::string ataString(const std::string& bytes, size_t word, size_t words) {
    std::string text;
    // Words are stored low byte first, so the first character of a pair is at the odd offset, and
    // i ^ 1 swaps each pair: for word 10 the bytes are read in the order 21, 20, 23, 22. Stored
    // bytes "ASAT" thus read as "SATA". The size check ends the loop early on data that is too
    // short, giving a shorter string instead of reading past the end.
    for (size_t i = 0; i < words * 2 && word * 2 + (i ^ 1) < bytes.size(); ++i) text += bytes[word * 2 + (i ^ 1)];
    return trimmed(text);
}

// The three values that the different sources must agree on, kept as one value so that a single
// comparison covers them and a failure shows them side by side.
struct Description {
    std::string serial, model, firmware;
};

// EXPECT_EQ needs this comparison, and it has to stay in the namespace of Description to be found
// from the test library's templates.
bool operator==(const Description& a, const Description& b) {
    return a.serial == b.serial && a.model == b.model && a.firmware == b.firmware;
}

// GoogleTest prints both sides of a failed comparison with this; without it the output would be
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Description& d) {
    return out << d.serial << " / " << d.model << " / " << d.firmware;
}

// Every drive is described once: the drive listing, the SMART table, the identify data shown and the
// identify data dumped (and the SATA drive's IDENTIFY DEVICE log page) name the same model and firmware;
// the serial of the identify data is the controller's, which drives 0 and 1 share (two namespaces of
// one controller, each with its own namespace data).
TEST_F(SSDRequests, EveryDriveHasOneDescription) {
    // The controller's serial is listed separately because it can differ from the drive's own:
    // drive 1 answers as NVMESERIAL0001-2 but its identify data has NVMESERIAL0001. The nvme flag
    // selects the command that shows the controller data and the layout in which the dump is read.
    const struct {
        std::string index;
        std::string controllerSerial;
        bool nvme;
    } drives[] = {{"0", "NVMESERIAL0001", true}, {"1", "NVMESERIAL0001", true}, {"2", "SATASERIAL01", false}};
    // Collects the namespace id of each NVMe drive in table order, for the comparison after the
    // loop.
    std::vector<std::string> namespaces;
    for (const auto& d : drives) {
        SCOPED_TRACE("drive " + d.index);
        const Outcome listed = run({"list", "vrk show -ssd " + d.index});
        // A failed ASSERT ends the whole test, the remaining drives included, because everything
        // after it is compared with this listing.
        ASSERT_EQ(listed.code, 0) << listed.out;
        const Description listing{field(listed.out, "SerialNumber"), field(listed.out, "ModelNumber"),
                                  field(listed.out, "Firmware")};
        // field gives "" for a missing key, so without this check a listing and identify data that
        // both lacked a model would count as equal.
        ASSERT_FALSE(listing.serial.empty() || listing.model.empty() || listing.firmware.empty()) << listed.out;
        // The expected identify data takes model and firmware from the listing but the serial from
        // the table, since for drive 1 the listed serial is not the controller's.
        const Description identity{d.controllerSerial, listing.model, listing.firmware};

        const Outcome smart = run({"smart", "vrk show -ssd " + d.index + " -smart"});
        // The SMART table is compared with the drive's own serial, not the controller's. The exit
        // code isn't checked, but a failed command would give "" here, which cannot equal the
        // listed serial.
        EXPECT_EQ(field(smart.out, "SerialNumber"), listing.serial) << smart.out;

        // On an NVMe drive a plain -identify answers with the namespace data, which is read
        // further down, so the controller data has to be asked for by name. The same option is
        // used for showing and for dumping, so both describe the same structure.
        const std::string structure = d.nvme ? " -identify -nvmecontroller" : " -identify";
        const Outcome shown = run({"identify", "vrk show -ssd " + d.index + structure});
        ASSERT_EQ(shown.code, 0) << shown.out;
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
        // would split the macro's arguments at the commas inside them.
        EXPECT_EQ((Description{field(shown.out, "SerialNumber"), field(shown.out, "ModelNumber"),
                               field(shown.out, "FirmwareRevision")}),
                  identity);
        if (d.nvme) {
            EXPECT_EQ(field(shown.out, "VendorId"), "0x1E5A");
        }

        // The destination is a bare file name and the file is read back from work. The drive
        // number in the name keeps one drive's dump from being taken for another's.
        const Outcome dumped = run({"dump", "vrk dump -destination id" + d.index + ".bin -ssd " + d.index + structure});
        ASSERT_EQ(dumped.code, 0) << dumped.out;
        const std::string bytes = readFile(work + "/id" + d.index + ".bin");
        if (d.nvme) {
            // The size is asserted before any byte is read, because bytes[0] on an empty string is
            // no data and substr throws when it starts beyond the end.
            ASSERT_EQ(bytes.size(), 4096u);
            // The vendor id is stored low byte first: 0x5A and 0x1E give 0x5A | 0x1E << 8, which
            // is 0x1E5A, the number shown as VendorId above. The casts keep a byte of 0x80 or more
            // from turning negative where char is signed.
            EXPECT_EQ(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8, 0x1E5A);
            // The three strings follow one another: serial in bytes 4 to 23, model in 24 to 63,
            // firmware in 64 to 71. They are in plain byte order, unlike the SATA drive's, so only
            // the padding is removed.
            EXPECT_EQ((Description{trimmed(bytes.substr(4, 20)), trimmed(bytes.substr(24, 40)),
                                   trimmed(bytes.substr(64, 8))}),
                      identity);
            // Without -nvmecontroller this is the drive's own namespace data, the part in which
            // drives 0 and 1 must differ even though their controller is the same.
            const Outcome ns = run({"namespace", "vrk show -ssd " + d.index + " -identify"});
            EXPECT_EQ(field(ns.out, "NamespaceId"), field(listed.out, "NamespaceId")) << ns.out;
            namespaces.push_back(field(ns.out, "NamespaceId"));
        } else {
            // 512 bytes are 256 words, so the word ranges read next all lie inside the data.
            ASSERT_EQ(bytes.size(), 512u);
            // Serial is words 10 to 19, model 27 to 46 and firmware 23 to 26, which makes 20, 40
            // and 8 characters, the same widths as in the NVMe data. The firmware lies before the
            // model here, so the arguments follow the order of Description and not that of the
            // data.
            EXPECT_EQ((Description{ataString(bytes, 10, 10), ataString(bytes, 27, 20), ataString(bytes, 23, 4)}),
                      identity);
            // The log page must match the identify dump byte for byte, not only in its three
            // names, so a change to one of them has to reach the other.
            const Outcome log = run({"gpl", "vrk dump -destination gpl.bin -ssd " + d.index + " -gpl 0xEC"});
            ASSERT_EQ(log.code, 0) << log.out;
            EXPECT_EQ(readFile(work + "/gpl.bin"), bytes);
        }
    }
    // Shows that the two drives of the shared controller are different namespaces, 1 for drive 0
    // and 2 for drive 1. It also fails if an NVMe drive was skipped, since the list would then be
    // too short.
    EXPECT_EQ(namespaces, (std::vector<std::string>{"1", "2"}));
}

} // namespace
} // namespace ssd_requests
