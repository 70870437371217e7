// The log commands through vrk (or the run probe, for the telemetry parse and the VT histogram that
// no command line reaches), the bridge and the simulated features library: the binary dumps and the
// files they leave (byte for byte the emulated drive's data), links at the target never followed,
// the telemetry and workload-tracker dumps that the library writes, the parsed persistent event log
// with its nested objects, the telemetry parse with the tool's own name and version, and the VT
// histogram as payload or JSON file.
#include <span>
#include <utility>

#include "CLI/tests/ssd/requests/DumpFiles.h"

namespace ssd_requests {
namespace {

// Wraps every expected request line in the tables below; cases that expect no request give an
// empty list instead. The "{M}" mark in the lines is passed on unchanged for withModuleDirs to
// deal with.
std::string R(const std::string& line) { return withModuleDirs(line); }

// Builds one drive's success entry: "nlog", "NVMESERIAL0001" and "n.bin" give "nlog_NVMESERIAL0001
// : Successfully written nlog data to n.bin". The blank line that opens the output is left to the
// caller, so that entries for several drives can be joined after a single one.
std::string written(const std::string& data, const std::string& serial, const std::string& path) {
    return data + "_" + serial + " : Successfully written " + data + " data to " + path + "\n";
}

// Goes with exit code 8 and an empty request list wherever it is used, as the number of drives is
// judged from the command line alone.
const std::string kOneDrive = "Error: -destination can only be used when one -ssd is selected.\n";

// The whole output when a destination is turned down: no opening blank line and no drive entry,
// because no reply exists yet. The final full stop is added here, so the reason is passed without
// one.
std::string refused(const std::string& path, const std::string& why) {
    return "Error: Failed to write data to " + path + ": " + why + ".\n";
}

// The device part of a request repeats the way the drive was picked: "-ssd 0" becomes Index=0 and
// "-ssd NVMESERIAL0001" becomes SerialNumber=NVMESERIAL0001. The name in the output and the file
// comes from the data, not from the switch, which is why -assertlog leaves
// assert_NVMESERIAL0001.bin.
TEST_F(SSDDumps, BinaryLogDumps) {
    // Holds no device part: used alone it is the single request for every drive, whose one reply
    // becomes three files. Cases for one drive append " | Devices: ...".
    const std::string nlog = "Nlog Method | Scan=true RetainAsynchronousEvent=true {M}";
    // An entry is the command case (label, line, input, expected output, exit code, expected
    // requests), then the file checks, then an optional setup step. Throughout these tables code 8
    // means the arguments were rejected with no request sent, 3 that the request was sent and its
    // reply failed, and 5 that a file could not be written. Cases with a destination also check
    // the default file name, so a dump that wrote to both places would fail.
    checkDumps({
        {{"nlog of every drive: one file each, named after the drive",
          "vrk dump -nlog",
          Input::Closed,
          "\n" + written("nlog", "NVMESERIAL0001", "nlog_NVMESERIAL0001.bin") +
              written("nlog", "NVMESERIAL0001-2", "nlog_NVMESERIAL0001-2.bin") +
              written("nlog", "SATASERIAL01", "nlog_SATASERIAL01.bin"),
          0,
          {R(nlog)}},
         {{"nlog_NVMESERIAL0001.bin", "nvme_error_log"},
          {"nlog_NVMESERIAL0001-2.bin", "nvme_error_log"},
          {"nlog_SATASERIAL01.bin", "nvme_error_log"}}},
        {{"-ssd without a value is every drive",
          "vrk dump -ssd -nlog",
          Input::Closed,
          "\n" + written("nlog", "NVMESERIAL0001", "nlog_NVMESERIAL0001.bin") +
              written("nlog", "NVMESERIAL0001-2", "nlog_NVMESERIAL0001-2.bin") +
              written("nlog", "SATASERIAL01", "nlog_SATASERIAL01.bin"),
          0,
          {R(nlog)}}},
        {{"a destination needs one drive: nothing sent, nothing written",
          "vrk dump -destination n.bin -nlog",
          Input::Closed,
          kOneDrive,
          8,
          {}},
         {{"n.bin", ""}, {"nlog_NVMESERIAL0001.bin", ""}}},
        {{"nlog of drive 0 to the destination",
          "vrk dump -destination n.bin -ssd 0 -nlog",
          Input::Closed,
          "\n" + written("nlog", "NVMESERIAL0001", "n.bin"),
          0,
          {R(nlog + " | Devices: Index=0")}},
         {{"n.bin", "nvme_error_log"}, {"nlog_NVMESERIAL0001.bin", ""}}},
        {{"bridge nlog, the retain flag as typed (the library's own property; no command line names it)",
          "probe 56 dump t:-ssd=1 t:-bridgenlog p:RetainAsynchronousEvent=False",
          Input::Closed,
          "\n" + written("bridgenlog", "NVMESERIAL0001-2", "bridgenlog_NVMESERIAL0001-2.bin"),
          0,
          {R("BridgeNlog Method | Scan=true RetainAsynchronousEvent=False {M} | Devices: Index=1")}},
         {{"bridgenlog_NVMESERIAL0001-2.bin", "nvme_fw_log"}}},
        {{"event log",
          "vrk dump -ssd NVMESERIAL0001 -eventlog",
          Input::Closed,
          "\n" + written("eventlog", "NVMESERIAL0001", "eventlog_NVMESERIAL0001.bin"),
          0,
          {R("EventLog Method | Scan=true RetainAsynchronousEvent=true {M} | Devices: SerialNumber=NVMESERIAL0001")}},
         {{"eventlog_NVMESERIAL0001.bin", "nvme_smart_log"}}},
        {{"assert log",
          "vrk dump -ssd 0 -assertlog",
          Input::Closed,
          "\n" + written("assert", "NVMESERIAL0001", "assert_NVMESERIAL0001.bin"),
          0,
          {R("AssertLog Method | Scan=true RetainAsynchronousEvent=true {M} | Devices: Index=0")}},
         {{"assert_NVMESERIAL0001.bin", "nvme_fw_log"}}},
        {{"persistent event log",
          "vrk dump -destination pel.bin -ssd 0 -persistenteventlog",
          Input::Closed,
          "\n" + written("persistenteventlog", "NVMESERIAL0001", "pel.bin"),
          0,
          {R("PersistentEventLog Method | Scan=true RetainAsynchronousEvent=true {M} | Devices: Index=0")}},
         {{"pel.bin", "nvme_effects_log"}}},
        {{"system snapshot",
          "vrk dump -ssd 0 -SystemSnapshot",
          Input::Closed,
          "\n" + written("systemsnapshot", "NVMESERIAL0001", "systemsnapshot_NVMESERIAL0001.bin"),
          0,
          {R("SystemSnapshot Method | Scan=true RetainAsynchronousEvent=true {M} | Devices: Index=0")}},
         {{"systemsnapshot_NVMESERIAL0001.bin", "=" + controllerOfDrives0And1()}}},
        // The destination's one drive is checked before any handler runs.
        {{"a destination for every drive, reported before a retain flag that is no truth value",
          "probe 55 dump o:-destination=n.bin "
          "t:-nlog p:RetainAsynchronousEvent=yes",
          Input::Closed,
          kOneDrive,
          8,
          {}}},
        {{"a retain flag that is no truth value, reported before anything is written",
          "probe 55 dump o:-destination=n.bin t:-ssd=0 t:-nlog p:RetainAsynchronousEvent=yes",
          Input::Closed,
          "Error: Must specify true|false for the given property: RetainAsynchronousEvent\n",
          8,
          {}},
         {{"n.bin", ""}}},
        {{"a reply that fails: its message, nothing written",
          "vrk dump -ssd 7 -nlog",
          Input::Closed,
          "Error: No drive selected.\n",
          3,
          {R(nlog + " | Devices: Index=7")}},
         {{"nlog_NVMESERIAL0001.bin", ""}}},
    });
}

// The address, page and sector count must reach the request exactly as typed, though they are
// checked as numbers first. 0xEC and 236 are the same address (14 * 16 + 12), so both cases expect
// drive 2's identify data while their request lines differ.
TEST_F(SSDDumps, GeneralPurposeLog) {
    // Ends at the equals sign so that each case can append its own spelling of the address,
    // followed by the page and sector count only when they were given.
    const std::string gpl = "GPL Method | Scan=true RetainAsynchronousEvent=true LogAddress=";
    // The rejected values are the first ones out of range: 256 for 8 bits and 65536 for 16 bits.
    // The NVMe refusal is different in kind: its request is recorded and the code is 3, so it
    // comes from the reply and not from a check of the arguments.
    checkDumps({
        {{"the address alone: no page and no sector count",
          "vrk dump -ssd 2 -gpl 0xEC",
          Input::Closed,
          "\n" + written("gpl", "SATASERIAL01", "gpl_SATASERIAL01.bin"),
          0,
          {R(gpl + "0xEC {M} | Devices: Index=2")}},
         {{"gpl_SATASERIAL01.bin", "=" + identifyOfDrive2()}}},
        {{"page and sector count as typed",
          "vrk dump -destination id.bin -ssd 2 -gpl 236 PageNum=0x0 SectorCount=1",
          Input::Closed,
          "\n" + written("gpl", "SATASERIAL01", "id.bin"),
          0,
          {R(gpl + "236 PageNum=0x0 SectorCount=1 {M} | Devices: Index=2")}},
         {{"id.bin", "=" + identifyOfDrive2()}}},
        {{"an NVMe drive has no general purpose log: refused, nothing written",
          "vrk dump -ssd 0 -gpl 0xEC",
          Input::Closed,
          "Error: The selected drive does not support this feature.\n",
          3,
          {R(gpl + "0xEC {M} | Devices: Index=0")}},
         {{"gpl_NVMESERIAL0001.bin", ""}}},
        {{"an address beyond 8 bits",
          "vrk dump -ssd 2 -gpl 256",
          Input::Closed,
          "Error: Invalid log address given 256\n",
          8,
          {}}},
        {{"a page beyond 16 bits",
          "vrk dump -ssd 2 -gpl 1 PageNum=65536",
          Input::Closed,
          "Error: Invalid PageNum given 65536\n",
          8,
          {}}},
        {{"a sector count that is no number, after a good page",
          "vrk dump -ssd 2 -gpl 1 PageNum=1 SectorCount=x",
          Input::Closed,
          "Error: Invalid SectorCount given x\n",
          8,
          {}}},
    });
}

// When the refusal comes depends on when the file's name is known. Without -destination vrk needs
// the serial number from the reply, so the request is sent and the error stands inside the drive's
// entry. With -destination the path is known at once and no request may go out. The checks want
// both the link still in place and the "victim" file unchanged, since replacing the link would be
// wrong as well.
TEST_F(SSDDumps, LinksAtTheTargetAreNotFollowed) {
    // Already includes the device part, unlike the string of the same name in BinaryLogDumps,
    // because the nlog case that expects it asks for drive 0.
    const std::string nlog = "Nlog Method | Scan=true RetainAsynchronousEvent=true {M} | Devices: Index=0";
    checkDumps({
        {{"a link planted at the file's own name",
          "vrk dump -ssd 0 -nlog",
          Input::Closed,
          "\nnlog_NVMESERIAL0001 : Error: Failed to write nlog data to nlog_NVMESERIAL0001.bin: the path is a "
          "symbolic link.\n",
          5,
          {R(nlog)}},
         {{"nlog_NVMESERIAL0001.bin", "@link"}, {"victim", "=precious"}},
         linkAt("nlog_NVMESERIAL0001.bin")},
        {{"a link planted at the destination: refused before anything is sent",
          "vrk dump -destination out.bin -ssd 0 -nlog",
          Input::Closed,
          refused("out.bin", "the path is a symbolic link"),
          5,
          {}},
         {{"out.bin", "@link"}, {"victim", "=precious"}},
         linkAt("out.bin")},
        {{"the VT histogram's JSON file",
          "probe 91 show o:-destination=vt.json t:-ssd=0 p:Parse=true",
          Input::Closed,
          refused("vt.json", "the path is a symbolic link"),
          5,
          {}},
         {{"vt.json", "@link"}, {"victim", "=precious"}},
         linkAt("vt.json")},
        // The library names these files itself: it refuses the link and fails the reply; vrk knows
        // the folder, and nothing wrong with it.
        {{"telemetry: a link at the library's own name",
          "vrk dump -ssd 0 -telemetrylog",
          Input::Closed,
          "Error: Failed to write data to a file in " + work + "\n",
          5,
          {R("TelemetryLog Method | Scan=true HostInitiated=true RetainAsynchronousEvent=true {M} | Devices: Index=0")}},
         {{"TelemetryLog_NVMESERIAL0001.bin", "@link"}, {"victim", "=precious"}},
         linkAt("TelemetryLog_NVMESERIAL0001.bin")},
        {{"workload tracker: a folder at the library's own name",
          "vrk dump -ssd 0 WorkloadLogTime=60 WorkloadLogInterval=5",
          Input::Closed,
          "Error: Failed to write data to a file in " + work + "\n",
          5,
          {R("WorkloadTrackerTimedLog Method | Scan=true WorkloadLogTime=60 WorkloadLogInterval=5 {M} | Devices: Index=0")}},
         {},
         [](const std::string& folder) {
             // A directory holding the name makes the library's write fail even for root, since a
             // directory cannot be opened for writing. This case checks only the output, the code
             // and the request, so its file list is empty.
             std::filesystem::create_directory(folder + "/WorkloadTrackerLog_NVMESERIAL0001.bin");
         }},
    });
}

// Every command that takes -destination refuses, before any request is sent, a destination that
// is a link, a directory, a FIFO (no hang), a device or a socket, or whose folder is missing or is
// no folder; with one rule and one error (5), whoever would write the file.
TEST_F(SSDDumps, DestinationsAreCheckedBeforeAnythingIsSent) {
    // One kind of bad destination. It is combined with every command below, so nothing in it may
    // depend on a particular dump.
    struct Place {
        const char* label;
        // Put into the command line and into the expected message alike. Relative paths mean the
        // case's own folder; /dev/full is absolute and needs no setup.
        std::string path;
        // Only the reason: refused() adds the path in front and the full stop behind.
        const char* refusal;
        // Creates the obstacle in the folder it is given; null when nothing has to be created, as
        // for the device and the missing folder.
        std::function<void(const std::string&)> before;
        // Comes last and has a default, so that places with nothing further to check can leave it
        // out.
        std::vector<FileCheck> after = {};
    };
    // The dangling link needs a check of the link itself: one that follows links would find
    // nothing there and take the name as free. The FIFO must be recognised before it is opened, as
    // opening one for writing waits for a reader that never comes. /dev/full can be opened and
    // fails only on writing, so only a look at the file's type can refuse it this early. The
    // ASSERT_EQ around mkfifo leaves just the lambda: a failure is recorded, but the case still
    // runs.
    const Place places[] = {
        {"a link",
         "d.bin",
         "the path is a symbolic link",
         linkAt("d.bin"),
         {{"d.bin", "@link"}, {"victim", "=precious"}}},
        {"a dangling link", "d.bin", "the path is a symbolic link",
         [](const std::string& folder) { std::filesystem::create_symlink(folder + "/nothing", folder + "/d.bin"); }},
        {"a directory", "d.bin", "the path is a directory",
         [](const std::string& folder) { std::filesystem::create_directory(folder + "/d.bin"); }},
        {"a FIFO", "d.bin", "the path is not a regular file",
         [](const std::string& folder) { ASSERT_EQ(::mkfifo((folder + "/d.bin").c_str(), 0600), 0); }},
        {"a device", "/dev/full", "the path is not a regular file", nullptr},
        {"a missing folder", "missing/d.bin", "its folder does not exist", nullptr},
        {"a file as folder",
         "victim/d.bin",
         "its folder is not a folder",
         [](const std::string& folder) { std::ofstream(folder + "/victim") << "precious"; },
         {{"victim", "=precious"}}},
    };
    // A mix of dumps that vrk writes (nlog, gpl, SystemSnapshot and the histogram's JSON) and
    // dumps that the library writes (the others), so that both are held to the same wording and
    // code. Each line needs one "{}" for the path.
    const char* const commands[] = {
        "vrk dump -destination {} -ssd 0 -nlog",
        "vrk dump -destination {} -ssd 2 -gpl 0xEC",
        "vrk dump -destination {} -ssd 0 -SystemSnapshot",
        "vrk dump -destination {} -ssd 0 -identify -nvmecontroller",
        "vrk dump -destination {} -ssd 0 -nvmelog 2",
        "vrk dump -destination {} -ssd 0 -telemetrylog",
        "vrk dump -destination {} -ssd 0 WorkloadLogTime=60 WorkloadLogInterval=5",
        "probe 91 show o:-destination={} t:-ssd=0 p:Parse=true",
    };
    // The full product of 8 commands and 7 places, 56 cases. A new command or place is therefore
    // tested against everything in the other table without further work.
    std::vector<DumpCase> cases;
    for (const char* command : commands) {
        for (const Place& place : places) {
            std::string line = command;
            // Replaces the two characters "{}", so "-destination {} -ssd 0" becomes "-destination
            // d.bin -ssd 0". A command without the mark would make find return npos and replace
            // throw std::out_of_range.
            line.replace(line.find("{}"), 2, place.path);
            // The empty request list is what shows that the refusal came before anything was sent.
            // The file checks go ahead of the setup step here, the reverse of their order in
            // Place.
            cases.push_back({{place.label, line, Input::Closed, refused(place.path, place.refusal), 5, {}},
                             place.after,
                             place.before});
        }
    }
    checkDumps(cases);
}

// Every dump whose file cannot be written, whoever writes it (vrk, or the library for the telemetry,
// workload, NVMe log and identify dumps), fails with code 5 naming the file and, told by its
// folder, why; nothing is left in the folder. The folders are small file systems mounted in the
// run's own namespace: one filled up, one out of inodes, one read-only (which stops root too). Without -destination
// the command runs in the folder: vrk names its file, the library's is "a file in" the folder.
TEST_F(SSDDumps, AFileThatCannotBeWrittenIsNamedWithCode5) {
    // dataName decides the shape of the expected error. "nlog_NVMESERIAL0001" is an entry's name,
    // and the part before its underscore is the noun in the message; without a destination it also
    // gives the file name once ".bin" is added. "VT Histo" has no underscore and stands for a bare
    // error without an entry.
    struct Dump {
        const char* line; // "{}" is the destination
        const char* dataName; // of the reply's data, for the dumps that vrk writes; "" when the library writes
    };
    // The general purpose log is asked of drive 2 because the NVMe drives refuse it, which would
    // end in code 3 before any file is tried. The histogram appears twice since its two forms fail
    // differently: the payload inside a drive's entry, the JSON as a bare error.
    const Dump withDestination[] = {
        {"vrk dump -destination {} -ssd 0 -nlog", "nlog_NVMESERIAL0001"},
        {"vrk dump -destination {} -ssd 1 -bridgenlog", "bridgenlog_NVMESERIAL0001-2"},
        {"vrk dump -destination {} -ssd 0 -eventlog", "eventlog_NVMESERIAL0001"},
        {"vrk dump -destination {} -ssd 0 -assertlog", "assert_NVMESERIAL0001"},
        {"vrk dump -destination {} -ssd 2 -gpl 0xEC", "gpl_SATASERIAL01"},
        {"vrk dump -destination {} -ssd 0 -persistenteventlog", "persistenteventlog_NVMESERIAL0001"},
        {"vrk dump -destination {} -ssd 0 -SystemSnapshot", "systemsnapshot_NVMESERIAL0001"},
        {"probe 91 show o:-destination={} t:-ssd=0 p:Parse=false", "vthisto_NVMESERIAL0001"},
        {"probe 91 show o:-destination={} t:-ssd=0 p:Parse=true", "VT Histo"},
        {"vrk dump -destination {} -ssd 0 -telemetrylog", ""},
        {"vrk dump -destination {} -ssd 0 WorkloadLogTime=60 WorkloadLogInterval=5", ""},
        {"vrk dump -destination {} -ssd 0 -nvmelog 2", ""},
        {"vrk dump -destination {} -ssd 0 -identify", ""},
        {"vrk dump -destination {} -ssd 0 -identify -nvmecontroller", ""},
        {"vrk dump -destination {} -ssd 0 -nvmecontroller", ""},
        {"vrk dump -destination {} -ssd 0 -identify -namespace 1", ""},
        {"vrk dump -destination {} -ssd 0 -identify -descriptors", ""},
        {"vrk dump -destination {} -ssd 0 -namespace attached", ""},
        {"vrk dump -destination {} -ssd 0 -identify -ns_granularity", ""},
        {"vrk dump -destination {} -ssd 0 -identify -uuidlist", ""},
        {"vrk dump -destination {} -ssd 0 -identify -iocommandset", ""},
    };
    // The last line asks for every drive, yet the same single error is expected as for one drive:
    // when the library fails to write, no entries per drive are printed.
    const Dump withoutDestination[] = {
        {"vrk dump -ssd 0 -nlog", "nlog_NVMESERIAL0001"},
        {"vrk dump -ssd 2 -gpl 0xEC", "gpl_SATASERIAL01"},
        {"vrk dump -ssd 0 -telemetrylog", ""},
        {"vrk dump -ssd 0 WorkloadLogTime=60 WorkloadLogInterval=5", ""},
        {"vrk dump -telemetrylog", ""},
    };
    // One file system on which a new file cannot be created or filled, with what the tool should
    // say about it.
    struct Folder {
        // Serves as the mount point, as the first part of the destination path and as the label of
        // the run.
        const char* name;
        // Shell text run from the work folder once the mount point exists. It must end in success,
        // because any failure here stops the run with code 99.
        const char* mount;
        const char* why;
        const char* kept; // what the folder holds before and after
    };
    // dd writes until the 16k are used up, so it ends with an error by design; the "true" after it
    // hides that from the "|| exit 99" that follows. Without the size limit it would go on filling
    // memory. With nr_inodes=2 the root directory takes one inode and filler the other, leaving
    // none for a dump. The read-only mount cannot hold a filler, so its listing is just the
    // closing ".".
    const Folder folders[] = {
        {"full",
         "mount -t tmpfs -o size=16k,mode=755 tmpfs full && { dd if=/dev/zero of=full/filler bs=1k 2>/dev/null; true; }",
         "its folder is full", "filler\n.\n"},
        // Blocks left, but no inode for a new file: full all the same.
        {"inodes", "mount -t tmpfs -o nr_inodes=2,mode=755 tmpfs inodes && touch inodes/filler", "its folder is full",
         "filler\n.\n"},
        {"ro", "mount -t tmpfs -o ro,mode=755 tmpfs ro", "its folder is read-only", ".\n"},
    };
    // The whole output: one error, or the one entry of the reply's data.
    const auto message = [](const Dump& dump, const std::string& path, const std::string& why) {
        const std::string data = dump.dataName;
        // The first underscore separates the noun from the serial number: in "nlog_NVMESERIAL0001"
        // it is at 4, which gives "nlog". "VT Histo" and the library's empty name have none, so
        // the whole string is used.
        const size_t serial = data.find('_');
        const std::string what = serial == std::string::npos ? data : data.substr(0, serial);
        // The space belongs to the noun, so that an empty one gives "write data to" and not two
        // spaces in a row.
        const std::string error =
            "Error: Failed to write " + (what.empty() ? "" : what + " ") + "data to " + path + ": " + why + ".\n";
        // Only names with a serial number get the blank line and the "name : " prefix of a drive's
        // entry. Library dumps and the JSON file print the error alone.
        return serial == std::string::npos ? error : "\n" + data + " : " + error;
    };
    for (const Folder& folder : folders) {
        // In the shell, && and || are taken from left to right, so a failed mkdir as well as a
        // failed mount ends in exit 99. That code can't be mistaken for the expected 5, and no
        // dump is tried in an ordinary folder by accident. The newline at the end lets a "cd"
        // follow as its own command.
        const std::string mount = std::string("mkdir -p ") + folder.name + " && " + folder.mount + " || exit 99\n";
        // Ends with "." when the listing was made.
        const std::string record = "{ ls -A '" + work + "/" + folder.name + "' && echo .; } > '" + work + "/left'";
        // The spans let two arrays of different length share one loop; the flag tells whether the
        // lines contain "{}" and whether the command stays in the work folder.
        for (const auto& [dumps, given] : {std::pair{std::span<const Dump>(withDestination), true},
                                           std::pair{std::span<const Dump>(withoutDestination), false}}) {
            for (const Dump& dump : dumps) {
                std::string line = dump.line;
                std::string path = std::string(folder.name) + "/x.bin";
                // Without a destination the name is worked out as vrk would choose it, for example
                // "gpl_SATASERIAL01.bin". For the library's dumps the path stays empty, which
                // selects the "a file in" wording further down.
                if (given) line.replace(line.find("{}"), 2, path);
                else path = dump.dataName[0] == '\0' ? "" : std::string(dump.dataName) + ".bin";
                SCOPED_TRACE(std::string(folder.name) + ": " + line);
                // Only the label and the line are set. The expectations are compared by hand
                // below, because the message has to be computed and the listing read after the
                // run.
                RequestCase c{folder.name, line};
                // The mount has to come before the cd, otherwise the shell would stand in the
                // directory underneath and not in the mounted file system. With a destination
                // there is no cd, as "full/x.bin" is relative to the work folder.
                c.before = given ? mount : mount + "cd " + folder.name;
                // The listing is taken by the run itself, because the mount is visible only in its
                // namespace. It uses absolute paths since the shell may have changed folder, and
                // it is stored outside the mount, where there is room to write. The -A option also
                // shows hidden files, so a leftover temporary file would be noticed.
                c.after = record;
                const Outcome outcome = run(c);
                // With a destination even the library's failures name the path as typed; without
                // one only the folder is known, and it is given in full.
                const std::string shown = path.empty() ? "a file in " + work + "/" + folder.name : path;
                EXPECT_EQ(outcome.out, message(dump, shown, folder.why));
                EXPECT_EQ(outcome.code, 5);
                EXPECT_EQ(readFile(work + "/left"), folder.kept);
                // A run that fails to make its listing must not be judged by the one before it.
                std::filesystem::remove(work + "/left");
            }
        }
    }
}

// A dump that replaces a regular file keeps the file's permission bits, whoever writes it.
TEST_F(SSDDumps, AReplacedFileKeepsItsPermissions) {
    // One command of each kind: vrk writes the general purpose log, the library writes the
    // identify data.
    for (const char* command : {"vrk dump -destination kept.bin -ssd 2 -gpl 0xEC",
                                "vrk dump -destination kept.bin -ssd 0 -identify -nvmecontroller"}) {
        SCOPED_TRACE(command);
        const std::string path = work + "/kept.bin";
        // The stream is a temporary that closes at the end of the statement, so the old content is
        // in the file before the dump starts.
        std::ofstream(path) << "old";
        // Set explicitly because the mode at creation depends on the umask. 0640 also differs from
        // the 0600 that a new dump file gets, so putting a fresh file in place without copying the
        // mode would be caught.
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        EXPECT_EQ(run({"replace", command}).code, 0);
        struct stat status;
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        // st_mode also holds the file type; the mask keeps the permission bits along with setuid,
        // setgid and sticky.
        EXPECT_EQ(status.st_mode & 07777, mode_t(0640));
        // Without this a dump that never touched the file would pass the permission check.
        EXPECT_NE(readFile(path), "old");
        std::filesystem::remove(path);
    }
}

// A new dump file holds a drive's data that root read out: readable by root alone whatever the
// umask, whoever writes it (vrk a destination's file, the library the file it names itself).
TEST_F(SSDDumps, ANewFileIsRootsAloneWhateverTheUmask) {
    // The last pair has no destination, so it covers a name that the library picks for itself.
    for (const auto& [command, file] :
         {std::pair{"vrk dump -destination new.bin -ssd 2 -gpl 0xEC", "new.bin"},
          std::pair{"vrk dump -destination new.bin -ssd 0 -identify -nvmecontroller", "new.bin"},
          std::pair{"vrk dump -destination new.bin -ssd 0 -nvmelog 2", "new.bin"},
          std::pair{"vrk dump -ssd 0 -telemetrylog", "TelemetryLog_NVMESERIAL0001.bin"}}) {
        SCOPED_TRACE(command);
        RequestCase c{"new", command};
        // An empty umask removes no bits, so the mode seen is the one the writer asked for. Under
        // the common 022, a file requested as 0666 would show as 644, and here it shows as 666.
        c.before = "umask 000";
        // stat prints the mode in octal without a leading zero, so 0600 reads "600". Removing the
        // file in the same step keeps the next command from replacing an existing file, which
        // would test the rule above and not this one.
        c.after = "stat -c %a " + std::string(file) + " > mode; rm -f " + file;
        // The outcome is not looked at: if no dump was made, stat prints nothing to the mode file
        // and the comparison below fails anyway.
        run(c);
        EXPECT_EQ(readFile(work + "/mode"), "600\n");
    }
}

// The destination travels inside the request here, since the library does the writing: as
// TelemetryBinaryFilePath for telemetry and as file for the workload tracker. The reply then
// reports the file used, so the output is a property listing and not a "Successfully written"
// line.
TEST_F(SSDDumps, FilesTheLibraryWrites) {
    // The part common to the replies for drive 0 alone. The case for every drive spells out its
    // text, because the command's heading appears once and is followed by a block for each drive.
    const std::string telemetry = "\n- TelemetryLog -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\n";
    const std::string workload = "\n- WorkloadTrackerTimedLog -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\n";
    // Truth values are accepted in any case and passed on unchanged, hence FALSE in both the
    // request and the reply. Checks run in a fixed order and stop at the first fault: with
    // HostInitiated=maybe and RetainAsynchronousEvent=no only the first is reported, and with
    // neither workload property given it is the time that is asked for.
    checkDumps({
        {{"telemetry: the library names the file",
          "vrk dump -ssd 0 -telemetrylog",
          Input::Closed,
          telemetry + "HostInitiated : true\nTelemetryLogFile : TelemetryLog_NVMESERIAL0001.bin\n",
          0,
          {R("TelemetryLog Method | Scan=true HostInitiated=true RetainAsynchronousEvent=true {M} | Devices: Index=0")}},
         {{"TelemetryLog_NVMESERIAL0001.bin", "nvme_smart_log"}}},
        {{"telemetry: the destination and the data area go with the request, as typed",
          "vrk dump -destination t.bin -dataarea 3 -ssd 0 -telemetrylog HostInitiated=FALSE "
          "RetainAsynchronousEvent=False",
          Input::Closed,
          telemetry + "HostInitiated : FALSE\nTelemetryLogFile : t.bin\n",
          0,
          {R("TelemetryLog Method | Scan=true DataArea=3 HostInitiated=FALSE RetainAsynchronousEvent=False "
             "TelemetryBinaryFilePath=t.bin {M} | Devices: Index=0")}},
         {{"t.bin", "nvme_smart_log"}, {"TelemetryLog_NVMESERIAL0001.bin", ""}}},
        {{"telemetry of every drive: the library names one file each",
          "vrk dump -telemetrylog",
          Input::Closed,
          "\n- TelemetryLog -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nHostInitiated : true\n"
          "TelemetryLogFile : TelemetryLog_NVMESERIAL0001.bin\n\n- Drive 1 -\n\nSerialNumber : NVMESERIAL0001-2\n"
          "HostInitiated : true\nTelemetryLogFile : TelemetryLog_NVMESERIAL0001-2.bin\n\n- Drive 2 -\n\n"
          "SerialNumber : SATASERIAL01\nHostInitiated : true\nTelemetryLogFile : TelemetryLog_SATASERIAL01.bin\n",
          0,
          {R("TelemetryLog Method | Scan=true HostInitiated=true RetainAsynchronousEvent=true {M}")}},
         {{"TelemetryLog_NVMESERIAL0001.bin", "nvme_smart_log"},
          {"TelemetryLog_NVMESERIAL0001-2.bin", "nvme_smart_log"},
          {"TelemetryLog_SATASERIAL01.bin", "nvme_smart_log"}}},
        {{"telemetry: a destination needs one drive",
          "vrk dump -destination t.bin -telemetrylog",
          Input::Closed,
          kOneDrive,
          8,
          {}},
         {{"t.bin", ""}}},
        {{"telemetry: host-initiated is checked before the retain flag",
          "vrk dump -ssd 0 -telemetrylog "
          "HostInitiated=maybe RetainAsynchronousEvent=no",
          Input::Closed,
          "Error: Must specify true|false for the given property: HostInitiated\n",
          8,
          {}}},
        {{"workload tracker: time, interval and file",
          "vrk dump -destination w.csv -ssd 0 WorkloadLogTime=60 "
          "WorkloadLogInterval=5",
          Input::Closed,
          workload + "WorkloadLogTime : 60\nWorkloadLogInterval : 5\nWorkloadLogFile : w.csv\n",
          0,
          {R("WorkloadTrackerTimedLog Method | Scan=true WorkloadLogTime=60 WorkloadLogInterval=5 file=w.csv {M} | "
             "Devices: Index=0")}},
         {{"w.csv", "nvme_error_log"}}},
        {{"workload tracker: a destination needs one drive",
          "vrk dump -destination w.csv WorkloadLogTime=60 "
          "WorkloadLogInterval=5",
          Input::Closed,
          kOneDrive,
          8,
          {}}},
        {{"workload tracker: the time is missing",
          "probe 117 dump t:-ssd=0 p:WorkloadLogInterval=5",
          Input::Closed,
          "Error: Must specify property: WorkloadLogTime\n",
          8,
          {}}},
        {{"workload tracker: neither property",
          "probe 117 dump t:-ssd=0",
          Input::Closed,
          "Error: Must specify property: WorkloadLogTime\n",
          8,
          {}}},
        {{"workload tracker: the interval is missing",
          "probe 117 dump p:WorkloadLogTime=60",
          Input::Closed,
          "Error: Must specify property: WorkloadLogInterval\n",
          8,
          {}}},
    });
}

// The same switch under "show" asks for the parsed log, a different method whose request carries
// no retain flag. The result goes to the screen, so check() is enough and no files are looked at.
TEST_F(SSDRequests, PersistentEventLogParse) {
    // A heading and its properties share one indent: two spaces for the drive, four for the header
    // and each event, six for an event's data.
    const std::string parsed =
        "\n- PersistentEventLogParse -\n\n  - Drive 0 -\n\n  SerialNumber : NVMESERIAL0001\n\n    - Header -\n\n"
        "    LogIdentifier : 13\n    TotalNumberOfEvents : 2\n\n    - Event 0 -\n\n    EventType : Firmware Commit\n\n"
        "      - EventData -\n\n      OldFirmwareRevision : 7.2.21\n      NewFirmwareRevision : 7.2.22\n\n"
        "    - Event 1 -\n\n    EventType : Power-on or Reset\n\n      - EventData -\n\n      ControllerId : 0\n";
    check({
        {"nested objects indented two spaces a level",
         "vrk show -ssd 0 -persistenteventlog",
         Input::Closed,
         parsed,
         0,
         {R("PersistentEventLogParse Method | Scan=true {M} | Devices: Index=0")}},
        {"-ssd with an empty value",
         "probe 61 show t:-ssd t:-persistenteventlog",
         Input::Closed,
         "Error: Must specify an ssd index.\n",
         8,
         {}},
    });
}

// The version the tool reports of itself, from the output of its version command.
std::string versionIn(const std::string& out) {
    // The trailing space is part of the marker, so the text returned starts directly with the
    // version.
    const std::string marker = "Version: ";
    const size_t at = out.find(marker);
    // The text returned ends up inside the expected strings, so a missing version shows the actual
    // output in the failure message.
    if (at == std::string::npos) return "not found in: " + out;
    // For "Version: 1.2" and a newline, at is 0, the marker is 9 long and the newline is at 12, so
    // 12 - 0 - 9 = 3 characters are taken. With no newline the unsigned count wraps to a huge
    // value, and substr stops at the end of the string.
    return out.substr(at + marker.size(), out.find('\n', at) - at - marker.size());
}

// The request names the tool and its version, and the reply repeats both. Scan=true appears only
// when a drive is read; for a file there is neither a scan nor a device part.
TEST_F(SSDRequests, TelemetryLogParse) {
    // Asked of the tool itself, so that the expected strings stay right when its version changes.
    const std::string version = versionIn(run({"version", "vrk version"}).out);
    const std::string tool = "ToolName=vrk ToolVersion=" + version;
    const std::string either = "Error: specify either -ssd [drive index] or -source [file location], not both.\n";
    // Breaks off inside the quotes of the file path, and tail begins with the closing quote. So
    // json + tail describes an empty path, and json + "tel.bin" + tail the path of a file.
    const std::string json = "{\n\t\"TelemetryLog\":\n\t{\n\t\t\"ToolName\":\"vrk\",\n\t\t\"ToolVersion\":\"" +
                             version + "\",\n\t\t\"TelemetryBinaryFilePath\":\"";
    const std::string tail = "\",\n\t\t\"DataAreaLastBlock\":3,\n\t\t\"ReasonIdentifier\":0\n\t}\n}\n";
    // Giving neither a drive nor a file and giving both lead to the same message. The case of an
    // empty -ssd includes a source too, which shows that the missing index is reported ahead of
    // that conflict.
    check({
        {"a drive: scanned, the tool named, host-initiated by default, no file",
         "probe 54 show t:-ssd=1",
         Input::Closed,
         json + tail,
         0,
         {R("TelemetryLogParse Method | Scan=true " + tool + " HostInitiated=true {M} | Devices: Index=1")}},
        {"a file: no scan and no drive",
         "probe 54 show o:-source=tel.bin o:-dataarea=2 p:InputConfiguration=cfg.json",
         Input::Closed,
         json + "tel.bin" + tail,
         0,
         {R("TelemetryLogParse Method | " + tool +
            " DataArea=2 HostInitiated=true TelemetryBinaryFilePath=tel.bin "
            "InputConfiguration=cfg.json {M}")}},
        {"-output text overrides the JSON",
         "probe 54 show o:-source=tel.bin o:-output=text",
         Input::Closed,
         "\n- TelemetryLogParse -\n\n- TelemetryLog -\n\nToolName : vrk\nToolVersion : " + version +
             "\nTelemetryBinaryFilePath : tel.bin\nDataAreaLastBlock : 3\nReasonIdentifier : 0\n",
         0,
         {R("TelemetryLogParse Method | " + tool + " HostInitiated=true TelemetryBinaryFilePath=tel.bin {M}")}},
        {"neither drive nor file", "probe 54 show", Input::Closed, either, 8, {}},
        {"both drive and file", "probe 54 show t:-ssd=0 o:-source=tel.bin", Input::Closed, either, 8, {}},
        {"-ssd with an empty value",
         "probe 54 show t:-ssd o:-source=tel.bin",
         Input::Closed,
         "Error: Must specify an ssd index.\n",
         8,
         {}},
        {"host-initiated that is no truth value",
         "probe 54 show t:-ssd=0 p:HostInitiated=maybe",
         Input::Closed,
         "Error: Must specify true|false for the given property: HostInitiated\n",
         8,
         {}},
    });
}

// Parse chooses who gets what: true has the decoded histogram written as JSON with a bare success
// line, false stores the payload under a drive's entry. The destination is required in either
// form, and true or false is accepted in any case but 1 is not.
TEST_F(SSDDumps, VTHistogram) {
    // Stops before Scan=true, because a request with a source file has no scan.
    const std::string vt = "VTHisto GetProperties | ";
    // The "^" check gives only the beginning of the JSON file, cut off after the first bucket.
    // With a source, naming Parse at all is the error: the case uses false and is still turned
    // down. The last case has a missing folder and an empty request list, so the path is checked
    // before the drive is asked.
    checkDumps({
        {{"no destination, whatever else is right",
          "probe 91 show t:-ssd=0 p:Parse=true",
          Input::Closed,
          "Error: Must specify a destination filename.\n",
          8,
          {}}},
        {{"Parse in upper case: sent so, the decoded histogram written as JSON",
          "probe 91 show o:-destination=vt.json t:-ssd=0 p:Parse=TRUE",
          Input::Closed,
          "Successfully written VT Histo data to vt.json\n",
          0,
          {R(vt + "Scan=true Parse=TRUE {M} | Devices: Index=0")}},
         {{"vt.json", "^{\n\t\"vthisto NVMESERIAL0001\":\n\t{\n\t\t\"BucketCount\":2,\n\t\t\"Bucket0\":17,"}}},
        {{"Parse false: the payload file",
          "probe 91 show o:-destination=vt.bin t:-ssd=0 p:Parse=false",
          Input::Closed,
          "\n" + written("vthisto", "NVMESERIAL0001", "vt.bin"),
          0,
          {R(vt + "Scan=true Parse=false {M} | Devices: Index=0")}},
         {{"vt.bin", "nvme_smart_log"}}},
        {{"Parse that is no truth value",
          "probe 91 show o:-destination=vt.bin t:-ssd=0 p:Parse=1",
          Input::Closed,
          "Error: Must specify 'true' or 'false' for the given property: Parse\n",
          8,
          {}}},
        {{"a source and Parse",
          "probe 91 show o:-destination=vt.bin o:-source=h.bin p:Parse=false",
          Input::Closed,
          "Error: Cannot specify both Source and Parse\n",
          8,
          {}}},
        {{"a source: decoded by the library, no scan",
          "probe 91 show o:-destination=vt.bin o:-source=h.bin t:-ssd=2",
          Input::Closed,
          "\n" + written("vthisto", "SATASERIAL01", "vt.bin"),
          0,
          {R(vt + "Source=h.bin {M} | Devices: Index=2")}},
         {{"vt.bin", "nvme_smart_log"}}},
        {{"a JSON file that cannot be written is refused before the request",
          "probe 91 show "
          "o:-destination=missing/vt.json t:-ssd=0 p:Parse=true",
          Input::Closed,
          refused("missing/vt.json", "its folder does not exist"),
          5,
          {}}},
    });
}

} // namespace
} // namespace ssd_requests
