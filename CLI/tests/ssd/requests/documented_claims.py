"""What the documents claim about vrk's output and exit codes, and how each claim is checked
(read by check_forms.py --claims).

COMMENTS: an example's comment that says more than quoted output texts, "Error: ..." texts and
"exit code N" (which the checker matches itself) has an entry here, keyed by the example's words:
the comment as written, and a check of what the example prints (standard output and error), or
None where the comment only names the page or form shown. The checker refuses a comment that
differs from its entry, so a changed claim needs a new look here.

MESSAGES: every double-quoted text of README.md's prose and exit-code table, with the command
lines that print it and the exit code the shell sees. Each line runs in a fresh private install
whose configuration names the simulated features library; the setup before it may change that.
The setup sees $VRK (the binary), $CONFIG, $INSTALL, $T (an empty folder, mode 0755) and the
library builds $FEATURES_VERSION_20000399, $FEATURES_WITHOUT_LOAD, $DRIVE_LIBRARY, $SAMPLE_PLUGIN.
"<name>" and "..." in a message stand for any text.

ROWS: every row of README.md's exit-code table, keyed by its code cell: the meaning as written, and
command lines (as in MESSAGES) that end with that code, one for each case the row names that a
simulated install can show.

CLAIMS: what the prose states beyond quoted messages (counts, defaults, lists, code spans, the
prompt's rules, the output-forms table): a phrase of README.md, in which "{}" takes any text up to
what follows it and white space matches any white space, and a check of the texts the "{}" took:
check(values, run), where run(line, setup="", answer="") runs `vrk line` in a fresh install (the line
is a bash line: "a; vrk b" runs both in that install) and returns its output (standard output and
error) with .stdout, .code and .files (what it left in its folder). A phrase the README no longer has
fails, as does a check that does not hold. Most phrases are whole sentences with no "{}": any edit
of them fails, and their check (literal(...)) runs what they say.

UNCHECKED: the statements that no run can show (or that change this round and get their check with
the change), each as written with why. Every other statement of README.md that names a number, an
exit code, a message, a file or folder, a mode, an order or a count must be covered whole by CLAIMS
(or be only messages of MESSAGES with their codes): the checker names each that is not.

To add a statement to the README with its check: one entry in the table its kind belongs to.
docs/standins.md has its own tables in standins_claims.py; readme_mutations.py makes false edits of
both documents and shows that the check refuses each."""
import json
import os
import re


def has(*texts):
    return lambda out, run: all(text in out for text in texts)


def properties_per_drive(out):
    """{drive index: number of "Name : value" lines} of a text-form drive listing."""
    counts, drive = {}, None
    for line in out.splitlines():
        heading = re.match(r"- Drive (\d+) -$", line.strip())
        if heading:
            drive = int(heading.group(1))
            counts[drive] = 0
        elif drive is not None and " : " in line:
            counts[drive] += 1
    return counts


def json_list(out, run):
    listing = json.loads(out)
    return len(listing) > 50 and all("Verb" in command for command in listing.values())


def both_up_to_date(out, run):
    # An example that asks is checked answered y: both drives answer, and neither is updated.
    if "Proceed with the update? (Y|N):" not in out:
        return False
    answers = re.findall(r"- Drive (\d) -\s+SerialNumber : \S+\s+FirmwareUpdateStatus : (.*)", out)
    return answers == [("0", "The drive's firmware is up to date."), ("1", "The drive's firmware is up to date.")]


def selftest_in_progress(out, run):
    return "CurrentSelfTestOperation : Extended device self-test operation in progress" in out


# One entry per commented example, in the order of README.md.
COMMENTS = {
    "show -help -ssd -smart": ("the help page of `show -ssd -smart`", has("Name: SMART\n", "Synopsis:")),
    "show -output json -ssd": ("the drives, as JSON",
                               lambda out, run: set(json.loads(out)) == {"Drive 0", "Drive 1", "Drive 2"}),
    "help": ("every command: its name and synopsis (so does `vrk` alone)",
             lambda out, run: "SMART:\n    show " in out and run("") == out),
    "help Name=SMART": ("one command's page, by the name `vrk help` lists", has("Name: SMART\n", "Synopsis:")),
    "help -output json": ("the whole list, machine-readable", json_list),
    "show -ssd": ("every drive: 15 default properties for drives 0 and 1, 14 for drive 2",
                  lambda out, run: properties_per_drive(out) == {0: 15, 1: 15, 2: 14}),
    "show -all -ssd 1": ("every property of drive 1",
                         lambda out, run: list(properties_per_drive(out)) == [1] and
                         properties_per_drive(out)[1] > properties_per_drive(run("show -ssd 1"))[1]),
    "show -ssd 2 -smart": ("the SMART table (ID, Description, Normalized, ...)",
                           has("ID : ", "Description : ", "Normalized : ")),
    "show -ssd 0 -sensor": ("temperatures and health counters", has("Temperature : ", "PowerOnHours : ")),
    "show -ssd 0 -identify -nvmecontroller": ("Identify Controller", has("Structure : Identify Controller")),
    "show -ssd 2 -identify": ("the SATA drive's IDENTIFY DEVICE", has("- Drive 2 -", "Structure : IDENTIFY DEVICE")),
    "show -ssd 0 -namespace attached": ("the active namespace list", has("Structure : Active Namespace ID List")),
    "start -scan -ssd 0": ("the health scan", has("HealthScanStatus : ")),
    "show -ssd 0 -nvmelog list": ("the drive's NVMe log pages", has("Structure : Supported Log Pages")),
    "show -ssd 0 -nvmelog 2": ("the SMART / Health Information log", has("Structure : SMART / Health Information")),
    "show -ssd 0 -persistenteventlog": ("the persistent event log, decoded", has("TotalNumberOfEvents : ", "- Event 0 -")),
    "dump -nlog": ("nlog_<serial>.bin for every drive",
                   has("nlog_NVMESERIAL0001.bin", "nlog_NVMESERIAL0001-2.bin", "nlog_SATASERIAL01.bin")),
    "dump -destination gpl.bin -ssd 2 -gpl 0xEC": ("a SATA general purpose log page", has("gpl data to gpl.bin")),
    "dump -gpl 0xEC": ("the SATA drive's alone: \"gpl_SATASERIAL01.bin\"",
                       lambda out, run: "NVMESERIAL" not in out),
    "show -ssd 0 -PLPCheck Select=saved": ("a setting read from the saved set", has("PLPCheckInterval : ")),
    "set -ssd 0 -timestamp 0x18C1A2B3C4D": ("the drive's clock", has("Set Timestamp successful.")),
    "set -ssd 2 PhySpeed=6": ("a SATA drive's link speed", has("Set PhySpeed successful.")),
    "show -ssd 0 -getfeature 0x6 Select=saved": ("an NVMe feature", has("FeatureId : 0x6")),
    "load -ssd 1": ("asks; answered y: \"The drive's firmware is up to date.\" for drives 0 and 1", both_up_to_date),
    "show -ssd 0 -selftest": ("CurrentSelfTestOperation names the extended test in progress", selftest_in_progress),
}

CANCELLED = ("", "delete -ssd 0", 0)
NO_LIBRARY = "cp \"$VRK\" \"$T/vrk\"; VRK=$T/vrk; config KorvantaSSDFeaturesPath="
# vrk in a folder of its own (a debug log in $T is then outside the program's folder), with the sample plug-in.
PLUGINS = "$T/bin/plugins"
PLUGIN = ("mkdir -m 755 \"$T/bin\" \"%s\"; cp \"$VRK\" \"$T/bin/vrk\"; VRK=$T/bin/vrk\n"
          "install -m 644 \"$DRIVE_LIBRARY\" \"$T/bin/libvrk_devicemanager.so\"\n"
          "install -m 644 \"$SAMPLE_PLUGIN\" \"%s/libplugin_sample.so\"" % (PLUGINS, PLUGINS))
SYNTAX = ("", "show -ssd -smart -help", 201)
NOBODY = ("chmod 755 \"$T\"; cp \"$VRK\" \"$T/vrk\"; VRK=$T/vrk\n"
          "vrk() { setpriv --reuid=65534 --regid=65534 --clear-groups bash -c 'exec -a vrk \"$0\" \"$@\"' \"$VRK\" \"$@\"; }")

# A configuration that others may change names the code root loads: refused before anything loads.
GROUP_WRITABLE_CONFIG = ("chmod 664 \"$CONFIG\"", "show -system", 4)
FOREIGN_CONFIG = ("chown 65534 \"$CONFIG\"", "show -system", 4)
# A folder of its own, of a few blocks, filled to the last one.
FILL = ("mount -t tmpfs -o size=16k,mode=755 tmpfs \"$T\"; trap 'cd /; umount \"$T\"; rm -rf \"$T\"' EXIT; cd \"$T\"; "
        "cat /dev/zero > fill 2>/dev/null; true")
FULL_FOLDER = (FILL, "dump -destination \"$T/x.bin\" -ssd 0 -nvmelog 2", 5)

# The configuration's lock, made by a run that writes the file; another process holding it for the seconds.
LOCK = "$INSTALL/vrk_config.xml.lock"
MAKE_LOCK = "vrk set -system EnableLSIAdapter=false >/dev/null"
WAITING = "Waiting for the lock <lockfile>, which another run holds."


def holding_lock(seconds):
    return ("%s; flock \"%s\" sh -c ': > \"$1\"; sleep %d' held \"$T/held\" & "
            "while [ ! -e \"$T/held\" ]; do sleep 0.1; done" % (MAKE_LOCK, LOCK, seconds))


# A debug log in a folder anyone may write; what may not be the log there: (what is in its place, the reason).
LOG_SET = ("config KorvantaSSDFeaturesPath=\"$FEATURES\" EnableLog=true LogFile=\"$T/log/debug.log\"; "
           "mkdir -m 1777 \"$T/log\"; ")
LOG_REFUSED = [("mkfifo \"$T/log/debug.log\"", "it is a FIFO"), ("mkdir \"$T/log/debug.log\"", "it is a folder"),
               ("mknod \"$T/log/debug.log\" c 1 3", "it is a device"),
               ("touch \"$T/log/debug.log\"; chown 65534 \"$T/log/debug.log\"", "it is not owned by root"),
               ("touch \"$T/log/other\"; ln \"$T/log/other\" \"$T/log/debug.log\"", "more than one link"),
               ("rmdir \"$T/log\"", "its folder does not exist")]
LOG_LINK = "ln -s \"$T/elsewhere\" \"$T/log/debug.log\""
FOREIGN_LOG_LINK = LOG_LINK + "; chown -h 65534 \"$T/log/debug.log\""
FOREIGN_LINK_WHY = "link <path> is not owned by root"
INVALID_LOG = "Error: Invalid debug log file given: <path>: <why>"
LINKED_LOG = "Error: Debug LogFile given is a symlink. ..."
LOG_OFF = "The debug log is off: <refusal>"
# The configuration's folder read-only once the configuration and its lock are made: even root cannot write there.
READ_ONLY_INSTALL = "vrk set -system EnableLSIAdapter=false >/dev/null; mount -o remount,ro \"$MOUNT_POINT\""
READ_ONLY_CONFIG = "Failed to write configuration file: <path>: its folder is read-only"
LIBRARY_COPY = "mkdir -p \"$T/lib\"; cp \"$FEATURES\" \"$T/lib/Korvanta.SSDFeatures.so.2.0.0\"; "

# The debug log's path, judged whole: (what is made first, the library, LogFile, why it is refused, or None where
# the log is written: where it lands then). A place on /dev made by mistake is taken away by the line that runs it.
NOT_ABSOLUTE = "the path is not absolute"
KERNEL_OWN = "it is on a file system of the kernel's own"
IN_USE = "it is a program or library in use"
IN_T = "$T/lib/Korvanta.SSDFeatures.so.2.0.0"
LOG_PATHS = [
    ("", "$FEATURES", "vrk-debug.log", NOT_ABSOLUTE),
    ("mkdir -m 755 \"$T/d\"; ln -s d \"$T/l\"; chown -h 65534 \"$T/l\"", "$FEATURES", "$T/l/debug.log",
     "link $T/l is not owned by root"),
    ("mkdir -m 755 \"$T/u\" \"$T/u/d\"; chown 65534 \"$T/u\"", "$FEATURES", "$T/u/d/debug.log",
     "folder $T/u is not owned by root"),
    ("mkdir -m 775 \"$T/d\"", "$FEATURES", "$T/d/debug.log", "folder $T/d is writable by group or others"),
    ("mkdir -m 1777 \"$T/s\"; mkdir -m 755 \"$T/d\"; ln -s ../d \"$T/s/l\"; chown -h 65534 \"$T/s/l\"", "$FEATURES",
     "$T/s/l/debug.log", "link $T/s/l is not owned by root"),
    ("", "$FEATURES", "/proc/vrk-debug.log", KERNEL_OWN), ("", "$FEATURES", "/sys/vrk-debug.log", KERNEL_OWN),
    ("", "$FEATURES", "/dev/${T##*/}.log", KERNEL_OWN),
    ("", "$FEATURES", "${INSTALL}debug.log", "it is in the tool's own folder $INSTALL"),
    ("mkdir -m 755 \"$T/bin\"; cp \"$VRK\" \"$T/bin/vrk\"; VRK=$T/bin/vrk", "$FEATURES", "$T/bin/debug.log",
     "it is in the tool's own folder $T/bin/"),
    (LIBRARY_COPY, IN_T, IN_T, IN_USE),
    ("mkdir -m 755 \"$T/d\"; ln -s d \"$T/l\"", "$FEATURES", "$T/l/debug.log", None, "d/debug.log"),
    ("mkdir -m 1777 \"$T/s\"; mkdir -m 755 \"$T/d\"; ln -s ../d \"$T/s/l\"", "$FEATURES", "$T/s/l/debug.log", None,
     "d/debug.log"),
    ("mkdir -m 1777 \"$T/s\"", "$FEATURES", "$T/s/debug.log", None, "s/debug.log"),
]
LOG_PATH_LINE = ("show -ssd 0; echo rc=$?; cd \"$T\" && find . -name '*debug.log' -size +0; "
                 "[ ! -e \"/dev/${T##*/}.log\" ] || { rm -f \"/dev/${T##*/}.log\"; echo made; }; echo \"T=$T\"")

WAY_TURNED = "another user can change the way to it"
# (what is made in the working folder, the -destination, where the file lands or None where it is refused): a way
# is refused where a link or folder of another user's leads to what is not theirs, or a folder before the last may
# be written by others without the sticky bit; a way that is root's, or all theirs, is written.
DUMP_WAYS = [
    ("mkdir -m 755 d; ln -s d l; chown -h 65534 l", "l/x.bin", None),
    ("mkdir -m 755 u; chown 65534 u; mkdir -m 755 d; ln -s ../d u/l", "u/l/x.bin", None),
    ("mkdir -m 755 u u/d; chown 65534 u", "u/d/x.bin", None),
    ("mkdir -m 777 o; mkdir -m 755 o/d", "o/d/x.bin", None),
    ("mkdir -m 1777 s; mkdir -m 755 d; ln -s ../d s/l; chown -h 65534 s/l", "s/l/x.bin", None),
    ("mkdir -m 755 d; ln -s d l", "l/x.bin", "d/x.bin"),
    ("mkdir -m 1777 s; mkdir -m 755 d; ln -s ../d s/l", "s/l/x.bin", "d/x.bin"),
    ("mkdir -m 755 u u/d; chown 65534 u u/d", "u/d/x.bin", "u/d/x.bin"),
    ("mkdir -m 777 o", "o/x.bin", "o/x.bin"),
]


def log_setup(case):
    made, library, log = case[:3]
    return "%s%sconfig KorvantaSSDFeaturesPath=\"%s\" EnableLog=true LogFile=\"%s\"" % (
        made, "; " if made and not made.endswith("; ") else "", library, log)


# message: [(setup, command line, exit code as the shell sees it), ...]
MESSAGES = {
    "Cancelled": [CANCELLED],
    "Did you mean:": [SYNTAX],
    "No commands to display": [("", "help Name=Bogus", 0)],
    "Error: -ssd target not found.": [("", "start -secureerase", 8)],
    "Invalid value for sanitize operation type.": [("", "start -force -ssd 0 -sanitize", 8),
                                                   ("", "start -ssd 0 -sanitize <<< y", 8)],
    "Syntax Error: A value is required for the target '-ssd'.": [("", "show -ssd -selftest", 201)],
    "Error: No drive selected.": [("", "show -ssd 7 -smart", 3)],
    "Error: -destination can only be used when one -ssd is selected.": [
        ("", "dump -destination all.bin -nlog", 8),
        ("", "dump -destination all.bin -telemetrylog", 8),
        ("", "dump -destination all.bin -nvmelog 2", 8),
        ("", "dump -destination all.bin -identify", 8),
    ],
    "Failed to write data to <path>: <why>.": [("mkdir \"$T/folder\"", "dump -destination \"$T/folder\" -ssd 0 -nvmelog 2", 5),
                                               ("", "dump -destination \"$T/missing/x.bin\" -ssd 0 -nvmelog 2", 5)],
    "Must specify -destination with dump command": [("", "dump -ssd 0 -nvmelog 2", 8)],
    "Failed to find or load valid library: <file>": [(NO_LIBRARY, "show -ssd", 1)],
    "Error: Failed to find or load valid library: Korvanta.SSDFeatures.so.2.0.0": [(NO_LIBRARY, "show -ssd", 1)],
    "Invalid ZELT Interface version.": [("config KorvantaSSDFeaturesPath=$FEATURES_VERSION_20000399", "show -ssd", 1)],
    "Failed to load ZELT Interface functions.": [("config KorvantaSSDFeaturesPath=$FEATURES_WITHOUT_LOAD", "show -ssd", 1)],
    "Feature failed.": [(PLUGIN, "start -sampleecho Status=2", 2)],
    "Unsupported Operating System. ...": [("", "start -psidrevert X -ssd 1", 3)],
    "Invalid or corrupted configuration file. Please fix or delete: <path>": [
        ("printf '<Object><Prop' > \"$CONFIG\"", "show -system", 4)],
    "Configuration file is a symlink. ...": [("ln -sf /tmp/elsewhere.xml \"$CONFIG\"", "show -system", 11)],
    "Configuration file is writable by group or others. Please fix or delete: <path>": [GROUP_WRITABLE_CONFIG],
    "Configuration file is writable by group or others. ...": [GROUP_WRITABLE_CONFIG],
    "Configuration file is not owned by root. Please fix or delete: <path>": [FOREIGN_CONFIG],
    "Configuration file is not owned by root. ...": [FOREIGN_CONFIG],
    "Failed to write data to <path>: its folder is full.": [FULL_FOLDER],
    "Error: specify either -file or -individual properties value, not both.": [("", "set -ssd 0 -LatencyMonitor", 8)],
    "Error: ActiveBucketTimerThreshold mandatory value not specified.": [
        ("", "set -ssd 0 -LatencyMonitor ActiveThresholdA=1", 8)],
    "Error: Must specify one (and only one property) for set LED activity feature.": [("", "set -ssd 0 -led", 8)],
    "Error: specify either -ErrorInjectionEntries or -ErrorInjectionEntryFile, not both.": [
        ("", "set -ssd 0 -ErrorInjection", 8)],
    "Error: No property specified.": [("", "set -system", 8)],
    "Invalid slot selection.": [("", "load -firmwareactivate -ssd 0 FirmwareSlot=x", 7)],
    "Invalid action selection.": [("", "load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=x", 7)],
    "No property specified.": [("", "set -system", 8)],
    "Must specify true or false for the given property: EnableLog": [("", "set -system EnableLog=maybe", 8)],
    # 287, of which the shell sees the low eight bits.
    "vrk Requires admin privileges.": [(NOBODY, "show -system", 31)],
    "Syntax Error: Invalid command. Error at or around '<word>'.": [SYNTAX],
    WAITING: [(holding_lock(4), "set -system EnableLog=true", 0)],
    INVALID_LOG: [(LOG_SET + place, "show -ssd 0", 4) for place, _ in LOG_REFUSED],
    LOG_OFF: [(LOG_SET + LOG_REFUSED[0][0], "version", 0), (LOG_SET + LOG_LINK, "help", 0)],
    "The debug log is off: ...": [(LOG_SET + LOG_REFUSED[4][0], "show -system", 0)],
    FOREIGN_LINK_WHY: [(LOG_SET + FOREIGN_LOG_LINK, "show -ssd 0", 4)],
    READ_ONLY_CONFIG: [(READ_ONLY_INSTALL, "set -system EnableLog=false", 5)],
    "Error: " + READ_ONLY_CONFIG: [(READ_ONLY_INSTALL, "set -system EnableLSIAdapter=true", 5)],
    "vrk: plug-in <path> not loaded: <why>": [(PLUGIN + "\nchmod 666 \"%s/libplugin_sample.so\"" % PLUGINS, "help", 0)],
    WAY_TURNED: [(setup, "dump -destination %s -ssd 0 -nvmelog 2" % destination, 5)
                 for setup, destination, lands in DUMP_WAYS if lands is None],
    LINKED_LOG: [(LOG_SET + LOG_LINK, "show -ssd 0", 11)],
    "Unable to load <path>. System error: <why>": [
        (NO_LIBRARY + "\n" + LIBRARY_COPY + "chmod 664 \"$T/lib/Korvanta.SSDFeatures.so.2.0.0\"; "
         "config KorvantaSSDFeaturesPath=\"$T/lib/Korvanta.SSDFeatures.so.2.0.0\"", "show -ssd", 1)],
    "Error: Unable to lock configuration file: <path>: <why>": [
        (MAKE_LOCK + "; chmod 644 \"%s\"" % LOCK, "set -system EnableLog=true", 5)],
}

def status(number):
    """A plug-in command's status, as the line that runs it."""
    return (PLUGIN, "start -sampleecho Status=%d" % number)


# code cell: (meaning as written, [(setup, command line, exit code as the shell sees it), ...])
ROWS = {
    "0": ("success; also help pages, and a prompt whose answer does not start with `y` or `Y` (\"Cancelled\")",
          [("", "show -ssd", 0), ("", "show -help -ssd -smart", 0), ("", "delete -ssd 0 <<< n", 0)]),
    "1": ("the features library could not be loaded (\"Failed to find or load valid library: <file>\", \"Invalid ZELT "
          "Interface version.\", \"Failed to load ZELT Interface functions.\"); an unexpected error that ended the "
          "command; a line that matched more than one command; and every failure whose code is a multiple of 256",
          [(NO_LIBRARY, "show -ssd", 1), status(512) + (1,), status(256 * 3) + (1,)]),
    "2": ("out of memory; the features library's reply could not be received; a dump reply without its data; a "
          "plug-in command that failed (\"Feature failed.\") or whose result could not be written",
          # The sample's status is a 32-bit number: one beyond it fails, never wraps to 0.
          [status(2) + (2,), (PLUGIN, "start -sampleecho Status=4294967296", 2)]),
    "3": ("the features library or the drive refused the command, with its message (\"Error: No drive selected.\"); a "
          "reply that could not be read; a dump whose data the library or the drive did not deliver; a command this platform does not offer (`start "
          "-psidrevert`: \"Unsupported Operating System. ...\")",
          [("", "show -ssd 7 -smart", 3), ("", "delete -force -ssd 0 -namespace 7", 3),
           ("", "start -psidrevert X -ssd 1", 3)]),
    "4": ("the configuration file cannot be used (\"Invalid or corrupted configuration file. Please fix or delete: "
          "<path>\", \"Configuration file is writable by group or others. Please fix or delete: <path>\", "
          "\"Configuration file is not owned by root. Please fix or delete: <path>\"); the debug log file was refused "
          "(drive and plug-in commands)",
          [("printf '<Object><Prop' > \"$CONFIG\"", "show -system", 4), GROUP_WRITABLE_CONFIG, FOREIGN_CONFIG,
           (LOG_SET + LOG_REFUSED[0][0], "show -ssd 0", 4), (LOG_SET + LOG_REFUSED[4][0], "dump -ssd 0 -nlog", 4),
           (PLUGIN + "\n" + LOG_SET + LOG_REFUSED[0][0], "start -sampleecho Status=0", 4)]),
    "5": ("a file could not be written: a refused `-destination`, the configuration file (\"Failed to write "
          "configuration file: <path>: its folder is read-only\"), a dump's data file, whoever writes it (`vrk` or the "
          "features library)",
          [FULL_FOLDER, (FILL, "dump -ssd 0 -nlog", 5), (READ_ONLY_INSTALL, "set -system EnableLog=false", 5),
           ("mkfifo \"$T/fifo\"", "dump -destination \"$T/fifo\" -ssd 0 -nvmelog 2", 5),
           ("mount -o remount,ro \"$MOUNT_POINT\"", "set -system EnableLog=true", 5)]),
    "7": ("a value `vrk` checks itself is wrong (\"Invalid slot selection.\", \"Invalid action selection.\")",
          [("", "load -firmwareactivate -ssd 0 FirmwareSlot=x", 7)]),
    "8": ("an argument is missing or invalid (\"Must specify -destination with dump command\", \"No property "
          "specified.\", \"Must specify true or false for the given property: EnableLog\")",
          [("", "dump -ssd 0 -nvmelog 2", 8), ("", "start -force -ssd 0 -sanitize", 8)]),
    "11": ("the configuration file is a symbolic link; for drive and plug-in commands, the debug log file is a "
           "symbolic link of root's",
           [("ln -sf /tmp/elsewhere.xml \"$CONFIG\"", "show -system", 11), (LOG_SET + LOG_LINK, "show -ssd 0", 11),
            (PLUGIN + "\n" + LOG_SET + LOG_LINK, "start -sampleecho Status=0", 11)]),
    "201": ("syntax error: the line matches no command", [SYNTAX, ("", "show -output esx -ssd", 201)]),
    "287": ("not run as root (\"vrk Requires admin privileges.\"); the shell sees 287 modulo 256, 31",
            [(NOBODY, "show -system", 31)]),
    "other": ("a drive's own status code, passed on by the features library (the health scan's status code is the "
              "exit code of `start -scan`), or a plug-in command's status; the shell sees its low eight bits, so a "
              "status of 0x0102 shows as 2 and one of 0x0200 as 1",
              [status(300) + (44,), status(0x0102) + (2,), status(0x0200) + (1,)]),
}

NUMBERS = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7, "eight": 8, "nine": 9}


def number(word):
    return NUMBERS[word.lower()] if word.lower() in NUMBERS else int(word, 0)


def spans(text):
    return re.findall(r"`([^`]*)`", text)


def drives(run):
    return json.loads(run("show -output json -ssd").stdout)


def drives_described(values, run):
    count, first, second, *serials = values
    listing = drives(run)
    return (len(listing) == number(count) and [listing["Drive %d" % i].get("NamespaceId") for i in range(3)] ==
            [int(first), int(second), None] and [listing["Drive %d" % i]["SerialNumber"] for i in range(3)] == serials
            and "SATA" in listing["Drive 2"]["ModelNumber"] and "NVMe" in listing["Drive 0"]["ModelNumber"])


def selectors_choose(values, run):
    """Each selector names one drive, the serial number in another letter case than the drive's (and in
    upper case too); then the count."""
    *selectors, count = values
    chosen = [json.loads(run("show -output json -ssd " + selector).stdout) for selector in
              selectors + [selectors[1].upper()]]
    serial = list(chosen[1].values())[0]["SerialNumber"] if len(chosen[1]) == 1 else ""
    return (all(len(drive) == 1 for drive in chosen) and chosen[1] == chosen[-1] and serial != selectors[1] and
            serial.lower() == selectors[1].lower() and len(drives(run)) == number(count))


def drive_of(option):
    """The drive a dump option takes, and the line's words: the SATA log needs its address."""
    return (2, option + " 0xEC") if option == "-gpl" else (0, option)


def own_file_names(values, run):
    """`-option` `name_...` pairs (the first file written out) and the workload log's words and file."""
    listed, workload, workload_file = values
    words = spans(listed)
    pairs = list(zip(words[::2], words[1::2])) + [(workload, workload_file)]
    serials = [drive["SerialNumber"] for drive in drives(run).values()]
    for option, name in pairs:
        drive, line = drive_of(option)
        if run("dump -ssd %d %s" % (drive, line)).files != [name.replace("...", serials[drive] + ".bin")]:
            return False
    return True


WORKLOAD = "WorkloadLogTime=60 WorkloadLogInterval=5"


def dumps_without_ssd(values, run):
    every, count, one_drive = values
    options = spans(every.replace("the workload log", "`%s`" % WORKLOAD))
    serials = sorted(drive["SerialNumber"] for drive in drives(run).values())
    for option in options:
        for line in ("dump " + option, "dump -ssd " + option):
            files = run(line).files
            if len(files) != number(count) or sorted(re.sub(r"^[^_]*_|\.bin$", "", f) for f in files) != serials:
                return False
    gpl = run("dump -gpl 0xEC")
    return ("the workload log" in every and gpl.files == ["gpl_SATASERIAL01.bin"] and "NVME" not in gpl and
            all(run("dump " + option).code == 201 and run("dump -ssd 0 " + option).code == 0
                for option in spans(one_drive)))


DELETED = "FormatStatus : Completed"


def answers_go_on(values, run):
    return all(DELETED in out and "Cancelled" not in out and out.code == 0
               for out in (run("delete -ssd 0", answer=answer + "\n") for answer in values))


def answers_cancel(values, run):
    *answers, code = values
    outs = [run("delete -ssd 0", answer=answer + "\n") for answer in answers + [" y"]]
    outs += [run("delete -ssd 0"), run("delete -ssd 0 <&-")]
    return all(out.rstrip().endswith("Cancelled") and DELETED not in out and out.code == int(code) for out in outs)


def empty_line_asks_again(values, run):
    out = run("delete -ssd 0", answer="\ny\n")
    return out.count("Proceed with the delete? (Y|N):") == 2 and DELETED in out


# The commands that ask, as lines on the simulated drives.
ASKING = {"start -nvmeformat": "start -ssd 0 -nvmeformat", "start -secureerase": "start -ssd 2 -secureerase"}


def force_skips(values, run):
    forced, short, unforced = values
    return (all("(Y|N)" not in out and DELETED in out for out in (run(forced[4:]), run(short[4:]))) and
            run(ASKING[unforced].replace("start ", "start -force ", 1)).code == 201 and
            run("start -force -ssd 0 -nvmeformat").code == 0)


def also_ask(values, run):
    return all("(Y|N): Cancelled" in run(ASKING[command]) for command in values) and "(Y|N): Cancelled" in run("load -ssd 0")


def machine_forms_result_alone(values, run):
    refused = run("delete -output json -ssd 0")
    forced = run("delete -force -output nvmxml -ssd 0")
    return (json.loads(refused.stdout) == json.loads(values[0]) and "(Y|N)" in refused and
            forced.stdout.lstrip().startswith("<") and "Deleting" not in forced.stdout and "Deleting" in forced)


# The table's commands, as lines on the simulated drives.
CSV_COMMANDS = {"show -smart": "show -ssd 2 -smart", "show -identify": "show -ssd 0 -identify",
                "show -identify -nvmecontroller": "show -ssd 0 -identify -nvmecontroller",
                "show -identify -namespace": "show -ssd 0 -identify -namespace 1"}
OTHER_COMMANDS = ["help", "version", "show -ssd", "show -ssd 0 -sensor", "start -scan -ssd 0"]


def output_forms_table(values):
    forms, four, other = values[:4], values[4:8], values[8:]
    answers = []
    for commands, row in ((CSV_COMMANDS.values(), four), (OTHER_COMMANDS, other)):
        for line in commands:
            for form, cell in zip(forms, row):
                answers.append((line.replace(" ", " -output %s " % form, 1) if " " in line
                                else "%s -output %s" % (line, form), {"yes": 0, "no": 201}[cell]))
    return answers


def forms_as_tabled(values, run):
    return all(run(line).code == code for line, code in output_forms_table(values))


def esx_and_csv_refused(values, run):
    count, code = values
    return (number(count) == len(CSV_COMMANDS) and
            all(run(line).code == int(code) for line in ("show -output esx -ssd", "help -output esx",
                                                         "show -output esx -ssd 2 -smart", "show -output csv -ssd")))


def error_in_form(values, run):
    out = run("show -output json -ssd 7 -smart")
    stated = json.loads(values[0])
    return json.loads(out.stdout) == stated and stated["Error_Type"] == out.code


def text_is_default(values, run):
    return run("show -ssd 0 -sensor").stdout == run("show -output %s -ssd 0 -sensor" % values[0]).stdout


def shell_view(values, run):
    modulo, highest, multiple, ends = (int(value) for value in values)
    codes = {number: run(*reversed(status(number))).code for number in (300, multiple, 2 * multiple)}
    return (highest == modulo - 1 and codes[300] == 300 % modulo and codes[multiple] == ends and
            codes[2 * multiple] == ends and ends != 0)


def settings_and_defaults(values, run):
    """The count, the install folder and each setting with its default, from a missing and an empty file."""
    folder, count, listed = values
    settings, waiting = [], []
    for name, value in re.findall(r"`(\w+)`(?: \((?:default |both )?(`[^`]*`|empty)\))?", listed):
        waiting.append(name)
        if value:
            settings += [(name, "" if value == "empty" else value.strip("`")) for name in waiting]
            waiting = []
    shown = [[tuple(part.strip() for part in line.split(":", 1)) for line in out.stdout.splitlines() if ": " in line
              or line.endswith(":")] for out in (run("show -system", "rm \"$CONFIG\""), run("show -system", ": > \"$CONFIG\""))]
    return (not waiting and len(settings) == number(count) and folder == os.environ["INSTALL"] and
            shown == [settings, settings])


# The six synopses of the README: (help name, the part it shows as optional, the lines that leave out what is needed
# and what each answers).
SYNOPSES = [
    ("ATASecureErase", "[-ssd (Index|SerialNumber|PhysicalPath)]", [("start -secureerase", "Error: -ssd target not found.")]),
    ("Sanitize", "-sanitize [(block|crypto|overwrite|exit_failure)]",
     [("start -force -ssd 0 -sanitize", "Invalid value for sanitize operation type.")]),
    ("SetLatencyMonitor", "[ActiveBucketTimerThreshold = (16 bit hex)]",
     [("set -ssd 0 -LatencyMonitor", "Error: specify either -file or -individual properties value, not both."),
      ("set -ssd 0 -LatencyMonitor ActiveThresholdA=1 ActiveThresholdB=1",
       "Error: ActiveBucketTimerThreshold mandatory value not specified.")]),
    ("SetLED", "[IdleState = (on|off)] [DurationBase = (25|50)]",
     [("set -ssd 0 -led", "Error: Must specify one (and only one property) for set LED activity feature."),
      ("set -ssd 0 -led IdleState=on DurationBase=25",
       "Error: Must specify one (and only one property) for set LED activity feature.")]),
    ("SetErrorInjection", "[ErrorInjectionEntries = ((tilde separated entry list))] [File = (path to input file)]",
     [("set -ssd 0 -ErrorInjection", "Error: specify either -ErrorInjectionEntries or -ErrorInjectionEntryFile, not both."),
      ("set -ssd 0 -ErrorInjection ErrorInjectionEntries=1 File=x",
       "Error: specify either -ErrorInjectionEntries or -ErrorInjectionEntryFile, not both.")]),
    ("SetSystem", "-system [EnableLog = (true|false)]", [("set -system", "Error: No property specified.")]),
]
LATENCY_FIELDS = ["ActiveBucketTimerThreshold", "ActiveThresholdA", "ActiveThresholdB", "ActiveThresholdC",
                  "ActiveThresholdD", "ActiveLatencyConfiguration", "ActiveLatencyMinimumWindow",
                  "DebugLogTriggerEnable", "DiscardDebugLog", "LatencyMonitorFeatureEnable"]


def synopses_say_more(values, run):
    """Each synopsis shows the part as optional, each line that leaves it out answers its message with code 8,
    the sanitize's after its question; ten fields (or File= alone) are taken."""
    secure_erase, sanitize = values
    if [secure_erase, sanitize] != [SYNOPSES[0][1], SYNOPSES[1][1]]:
        return False
    for name, optional, lines in SYNOPSES:
        if optional not in run("help Name=" + name):
            return False
        for line, message in lines:
            out = run(line)
            if out.code != 8 or message not in out:
                return False
    asked = run("start -ssd 0 -sanitize", answer="y\n")
    fields = " ".join("%s=1" % field for field in LATENCY_FIELDS)
    return ("(Y|N):" in asked and asked.code == 8 and run("set -ssd 0 -LatencyMonitor " + fields).code == 0 and
            run("set -ssd 0 -LatencyMonitor " + fields + " File=x").code == 8 and
            run("set -ssd 0 -led IdleState=on").code == 0 and run("set -system EnableLog=false").code == 0 and
            run("help Name=Bogus").stdout.strip() == "No commands to display")


def nothing_changes(values, run):
    """An update without -source answers for both drives and leaves what the drives report as it was."""
    report = "show -ssd; vrk show -ssd 0 -nvmelog 3; vrk show -ssd 0 -identify -nvmecontroller"
    before = run(report).stdout
    after = run("load -force -ssd 1 >/dev/null; vrk " + report).stdout
    return before == after and "7.2.22" in before


def config_mode_fixed(values, run):
    """A new file has the stated mode under any umask; a rewrite of a 0600 file keeps it."""
    made = [run("show -system >/dev/null; stat -c %A \"$CONFIG\"", "rm \"$CONFIG\"; umask " + mask).stdout.split()
            for mask in ("000", "077")]
    kept = run("set -system EnableLog=false >/dev/null; stat -c %A \"$CONFIG\"", "chmod 600 \"$CONFIG\"; umask 000")
    return made == [[values[0]], [values[0]]] and kept.stdout.split() == ["-rw-------"]


# An image of the stand-in's form (magic, model and revision, blank-padded) for the NVMe drives.
NEW_FIRMWARE = "printf 'KVSIMFW1%-40s%-8sbody' 'Korvanta Simulated NVMe SSD' 7.2.98 > fw.bin"


SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))


def source_text(path):
    with open(os.path.join(SOURCE, path), encoding="utf-8") as text:
        return text.read()


def run_script(run, line, setup="", opt="mkdir -p /opt/korvanta"):
    """A shell line in which RUN is `scripts/run.sh --built` with the build of $VRK, run in a namespace of its own
    whose /opt is a tmpfs that OPT prepares (by default a machine with an install folder), in an empty folder."""
    build = os.path.dirname(os.path.dirname(os.environ["VRK"]))
    inner = ("set -u; T=$1; mount --make-rprivate / && mount -t tmpfs -o mode=755 tmpfs /opt || exit 99\n%s\n"
             "mkdir -p \"$T/here\" && cd \"$T/here\"\n%s\n%s\n"
             % (opt, setup, line.replace("RUN", "'%s/scripts/run.sh' --built '%s'" % (SOURCE, build))))
    return run("version >/dev/null; unshare -m bash \"$T/inner.sh\" \"$T\"",
               "cat > \"$T/inner.sh\" <<'INNER'\n%sINNER" % inner)


def run_sh(run, words, setup="", opt="mkdir -p /opt/korvanta"):
    return run_script(run, "RUN " + words, setup, opt)


def pattern_of(message):
    """A message as the checker matches it: "<name>" and "..." stand for any text."""
    return re.compile(".+?".join(re.escape(part) for part in re.split(r"<[^>]+>|\.\.\.", message)))


def lock_waited(run):
    """The lock file is root's, 0600, beside the file; a held lock is waited for with the line after 2 s and the
    change kept; after 30 s the run gives up and changes nothing."""
    made = run("version >/dev/null; stat -c %a:%U \"$CONFIG.lock\"", "umask 000; rm \"$CONFIG\"")
    waited = run("set -system EnableLog=true; echo; vrk show -system", holding_lock(4))
    early = run("set -system EnableLog=true", holding_lock(1))
    given_up = run("set -system EnableLog=true; echo \"rc=$? after $SECONDS\"; vrk show -system", holding_lock(34))
    after = re.search(r"rc=(\d+) after (\d+)", given_up.stdout)
    return (made.stdout.split() == ["600:root"] and "EnableLog: true" in waited.stdout and waited.code == 0 and
            pattern_of(WAITING).search(waited) is not None and "Waiting" not in early and
            after is not None and after.group(1) == "5" and 30 <= int(after.group(2)) <= 34 and
            "another run holds it" in given_up and "EnableLog: false" in given_up.stdout)


def log_rewritten(run):
    """A root's log is emptied and rewritten, keeping its mode but never group or other write; a new one is 0600
    under any umask."""
    kept = run("show -ssd 0 >/dev/null; grep -c OLDLINE \"$T/log/debug.log\"; stat -c %a \"$T/log/debug.log\"",
               LOG_SET + "echo OLDLINE > \"$T/log/debug.log\"; chmod 640 \"$T/log/debug.log\"")
    made = [run("show -ssd 0 >/dev/null; stat -c %A \"$T/log/debug.log\"", LOG_SET + "umask " + mask).stdout.split()
            for mask in ("000", "077")]
    opened = run("show -ssd 0 >/dev/null; stat -c %a \"$T/log/debug.log\"",
                 LOG_SET + "install -m 666 /dev/null \"$T/log/debug.log\"")
    return (kept.stdout.split() == ["0", "640"] and made == [["-rw-------"]] * 2 and
            opened.stdout.split() == ["644"] and
            int(run("show -ssd 0 >/dev/null; stat -c %s \"$T/log/debug.log\"", LOG_SET).stdout) > 0)


# With a refused log: the lines that answer (code 0), and those that end with the refusal, the drive and the plug-in
# commands, before anything of them runs (no dump is written).
LOG_OFF_ANSWERS = ["version", "help", "show -help -ssd -smart", "start -sampleecho -help", "show -system",
                   "set -system EnableLSIAdapter=true"]
LOG_OFF_REFUSED = ["show -ssd 0", "dump -ssd 0 -nlog", "start -sampleecho Status=0", "show -sample -ssd 0"]
# What is at the log's path, why it is refused ("" for root's link) and the code.
LOG_CASES = [(place, why, 4) for place, why in LOG_REFUSED] + [
    (LOG_LINK, "", 11), (FOREIGN_LOG_LINK, FOREIGN_LINK_WHY.replace("<path>", "$T/log/debug.log"), 4)]


def log_off_line(why):
    """A shell line that runs each line in one install, printing for each its code, whether standard error is the one
    notice of the refusal, and whether its output holds the refusal, then the dumps written."""
    first = ("Debug LogFile given is a symlink. Please resolve by deleting or removing symlink: $T/log/debug.log"
             if not why else "Invalid debug log file given: $T/log/debug.log: .*" + why)
    each = ("vrk %s >\"$T/out\" 2>\"$T/err\"; echo \"rc=$? notice=$(grep -c \"^The debug log is off: %s\" \"$T/err\")"
            "/$(wc -l < \"$T/err\") refusal=$(grep -c \"^Error: %s\" \"$T/out\")\"")
    return "; ".join(each % (line, first, first) for line in LOG_OFF_ANSWERS + LOG_OFF_REFUSED) + "; ls *.bin 2>/dev/null"


def log_refused(run):
    """Each refused log stays off with one notice on standard error of every run: the tool's own commands and help
    pages answer; every drive and plug-in command ends with the refusal (4, or 11 for root's link) and does
    nothing."""
    for place, why, code in LOG_CASES:
        out = run(log_off_line(why)[4:], PLUGIN + "\n" + LOG_SET + place)
        want = ["rc=0 notice=1/1 refusal=0"] * len(LOG_OFF_ANSWERS) + \
            ["rc=%d notice=1/1 refusal=1" % code] * len(LOG_OFF_REFUSED)
        if re.findall(r"rc=\d+ notice=\d+/\d+ refusal=\d+", out.stdout) != want or ".bin" in out.stdout:
            return False
    return True


def set_system_keeps_no_refused_log(run):
    """A set that names a refused LogFile, or turns the log on over a stored one, ends as a run would and keeps
    nothing; EnableLog=false, and a set that names neither, are kept over a refused log."""
    stored = "config KorvantaSSDFeaturesPath=\"$FEATURES\" EnableLog=false LogFile=\"$T/log/debug.log\"; mkdir -m 1777 \"$T/log\"; "
    fifo = "Error: Invalid debug log file given: %s: it is a FIFO"
    # (setup, the set's properties, its code, a line of its output, whether the configuration changed, the code of a
    # drive command after it)
    cases = [(stored + "mkfifo \"$T/log/debug.log\"", "EnableLog=true", 4, fifo % "$T/log/debug.log", "same", 0),
             ("mkfifo \"$T/f\"", "EnableLog=false LogFile=\"$T/f\"", 4, fifo % "$T/f", "same", 0),
             ("", "EnableLog=false LogFile=rel.log", 4,
              "Error: Invalid debug log file given: rel.log: the path is not absolute", "same", 0),
             ("ln -s x \"$T/l\"", "LogFile=\"$T/l\"", 11, "Error: Debug LogFile given is a symlink. Please resolve", "same", 0),
             (LOG_SET + LOG_REFUSED[0][0], "EnableLog=false", 0, "Set EnableLog successful.", "changed", 0),
             (LOG_SET + LOG_REFUSED[0][0], "EnableLSIAdapter=true", 0, "Set EnableLSIAdapter successful.", "changed", 4)]
    for setup, properties, code, text, config, then in cases:
        out = run("set -system %s >\"$T/out\"; echo \"rc=$?\"; grep -cF \"%s\" \"$T/out\"; cmp -s \"$CONFIG\" \"$T/before\" "
                  "&& echo same || echo changed; vrk show -ssd 0 >/dev/null 2>&1; echo \"then=$?\"" % (properties, text),
                  (setup + "; " if setup else "") + "cp \"$CONFIG\" \"$T/before\"")
        if out.stdout.split() != ["rc=%d" % code, "1", config, "then=%d" % then]:
            return False
    return True


def log_mended(run):
    """A refused log (4 for a FIFO, 11 for root's link) is mended by another LogFile or by EnableLog=false: the next
    drive command runs, without the notice."""
    for place, code in ((LOG_REFUSED[0][0], 4), (LOG_LINK, 11)):
        for mend in ("set -system LogFile=\"$T/good.log\"", "set -system EnableLog=false"):
            out = run("show -ssd 0 >/dev/null 2>&1; echo \"rc=$?\"; vrk %s >/dev/null 2>&1; vrk show -ssd 0 2>&1 >/dev/null; "
                      "echo \"rc=$?\"" % mend, LOG_SET + place)
            if out.stdout.split() != ["rc=%d" % code, "rc=0"]:
                return False
    return True


def config_read_only(run):
    """Where the install folder's file system is read-only, set -system says so with 5 and keeps nothing; mounted
    read-write again, the set is kept."""
    out = run("set -system EnableLog=true; echo \"rc=$?\"; mount -o remount,rw \"$MOUNT_POINT\"; vrk show -system; "
              "vrk set -system EnableLog=true >/dev/null; echo \"rc=$?\"", READ_ONLY_INSTALL)
    return ("Error: Failed to write configuration file: %svrk_config.xml: its folder is read-only" % os.environ["INSTALL"]
            in out and re.findall(r"rc=\d+", out.stdout) == ["rc=5", "rc=0"] and "EnableLog: false" in out.stdout)


def log_path_judged(run):
    """Each refused path names the path and why, with exit code 4, and nothing is written; each other is the log."""
    for case in LOG_PATHS:
        out = run(LOG_PATH_LINE, log_setup(case))
        t = out.stdout.split("T=")[-1].strip()
        after = out.stdout.split("rc=")[-1].split()
        if case[3] is not None:
            path = case[2].replace("${T##*/}", os.path.basename(t)).replace("${INSTALL}", os.environ["INSTALL"])
            text = "Error: Invalid debug log file given: %s: %s" % (path.replace("$T", t), case[3].replace("$T", t).replace(
                "$INSTALL", os.environ["INSTALL"]))
            if text not in out or after[:2] != ["4", "T=" + t]:
                return False
        elif after[:3] != ["0", "./" + case[4], "T=" + t]:
            return False
    return True


def library_rule(run):
    """The candidates in their order, and the rule: each refusal named with why, and the next candidate tried."""
    named = "$T/lib/Korvanta.SSDFeatures.so.2.0.0"
    alone = NO_LIBRARY + "\n" + LIBRARY_COPY + "config KorvantaSSDFeaturesPath=\"%s\"; " % named
    # Which candidate loads: a library of another interface version shows it was taken first.
    first = run("show -ssd", NO_LIBRARY + "\ncp \"$FEATURES\" \"$T/Korvanta.SSDFeatures.so.2.0.0\"; "
                "config KorvantaSSDFeaturesPath=\"$FEATURES_VERSION_20000399\"")
    beside = run("show -ssd", NO_LIBRARY + "\ncp \"$FEATURES_VERSION_20000399\" \"$T/Korvanta.SSDFeatures.so.2.0.0\"; "
                 "cp \"$FEATURES\" \"$INSTALL/Korvanta.SSDFeatures.so.2.0.0\"")
    installed = run("show -ssd", NO_LIBRARY + "\ncp \"$FEATURES\" \"$INSTALL/Korvanta.SSDFeatures.so.2.0.0\"")
    cases = [("chmod 664 \"%s\"" % named, "file is writable by group or others"),
             ("chown 65534 \"%s\"" % named, "file is not owned by root"),
             ("chmod 775 \"$T/lib\"", "folder $T/lib is writable by group or others"),
             ("chmod 1777 \"$T/lib\"", "folder $T/lib is writable by group or others"),
             ("chown 65534 \"$T/lib\"", "folder $T/lib is not owned by root"),
             ("chown 65534 \"$T\"", "folder $T is not owned by root")]
    for setup, why in cases:
        out = run("show -ssd; echo \"rc=$?\"; echo \"$T\"", alone + setup)
        t = out.stdout.split()[-1]
        if ("Unable to load %s. System error: %s" % (named.replace("$T", t), why.replace("$T", t)) not in out or
                "rc=1" not in out.stdout or "Failed to find or load valid library" not in out):
            return False
    # A root's sticky folder above the file's own may be open to all.
    sticky = run("show -ssd", NO_LIBRARY + "\nmkdir -m 1777 \"$T/s\"; mkdir -m 755 \"$T/s/lib\"; "
                 "cp \"$FEATURES\" \"$T/s/lib/x.so\"; config KorvantaSSDFeaturesPath=\"$T/s/lib/x.so\"")
    return (first.code == 1 and "Invalid ZELT Interface version." in first and beside.code == 1 and
            "Invalid ZELT Interface version." in beside and installed.code == 0 and sticky.code == 0 and
            run("show -ssd", alone).code == 0)


# The library's path as named, beside root's copy in $T/lib: (what is made, the path, why it is refused or None).
LIBRARY_NAME = "Korvanta.SSDFeatures.so.2.0.0"
LIBRARY_WAYS = [
    ("ln -s lib/%s \"$T/link.so\"; chown -h 65534 \"$T/link.so\"" % LIBRARY_NAME, "$T/link.so",
     "link $T/link.so is not owned by root"),
    ("mkdir -m 755 \"$T/u\"; ln -s ../lib/%s \"$T/u/link.so\"; chown 65534 \"$T/u\"" % LIBRARY_NAME, "$T/u/link.so",
     "folder $T/u is not owned by root"),
    ("mkdir -m 1777 \"$T/s\"; ln -s ../lib/%s \"$T/s/link.so\"; chown -h 65534 \"$T/s/link.so\"" % LIBRARY_NAME,
     "$T/s/link.so", "link $T/s/link.so is not owned by root"),
    ("mkdir -m 1777 \"$T/s\"; ln -s ../lib \"$T/s/l\"; chown -h 65534 \"$T/s/l\"", "$T/s/l/" + LIBRARY_NAME,
     "link $T/s/l is not owned by root"),
    ("ln -s lib/%s \"$T/link.so\"" % LIBRARY_NAME, "$T/link.so", None),
    ("ln -s lib \"$T/l\"", "$T/l/" + LIBRARY_NAME, None),
    ("mkdir -m 1777 \"$T/s\"; ln -s ../lib/%s \"$T/s/link.so\"" % LIBRARY_NAME, "$T/s/link.so", None),
]


def library_links(run):
    """A link on the way that another user can change refuses the library, naming the path and why (exit code 1);
    one of root's is followed and the library loads."""
    for made, path, why in LIBRARY_WAYS:
        out = run("show -ssd; echo \"rc=$?\"; echo \"$T\"",
                  NO_LIBRARY + "\n" + LIBRARY_COPY + "%s; config KorvantaSSDFeaturesPath=\"%s\"" % (made, path))
        t = out.stdout.split()[-1]
        if why is not None and ("Unable to load %s. System error: %s" % (path.replace("$T", t), why.replace("$T", t))
                                not in out or "rc=1" not in out.stdout):
            return False
        if why is None and ("rc=0" not in out.stdout or "NVMESERIAL0001" not in out.stdout):
            return False
    return True


def lock_file_refused(run):
    """A planted lock file (another mode, another owner, a hard link, a link) is refused, with 5 by set -system and
    4 by a first run; deleted, the next run makes its own."""
    plants = ["chmod 644 \"%s\"" % LOCK, "chown 65534 \"%s\"" % LOCK,
              "rm \"%s\"; install -m 600 /dev/null \"$INSTALL/x\"; ln \"$INSTALL/x\" \"%s\"" % (LOCK, LOCK),
              "rm \"%s\"; ln -s \"$T/x\" \"%s\"" % (LOCK, LOCK)]
    why = "it is not a lock file of root's (a regular file of root's, one link, mode 0600); delete it"
    for plant in plants:
        setup = MAKE_LOCK + "; " + plant
        changed = run("set -system EnableLog=true", setup)
        first = run("version", setup + "; rm \"$CONFIG\"")
        mended = run("set -system EnableLog=true", setup + "; rm -f \"%s\"" % LOCK)
        if changed.code != 5 or first.code != 4 or why not in changed or why not in first or mended.code != 0:
            return False
    return True


def literal(check):
    """A check for a phrase written whole: it takes no values."""
    return lambda values, run: not values and check(run)


def codes(*cases):
    """Each (line, code[, text]) ends with the code (and prints the text), each in a fresh install."""
    def check(run):
        for line, code, *text in cases:
            out = run(line)
            if out.code != code or any(part not in out for part in text):
                return False
        return True
    return literal(check)


def run_sh_line(run):
    one = run_sh(run, "version")
    return "- Version Information -" in one and one.code == 0


def private_install(run):
    """The install folder a tmpfs of root's, mode 755 (here on a machine without one, where the rest of /opt stays as
    it was: docs/development.md says so); with one, the machine's is not seen or changed; a dump lands in the
    working folder."""
    opt = "mkdir /opt/tools && echo tool > /opt/tools/t"
    inside = run_script(run, "umask 000; RUN -c 'stat -f -c %T /opt/korvanta; stat -c %a:%U /opt/korvanta; ls -A /opt; "
                             "cat /opt/tools/t; echo new > /opt/tools/n; vrk dump -ssd 0 -telemetrylog >/dev/null'; "
                             "echo; ls -A /opt; cat /opt/tools/n; ls", opt=opt).stdout.split()
    kept = run_script(run, "RUN -c 'ls -A /opt/korvanta/vrk; : > /opt/korvanta/vrk/new'; ls -A /opt/korvanta/vrk",
                      opt="mkdir -p /opt/korvanta/vrk && : > /opt/korvanta/vrk/machine").stdout.split()
    return (inside == ["tmpfs", "755:root", "korvanta", "tools", "tool", "tools", "new",
                       "TelemetryLog_NVMESERIAL0001.bin"] and kept == ["machine"])


# What a plug-in command that reaches the drive library and the management library it needs loads, as the loader
# (LD_DEBUG) names it, and the run path of each copy; run in a -c line of scripts/run.sh, given $T.
LOADER_PROBE = r"""T=$1
LD_DEBUG=libs LD_DEBUG_OUTPUT="$T/loader" vrk show -sample -ssd 0 | grep ^SerialNumber
cd /opt/korvanta/bin && for copy in vrk libvmkmgmt.so libvrk_devicemanager.so plugins/libplugin_sample.so; do
  echo "$copy [$(readelf -dW "$copy" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')]"
done
echo loader:; cat "$T"/loader.* | grep -o '/[^[:space:]:()]*' | sort -u
"""
# The folders the system's loader searches, and its cache.
SYSTEM_LIBRARIES = re.compile(r"^(/opt/korvanta/bin|/(usr/)?lib(32|64|x32)?|/etc/ld\.so\.cache)(/|$)")


def runs_root_copies(run):
    """`vrk` is root's copy in /opt/korvanta/bin, beside the libraries of the build it loads, the management library
    the drive library needs too; each copy with a run path has one of the private install alone, and every path
    the loader searches, tries or maps for a plug-in command that reaches both libraries is in the private install
    or the system's library folders; a build an ordinary user owns, open to its group, runs all the same."""
    shown = run_script(run, "RUN -c 'echo $VRK_BINARY; cd /opt/korvanta/bin && stat -c %n:%a:%U * | sort; "
                            "vrk show -ssd 0 >/dev/null && echo loaded'").stdout.split()
    built = os.path.dirname(os.environ["VRK"])
    copies = "cp '%s'/vrk '%s'/*.so* \"$T/%%s/CLI\"" % (built, built)
    plugged = run_script(run, "'%s/scripts/run.sh' --built \"$T/plugged\" -c \"bash '$T/probe.sh' '$T'\"" % SOURCE,
                         "mkdir -p \"$T/plugged/CLI/plugins\" && %s && cp \"$SAMPLE_PLUGIN\" \"$T/plugged/CLI/plugins\" && "
                         "cat > \"$T/probe.sh\" <<'PROBE'\n%sPROBE" % (copies % "plugged", LOADER_PROBE))
    listed, _, loaded = plugged.stdout.partition("loader:")
    user = run_script(run, "'%s/scripts/run.sh' --built \"$T/user\" show -d SerialNumber -ssd 0" % SOURCE,
                      "mkdir -p \"$T/user/CLI\" && %s && chown -R 65534 \"$T/user\" && chmod -R g+w \"$T/user\""
                      % (copies % "user"))
    paths = [os.path.normpath(path) for path in loaded.split()]
    return (shown == ["/opt/korvanta/bin/vrk", "Korvanta.SSDFeatures.so.2.0.0:644:root", "libvmkmgmt.so:644:root",
                      "libvrk_devicemanager.so:644:root", "vrk:755:root", "loaded"] and
            listed.split("\n")[:5] == ["SerialNumber: NVMESERIAL0001", "vrk []", "libvmkmgmt.so []",
                                       "libvrk_devicemanager.so [$ORIGIN]", "plugins/libplugin_sample.so [$ORIGIN/..]"] and
            "/opt/korvanta/bin/libvmkmgmt.so" in paths and "/opt/korvanta/bin/plugins/libplugin_sample.so" in paths and
            all(SYSTEM_LIBRARIES.match(path) for path in paths) and
            user.code == 0 and "SerialNumber : NVMESERIAL0001" in user)


CHECKOUT_COPY = ("mkdir -p \"$T/checkout/scripts\" && cp '%s/scripts/run.sh' '%s/scripts/private-install.sh' "
                 "'%s/scripts/set-run-path.cmake' \"$T/checkout/scripts\" && printf '#!/bin/sh\\n: > \"$0.ran\"\\n' > "
                 "\"$T/checkout/scripts/install-deps.sh\" && chmod +x \"$T/checkout/scripts/install-deps.sh\""
                 % (SOURCE, SOURCE, SOURCE))


def built_refused(run):
    """--built refuses the install folder as the build does."""
    out = run_script(run, "mkdir -p /opt/korvanta/vrk && cd /opt/korvanta/vrk && RUN version; echo rc=$?")
    return "rc=2" in out.stdout and INSIDE_INSTALL in out


def install_folder_refused(run):
    """From the install folder, a bind mount of a folder in it and a link to it, and from /opt without one: exit
    code 2 with the reason, and the copy's install-deps.sh never ran."""
    line = ("R=\"$T/checkout/scripts/run.sh\"\n"
            "cd /opt/korvanta/vrk && \"$R\" version; echo rc=$?\n"
            "mkdir \"$T/b\" && mount --bind /opt/korvanta/vrk \"$T/b\" && cd \"$T/b\" && \"$R\" version; echo rc=$?\n"
            "cd / && umount \"$T/b\" && ln -s /opt/korvanta \"$T/l\" && cd \"$T/l\" && \"$R\" version; echo rc=$?\n"
            "cd / && umount /opt/korvanta && rmdir /opt/korvanta && cd /opt && \"$R\" version; echo rc=$?\n"
            "ls \"$T/checkout/scripts\"")
    # The install folder a folder of a file system mounted for it (the checker's own tmpfs lies under /opt/korvanta).
    out = run_script(run, line, CHECKOUT_COPY, opt="mkdir /opt/korvanta \"$T/fs\" && mount -t tmpfs -o mode=755 tmpfs "
                                                   "\"$T/fs\" && mkdir -p \"$T/fs/opt/korvanta/vrk\" && mount --bind "
                                                   "\"$T/fs/opt/korvanta\" /opt/korvanta")
    return (out.stdout.split()[:4] == ["rc=2"] * 4 and "ran" not in out.stdout and
            out.count("Run from a folder outside /opt/korvanta: the machine's install folder is never touched.") == 3
            and "Run from a folder other than /opt" in out)


INSIDE_INSTALL = "Run from a folder outside /opt/korvanta: the machine's install folder is never touched."
NOT_NAMED = "Run from a folder that its path leads to: the working folder is not the one `pwd -P` names"


def mounts_refused(run):
    """Another mount of a file system mounted in the install folder, a folder bound into it (though not the folder
    beside it that holds the bound one), a working folder whose mount is detached and one removed: exit code 2
    with the reason, and the copy's install-deps.sh never ran."""
    line = ("R=\"$T/checkout/scripts/run.sh\"\n"
            "mkdir -p /opt/korvanta/fs /opt/korvanta/shared /opt/korvanta/sub \"$T/fsalias\" \"$T/beside/shared\" "
            "\"$T/detached\" \"$T/gone\" && mount -t tmpfs -o mode=755 tmpfs /opt/korvanta/fs && "
            "mount --bind /opt/korvanta/fs \"$T/fsalias\" && mount --bind \"$T/beside/shared\" /opt/korvanta/shared || "
            "exit 1\n"
            "for folder in fsalias beside/shared; do (cd \"$T/$folder\" && \"$R\" version; echo rc=$?); done\n"
            "(cd \"$T/beside\" && RUN version >/dev/null; echo rc=$?)\n"
            "mount --bind /opt/korvanta/sub \"$T/detached\" && "
            "(cd \"$T/detached\" && umount -l \"$T/detached\" && \"$R\" version; echo rc=$?)\n"
            "(cd \"$T/gone\" && rmdir \"$T/gone\" && \"$R\" version; echo rc=$?)\n"
            "ls \"$T/checkout/scripts\"")
    out = run_script(run, line, CHECKOUT_COPY)
    return (re.findall(r"rc=\d+", out.stdout) == ["rc=2", "rc=2", "rc=0", "rc=2", "rc=2"] and "ran" not in out.stdout and
            out.count(INSIDE_INSTALL) == 2 and out.count(NOT_NAMED) == 2)


def tools_needed(run):
    """Without readelf, or without cmake, on the search path, `--built` ends with exit code 2 and names it; with both
    it runs."""
    for tool in ("readelf", "cmake", None):
        out = run_script(run, "PATH=\"$T/bin\" RUN version -d Name; echo rc=$?",
                         "mkdir \"$T/bin\" && ln -s /usr/bin/* /usr/sbin/* \"$T/bin\" 2>/dev/null; rm -f \"$T/bin/%s\"" % tool)
        if tool and ("rc=2" not in out.stdout or "%s is missing" % tool not in out):
            return False
        if not tool and ("rc=0" not in out.stdout or "Name: vrk" not in out.stdout):
            return False
    return True


def output_is_vrks(run):
    through = run_sh(run, "show -ssd 7 -smart")
    direct = run("show -ssd 7 -smart")
    return through.stdout == direct.stdout and through.code == direct.code == 3


def call_is_fresh(run):
    return "EnableLog: false" in run_script(run, "RUN set -system EnableLog=true >/dev/null; RUN show -system").stdout


def one_install(run):
    line = run_sh(run, "-c 'vrk set -system EnableLog=true >/dev/null; bash -c \"vrk show -system\"'")
    shell = run_script(run, "printf 'vrk set -system EnableLSIAdapter=true >/dev/null\\nvrk show -system\\n' | "
                            "RUN --shell 2>/dev/null")
    return "EnableLog: true" in line and "EnableLSIAdapter: true" in shell


def line_goes_on(run):
    first = run_sh(run, "-c 'vrk show -ssd 7; vrk version'")
    second = run_sh(run, "-c 'vrk version; vrk show -ssd 7'")
    joined = run_sh(run, "-c 'vrk show -ssd 7 && vrk version'")
    return ("Error: No drive selected." in first and "Version Information" in first and first.code == 0 and
            second.code == 3 and "Version Information" not in joined and joined.code == 3)


def built_installs_nothing(run):
    """A copy of the scripts whose install-deps.sh leaves a mark: --built runs vrk and leaves none."""
    copy = CHECKOUT_COPY
    build = os.path.dirname(os.path.dirname(os.environ["VRK"]))
    out = run("version >/dev/null; %s; \"$T/checkout/scripts/run.sh\" --built '%s' version -d Name 2>/dev/null; "
              "ls \"$T/checkout/scripts\" \"$T/checkout\"" % (copy, build))
    return "Name: vrk" in out and "ran" not in out and "build" not in out.split("Name: vrk")[1]


def packages_named(run):
    script = source_text("scripts/install-deps.sh")
    run_packages = re.search(r"run_packages=\(([^)]*)\)", script).group(1).split()
    wanted = ["g++", "cmake", "ninja-build", "lld", "libboost1.81-dev", "googletest", "util-linux"]
    return (all(package in run_packages for package in wanted) and "python3" not in run_packages and
            "--run) test_packages=() guest_packages=()" in script and "apt-get install" in script and
            "build=$checkout/build" in source_text("scripts/run.sh"))


def test_script(run):
    script = source_text("scripts/test.sh")
    trees = re.findall(r"cmake -S \. -B (\S+)", script)
    return len(set(trees)) == 4 and "fuzz" in script and "install-deps.sh" in script


def verbs_listed(values, run):
    verbs = re.findall(r"`(\w+)`", values[0])
    listing = json.loads(run("help -output json").stdout)
    return sorted(verbs) == sorted({command["Verb"].lower() for command in listing.values()} | {"help"})


def options_listed(values, run):
    pairs = re.findall(r"`(-\w+)`(?: \(`(-\w)`\))?", values[0])
    synopses = run("help").stdout
    forms = re.findall(r"`(\w+)`", values[0].split("`-display`")[0])
    return (len(pairs) == 7 and all((long + " " in synopses or "[" + long in synopses) and
                                    (not short or "%s|%s" % (long, short) in synopses) for long, short in pairs) and
            forms == ["text", "nvmxml", "json", "csv"])


def targets_and_properties(run):
    return (all(run(line).code == 0 for line in ("show -ssd 0", "show -system", "show -ssd 2 -smart",
                                                  "show -ssd 0 -nvmelog 2", "set -ssd 0 AggregationThreshold=10")) and
            run("set -ssd 0 AggregationThreshold 10").code == 201 and
            run("set -ssd 0 AggregationThreshold=10 -led").code == 201)


def options_first(run):
    after = run("show -ssd -smart -help")
    return (run("show -output json -ssd -smart").code == 0 and run("show -ssd -smart -output json").code == 201 and
            run("show -help -ssd -smart").code == 0 and after.code == 201 and "Error at or around '-help'." in after)


def every_drive_or_one(run):
    every = [run(line) for line in ("show -ssd -sensor", "show -sensor")]
    named = run("show -ssd -selftest")
    return (all(out.count("- Drive ") == 3 for out in every) and "[-ssd [(Index|SerialNumber|PhysicalPath)]] -sensor"
            in run("help Name=Sensor") and named.code == 201 and
            "Syntax Error: A value is required for the target '-ssd'." in named and
            "-ssd (Index|SerialNumber|PhysicalPath) -selftest" in run("help"))


def dump_files(run):
    named = run("dump -destination x.bin -ssd 0 -nvmelog 2")
    own = run("dump -ssd 0 -nlog")
    return named.files == ["x.bin"] and own.files == ["nlog_NVMESERIAL0001.bin"]


IDENTIFY_DUMPS = ["-identify", "-identify -nvmecontroller", "-identify -namespace 1", "-nvmecontroller",
                  "-namespace attached"]


def need_destination(values, run):
    listed = spans(values[0])
    if listed != ["-identify", "-identify -nvmecontroller", "-identify -namespace <id>", "-nvmecontroller",
                  "-namespace attached"]:
        return False
    missing = run("dump -ssd 0 -nvmelog 2")
    listing = run("dump -ssd 0 -nvmelog list")
    return (missing.code == 8 and "Must specify -destination with dump command" in missing and listing.code == 0 and
            listing.files == [] and "Supported Log Pages" in listing and
            all(run("dump -ssd 0 " + dump).code == 201 and run("dump -destination x.bin -ssd 0 " + dump).code == 0
                for dump in IDENTIFY_DUMPS))


def destination_one_drive(run):
    lines = ["dump -destination all.bin %s -nlog", "dump -destination all.bin %s -nvmelog 2",
             "dump -destination all.bin %s -identify", "dump -destination all.bin %s -telemetrylog"]
    outs = [run(line % ssd) for line in lines for ssd in ("", "-ssd") if (line, ssd) != (lines[2], "-ssd")]
    identify = [run("dump -destination all.bin -ssd " + dump) for dump in IDENTIFY_DUMPS]
    return (all(out.code == 8 and out.files == [] and
                "Error: -destination can only be used when one -ssd is selected." in out for out in outs) and
            all(out.code == 201 and out.files == [] and
                "Syntax Error: A value is required for the target '-ssd'." in out for out in identify))


def destinations_refused(run):
    cases = ["ln -s \"$T/target\" link.bin", "mkdir folder.bin", "mkfifo fifo.bin", "ln -s /dev/null device.bin"]
    names = ["link.bin", "folder.bin", "fifo.bin", "/dev/null", "missing/x.bin"]
    setup = "echo kept > \"$T/target\"; " + "; ".join(cases)
    for name in names:
        out = run("dump -destination %s -ssd 0 -nvmelog 2; cat \"$T/target\"" % name, setup)
        if not re.search(r"Failed to write data to \S*%s: .+\." % re.escape(name), out) or "kept" not in out.stdout:
            return False
    return True


def ways_refused(run):
    """Each refused way names the path and why, with exit code 5, and leaves no file; each other way is written."""
    for setup, destination, lands in DUMP_WAYS:
        out = run("dump -destination %s -ssd 0 -nvmelog 2; echo rc=$?; find . -name x.bin" % destination, setup)
        if lands is None and ("Failed to write data to %s: %s." % (destination, WAY_TURNED) not in out or
                              "rc=5" not in out.stdout or "x.bin" in out.stdout.split("rc=5")[-1]):
            return False
        if lands is not None and out.stdout.split()[-2:] != ["rc=0", "./" + lands]:
            return False
    return True


def full_or_read_only(run):
    """Exit code 5, whoever writes, with the file's name and why, and no partial file left."""
    full = [run(line + "; echo; ls", FILL) for line in ("dump -destination x.bin -ssd 0 -nvmelog 2",
                                                         "dump -ssd 0 -nlog")]
    read_only = run("dump -destination ro/x.bin -ssd 0 -nvmelog 2",
                    "mkdir ro; mount -t tmpfs -o ro,mode=755 tmpfs ro; trap 'cd /; umount \"$T/ro\"; rm -rf \"$T\"' EXIT")
    return (all("its folder is full." in out and out.stdout.split()[-1] == "fill" for out in full) and
            "x.bin" in full[0] and "nlog_NVMESERIAL0001.bin" in full[1] and
            read_only.code == 5 and "Failed to write data to ro/x.bin" in read_only)


def dump_modes(values, run):
    """A new file (named, or the dump's own) has the mode under any umask; a replaced 0666 file loses group's and
    others' write, a 0640 one keeps its bits."""
    made = [run("dump -destination x.bin -ssd 0 -nvmelog 2 >/dev/null; vrk dump -ssd 0 -nlog >/dev/null; stat -c %A "
                "x.bin nlog_NVMESERIAL0001.bin", "umask " + mask).stdout.split() for mask in ("000", "077")]
    replaced = run("dump -destination x.bin -ssd 0 -nvmelog 2 >/dev/null; vrk dump -destination y.bin -ssd 0 -nvmelog 2 "
                   ">/dev/null; stat -c %a x.bin y.bin", "umask 000; : > x.bin; chmod 666 x.bin; : > y.bin; chmod 640 y.bin")
    # Another user's file, open to all, in their folder and in root's: root's new file of the new file's mode.
    theirs = run("dump -destination u/x.bin -ssd 0 -nvmelog 2 >/dev/null; vrk dump -destination y.bin -ssd 0 -nvmelog 2 "
                 ">/dev/null; stat -c %A:%U u/x.bin y.bin", "mkdir -m 755 u; install -m 666 -o 65534 /dev/null u/x.bin; "
                 "chown 65534 u; install -m 644 -o 65534 /dev/null y.bin")
    return (made == [[values[0]] * 2] * 2 and replaced.stdout.split() == ["644", "640"] and
            theirs.stdout.split() == [values[0] + ":root"] * 2)


def settings_listed(run):
    listing = run("help").stdout
    return all(name + ":" in listing for name in ("AggregationThreshold", "SetLED", "ShowPLPCheck", "PhySpeed",
                                                  "SetTimestamp", "GetFeature"))


def updates_from_image(run):
    now = run("load -force -source fw.bin -ssd 0 FirmwareSlot=3 CommitAction=3 >/dev/null; vrk show -ssd 0 -nvmelog 3",
              NEW_FIRMWARE)
    later = run("load -force -source fw.bin -ssd 0 FirmwareSlot=4 CommitAction=1 >/dev/null; "
                "vrk show -ssd 0 -nvmelog 3", NEW_FIRMWARE)
    return ("ActiveFirmwareSlot : 3" in now and "NextResetFirmwareSlot : 4" in later and
            "Invalid input" in run("load -force -source x -ssd 0", "echo x > x"))


def self_test_in_one_install(run):
    out = run_sh(run, "-c 'vrk start -ssd 0 -selftest extended; vrk show -ssd 0 -selftest; vrk stop -ssd 0 -selftest'")
    return ("Device self-test started" in out and "Extended device self-test operation in progress" in out and
            "Device self-test aborted" in out)


PROMPTING = ["delete -ssd 0", "start -ssd 0 -trim StartLBA=0 Count=8", "start -ssd 0 -sanitize crypto",
             "start -ssd 2 -writesame LBA=0 Count=8", "set -ssd 0 EDriveSupported=true", "delete -ssd 0 -namespace 2"]


def destructive_ask(run):
    return all("(Y|N): Cancelled" in run(line) for line in PROMPTING)


def one_answer_line(run):
    cancelled = run("delete -ssd 0", answer="n\ny\n")
    first_character = run("delete -ssd 0", answer="yn\n")
    return "Cancelled" in cancelled and DELETED not in cancelled and DELETED in first_character


def nothing_done(run):
    after = run("delete -ssd 0 -namespace 2 <<< n >/dev/null; vrk show -ssd 0 -namespace allocated")
    return "Identifier 1 : 2" in after and run("delete -ssd 0").code == 0


def namespace_in_one_install(run):
    together = run_sh(run, "-c 'vrk create -ssd 0 -namespace Size=1024 >/dev/null && vrk attach -ssd 0 -namespace 3'")
    apart = run_script(run, "RUN create -ssd 0 -namespace Size=1024 >/dev/null; RUN attach -ssd 0 -namespace 3")
    return together.code == 0 and apart.code == 3 and "Invalid Field in Command" in apart


def runs_keep_each_change(run):
    # The stored log is one a run takes, so that EnableLog=true is kept whichever change comes first (a
    # set that would leave the log refused is refused), and each log lies in the run's own folder.
    settings = ["EnableLog=true", "EnableLSIAdapter=true", "AdditionalFWModDir=/tmp/modules", "LogFile=$T/x.log"]
    line = "version >/dev/null; " + " ".join("vrk set -system %s >/dev/null &" % setting for setting in settings)
    done = run(line + " wait; vrk show -system; echo \"T=$T\"",
               "config KorvantaSSDFeaturesPath=\"$FEATURES\" EnableLog=false LogFile=\"$T/first.log\"")
    folder = done.stdout.rsplit("T=", 1)[-1].strip()
    return all(setting.replace("=", ": ").replace("$T", folder) in done.stdout for setting in settings)


def psid_never_logged(run):
    out = run("set -system EnableLog=true LogFile=\"$T/debug.log\" >/dev/null; vrk start -psidrevert SECRETPSID42 -ssd 1; "
              "vrk start -ssd 1 -psidrevert PSID=SECRETPSID43; echo; cat \"$T/debug.log\" | wc -c; "
              "grep -c SECRETPSID \"$T/debug.log\"")
    counts = out.stdout.split()[-2:]
    return int(counts[0]) > 0 and counts[1] == "0"


def setting_lasts_one_call(run):
    # As the example names it: a log in /tmp (root's sticky folder), which a checkout of another user's is not.
    logged = run_sh(run, "-c 'L=/tmp/vrk-debug-$$.log; vrk set -system EnableLog=true LogFile=$L >/dev/null; "
                         "vrk show -ssd 0 >/dev/null; test -s $L && echo logged; rm -f $L'")
    return "logged" in logged and call_is_fresh(run)


def error_before_command(run):
    linked = run("show -output json -system", "ln -sf /tmp/elsewhere.xml \"$CONFIG\"")
    broken = run("set -output nvmxml -system EnableLog=true; echo; cat \"$CONFIG\"", "printf '<Object><Prop' > \"$CONFIG\"")
    return (linked.code == 11 and json.loads(linked.stdout)["Error_Type"] == 11 and
            broken.stdout.lstrip().startswith("<") and broken.stdout.rstrip().endswith("<Object><Prop"))


def mend_config(values, run):
    mode, owner = values
    mended = [run("show -system", setup) for setup in (
        "chmod 664 \"$CONFIG\"; chmod %s \"$CONFIG\"" % mode, "chown 65534 \"$CONFIG\"; chown %s \"$CONFIG\"" % owner,
        "chmod 664 \"$CONFIG\"; rm \"$CONFIG\"")]
    refused_first = [run("show -system", setup).code for setup in ("chmod 664 \"$CONFIG\"", "chown 65534 \"$CONFIG\"")]
    return all(out.code == 0 for out in mended) and refused_first == [4, 4]


def refused_before_load(run):
    """A configuration that others may change is refused before it loads the library it names."""
    names = "config KorvantaSSDFeaturesPath=$FEATURES_WITHOUT_LOAD; "
    return (run("show -ssd", names + "chmod 664 \"$CONFIG\"").code == 4 and
            run("show -ssd", names + "chown 65534 \"$CONFIG\"").code == 4 and run("show -ssd", names).code == 1)


def stops_at_word(run):
    out = run("show -ssd 0 -smartx")
    closest = run("show -ssd -smart -help")
    synopses = run("help").stdout
    suggested = [line for line in closest.splitlines()[2:] if line.strip()]
    return ("Error at or around '-smartx'." in out and out.code == 201 and suggested and
            all(line.strip() in synopses for line in suggested) and "Did you mean:" in closest)


def works_without_library(run):
    return all(run(line, NO_LIBRARY).code == 0 for line in ("version", "show -system")) and \
        run("show -ssd", NO_LIBRARY).code == 1


# Entries of a plug-in's name that are not loaded, each with why; copies of the sample under names that do not match.
PLUGIN_ENTRIES = ("cd \"%s\" && mkfifo libplugin_f.so && mkdir libplugin_d.so && ln -s missing libplugin_l.so && "
                  "cp libplugin_sample.so xlibplugin_a.so && cp libplugin_sample.so libplugin_a.so.bak && "
                  "mv libplugin_sample.so sample.so; cd \"$T\"" % PLUGINS)


def plugins_listed(run):
    """Root's plug-in of such a name is listed; one of such a name that is not loaded is named with why, one line
    each; other names are passed over in silence."""
    listed = run("help", PLUGIN)
    entries = run("help", PLUGIN + "\n" + PLUGIN_ENTRIES)
    lines = sorted(line for line in entries.splitlines() if line.startswith("vrk: plug-in "))
    named = ["vrk: plug-in %s/libplugin_%s not loaded: %s" % (PLUGINS.replace("$T", "T"), entry, why) for entry, why in
             (("d.so", "not a regular file"), ("f.so", "not a regular file"), ("l.so", "No such file or directory"))]
    refused = [(run("help", PLUGIN + "\n" + change % PLUGINS), why) for change, why in
               (("chmod 666 \"%s/libplugin_sample.so\"", "file is writable by group or others"),
                ("chown 65534 \"%s/libplugin_sample.so\"", "file is not owned by root"))]
    return ("sampleecho" in listed and "vrk: plug-in" not in listed and "sampleecho" not in entries and
            [re.sub(r"^vrk: plug-in /\S*/bin/plugins", "vrk: plug-in T/bin/plugins", line) for line in lines] == named
            and all("sampleecho" not in out and "libplugin_sample.so not loaded: " + why in out for out, why in refused))


def drives_and_library(values, run):
    """The library's folder, a drive command that needs it, and the drives it describes."""
    return (os.path.isdir(os.path.join(SOURCE, "standins", "features_library")) and
            run("show -ssd", NO_LIBRARY).code == 1 and drives_described(values, run))


def refuses_and_keeps(run):
    kept = run("create -ssd 0 -namespace Size=1024 >/dev/null; vrk show -ssd 0 -namespace allocated")
    return (run("set -ssd 0 -led IdleState=maybe").code == 3 and "Identifier 2 : 3" in kept and
            "Identifier 2" not in run("show -ssd 0 -namespace allocated") and
            os.path.exists(os.path.join(SOURCE, "docs", "standins.md")))


def setting_gone_next_call(run):
    return call_is_fresh(run)


# (phrase of README.md, check(values, run)), in the order of README.md.
CLAIMS = [
    ("Each run carries out one command.", codes(("show -ssd 0 show -ssd 1", 201), ("version version", 201))),
    ("The drive commands are carried out by the maker's features library, which `vrk` loads at start; that library is "
     "not part of this project, so here `vrk` answers from the simulated features library in "
     "`standins/features_library/`, which describes {} drives: 0 and 1 are the two namespaces ({} and {}) of one "
     "NVMe controller, serial numbers `{}` and `{}`, and 2 is a SATA drive, `{}`.", drives_and_library),
    ("It refuses what a real drive refuses and keeps the drives' state for as long as one install lasts: "
     "[docs/standins.md](docs/standins.md) says what it answers.", literal(refuses_and_keeps)),
    ("`scripts/run.sh <command without vrk>` runs one command.", literal(run_sh_line)),
    ("`scripts/run.sh` runs it in a private mount namespace whose install folder `/opt/korvanta` is a fresh tmpfs of "
     "root's, mode 755 as a real install is, so the machine's own install folder is never touched, and in your "
     "working folder: a dump's file, or a relative `-destination`, lands where you called it from.",
     literal(private_install)),
    ("The tool runs from root's copies in `/opt/korvanta/bin` and loads nothing from the checkout, so a checkout an "
     "ordinary user owns runs under `sudo`.", literal(runs_root_copies)),
    ("The package installation and the build write to standard error, so standard output holds only what `vrk` "
     "prints, and the exit code is `vrk`'s.", literal(output_is_vrks)),
    ("Each call starts from a fresh install, so a setting made in one call (`scripts/run.sh set -system "
     "EnableLog=true`) is gone in the next.", literal(setting_gone_next_call)),
    ("To run several commands against one install, give them as one shell line with `-c` (in it, and in the scripts "
     "it starts, `vrk` runs the tool), or start an interactive shell with `--shell`: one install until it exits.",
     literal(one_install)),
    ("A `-c` line runs as any shell line does: it goes on after a failing command and ends with the last command's "
     "exit code; join commands with `&&` to stop at the first failure.", literal(line_goes_on)),
    ("`scripts/run.sh --built <build folder> ...` runs the `vrk` already built there and installs and builds "
     "nothing; it needs `readelf` (binutils) and `cmake`.",
     literal(lambda run: built_installs_nothing(run) and tools_needed(run))),
    # The cases (the mounts, /opt on a machine without an install folder) are docs/development.md's.
    ("Either way `scripts/run.sh` refuses to run from the install folder, under any name, or from a working folder "
     "that `pwd -P` does not name, with exit code 2.",
     literal(lambda run: install_folder_refused(run) and mounts_refused(run) and built_refused(run))),
    ("Both scripts install only the Debian packages that are missing, with `apt-get`: `scripts/run.sh` what building "
     "and running `vrk` needs (not python3, which the JSON line above needs), `scripts/test.sh` the whole test tool "
     "chain too ([docs/development.md](docs/development.md#set-up-and-ci) says more of both).",
     literal(lambda run: packages_named(run) and test_script(run) and
             "## Set-up and CI" in source_text("docs/development.md"))),
    ("- the verb: {};", verbs_listed),
    ("- options come right after the verb: {};", options_listed),
    ("- targets name what the command acts on: `-ssd 0`, `-system`, `-smart`, `-nvmelog 2`, ...; - properties come "
     "last, written `Name=Value`.", literal(targets_and_properties)),
    ("Because `-help` and `-output` are options, they stand before any target:", literal(options_first)),
    ("A synopsis marks what is optional with `[...]`, alternatives with `|`, and a value you supply with `(...)`. "
     "Six synopses show as optional what their commands need, and without it each answers exit code 8: `start "
     "-secureerase` needs `-ssd`, though it shows `{}` (\"Error: -ssd target not found.\"); `start -sanitize` its "
     "kind (`{}`: \"Invalid value for sanitize operation type.\", after the question); `set -LatencyMonitor` all ten "
     "fields unless `File=` is given (\"Error: specify either -file or -individual properties value, not both.\" "
     "without either, \"Error: ActiveBucketTimerThreshold mandatory value not specified.\" for the first one "
     "missing); `set -led` exactly one property (\"Error: Must specify one (and only one property) for set LED "
     "activity feature.\"); `set -ErrorInjection` one of its two (\"Error: specify either -ErrorInjectionEntries or "
     "-ErrorInjectionEntryFile, not both.\"); `set -system` at least one (\"Error: No property specified.\"). `vrk "
     "help Name=<name>` with a name that does not exist answers \"No commands to display\".", synopses_say_more),
    ("`-ssd` takes a drive's index (`-ssd {}`), its serial number in any letter case (`-ssd {}`) or its device path "
     "(`-ssd {}`, `-ssd {}`); `vrk show -ssd` lists all {}.", selectors_choose),
    ("Where the synopsis shows `[-ssd [(Index|SerialNumber|PhysicalPath)]]`, `-ssd` without a value, or no `-ssd` at "
     "all, means every drive; where it shows `-ssd (Index|...)` one drive must be named (\"Syntax Error: A value is "
     "required for the target '-ssd'.\" otherwise).", literal(every_drive_or_one)),
    ("A dump writes the drive's data to the file `-destination` names, or to one in the working folder.",
     literal(dump_files)),
    ("- These name their own file when `-destination` is not given, `<name>_<serial>.bin`: {} and the workload log "
     "(`{}`) `{}`.", own_file_names),
    ("Without `-ssd` (or with `-ssd` alone), {} write one file for each of the {} drives; `-gpl`, a SATA log, writes "
     "the SATA drive's file alone and says nothing of the NVMe drives; {} take one drive, and without `-ssd` the line "
     "is a syntax error (exit code 201).", dumps_without_ssd),
    ("- These need `-destination`: `-nvmelog` (\"Must specify -destination with dump command\", exit code 8; `dump "
     "-nvmelog list` only lists), and every identify dump ({}), whose synopsis requires it: without it the line is a "
     "syntax error (exit code 201).", need_destination),
    ("- `-destination` needs one drive: every dump given `-destination` without `-ssd` (or with `-ssd` alone) answers "
     "\"Error: -destination can only be used when one -ssd is selected.\" (exit code 8) and writes nothing; an "
     "identify dump with `-ssd` alone answers \"Syntax Error: A value is required for the target '-ssd'.\" (exit "
     "code 201).", literal(destination_one_drive)),
    ("The destination is checked before anything is sent: a symbolic link, a folder, a FIFO, a device or a path whose "
     "folder is missing is refused with \"Failed to write data to <path>: <why>.\" (exit code 5), and so is a path "
     "whose way another user can turn (\"another user can change the way to it\").",
     literal(lambda run: destinations_refused(run) and ways_refused(run))),
    ("A dump whose file cannot be written (a full or read-only folder) answers exit code 5 too, whoever writes the "
     "file, naming it and, where its folder tells, why (\"Failed to write data to <path>: its folder is full.\"); no "
     "partial file is left.", literal(full_or_read_only)),
    ("A new file is made `{}` whatever the umask; a replaced file of root's keeps its permission bits, but never "
     "group's or others' write, and another user's is replaced by a new file of root's.", dump_modes),
    ("Settings (each drive setting has its own command; `vrk help` lists them):", literal(settings_listed)),
    ("Without `-source` nothing changes.", nothing_changes),
    ("`load -source <file>` updates from an image of the stand-in's own form; `FirmwareSlot=` and `CommitAction=` "
     "choose the slot and when ([docs/standins.md](docs/standins.md)).", literal(updates_from_image)),
    ("Self-test (to follow these in one install, run them in one `scripts/run.sh --shell` or `-c` line):",
     literal(self_test_in_one_install)),
    ("Destructive operations ask before they start:", literal(destructive_ask)),
    ("So do `{}`, `{}` and a firmware update.", also_ask),
    ("The question reads one answer line and looks at its first character only:", literal(one_answer_line)),
    ("`y` or `Y` goes on, whatever follows (`{}`, `{}`, `{}` and `{}` all go on)", answers_go_on),
    ("an empty line asks again;", empty_line_asks_again),
    ("any other first character (`{}`, `{}`, a space before the `y`), or no answer at all (standard input closed or at "
     "its end), prints \"Cancelled\" and ends with exit code {}:", answers_cancel),
    ("nothing was done, and nothing failed.", literal(nothing_done)),
    ("`-force` (`-f`) skips the question, as in `{}`; `{}` has no `-force`.",
     lambda values, run: force_skips((values[0], values[0].replace("-force", "-f"), values[1]), run)),
    ("In the machine forms the question and progress lines go to standard error, so standard output holds the result "
     "alone (`{}` for a refused prompt).", machine_forms_result_alone),
    ("Namespaces are managed with `create`, `attach`, `detach` and `delete ... -namespace <id>`; to attach the "
     "namespace just created, run both in one install (`scripts/run.sh -c '...'` or `--shell`):",
     literal(namespace_in_one_install)),
    ("| Commands | `{}` | `{}` | `{}` | `{}` | | --- | --- | --- | --- | --- | | `show -smart`, `show -identify`, "
     "`show -identify -nvmecontroller`, `show -identify -namespace` | {} | {} | {} | {} | | every other built-in "
     "command, `help` and `version` included | {} | {} | {} | {} |", forms_as_tabled),
    ("`{}` is the default.", text_is_default),
    ("Every built-in command refuses `-output esx`, and all but those {} refuse `-output csv`, as a syntax error (exit "
     "code {})", esx_and_csv_refused),
    # The standard readers take every example's output in every form: the checker's own run.
    ("The machine forms (`nvmxml`, `json`, `csv`) are read by a standard XML, JSON or CSV reader; errors come in the "
     "same form (`{}`).", error_in_form),
    ("The shell sees it modulo {} (`$?` holds 0 to {}), and a code that is a multiple of {} ends as {}, so that it "
     "never looks like success.", shell_view),
    ("`vrk_config.xml` in the install folder (`{}`) holds {} settings, shown by `vrk show -system` and changed by "
     "`vrk set -system`: {}. A missing or empty file is written with the defaults.", settings_and_defaults),
    ("It names the library root loads and where the debug log is written, so a new file is made `{}` whatever the "
     "umask, and a rewrite keeps the file's mode but never leaves it writable by group or others.", config_mode_fixed),
    ("A file that group or others may write, or that root does not own, is refused with exit code 4 before anything "
     "is loaded.", literal(refused_before_load)),
    ("Runs at once may each write the file; each change is kept.", literal(runs_keep_each_change)),
    ("A run that finds another holding the file's lock (`vrk_config.xml.lock` beside it, root's, mode 0600) waits, "
     "prints \"Waiting for the lock <lockfile>, which another run holds.\" after 2 seconds, and gives up after 30.",
     literal(lock_waited)),
    ("With `EnableLog=true` every run rewrites the debug log `LogFile` names; a new log is made `-rw-------` whatever "
     "the umask, and a rewritten one is never left writable by group or others.", literal(log_rewritten)),
    ("Its path is judged whole before anything writes it: it must be absolute, every folder and link on the way "
     "root's and no folder open to others but a sticky one such as `/tmp` (so a link of root's, as `/var/log` is on "
     "ESXi, is followed), and it may not lie on a file system of the kernel's own (`/proc`, `/sys`, `/dev`) or in the "
     "tool's own folders (the install folder and `vrk`'s), nor be a program or library in use.",
     literal(log_path_judged)),
    ("The log must be a regular file of root's with one link. Otherwise the log stays off and the run goes on, with "
     "\"The debug log is off: <refusal>\" on standard error: `vrk version`, `vrk help`, the help pages, `vrk show "
     "-system` and `vrk set -system` answer, and every drive command and every plug-in command ends with \"Error: "
     "Invalid debug log file given: <path>: <why>\" (exit code 4), or, where the path ends in a symbolic link of "
     "root's, \"Error: Debug LogFile given is a symlink. ...\" (11; another user's link there is refused with 4, "
     "\"link <path> is not owned by root\").", literal(log_refused)),
    ("`set -system` refuses with the same message and code, and keeps nothing, a `LogFile=` that a run would refuse "
     "(even with `EnableLog=false`) or `EnableLog=true` over such a stored `LogFile`; `set -system EnableLog=false` "
     "always mends it, and a change that names neither is kept.", literal(set_system_keeps_no_refused_log)),
    ("A PSID (given to `-psidrevert` or `PSID=`) is never written to it.", literal(psid_never_logged)),
    ("Through `scripts/run.sh` the setting lasts one call, so set it, run and read the log in one line:",
     literal(setting_lasts_one_call)),
    ("- \"Configuration file is a symlink. ...\" (11) or \"Invalid or corrupted configuration file. Please fix or "
     "delete: <path>\" (4): the error comes before any command runs, in the form `-output` names.",
     literal(error_before_command)),
    ("- \"Configuration file is writable by group or others. ...\" or \"Configuration file is not owned by root. ...\" "
     "(4): `chmod {}` and `chown {}` the file, or delete it.", mend_config),
    ("- \"Syntax Error: Invalid command. Error at or around '<word>'.\" (201): the line stops matching every command "
     "at or around that word. \"Did you mean:\" lists the synopses of the commands the line comes closest to; "
     "compare yours with them, or read `vrk help Name=<name>`.", literal(stops_at_word)),
    ("- \"Error: Failed to find or load valid library: Korvanta.SSDFeatures.so.2.0.0\" (1): the features library is "
     "looked for at `KorvantaSSDFeaturesPath`, then beside `vrk`, then in the install folder; it loads only from a "
     "regular file of root's that group and others may not write, whose folders up to `/` are root's and closed to "
     "group and others (a sticky folder above the file's own may be open; a link on the way that another user can "
     "change refuses it).", literal(lambda run: library_rule(run) and library_links(run))),
    ("Each file refused is named on standard error (\"Unable to load <path>. System error: <why>\").",
     literal(library_rule)),
    ("`vrk version` and `vrk show -system` work without it.", literal(works_without_library)),
    ("- \"Error: Unable to lock configuration file: <path>: <why>\" (5, or 4 on a first run): a lock file that is not "
     "root's regular file of mode 0600 with one link is refused; delete it.", literal(lock_file_refused)),
    ("- \"Error: Failed to write configuration file: <path>: its folder is read-only\" (5): the install folder's file "
     "system is mounted read-only; mount it read-write.", literal(config_read_only)),
    ("- \"The debug log is off: ...\" on standard error (drive and plug-in commands end with 4 or 11): `vrk set "
     "-system LogFile=<path>` names another log, `vrk set -system EnableLog=false` turns it off.",
     literal(log_mended)),
    ("Plug-in libraries add commands, which `vrk help` lists.", literal(plugins_listed)),
    ("Root runs their code on every run, so `vrk` loads them only from the folder `plugins` beside `vrk` (else in the "
     "install folder), owned by root and writable by nobody else, and only root-owned files named like "
     "`libplugin_<name>.so`; one of such a name that is not loaded is named on standard error with why (\"vrk: "
     "plug-in <path> not loaded: <why>\"), other names are passed over in silence "
     "([docs/plugins.md](docs/plugins.md): the rules).", literal(plugins_listed)),
]

# What README.md says that no run of vrk can show, or what changes in this round and is checked after it.
UNCHECKED = {
    "`vrk` manages Korvanta NVMe and SATA SSDs on a VMware ESXi host from the command line: it lists the drives and "
    "their health, reads logs and identify data, changes drive and tool settings, updates firmware, runs self-tests "
    "and erases drives.": "what the tool is for: the sections below check each",
    "On Debian 12, as root or with `sudo`:": "the platform the scripts are written for",
    "- A reply of several data objects writes the first to the destination, each later one beside it to "
    "`<stem>_<name>_<key><extension>`, and `_2`, `_3`, ... before the extension of a name it wrote.":
        "the simulated drives' replies carry one data object each; PayloadFilesTest checks the names",
}
