// The named methods through vrk (or the run probe, for ids that no command line reaches), the bridge
// and the simulated features library: the job prompts, the multi-component firmware update, the
// NVMe log-page and feature rules with their range checks, and the other methods' properties.
#include "CLI/tests/ssd/requests/ModuleDirsLine.h"
#include "standins/features_library/FirmwareImage.h"

namespace ssd_requests {
namespace {

// Turns a request written with {M} into the line expected from the bridge. Apply it once, as the
// last step, because withConfigured below still has to find the mark in the text.
std::string R(const std::string& line) { return withModuleDirs(line); }

// One drive's answer block of a method: "- <Name> -", then per drive its serial and the lines.
std::string answer(const std::string& name, const std::vector<std::pair<std::string, std::string>>& drives) {
    // The heading is written even when no drives are given. A method whose reply has nothing to
    // show is not built here: those cases spell out "No results" themselves.
    std::string out = "\n- " + name + " -\n";
    // Nothing is added between the drive heading and `lines`, so a caller whose method reports a
    // serial number puts it in front, usually with one of the constants below. The log page
    // answers have none and start with "Structure". Drives must be listed in the order of the
    // reply, which can differ from the order in the request.
    for (const auto& [drive, lines] : drives) out += "\n- Drive " + drive + " -\n\n" + lines;
    return out;
}

// Drives 0 and 1 share the text NVMESERIAL0001, and drive 1 adds "-2". The firmware cases depend
// on this: seen from drive 1 the two are one family, while drive 0, having no "-", looks for its
// own serial only.
const std::string kSerial0 = "SerialNumber : NVMESERIAL0001\n";
const std::string kSerial1 = "SerialNumber : NVMESERIAL0001-2\n";
const std::string kSerial2 = "SerialNumber : SATASERIAL01\n";

// The two read-only queries of a firmware update, for the drive selected by `index`.
std::string driveQuery(const std::string& index) {
    // The MultiComponentDevice answer to this query decides the next step. If it marks the drive
    // as a component, the sibling query follows; otherwise the update is sent for the selected
    // drive alone. The result has already been through R, unlike kSiblingQuery.
    return R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=" + index +
             " | Properties: Index SerialNumber MultiComponentDevice");
}
// Without a Devices part the query covers every drive, which is needed to find siblings. It is
// stored with {M} still in it so that withConfigured can add a directory there; other users wrap
// it in R when they build their list.
const std::string kSiblingQuery = "KorvantaSSD GetProperties | Scan=true {M} | Properties: Index SerialNumber";

// Components of two families; "AB123-9" shares the first four characters of "AB12-1" but is not of
// its family, while "AB12" (no "-") is.
const std::string kFamilies =
    "\"drives\":["
    "{\"Index\":\"0\",\"SerialNumber\":\"AB12-1\",\"MultiComponentDevice\":\"true\",\"ProductProtocol\":\"NVMe\"},"
    "{\"Index\":\"1\",\"SerialNumber\":\"AB12-2\",\"MultiComponentDevice\":\"true\",\"ProductProtocol\":\"NVMe\"},"
    "{\"Index\":\"2\",\"SerialNumber\":\"AB123-9\",\"MultiComponentDevice\":\"true\",\"ProductProtocol\":\"NVMe\"},"
    "{\"Index\":\"3\",\"SerialNumber\":\"CD34-1\",\"MultiComponentDevice\":\"true\",\"ProductProtocol\":\"NVMe\"},"
    "{\"Index\":\"4\",\"SerialNumber\":\"AB12\",\"MultiComponentDevice\":\"true\",\"ProductProtocol\":\"NVMe\"}]";

// This prompt comes after the component queries, so even a declined update leaves those queries in
// the list of expected requests.
const std::string kUpdatePrompt =
    "WARNING! You have selected to update the drives firmware! \nProceed with the update? (Y|N): ";
// Printed once the update is going ahead, with -force as well. A run that stops earlier, by an
// answer of n or by a failing drive query, does not show it.
const std::string kChecking = "Checking for firmware update...\n";
const std::string kUpToDate = "FirmwareUpdateStatus : The drive's firmware is up to date.\n";
// A slot named is written whatever the image's revision: a Firmware Commit of that slot.
const std::string kWrittenForReset =
    "FirmwareUpdateStatus : The firmware 7.2.22 was written to slot 3; the next controller reset activates it.\n";

// A serial's family is the part before its "-". From AB12-1 that part is AB12, which takes in
// AB12-2 and AB12 itself; AB123-9 yields AB123 and matches neither. In the update the selected
// drive comes first and the siblings follow by index, so -ssd 1 gives "Index=1 Index=0" while the
// reply still lists drive 0 first. A drive selected as AB12-2 keeps that selector and is not named
// again as Index=1.
TEST_F(SSDRequests, FirmwareUpdateOfMultiComponentDrives) {
    // The image that -source names, for drive 1's model and of the firmware it runs: the library reads it.
    std::ofstream(work + "/fw.bin") << standin::features::firmwareImage::make("Korvanta Simulated NVMe SSD", "7.2.22");
    // A request cut off after "Devices: ", to which each case adds its selectors. SkipMembers=true
    // is part of every firmware update expected here, also when a single drive is named.
    const std::string update = "FirmwareUpdate Method | Scan=true SkipMembers=true {M} | Devices: ";
    // Every request of the command names the configured directory once, the third as the first.
    const auto withConfigured = [](std::string line) {
        // Puts the configured directory behind the mark, joined by "~", before R handles the mark
        // itself; after R there would be nothing left to find. The line must contain {M}:
        // otherwise find gives npos and replace throws std::out_of_range. Since `line` is a copy,
        // passing kSiblingQuery leaves the constant as it is for the other cases.
        line.replace(line.find("{M}"), 3, "{M}~/fw");
        return R(line);
    };
    // Built outside the table because it sets its configuration by name below. Drive 1 is chosen
    // since it leads to all three requests, the drive query, the sibling query and the update; a
    // directory list that grew from one request to the next would show up in the second or third
    // line.
    RequestCase configuredDirectory{
        "three requests of one run: the configured directory once in each",
        "vrk load -force -ssd 1",
        Input::Closed,
        kChecking + answer("FirmwareUpdate", {{"0", kSerial0 + kUpToDate}, {"1", kSerial1 + kUpToDate}}),
        0,
        {withConfigured("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=1 | Properties: Index SerialNumber "
                        "MultiComponentDevice"),
         withConfigured(kSiblingQuery), withConfigured(update + "Index=1 Index=0")}};
    configuredDirectory.config = "AdditionalFWModDir=/fw";
    // The cases using kFamilies replace the simulated drives with five of their own, so the
    // default serials do not occur in them. With -source the picture changes: no query is sent and
    // the update names Index=1 alone, yet two drives answer. A second drive in the output is thus
    // no proof that vrk added a sibling; the request list has to be compared for that.
    check({
        configuredDirectory,
        {"AB12-1: its family AB12-2 and AB12, not AB123-9 or CD34-1",
         "vrk load -force -ssd 0",
         Input::Closed,
         kChecking + answer("FirmwareUpdate", {{"0", "SerialNumber : AB12-1\n" + kUpToDate},
                                               {"1", "SerialNumber : AB12-2\n" + kUpToDate},
                                               {"4", "SerialNumber : AB12\n" + kUpToDate}}),
         0,
         {driveQuery("0"), R(kSiblingQuery), R(update + "Index=0 Index=1 Index=4")},
         kFamilies},
        {"AB123-9 has no family member",
         "vrk load -force -ssd 2",
         Input::Closed,
         kChecking + answer("FirmwareUpdate", {{"2", "SerialNumber : AB123-9\n" + kUpToDate}}),
         0,
         {driveQuery("2"), R(kSiblingQuery), R(update + "Index=2")},
         kFamilies},
        {"a serial without '-' matches only the very same serial",
         "vrk load -force -ssd 4",
         Input::Closed,
         kChecking + answer("FirmwareUpdate", {{"4", "SerialNumber : AB12\n" + kUpToDate}}),
         0,
         {driveQuery("4"), R(kSiblingQuery), R(update + "Index=4")},
         kFamilies},
        {"selected by serial number, matched by index",
         "vrk load -force -ssd AB12-2",
         Input::Closed,
         kChecking + answer("FirmwareUpdate", {{"0", "SerialNumber : AB12-1\n" + kUpToDate},
                                               {"1", "SerialNumber : AB12-2\n" + kUpToDate},
                                               {"4", "SerialNumber : AB12\n" + kUpToDate}}),
         0,
         {R("KorvantaSSD GetProperties | Scan=true {M} | Devices: SerialNumber=AB12-2 | Properties: Index SerialNumber "
            "MultiComponentDevice"),
          R(kSiblingQuery), R(update + "SerialNumber=AB12-2 Index=0 Index=4")},
         kFamilies},
        {"default drives: the component NVMESERIAL0001-2 takes in NVMESERIAL0001",
         "vrk load -force -ssd 1",
         Input::Closed,
         kChecking + answer("FirmwareUpdate", {{"0", kSerial0 + kUpToDate}, {"1", kSerial1 + kUpToDate}}),
         0,
         {driveQuery("1"), R(kSiblingQuery), R(update + "Index=1 Index=0")}},
        // The library answers for both drives of the controller that the update acts on.
        {"default drives: NVMESERIAL0001 has no '-', so vrk adds no sibling",
         "vrk load -force -ssd 0",
         Input::Closed,
         kChecking + answer("FirmwareUpdate", {{"0", kSerial0 + kUpToDate}, {"1", kSerial1 + kUpToDate}}),
         0,
         {driveQuery("0"), R(kSiblingQuery), R(update + "Index=0")}},
        {"a drive that is no component: no sibling query",
         "vrk load -force -ssd 2",
         Input::Closed,
         kChecking + answer("FirmwareUpdate", {{"2", kSerial2 + kUpToDate}}),
         0,
         {driveQuery("2"), R(update + "Index=2")}},
        {"-source: vrk queries nothing and names drive 1 alone; the library answers for its controller",
         "vrk load -force -source fw.bin -ssd 1 FirmwareSlot=3 CommitAction=1",
         Input::Closed,
         kChecking + answer("FirmwareUpdate", {{"0", kSerial0 + kWrittenForReset}, {"1", kSerial1 + kWrittenForReset}}),
         0,
         {R("FirmwareUpdate Method | Scan=true SkipMembers=true FirmwareSlot=3 CommitAction=1 FirmwareFile=fw.bin {M} "
            "| Devices: Index=1")}},
    });
}

// Fixes the order of an update: selector check, component queries, slot check, prompt, checking
// line, update. A missing selector therefore sends nothing, and CommitAction without a slot fails
// with 7 after two queries but before the prompt, although y is waiting. An unknown drive ends
// after the first query with that query's own error and code 3.
TEST_F(SSDRequests, FirmwareUpdatePrompt) {
    // Both are queries for drive 1, which is a component, and every case here that selects it with
    // valid syntax expects the pair in this order, whether or not the update goes ahead.
    const std::string queries[] = {driveQuery("1"), R(kSiblingQuery)};
    const std::string sent = R("FirmwareUpdate Method | Scan=true SkipMembers=true {M} | Devices: Index=1 Index=0");
    // The last case supplies the reply as raw text to control the exact word: "true" in lower case
    // does not count as a component, so the update for drive 0 follows without a sibling query.
    // The same text holds nothing that the update would print, hence "No results".
    check({
        {"answer n: the queries only, no update and no checking line",
         "vrk load -ssd 1",
         Input::No,
         kUpdatePrompt + "Cancelled\n",
         0,
         {queries[0], queries[1]}},
        {"standard input closed",
         "vrk load -ssd 1",
         Input::Closed,
         kUpdatePrompt + "Cancelled\n",
         0,
         {queries[0], queries[1]}},
        {"answer y: the checking line after the prompt, then the update",
         "vrk load -ssd 1",
         Input::Yes,
         kUpdatePrompt + kChecking +
             answer("FirmwareUpdate", {{"0", kSerial0 + kUpToDate}, {"1", kSerial1 + kUpToDate}}),
         0,
         {queries[0], queries[1], sent}},
        {"an action without a slot fails before the prompt",
         "vrk load -ssd 1 CommitAction=1",
         Input::Yes,
         "Error: Must specify slot number with activate action property.\n",
         7,
         {queries[0], queries[1]}},
        // The method road selects drives optionally, the component queries need one named drive.
        {"no -ssd: refused before any query",
         "probe 20 load o:-force",
         Input::Yes,
         "Error: -ssd target not found.\n",
         8,
         {}},
        {"-ssd without a value: refused before any query",
         "probe 20 load t:-ssd o:-force",
         Input::Yes,
         "Error: Must specify an ssd index.\n",
         8,
         {}},
        {"a selector that names no drive ends the command with the query's error",
         "vrk load -force -ssd 9",
         Input::Yes,
         "Error: No drive selected.\n",
         3,
         {driveQuery("9")}},
        {"MultiComponentDevice must be True exactly: a lower-case answer is no component",
         "vrk load -force -ssd 0",
         Input::Closed,
         kChecking + "\n- FirmwareUpdate -\n\n- Drive 0 -\n\nNo results\n",
         0,
         {driveQuery("0"), R("FirmwareUpdate Method | Scan=true SkipMembers=true {M} | Devices: Index=0")},
         "\"reply\":\"<Message><Object category=\\\"Output\\\" name=\\\"FirmwareUpdate\\\"><Object category=\\\"attributeList\\\" "
         "key=\\\"Drive 0\\\"><Property name=\\\"Index\\\" value=\\\"0\\\"/><Property name=\\\"SerialNumber\\\" "
         "value=\\\"AB12-1\\\"/><Property name=\\\"MultiComponentDevice\\\" value=\\\"true\\\"/></Object></Object></Message>\""},
    });
}

// Trim and write same ask unless -force is given; self-test, firmware activation and the
// performance booster run with standard input closed and ask nothing. PSID revert is refused
// before any question, so its y is never used. As the requests for trim and write same have no
// Force property, a forced run and a confirmed run of the same trim send the same line.
TEST_F(SSDRequests, JobMethods) {
    // The trim question is put before its properties are checked: with StartLBA alone and an
    // answer of y, the expected output is this prompt followed by the message about the missing
    // Count.
    const std::string trimPrompt =
        "WARNING! You have selected to Trim. This will make the user data on the drive inaccessible.\n"
        "Proceed with the Trim command? (Y|N): ";
    // This prompt begins with a newline, unlike the trim prompt, so its cases expect an empty line
    // at the top of the output.
    const std::string writeSamePrompt =
        "\nWARNING! Issuing the Write Same command will over-write your data.\nProceed with the operation? (Y|N): ";
    // The reply repeats the two values of the request, 8 and 16, and is the same for the confirmed
    // and the forced run.
    const std::string trimmed = answer("Trim", {{"0", kSerial0 + "StartLBA : 8\nCount : 16\n"}});
    // Self-test requests hold TestType twice: short is sent first in all of them and the requested
    // kind follows, so "stop" yields short and then abort, and the abort takes effect. Write same
    // without properties sends Count=1, HexPattern=0 and LBA=0. Its pattern limit is tested one
    // step above the top: 0x100000000 is 0xFFFFFFFF plus 1. For the booster, start and stop differ
    // only in StartForceFlush being true or false.
    check({
        {"trim, answer n", "vrk start -ssd 0 -trim StartLBA=8 Count=16", Input::No, trimPrompt + "Cancelled\n", 0, {}},
        {"trim, input closed",
         "vrk start -ssd 0 -trim StartLBA=8 Count=16",
         Input::Closed,
         trimPrompt + "Cancelled\n",
         0,
         {}},
        {"trim, answer y",
         "vrk start -ssd 0 -trim StartLBA=8 Count=16",
         Input::Yes,
         trimPrompt + trimmed,
         0,
         {R("Trim Method | Scan=true StartLBA=8 Count=16 {M} | Devices: Index=0")}},
        {"trim asks before it checks",
         "probe 68 start t:-ssd=0 t:-trim p:StartLBA=8",
         Input::Yes,
         trimPrompt + "Error: Must provide StartLBA and Count properties.\n",
         8,
         {}},
        {"trim with -force asks nothing",
         "vrk start -force -ssd 0 -trim StartLBA=8 Count=16",
         Input::Closed,
         trimmed,
         0,
         {R("Trim Method | Scan=true StartLBA=8 Count=16 {M} | Devices: Index=0")}},
        {"write same, answer n", "vrk start -ssd 2 -writesame", Input::No, writeSamePrompt + "Cancelled\n", 0, {}},
        {"write same, input closed",
         "vrk start -ssd 2 -writesame",
         Input::Closed,
         writeSamePrompt + "Cancelled\n",
         0,
         {}},
        {"write same, answer y: the defaults",
         "vrk start -ssd 2 -writesame",
         Input::Yes,
         writeSamePrompt + answer("WriteSame", {{"2", kSerial2 + "LBA : 0\nCount : 1\nHexPattern : 0\n"}}),
         0,
         {R("WriteSame Method | Scan=true Count=1 HexPattern=0 LBA=0 {M} | Devices: Index=2")}},
        {"write same, a pattern beyond 32 bits",
         "vrk start -force -ssd 2 -writesame HexPattern=0x100000000",
         Input::Closed,
         "Error: Invalid HexPattern value. HexPattern cannot exceed value of 0xFFFFFFFF.\n",
         8,
         {}},
        {"PSID revert: never on this platform, asked nothing",
         "vrk start -ssd 0 -psidrevert ABCDEF",
         Input::Yes,
         "Error: Unsupported Operating System. This feature is only supported on Windows.\n",
         3,
         {}},
        {"self-test extended",
         "vrk start -ssd 0 -selftest extended",
         Input::Closed,
         answer("DriveSelfTest", {{"0", kSerial0 + "CurrentSelfTestOperation : Device self-test started\n"}}),
         0,
         {R("DriveSelfTest Method | Scan=true TestType=short TestType=extended {M} | Devices: Index=0")}},
        {"self-test stop: the last test type sent decides",
         "vrk stop -ssd 0 -selftest",
         Input::Closed,
         answer("DriveSelfTest", {{"0", kSerial0 + "CurrentSelfTestOperation : Device self-test aborted\n"}}),
         0,
         {R("DriveSelfTest Method | Scan=true TestType=short TestType=abort {M} | Devices: Index=0")}},
        {"self-test of an unknown kind",
         "vrk start -ssd 0 -selftest long",
         Input::Closed,
         "Error: Invalid self test given. Supported values are 'short', 'extended', 'conveyance' and 'abort'. If "
         "nothing is specified, a short test will be ran.\n",
         8,
         {}},
        {"firmware activation",
         "vrk load -ssd 0 -firmwareactivate FirmwareSlot=2 CommitAction=3",
         Input::Closed,
         answer("FirmwareActivate", {{"0", kSerial0 + "FirmwareActivationStatus : Activation completed.\n"},
                                     {"1", kSerial1 + "FirmwareActivationStatus : Activation completed.\n"}}),
         0,
         {R("FirmwareActivate Method | Scan=true FirmwareSlot=2 CommitAction=3 {M} | Devices: Index=0")}},
        {"firmware activation, a slot that is no number",
         "vrk load -ssd 0 -firmwareactivate FirmwareSlot=x",
         Input::Closed,
         "Error: Invalid slot selection.\n",
         7,
         {}},
        {"performance booster start",
         "vrk start -ssd 1 -performancebooster",
         Input::Closed,
         "\n- ForceFlush -\n\nNo results\n",
         0,
         {R("ForceFlush Method | Scan=true StartForceFlush=true {M} | Devices: Index=1")}},
        {"performance booster stop",
         "vrk stop -ssd 1 -performancebooster",
         Input::Closed,
         "\n- ForceFlush -\n\nNo results\n",
         0,
         {R("ForceFlush Method | Scan=true StartForceFlush=false {M} | Devices: Index=1")}},
    });
}

// Values that pass their check are sent as typed, so IsEnabled=TRUE keeps its capitals and
// SMBusAddress=0x3A stays hexadecimal. What counts as a boolean depends on the method: IsEnabled=1
// is refused here, while Save=1 is accepted for NVMe features. A missing value can give the same
// message as a bad one, as with PhyConfig.
TEST_F(SSDRequests, MethodsWithoutOrWithTheirOwnProperties) {
    // Leaving out -ssd and giving it without a value lead to the same kind of request, one with no
    // Devices part. The histogram cases show checks made property by property: Major=x is reported
    // though Die is missing too, and a missing Die is reported before Block=x. In a pass-through
    // read, -destination becomes OutputFile and DataIn=true is added; a write without -source is
    // refused before anything is sent.
    check({
        {"standby",
         "vrk start -ssd 2 -standby",
         Input::Closed,
         answer("StandbyImmediate", {{"2", kSerial2 + "PowerMode : Standby\n"}}),
         0,
         {R("StandbyImmediate Method | Scan=true {M} | Devices: Index=2")}},
        // An ATA command: the NVMe drives cannot answer it and are left out.
        {"standby without -ssd: no Devices list",
         "probe 29 start t:-standby",
         Input::Closed,
         answer("StandbyImmediate", {{"2", kSerial2 + "PowerMode : Standby\n"}}),
         0,
         {R("StandbyImmediate Method | Scan=true {M}")}},
        {"-ssd without a value: every drive, no selector; the SATA drive's HDA temperature alone",
         "vrk show -ssd -hdatemperature",
         Input::Closed,
         answer("HDATemperature", {{"2", kSerial2 + "HDATemperature : 50 (Degrees Celsius)\n"}}),
         0,
         {R("HDATemperature Method | Scan=true {M}")}},
        {"PHY counters",
         "vrk show -ssd 2 -phycounters",
         Input::Closed,
         answer("PhyCounters", {{"2", kSerial2 + "CommandFailedICRCError : 0\nRErrResponseForDataFIS : 0\n"
                                                 "RErrResponseForNonDataFIS : 0\nDeviceToHostNonDataFISRetries : 0\n"
                                                 "PhyRdyToPhyNRdyTransitions : 1\n"}}),
         0,
         {R("PhyCounters Method | Scan=true {M} | Devices: Index=2")}},
        {"endurance analyzer reset",
         "vrk reset -ssd 1 -enduranceanalyzer",
         Input::Closed,
         answer("EnduranceAnalyzer",
                {{"1", kSerial1 + "EnduranceAnalyzer : Media Workload Indicators have been reset.\n"}}),
         0,
         {R("EnduranceAnalyzer Method | Scan=true {M} | Devices: Index=1")}},
        {"NVMe reset",
         "vrk reset -ssd 0 -nvmecontroller",
         Input::Closed,
         answer("NVMeReset", {{"0", kSerial0 + "ControllerReset : Completed\n"}}),
         0,
         {R("NVMeReset Method | Scan=true {M} | Devices: Index=0")}},
        {"background processing",
         "vrk show -ssd 2 -backgroundprocessing",
         Input::Closed,
         answer("BackgroundProcessing", {{"2", kSerial2 + "BackgroundProcessingStatus : Idle\n"}}),
         0,
         {R("BackgroundProcessing Method | Scan=true {M} | Devices: Index=2")}},
        {"PHY configuration as typed",
         "vrk set -ssd 2 PhyConfig=2",
         Input::Closed,
         answer("PhyConfig", {{"2", kSerial2 + "PhyConfig : 2\n"}}),
         0,
         {R("PhyConfig Method | Scan=true PhyConfig=2 {M} | Devices: Index=2")}},
        {"PHY configuration missing",
         "probe 5 set t:-ssd=2",
         Input::Closed,
         "Error: Must specify true or false for the given property: PhyConfig\n",
         8,
         {}},
        {"SM bus address and selector as typed",
         "vrk set -ssd 0 SMBusAddress=0x3A SMBusSelector=1",
         Input::Closed,
         answer("SMBusAddress", {{"0", kSerial0 + "SMBusAddress : 0x3A\n"}}),
         0,
         {R("SMBusAddress Method | Scan=true SMBusAddress=0x3A SMBusSelector=1 {M} | Devices: Index=0")}},
        {"NCQ with IsEnabled in capitals, sent as typed",
         "vrk set -ssd 2 -ncqsupport IsEnabled=TRUE",
         Input::Closed,
         answer("NCQSupport", {{"2", kSerial2 + "NCQSupported : True\n"}}),
         0,
         {R("NCQSupport Method | Scan=true IsEnabled=TRUE {M} | Devices: Index=2")}},
        {"NCQ with IsEnabled 1, a boolean elsewhere but not here",
         "vrk set -ssd 2 -ncqsupport IsEnabled=1",
         Input::Closed,
         "Error: Must specify true or false for the given property: IsEnabled\n",
         8,
         {}},
        {"assert recovery with force, no command line reaches it",
         "probe 103 start t:-assertrecovery=ClearAssert o:-force",
         Input::Closed,
         "\n- AssertRecovery -\n\nNo results\n",
         0,
         {R("AssertRecovery Method | Scan=true RecoveryType=ClearAssert Force=true {M}")}},
        {"assert recovery without a type",
         "probe 103 start t:-assertrecovery",
         Input::Closed,
         "Error: Must specify a recovery type.\n",
         8,
         {}},
        {"VT histogram: a bad Major before a missing Die",
         "probe 90 show p:Major=x",
         Input::Closed,
         "Error: Must specify an integer for the given property: Major\n",
         8,
         {}},
        {"VT histogram: a missing Die before a bad Block",
         "probe 90 show p:Block=x",
         Input::Closed,
         "Error: Must specify the following property to run the feature: Die\n",
         8,
         {}},
        {"VT histogram",
         "probe 90 show p:Die=1 p:Block=2 p:Page=3 p:MediaBankId=0 p:Minor=7",
         Input::Closed,
         "\n- VTHisto -\n\nNo results\n",
         0,
         {R("VTHisto Method | Scan=true Minor=7 Die=1 Block=2 Page=3 MediaBankId=0 {M}")}},
        {"admin pass-through: the opcode is required",
         "probe 104 start",
         Input::Closed,
         "Error: No Opcode specified.\n",
         7,
         {}},
        {"admin pass-through read",
         "probe 104 start t:-ssd=0 p:Opcode=0x06 p:DWORD10=1 t:-AdminPassthrough=read "
         "o:-destination=id.bin p:TransferBytes=4096",
         Input::Closed,
         "\n- NVMeAdminCommand -\n\nNo results\n",
         0,
         {R("NVMeAdminCommand Method | Scan=true Opcode=0x06 DWORD10=1 DataIn=true OutputFile=id.bin TransferBytes=4096 "
            "{M} | Devices: Index=0")}},
        {"I/O pass-through write needs its source",
         "probe 127 start t:-ssd=0 p:Opcode=0x01 t:-IoPassthrough=write",
         Input::Closed,
         "Error: Specify -source when 'write' option selected ..\n",
         8,
         {}},
    });
}

// The word after the target becomes a truth value, reads giving True and writes False, in any
// letter case. Type takes another road: it is parsed to a number and sent in the Properties part,
// so 03 arrives as 3. Without the target neither step happens, and Type=9 is neither refused nor
// sent.
TEST_F(SSDRequests, LatencyStatistics) {
    // The counters are the same for reads and writes, so the line about the direction in front of
    // them is what tells the answers apart.
    const std::string statistics =
        "MajorVersion : 3\nMinorVersion : 0\nBucket0To1ms : 8\nBucket1To2ms : 0\nBucketAbove2ms : 0\n";
    // One message covers a number out of range, a hexadecimal form and a number too large for 64
    // bits. The last is tested with 2^64, which would wrap to 0 and pass as a valid type if the
    // overflow went unnoticed.
    const std::string typeError = "Error: Must specify 0-3 for the given property: Type\n";
    check({
        {"writes in capitals",
         "vrk show -ssd 0 -latencystatistics WRITES",
         Input::Closed,
         answer("LatencyTracking", {{"0", kSerial0 + "LatencyStatisticsForReadCommands : False\n" + statistics}}),
         0,
         {R("LatencyTracking Method | Scan=true LatencyStatisticsForReadCommands=False {M} | Devices: Index=0")}},
        {"reads with Type 03: the number 3 in Properties",
         "vrk show -ssd 0 -latencystatistics reads Type=03",
         Input::Closed,
         answer("LatencyTracking", {{"0", kSerial0 + "LatencyStatisticsForReadCommands : True\n" + statistics}}),
         0,
         {R("LatencyTracking Method | Scan=true LatencyStatisticsForReadCommands=True {M} | Devices: Index=0 | "
            "Properties: Type=3")}},
        {"Type 4", "vrk show -ssd 0 -latencystatistics reads Type=4", Input::Closed, typeError, 8, {}},
        {"Type in hexadecimal", "vrk show -ssd 0 -latencystatistics reads Type=0x1", Input::Closed, typeError, 8, {}},
        {"Type that wraps to 0 in 64 bits is out of range",
         "vrk show -ssd 0 -latencystatistics reads Type=18446744073709551616",
         Input::Closed,
         typeError,
         8,
         {}},
        {"another direction",
         "vrk show -ssd 0 -latencystatistics both",
         Input::Closed,
         "Error: Invalid latency log given. Supported values are 'reads' and 'writes'.\n",
         8,
         {}},
        {"without the target nothing is added or checked",
         "probe 52 show t:-ssd=0 p:Type=9",
         Input::Closed,
         answer("LatencyTracking",
                {{"0", kSerial0 + "LatencyStatisticsForReadCommands : Value not found\n" + statistics}}),
         0,
         {R("LatencyTracking Method | Scan=true {M} | Devices: Index=0")}},
    });
}

// The argument of -nvmelog is sorted into four kinds: "list" in any case, a decimal number, a
// hexadecimal number with or without 0x, and otherwise a name. Numbers are sent in decimal, so
// 0x03 becomes LogId=3 and "ab" becomes 10 * 16 + 11 = 171. "firmware" has letters beyond f and is
// sent as LogName. A new log name made of the letters a to f alone would be read as a number.
TEST_F(SSDRequests, NVMeLogPages) {
    // The id is added as the user typed it, not as the number it stands for, so 0x1FF is reported
    // as 0x1FF and not as 511. This also lets ids beyond 64 bits appear in full.
    const std::string tooLarge = "Error: nvmelog id cannot be more than 0xFF(255) : ";
    // Expected from the decimal id 2 and, with one more line, from the dump of the same log. No
    // serial number comes first, unlike most other answers in these tests.
    const std::string smart = answer(
        "NVMeLog", {{"0", "Structure : SMART / Health Information\nCriticalWarning : 0x00\nCompositeTemperature : 50\n"
                          "AvailableSpare : 0\nAvailableSpareThreshold : 0\nPercentageUsed : 0\nDataUnitsRead : 1\n"
                          "DataUnitsWritten : 0\nHostReadCommands : 8\nHostWriteCommands : 0\nPowerCycles : 0\n"
                          "PowerOnHours : 0\nUnsafeShutdowns : 0\nMediaErrors : 0\n"}});
    // A dump prints the decoded log as well as writing the file; the added line repeats the name
    // given to -destination.
    const std::string smartDumped = smart + "NVMeLogFile : smart.bin\n";
    // This message belongs to ids that pass the range check but that the drive lacks, such as 171
    // and 255. The request is sent and the exit code is 3, whereas an id above 255 ends with 8 and
    // no request.
    const std::string kNoSuchLog = "Error: The selected drive does not support this feature.\n";
    // Serves two cases, the id 0x03 and the name "firmware", which send different requests and
    // must print the same page.
    const std::string firmware = answer(
        "NVMeLog", {{"0", "Structure : Firmware Slot Information\nActiveFirmwareSlot : 2\nFirmwareSlot1 : 7.2.22\n"
                          "FirmwareSlot2 : 7.2.22\n"}});
    // The same list is expected from show and from dump. The dump needs no -destination here
    // because List=True is sent without a File property.
    const std::string listed =
        answer("NVMeLog", {{"0", "Structure : Supported Log Pages\nLog 0x01 : Error Information\n"
                                 "Log 0x02 : SMART / Health Information\nLog 0x03 : Firmware Slot Information\n"
                                 "Log 0x05 : Commands Supported and Effects\nLog 0x07 : Telemetry Host-Initiated\n"
                                 "Log 0x0D : Persistent Event Log\n"}});
    // The limit is tested on both sides, 127 accepted and 128 refused, and with 2^32 + 5 and 2^64
    // + 5, which would shrink to a valid 5 in a narrower integer. An index written as 0x5 fails
    // earlier, with the message that asks for an integer.
    const std::string uuidError = "Error: Invalid value given for  : UUIDIndex; Valid values are 0-127\n";
    // The properties are expected in a fixed order with File last, though the dump case types
    // -destination first. The expected output beginning with "@" names a file holding the long
    // answer for all logs. Dump adds its own properties, LogSpecificId, NumDWORDs and
    // LogPageOffset, and the offset must be plain digits: 1e3 is refused.
    check({
        {"without a log every log is read",
         "vrk show -ssd 0 -nvmelog",
         Input::Closed,
         "@methods/nvme_logs_all.txt",
         0,
         {R("NVMeLog Method | Scan=true {M} | Devices: Index=0")}},
        {"decimal id",
         "vrk show -ssd 0 -nvmelog 2",
         Input::Closed,
         smart,
         0,
         {R("NVMeLog Method | Scan=true LogId=2 {M} | Devices: Index=0")}},
        {"hexadecimal id sent in decimal",
         "vrk show -ssd 0 -nvmelog 0x03",
         Input::Closed,
         firmware,
         0,
         {R("NVMeLog Method | Scan=true LogId=3 {M} | Devices: Index=0")}},
        {"letters a to f are hexadecimal (the drive has no log 171)",
         "vrk show -ssd 0 -nvmelog ab",
         Input::Closed,
         kNoSuchLog,
         3,
         {R("NVMeLog Method | Scan=true LogId=171 {M} | Devices: Index=0")}},
        {"any other word is a log name",
         "vrk show -ssd 0 -nvmelog firmware",
         Input::Closed,
         firmware,
         0,
         {R("NVMeLog Method | Scan=true LogName=firmware {M} | Devices: Index=0")}},
        {"list in capitals",
         "vrk show -ssd 0 -nvmelog LIST",
         Input::Closed,
         listed,
         0,
         {R("NVMeLog Method | Scan=true List=True {M} | Devices: Index=0")}},
        {"255 is the largest id (a log the drive does not have)",
         "vrk show -ssd 0 -nvmelog 255 NamespaceSpecific=1 LogSpecificField=7 UUIDIndex=127 "
         "RetainAsynchronousEvent=TRUE",
         Input::Closed,
         kNoSuchLog,
         3,
         {R("NVMeLog Method | Scan=true LogId=255 NamespaceSpecific=1 LogSpecificField=7 UUIDIndex=127 "
            "RetainAsynchronousEvent=TRUE {M} | Devices: Index=0")}},
        {"decimal 300", "vrk show -ssd 0 -nvmelog 300", Input::Closed, tooLarge + "300\n", 8, {}},
        {"hexadecimal 0x1FF", "vrk show -ssd 0 -nvmelog 0x1FF", Input::Closed, tooLarge + "0x1FF\n", 8, {}},
        {"2^32 would be 0 in 32 bits",
         "vrk show -ssd 0 -nvmelog 4294967296",
         Input::Closed,
         tooLarge + "4294967296\n",
         8,
         {}},
        {"2^64 + 2 would be 2 in 64 bits",
         "vrk show -ssd 0 -nvmelog 18446744073709551618",
         Input::Closed,
         tooLarge + "18446744073709551618\n",
         8,
         {}},
        {"hexadecimal beyond 64 bits",
         "vrk show -ssd 0 -nvmelog 0x10000000000000002",
         Input::Closed,
         tooLarge + "0x10000000000000002\n",
         8,
         {}},
        {"UUID index 128", "vrk show -ssd 0 -nvmelog 2 UUIDIndex=128", Input::Closed, uuidError, 8, {}},
        {"UUID index 2^32 + 5 would be 5 in 32 bits",
         "vrk show -ssd 0 -nvmelog 2 UUIDIndex=4294967301",
         Input::Closed,
         uuidError,
         8,
         {}},
        {"UUID index 2^64 + 5 would be 5 in 64 bits",
         "vrk show -ssd 0 -nvmelog 2 UUIDIndex=18446744073709551621",
         Input::Closed,
         uuidError,
         8,
         {}},
        {"UUID index in hexadecimal",
         "vrk show -ssd 0 -nvmelog 2 UUIDIndex=0x5",
         Input::Closed,
         "Error: Must specify an integer for the given property: UUIDIndex\n",
         8,
         {}},
        {"namespace specific neither word nor digit",
         "vrk show -ssd 0 -nvmelog 2 NamespaceSpecific=yes",
         Input::Closed,
         "Error: Must specify true or false for the given property: NamespaceSpecific\n",
         8,
         {}},
        {"log specific field not a number",
         "vrk show -ssd 0 -nvmelog 2 LogSpecificField=-1",
         Input::Closed,
         "Error: Must specify an integer for the given property: LogSpecificField\n",
         8,
         {}},
        {"retain asynchronous event",
         "vrk show -ssd 0 -nvmelog 2 RetainAsynchronousEvent=2",
         Input::Closed,
         "Error: Must specify a boolean for the given property: RetainAsynchronousEvent\n",
         8,
         {}},
        {"dump without -destination",
         "vrk dump -ssd 0 -nvmelog 2",
         Input::Closed,
         "Error: Must specify -destination with dump command\n",
         8,
         {}},
        {"dump of the list needs no -destination",
         "vrk dump -ssd 0 -nvmelog list",
         Input::Closed,
         listed,
         0,
         {R("NVMeLog Method | Scan=true List=True {M} | Devices: Index=0")}},
        {"dump with its own properties, the file last; the reply names the file written",
         "vrk dump -destination smart.bin -ssd 0 -nvmelog 2 "
         "LogSpecificId=1 NumDWORDs=128 LogPageOffset=0",
         Input::Closed,
         smartDumped,
         0,
         {R("NVMeLog Method | Scan=true LogId=2 LogSpecificId=1 NumDWORDs=128 LogPageOffset=0 File=smart.bin {M} | "
            "Devices: Index=0")}},
        {"dump: a page offset that is no number",
         "vrk dump -destination smart.bin -ssd 0 -nvmelog 2 LogPageOffset=1e3",
         Input::Closed,
         "Error: Must specify an integer for the given property: LogPageOffset\n",
         8,
         {}},
    });
}

// Get and set share one method and differ in SetGetType. Unlike a log id, a feature id is not
// converted: 0x6 is sent and answered as 0x6, and 4 as 4. Select is turned into a number without
// regard to case, so Saved becomes 2. When several values are bad, the feature id is reported
// before the select value, and so is the UUID index.
TEST_F(SSDRequests, NVMeFeatures) {
    // Covers a malformed id and a missing one alike. The missing one needs the probe, and its bad
    // Select=latest is there to show that the id is still what gets reported.
    const std::string featureError = "Error: Feature id must be a valid decimal or hex value.\n";
    const std::string selectError = "Error: select value must be 'current', 'default', 'saved' or 'capabilites'.\n";
    // The id must be passed as the command line has it, since the reply repeats that text;
    // got("6", "get") would not match a command that typed 0x6.
    const auto got = [](const std::string& id, const std::string& type) {
        return answer("NVMeFeatures", {{"0", kSerial0 + "FeatureId : " + id + "\nSetGetType : " + type +
                                                 "\nCompletionDword0 : 0x00000000\n"}});
    };
    // The index 4294967296 is 2^32 and would turn into a valid 0 in 32 bits, so that case checks
    // the range as well as which error is reported. The dwords are read as hexadecimal with or
    // without 0x and sent as typed, so "ff" passes and "0x1G" does not. The set case with
    // InputFile carries a shell command that writes the four bytes of data.bin.
    check({
        {"get with select, transfer bytes and UUID index",
         "vrk show -ssd 0 -getfeature 0x6 TransferBytes=512 "
         "Select=Saved UUIDIndex=3",
         Input::Closed,
         got("0x6", "get"),
         0,
         {R("NVMeFeatures Method | Scan=true SetGetType=get Select=2 TransferBytes=512 FeatureId=0x6 UUIDIndex=3 {M} "
            "| Devices: Index=0")}},
        {"get for every namespace",
         "vrk show -ssd 0 -getfeature 4 -namespace 0xFFFFFFFF",
         Input::Closed,
         got("4", "get"),
         0,
         {R("NVMeFeatures Method | Scan=true NamespaceId=0xFFFFFFFF SetGetType=get FeatureId=4 {M} | Devices: Index=0")}},
        {"a namespace that is no number",
         "vrk show -ssd 0 -getfeature 4 -namespace ns1",
         Input::Closed,
         "Error: Invalid value for -namespace target. The value must be a valid namespace ID or 0xFFFFFFFF.\n",
         8,
         {}},
        {"a bad feature id wins over a bad select",
         "vrk show -ssd 0 -getfeature 0xZZ Select=latest",
         Input::Closed,
         featureError,
         8,
         {}},
        {"no feature id at all", "probe 76 show t:-ssd=0 p:Select=latest", Input::Closed, featureError, 8, {}},
        {"a good feature id: the select error",
         "vrk show -ssd 0 -getfeature 7 Select=latest",
         Input::Closed,
         selectError,
         8,
         {}},
        {"a bad UUID index wins over a bad select",
         "vrk show -ssd 0 -getfeature 7 Select=latest UUIDIndex=4294967296",
         Input::Closed,
         "Error: Invalid value given for  : UUIDIndex; Valid values are 0-127\n",
         8,
         {}},
        {"set with the dwords, save and an input file",
         "vrk set -ssd 0 -setfeature 0xC1 DWORD11=0x1 DWORD12=ff "
         "DWORD13=0 Save=1 InputFile=data.bin",
         Input::Closed,
         got("0xC1", "set"),
         0,
         {R("NVMeFeatures Method | Scan=true SetGetType=set FeatureId=0xC1 DWORD11=0x1 DWORD12=ff DWORD13=0 Save=1 "
            "InputFile=data.bin {M} | Devices: Index=0")},
         "",
         "",
         false,
         "printf abcd > data.bin"},
        {"DWORD11",
         "vrk set -ssd 0 -setfeature 6 DWORD11=0x1G",
         Input::Closed,
         "Error: DWORD11 must be a hexadecimal value.\n",
         8,
         {}},
        {"DWORD12, in its own spelling",
         "vrk set -ssd 0 -setfeature 6 DWORD12=x",
         Input::Closed,
         "Error: DWORD12 must be a hexidecimal value.\n",
         8,
         {}},
        {"save",
         "vrk set -ssd 0 -setfeature 6 Save=yes",
         Input::Closed,
         "Error: Save must be true or false..\n",
         8,
         {}},
    });
}

// Both commands put a fixed FeatureId and SetGetType=set ahead of the user's properties, 192 for
// error injection and 197 for the latency monitor. The values come either from the command line or
// from a file, and the cases check that exactly one of the two is accepted for error injection.
TEST_F(SSDRequests, ErrorInjectionAndLatencyMonitor) {
    // The same message answers giving both sources and giving none. A property that is present but
    // empty is a different matter and has its own message, which is why those two cases go through
    // the probe.
    const std::string both = "Error: specify either -ErrorInjectionEntries or -ErrorInjectionEntryFile, not both.\n";
    // The reply does not show where the entries came from, so the inline and the file case share
    // it and are told apart by their requests alone.
    const std::string injected = answer("OCPErrorInjection", {{"0", kSerial0 + "FeatureId : 192\nSetGetType : set\n"}});
    // The two cases that succeed with a file carry a shell command that copies the test data to
    // the name used on the command line; the case with both sources needs no file because it is
    // refused first. For the latency monitor, Save is expected before File although it is typed
    // after it. With ActiveThresholdA alone, the message names ActiveBucketTimerThreshold as the
    // missing value and nothing is sent.
    check({
        {"entries: the feature id and set ahead of them",
         "vrk set -ssd 0 -ErrorInjection ErrorInjectionEntries=1~2~3",
         Input::Closed,
         injected,
         0,
         {R("OCPErrorInjection Method | Scan=true FeatureId=192 SetGetType=set ErrorInjectionEntries=1~2~3 {M} | "
            "Devices: Index=0")}},
        {"a file of entries",
         "vrk set -ssd 0 -ErrorInjection File=entries.xml",
         Input::Closed,
         injected,
         0,
         {R("OCPErrorInjection Method | Scan=true FeatureId=192 SetGetType=set File=entries.xml {M} | Devices: Index=0")},
         "",
         "",
         false,
         std::string("cp '") + SSD_REQUEST_TEST_DATA + "/inputs/error_injection.xml' entries.xml"},
        {"both", "vrk set -ssd 0 -ErrorInjection ErrorInjectionEntries=1 File=entries.xml", Input::Closed, both, 8, {}},
        {"neither", "vrk set -ssd 0 -ErrorInjection", Input::Closed, both, 8, {}},
        {"empty entries",
         "probe 98 set t:-ssd=0 t:-ErrorInjection p:ErrorInjectionEntries",
         Input::Closed,
         "Error: ErrorInjectionEntries cannot be given an empty string.\n",
         8,
         {}},
        {"empty file",
         "probe 98 set t:-ssd=0 t:-ErrorInjection p:File",
         Input::Closed,
         "Error: -ErrorInjectionEntryFile cannot be given an empty string.\n",
         8,
         {}},
        {"latency monitor from a file",
         "vrk set -ssd 0 -LatencyMonitor File=monitor.json Save=true",
         Input::Closed,
         answer("OCPLatencyMonitor", {{"0", kSerial0 + "FeatureId : 197\nSetGetType : set\n"}}),
         0,
         {R("OCPLatencyMonitor Method | Scan=true FeatureId=197 SetGetType=set Save=true File=monitor.json {M} | "
            "Devices: Index=0")},
         "",
         "",
         false,
         std::string("cp '") + SSD_REQUEST_TEST_DATA + "/inputs/latency_monitor.json' monitor.json"},
        {"latency monitor: a field missing",
         "vrk set -ssd 0 -LatencyMonitor ActiveThresholdA=1",
         Input::Closed,
         "Error: ActiveBucketTimerThreshold mandatory value not specified.\n",
         8,
         {}},
    });
}

} // namespace
} // namespace ssd_requests
