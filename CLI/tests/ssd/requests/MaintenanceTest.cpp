// Erase, format, sanitize, ATA secure erase, the namespace commands and the health scan through vrk
// (or the run probe, for value combinations that no command line can give), the bridge and the
// simulated features library: every prompt answered n, y and with standard input closed (nothing is
// sent unless the answer is y), the progress line, the checks that come after the confirmation, and
// the scan's result name and exit code.
#include "CLI/tests/ssd/requests/ModuleDirsLine.h"

namespace ssd_requests {
namespace {

// Expected requests are written with the mark {M} and passed through here, so the tables below
// need no directory text of their own. A builder that left this call out would keep the bare mark
// in the expected line.
std::string R(const std::string& line) { return withModuleDirs(line); }

// Builds the whole text expected for a method that answers for one drive. The block opens with an
// empty line and ends with `lines` unchanged, so each line passed in has to carry its own newline.
// The name is the method's, as in "Format" or "NamespaceManagement", and need not be the word
// typed on the command line: "vrk delete" is answered under "- Format -".
std::string driveAnswer(const std::string& name, const std::string& index, const std::string& serial,
                        const std::string& lines) {
    return "\n- " + name + " -\n\n- Drive " + index + " -\n\nSerialNumber : " + serial + "\n" + lines;
}
// The type is the one sent in the request, which the reply repeats. Index and serial belong
// together: a case for another drive must pass both, as ATA secure erase does with "2" and
// "SATASERIAL01", because an index alone would be paired with the serial of drive 0.
std::string formatted(const std::string& type, const std::string& index = "0",
                      const std::string& serial = "NVMESERIAL0001") {
    return driveAnswer("Format", index, serial, "Type : " + type + "\nFormatStatus : Completed\n");
}
// The properties go between Scan=true and the module directories exactly as given, so their order
// is part of what a case checks. For example, the NVMe format case types MetadataSettings,
// LBAFormat, SecureEraseSetting and expects SecureEraseSetting, LBAFormat, MetadataSettings. The
// drive is the selector as typed, so "9" is expected in the request even though no such drive
// answers.
std::string format(const std::string& properties, const std::string& drive = "0") {
    return R("Format Method | Scan=true " + properties + " {M} | Devices: Index=" + drive);
}

// The prompt ends without a newline, so whatever follows, "Cancelled" or the progress line,
// continues on the same output line; the cases therefore join the strings directly. The space
// before the inner newline is part of the text. ATA secure erase uses this prompt too, while
// deleting a namespace has another one.
const std::string kDeletePrompt =
    "WARNING! You have selected to delete all the data on the drive! \nProceed with the delete? (Y|N): ";
const std::string kFormatPrompt = "WARNING! You have selected to format the drive! \nProceed with the format? (Y|N): ";
const std::string kSanitizePrompt =
    "WARNING! You have selected to sanitize the drive! \nProceed with the sanitize? (Y|N): ";
// Shared end of the three progress lines. It must stay above them: strings at namespace scope in
// one source file are constructed in the order they are written, so a progress line defined
// earlier would be built from a string that does not exist yet.
const std::string kLater = "(This can take several minutes to complete)\n";
const std::string kDeleting = "Deleting..." + kLater;
const std::string kFormatting = "Formatting..." + kLater;
const std::string kSanitizing = "Sanitizing..." + kLater;
// Expected straight after a prompt, or alone with -force, and without a progress line in between:
// the value is checked once the user has agreed but before the work is announced. The same holds
// for the sanitize message below, and both end with exit code 8 and no request.
const std::string kBadNamespace =
    "Error: Invalid value for -namespace target. The value must be a valid namespace ID or 0xFFFFFFFF.\n";
const std::string kBadSanitize = "Error: Invalid value for sanitize operation type.\n";

// Read together, the cases fix the order of one command: drive selection, prompt, value checks,
// progress line, request, reply. A missing -ssd therefore shows no prompt even with y waiting, a
// bad namespace shows the prompt but no progress line, and drive 9 shows the progress line before
// its error. Exit code 8 goes with an empty request list, 3 with a request that was sent and
// refused, and a cancelled command ends with 0.
TEST_F(SSDRequests, EraseFormatAndSanitize) {
    // The sanitize words map to numbers: exit_failure is 1, overwrite 3 and crypto 4. Leaving the
    // target out altogether gives 2, whereas naming it with an empty value is an error, which is
    // why the first needs the probe. Force is sent in both forms, false after a y and true with
    // -force. A namespace travels as typed: "abc" is accepted as hexadecimal, 2748 in decimal, and
    // sent as "abc".
    check({
        {"delete, answer n: nothing sent, no progress line",
         "vrk delete -ssd 0",
         Input::No,
         kDeletePrompt + "Cancelled\n",
         0,
         {}},
        {"delete, input closed", "vrk delete -ssd 0", Input::Closed, kDeletePrompt + "Cancelled\n", 0, {}},
        {"delete, answer y: Force false",
         "vrk delete -ssd 0",
         Input::Yes,
         kDeletePrompt + kDeleting + formatted("Delete"),
         0,
         {format("Type=Delete Force=false")}},
        {"delete -force: no prompt, Force true",
         "vrk delete -force -ssd 0",
         Input::Closed,
         kDeleting + formatted("Delete"),
         0,
         {format("Type=Delete Force=true")}},
        {"the drive selection comes before the prompt",
         "probe 30 delete",
         Input::Yes,
         "Error: -ssd target not found.\n",
         8,
         {}},
        {"an empty drive selection",
         "probe 30 delete t:-ssd",
         Input::Yes,
         "Error: Must specify an ssd index.\n",
         8,
         {}},
        {"a reply that fails: the progress line, then its message",
         "vrk delete -force -ssd 9",
         Input::Closed,
         kDeleting + "Error: No drive selected.\n",
         3,
         {format("Type=Delete Force=true", "9")}},
        {"NVMe format, answer n", "vrk start -ssd 0 -nvmeformat", Input::No, kFormatPrompt + "Cancelled\n", 0, {}},
        {"NVMe format, input closed",
         "vrk start -ssd 0 -nvmeformat",
         Input::Closed,
         kFormatPrompt + "Cancelled\n",
         0,
         {}},
        {"NVMe format: its properties in their fixed order, the namespace unchanged",
         "vrk start -force -ssd 0 -nvmeformat -namespace 0xFFFFFFFF MetadataSettings=1 LBAFormat=2 SecureEraseSetting=1",
         Input::Closed,
         kFormatting + formatted("NVMeFormat"),
         0,
         {format(
             "Type=NVMeFormat SecureEraseSetting=1 LBAFormat=2 MetadataSettings=1 Force=true NamespaceId=0xFFFFFFFF")}},
        // 0xABC is beyond the controller's 256 namespaces: the controller refuses it.
        {"NVMe format, answer y, hexadecimal digits without a prefix",
         "vrk start -ssd 0 -nvmeformat -namespace abc",
         Input::Yes,
         kFormatPrompt + kFormatting + "Error: Invalid Namespace or Format\n",
         3,
         {format("Type=NVMeFormat Force=false NamespaceId=abc")}},
        {"NVMe format, a namespace that is no number: refused after the confirmation",
         "vrk start -ssd 0 -nvmeformat -namespace ns1",
         Input::Yes,
         kFormatPrompt + kBadNamespace,
         8,
         {}},
        {"NVMe format, 0xZ1",
         "vrk start -force -ssd 0 -nvmeformat -namespace 0xZ1",
         Input::Closed,
         kBadNamespace,
         8,
         {}},
        {"sanitize, answer n", "vrk start -ssd 0 -sanitize crypto", Input::No, kSanitizePrompt + "Cancelled\n", 0, {}},
        {"sanitize, input closed",
         "vrk start -ssd 0 -sanitize crypto",
         Input::Closed,
         kSanitizePrompt + "Cancelled\n",
         0,
         {}},
        {"sanitize crypto, answer y",
         "vrk start -ssd 0 -sanitize crypto",
         Input::Yes,
         kSanitizePrompt + kSanitizing + formatted("Sanitize"),
         0,
         {format("Type=Sanitize SanitizeAction=4 Force=false")}},
        {"sanitize overwrite with its options in their fixed order",
         "vrk start -force -ssd 0 -sanitize overwrite ReturnImmediately=true OverwritePattern=0xA5A5 "
         "OverwritePassCount=3 NoDeallocateAfterSanitize=TRUE",
         Input::Closed,
         kSanitizing + formatted("Sanitize"),
         0,
         {format("Type=Sanitize SanitizeAction=3 NoDeallocateAfterSanitize=TRUE OverwritePassCount=3 "
                 "OverwritePattern=0xA5A5 ReturnImmediately=true Force=true")}},
        {"sanitize exit_failure",
         "vrk start -force -ssd 0 -sanitize exit_failure",
         Input::Closed,
         kSanitizing + formatted("Sanitize"),
         0,
         {format("Type=Sanitize SanitizeAction=1 Force=true")}},
        {"sanitize without a kind: block erase",
         "probe 49 start t:-ssd=0 o:-force",
         Input::Closed,
         kSanitizing + formatted("Sanitize"),
         0,
         {format("Type=Sanitize SanitizeAction=2 Force=true")}},
        {"sanitize with an empty kind: refused after the confirmation",
         "vrk start -ssd 0 -sanitize",
         Input::Yes,
         kSanitizePrompt + kBadSanitize,
         8,
         {}},
        {"sanitize Crypto: the words are exact",
         "vrk start -ssd 0 -sanitize Crypto",
         Input::Yes,
         kSanitizePrompt + kBadSanitize,
         8,
         {}},
        {"sanitize with a bad kind and a bad namespace: the namespace is reported",
         "probe 49 start o:-force t:-ssd=0 t:-sanitize=x t:-namespace=ns1",
         Input::Closed,
         kBadNamespace,
         8,
         {}},
        {"ATA secure erase asks with the delete texts, answer n",
         "vrk start -ssd 2 -secureerase",
         Input::No,
         kDeletePrompt + "Cancelled\n",
         0,
         {}},
        {"ATA secure erase, input closed",
         "vrk start -ssd 2 -secureerase",
         Input::Closed,
         kDeletePrompt + "Cancelled\n",
         0,
         {}},
        {"ATA secure erase, answer y",
         "vrk start -ssd 2 -secureerase",
         Input::Yes,
         kDeletePrompt + kDeleting + formatted("ATASecureErase", "2", "SATASERIAL01"),
         0,
         {format("Type=ATASecureErase Force=false", "2")}},
    });
}

// Adds the closing status line after the lines given, always for drive 0. The identifier in those
// lines comes from the reply: after a create it is 3, although the request carried an empty
// NamespaceId.
std::string managed(const std::string& lines) {
    return driveAnswer("NamespaceManagement", "0", "NVMESERIAL0001", lines + "NamespaceStatus : Completed\n");
}
// The counterpart of format() for namespace commands, fixed to drive 0. Delete, attach and detach
// are expected with MultiPathIoCapabilities=0 though their command lines do not mention it; create
// sends the value that was typed.
std::string namespaceRequest(const std::string& properties) {
    return R("NamespaceManagement Method | Scan=true " + properties + " {M} | Devices: Index=0");
}

// Of the four actions, delete alone asks; create, attach and detach run with standard input closed
// and show no prompt. The exit codes tell who refused: 201 for the syntax, 8 for a check before
// anything is sent, 3 for a request that went out and came back with an error. A controller typed
// as 0x1 stops at the check, while controller 1 is sent and then refused.
TEST_F(SSDRequests, NamespaceManagement) {
    // Not the text of kDeletePrompt with one word changed: here no space stands before the inner
    // newline, so the two cannot be built from a common piece without care.
    const std::string prompt = "WARNING! You have selected to delete the namespace!\nProceed with the delete? (Y|N): ";
    const std::string deleted = managed("Action : delete\nNamespaceId : 2\n");
    // One expected request serves both the confirmed and the forced delete. Unlike the format
    // requests it has no Force property, so -force changes what is asked of the user and nothing
    // in what is sent.
    const std::string deleteRequest = namespaceRequest("Action=delete MultiPathIoCapabilities=0 NamespaceId=2");
    check({
        {"delete, answer n", "vrk delete -ssd 0 -namespace 2", Input::No, prompt + "Cancelled\n", 0, {}},
        {"delete, input closed", "vrk delete -ssd 0 -namespace 2", Input::Closed, prompt + "Cancelled\n", 0, {}},
        {"delete, answer y", "vrk delete -ssd 0 -namespace 2", Input::Yes, prompt + deleted, 0, {deleteRequest}},
        {"delete -force: no prompt, and -force is not sent",
         "vrk delete -force -ssd 0 -namespace 2",
         Input::Closed,
         deleted,
         0,
         {deleteRequest}},
        {"create: every property as typed, an empty namespace identifier; the reply names the new namespace",
         "vrk create -ssd 0 -namespace Size=1024 Capacity=512 LBAFormat=1 ProtectionInformation=0 "
         "MultiPathIoCapabilities=1",
         Input::Closed,
         managed("Action : create\nNamespaceId : 3\n"),
         0,
         {namespaceRequest("Action=create Size=1024 Capacity=512 LBAFormat=1 ProtectionInformation=0 "
                           "MultiPathIoCapabilities=1 NamespaceId=")}},
        {"create: -namespace takes no value",
         "vrk create -ssd 0 -namespace 3 Size=1024",
         Input::Closed,
         "Syntax Error: '3' is not a valid setting for the target '-namespace'.\n",
         201,
         {}},
        // The controller list holds controller 0 alone.
        {"attach to a controller",
         "vrk attach -ssd 0 -namespace 1 -nvmecontroller 1",
         Input::Closed,
         "Error: Controller List Invalid.\n",
         3,
         {namespaceRequest("Action=attach MultiPathIoCapabilities=0 NamespaceId=1 NVMeControllerID=1")}},
        {"attach, a controller in hexadecimal",
         "vrk attach -ssd 0 -namespace 1 -nvmecontroller 0x1",
         Input::Closed,
         "Error: Invalid value for -nvmecontroller target. The value must be an integer.\n",
         8,
         {}},
        {"detach without a controller",
         "vrk detach -ssd 0 -namespace 1",
         Input::Closed,
         managed("Action : detach\nNamespaceId : 1\n"),
         0,
         {namespaceRequest("Action=detach MultiPathIoCapabilities=0 NamespaceId=1")}},
        {"the drive selection comes before the prompt",
         "probe 34 delete t:-namespace=2",
         Input::Yes,
         "Error: -ssd target not found.\n",
         8,
         {}},
        {"an empty drive selection",
         "probe 33 create t:-ssd t:-namespace",
         Input::Closed,
         "Error: Must specify an ssd index.\n",
         8,
         {}},
    });
}

// The heading appears once and the drives follow in the order given, each with the same status
// text. That heading is "Scan Results", not the method name HealthScan, so driveAnswer does not
// fit here.
std::string scanAnswer(const std::vector<std::pair<std::string, std::string>>& drives) {
    std::string out = "\n- Scan Results -\n";
    for (const auto& [index, serial] : drives) {
        out += "\n- Drive " + index + " -\n\nSerialNumber : " + serial + "\nHealthScanStatus : No problems found.\n";
    }
    return out;
}
// An empty drive leaves out the whole Devices part, which is how a request for every drive looks;
// "Devices: Index=" with nothing behind it would be a different line.
std::string scanRequest(const std::string& properties, const std::string& drive = "") {
    return R("HealthScan Method | Scan=true " + properties + " {M}" +
             (drive.empty() ? "" : " | Devices: Index=" + drive));
}
// Ends in a space because each case adds the property name and the newline, as in "FullScan\n".
const std::string kNotTrueOrFalse = "Error: Must specify true|false for the given property: ";

// The scan asks nothing, so its cases run with standard input closed. Defaults and typed values
// differ in case on purpose of comparison: IncludeOS=True is the default, while IncludeOS=false
// and IncludeSystemInfo=TRUE are expected just as typed. When several values are bad, FullScan's
// message takes the place of the kind's, but later checks leave an earlier message alone: Smart
// with IncludeSystemInfo=x still reports Smart.
TEST_F(SSDRequests, HealthScan) {
    const std::string everyDrive =
        scanAnswer({{"0", "NVMESERIAL0001"}, {"1", "NVMESERIAL0001-2"}, {"2", "SATASERIAL01"}});
    // The exit code follows the drive's status code and not the printed text: the last case
    // supplies code 4 for S0, and the command ends with 4 although the output reads "No problems
    // found." The data integrity case brings a shell command that creates the folder its
    // DirectoryPath names.
    check({
        {"the default: store the logs of every drive",
         "vrk start -scan",
         Input::Closed,
         everyDrive,
         0,
         {scanRequest("StoreLogs=true IncludeOS=True IncludeSystemInfo=False")}},
        {"-ssd without a value is every drive",
         "vrk start -scan Logs -ssd",
         Input::Closed,
         everyDrive,
         0,
         {scanRequest("StoreLogs=true IncludeOS=True IncludeSystemInfo=False")}},
        {"a read scan of drive 0, the kind in any case",
         "vrk start -scan readscan -ssd 0",
         Input::Closed,
         scanAnswer({{"0", "NVMESERIAL0001"}}),
         0,
         {scanRequest("ReadScan=true IncludeOS=True IncludeSystemInfo=False", "0")}},
        {"data integrity with every property, as typed and in fixed order",
         "vrk start -scan DataIntegrity -ssd 0 DirectoryPath=scratch/logs IncludeSystemInfo=TRUE Path=/vmfs "
         "IncludeOS=false FullScan=True",
         Input::Closed,
         scanAnswer({{"0", "NVMESERIAL0001"}}),
         0,
         {scanRequest("DataIntegrityScan=true FullScan=True IncludeOS=false IncludeSystemInfo=TRUE Path=/vmfs "
                      "DirectoryPath=scratch/logs",
                      "0")},
         "",
         "",
         false,
         "mkdir -p scratch/logs"},
        {"without -scan no kind is sent",
         "probe 72 start",
         Input::Closed,
         everyDrive,
         0,
         {scanRequest("IncludeOS=True IncludeSystemInfo=False")}},
        {"an unknown kind", "vrk start -scan Smart", Input::Closed, "Error: Smart is not a valid scan type\n", 8, {}},
        {"FullScan's error replaces the kind's",
         "vrk start -scan Smart FullScan=maybe",
         Input::Closed,
         kNotTrueOrFalse + "FullScan\n",
         8,
         {}},
        {"from IncludeOS on the first failure stands",
         "vrk start -scan IncludeOS=maybe IncludeSystemInfo=x",
         Input::Closed,
         kNotTrueOrFalse + "IncludeOS\n",
         8,
         {}},
        {"the kind's error stands before IncludeSystemInfo's",
         "vrk start -scan Smart IncludeSystemInfo=x",
         Input::Closed,
         "Error: Smart is not a valid scan type\n",
         8,
         {}},
        {"an empty Path",
         "probe 72 start t:-scan p:Path",
         Input::Closed,
         "Error: Must specify a value for the given property: Path\n",
         8,
         {}},
        {"an empty DirectoryPath",
         "probe 72 start t:-scan p:DirectoryPath",
         Input::Closed,
         "Error: Must specify a value for the given property: DirectoryPath\n",
         8,
         {}},
        {"a drive's scan status code is the exit code",
         "vrk start -scan -ssd 0",
         Input::Closed,
         scanAnswer({{"0", "S0"}}),
         4,
         {scanRequest("StoreLogs=true IncludeOS=True IncludeSystemInfo=False", "0")},
         "\"drives\":[{\"Index\":\"0\",\"SerialNumber\":\"S0\",\"HealthScanStatusCode\":\"4\"}]"},
    });
}

// The library is told to stop its debug log (the configuration has it off) before the scan's
// values are checked, so also when they fail.
TEST_F(SSDRequests, HealthScanUpdatesTheLibrarysLogger) {
    // The first command is a valid scan and the second is refused for its kind. Both must leave
    // the same logger call in the journal, which would fail for the second if the values were
    // checked first.
    for (const char* command : {"vrk start -scan", "vrk start -scan Smart"}) {
        SCOPED_TRACE(command);
        run({"scan", command});
        const std::string journal = readFile(work + "/journal");
        // The newlines on both sides make this match a whole journal line, so a longer line that
        // merely contains the same words does not count. It also means that the call cannot be the
        // first line of the journal.
        EXPECT_NE(journal.find("\nEnableLogger  0 0 1 -> 0\n"), std::string::npos) << journal;
    }
}

} // namespace
} // namespace ssd_requests
