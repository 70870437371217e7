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
check(values, run), where run(line, setup="", answer="") runs `vrk line` in a fresh install and
returns its output (standard output and error) with .stdout, .code and .files (what it left in its
folder). A phrase the README no longer has fails, as does a check that does not hold.

To add a statement to the README with its check: one entry in the table its kind belongs to."""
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


def updates_both_namespaces(out, run):
    # An example that asks is checked answered y.
    return "Proceed with the update? (Y|N):" in out and "- Drive 0 -" in out and "- Drive 1 -" in out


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
    "load -ssd 1": ("\"Proceed with the update? (Y|N):\"; answered y, it updates drives 0 and 1",
                    updates_both_namespaces),
    "show -ssd 0 -selftest": ("CurrentSelfTestOperation names the extended test in progress", selftest_in_progress),
}

CANCELLED = ("", "delete -ssd 0", 0)
NO_LIBRARY = "cp \"$VRK\" \"$T/vrk\"; VRK=$T/vrk; config KorvantaSSDFeaturesPath="
PLUGIN = ("mkdir -m 755 \"$T/plugins\"; cp \"$VRK\" \"$T/vrk\"; VRK=$T/vrk\n"
          "install -m 644 \"$DRIVE_LIBRARY\" \"$T/libvrk_devicemanager.so\"\n"
          "install -m 644 \"$SAMPLE_PLUGIN\" \"$T/plugins/libplugin_sample.so\"")
SYNTAX = ("", "show -ssd -smart -help", 201)
NOBODY = ("chmod 755 \"$T\"; cp \"$VRK\" \"$T/vrk\"; VRK=$T/vrk\n"
          "vrk() { setpriv --reuid=65534 --regid=65534 --clear-groups bash -c 'exec -a vrk \"$0\" \"$@\"' \"$VRK\" \"$@\"; }")

# A configuration that others may change names the code root loads: refused before anything loads.
GROUP_WRITABLE_CONFIG = ("chmod 664 \"$CONFIG\"", "show -system", 4)
FOREIGN_CONFIG = ("chown 65534 \"$CONFIG\"", "show -system", 4)
# A folder of its own, of a few blocks, filled to the last one.
FILL = ("mount -t tmpfs -o size=16k tmpfs \"$T\"; trap 'cd /; umount \"$T\"; rm -rf \"$T\"' EXIT; cd \"$T\"; "
        "cat /dev/zero > fill 2>/dev/null; true")
FULL_FOLDER = (FILL, "dump -destination \"$T/x.bin\" -ssd 0 -nvmelog 2", 5)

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
    "Error: Invalid input": [("head -c 1000 /dev/urandom > \"$T/fw.bin\"", "load -force -source fw.bin -ssd 0", 3)],
    "The drive's firmware is up to date.": [("", "load -force -ssd 0", 0)],
    "Invalid slot selection.": [("", "load -firmwareactivate -ssd 0 FirmwareSlot=x", 7)],
    "Invalid action selection.": [("", "load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=x", 7)],
    "No property specified.": [("", "set -system", 8)],
    "Must specify true or false for the given property: EnableLog": [("", "set -system EnableLog=maybe", 8)],
    # 287, of which the shell sees the low eight bits.
    "vrk Requires admin privileges.": [(NOBODY, "show -system", 31)],
    "Syntax Error: Invalid command. Error at or around '<word>'.": [SYNTAX],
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
          [status(2) + (2,)]),
    "3": ("the features library or the drive refused the command, with its message (\"Error: No drive selected.\"); a "
          "reply that could not be read; a dump whose data the library or the drive did not deliver; a command this platform does not offer (`start "
          "-psidrevert`: \"Unsupported Operating System. ...\")",
          [("", "show -ssd 7 -smart", 3), ("", "delete -force -ssd 0 -namespace 7", 3),
           ("", "start -psidrevert X -ssd 1", 3)]),
    "4": ("the configuration file cannot be used (\"Invalid or corrupted configuration file. Please fix or delete: "
          "<path>\", \"Configuration file is writable by group or others. Please fix or delete: <path>\", "
          "\"Configuration file is not owned by root. Please fix or delete: <path>\"); the debug log file was refused",
          [("printf '<Object><Prop' > \"$CONFIG\"", "show -system", 4), GROUP_WRITABLE_CONFIG, FOREIGN_CONFIG]),
    "5": ("a file could not be written: a refused `-destination`, the configuration file, a dump's data file, whoever "
          "writes it (`vrk` or the features library)",
          [FULL_FOLDER, (FILL, "dump -ssd 0 -nlog", 5),
           ("mkfifo \"$T/fifo\"", "dump -destination \"$T/fifo\" -ssd 0 -nvmelog 2", 5),
           ("mount -o remount,ro \"$MOUNT_POINT\"", "set -system EnableLog=true", 5)]),
    "7": ("a value `vrk` checks itself is wrong (\"Invalid slot selection.\", \"Invalid action selection.\")",
          [("", "load -firmwareactivate -ssd 0 FirmwareSlot=x", 7)]),
    "8": ("an argument is missing or invalid (\"Must specify -destination with dump command\", \"No property "
          "specified.\", \"Must specify true or false for the given property: EnableLog\")",
          [("", "dump -ssd 0 -nvmelog 2", 8), ("", "start -force -ssd 0 -sanitize", 8)]),
    "11": ("the configuration file or the debug log file is a symbolic link",
           [("ln -sf /tmp/elsewhere.xml \"$CONFIG\"", "show -system", 11)]),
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


def synopsis_shows(name):
    return lambda values, run: values[0] in run("help Name=" + name)


def sanitize_asks_first(values, run):
    return run("start -ssd 0 -sanitize", answer="n\n").rstrip().endswith("Cancelled")


def config_mode_fixed(values, run):
    """A new file has the stated mode under any umask; a rewrite of a 0600 file keeps it."""
    made = [run("show -system >/dev/null; stat -c %A \"$CONFIG\"", "rm \"$CONFIG\"; umask " + mask).stdout.split()
            for mask in ("000", "077")]
    kept = run("set -system EnableLog=false >/dev/null; stat -c %A \"$CONFIG\"", "chmod 600 \"$CONFIG\"; umask 000")
    return made == [[values[0]], [values[0]]] and kept.stdout.split() == ["-rw-------"]


# An image of the stand-in's form (magic, model and revision, blank-padded) for the NVMe drives.
NEW_FIRMWARE = "printf 'KVSIMFW1%-40s%-8sbody' 'Korvanta Simulated NVMe SSD' 7.2.98 > fw.bin"


def update_runs_new_firmware(values, run):
    """After an update, every place the README names reports the new revision, for drives 0 and 1."""
    shown, kinds = values[0], list(values[1:])
    if shown != "show -ssd" or kinds != ["show -identify -nvmecontroller", "show -nvmelog 3"]:
        return False
    after = "load -force -source fw.bin -ssd 0 >/dev/null && vrk "
    listing = run(after + "show -display Firmware -ssd", NEW_FIRMWARE).stdout
    return (listing.count("7.2.98") == 2 and
            all("7.2.98" in run(after + "show -ssd %d %s" % (drive, kind), NEW_FIRMWARE)
                for kind in ("-identify -nvmecontroller", "-nvmelog 3") for drive in (0, 1)))


# (phrase of README.md, check(values, run)), in the order of README.md.
CLAIMS = [
    ("which describes {} drives: 0 and 1 are the two namespaces ({} and {}) of one NVMe controller, serial numbers "
     "`{}` and `{}`, and 2 is a SATA drive, `{}`.", drives_described),
    ("`start -secureerase` shows `{}`, yet without `-ssd`", synopsis_shows("ATASecureErase")),
    ("`start -sanitize` shows its kind as optional (`{}`)", synopsis_shows("Sanitize")),
    ("operation type.\" (exit code 8) after the question: name the kind.", sanitize_asks_first),
    ("`-ssd` takes a drive's index (`-ssd {}`), its serial number in any letter case (`-ssd {}`) or its device path "
     "(`-ssd {}`, `-ssd {}`); `vrk show -ssd` lists all {}.", selectors_choose),
    ("These name their own file when `-destination` is not given, `<name>_<serial>.bin`: {} and the workload log "
     "(`{}`) `{}`.", own_file_names),
    ("Without `-ssd` (or with `-ssd` alone), {} write one file for each of the {} drives; `-gpl`, a SATA log, writes "
     "the SATA drive's file alone and says nothing of the NVMe drives; {} take one drive, and without `-ssd` the line "
     "is a syntax error", dumps_without_ssd),
    ("After an update the drive runs the new firmware: `{}`, `{}` and `{}` report it, for drives 0 and 1 alike;",
     update_runs_new_firmware),
    ("So do `{}`, `{}` and a firmware update.", also_ask),
    ("`y` or `Y` goes on, whatever follows (`{}`, `{}`, `{}` and `{}` all go on)", answers_go_on),
    ("an empty line asks again;", empty_line_asks_again),
    ("any other first character (`{}`, `{}`, a space before the `y`), or no answer at all (standard input closed or at "
     "its end), prints \"Cancelled\" and ends with exit code {}:", answers_cancel),
    ("`-force` (`-f`) skips the question, as in `{}`; `{}` has no `-force`.",
     lambda values, run: force_skips((values[0], values[0].replace("-force", "-f"), values[1]), run)),
    ("so standard output holds the result alone (`{}` for a refused prompt)", machine_forms_result_alone),
    ("| Commands | `{}` | `{}` | `{}` | `{}` | | --- | --- | --- | --- | --- | | `show -smart`, `show -identify`, "
     "`show -identify -nvmecontroller`, `show -identify -namespace` | {} | {} | {} | {} | | every other built-in "
     "command, `help` and `version` included | {} | {} | {} | {} |", forms_as_tabled),
    ("`{}` is the default.", text_is_default),
    ("Every built-in command refuses `-output esx`, and all but those {} refuse `-output csv`, as a syntax error (exit "
     "code {})", esx_and_csv_refused),
    ("errors come in the same form (`{}`)", error_in_form),
    ("The shell sees it modulo {} (`$?` holds 0 to {}), and a code that is a multiple of {} ends as {},", shell_view),
    ("`vrk_config.xml` in the install folder (`{}`) holds {} settings, shown by `vrk show -system` and changed by "
     "`vrk set -system`: {}. A missing or empty file is written with the defaults.", settings_and_defaults),
    ("new file is made `{}` whatever the umask, and a rewrite keeps the file's mode", config_mode_fixed),
]
