// Drives the features-library bridge (through bridge_probe) against the simulated library's
// builds: the load states and the exchange faults, with their exact texts and codes. Every run is
// root in a private mount namespace whose /opt/korvanta is a fresh tmpfs (root's, mode 755,
// as an install folder is).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelt/interfaces/zelti/InstallLayout.h"

namespace fs = std::filesystem;

namespace {

// Held as a std::string so it can be joined to paths and messages here. The scripts see the same
// value as $NAME and expand() puts it into the expected texts, so the file planted and the file
// reported carry one name.
const std::string kLibraryName = cli::layout::featuresLibraryFileName;
// The declaration that opens both the replies built here and the requests expected in the journal.
// They are compared byte for byte, so a change of spacing or quotes here fails the exchange cases.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A file that does not exist reads as "", the same as an empty one. run() counts on this: a case
// in which no library was loaded leaves no journal, and its expected journal is simply "".
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Quotes and backslashes are escaped and nothing else, so the text must hold no line breaks or
// other control characters. `a"b` becomes `"a\"b"`; the XML replies need this because their
// attributes are full of quotes.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The search goes on behind the inserted text, so a replacement that itself contains `from` is not
// replaced again and the loop ends. `from` must not be empty: an empty pattern is found at every
// position and the loop would never finish.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// What one run left behind. A `code` of -1 means that the shell could not be started or did not
// exit normally. `out` is the standard output of the whole script, not of the probe alone, and
// `err` holds what was appended to $WORK/stderr.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
    std::string journal;
};

// GoogleTest makes a new object for each TEST_F, so a test has its own work folder, while the
// cases in one test's table share it. What a case plants in $WORK stays for the later ones, except
// for the journal, the stderr file and the extras in bin, so cases need distinct names or must
// clear up first.
class Bridge : public ::testing::Test {
protected:
    // A skip or a failed assertion leaves this method at once, and the test body is then not run.
    // TearDown still is, which is why `work` stays empty until there is a folder to remove.
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
        // Being root is not enough in a container that forbids new namespaces, so one is really
        // created here. A missing `unshare` command also gives a status other than 0 and ends in
        // the same skip.
        if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "unshare -m is not available";
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/vrk-bridge-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // mkdtemp creates the folder with mode 0700. The chmod that follows opens it for reading
        // and passing through, because several cases act as a second user who must reach the
        // folders below; it stays closed to their writing.
        work = pattern;
        ::chmod(work.c_str(), 0755);
        // Root's folders, closed to others whatever the umask: the loader takes a library from nowhere else.
        for (const char* folder : {"/bin", "/lib"}) {
            fs::create_directories(work + folder);
            ::chmod((work + folder).c_str(), 0755);
        }
        // A private copy: the program's directory is a candidate, and only what a case puts there is seen.
        fs::copy_file(BRIDGE_PROBE, work + "/bin/bridge_probe");
        // Each macro is the path of one library build. The copies keep their file names, so the
        // cases can name them as $LIB/features_scenario.so and the like.
        for (const char* library : {FEATURES_SCENARIO, FEATURES_VERSION_20000399, FEATURES_WITHOUT_GETVER,
                                    FEATURES_WITHOUT_LOAD, FEATURES_WITHOUT_RECEIVE, FEATURES_REQUIRED_ONLY}) {
            const std::string target = work + "/lib/" + fs::path(library).filename().string();
            // The copy takes over the mode of the build's file, which may be writable by the
            // group. The loader would refuse such a file, so the mode is set to 0755 explicitly
            // and a case that wants an open file makes its own.
            fs::copy_file(library, target);
            ::chmod(target.c_str(), 0755);
        }
    }
    void TearDown() override {
        // `work` is empty after a skip. Links that cases planted are removed as links, not
        // followed, and the tmpfs existed only in the script's namespace, so nothing is mounted
        // below this folder.
        if (!work.empty()) fs::remove_all(work);
    }

    // Runs `body` under bash in the namespace. $WORK, $BIN (the probe's directory), $LIB (the
    // library builds), $INSTALL and $CONFIG are set; `config K=V ...` writes the configuration
    // file; `probe ...` runs the probe with the scenario file. The library's journal is returned.
    Outcome run(const std::string& body, const std::string& scenario) {
        // A case in which nothing loads writes no journal. Without this removal it would read the
        // one of the case before and seem to have called the library.
        fs::remove(work + "/journal");
        // `scenario` is a list of JSON members without braces, joined by a comma only if there are
        // any: `"enableLogger":6` gives `{"journal":"...","enableLogger":6}`. The stream is a
        // temporary, so it is flushed and closed at the end of this statement, before the shell
        // starts.
        std::ofstream(work + "/scenario.json")
            << "{\"journal\":" << jsonString(work + "/journal") << (scenario.empty() ? "" : ",") << scenario << "}";
        // A mount needs a folder that exists. Where the machine has no /opt/korvanta, the tmpfs
        // covers /opt instead and the script's `mkdir -p` makes the install folder inside it, so
        // the machine's own /opt gains nothing.
        const std::string mountPoint = fs::exists("/opt/korvanta") ? "/opt/korvanta" : "/opt";
        const std::string file = work + "/script.sh";
        // The private propagation keeps the mount away from the machine's own tree, and a failed
        // mount ends the script with 99 before the body runs. $INSTALL ends in a slash, as the
        // joins without one show. `config` splits at the first `=`, so a value may contain more of
        // them, and `KorvantaSSDFeaturesPath=` writes the key with an empty value, which is not
        // the same as leaving the key out. Values go into the XML unescaped.
        std::ofstream(file)
            << "set -u\numask 022 # what the run makes does not depend on the caller's umask\n"
            << "mount --make-rprivate / && mount -t tmpfs -o mode=755 tmpfs " << mountPoint << " || exit 99\n"
            << "WORK='" << work << "'; BIN=\"$WORK/bin\"; LIB=\"$WORK/lib\"; NAME='" << kLibraryName << "'\n"
            << "INSTALL='" << cli::layout::installDirectory << "'; CONFIG=\"${INSTALL}"
            << cli::layout::configurationFileName << "\"\n"
            << "mkdir -p \"$INSTALL\"\n"
            << "config() { { printf '<Object category=\"configuration\" name=\"Configuration\">'; for kv in \"$@\"; do "
               "printf '<Property name=\"%s\" value=\"%s\"/>' \"${kv%%=*}\" \"${kv#*=}\"; done; printf '</Object>\\n'; } "
               "> \"$CONFIG\"; }\n"
            << "probe() { VRK_FEATURES_SCENARIO=\"$WORK/scenario.json\" \"$BIN/bridge_probe\" \"$@\" 2>>\"$WORK/stderr\"; }\n"
            << "cd \"$WORK\"\n"
            << body << "\n";
        // The scripts append to this file, since several commands of one body may write to it. It
        // therefore has to be gone before each run, or a case would be blamed for the messages of
        // an earlier one.
        fs::remove(work + "/stderr");
        Outcome result;
        // Bash reads the script from a file, so the body needs no further quoting. The pipe
        // carries standard output alone; what the shell itself reports on standard error goes to
        // the test's own output and not into the Outcome.
        FILE* pipe = popen(("unshare -m bash '" + file + "'").c_str(), "r");
        if (pipe == nullptr) return result;
        // The pipe is read to its end before pclose. Closing it earlier would cut the output short
        // and could end the writer with SIGPIPE. Appending by count keeps zero bytes, should the
        // output hold any.
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
        const int status = pclose(pipe);
        // The script does not stop at a failing command, so this is the status of its last one. A
        // case that wants the program's exit code must run the program last or print the code
        // itself.
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = readFile(work + "/stderr");
        result.journal = readFile(work + "/journal");
        // Whatever a case left beside the probe is gone before the next one.
        for (const auto& entry : fs::directory_iterator(work + "/bin")) {
            const std::string name = entry.path().filename().string();
            // The program's directory is a candidate for the library, so a leftover copy there
            // would be loaded by the next case. `vrk` is kept because the tests that use it copy
            // it once, before their loop.
            if (name != "bridge_probe" && name != "vrk") fs::remove_all(entry.path());
        }
        return result;
    }

    // Replaces in an expected text the names that the script sets as shell variables, so that a
    // body and its expected output can be written alike. This is plain text replacement: a new
    // name that begins with an existing one must be replaced before it, or its front part is taken
    // for the shorter name.
    std::string expand(std::string text) const {
        // "/x.log" has 6 characters. With a work folder such as /tmp/vrk-bridge-abcdef, 22
        // characters long, $LENGTH becomes 28, the length that the journal shows behind the path
        // in an EnableLogger line.
        replaceAll(text, "$LENGTH", std::to_string(work.size() + 6)); // of "$WORK/x.log"
        replaceAll(text, "$LIB", work + "/lib");
        replaceAll(text, "$WORK", work);
        replaceAll(text, "$NAME", kLibraryName);
        replaceAll(text, "$CONFIG", std::string(cli::layout::installDirectory) + cli::layout::configurationFileName);
        replaceAll(text, "$INSTALL", cli::layout::installDirectory);
        return text;
    }

    // Absolute, without a slash at the end; "" until SetUp has made the folder.
    std::string work;
};

// The calls that a successful load leaves in the journal, in this order. GetVer comes first: a
// library with the wrong version gets no further call. The last line ends with a line break so
// that a case can append the lines it expects next.
const std::string kStartup = "GetVer\nRegisterDeviceManager null\nLoad 1\n";
// The probe's line for a search that ran out of candidates, with the error number in front of the
// text. It holds $NAME and must go through expand() before it is compared.
const std::string kNotFound = "load: 1 Error: Failed to find or load valid library: $NAME\n";
// `vrk show -ssd 0` against the scenario library's default inventory.
const std::string kDriveZero =
    "\n- KorvantaSSD -\n\n- Drive 0 -\n\nBootloader : 1.0\nCapacity : 268.44 MB\nDevicePath : nvmeMgmt-nvmhba0\n"
    "DeviceStatus : Healthy\nFirmware : 7.2.22\nFirmwareUpdateAvailable : No\nIndex : 0\nMaximumLBA : 524287\n"
    "ModelNumber : Korvanta Simulated NVMe SSD\nNamespaceId : 1\nPercentOverProvisioned : 7\n"
    "ProductFamily : Simulated NVMe SSD\nSMARTEnabled : True\nSectorDataSize : 512\nSerialNumber : NVMESERIAL0001\n";

// Together the cases fix the search order: the configured path, the program's directory, the
// install directory. A candidate that is missing, refused or not loadable lets the search go on;
// one that opens but has the wrong version or lacks a required function ends it. Without the path
// key there are no candidates at all, while an empty value leaves the two directories.
TEST_F(Bridge, LoadStates) {
    // The journal tells how far a load came. "GetVer" alone means the version was asked for and
    // nothing further was called; kStartup means the library was accepted. In the case with the
    // five required functions the journal ends after kStartup: neither EnableLogger nor Unload
    // appears although the log is switched on, and the load still counts as good.
    const struct {
        std::string name;
        std::string body; // shell lines: set-up, configuration, `probe`
        std::string scenario; // further members of the scenario file
        std::string out;
        std::string err;
        std::string journal;
    } cases[] = {
        {"configured path loads", "config KorvantaSSDFeaturesPath=$LIB/features_scenario.so EnableLog=false\nprobe", "",
         "load: none\n", "", kStartup + "Unload\n"},
        {"missing configured path is skipped silently", "config KorvantaSSDFeaturesPath=$WORK/missing.so\nprobe", "",
         kNotFound, "", ""},
        {"no path key: no candidate at all",
         "cp $LIB/features_scenario.so \"$BIN/$NAME\"\nconfig EnableLog=false\nprobe", "", kNotFound, "", ""},
        {"empty path: the program's directory",
         "cp $LIB/features_scenario.so \"$BIN/$NAME\"\nconfig KorvantaSSDFeaturesPath=\nprobe", "", "load: none\n", "",
         kStartup + "Unload\n"},
        {"empty path: the install directory",
         "cp $LIB/features_scenario.so \"$INSTALL$NAME\"\nconfig KorvantaSSDFeaturesPath=\nprobe", "", "load: none\n",
         "", kStartup + "Unload\n"},
        {"the program's directory before the install directory",
         "cp $LIB/features_scenario.so \"$BIN/$NAME\"\ncp $LIB/features_version_20000399.so \"$INSTALL$NAME\"\n"
         "config KorvantaSSDFeaturesPath=\nprobe",
         "", "load: none\n", "", kStartup + "Unload\n"},
        {"not a library: its loader line, then the next candidate",
         "printf 'text' > $WORK/lib/text.so\ncp $LIB/features_scenario.so \"$BIN/$NAME\"\n"
         "config KorvantaSSDFeaturesPath=$WORK/lib/text.so\nprobe",
         "", "load: none\n", "Unable to load $WORK/lib/text.so. System error: $WORK/lib/text.so: file too short\n",
         kStartup + "Unload\n"},
        {"group-writable file is refused",
         "cp $LIB/features_scenario.so $WORK/lib/open.so; chmod 775 $WORK/lib/open.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/lib/open.so\nprobe",
         "", kNotFound, "Unable to load $WORK/lib/open.so. System error: file is writable by group or others\n", ""},
        {"file in a world-writable folder is refused",
         "mkdir -m 777 $WORK/shared; cp $LIB/features_scenario.so $WORK/shared/f.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/shared/f.so\nprobe",
         "", kNotFound,
         "Unable to load $WORK/shared/f.so. System error: folder $WORK/shared is writable by group or others\n", ""},
        {"a link into a world-writable folder is refused",
         "mkdir -m 777 $WORK/open; cp $LIB/features_scenario.so $WORK/open/f.so; ln -s $WORK/open/f.so $WORK/lib/link.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/lib/link.so\nprobe",
         "", kNotFound,
         "Unable to load $WORK/lib/link.so. System error: folder $WORK/open is writable by group or others\n", ""},
        {"a sticky world-writable folder holding the file is refused",
         "mkdir -m 1777 $WORK/sticky; cp $LIB/features_scenario.so $WORK/sticky/f.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/sticky/f.so\nprobe",
         "", kNotFound,
         "Unable to load $WORK/sticky/f.so. System error: folder $WORK/sticky is writable by group or others\n", ""},
        {"root's folder inside a sticky world-writable folder is accepted",
         "mkdir -m 1777 $WORK/sticky; mkdir -m 755 $WORK/sticky/lib; cp $LIB/features_scenario.so $WORK/sticky/lib\n"
         "config KorvantaSSDFeaturesPath=$WORK/sticky/lib/features_scenario.so\nprobe",
         "", "load: none\n", "", kStartup + "Unload\n"},
        {"relative path is refused, never loaded from the working directory",
         "cp $LIB/features_scenario.so $WORK/here.so\nconfig KorvantaSSDFeaturesPath=here.so\nprobe", "", kNotFound,
         "Unable to load here.so. System error: not an absolute path\n", ""},
        {"wrong version: no later candidate is tried",
         "cp $LIB/features_scenario.so \"$BIN/$NAME\"\nconfig KorvantaSSDFeaturesPath=$LIB/features_version_20000399.so\nprobe",
         "", "load: 1 Error: Invalid ZELT Interface version.\n", "", "GetVer\n"},
        {"no GetVer", "config KorvantaSSDFeaturesPath=$LIB/features_without_getver.so\nprobe", "",
         "load: 1 Error: Invalid ZELT Interface version.\n", "", ""},
        {"no Load", "config KorvantaSSDFeaturesPath=$LIB/features_without_load.so\nprobe", "",
         "load: 1 Error: Failed to load ZELT Interface functions.\n", "", "GetVer\n"},
        {"no ReceiveXMLMessage", "config KorvantaSSDFeaturesPath=$LIB/features_without_receive.so\nprobe", "",
         "load: 1 Error: Failed to load ZELT Interface functions.\n", "", "GetVer\n"},
        {"only the five required functions",
         "config KorvantaSSDFeaturesPath=$LIB/features_required_only.so EnableLog=true LogFile=$WORK/x.log\nprobe update",
         "", "load: none\nupdated\n", "", kStartup},
        {"debug log handed over",
         "config KorvantaSSDFeaturesPath=$LIB/features_scenario.so EnableLog=TRUE LogFile=$WORK/x.log EnableLSIAdapter=true\n"
         "probe lsi",
         "", "load: none\nlsi: true\n", "", kStartup + "EnableLogger $WORK/x.log $LENGTH 0 0 -> 0\nUnload\n"},
        {"debug log file refused by the library",
         "config KorvantaSSDFeaturesPath=$LIB/features_scenario.so EnableLog=true LogFile=$WORK/x.log\nprobe",
         "\"enableLogger\":6",
         "load: 4 Error: Invalid debug log file given: $WORK/x.log: the features library refused it\n"
         "Please use show -system and set -system to correct log file path.\n",
         "", kStartup + "EnableLogger $WORK/x.log $LENGTH 0 0 -> 6\nUnload\n"},
        {"debug log file is a link: the library is not told",
         "ln -s /tmp/elsewhere.log $WORK/link.log\n"
         "config KorvantaSSDFeaturesPath=$LIB/features_scenario.so EnableLog=true LogFile=$WORK/link.log\nprobe",
         "",
         "load: 11 Error: Debug LogFile given is a symlink. Please resolve by deleting or removing symlink: "
         "$WORK/link.log\n",
         "", kStartup + "Unload\n"},
        {"EnableLog false: the scan's update stops the library's log",
         "config KorvantaSSDFeaturesPath=$LIB/features_scenario.so EnableLog=False\nprobe update lsi", "",
         "load: none\nupdated\nlsi: false\n", "", kStartup + "EnableLogger  0 0 1 -> 0\nUnload\n"},
        {"another EnableLog value: the update changes nothing",
         "config KorvantaSSDFeaturesPath=$LIB/features_scenario.so EnableLog=maybe\nprobe update", "",
         "load: none\nupdated\n", "", kStartup + "Unload\n"},
    };
    // EXPECT is used and not ASSERT, so a failing case does not hide the ones after it, and the
    // case name is added to each message because the line number is the same for the whole table.
    for (const auto& c : cases) {
        const Outcome result = run(c.body, c.scenario);
        // The probe ends with 0 even when the load fails. The failure is in its output, as in
        // "load: 4 Error: ...", where 4 is the error's number.
        EXPECT_EQ(result.code, 0) << c.name;
        EXPECT_EQ(result.out, expand(c.out)) << c.name;
        EXPECT_EQ(result.err, expand(c.err)) << c.name;
        // The whole journal is compared, so a call too many fails a case just as a missing one
        // does.
        EXPECT_EQ(result.journal, expand(c.journal)) << c.name;
    }
}

// One judgement of the debug log serves the program and the library: a path the program refuses is
// never handed to the library (its journal shows every EnableLogger call), whatever the kind of
// refusal, and the drive command ends with the refusal as the load error while the library stays
// loaded. The library's own file, mapped by then, is refused and left whole.
TEST_F(Bridge, ARefusedDebugLogIsNeverHandedToTheLibrary) {
    // Copied once for all cases; run() leaves this name in place when it clears the folder.
    fs::copy_file(VRK_BINARY, work + "/bin/vrk");
    // Still the unexpanded text: the shell expands it in the script, expand() does so in the
    // expected messages.
    const std::string shared = "$WORK/shared/log";
    // The advice that follows a refusal on standard output. It is missing for a symbolic link, and
    // the line on standard error does not carry it for any kind.
    const std::string fix = "\nPlease use show -system and set -system to correct log file path.";
    const struct {
        std::string name;
        std::string plant; // shell lines; $WORK/shared is 1777, $USER_RUN runs a command as the other user
        std::string path; // the LogFile
        // Left empty for the symbolic link, which has its own wording and the exit code 11; the
        // other refusals share one sentence pattern and the code 4.
        std::string message; // the refusal
    } cases[] = {
        {"FIFO", "$USER_RUN mkfifo -m 666 $WORK/shared/log", shared, "it is a FIFO"},
        {"folder", "$USER_RUN mkdir $WORK/shared/log", shared, "it is a folder"},
        {"device", "mknod -m 666 $WORK/shared/log c 1 3", shared, "it is a device"},
        {"another user's file", "$USER_RUN bash -c \"echo theirs > $WORK/shared/log\"", shared,
         "it is not owned by root"},
        {"hard link", "echo secret > $WORK/secret; ln $WORK/secret $WORK/shared/log", shared,
         "it has more than one link (a hard link)"},
        {"symbolic link", "ln -s $WORK/secret $WORK/shared/log", shared, ""},
        {"relative path", "", "rel.log", "the path is not absolute"},
        {"the tool's own file", "", "$CONFIG", "it is in the tool's own folder $INSTALL"},
        {"the library itself", "", "$LIB/features_scenario.so", "it is a program or library in use"},
    };
    for (const auto& c : cases) {
        // For the FIFO this gives "Invalid debug log file given: $WORK/shared/log: it is a FIFO".
        // The same sentence is expected twice, on standard output after "Error: " and on standard
        // error after "The debug log is off: ".
        const std::string first =
            c.message.empty()
                ? "Debug LogFile given is a symlink. Please resolve by deleting or removing symlink: " + c.path
                : "Invalid debug log file given: " + c.path + ": " + c.message;
        // setpriv drops root's user, group and further groups, so what $USER_RUN makes really
        // belongs to someone else. The cases plant the same name, hence the fresh shared folder.
        // `exec -a vrk` sets the name the program sees as its own, with $0 being the path given
        // after the command text. The time limit ends a run that would hang on opening a FIFO. The
        // exit code is printed because `cmp` runs last, and `cmp` compares the library with its
        // build to show that no log was written into it.
        const Outcome result =
            run("USER_RUN='setpriv --reuid=65534 --regid=65534 --clear-groups'\n"
                "rm -rf $WORK/shared $WORK/secret; mkdir -m 1777 $WORK/shared\n" +
                    c.plant +
                    "\nconfig KorvantaSSDFeaturesPath=$LIB/features_scenario.so EnableLog=true "
                    "LogFile=" +
                    c.path +
                    "\nVRK_FEATURES_SCENARIO=\"$WORK/scenario.json\" timeout 10 bash -c 'exec -a vrk "
                    "\"$0\" show -ssd 0' \"$BIN/vrk\" </dev/null 2>>\"$WORK/stderr\"\n"
                    "echo \"exit $?\"; cmp -s $LIB/features_scenario.so '" FEATURES_SCENARIO
                    "' || echo 'the library changed'",
                "");
        // The FIFO case expects "Error: ", the sentence, the advice and "exit 4"; the link case
        // expects the sentence directly followed by "exit 11". A changed library would add a line
        // and fail the comparison.
        EXPECT_EQ(result.out, expand("Error: " + first + (c.message.empty() ? "" : fix) + "\nexit " +
                                     (c.message.empty() ? "11" : "4") + "\n"))
            << c.name;
        EXPECT_EQ(result.err, expand("The debug log is off: " + first + "\n")) << c.name;
        // Accepted, then unloaded, with no EnableLogger line in between. The text holds no $
        // names, so it needs no expand().
        EXPECT_EQ(result.journal, kStartup + "Unload\n") << c.name;
    }
}

// The whole chain from the configuration file to the library: the file that names the library is
// trusted like code. One that group or others may write, or that another user owns, is refused before
// anything is loaded; the same file owned by root and closed to others loads the library (root's, in
// root's folders, so that only the configuration file's state differs between the cases).
TEST_F(Bridge, AnOpenConfigurationChoosesNoCode) {
    fs::copy_file(VRK_BINARY, work + "/bin/vrk");
    // The log is switched off here so that no log file can be a second reason for an error. The
    // path names a library that loads when nothing is wrong with the configuration.
    const std::string named = "config KorvantaSSDFeaturesPath=$LIB/features_scenario.so EnableLog=false\n";
    const std::string open = "Error: Configuration file is writable by group or others. Please fix or delete: ";
    const std::string owned = "Error: Configuration file is not owned by root. Please fix or delete: ";
    // The changes are applied after `config` has written the file. The tmpfs is new in each run
    // and the umask is 022, so the file starts as root's with mode 644 and `change` is the one
    // difference between the cases.
    const struct {
        std::string name;
        std::string change; // of the configuration file, after it is written
        int code;
        std::string out; // the whole standard output
        // Only the start is given, because the accepted case goes on to ask for the drive data and
        // leaves further lines behind the startup calls.
        std::string journal; // its start; "" when nothing was loaded
    } cases[] = {
        {"root's file, closed to others: the library loads", "chmod 644 \"$CONFIG\"", 0, kDriveZero, kStartup},
        {"writable by others", "chmod 646 \"$CONFIG\"", 4, open + "$CONFIG\n", ""},
        {"writable by the group", "chmod 664 \"$CONFIG\"", 4, open + "$CONFIG\n", ""},
        {"writable by all, as a first run under umask 000 used to leave it", "chmod 666 \"$CONFIG\"", 4,
         open + "$CONFIG\n", ""},
        {"owned by another user", "chmod 644 \"$CONFIG\"; chown 65534:65534 \"$CONFIG\"", 4, owned + "$CONFIG\n", ""},
    };
    for (const auto& c : cases) {
        const Outcome result =
            run(named + c.change +
                    "\nVRK_FEATURES_SCENARIO=\"$WORK/scenario.json\" "
                    "bash -c 'exec -a vrk \"$0\" show -ssd 0' \"$BIN/vrk\" </dev/null 2>>\"$WORK/stderr\"",
                "");
        // The program is the last command of the script, so this is its own exit code.
        EXPECT_EQ(result.code, c.code) << c.name;
        EXPECT_EQ(result.out, expand(c.out)) << c.name;
        // A refused configuration is reported on standard output, so standard error stays empty in
        // the refused cases too.
        EXPECT_EQ(result.err, "") << c.name;
        // rfind with position 0 looks at the very start alone, so this reads "begins with".
        EXPECT_EQ(result.journal.rfind(c.journal, 0), 0u) << c.name << ": " << result.journal;
        // Any text begins with "", so the check above proves nothing for the refused cases. They
        // need this one, which shows that no library function was called.
        if (c.journal.empty()) {
            EXPECT_EQ(result.journal, "") << c.name;
        }
    }
}

// Another user's hand in any folder up to "/" of a features library keeps root from loading it, from
// every candidate path: nothing of the library runs (its constructor would leave $WORK/marker), the
// loader names the place and the reason, and the drive command fails as without a library. A real
// second user (65534) puts their library where they may. Root's library in root's folders loads, a
// sticky folder above them allowed: its constructor runs, and the marker library is no ZELT interface.
TEST_F(Bridge, OnlyRootsLibraryInRootsFoldersIsLoaded) {
    fs::copy_file(VRK_BINARY, work + "/bin/vrk");
    // A constructor runs while the library is being opened, before the program can ask for a
    // version. The marker therefore shows the opening itself, which a journal of interface calls
    // could not.
    fs::copy_file(MARKER_LIBRARY, work + "/lib/marker.so");
    ::chmod((work + "/lib/marker.so").c_str(), 0755);
    const std::string failed = "Error: Failed to find or load valid library: $NAME\n";
    // The layout's folder ends in a slash and the loader's message names it without one.
    // parent_path() takes just the slash away: "/a/b/" becomes "/a/b".
    const std::string installFolder = fs::path(cli::layout::installDirectory).parent_path().string();
    // Apart from the accepted places, each case has one thing wrong, and `err` names the folder or
    // link at fault. That is the item nearest to the problem, not the library file, even when the
    // file itself belongs to another user.
    const struct {
        std::string name;
        std::string setup; // shell lines; $USER_RUN runs a command as the other user
        // Differs from $BIN/vrk in the one case where the program's own directory is the candidate
        // under test.
        std::string program; // the vrk that runs
        std::string err; // the whole standard error; "" for the accepted place
    } cases[] = {
        {"another user's library, 0755, in a folder of theirs",
         "mkdir -m 755 $WORK/user; chown 65534:65534 $WORK/user\n"
         "$USER_RUN cp $LIB/marker.so $WORK/user/f.so; $USER_RUN chmod 755 $WORK/user/f.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/user/f.so",
         "$BIN/vrk", "Unable to load $WORK/user/f.so. System error: folder $WORK/user is not owned by root\n"},
        {"root's library in a folder another user owns",
         "mkdir -m 755 $WORK/theirs; chown 65534:65534 $WORK/theirs; cp $LIB/marker.so $WORK/theirs/f.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/theirs/f.so",
         "$BIN/vrk", "Unable to load $WORK/theirs/f.so. System error: folder $WORK/theirs is not owned by root\n"},
        {"a folder its group may write, the other user's group",
         "mkdir -m 775 $WORK/group; chgrp 65534 $WORK/group; cp $LIB/marker.so $WORK/group/f.so\n"
         "$USER_RUN test -w $WORK/group || echo 'the other user cannot write the folder' >>$WORK/stderr\n"
         "config KorvantaSSDFeaturesPath=$WORK/group/f.so",
         "$BIN/vrk",
         "Unable to load $WORK/group/f.so. System error: folder $WORK/group is writable by group or others\n"},
        {"root's folder inside a folder everyone may write, not sticky",
         "mkdir -m 777 $WORK/open; mkdir -m 755 $WORK/open/lib; cp $LIB/marker.so $WORK/open/lib/f.so\n"
         "{ $USER_RUN mv $WORK/open/lib $WORK/open/moved && mv $WORK/open/moved $WORK/open/lib; } 2>>$WORK/stderr\n"
         "config KorvantaSSDFeaturesPath=$WORK/open/lib/f.so",
         "$BIN/vrk",
         "Unable to load $WORK/open/lib/f.so. System error: folder $WORK/open is writable by group or others\n"},
        {"beside a program whose folder another user owns",
         "mkdir -m 755 $WORK/ubin; cp $BIN/vrk $LIB/marker.so $WORK/ubin; mv $WORK/ubin/marker.so \"$WORK/ubin/$NAME\"\n"
         "chown 65534:65534 $WORK/ubin; config KorvantaSSDFeaturesPath=",
         "$WORK/ubin/vrk", "Unable to load $WORK/ubin/$NAME. System error: folder $WORK/ubin is not owned by root\n"},
        {"in an install folder its group may write",
         "cp $LIB/marker.so \"$INSTALL$NAME\"; chmod 775 \"$INSTALL\"; config KorvantaSSDFeaturesPath=", "$BIN/vrk",
         "Unable to load $INSTALL$NAME. System error: folder " + installFolder + " is writable by group or others\n"},
        {"root's, in root's folders, a sticky folder above them",
         "mkdir -m 1777 $WORK/sticky; mkdir -m 755 $WORK/sticky/lib; cp $LIB/marker.so $WORK/sticky/lib/f.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/sticky/lib/f.so",
         "$BIN/vrk", ""},
        // The path is judged as named: a link that another user can change refuses it, whichever of
        // root's libraries it leads to.
        {"a link in another user's folder to root's library",
         "mkdir -m 1777 $WORK/sticky; mkdir -m 755 $WORK/sticky/lib; cp $LIB/marker.so $WORK/sticky/lib/f.so\n"
         "mkdir -m 755 $WORK/links; chown 65534:65534 $WORK/links; $USER_RUN ln -s $WORK/sticky/lib/f.so $WORK/links/f.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/links/f.so",
         "$BIN/vrk", "Unable to load $WORK/links/f.so. System error: folder $WORK/links is not owned by root\n"},
        {"another user's link in a sticky folder to root's library",
         "mkdir -m 1777 $WORK/sticky; mkdir -m 755 $WORK/sticky/lib; cp $LIB/marker.so $WORK/sticky/lib/f.so\n"
         "$USER_RUN ln -s $WORK/sticky/lib/f.so $WORK/sticky/f.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/sticky/f.so",
         "$BIN/vrk", "Unable to load $WORK/sticky/f.so. System error: link $WORK/sticky/f.so is not owned by root\n"},
        // The link is read once, at the check: what is opened is the file checked, whatever the link
        // names by the time the library is opened.
        {"root's link in a sticky folder to root's library: loaded by the path checked",
         "mkdir -m 1777 $WORK/sticky; mkdir -m 755 $WORK/sticky/lib; cp $LIB/marker.so $WORK/sticky/lib/f.so\n"
         "ln -s $WORK/sticky/lib/f.so $WORK/sticky/f.so\n"
         "config KorvantaSSDFeaturesPath=$WORK/sticky/f.so",
         "$BIN/vrk", ""},
    };
    for (const auto& c : cases) {
        // A marker from an accepted case would otherwise make the next refusal look like a load.
        fs::remove(work + "/marker");
        // Several cases create this folder with a plain mkdir, which fails if it exists, and a
        // link left in it would stand in the way of the next one. The other folders are made by
        // one case each.
        fs::remove_all(work + "/sticky");
        // VRK_MARKER tells the marker library where to write. The scenario stays empty because no
        // case gets as far as an exchange with the library.
        const Outcome result = run("USER_RUN='setpriv --reuid=65534 --regid=65534 --clear-groups'\n" + c.setup +
                                       "\nVRK_MARKER=\"$WORK/marker\" bash -c 'exec -a vrk \"$0\" show -ssd 0' \"" +
                                       c.program + "\" </dev/null 2>>\"$WORK/stderr\"",
                                   "");
        // An empty expected standard error is what marks a place as acceptable.
        const bool accepted = c.err.empty();
        // Both outcomes end with 1: no library found, and a library that opened but has no valid
        // version. The output and the marker below tell them apart.
        EXPECT_EQ(result.code, 1) << c.name;
        EXPECT_EQ(result.out, accepted ? "Error: Invalid ZELT Interface version.\n" : expand(failed)) << c.name;
        EXPECT_EQ(result.err, expand(c.err)) << c.name;
        // The marker names the path that was opened. For root's link $WORK/sticky/f.so it is
        // $WORK/sticky/lib/f.so, the file behind the link, which shows that the checked path was
        // used and not the configured one.
        EXPECT_EQ(readFile(work + "/marker"), accepted ? "loaded " + work + "/sticky/lib/f.so\n" : "") << c.name;
    }
}

// The load error belongs to the drive commands: whatever the library's state, the tool's own
// commands answer, and a candidate that does not open is reported on standard error.
TEST_F(Bridge, ToolAnswersWhateverTheLibrary) {
    fs::copy_file(VRK_BINARY, work + "/bin/vrk");
    // Kept in a folder of its own under the library's real name, because run() clears everything
    // but the two programs from bin. The case that needs it there copies it again for each
    // command.
    const std::string demo = work + "/demo/" + kLibraryName;
    fs::create_directories(work + "/demo");
    fs::copy_file(FEATURES_DEMO, demo);
    ::chmod(demo.c_str(), 0755);
    // A library with the wrong version opens without trouble, so it leaves standard error empty;
    // the text file cannot be opened at all and is reported there by the system's loader.
    const struct {
        std::string name;
        std::string setup;
        std::string err;
    } cases[] = {
        {"no library anywhere", "config KorvantaSSDFeaturesPath=", ""},
        {"the demo library beside the program",
         "cp \"$WORK/demo/$NAME\" \"$BIN/$NAME\"; config KorvantaSSDFeaturesPath=", ""},
        {"wrong version", "config KorvantaSSDFeaturesPath=$LIB/features_version_20000399.so", ""},
        {"not a library", "printf 'text' > $WORK/lib/text.so; config KorvantaSSDFeaturesPath=$WORK/lib/text.so",
         "Unable to load $WORK/lib/text.so. System error: $WORK/lib/text.so: file too short\n"},
    };
    for (const auto& c : cases) {
        for (const std::string& line : {std::string("show -system"), std::string("help")}) {
            // The parentheses start a subshell that `exec` then replaces with the program. `line`
            // stands unquoted in the script, so "show -system" arrives as two arguments.
            const Outcome result =
                run(c.setup + "\n(exec -a vrk \"$BIN/vrk\" " + line + " </dev/null 2>>\"$WORK/stderr\")", "");
            EXPECT_EQ(result.code, 0) << c.name << ": " << line;
            // Only the opening of the answer is compared, enough to show that the command ran and
            // did not print a load error in its place.
            EXPECT_EQ(result.out.rfind(line == "help" ? "Usage:  vrk " : "- System Configuration -\n", 0), 0u)
                << c.name << ": " << result.out;
            EXPECT_EQ(result.err, expand(c.err)) << c.name << ": " << line;
        }
    }
}

// The three properties are written even when a value is empty, in the order that the simulated
// library's replies use, since whole replies are compared as text. Values are inserted as they
// are, so they must hold no characters that XML would need escaped.
std::string statusObject(const std::string& category, const std::string& code, const std::string& message) {
    return "<Object category=\"status\"><Property name=\"Category\" value=\"" + category +
           "\"/><Property name=\"Code\" value=\"" + code + "\"/><Property name=\"Message\" value=\"" + message +
           "\"/></Object>";
}

// Puts the children under the usual root element. A case that wants another root, or broken XML,
// writes its reply itself.
std::string message(const std::string& children) { return kHead + "<Message>" + children + "</Message>"; }

// The two receive calls of a reply: the size asked for, then the copy.
std::string receiveLines(const std::string& reply) {
    // The size is counted in bytes. For a reply of 200 bytes the first call passes no buffer and
    // gets 8 with the size 200, the second passes a buffer of 200 and gets 0 with 200 again.
    const std::string size = std::to_string(reply.size());
    return "ReceiveXMLMessage 1 null 0 -> 8 " + size + "\nReceiveXMLMessage 1 buffer " + size + " -> 0 " + size + "\n";
}

// The code returned by the library is appended to this. The test also uses it as a prefix to
// recognise the cases in which no reply arrived.
const std::string kReceiveFailure =
    "result: 2 Out of Memory: ZELT Interface failure receiving XML Response. ZELT Interface error code = ";
// Expected where the exchange must leave the caller's status alone. The values differ from a
// success, 0 0, so a status that was wrongly filled in cannot pass for one that was not touched.
const std::string kUntouched = "status: 7 7 untouched\n";

// Whether a reply is a failure and which number the status gets are two separate results. "xyz",
// "0x" and 4294967296 all count as failures, yet the status shows 0 because none gives a number
// that fits; "0x00" and a missing Code are successes. The status is read from exactly one status
// object at the top of the reply: with two, or with one nested deeper, it stays untouched and no
// error is raised.
TEST_F(Bridge, ExchangeFaults) {
    const struct {
        std::string name;
        std::string reply; // what the library answers; "" = its own reply
        // The name of a fault for the simulated library to play when the reply is fetched; "" for
        // a normal fetch.
        std::string receive; // receive fault
        std::string result;
        std::string status;
        // 1 where the answer to the size question already ends the exchange, as with a negative
        // code or a size above the limit; otherwise 2, for the size and the copy.
        size_t receiveCalls;
    } cases[] = {
        {"own reply", "", "", "result: none\n", "status: 0 0 Completed successfully.\n", 2},
        {"failure with a message", message(statusObject("10", "5", "Busy")), "", "result: 3 Error: Busy\n",
         "status: 10 5 Busy\n", 2},
        {"failure without a message", message(statusObject("10", "5", "")), "",
         "result: 3 Error: Category = 10 Code = 5\n", "status: 10 5 \n", 2},
        {"hexadecimal code", message(statusObject("11", "0x5", "")), "", "result: 3 Error: Category = 11 Code = 0x5\n",
         "status: 11 5 \n", 2},
        {"code that reads as no number", message(statusObject("1", "xyz", "")), "",
         "result: 3 Error: Category = 1 Code = xyz\n", "status: 1 0 \n", 2},
        {"a bare hexadecimal prefix is no number", message(statusObject("0", "0x", "")), "",
         "result: 3 Error: Category = 0 Code = 0x\n", "status: 0 0 \n", 2},
        {"zero written in hexadecimal", message(statusObject("2", "0x00", "Zero")), "", "result: none\n",
         "status: 2 0 Zero\n", 2},
        {"code beyond 32 bits", message(statusObject("0", "4294967296", "Wide")), "", "result: 3 Error: Wide\n",
         "status: 0 0 Wide\n", 2},
        {"code 0 still fills the status", message(statusObject("4", "0", "Fine")), "", "result: none\n",
         "status: 4 0 Fine\n", 2},
        {"no Code property", message("<Object category=\"status\"><Property name=\"Message\" value=\"M\"/></Object>"),
         "", "result: none\n", "status: 0 0 M\n", 2},
        {"Code in other letters is not read",
         message("<Object category=\"status\"><Property name=\"code\" value=\"5\"/></Object>"), "", "result: none\n",
         "status: 0 0 \n", 2},
        {"two status objects", message(statusObject("10", "5", "A") + statusObject("10", "6", "B")), "",
         "result: none\n", kUntouched, 2},
        {"no status object", message("<Object category=\"Output\" name=\"KorvantaSSD\"/>"), "", "result: none\n",
         kUntouched, 2},
        {"status object nested in the output",
         message("<Object category=\"Output\" name=\"X\">" + statusObject("10", "0x5", "Busy") + "</Object>"), "",
         "result: none\n", kUntouched, 2},
        {"status category in other letters is not found",
         message("<Object category=\"Status\"><Property name=\"Code\" value=\"5\"/></Object>"), "", "result: none\n",
         kUntouched, 2},
        {"an Object root", kHead + statusObject("10", "5", "Root"), "", "result: 3 Error: Root\n",
         "status: 10 5 Root\n", 2},
        {"reply that does not parse", "<Message><Object category=\"status\">", "",
         "result: 3 Error: The ZELT Interface returned a reply that is not valid XML.\n", kUntouched, 2},
        {"0 at once", "", "zeroAtOnce", kReceiveFailure + "0\n", kUntouched, 1},
        {"8 twice", "", "eightTwice", kReceiveFailure + "8\n", kUntouched, 2},
        {"negative", "", "negative", kReceiveFailure + "-3\n", kUntouched, 1},
        {"above 1 GiB: nothing allocated, no second call", "", "oversized", kReceiveFailure + "8\n", kUntouched, 1},
        {"length beyond the buffer", "", "lengthBeyondBuffer", "result: none\n",
         "status: 0 0 Completed successfully.\n", 2},
    };
    for (const auto& c : cases) {
        // Collects the members for run(), which adds the braces. A case with just a fault gives
        // `"receive":"negative"`; the comma appears only when a reply stands before it.
        std::string scenario;
        if (!c.reply.empty()) scenario += "\"reply\":" + jsonString(c.reply);
        if (!c.receive.empty())
            scenario += (scenario.empty() ? "" : ",") + std::string("\"receive\":") + jsonString(c.receive);
        const Outcome result = run(
            "config KorvantaSSDFeaturesPath=$LIB/features_scenario.so\nprobe send KorvantaSSD GetProperties", scenario);
        EXPECT_EQ(result.code, 0) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
        std::istringstream lines(result.out);
        std::string load, outcome, status, reply;
        std::getline(lines, load);
        std::getline(lines, outcome);
        std::getline(lines, status);
        // The first three lines have one value each, but a reply may run over several lines. With
        // a zero byte as delimiter this reads the rest of the output, including the final line
        // break, in one piece.
        std::getline(lines, reply, '\0');
        EXPECT_EQ(load, "load: none") << c.name;
        // getline has dropped the line break that the table's texts carry, so it is put back for
        // the comparison.
        EXPECT_EQ(outcome + "\n", c.result) << c.name;
        EXPECT_EQ(status + "\n", c.status) << c.name;
        // The reply text is whatever was received, even when it is refused.
        const bool received = c.result.rfind(kReceiveFailure, 0) != 0;
        // A reply given by the case must come back byte for byte, even the one that is not valid
        // XML. The library's own reply is checked by its start, one value and its end. After a
        // failed fetch the caller's text must be as it was before.
        if (!c.reply.empty()) {
            EXPECT_EQ(reply, "reply: " + c.reply + "\n") << c.name;
        } else if (received) {
            EXPECT_EQ(reply.rfind("reply: " + kHead + "<Message>", 0), 0u) << c.name << reply;
            // A value from inside the reply, so that a proper start and end with the data missing
            // between them would not pass.
            EXPECT_NE(reply.find("value=\"NVMESERIAL0001-2\"/>"), std::string::npos) << c.name;
            const std::string end = "</Object></Message>\n";
            // The end matters most in the case where the library reports a length beyond the
            // buffer: bytes after the closing tags would show here. The size is compared first
            // because the subtraction would wrap around on a shorter reply.
            EXPECT_TRUE(reply.size() > end.size() && reply.compare(reply.size() - end.size(), end.size(), end) == 0)
                << c.name;
        } else {
            EXPECT_EQ(reply, "reply: untouched\n") << c.name;
        }
        // Counts the calls by name in the journal, where each call has a line of its own. The
        // number shows, for example, that an oversized length was not followed by a request for
        // the copy.
        size_t calls = 0;
        for (size_t at = result.journal.find("ReceiveXMLMessage"); at != std::string::npos;
             at = result.journal.find("ReceiveXMLMessage", at + 1)) {
            ++calls;
        }
        EXPECT_EQ(calls, c.receiveCalls) << c.name << "\n" << result.journal;
    }
}

// Follows a request from the probe's arguments to the exact XML that the library receives, and the
// reply back to the caller. Drive 2 is in the default inventory and drive 9 is not, so the same
// request once succeeds and once returns the library's own "No drive selected." with category 10
// and code 5.
TEST_F(Bridge, RequestTextAndSelection) {
    const struct {
        std::string body;
        std::string out;
        std::string journal; // the exchange's lines
    } cases[] = {
        // No library: the exchange reports it, the load error stays the not-found one.
        {"config KorvantaSSDFeaturesPath=\nprobe send KorvantaSSD GetProperties",
         kNotFound + "result: 1 Error: ZELT Interface not loaded\n" + kUntouched + "reply: untouched\n", ""},
        {"config KorvantaSSDFeaturesPath=$LIB/features_scenario.so\nprobe send Timestamp SetProperty 9",
         "load: none\nresult: 3 Error: No drive selected.\nstatus: 10 5 No drive selected.\nreply: " +
             message(statusObject("10", "5", "No drive selected.")) + "\n",
         "SendXMLMessage 1 " + kHead +
             "<Object name=\"Timestamp\" type=\"SetProperty\"><List name=\"Devices\"><Object name=\"Device\">"
             "<Property category=\"attribute\" name=\"Index\" type=\"string\" value=\"9\"/></Object></List></Object>\n" +
             receiveLines(message(statusObject("10", "5", "No drive selected.")))},
        {"config KorvantaSSDFeaturesPath=$LIB/features_scenario.so\nprobe send Timestamp SetProperty 2",
         "load: none\nresult: none\nstatus: 0 0 Completed successfully.\nreply: " +
             message(statusObject("0", "0", "Completed successfully.")) + "\n",
         "SendXMLMessage 1 " + kHead +
             "<Object name=\"Timestamp\" type=\"SetProperty\"><List name=\"Devices\"><Object name=\"Device\">"
             "<Property category=\"attribute\" name=\"Index\" type=\"string\" value=\"2\"/></Object></List></Object>\n" +
             receiveLines(message(statusObject("0", "0", "Completed successfully.")))},
    };
    // The scenario is empty here, so the library answers from its default inventory.
    for (const auto& c : cases) {
        const Outcome result = run(c.body, "");
        EXPECT_EQ(result.out, expand(c.out)) << c.body;
        EXPECT_EQ(result.err, "") << c.body;
        const std::string journal = result.journal;
        // Cuts the exchange out of the journal, from the request up to the closing Unload, so that
        // the startup calls need not be repeated in the table. Without a library there is no
        // request, and the test for npos below keeps substr from throwing on that position.
        const size_t from = journal.find("SendXMLMessage");
        const size_t to = journal.find("Unload");
        EXPECT_EQ(from == std::string::npos ? "" : journal.substr(from, to - from), c.journal) << c.body;
    }

    // Another inventory from the scenario: its drives answer, typed by the catalogue where it knows the key.
    const Outcome other =
        run("config KorvantaSSDFeaturesPath=$LIB/features_scenario.so\nprobe send KorvantaSSD GetProperties 5",
            "\"drives\":[{\"Index\":\"5\",\"SerialNumber\":\"OTHER01\",\"Colour\":\"blue\"}]");
    // The scenario gives its values as strings, yet Index comes back as sint32 with size 4, since
    // the catalogue knows that key. For strings the size is the length plus one: "OTHER01" has 7
    // characters and size 8, "blue" has 4 and size 5. Colour is unknown to the catalogue, so it is
    // a string and its name serves as the display name.
    EXPECT_EQ(
        other.out,
        "load: none\nresult: none\nstatus: 0 0 Completed successfully.\nreply: " +
            message(
                statusObject("0", "0", "Completed successfully.") +
                "<Object category=\"Output\" name=\"KorvantaSSD\"><Object category=\"attributeList\" key=\"Drive 5\">"
                "<Property category=\"attribute\" displayName=\"Index\" name=\"Index\" size=\"4\" type=\"sint32\" "
                "value=\"5\"/><Property category=\"attribute\" displayName=\"Serial Number\" name=\"SerialNumber\" "
                "size=\"8\" type=\"string\" value=\"OTHER01\"/><Property category=\"attribute\" "
                "displayName=\"Colour\" name=\"Colour\" size=\"5\" type=\"string\" value=\"blue\"/></Object></Object>") +
            "\n");
    EXPECT_EQ(other.err, "");
}

} // namespace
