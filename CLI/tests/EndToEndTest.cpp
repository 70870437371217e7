// The program's command lines end to end (the fixture: CLI/tests/EndToEnd.h).
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "CLI/tests/EndToEnd.h"

namespace {

const std::string kVersionText =
    "- Version Information -\n"
    "Name: vrk\n"
    "Version: " VRK_TOOL_VERSION "\n"
    "Description: Command-line tool for managing Korvanta NVMe and SATA SSDs on VMware ESXi.\n\n";

const std::string kDefaultSystemText = "- System Configuration -\n"
                                       "EnableLog: false\n"
                                       "EnableLSIAdapter: false\n"
                                       "LogFile: /var/log/KorvantaSSDZELT.log\n"
                                       "AdditionalFWModDir: \n"
                                       "KorvantaSSDFeaturesPath: \n\n";

// Standard input is not a terminal here, so the help text is not wrapped.
const std::string kHelpListing =
    "Usage:  vrk <verb>[<options>][<targets>][<properties>]\n\n"
    "Commands: \n"
    "SetSystem:\n"
    "    set [-help|-h] [-output|-o (text|nvmxml|json)] -system [EnableLog = (true|false)] "
    "[EnableLSIAdapter = (true|false)] [LogFile = (path)] [AdditionalFWModDir = (path)] "
    "[KorvantaSSDFeaturesPath = (path)]\n"
    "ShowSystem:\n"
    "    show [-display|-d (Property1,...)] [-help|-h] [-output|-o (text|nvmxml|json)] -system\n"
    "Version:\n"
    "    version [-all|-a] [-display|-d (Property1,...)] [-help|-h] [-output|-o (text|nvmxml|json)]\n";

TEST_F(EndToEnd, CommandLines) {
    const struct {
        std::string line;
        int code;
        std::string out;
    } cases[] = {
        {"vrk version", 0, kVersionText},
        {"vrk -help", 201, "Syntax Error: Invalid command. Error at or around '-help'.\n"},
        {"vrk show -system -display LogFile", 201,
         "Syntax Error: Invalid command. Error at or around '-display'.\nDid you mean: \n"
         "show [-display|-d (Property1,...)] [-help|-h] [-output|-o (text|nvmxml|json)] -system\n"},
        {"vrk set -system", 8, "Error: No property specified.\n"},
        {"vrk VERSION -display name,bogus", 0,
         "- Version Information -\nName: vrk\nbogus: Property does not exist.\n\n"},
        {"vrk show -system", 0, kDefaultSystemText},
        {"vrk show -display logfile,Nothing -system", 0,
         "- System Configuration -\nLogFile: /var/log/KorvantaSSDZELT.log\nNothing: Property does not exist.\n\n"},
        {"vrk set -system EnableLog=maybe", 8, "Error: Must specify true or false for the given property: EnableLog\n"},
        // Refused like the other switch, and the file keeps what it held.
        {"vrk set -system EnableLSIAdapter=true >/dev/null; vrk set -system EnableLSIAdapter=yes; code=$?\n"
         "vrk show -display EnableLSIAdapter -system; exit $code",
         8,
         "Error: Must specify true or false for the given property: EnableLSIAdapter\n"
         "- System Configuration -\nEnableLSIAdapter: true\n\n"},
        {"vrk set -system LogFile=/tmp/x.log EnableLSIAdapter=TRUE", 0, "Set EnableLSIAdapter, LogFile successful.\n"},
        {"vrk version -output json", 0,
         "{\n\t\"Version Information\":\n\t{\n\t\t\"Name\":\"vrk\",\n\t\t\"Version\":\"" VRK_TOOL_VERSION
         "\",\n\t\t\"Description\":\"Command-line tool for managing Korvanta NVMe and SATA SSDs on VMware "
         "ESXi.\"\n\t}\n}\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.line);
        EXPECT_EQ(run.code, c.code) << c.line;
        EXPECT_EQ(run.out, c.out) << c.line;
    }
}

// The listing holds every registered command in name order; the system and version commands
// among them.
TEST_F(EndToEnd, HelpListing) {
    const Outcome bare = script("vrk");
    const Outcome help = script("vrk help");
    EXPECT_EQ(bare.code, 0);
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(bare.out, help.out);
    EXPECT_EQ(help.out.rfind("Usage:  vrk <verb>[<options>][<targets>][<properties>]\n\nCommands: \n", 0), 0u)
        << help.out;
    std::istringstream expected(kHelpListing.substr(kHelpListing.find("Commands: \n") + 11));
    size_t last = 0;
    for (std::string name, usage; std::getline(expected, name) && std::getline(expected, usage);) {
        const size_t at = help.out.find(name + "\n" + usage + "\n");
        EXPECT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
}

TEST_F(EndToEnd, SetSystemRoundTrip) {
    const Outcome run = script("vrk set -system LogFile=/tmp/vrk.log AdditionalFWModDir=/fw >/dev/null || exit 1\n"
                               "vrk show -system");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "- System Configuration -\nEnableLog: false\nEnableLSIAdapter: false\nLogFile: /tmp/vrk.log\n"
                       "AdditionalFWModDir: /fw\nKorvantaSSDFeaturesPath: \n\n");
}

// Each run reads the file it changes: two runs one after the other keep both changes (a run that
// started from the defaults would lose the first).
TEST_F(EndToEnd, SetSystemRunsOneAfterAnotherKeepBothChanges) {
    const Outcome run = script("vrk set -system EnableLSIAdapter=true >/dev/null || exit 1\n"
                               "vrk set -system AdditionalFWModDir=/fw >/dev/null || exit 1\n"
                               "vrk show -system");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "- System Configuration -\nEnableLog: false\nEnableLSIAdapter: true\n"
                       "LogFile: /var/log/KorvantaSSDZELT.log\nAdditionalFWModDir: /fw\nKorvantaSSDFeaturesPath: \n\n");
}

TEST_F(EndToEnd, SetSystemRefusals) {
    // Even root cannot write there.
    const std::string readOnlyInstall =
        "mount --bind \"$INSTALL\" \"$INSTALL\" && mount -o remount,ro,bind \"$INSTALL\"";
    const struct {
        const char* name;
        std::string body;
        int code;
        std::string out;
    } cases[] = {
        {"log file behind a link",
         "ln -s /tmp/target.log \"${INSTALL}link.log\"\nvrk set -system LogFile=\"${INSTALL}link.log\"", 11,
         "Error: Debug LogFile given is a symlink. Please resolve by deleting or removing symlink: " + kInstall +
             "link.log\n"},
        {"configuration not writable",
         "vrk version >/dev/null; " + readOnlyInstall + "\nvrk set -system EnableLog=false", 5,
         "Error: Failed to write configuration file: " + kConfig + ": its folder is read-only\n"},
        {"defaults not writable", readOnlyInstall + "\nvrk version", 4,
         "Error: Unable to lock configuration file: " + kConfig + ".lock: Read-only file system\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.body);
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

TEST_F(EndToEnd, VersionShowsTheLicenceOnRequest) {
    for (const char* line : {"vrk version -all", "vrk version -display License"}) {
        const Outcome run = script(line);
        EXPECT_EQ(run.code, 0) << line;
        EXPECT_NE(run.out.find("License: KORVANTA SSD COMMAND-LINE TOOL (vrk) END-USER LICENSE AGREEMENT"),
                  std::string::npos)
            << line;
    }
}

TEST_F(EndToEnd, NonRootIsRefused) {
    const Outcome run = script(
        "setpriv --reuid=65534 --regid=65534 --clear-groups bash -c 'exec -a vrk \"$0\" show -system' \"$VRK\"; echo \"code=$?\"; ls \"$INSTALL\"");
    // 287 as the process exit code; the shell sees its low eight bits. Nothing is written.
    EXPECT_EQ(run.out, "vrk Requires admin privileges.\ncode=31\n");
}

TEST_F(EndToEnd, ConfigurationFileStates) {
    const struct {
        const char* name;
        std::string setup;
        int code;
        std::string out;
    } cases[] = {
        {"missing", "", 0, kDefaultSystemText},
        {"empty", ": > \"$CONFIG\"", 0, kDefaultSystemText},
        {"corrupted", "printf '<Object><Prop' > \"$CONFIG\"", 4,
         "Error: Invalid or corrupted configuration file. Please fix or delete: " + kConfig + "\n"},
        {"symlink", "ln -s /tmp/elsewhere.xml \"$CONFIG\"", 11,
         "Error: Configuration file is a symlink. Please resolve by deleting or removing symlink: " + kConfig + "\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.setup + "\nvrk show -system");
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
    // A missing file is written with the defaults and parses back.
    const Outcome written = script("vrk version >/dev/null; head -c 60 \"$CONFIG\"");
    EXPECT_EQ(written.out, "<?xml version=\"1.0\" encoding=\"utf-8\"?><Object category=\"conf");
}

// The file names what root loads and where it writes: a new file is 0644 whatever the umask, and a
// rewrite keeps the mode without ever opening it to group or others.
TEST_F(EndToEnd, ConfigurationFileModes) {
    const struct {
        const char* name;
        std::string setup;
        std::string mode; // and owner, after `vrk set -system`
    } cases[] = {
        {"first run under umask 000", "umask 000", "644 root"},
        {"first run under umask 077", "umask 077", "644 root"},
        {"600 stays", "vrk version >/dev/null; chmod 600 \"$CONFIG\"; umask 000", "600 root"},
        {"640 stays", "vrk version >/dev/null; chmod 640 \"$CONFIG\"; umask 000", "640 root"},
        {"an empty file open to all, another user's, is replaced closed",
         ": > \"$CONFIG\"; chmod 666 \"$CONFIG\"; chown 65534 \"$CONFIG\"", "644 root"},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.setup + "\nvrk set -system EnableLog=false >/dev/null || exit 1\n"
                                             "stat -c '%a %U' \"$CONFIG\"; ls -A \"$INSTALL\"");
        EXPECT_EQ(run.code, 0) << c.name;
        EXPECT_EQ(run.out, c.mode + "\nvrk_config.xml\nvrk_config.xml.lock\n") << c.name;
    }
}

// First runs at once all write the defaults, each through a temporary of its own: every run
// succeeds, the file is whole (what one run alone writes) and no temporary is left.
TEST_F(EndToEnd, FirstRunsAtOnceAllSucceed) {
    const Outcome run = script("for round in $(seq 8); do rm -f \"$CONFIG\"\n"
                               "  for i in $(seq 32); do (vrk version >/dev/null || echo \"exit $?\") & done; wait\n"
                               "  cp \"$CONFIG\" \"raced.$round\"\n"
                               "done\n"
                               "ls -A \"$INSTALL\"; rm \"$CONFIG\"; vrk version >/dev/null || exit 1\n"
                               "for file in raced.*; do cmp -s \"$file\" \"$CONFIG\" || echo \"$file differs\"; done\n"
                               "echo checked");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "vrk_config.xml\nvrk_config.xml.lock\nchecked\n");
}

// Settings changed at once by runs that also race first runs writing the defaults: each change reads
// the file under the lock it writes under, so none is lost.
TEST_F(EndToEnd, ChangesAtOnceAreAllKept) {
    const Outcome run = script("for round in $(seq 12); do rm -f \"$CONFIG\"\n"
                               "  for i in 1 2 3 4; do (vrk version >/dev/null || echo \"exit $?\") & done\n"
                               "  for setting in EnableLog=true EnableLSIAdapter=true LogFile=/tmp/p.log "
                               "AdditionalFWModDir=/fw; do\n"
                               "    (vrk set -system \"$setting\" >/dev/null || echo \"exit $?\") &\n"
                               "  done; wait\n"
                               "  vrk show -system > \"shown.$round\"\n"
                               "done\n"
                               "cat shown.* | sort | uniq -c | sed 's/^ *//'");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "12 \n12 - System Configuration -\n12 AdditionalFWModDir: /fw\n12 EnableLSIAdapter: true\n"
                       "12 EnableLog: true\n12 KorvantaSSDFeaturesPath: \n12 LogFile: /tmp/p.log\n");
}

// A refused configuration file ends the run before the line is parsed; its error is still in
// the form the line names, which a strict reader accepts, with the file's exit code.
TEST_F(EndToEnd, ConfigurationErrorIsInTheFormTheLineNames) {
    if (std::system("python3 -c 'import json, csv, xml.dom.minidom' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3 is not available";
    }
    const std::string corrupted = "printf '<Object><Prop' > \"$CONFIG\"";
    const std::string linked = "ln -s /tmp/elsewhere.xml \"$CONFIG\"";
    const struct {
        const char* name;
        std::string setup;
        std::string words;
        const char* form;
        int code;
        const char* message;
    } cases[] = {
        {"symlink, json", linked, "show -system -output json", "json", 11, "is a symlink"},
        {"symlink, nvmxml before the verb", linked, "-o=nvmxml show -system", "xml", 11, "is a symlink"},
        {"corrupted, esx", corrupted, "show -system -o ESX", "esx", 4, "Invalid or corrupted"},
        {"corrupted, csv", corrupted, "version -o csv", "csv", 4, "Invalid or corrupted"},
        {"corrupted, json on a line that does not parse", corrupted, "show -ssd -output json", "json", 4,
         "Invalid or corrupted"},
    };
    const std::string reader = "python3 -c 'import sys, json, csv, xml.dom.minidom\n"
                               "f, t = sys.argv[1], sys.stdin.read()\n"
                               "if f == \"json\": json.loads(t)\n"
                               "elif f == \"xml\": xml.dom.minidom.parseString(t)\n"
                               // an esxcli error is its one plain "ERROR: ..." line
                               "elif f == \"esx\": assert t.startswith(\"ERROR: \") and t.count(\"\\n\") == 1\n"
                               // name and value on each row, where the text form has one field
                               "else: rows = [r for r in csv.reader(t.splitlines(), strict=True) if r]; "
                               "assert rows and all(len(r) > 1 for r in rows)\n'";
    for (const auto& c : cases) {
        const Outcome run = script(c.setup + "\nvrk " + c.words + " > out; code=$?\n" + reader + " " + c.form +
                                   " < out || exit 98\n" + "cat out; exit $code");
        EXPECT_EQ(run.code, c.code) << c.name << "\n" << run.out << errors();
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << "\n" << run.out;
    }
}

TEST_F(EndToEnd, EnabledLogRecordsStartUpWithoutSecrets) {
    const Outcome run = script("vrk set -system EnableLog=true LogFile=\"$PWD/debug.log\" >/dev/null || exit 1\n"
                               "echo stale > \"$PWD/debug.log\"\n"
                               "vrk start -psidrevert TOPSECRET -ssd 1 >/dev/null\n"
                               "cat \"$PWD/debug.log\"");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.out.find("stale"), std::string::npos) << "the log is rewritten at each start";
    EXPECT_EQ(run.out.find("TOPSECRET"), std::string::npos);
    // Until a command names -ssd, the lexer takes "-ssd 1" for more of the secret's value.
    const std::regex record(
        R"(\d\d:\d\d:\d\d:\d{6} \[info\] main\(\d+\) main: Arguments: start -psidrevert \*\*\*\* (-ssd 1|\*\*\*\* \*\*\*\*))");
    EXPECT_TRUE(std::regex_search(run.out, record)) << run.out;
    EXPECT_NE(run.out.find("main: Tool Version: " VRK_TOOL_VERSION), std::string::npos) << run.out;
}

// Every spelling that puts a PSID on the line, or a misspelt name that begins like one, keeps it
// out of the log, whether the line parses or not.
TEST_F(EndToEnd, EnabledLogNeverRecordsAPsid) {
    const Outcome run =
        script("vrk set -system EnableLog=true LogFile=\"$PWD/debug.log\" >/dev/null || exit 1\n"
               "logged() { vrk \"$@\" >/dev/null; cat \"$PWD/debug.log\"; }\n" // each start rewrites the log
               "logged start -psidrevert '' TOPSECRET -ssd 1\n"
               "logged start -psidrevert ABCD ,TOPSECRET\n"
               "logged set -ssd 1 PSID= TOPSECRET\n"
               "logged set -ssd 1 psid '' = TOPSECRET\n"
               "logged start -psidrevert ABCD TOPSECRET\n"
               "logged start -PsidRevert=TOPSECRET\n"
               // misspelt names, which refuse the line
               "logged start -psid TOPSECRET -ssd 1\n"
               "logged start -psidrevrt TOPSECRET\n"
               "logged set -ssd 1 Psid2=TOPSECRET\n");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.out.find("TOPSECRET"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Arguments: set -ssd 1 PSID= ****"), std::string::npos) << run.out;
}

// A directory or a FIFO at the configuration path is refused with the file's error at once, and
// set -system refuses values that the file cannot carry.
TEST_F(EndToEnd, ConfigurationHardening) {
    const struct {
        const char* name;
        std::string body;
        int code;
        std::string out;
    } cases[] = {
        {"directory", "mkdir \"$CONFIG\"\nvrk show -system", 4,
         "Error: Invalid or corrupted configuration file. Please fix or delete: " + kConfig + "\n"},
        {"fifo", "mkfifo \"$CONFIG\"\ntimeout 10 bash -c 'exec -a vrk \"$0\" show -system </dev/null' \"$VRK\"", 4,
         "Error: Invalid or corrupted configuration file. Please fix or delete: " + kConfig + "\n"},
        {"raw NUL in the file",
         "printf '<Object><Property name=\"\\0EnableLog\" value=\"true\"/></Object>' > \"$CONFIG\"\n"
         "vrk show -system",
         4, "Error: Invalid or corrupted configuration file. Please fix or delete: " + kConfig + "\n"},
        {"control character in a value", "vrk set -system LogFile=$'a\\x01b'", 8,
         "Error: Invalid value for the given property: LogFile\n"},
        {"value not UTF-8", "vrk set -system LogFile=$'\\xff'", 8,
         "Error: Invalid value for the given property: LogFile\n"},
        {"value that looks like a verb",
         "vrk set -system AdditionalFWModDir=help EnableLog=false >/dev/null && vrk show -d AdditionalFWModDir -system",
         0, "- System Configuration -\nAdditionalFWModDir: help\n\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.body);
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

// Every registered command's help (the drive commands included as they register) and every
// command line these tests run, in every output form, through Python's json, xml.dom.minidom and
// csv readers.
TEST_F(EndToEnd, EveryFormIsReadByAStandardReader) {
    if (std::system("python3 -c 'import json, csv, xml.dom.minidom' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3 is not available";
    }
    // From the build, not __FILE__: a compiler cache may compile with relative source paths.
    const std::string checker = VRK_FORM_CHECKER;
    const Outcome run = script("vrk version >/dev/null\npython3 '" + checker +
                               "' \"$VRK\" vrk <<'LINES'\n"
                               "version\nversion -all\nversion -display Name,bogus\n"
                               "version $'\\xff\\x01'\nshow -system\nshow -system -display LogFile,Nothing\n"
                               "show -o nvmxml -d 1abc -system\nshow -d a:b:c -system\nshow -d 'a\"b,c<d' -system\n"
                               "set -system\nset -system EnableLog=maybe\nset -system LogFile=/tmp/x,y.log\n"
                               "bogus\nstart -psidrevert X -ssd 1\n"
                               "LINES");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("checked "), std::string::npos) << run.out;
}

// As another user, a lock held on every folder and file of the install that user can open (the
// install folder, the configuration file, the drives' state): root's first run on a fresh install,
// `set -system` and the drive-state requests neither wait nor fail, for they lock files of their own
// that only root can open.
TEST_F(EndToEnd, AnotherUsersLocksNeitherHangNorFailARun) {
    fs::copy_file(VRK_FEATURES_DEMO, bin + "/Korvanta.SSDFeatures.so.2.0.0");
    // Locks what it can open under /opt/korvanta, names it in spot/held, then sleeps until killed.
    const std::string hold =
        "hold() { rm -f spot/held; setpriv --reuid=65534 --regid=65534 --clear-groups bash -c '\n"
        "  held=; for f in $(find /opt/korvanta | sort); do\n"
        "    exec {fd}<\"$f\" && flock -n $fd && held=\"$held $f\"\n"
        "  done 2>/dev/null; echo $held > spot/held.new; mv spot/held.new spot/held; exec sleep 600' "
        "</dev/null >/dev/null 2>&1 & holder=$!\n"
        "  for i in $(seq 100); do [ -e spot/held ] && break; sleep 0.1; done; cat spot/held; }\n"
        "release() { kill $holder; wait $holder 2>/dev/null; }\n"
        "timed() { timeout 10 bash -c 'exec -a vrk \"$0\" \"$@\" </dev/null' \"$VRK\" \"$@\" >/dev/null; echo \"$* $?\"; }\n";
    const Outcome run = script("chmod 755 \"$(dirname \"$INSTALL\")\" \"$INSTALL\"; mkdir -m 777 spot\n" + hold +
                               "hold\n"
                               "timed version\n"
                               "timed create -ssd 0 -namespace Size=1024\n"
                               "release; hold\n"
                               "timed set -system EnableLog=false\n"
                               "timed create -ssd 0 -namespace Size=1024\n"
                               "timed show -ssd 0 -selftest\n"
                               "release\n"
                               "stat -c '%n %a %U' \"$INSTALL\"*.lock");
    const std::string install = kInstall.substr(0, kInstall.size() - 1);
    const std::string above = fs::path(install).parent_path().string();
    EXPECT_EQ(run.code, 0) << errors();
    EXPECT_EQ(run.out, above + " " + install +
                           "\n"
                           "version 0\n"
                           "create -ssd 0 -namespace Size=1024 0\n" +
                           above + " " + install + " " + kInstall + "simulated_drives.xml " + kConfig +
                           "\n"
                           "set -system EnableLog=false 0\n"
                           "create -ssd 0 -namespace Size=1024 0\n"
                           "show -ssd 0 -selftest 0\n" +
                           kInstall + "simulated_drives.xml.lock 600 root\n" + kInstall +
                           "vrk_config.xml.lock 600 root\n")
        << errors();
}

// What is planted at a lock file's path (another user's file, a link) is never used and never
// waited on: the run that needed the lock fails at once, saying which file to delete, and the link's
// target is left alone.
TEST_F(EndToEnd, APlantedLockFileIsNeitherUsedNorWaitedOn) {
    fs::copy_file(VRK_FEATURES_DEMO, bin + "/Korvanta.SSDFeatures.so.2.0.0");
    const std::string refusal = "it is not a lock file of root's (a regular file of root's, one link, mode 0600); "
                                "delete it";
    const struct {
        const char* name;
        std::string plant;
        std::string line;
        int code;
        std::string out;
    } cases[] = {
        {"another user's file, first run", ": > \"$CONFIG.lock\"; chown 65534 \"$CONFIG.lock\"", "version", 4,
         "Error: Unable to lock configuration file: " + kConfig + ".lock: " + refusal + "\n"},
        {"a link, set -system", "vrk version >/dev/null; ln -sf \"$PWD/target\" \"$CONFIG.lock\"",
         "set -system EnableLog=false", 5,
         "Error: Unable to lock configuration file: " + kConfig + ".lock: " + refusal + "\n"},
        {"a file open to others, set -system",
         "vrk version >/dev/null; : > \"$CONFIG.lock\"; chmod 644 \"$CONFIG.lock\"", "set -system EnableLog=false", 5,
         "Error: Unable to lock configuration file: " + kConfig + ".lock: " + refusal + "\n"},
        {"a link, drive state", "vrk version >/dev/null; ln -s \"$PWD/target\" \"${INSTALL}simulated_drives.xml.lock\"",
         "create -ssd 0 -namespace Size=1024", 3, "Error: Failed to write to file.\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script("chmod 755 \"$INSTALL\"; echo kept > target; " + c.plant +
                                   "\ntimeout 10 bash -c 'exec -a vrk \"$0\" \"$@\" </dev/null' \"$VRK\" " + c.line +
                                   "; code=$?; cat target; exit $code");
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_EQ(run.out, c.out + "kept\n") << c.name;
    }
}

// The debug log's path in a folder others may write (sticky, 1777): whatever is planted there that
// is no regular file of root's with one link is refused by every run, at once (a FIFO is never
// waited on), with the path and why, and nothing is written through it. The run goes on with the log
// off, one line on standard error saying so: the tool's own commands answer (version, help, a help
// page, `show -system`, and `set -system`, which mends it), a drive command ends with the refusal,
// and `set -system` refuses to name such a path.
TEST_F(EndToEnd, APlantedDebugLogIsRefusedAndNeverWritten) {
    const std::string as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const std::string log = work + "/shared/debug.log";
    const std::string fix = "\nPlease use show -system and set -system to correct log file path.\n";
    const struct {
        const char* name;
        std::string plant; // in the work folder; shared/ is 1777
        std::string path; // the LogFile
        int code;
        std::string why; // the refusal's last words; none for a link of root's
        std::string left; // what the script shows after the run
    } cases[] = {
        {"FIFO", as + "mkfifo -m 666 shared/debug.log", log, 4, "it is a FIFO", ""},
        {"folder", as + "mkdir shared/debug.log", log, 4, "it is a folder", ""},
        {"device", "mknod -m 666 shared/debug.log c 1 3", log, 4, "it is a device", ""},
        {"missing folder", "rmdir shared/missing", work + "/shared/missing/debug.log", 4, "its folder does not exist",
         ""},
        {"another user's file", as + "bash -c 'echo theirs > shared/debug.log; chmod 666 shared/debug.log'", log, 4,
         "it is not owned by root", "theirs\n666 nobody\n"},
        {"hard link", "echo secret > secret; ln secret shared/debug.log", log, 4,
         "it has more than one link (a hard link)", "secret\n644 root\n"},
        {"root's symbolic link", "echo secret > secret; ln -s ../secret shared/debug.log", log, 11, "",
         "secret\n644 root\n"},
        {"another user's symbolic link", "echo secret > secret; " + as + "ln -s ../secret shared/debug.log", log, 4,
         "link " + log + " is not owned by root", "secret\n644 root\n"},
    };
    for (const auto& c : cases) {
        const std::string first =
            c.code == 11 ? "Debug LogFile given is a symlink. Please resolve by deleting or removing symlink: " + c.path
                         : "Invalid debug log file given: " + c.path + ": " + c.why;
        const std::string message = "Error: " + first + (c.code == 11 ? "\n" : fix);
        const Outcome run = script(
            "rm -rf shared secret; mkdir -m 1777 shared shared/missing\n"
            "vrk set -system EnableLog=true LogFile='" +
            c.path + "' >/dev/null || exit 1\n" + c.plant + "\n" +
            "timed() { timeout 10 bash -c 'exec -a vrk \"$0\" \"$@\" </dev/null' \"$VRK\" \"$@\"; echo \"exit $?\"; }\n"
            "timed show -ssd 0\n"
            "for line in version help 'show -help -ssd'; do timed $line | tail -n 1; done\n"
            "timed show -display EnableLog -system\n"
            "timed set -system LogFile='" +
            c.path +
            "'\n"
            "timed set -system EnableLog=false\n"
            "timed version | tail -n 1\n"
            "[ -f secret ] && cat secret && stat -c '%a %U' secret\n"
            "[ -f shared/debug.log ] && [ ! -L shared/debug.log ] && [ ! -e secret ] && cat shared/debug.log && "
            "stat -c '%a %U' shared/debug.log\n"
            "true");
        EXPECT_EQ(run.code, 0) << c.name;
        const std::string code = "exit " + std::to_string(c.code) + "\n";
        EXPECT_EQ(run.out, message + code +
                               "exit 0\nexit 0\nexit 0\n- System Configuration -\nEnableLog: true\n\nexit 0\n" +
                               message + code + "Set EnableLog successful.\nexit 0\nexit 0\n" + c.left)
            << c.name << "\n"
            << errors();
        // Each run while the log was refused, and no other, says so once.
        std::string notices;
        for (int i = 0; i < 7; ++i) notices += "The debug log is off: " + first + "\n";
        EXPECT_EQ(errors(), notices) << c.name;
    }
}

// The tool's own files and the kernel's are never the debug log: `set -system` refuses each with its
// path and why and keeps nothing, and written into the configuration by hand each is refused by every
// run (a drive command ends with the refusal, `version` answers without the log) and left untouched:
// the configuration, the drive state beside it, a file whose write sets the host name, one that names
// the process, the program itself. The host name is the runs' own (a UTS namespace of their own).
TEST_F(EndToEnd, TheToolsOwnFilesAndTheKernelsAreNeverTheLog) {
    fs::copy_file(VRK_FEATURES_DEMO, bin + "/Korvanta.SSDFeatures.so.2.0.0");
    const std::string ownInstall = "it is in the tool's own folder " + kInstall;
    const std::string kernel = "it is on a file system of the kernel's own";
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {kConfig, ownInstall},
        {kInstall + "simulated_drives.xml", ownInstall},
        {"/proc/sys/kernel/hostname", kernel},
        {"/proc/self/comm", kernel},
        {bin + "/vrk", "it is in the tool's own folder " + bin + "/"},
    };
    for (const auto& c : cases) {
        const std::string refusal = "Error: Invalid debug log file given: " + c.path + ": " + c.why +
                                    "\nPlease use show -system and set -system to correct log file path.\n";
        const Outcome run = script(
            "vrk() { unshare -u bash -c 'exec -a vrk \"$0\" \"$@\" </dev/null' \"$VRK\" \"$@\"; }\n"
            "vrk create -ssd 0 -namespace Size=1024 >/dev/null || exit 1\n"
            "sums() { sha256sum \"$CONFIG\" \"${INSTALL}simulated_drives.xml\" \"$VRK\" | cut -d' ' -f1; "
            "unshare -u cat /proc/sys/kernel/hostname; }\n"
            "vrk set -system EnableLog=true LogFile='" +
            c.path +
            "'; echo \"exit $?\"\n"
            "vrk show -d EnableLog,LogFile -system\n"
            "printf '<Object category=\"configuration\" name=\"Configuration\"><Property name=\"EnableLog\" "
            "value=\"true\"/><Property name=\"LogFile\" value=\"%s\"/><Property name=\"KorvantaSSDFeaturesPath\" "
            "value=\"\"/></Object>\\n' '" +
            c.path +
            "' > \"$CONFIG\"\n"
            "before=$(sums)\n"
            "vrk show -ssd 0; echo \"exit $?\"\n"
            "vrk version >/dev/null; echo \"exit $?\"\n"
            "[ \"$(sums)\" = \"$before\" ] && echo untouched");
        EXPECT_EQ(run.code, 0) << c.path;
        EXPECT_EQ(run.out, refusal +
                               "exit 4\n- System Configuration -\nEnableLog: false\n"
                               "LogFile: /var/log/KorvantaSSDZELT.log\n\n" +
                               refusal + "exit 4\nexit 0\nuntouched\n")
            << c.path << "\n"
            << errors();
    }
}

// `set -system` judges the log as it will stand after the change, as a run judges it: the stored
// LogFile when EnableLog=true is set alone, a relative path, and a LogFile named while the log stays
// off; a refused change keeps nothing and makes nothing. A change that leaves the log alone is kept
// whatever the stored log.
TEST_F(EndToEnd, SetSystemTakesNoLogThatARunRefuses) {
    const std::string fix = "\nPlease use show -system and set -system to correct log file path.\n";
    const std::string fifo = work + "/log.fifo";
    const std::string stored =
        "rm -f log.fifo; vrk set -system LogFile=\"$PWD/log.fifo\" >/dev/null || exit 1; mkfifo log.fifo\n";
    const std::string relative =
        "printf '<Object category=\"configuration\" name=\"Configuration\"><Property name=\"EnableLog\" "
        "value=\"false\"/><Property name=\"LogFile\" value=\"rel.log\"/></Object>\\n' > \"$CONFIG\"\n";
    const struct {
        const char* name;
        std::string setup;
        std::string line;
        int code;
        std::string out;
    } cases[] = {
        {"EnableLog=true over a stored FIFO", stored, "EnableLog=true", 4,
         "Error: Invalid debug log file given: " + fifo + ": it is a FIFO" + fix},
        {"EnableLog=true over a stored relative path", relative, "EnableLog=true", 4,
         "Error: Invalid debug log file given: rel.log: the path is not absolute" + fix},
        {"a relative path", "", "EnableLog=true LogFile=rel.log", 4,
         "Error: Invalid debug log file given: rel.log: the path is not absolute" + fix},
        {"a relative path while the log stays off", "", "EnableLog=false LogFile=rel.log", 4,
         "Error: Invalid debug log file given: rel.log: the path is not absolute" + fix},
        {"EnableLog=false over a stored FIFO", stored, "EnableLog=false", 0, "Set EnableLog successful.\n"},
        {"another setting over a stored FIFO", stored, "EnableLSIAdapter=true", 0,
         "Set EnableLSIAdapter successful.\n"},
        {"an absolute path in root's folder", "", "EnableLog=true LogFile=\"$PWD/new.log\"", 0,
         "Set EnableLog, LogFile successful.\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = script(c.setup + "vrk show -system > before\nvrk set -system " + c.line +
                                   "; code=$?\nls rel.log \"$BIN/rel.log\" new.log 2>/dev/null\n"
                                   "vrk show -system > after; [ $code = 0 ] || cmp -s before after || echo changed\n"
                                   "exit $code");
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name << "\n" << errors();
    }
}

// A new debug log is root's alone (it holds drive data), whatever the umask.
TEST_F(EndToEnd, ANewDebugLogIsRootsAlone) {
    const Outcome run = script("vrk set -system EnableLog=true LogFile=\"$PWD/debug.log\" >/dev/null || exit 1\n"
                               "umask 000; vrk version >/dev/null || exit 1\n"
                               "stat -c '%a %U' debug.log; grep -c 'Tool Version' debug.log");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "600 root\n1\n");
}

// A log of root's that others may write keeps its mode but for group and other write, as every file
// root rewrites; one closed to them keeps its mode as it is.
TEST_F(EndToEnd, ARewrittenDebugLogIsNeverLeftWritableByOthers) {
    const Outcome run =
        script("vrk set -system EnableLog=true LogFile=\"$PWD/debug.log\" >/dev/null || exit 1\n"
               "for mode in 666 4777 640 644; do\n"
               "  rm -f debug.log; install -m $mode /dev/null debug.log; vrk version >/dev/null || exit 1\n"
               "  stat -c '%a %U' debug.log\n"
               "done");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "644 root\n755 root\n640 root\n644 root\n");
}

TEST_F(EndToEnd, LogFileBehindASymlinkIsNotWritten) {
    const Outcome run = script("vrk set -system EnableLog=true LogFile=\"$PWD/debug.log\" >/dev/null || exit 1\n"
                               "ln -s \"$PWD/target.log\" \"$PWD/debug.log\"\n"
                               "vrk version >/dev/null; ls \"$INSTALL\" .");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.find("target.log"), std::string::npos) << run.out;
}

} // namespace
