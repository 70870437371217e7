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
"<name>" and "..." in a message stand for any text."""
import json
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
    # The prompt is all an empty standard input sees; -force shows what an answer y does.
    forced = run("load -force -ssd 1")
    return "Proceed with the update? (Y|N):" in out and "- Drive 0 -" in forced and "- Drive 1 -" in forced


def selftest_in_progress(out, run):
    return "CurrentSelfTestOperation" in out and "in progress" in out and "No device self-test" not in out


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

# message: [(setup, command line, exit code as the shell sees it), ...]
MESSAGES = {
    "Cancelled": [CANCELLED],
    "Did you mean:": [SYNTAX],
    "No commands to display": [("", "help Name=Bogus", 0)],
    "Error: -ssd target not found.": [("", "start -secureerase", 8)],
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
