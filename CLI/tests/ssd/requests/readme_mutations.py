#!/usr/bin/env python3
"""Makes each one-line edit of README.md below that turns a statement false, runs the README ctest
for each, and says which edits it let through; README.md is put back afterwards. Run by hand after a
change to the checker (each edit costs one whole checker run):

    python3 CLI/tests/ssd/requests/readme_mutations.py [BUILD FOLDER]      (default: build)"""
import os, subprocess, sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
TEST = "SSDRequests.EveryDocumentedExampleRunsAndEachFormIsReadByAStandardReader"

# (what the edit makes false, text of README.md, its replacement); each text is on one line.
MUTATIONS = [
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
    ("a prompt rule: which answers go on", "`yes please` and `yup` all go on", "`yes please` and `no` all go on"),
    ("a prompt rule: the empty line", "an empty line asks again", "an empty line goes on"),
    ("a prompt rule: which answers cancel", "(`n`, `no`, a space", "(`n`, `yo`, a space"),
    ("the self-test kind", "vrk start -ssd 0 -selftest extended ", "vrk start -ssd 0 -selftest short    "),
    ("a dump without -ssd", "`-telemetrylog` and the workload log write one", "`-telemetrylog`, `-gpl` and the workload log write one"),
    ("a dump that takes one drive", "`-SystemSnapshot`\n  and `-persistenteventlog` take", "`-SystemSnapshot`\n  and `-nlog` take"),
    ("a dump's own file name", "`-eventlog` `eventlog_...`", "`-eventlog` `events_...`"),
    ("the drive count", "which describes three drives", "which describes four drives"),
    ("the sanitize synopsis case", "after the question: name the kind", "before the question: name the kind"),
    ("the -force rule", "`start -secureerase`\nhas no `-force`", "`start -nvmeformat`\nhas no `-force`"),
    ("csv refused by the others", "all but those four refuse", "all but those three refuse"),
]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    readme = os.path.join(ROOT, "README.md")
    original = open(readme, encoding="utf-8").read()
    passed = []
    try:
        for what, text, replacement in MUTATIONS:
            if original.count(text) != 1:
                print("SKIPPED  %s: README.md has %r %d times" % (what, text, original.count(text)))
                passed.append(what)
                continue
            with open(readme, "w", encoding="utf-8") as out:
                out.write(original.replace(text, replacement))
            done = subprocess.run(["ctest", "--test-dir", build, "-R", TEST, "--output-on-failure"],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            caught = done.returncode != 0
            why = [line for line in done.stdout.splitlines() if "README.md" in line or "does not hold" in line]
            print("%s %s%s" % ("caught  " if caught else "MISSED  ", what, (": " + why[0][:160]) if why else ""))
            if not caught:
                passed.append(what)
    finally:
        with open(readme, "w", encoding="utf-8") as out:
            out.write(original)
    print("%d of %d edits caught" % (len(MUTATIONS) - len(passed), len(MUTATIONS)))
    return 1 if passed else 0


if __name__ == "__main__":
    sys.exit(main())
