#!/usr/bin/env python3
"""Makes each one-line edit below of README.md or docs/standins.md that turns a statement false, runs the
documents' ctest for each, and says which edits it let through; the document is put back afterwards.
Run by hand after a change to the checker or the documents (each edit costs one whole checker run):

    python3 CLI/tests/ssd/requests/readme_mutations.py [BUILD FOLDER] [WORD]   (default: build; WORD picks the
                                                                               edits whose description has it)"""
import os, re, subprocess, sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
TEST = "SSDRequests.EveryDocumentedExampleRunsAndEachFormIsReadByAStandardReader"

README, STANDINS = "README.md", "docs/standins.md"

# (what the edit makes false, text of README.md, its replacement); white space in a text matches any.
README_MUTATIONS = [
    ("a prompt example's namespace", "vrk delete -ssd 0 -namespace 2", "vrk delete -ssd 0 -namespace 7"),
    ("a sanitize kind of the other protocol", "vrk start -ssd 0 -sanitize crypto", "vrk start -ssd 2 -sanitize overwrite"),
    ("an exit-code row's code", "| 11 | the configuration file", "| 12 | the configuration file"),
    ("a row without a quoted message", "| 5 | a file could not be written", "| 6 | a file could not be written"),
    ("a code after a quote, no ( or ,", "ends with exit code 0:", "ends with exit code 1:"),
    ("a serial in a code span", "`NVMESERIAL0001-2`, and 2", "`NVMESERIAL0002`, and 2"),
    ("the JSON error example", '"Error_Description":"Error: No drive selected."', '"Error_Description":"Error: No drive."'),
    ("the JSON error example's type", '{"Error_Type":3,', '{"Error_Type":4,'),
    ("a count in prose", "holds five settings", "holds six settings"),
    ("a configuration default", "`EnableLSIAdapter` (`false`)", "`EnableLSIAdapter` (`true`)"),
    ("the shell's modulo", "modulo 256 (`$?`", "modulo 255 (`$?`"),
    ("a multiple of 256", "multiple of 256 ends as 1", "multiple of 256 ends as 0"),
    ("an output-forms table cell", "included | yes | yes | yes | no |", "included | yes | yes | yes | yes |"),
    ("a prompt rule: which answers go on", "and `yup` all go on", "and `no` all go on"),
    ("a prompt rule: the empty line", "an empty line asks again", "an empty line goes on"),
    ("a prompt rule: which answers cancel", "(`n`, `no`, a", "(`n`, `yo`, a"),
    ("the self-test kind", "-selftest extended             # \"Device self-test started\"",
     "-selftest short                # \"Device self-test started\""),
    ("a dump without -ssd", "`-telemetrylog` and the workload log write one", "`-telemetrylog`, `-gpl` and the workload log write one"),
    ("a dump that takes one drive", "`-SystemSnapshot`\n  and `-persistenteventlog` take", "`-SystemSnapshot`\n  and `-nlog` take"),
    ("a dump's own file name", "`-eventlog` `eventlog_...`", "`-eventlog` `events_...`"),
    ("the drive count", "which describes three drives", "which describes four drives"),
    ("the sanitize synopsis case", "after the question);", "before the question);"),
    ("the -force rule", "`start -secureerase` has no `-force`", "`start -nvmeformat` has no `-force`"),
    ("csv refused by the others", "all but those four refuse", "all but those three refuse"),
    # The edits the check let through before each statement had its entry.
    ("the -c example's last code", "`-c 'vrk version; vrk show -ssd 7'` ends\nwith 3", "`-c 'vrk version; vrk show -ssd 7'` ends\nwith 0"),
    ("a dump that cannot be written", "answers exit code 5 too", "answers exit code 3 too"),
    ("the configuration's mend", "`chmod 644`", "`chmod 664`"),
    ("parallel configuration changes", "each change is kept", "the last change is kept"),
    ("/opt without an install folder", "stays the machine's own", "is the namespace's own"),
    # This round's statements.
    ("a synopsis that says more", "exactly one property (", "one property or more ("),
    ("what an update without -source answers", "y: \"The drive's firmware is up to date.\" for drives",
     "y: \"The drive's firmware was updated to 7.2.22.\" for drives"),
    ("an update without -source", "Without `-source` nothing changes.", "Without `-source` both drives are updated."),
    ("the -destination refusal of identify dumps", "with `-ssd` alone answers \"Syntax Error", "with `-ssd` alone answers \"Error"),
    ("a PSID in the debug log", "is never written to it", "is written to it"),
    ("plug-in file names", "`libplugin_<name>.so`", "`plugin_<name>.so`"),
]

# (what the edit makes false, text of docs/standins.md, its replacement).
STANDINS_MUTATIONS = [
    ("an action without a slot", "without it\n`vrk` refuses every action", "without it\n`vrk` takes every action"),
    ("commit action 0", "commit action 0 only writes the slot", "commit action 0 writes and runs the slot"),
    ("commit action 2", "2 activates the slot's own image", "2 activates the new image"),
    ("the slot count", "has seven firmware slots", "has eight firmware slots"),
    ("the read-only slot", "slot 1 read-only", "slot 2 read-only"),
    ("the image header", "a 56-byte\nheader", "a 64-byte\nheader"),
    ("the image's magic", "the magic `KVSIMFW1`", "the magic `KVSIMFW2`"),
    ("a refused setting", "`set -ssd 2 PhySpeed=12`", "`set -ssd 2 PhySpeed=6`"),
    ("a setting of the other protocol", "`set -ssd 0 WriteCacheEnabled=true`", "`set -ssd 0 AggregationThreshold=10`"),
    ("a range in the refusals table", "`TempThreshold` up to 80", "`TempThreshold` up to 90"),
    ("a field width", "the timestamp 48", "the timestamp 64"),
    ("the telemetry data area", "takes\n1 to 4", "takes\n1 to 3"),
    ("the shipped namespaces' size", "524,288 blocks each", "1,048,576 blocks each"),
    ("the first new namespace id", "next id (3 first)", "next id (4 first)"),
    ("the controller's namespaces", "the\ncontroller's 256 namespaces", "the\ncontroller's 1024 namespaces"),
    ("a namespace refusal", "\"Controller\nList Invalid.\"", "\"Invalid Field\nin Command\""),
    ("the self-test's completion", "completion of 10 percent", "completion of 50 percent"),
    ("the log list", "01h, 02h, 03h, 05h, 07h", "01h, 02h, 03h, 05h, 06h, 07h"),
    ("the state file's name", "`simulated_drives.xml`", "`drives.xml`"),
    ("a state that cannot be written", "does not happen", "happens all the same"),
    ("a source file named", "(`Inventory.cpp`)", "(`Drives.cpp`)"),
    ("the drives' device paths", "`nvmeMgmt-nvmhba1`", "`nvmeMgmt-nvmhba2`"),
]

MUTATIONS = [(README,) + mutation for mutation in README_MUTATIONS] + \
    [(STANDINS,) + mutation for mutation in STANDINS_MUTATIONS]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    chosen = [mutation for mutation in MUTATIONS if len(sys.argv) < 3 or sys.argv[2] in mutation[1]]
    passed = []
    for document, what, text, replacement in chosen:
        path = os.path.join(ROOT, document)
        original = open(path, encoding="utf-8").read()
        # The text as a pattern whose white space matches any, so a rewrapped paragraph keeps its edits.
        found = list(re.finditer(r"\s+".join(re.escape(word) for word in text.split()), original))
        if len(found) != 1:
            print("SKIPPED  %s: %s has %r %d times" % (what, document, text, len(found)))
            passed.append(what)
            continue
        try:
            with open(path, "w", encoding="utf-8") as out:
                out.write(original[:found[0].start()] + replacement + original[found[0].end():])
            done = subprocess.run(["ctest", "--test-dir", build, "-R", TEST, "--output-on-failure"],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        finally:
            with open(path, "w", encoding="utf-8") as out:
                out.write(original)
        caught = done.returncode != 0
        why = [line for line in done.stdout.splitlines() if document in line or "does not hold" in line]
        print("%s %s: %s%s" % ("caught  " if caught else "MISSED  ", document, what, (": " + why[0][:160]) if why else ""))
        if not caught:
            passed.append(what)
    print("%d of %d edits caught" % (len(chosen) - len(passed), len(chosen)))
    return 1 if passed else 0


if __name__ == "__main__":
    sys.exit(main())
