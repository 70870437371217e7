// What the simulated drives have decides what they answer, and their state lasts for one install:
// namespace ids that every command with -namespace carries, namespaces that are attached twice or
// detached twice or that do not fit the controller's capacity, and controllers not in its list are
// refused as a controller refuses them; a self-test runs until it is stopped; the test build keeps
// the state in the scenario's file, the demo build in the install directory, and vrk run in parallel
// shares it. Beside them, the checks of what a drive has (the persistent event log is NVMe's) and
// of one destination for one drive (vrk's own, before anything is sent).
#include "CLI/tests/ssd/requests/ModuleDirsLine.h"

namespace ssd_requests {
namespace {

// The expected request lines in this file are written with the mark {M} and go through this one
// call. A line that skips it would keep the mark as plain text and match no request with the
// directories filled in.
std::string R(const std::string& line) { return withModuleDirs(line); }

// The answer to a value that is malformed or contradicts itself: Size=0, Size=big, a Capacity of 9
// for a Size of 8, an error list with an empty entry. The request is still sent, and the exit code
// is 3.
const std::string kInvalid = "Error: Invalid input\n";
// An id of 0 or beyond the controller's 256 namespaces; a valid id of a namespace that the command
// needs and the controller has not allocated, or not attached.
const std::string kInvalidNamespace = "Error: Invalid Namespace or Format\n";
// Kept apart from the invalid-namespace answer by range: id 9 lies within the 256 but is not
// allocated and gets this one, while 0, 257 and 300 get the other. Identify of id 9 is the
// exception: it succeeds with all-zero data.
const std::string kInactive = "Error: Invalid Field in Command\n";
// Expected in two situations: a change that cannot be written in the state file's place, and a
// lock that cannot be taken. In the second a plain show gets it too, though it changes nothing.
const std::string kNotKept = "Error: Failed to write to file.\n";
// This refusal comes back from the drive, so the cases that expect it also expect the request in
// the journal and exit code 3.
const std::string kUnsupported = "Error: The selected drive does not support this feature.\n";
// vrk's own refusal: the cases that expect it have exit code 8 and an empty request list, unlike a
// drive's refusal, which has exit code 3 and a request.
const std::string kOneDrive = "Error: -destination can only be used when one -ssd is selected.\n";

// The answer block of one drive.
std::string block(const std::string& name, const std::string& drive, const std::string& lines) {
    // Drives 0 and 1 are two namespaces of one controller, so their serial numbers share a stem.
    // Whatever is neither "0" nor "1" gets the SATA serial number, so a mistyped drive index here
    // shows up as a wrong serial number, not as an error.
    const std::string serial = drive == "0" ? "NVMESERIAL0001" : drive == "1" ? "NVMESERIAL0001-2" : "SATASERIAL01";
    // Nothing is added after the lines, so the caller has to end the last one with a newline, or
    // the comparison with vrk's output fails on it.
    return "\n- " + name + " -\n\n- Drive " + drive + " -\n\nSerialNumber : " + serial + "\n" + lines;
}
// For a create, the id is the one the drive picked: the request carries an empty NamespaceId and
// the answer names, for example, 3. For attach, detach and delete it repeats the id of the
// request.
std::string done(const std::string& action, const std::string& id, const std::string& drive = "0") {
    return block("NamespaceManagement", drive,
                 "Action : " + action + "\nNamespaceId : " + id + "\nNamespaceStatus : Completed\n");
}
// The properties stand between Scan=true and {M} in the order the request lists them. Cases with
// an extra property, such as NVMeControllerID or Capacity, call this directly because the two
// helpers below have no place for one.
std::string managing(const std::string& properties, const std::string& drive = "0") {
    return R("NamespaceManagement Method | Scan=true " + properties + " {M} | Devices: Index=" + drive);
}
// MultiPathIoCapabilities=0 is expected although the command line does not mention it, for attach,
// detach and delete alike. The request goes to drive 0; a case for drive 1 has to use managing
// with its second argument.
std::string onNamespace(const std::string& action, const std::string& id) {
    return managing("Action=" + action + " MultiPathIoCapabilities=0 NamespaceId=" + id);
}
// The size is the text as typed: 0x400 stays 0x400 and "big" stays "big". The request is expected
// even for sizes that are refused, which shows that the drive judges them and not the command
// line. NamespaceId stays empty because the drive assigns the id.
std::string creating(const std::string& size, const std::string& drive = "0") {
    return managing("Action=create Size=" + size + " MultiPathIoCapabilities=0 NamespaceId=", drive);
}

// The namespace list of drive 0, "Active" or "Allocated".
std::string listed(const std::string& kind, const std::vector<std::string>& ids) {
    // This answer has no SerialNumber line, so it is put together here and not with block.
    std::string lines = "Structure : " + kind + " Namespace ID List\n";
    // The identifiers are numbered from 0 by position, not by id: {"1", "3"} would give
    // "Identifier 0 : 1" and "Identifier 1 : 3". The order of the ids passed in therefore matters.
    for (size_t i = 0; i < ids.size(); ++i) lines += "Identifier " + std::to_string(i) + " : " + ids[i] + "\n";
    return "\n- Identify -\n\n- Drive 0 -\n\n" + lines + "NumberOfIdentifiers : " + std::to_string(ids.size()) + "\n";
}
// The structure number is passed as decimal text: "2" asks for the attached namespaces and "16"
// for the allocated ones. It has to agree with the kind given to listed, since a namespace that is
// created but not attached appears in the second list and not in the first.
std::string listing(const std::string& cns) {
    return R("Identify Method | Scan=true ControllerNamespaceStructure=" + cns +
             " NamespaceId=0 {M} | Devices: Index=0");
}

// The last result is that of the previous test and stays in place while a new one runs: after the
// first start it still reads as shipped, and it changes when the test ends. Completion is "10"
// while a test runs and "0" when none does.
std::string selfTest(const std::string& drive, const std::string& operation, const std::string& completion,
                     const std::string& last) {
    return block("DriveSelfTest", drive,
                 "CurrentSelfTestOperation : " + operation + "\nCurrentSelfTestCompletion : " + completion +
                     "\nLastSelfTestResult : " + last + "\n");
}
// What happened is "started" or "aborted". A stop answers "aborted" even when no test was running,
// so this answer alone does not prove that one was ended; the tests ask with a show afterwards.
std::string selfTestRun(const std::string& drive, const std::string& what) {
    return block("DriveSelfTest", drive, "CurrentSelfTestOperation : Device self-test " + what + "\n");
}
// The request names TestType twice, first a fixed short and then the type the command asked for,
// so a stop reads "TestType=short TestType=abort". For a short test the two are equal and both are
// still expected.
std::string testing(const std::string& type, const std::string& drive = "0") {
    return R("DriveSelfTest Method | Scan=true TestType=short TestType=" + type + " {M} | Devices: Index=" + drive);
}
// Asking for the state is a GetProperties request and carries no TestType, unlike starting and
// stopping.
std::string asking(const std::string& drive) {
    return R("DriveSelfTest GetProperties | Scan=true {M} | Devices: Index=" + drive);
}
// Goes with a completion of "0", both before the first test and after one has ended; what ended it
// is told by the last result.
const std::string kNone = "No device self-test operation in progress";
// Also the last result of a drive as shipped, before any test has run, so seeing it does not mean
// that a test finished.
const std::string kWithoutError = "Operation completed without error";
// The result a stop leaves behind. A removed namespace and a controller reset leave texts of their
// own, so the reason a test ended can be told apart.
const std::string kAborted = "Operation was aborted by a Device Self-test command";

// Each case in a fresh install: the drives as shipped (namespaces 1 and 2 of 524,288 blocks each,
// attached, and room for 524,288 blocks more).
TEST_F(SSDRequests, NamespacesTheDriveDoesNotHaveOrCannotHoldAreRefused) {
    // Shared by the show and the dump of namespace 300, whose requests differ in the File=ns.bin
    // that the dump adds.
    const std::string identify300 = "ControllerNamespaceStructure=0 NamespaceId=300";
    // Each entry gives a name, the command, its input, the output, the exit code and the requests
    // expected. No case sees another's changes: two cases on drive 0 detach namespace 2, and
    // creates in two cases both get id 3. The capacity is tested at its edge: 524,288 blocks are
    // free, so 524,288 fits and 524,289 does not. Where a command goes on after vrk, code=$? keeps
    // vrk's exit code, which the test of the file would otherwise replace.
    check({
        {"attach a namespace the drive does not have",
         "vrk attach -ssd 0 -namespace 9",
         Input::Closed,
         kInactive,
         3,
         {onNamespace("attach", "9")}},
        {"detach one", "vrk detach -ssd 0 -namespace 9", Input::Closed, kInactive, 3, {onNamespace("detach", "9")}},
        {"delete one",
         "vrk delete -force -ssd 0 -namespace 9",
         Input::Closed,
         kInactive,
         3,
         {onNamespace("delete", "9")}},
        {"delete namespace 0",
         "vrk delete -force -ssd 0 -namespace 0",
         Input::Closed,
         kInvalidNamespace,
         3,
         {onNamespace("delete", "0")}},
        {"attach one beyond the number of namespaces",
         "vrk attach -ssd 0 -namespace 257",
         Input::Closed,
         kInvalidNamespace,
         3,
         {onNamespace("attach", "257")}},
        {"a self-test of one beyond",
         "vrk start -ssd 0 -selftest short -namespace 300",
         Input::Closed,
         kInvalidNamespace,
         3,
         {R("DriveSelfTest Method | Scan=true TestType=short TestType=short NamespaceId=300 {M} | Devices: Index=0")}},
        {"a self-test of every namespace",
         "vrk start -ssd 0 -selftest short -namespace 0xFFFFFFFF",
         Input::Closed,
         selfTestRun("0", "started"),
         0,
         {R("DriveSelfTest Method | Scan=true TestType=short TestType=short NamespaceId=0xFFFFFFFF {M} | Devices: "
            "Index=0")}},
        {"a format of one beyond",
         "vrk start -force -ssd 0 -nvmeformat -namespace 300",
         Input::Closed,
         "Formatting...(This can take several minutes to complete)\n" + kInvalidNamespace,
         3,
         {R("Format Method | Scan=true Type=NVMeFormat Force=true NamespaceId=300 {M} | Devices: Index=0")}},
        {"a feature of one beyond",
         "vrk show -ssd 0 -getfeature 0x6 -namespace 300",
         Input::Closed,
         kInvalidNamespace,
         3,
         {R("NVMeFeatures Method | Scan=true NamespaceId=300 SetGetType=get FeatureId=0x6 {M} | Devices: Index=0")}},
        {"setting a feature of one not allocated",
         "vrk set -ssd 0 -setfeature 0x6 -namespace 9 DWORD11=1",
         Input::Closed,
         kInactive,
         3,
         {R("NVMeFeatures Method | Scan=true NamespaceId=9 SetGetType=set FeatureId=0x6 DWORD11=1 {M} | Devices: "
            "Index=0")}},
        {"identify one beyond",
         "vrk show -ssd 0 -identify -namespace 300",
         Input::Closed,
         kInvalidNamespace,
         3,
         {R("Identify Method | Scan=true " + identify300 + " {M} | Devices: Index=0")}},
        {"dump it: no file",
         "vrk dump -destination ns.bin -ssd 0 -identify -namespace 300 0<&-; code=$?; test -e ns.bin || echo none; "
         "exit $code",
         Input::Closed,
         kInvalidNamespace + "none\n",
         3,
         {R("Identify Method | Scan=true " + identify300 + " File=ns.bin {M} | Devices: Index=0")}},
        {"identify one not allocated: all zero",
         "vrk show -ssd 0 -identify -namespace 9",
         Input::Closed,
         "\n- Identify -\n\n- Drive 0 -\n\nStructure : Identify Namespace\nNamespaceId : 9\nNamespaceSize : 0\n"
         "NamespaceCapacity : 0\nNamespaceUtilization : 0\nNumberOfLBAFormats : 1\nFormattedLBASize : 0\n"
         "LBADataSize : 0\nMetadataSize : 0\n",
         0,
         {R("Identify Method | Scan=true ControllerNamespaceStructure=0 NamespaceId=9 {M} | Devices: Index=0")}},
        {"detach from a controller not in the list",
         "vrk detach -ssd 0 -namespace 2 -nvmecontroller 99",
         Input::Closed,
         "Error: Controller List Invalid.\n",
         3,
         {managing("Action=detach MultiPathIoCapabilities=0 NamespaceId=2 NVMeControllerID=99")}},
        {"attach to one",
         "vrk attach -ssd 0 -namespace 2 -nvmecontroller 99",
         Input::Closed,
         "Error: Controller List Invalid.\n",
         3,
         {managing("Action=attach MultiPathIoCapabilities=0 NamespaceId=2 NVMeControllerID=99")}},
        {"detach from the controller there is",
         "vrk detach -ssd 0 -namespace 2 -nvmecontroller 0",
         Input::Closed,
         done("detach", "2"),
         0,
         {managing("Action=detach MultiPathIoCapabilities=0 NamespaceId=2 NVMeControllerID=0")}},
        {"attach an attached one",
         "vrk attach -ssd 1 -namespace 2",
         Input::Closed,
         "Error: Namespace Already Attached.\n",
         3,
         {managing("Action=attach MultiPathIoCapabilities=0 NamespaceId=2", "1")}},
        {"detach an attached one",
         "vrk detach -ssd 0 -namespace 2",
         Input::Closed,
         done("detach", "2"),
         0,
         {onNamespace("detach", "2")}},
        {"create far beyond the capacity",
         "vrk create -ssd 0 -namespace Size=99999999999",
         Input::Closed,
         "Error: Namespace Insufficient Capacity.\n",
         3,
         {creating("99999999999")}},
        {"create one block beyond it",
         "vrk create -ssd 0 -namespace Size=524289",
         Input::Closed,
         "Error: Namespace Insufficient Capacity.\n",
         3,
         {creating("524289")}},
        {"create beyond 64 bits",
         "vrk create -ssd 0 -namespace Size=99999999999999999999999",
         Input::Closed,
         "Error: Namespace Insufficient Capacity.\n",
         3,
         {creating("99999999999999999999999")}},
        {"create exactly the room left, on the controller's other drive",
         "vrk create -ssd 1 -namespace Size=524288",
         Input::Closed,
         done("create", "3", "1"),
         0,
         {creating("524288", "1")}},
        {"create a size in hexadecimal",
         "vrk create -ssd 0 -namespace Size=0x400",
         Input::Closed,
         done("create", "3"),
         0,
         {creating("0x400")}},
        {"create no blocks", "vrk create -ssd 0 -namespace Size=0", Input::Closed, kInvalid, 3, {creating("0")}},
        {"create a size that is no number",
         "vrk create -ssd 0 -namespace Size=big",
         Input::Closed,
         kInvalid,
         3,
         {creating("big")}},
        {"create a capacity beyond the size",
         "vrk create -ssd 0 -namespace Size=8 Capacity=9",
         Input::Closed,
         kInvalid,
         3,
         {managing("Action=create Size=8 Capacity=9 MultiPathIoCapabilities=0 NamespaceId=")}},
    });
}

// One state through several runs of vrk: the scenario's "namespaces" file keeps it.
TEST_F(SSDRequests, NamespacesKeepTheirStateFromRunToRun) {
    // The steps build on each other and cannot be reordered or run alone. Namespace 3 takes 1,024
    // of the 524,288 free blocks and gives them back when deleted; deleting namespace 1 frees
    // another 524,288. That leaves 524,288 + 524,288 = 1,048,576 free, which the last but one
    // create takes whole, so that even Size=1 is refused after it. Were namespace 3 not deleted
    // first, that create would not fit.
    check({
        inState("create", "vrk create -ssd 0 -namespace Size=1024", done("create", "3"), 0, creating("1024")),
        inState("made, not attached", "vrk show -ssd 0 -namespace attached", listed("Active", {"1", "2"}), 0,
                listing("2")),
        inState("attach it", "vrk attach -ssd 0 -namespace 3", done("attach", "3"), 0, onNamespace("attach", "3")),
        inState("attach it again", "vrk attach -ssd 0 -namespace 3", "Error: Namespace Already Attached.\n", 3,
                onNamespace("attach", "3")),
        inState("attached", "vrk show -ssd 0 -namespace attached", listed("Active", {"1", "2", "3"}), 0, listing("2")),
        inState("its data: its own size", "vrk show -ssd 0 -identify -namespace 3",
                "\n- Identify -\n\n- Drive 0 -\n\nStructure : Identify Namespace\nNamespaceId : 3\nNamespaceSize : "
                "1024\nNamespaceCapacity : 1024\nNamespaceUtilization : 1024\nNumberOfLBAFormats : 8\n"
                "FormattedLBASize : 0\nLBADataSize : 512\nMetadataSize : 0\n",
                0,
                R("Identify Method | Scan=true ControllerNamespaceStructure=0 NamespaceId=3 {M} | Devices: Index=0")),
        inState("detach it", "vrk detach -ssd 0 -namespace 3", done("detach", "3"), 0, onNamespace("detach", "3")),
        inState("detach it again", "vrk detach -ssd 0 -namespace 3", "Error: Namespace Not Attached.\n", 3,
                onNamespace("detach", "3")),
        inState("delete it and namespace 1", "vrk delete -force -ssd 0 -namespace 3", done("delete", "3"), 0,
                onNamespace("delete", "3")),
        inState("delete namespace 1", "vrk delete -force -ssd 0 -namespace 1", done("delete", "1"), 0,
                onNamespace("delete", "1")),
        inState("deleted ones are gone", "vrk show -ssd 0 -namespace allocated", listed("Allocated", {"2"}), 0,
                listing("16")),
        inState("a deleted one cannot be attached", "vrk attach -ssd 0 -namespace 1", kInactive, 3,
                onNamespace("attach", "1")),
        // Drive 0 stays in the list, but what needs its namespace is refused.
        inState("a trim of drive 0, whose namespace is gone", "vrk start -force -ssd 0 -trim StartLBA=0 Count=8",
                kInactive, 3, R("Trim Method | Scan=true StartLBA=0 Count=8 {M} | Devices: Index=0")),
        inState("its identify data", "vrk show -ssd 0 -identify", kInactive, 3,
                R("Identify Method | Scan=true {M} | Devices: Index=0")),
        inState("a trim of drive 1, namespace 2", "vrk start -force -ssd 1 -trim StartLBA=0 Count=8",
                block("Trim", "1", "StartLBA : 0\nCount : 8\n"), 0,
                R("Trim Method | Scan=true StartLBA=0 Count=8 {M} | Devices: Index=1")),
        // Namespace 1's blocks are free again: two drives' worth fits, and the id is the next after 2.
        inState("its room is free again", "vrk create -ssd 0 -namespace Size=1048576", done("create", "3"), 0,
                creating("1048576")),
        inState("and then full", "vrk create -ssd 0 -namespace Size=1", "Error: Namespace Insufficient Capacity.\n", 3,
                creating("1")),
    });
}

// The test belongs to the controller and not to the drive it was started on: drives 0 and 1 report
// the same one and refuse a second, while the SATA drive 2 has a state of its own.
TEST_F(SSDRequests, ASelfTestRunsUntilItIsStopped) {
    // The text names the type of test, so it also proves that the drive kept which type was
    // started: the conveyance test at the end reads differently.
    const std::string running = "Extended device self-test operation in progress";
    // The order carries the meaning. The short test on drive 1 has to be tried while the extended
    // one from drive 0 still runs, and the second stop has to follow the first to show that it
    // leaves the last result alone. The conveyance test is refused by drive 0 itself, so its
    // request is expected, and is then accepted by drive 2, which had no part in the earlier test.
    check({
        inState("none as shipped", "vrk show -ssd 0 -selftest", selfTest("0", kNone, "0", kWithoutError), 0,
                asking("0")),
        inState("start", "vrk start -ssd 0 -selftest extended", selfTestRun("0", "started"), 0, testing("extended")),
        inState("in progress", "vrk show -ssd 0 -selftest", selfTest("0", running, "10", kWithoutError), 0,
                asking("0")),
        inState("the controller's other drive runs it too", "vrk show -ssd 1 -selftest",
                selfTest("1", running, "10", kWithoutError), 0, asking("1")),
        inState("the SATA drive does not", "vrk show -ssd 2 -selftest", selfTest("2", kNone, "0", kWithoutError), 0,
                asking("2")),
        inState("a second one is refused", "vrk start -ssd 1 -selftest short", "Error: Device Self-test In Progress.\n",
                3, testing("short", "1")),
        inState("stop", "vrk stop -ssd 0 -selftest", selfTestRun("0", "aborted"), 0, testing("abort")),
        inState("aborted", "vrk show -ssd 0 -selftest", selfTest("0", kNone, "0", kAborted), 0, asking("0")),
        inState("stop with none running changes nothing", "vrk stop -ssd 0 -selftest", selfTestRun("0", "aborted"), 0,
                testing("abort")),
        inState("still the aborted one", "vrk show -ssd 0 -selftest", selfTest("0", kNone, "0", kAborted), 0,
                asking("0")),
        inState("a conveyance test is ATA's", "vrk start -ssd 0 -selftest conveyance", kUnsupported, 3,
                testing("conveyance")),
        inState("on the SATA drive", "vrk start -ssd 2 -selftest conveyance", selfTestRun("2", "started"), 0,
                testing("conveyance", "2")),
        inState("in progress there", "vrk show -ssd 2 -selftest",
                selfTest("2", "Conveyance device self-test operation in progress", "10", kWithoutError), 0,
                asking("2")),
    });
}

// The demo build keeps the state in the install directory: every command of one install sees it,
// while a link in its place is never followed and a file that is no state is the drives as shipped.
TEST_F(SSDRequests, TheDemoBuildKeepsTheStateInTheInstallDirectory) {
    // The name is appended as it is, so the directory constant has to end in a slash for the file
    // to lie inside the directory.
    const std::string file = std::string(cli::layout::installDirectory) + "simulated_drives.xml";
    // Several runs of vrk in one install: each line's output, then its exit code.
    const auto inOneInstall = [&](const std::string& before, const std::vector<std::string>& lines) {
        // The steps are joined with semicolons, so a line that fails does not stop the ones after
        // it. This lets a refused change be followed by a show in the same install.
        std::string script = before;
        // substr(4) cuts off the leading "vrk ", so every line passed in has to start with exactly
        // those four characters. In its place stands "$0", which bash -c sets to the first
        // argument after the script. For "vrk show -ssd 0" the step becomes "$0" show -ssd 0. The
        // echo turns each exit code into output, so the script as a whole ends with 0 even when
        // vrk fails.
        for (const std::string& line : lines) script += "; \"$0\" " + line.substr(4) + "; echo \"exit $?\"";
        // The script sits between single quotes, so neither the preparation nor a line may contain
        // one; double quotes are fine. The binary's path is quoted as well and becomes $0.
        return std::string("bash -c '") + script + "' '" + VRK_BINARY + "'";
    };
    // The list once namespace 3 exists and is attached; in the link case below it is also what a
    // followed link would show.
    const std::string attached = listed("Active", {"1", "2", "3"});
    // The list of an untouched install. Namespace 3 is missing from it, so it tells a state that
    // was ignored from one that was read.
    const std::string shipped = listed("Active", {"1", "2"});
    // The start names no type, and the show after it is expected to report a short test: that is
    // the type vrk takes when none is given.
    const std::vector<std::string> commands = {"vrk create -ssd 0 -namespace Size=1024",
                                               "vrk attach -ssd 0 -namespace 3", "vrk show -ssd 0 -namespace attached",
                                               "vrk start -ssd 0 -selftest", "vrk show -ssd 0 -selftest"};
    // One piece for each of the five commands, in their order, each followed by the exit code that
    // the script prints. A command added above needs its output and its "exit" line here.
    const std::string kept = done("create", "3") + "exit 0\n" + done("attach", "3") + "exit 0\n" + attached +
                             "exit 0\n" + selfTestRun("0", "started") + "exit 0\n" +
                             selfTest("0", "Short device self-test operation in progress", "10", kWithoutError) +
                             "exit 0\n";
    // The preparation is "true" because the steps are appended with a leading semicolon: an empty
    // one would make the script begin with ";", which bash rejects as a syntax error.
    RequestCase states{"one state for the install", inOneInstall("true", commands), Input::Closed, kept, 0};
    states.demo = true;
    // Listed after the case that attaches namespace 3 and still expecting 1 and 2: the state of
    // one case's install must not reach the next.
    RequestCase kinds{"each install its own", "vrk show -ssd 0 -namespace attached", Input::Closed, shipped, 0};
    kinds.demo = true;
    // A link in the file's place, to a state of its own (namespace 3 attached): it is not read, and a
    // change, which cannot be written in its place, fails; the link and its target stay.
    const std::string target = work + "/target.xml";
    // A well-formed state under the real controller's key, so that the link is the reason it is
    // ignored and not its content. Its three attached namespaces would show as 1, 2 and 3 if it
    // were read.
    const std::string other =
        "<Object name=\"SimulatedDrives\"><Object name=\"Controller\" key=\"NVMESERIAL0001\">"
        "<Property name=\"SelfTest\" value=\"\"/><Property name=\"LastSelfTestResult\" value=\"Operation completed "
        "without error\"/>" +
        [] {
            // The lambda is called on the spot, so that the three namespace elements can be built
            // in a loop in the middle of the string. They differ in their key alone.
            std::string namespaces;
            for (const char* id : {"1", "2", "3"}) {
                namespaces += std::string("<Object name=\"Namespace\" key=\"") + id +
                              "\"><Property name=\"Blocks\" value=\"1024\"/><Property name=\"Attached\" "
                              "value=\"true\"/></Object>";
            }
            return namespaces;
        }() +
        "</Object></Object>\n";
    // The stream is a temporary and is closed at the end of the statement, so the text is on disk
    // before any case runs.
    std::ofstream(target) << other;
    // The two checks after the script stand outside its quotes and are run by the outer shell once
    // vrk is done. "kept" is printed if the path is still a link and the target still equals the
    // copy in kept.xml byte for byte, so both replacing the link and writing through it would be
    // noticed. The final echo also makes the exit code 0, although the create failed with 3.
    RequestCase linked{"a link in its place is not followed",
                       inOneInstall("ln -s " + target + " " + file,
                                    {"vrk show -ssd 0 -namespace attached", "vrk create -ssd 0 -namespace Size=1024"}) +
                           "; test -L " + file + " && cmp -s " + target + " " + work + "/kept.xml && echo kept",
                       Input::Closed, shipped + "exit 0\n" + kNotKept + "exit 3\nkept\n", 0};
    linked.demo = true;
    // An untouched second copy to compare the link's target with. It is written before check runs
    // the command that reads it.
    std::ofstream(work + "/kept.xml") << other;
    // The XML breaks off after the opening tag of the controller. The quotes are escaped twice,
    // once for C++ and once for the double quotes of bash, so printf writes plain ones. The attach
    // of namespace 2 shows that changes, too, are judged against the shipped drives: it is already
    // attached there.
    RequestCase corrupted{"a file that is no state is the drives as shipped",
                          inOneInstall("printf \"<Object name=\\\"SimulatedDrives\\\"><Object name=\\\"Controller\\\" "
                                       "key=\\\"NVMESERIAL0001\\\">\" > " +
                                           file,
                                       {"vrk show -ssd 0 -namespace attached", "vrk attach -ssd 0 -namespace 2"}),
                          Input::Closed, shipped + "exit 0\nError: Namespace Already Attached.\nexit 3\n", 0};
    corrupted.demo = true;
    // What is no regular file in its place: the drives as shipped, and a change fails.
    std::vector<RequestCase> places;
    // A directory cannot be opened for writing, and a plain blocking open of a FIFO waits for the
    // other end, so careless handling of the second would hang the run and not just fail it.
    for (const std::string& make : {"mkdir " + file, "mkfifo " + file}) {
        // The create comes before the show, so that the show also proves that nothing of the
        // failed change was kept. The command that makes the obstacle doubles as the name of the
        // case.
        places.push_back(
            {make,
             inOneInstall(make, {"vrk create -ssd 0 -namespace Size=1024", "vrk show -ssd 0 -namespace attached"}),
             Input::Closed, kNotKept + "exit 3\n" + shipped + "exit 0\n", 0});
        places.back().demo = true;
    }
    // The places are passed one by one: an entry added to the loop above has to be added here as
    // well, or it is built and never run.
    check({states, kinds, linked, corrupted, places[0], places[1]});
}

// vrk run in parallel on one install: each create reads, judges and writes the state under one lock.
// The controller has room for four namespaces of 131,072 blocks and eight try at once: four are made,
// each with an id of its own, and four are refused. (The journal's lines of parallel runs interleave:
// its requests are counted, not compared.)
TEST_F(SSDRequests, ParallelRunsShareOneState) {
    // Each create runs in the background with its output reduced to the id or the error. The sort
    // ends when all of them have closed the pipe, so it also serves as the wait: the show after it
    // starts when the eight creates are done. The outcome is compared below and not by check,
    // because the requests arrive in no fixed order.
    const Outcome outcome = run(
        {"eight creates at once",
         std::string("bash -c 'for i in 1 2 3 4 5 6 7 8; do \"$0\" create -ssd 0 -namespace Size=131072 0<&- | "
                     "grep -E \"NamespaceId|Error\" & done | sort; \"$0\" show -ssd 0 -namespace allocated 0<&-' '") +
             VRK_BINARY + "'",
         Input::Closed,
         "",
         0,
         {},
         stateScenario()});
    // Sorting puts the errors before the ids and makes the text independent of which creates won.
    // Four times 131,072 is the 524,288 blocks that are free, hence four successes. Two runs that
    // both read the state before either wrote it would show as a repeated id or as a fifth
    // success.
    EXPECT_EQ(outcome.out, "Error: Namespace Insufficient Capacity.\nError: Namespace Insufficient Capacity.\n"
                           "Error: Namespace Insufficient Capacity.\nError: Namespace Insufficient Capacity.\n"
                           "NamespaceId : 3\nNamespaceId : 4\nNamespaceId : 5\nNamespaceId : 6\n" +
                               listed("Allocated", {"1", "2", "3", "4", "5", "6"}));
    // The exit code of the script is that of its last command, the show; those of the creates are
    // lost in the pipe, and their refusals are seen in the output instead.
    EXPECT_EQ(outcome.code, 0);
    // Read once the run has returned, when all nine runs of vrk have written their lines.
    const std::string journal = readFile(work + "/journal");
    size_t sent = 0;
    // The search goes on one character after each hit, so it moves forward every time and ends
    // when nothing more is found.
    for (size_t at = journal.find("SendXMLMessage "); at != std::string::npos;
         at = journal.find("SendXMLMessage ", at + 1))
        ++sent;
    // Eight creates and one show. The four refused creates count as well, because the drive
    // refuses them after the request was sent.
    EXPECT_EQ(sent, 9u);
}

// Both ways to ask for the log reach the drive, which refuses them. The dump must also leave no
// file behind: its command keeps vrk's exit code in a variable, looks for pel.bin and then exits
// with the code it kept.
TEST_F(SSDRequests, ThePersistentEventLogIsNVMeOnly) {
    check({
        {"shown for a SATA drive",
         "vrk show -ssd 2 -persistenteventlog",
         Input::Closed,
         kUnsupported,
         3,
         {R("PersistentEventLogParse Method | Scan=true {M} | Devices: Index=2")}},
        {"dumped for a SATA drive",
         "vrk dump -destination pel.bin -ssd 2 -persistenteventlog 0<&-; code=$?; test -e pel.bin || echo none "
         "written; exit $code",
         Input::Closed,
         kUnsupported + "none written\n",
         3,
         {R("PersistentEventLog Method | Scan=true RetainAsynchronousEvent=true {M} | Devices: Index=2")}},
    });
}

// Every dump with -destination: one file for one drive, refused by vrk before anything is sent.
TEST_F(SSDRequests, ADumpDestinationNeedsOneDrive) {
    // The same dump as the first case below but with one drive selected: it must pass, so that the
    // refusals are known to come from the selection and not from the command.
    const std::string smart = "vrk dump -destination x.bin -ssd 0 -nvmelog 2";
    // Leaving out -ssd and giving it without a value both count as more than one drive. The empty
    // request lists are the point of the refused cases: an answer from a drive would mean that
    // something had been sent. In the last case, test -s asks for a file that is not empty, so a
    // file that was merely created would not be enough.
    check({
        {"an NVMe log page", "vrk dump -destination x.bin -nvmelog 2", Input::Closed, kOneDrive, 8, {}},
        {"identify data", "vrk dump -destination x.bin -identify", Input::Closed, kOneDrive, 8, {}},
        {"identify controller",
         "vrk dump -destination x.bin -identify -nvmecontroller",
         Input::Closed,
         kOneDrive,
         8,
         {}},
        {"nlog, -ssd without a value", "vrk dump -destination x.bin -ssd -nlog", Input::Closed, kOneDrive, 8, {}},
        {"one drive",
         smart + "; test -s x.bin && echo written",
         Input::Closed,
         "\n- NVMeLog -\n\n- Drive 0 -\n\nStructure : SMART / Health Information\nCriticalWarning : 0x00\n"
         "CompositeTemperature : 50\nAvailableSpare : 0\nAvailableSpareThreshold : 0\nPercentageUsed : 0\n"
         "DataUnitsRead : 1\nDataUnitsWritten : 0\nHostReadCommands : 8\nHostWriteCommands : 0\nPowerCycles : 0\n"
         "PowerOnHours : 0\nUnsafeShutdowns : 0\nMediaErrors : 0\nNVMeLogFile : x.bin\nwritten\n",
         0,
         {R("NVMeLog Method | Scan=true LogId=2 File=x.bin {M} | Devices: Index=0")}},
    });
}

// What ends a running test, as a controller ends it: the removal of the namespace it tests, a
// controller reset. And what needs the drive's own namespace once it is gone.
TEST_F(SSDRequests, WhatResetsOrRemovesWhatASelfTestRunsOnEndsIt) {
    // The wording is compared in full, and it has to differ from the text a stop leaves: the
    // delete, not an abort, ended this test.
    const std::string removed = "Operation was aborted due to the removal of a namespace from the namespace inventory";
    // Both tests started here are short ones, yet the first is started on drive 1 and seen from
    // drive 0, as they share the controller.
    const std::string running = "Short device self-test operation in progress";
    // The test runs on namespace 2 and the delete names that same namespace, sent through the
    // other drive. The reset needs a test of its own, since the delete has already ended the
    // first. Namespace 1 is detached before it is deleted to show that detaching is enough: the
    // trim and the identify are refused while it still exists, and the maximum address once it is
    // gone.
    check({
        inState(
            "a test of namespace 2", "vrk start -ssd 1 -selftest short -namespace 2", selfTestRun("1", "started"), 0,
            R("DriveSelfTest Method | Scan=true TestType=short TestType=short NamespaceId=2 {M} | Devices: Index=1")),
        inState("the test runs", "vrk show -ssd 0 -selftest", selfTest("0", running, "10", kWithoutError), 0,
                asking("0")),
        inState("delete namespace 2", "vrk delete -force -ssd 0 -namespace 2", done("delete", "2"), 0,
                onNamespace("delete", "2")),
        inState("the test ended with it", "vrk show -ssd 0 -selftest", selfTest("0", kNone, "0", removed), 0,
                asking("0")),
        inState("a test of the controller", "vrk start -ssd 0 -selftest short", selfTestRun("0", "started"), 0,
                testing("short")),
        inState("a controller reset", "vrk reset -ssd 0 -nvmecontroller",
                "\n- NVMeReset -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nControllerReset : Completed\n", 0,
                R("NVMeReset Method | Scan=true {M} | Devices: Index=0")),
        inState("the reset ended it", "vrk show -ssd 0 -selftest",
                selfTest("0", kNone, "0", "Operation was aborted by a Controller Level Reset"), 0, asking("0")),
        inState("detach namespace 1", "vrk detach -ssd 0 -namespace 1", done("detach", "1"), 0,
                onNamespace("detach", "1")),
        inState("a trim of drive 0, whose namespace is detached", "vrk start -force -ssd 0 -trim StartLBA=0 Count=8",
                kInactive, 3, R("Trim Method | Scan=true StartLBA=0 Count=8 {M} | Devices: Index=0")),
        inState("its identify data", "vrk show -ssd 0 -identify", kInactive, 3,
                R("Identify Method | Scan=true {M} | Devices: Index=0")),
        inState("delete namespace 1", "vrk delete -force -ssd 0 -namespace 1", done("delete", "1"), 0,
                onNamespace("delete", "1")),
        inState("the maximum address of drive 0, whose namespace is gone", "vrk set -ssd 0 MaximumLBA=100%", kInactive,
                3, R("MaxAddress SetProperty | Scan=true {M} | Devices: Index=0 | Properties: MaximumLBA=100%")),
    });
}

// A setting's show reports what its set set, kept from run to run; a controller reset gives the
// features their saved values.
TEST_F(SSDRequests, SettingsReadBack) {
    // The answer to a set is expected with a dword of 0 whatever was set: setting 1 still gives
    // 0x00000000. The value itself is seen in the answers to a get.
    const auto feature = [](const std::string& type, const std::string& dword) {
        return block("NVMeFeatures", "0",
                     "FeatureId : 0x6\nSetGetType : " + type + "\nCompletionDword0 : " + dword + "\n");
    };
    // Select is a word on the command line and a number in the request: the calls below pass "0"
    // for current, "1" for default, "2" for saved and "3" for capabilities.
    const auto getting = [](const std::string& select) {
        return R("NVMeFeatures Method | Scan=true SetGetType=get Select=" + select +
                 " FeatureId=0x6 {M} | Devices: Index=0");
    };
    // The feature has three values that must stay apart. Setting 1 with Save=true makes both
    // current and saved 1, while the default stays 0. Setting 0 without it changes the current
    // value alone, and the reset copies the saved 1 back. Without the unsaved set in between, the
    // current value would be 1 before and after, and the reset would prove nothing.
    check({
        inState("set the LED's idle state", "vrk set -ssd 0 -led IdleState=on",
                "Set IdleState successful. Completed successfully.\n", 0,
                R("LedActivity SetProperty | Scan=true {M} | Devices: Index=0 | Properties: IdleState=on")),
        inState(
            "shown", "vrk show -ssd 0 -led",
            block("LedActivity", "0",
                  "DurationBase : 25 (Milliseconds)\nIdleState : On\nFormatOffMultiplier : 1\nFormatOnMultiplier : 1\n"
                  "IoOffMultiplier : 1\nIoOnMultiplier : 1\n"),
            0, R("LedActivity GetProperties | Scan=true {M} | Devices: Index=0")),
        inState("set a feature and save it", "vrk set -ssd 0 -setfeature 0x6 DWORD11=1 Save=true",
                feature("set", "0x00000000"), 0,
                R("NVMeFeatures Method | Scan=true SetGetType=set FeatureId=0x6 DWORD11=1 Save=true {M} | Devices: "
                  "Index=0")),
        inState("its saved value", "vrk show -ssd 0 -getfeature 0x6 Select=saved", feature("get", "0x00000001"), 0,
                getting("2")),
        inState("its current value", "vrk show -ssd 0 -getfeature 0x6 Select=current", feature("get", "0x00000001"), 0,
                getting("0")),
        inState("its default", "vrk show -ssd 0 -getfeature 0x6 Select=default", feature("get", "0x00000000"), 0,
                getting("1")),
        inState("its capabilities", "vrk show -ssd 0 -getfeature 0x6 Select=capabilities", feature("get", "0x00000005"),
                0, getting("3")),
        inState("set it, not saved", "vrk set -ssd 0 -setfeature 0x6 DWORD11=0", feature("set", "0x00000000"), 0,
                R("NVMeFeatures Method | Scan=true SetGetType=set FeatureId=0x6 DWORD11=0 {M} | Devices: Index=0")),
        inState("current", "vrk show -ssd 0 -getfeature 0x6 Select=current", feature("get", "0x00000000"), 0,
                getting("0")),
        inState("a reset", "vrk reset -ssd 0 -nvmecontroller",
                "\n- NVMeReset -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nControllerReset : Completed\n", 0,
                R("NVMeReset Method | Scan=true {M} | Devices: Index=0")),
        inState("the saved value is current again", "vrk show -ssd 0 -getfeature 0x6 Select=current",
                feature("get", "0x00000001"), 0, getting("0")),
    });
}

// An error injection set reads back: its show reports the number of entries the set took in, from
// its file or its list, for both drives of the controller and from run to run; a refused set
// changes nothing.
TEST_F(SSDRequests, AnErrorInjectionSetReadsBack) {
    // Writes a list with the given number of equal entries. The spaces around the equals signs,
    // the tabs and the line breaks differ from the compact XML of the other tests, and the entries
    // must be counted all the same. The file is closed when the lambda returns, before vrk reads
    // it.
    const auto entryList = [&](const std::string& name, size_t count) {
        std::ofstream file(work + "/" + name);
        file << "<?xml version=\"1.0\" encoding=\"utf - 8\"?> \n<Object name = \"Entry List\" > \n";
        for (size_t i = 0; i < count; ++i) {
            file << "\t<Object name= \"Entry\" value = \"Panic\"> \n\t\t<Property name = \"Type\" value = \"1\"/> \n"
                    "\t</Object> \n";
        }
        file << "</Object>";
    };
    // The counts used in this test, 2, 127 and 3, all differ, so a show tells which set it
    // reports.
    entryList("two.xml", 2);
    entryList("all.xml", 127);
    // The outer element is a Message and not an Object, and the set is refused for such a file
    // although there is an entry inside it.
    std::ofstream(work + "/message.xml") << "<Message name=\"Entry List\"><Object name=\"Entry\" value=\"Generic\">"
                                            "<Property name=\"Type\" value=\"1\"/></Object></Message>";
    const auto shown = [](const std::string& drive, const std::string& count) {
        return block("OCPErrorInjection", drive, "ErrorInjectionEntries : " + count + "\n");
    };
    // Works for any of the drives, whereas the sets below all go to drive 0: the other drives are
    // asked to see how far a set reaches.
    const auto showing = [](const std::string& drive) {
        return R("OCPErrorInjection GetProperties | Scan=true {M} | Devices: Index=" + drive);
    };
    // The property is either File= with a name or ErrorInjectionEntries= with a list parted by
    // "~". It is expected as typed, even where the drive refuses it.
    const auto setting = [](const std::string& property) {
        return R("OCPErrorInjection Method | Scan=true FeatureId=192 SetGetType=set " + property +
                 " {M} | Devices: Index=0");
    };
    // The answer to a set does not tell how many entries were taken in, which is why each accepted
    // set is followed by a show.
    const std::string set = block("OCPErrorInjection", "0", "FeatureId : 192\nSetGetType : set\n");
    // The steps share one state. Two entries set on drive 0 are seen on drive 1 but not on the
    // SATA drive. A new set replaces the old one and does not add to it: after 2 comes 127, and
    // after 127 the list 1~2~3 gives 3, not 130. The refused Message stands between two shows of
    // 127, which proves that it neither cleared nor altered the count.
    check({
        inState("as shipped", "vrk show -ssd 0 -ErrorInjection", shown("0", "0"), 0, showing("0")),
        inState("set two entries", "vrk set -ssd 0 -ErrorInjection File=two.xml", set, 0, setting("File=two.xml")),
        inState("shown", "vrk show -ssd 0 -ErrorInjection", shown("0", "2"), 0, showing("0")),
        inState("on the controller's other drive", "vrk show -ssd 1 -ErrorInjection", shown("1", "2"), 0, showing("1")),
        inState("not on the SATA drive", "vrk show -ssd 2 -ErrorInjection", shown("2", "0"), 0, showing("2")),
        inState("set 127", "vrk set -ssd 0 -ErrorInjection File=all.xml", set, 0, setting("File=all.xml")),
        inState("all shown", "vrk show -ssd 0 -ErrorInjection", shown("0", "127"), 0, showing("0")),
        inState("a Message is refused", "vrk set -ssd 0 -ErrorInjection File=message.xml", kInvalid, 3,
                setting("File=message.xml")),
        inState("and changes nothing", "vrk show -ssd 0 -ErrorInjection", shown("0", "127"), 0, showing("0")),
        inState("a list of three", "vrk set -ssd 0 -ErrorInjection ErrorInjectionEntries=1~2~3", set, 0,
                setting("ErrorInjectionEntries=1~2~3")),
        inState("three shown", "vrk show -ssd 1 -ErrorInjection", shown("1", "3"), 0, showing("1")),
        inState("a list with an empty entry", "vrk set -ssd 0 -ErrorInjection ErrorInjectionEntries=1~~3", kInvalid, 3,
                setting("ErrorInjectionEntries=1~~3")),
    });
}

// A lock of the state file that cannot be taken fails the request ("Failed to write to file.", exit
// code 3) and names, on standard error, the lock file and why, as the configuration's lock refusal
// does: whatever another user or a fault put in its place is not a lock file of root's.
TEST_F(SSDRequests, AStateLockThatCannotBeTakenIsNamed) {
    // The lock is a file of its own beside the state file, so the state file itself is absent and
    // plays no part in these refusals.
    const std::string lock = std::string(cli::layout::installDirectory) + "simulated_drives.xml.lock";
    // One text for all four obstacles: it says what a lock file has to be and not which of the
    // conditions failed. The path is part of it, so the user knows which file to delete.
    const std::string refusal = "Unable to lock the drive state file: " + lock +
                                ": it is not a lock file of root's (a regular file of root's, one link, mode 0600); "
                                "delete it\n";
    std::vector<RequestCase> cases;
    // A FIFO, a directory, a dangling link and a regular file of user 65534. The last has the
    // right type and mode, so its owner alone is the reason for the refusal. Changing the owner
    // takes root, so this case cannot be set up by an ordinary user.
    for (const std::string& plant : {"mkfifo " + lock, "mkdir " + lock, "ln -s /nowhere " + lock,
                                     "touch " + lock + " && chmod 600 " + lock + " && chown 65534:65534 " + lock}) {
        // The && keeps vrk from running when the obstacle could not be made, so the case fails and
        // does not pass for another reason. 2>&1 brings the refusal from standard error into the
        // compared output, where it is expected before the error line. The obstacle is put between
        // single quotes and may contain none.
        cases.push_back({plant,
                         "bash -c '" + plant + " && \"$0\" show -ssd 0 -namespace attached 2>&1' '" + VRK_BINARY + "'",
                         Input::Closed, refusal + kNotKept, 3});
        cases.back().demo = true;
    }
    check(cases);
}

// Root's state file in the install directory, with a real second user beside root: it is written
// with mode 0644 whatever the umask, a rewrite never widens it, and a file that another user owns,
// or that group or others may write, decides nothing (the drives as shipped: firmware 7.2.22 and
// namespaces 1 and 2), though the same text in root's own 0644 file does.
TEST_F(SSDRequests, OnlyRootsOwnStateFileDecidesWhatTheDrivesReport) {
    // The modes and owners in the cases below are set on this path by the shell, between runs of
    // vrk in the same install.
    const std::string file = std::string(cli::layout::installDirectory) + "simulated_drives.xml";
    // One text serves all the cases that plant a state, so what differs between them is the owner
    // or the mode of the file and never its content.
    const std::string edited = work + "/edited.xml";
    // Firmware 6.6.6 runs, and namespace 1 is gone.
    std::ofstream(edited) << "<Object name=\"SimulatedDrives\"><Object name=\"Controller\" key=\"NVMESERIAL0001\">"
                             "<Property name=\"SelfTest\" value=\"\"/><Property name=\"LastSelfTestResult\" "
                             "value=\"Operation completed without error\"/><Property name=\"ActiveFirmwareSlot\" "
                             "value=\"2\"/><Property name=\"NextResetFirmwareSlot\" value=\"0\"/><Property "
                             "name=\"FirmwareSlot1\" value=\"7.2.22\"/><Property name=\"FirmwareSlot2\" "
                             "value=\"6.6.6\"/><Object name=\"Namespace\" key=\"2\"><Property name=\"Blocks\" "
                             "value=\"524288\"/><Property name=\"Capacity\" value=\"524288\"/><Property "
                             "name=\"Attached\" value=\"true\"/></Object></Object></Object>\n";
    ::chmod(edited.c_str(), 0644);
    // The user and group ids are both changed and the supplementary groups dropped, so the copy
    // made with this prefix succeeds through the file's owner or its bits for others, not through
    // a group left over from root.
    const std::string asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    // What root's vrk reports after the file was made: the running firmware and the attached namespaces.
    const std::string reports =
        "; \"$0\" show -ssd 0 | grep -o \"6\\.6\\.6\\|7\\.2\\.22\" | sort -u; \"$0\" show -ssd 0 "
        "-namespace attached | grep \"Identifier [0-9]\"";
    // The script goes between single quotes with the binary as "$0", as in the test of the install
    // directory, so it may use double quotes but no single ones. The exit code expected is that of
    // its last command.
    const auto inInstall = [&](const std::string& name, const std::string& script, const std::string& out) {
        RequestCase c{name, std::string("bash -c '") + script + "' '" + VRK_BINARY + "'", Input::Closed, out, 0};
        c.demo = true;
        return c;
    };
    // What is reported when the planted file is ignored. Both the firmware and the list differ
    // from the planted text, which would give 6.6.6 and namespace 2 alone.
    const std::string shipped = "7.2.22\nIdentifier 0 : 1\nIdentifier 1 : 2\n";
    // Lets vrk itself make the state file, so that it starts out as root's. The output is dropped
    // to keep it out of the comparison. The new namespace is not attached and so does not appear
    // in the reports. The text ends in "; ", ready for the next command.
    const std::string make = "\"$0\" create -ssd 0 -namespace Size=8 >/dev/null; ";
    // cp onto an existing file changes its content but not its owner or mode, so after the other
    // user's copy these are still the ones set just before. In the group case root copies the file
    // itself, which leaves mode 664 as the one thing wrong. In the umask case the rm makes the
    // second create start a new file; the third rewrites one of mode 600 under umask 000, and it
    // must stay 600 and not become 644. The last case prints mode and owner, "644 0", after vrk
    // has replaced the foreign file.
    check({
        inInstall("root's own file decides", "cp " + edited + " " + file + "; chmod 644 " + file + reports,
                  "6.6.6\nIdentifier 0 : 2\n"),
        inInstall("another user's file",
                  make + "chown 65534 " + file + "; " + asUser + "cp " + edited + " " + file + reports, shipped),
        inInstall("one that others may write",
                  make + "chmod 666 " + file + "; " + asUser + "cp " + edited + " " + file + reports, shipped),
        inInstall("one that group may write", "cp " + edited + " " + file + "; chmod 664 " + file + reports, shipped),
        inInstall("umask 000 and 077: mode 0644",
                  "umask 000; " + make + "stat -c %a " + file + "; rm " + file + "; umask 077; " + make +
                      "stat -c %a " + file + "; umask 000; chmod 600 " + file + "; " + make + "stat -c %a " + file,
                  "644\n644\n600\n"),
        inInstall("a foreign file is replaced by root's at its next change",
                  make + "chown 65534 " + file + "; chmod 666 " + file + "; " + make + "stat -c \"%a %u\" " + file,
                  "644 0\n"),
    });
}

} // namespace
} // namespace ssd_requests
