#!/usr/bin/env python3
"""Makes each one-line edit below of README.md or docs/standins.md that turns a statement false, runs the
documents' check for each, and says which edits it let through. Run by hand after a change to the checker or
the documents (each edit costs one whole checker run):

    python3 CLI/tests/ssd/requests/readme_mutations.py [BUILD FOLDER] [WORD]   (default: build; WORD picks the
                                                                               edits whose description has it)

Each edit is made in a copy of the documents and checked by the checker itself, as the documents' ctest runs
it (in a private mount namespace, against the build's vrk and private copies of its library builds), a few at
once; the tree's documents are never changed."""
import concurrent.futures, os, re, shutil, subprocess, sys, tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))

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
    ("the -c line's code", "ends with the last command's exit code", "ends with the first failing command's exit code"),
    ("a dump that cannot be written", "answers exit code 5 too", "answers exit code 3 too"),
    ("the configuration's mend", "`chmod 644`", "`chmod 664`"),
    ("parallel configuration changes", "each change is kept", "the last change is kept"),
    # This round's statements.
    ("a synopsis that says more", "exactly one property (", "one property or more ("),
    ("what an update without -source answers", "y: \"The drive's firmware is up to date.\" for drives",
     "y: \"The drive's firmware was updated to 7.2.22.\" for drives"),
    ("an update without -source", "Without `-source` nothing changes.", "Without `-source` both drives are updated."),
    ("the -destination refusal of identify dumps", "with `-ssd` alone answers \"Syntax Error", "with `-ssd` alone answers \"Error"),
    ("a PSID in the debug log", "is never written to it", "is written to it"),
    ("plug-in file names", "`libplugin_<name>.so`", "`plugin_<name>.so`"),
    # The private install, run.sh's refusals, the lock, the debug log, dumps and the load rule.
    ("the private install's mode", "tmpfs of root's, mode 755", "tmpfs of root's, mode 1777"),
    ("the copies the tool runs from", "root's copies in `/opt/korvanta/bin`", "root's copies in `/opt/korvanta/vrk`"),
    ("run.sh's refusal code", "does not name, with exit code 2.", "does not name, with exit code 1."),
    ("a new dump file's mode", "A new file is made `-rw-------` whatever the umask; a", "A new file is made `-rw-r--r--` whatever the umask; a"),
    ("a replaced dump file's write bits", "but never group's or others' write", "group's and others' write too"),
    ("the configuration lock's name", "(`vrk_config.xml.lock`", "(`vrk_config.lock`"),
    ("the configuration lock's mode", "beside it, root's, mode 0600)", "beside it, root's, mode 0644)"),
    ("the wait before the line", "after 2 seconds", "after 5 seconds"),
    ("the wait's end", "gives up after 30.", "waits until the other run ends."),
    ("a new debug log's mode", "a new log is made `-rw-------`", "a new log is made `-rw-r--r--`"),
    ("a rewritten debug log's mode", "a rewritten one is never left writable", "a rewritten one keeps its mode, left writable"),
    ("what may be the debug log", "a regular file of root's with one link", "a regular file of root's"),
    ("the debug log's refusal code", "<why>\" (exit code 4)", "<why>\" (exit code 5)"),
    ("the load rule's owner", "regular file of root's that group and others may not write",
     "regular file that group and others may not write"),
    ("the load rule's folders", "folders up to `/` are root's", "folder is root's"),
    ("the load order", "then beside `vrk`, then in the install folder", "then in the install folder, then beside `vrk`"),
    ("the lock refusal's codes", "(5, or 4 on a first run)", "(4, or 5 on a first run)"),
    ("the lock file's trust", "root's regular file of mode 0600 with one link", "a regular file"),
    ("the exit-code row for a refused log", "the debug log file was refused", "the debug log file could not be written"),
    # The copies' run paths, run.sh's mounts and tools, the ways to a dump, the debug log's and the library's paths.
    ("the copies and the checkout", "loads nothing from the checkout", "loads its libraries from the checkout"),
    ("run.sh refuses a detached working folder", "that `pwd -P` does not name", "that `pwd -P` names"),
    ("the tools --built needs", "it needs `readelf` (binutils) and `cmake`", "it needs `objdump` (binutils) and `cmake`"),
    ("a dump through another user's way", "and so is a path whose way another user can turn",
     "and so is a path whose way only root can turn"),
    ("a replaced file of another user's", "and another user's is replaced by a new file of root's",
     "and another user's keeps its owner"),
    ("a replaced file of root's", "a replaced file of root's keeps", "a replaced file of anyone's keeps"),
    ("the debug log's relative path", "it must be absolute", "it may be relative"),
    ("the debug log's sticky folder", "but a sticky one such as `/tmp`", "but one of root's such as `/tmp`"),
    ("a root's link on the log's way", "(so a link of root's, as `/var/log` is on ESXi, is followed)",
     "(so a link, as `/var/log` is on ESXi, is refused)"),
    ("a kernel file system", "(`/proc`, `/sys`, `/dev`)", "(`/proc`, `/sys`, `/run`)"),
    ("the tool's own folders", "(the install folder and `vrk`'s)", "(the install folder alone)"),
    ("a library in use", "nor be a program or library in use", "nor be a program in use"),
    ("the debug log's last step", "where the path ends in a symbolic link of root's",
     "where any step of the path is a symbolic link of root's"),
    ("the library's links", "a link on the way that another user can change refuses it)",
     "a link on the way is followed, whoever owns it)"),
    # A refused debug log stays off: what answers, what ends with the refusal, and how set -system keeps none.
    ("refused log: the notice's stream", "\"The debug log is off: <refusal>\" on standard error",
     "\"The debug log is off: <refusal>\" on standard output"),
    ("refused log: the run goes on", "Otherwise the log stays off and the run goes on", "Otherwise every run ends"),
    ("refused log: the -system commands", "`vrk show -system` and `vrk set -system` answer",
     "`vrk show -system` and `vrk set -system` end with the refusal"),
    ("refused log: the plug-in commands", "every drive command and every plug-in command ends with",
     "every drive command (a plug-in command runs all the same) ends with"),
    ("refused log: another user's link", "another user's link there is refused with 4",
     "another user's link there is refused with 11"),
    ("refused log: set -system while the log is off", "(even with `EnableLog=false`)", "(unless `EnableLog=false`)"),
    ("refused log: set -system over a stored log", "or `EnableLog=true` over such a stored `LogFile`",
     "or `EnableLog=true` alone"),
    ("refused log: set -system EnableLog=false", "`set -system EnableLog=false` always mends it",
     "`set -system EnableLog=false` is refused too"),
    ("refused log: a set that names no log", "a change that names neither is kept", "a change that names neither is refused"),
    ("refused log: the rows' commands", "was refused (drive and plug-in commands) |", "was refused (every command) |"),
    ("refused log: row 11's link", "the debug log file is a symbolic link of root's |",
     "the debug log file is a symbolic link of anyone's |"),
    ("refused log: the troubleshooting codes", "commands end with 4 or 11)", "commands end with 4 or 5)"),
    ("refused log: the troubleshooting mend", "`vrk set -system EnableLog=false` turns it off",
     "`vrk set -system EnableLog=true` turns it off"),
    # A configuration whose folder is read-only.
    ("read-only configuration: row 5's message", "its folder is read-only\"), a dump's", "its folder is full\"), a dump's"),
    ("read-only configuration: its code", "its folder is read-only\" (5)", "its folder is read-only\" (4)"),
    ("read-only configuration: the mend", "mounted read-only; mount it read-write", "mounted read-only; delete it"),
    # Plug-in entries that are not loaded, and names that do not match.
    ("plug-in entries: a name that is not loaded", "one of such a name that is not loaded is named on standard error",
     "one of such a name that is not loaded is passed over"),
    ("plug-in entries: other names", "other names are passed over in silence", "other names are named too"),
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
    ("the telemetry data area", "`-dataarea` takes\n1 to 4.", "`-dataarea` takes\n1 to 3."),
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
    # The load rule, the state's lock, mode and trust, self-tests, the own namespace, settings, files, scan, log part.
    ("the library's load rule", "only a\nregular file of root's", "only a\nregular file of its owner's"),
    ("the sticky folder", "a sticky folder above the file's own allowed", "a folder above the file's own open to all"),
    ("the state lock's name", "the lock of `simulated_drives.xml.lock`", "the lock of `simulated_drives.lock`"),
    ("the state lock's mode", "(root's, mode 0600, never", "(root's, mode 0644, never"),
    ("a planted state lock and queries", "the state, queries\ntoo, with", "the state but queries, with"),
    ("the state file's mode", "written with mode 0644 whatever", "written with mode 0600 whatever"),
    ("a state file others may change", "is the drives as shipped, and root's", "is refused, and root's"),
    ("the namespace test's end", "\"Operation was aborted due to the removal of a\nnamespace",
     "\"Operation was aborted for unknown reason\" (a\nnamespace"),
    ("the detach's end", "a detach of the tested namespace with", "a detach of any namespace with"),
    ("a controller test and a delete", "alone goes on when a namespace is deleted", "alone ends when a namespace is deleted"),
    ("commit action 2 and a test", "goes on\nafter commit action 2", "goes on\nafter commit action 3"),
    ("the own namespace's refusals", "`set MaximumLBA=`, trim, NVMe format", "trim, NVMe format"),
    ("the detached own namespace", "own namespace is detached or deleted", "own namespace is deleted"),
    ("settings per controller", "(drives 0 and 1 share one)", "(each drive its own)"),
    ("a saved feature", "and with `Save=true` as the saved value too", "and with `Save=true` as the saved value alone"),
    ("a feature's default", "`Select=default` 0x00000000", "`Select=default` 0x00000001"),
    ("a feature's capabilities", "`Select=capabilities` 0x00000005", "`Select=capabilities` 0x00000007"),
    ("TempThreshold's unit", "04h in\nKelvin", "04h in\nCelsius"),
    ("the controller reset's features", "gives each feature its saved value, or 0", "sets each feature to 0"),
    ("the latency file's size", "takes at most 64 KiB of JSON", "takes at most 4 KiB of JSON"),
    ("the error injection's entries", "of 1 to 127", "of 1 to 128"),
    ("the feature input file", "takes 1 to 4096 bytes", "takes 0 to 4096 bytes"),
    ("the scan's folder", "into `DirectoryPath`, else the working\nfolder", "into `DirectoryPath`, else the install\nfolder"),
    ("the scan's logs", "`_05`, `_07` and `_0D`", "`_05` and `_07`"),
    ("the scan's files' mode", "a new file is `-rw-------`", "a new file is `-rw-r--r--`"),
    ("the scan's refused folder", "not a folder is refused with \"Invalid input\" (exit code 3)",
     "not a folder is made"),
    ("the logs saved before", "the logs saved before and after it stay", "the logs saved before it are removed"),
    ("the log part's offset", "`LogPageOffset` as a byte offset", "`LogPageOffset` as a dword offset"),
    ("a part past the end", "stops at the log's end", "is refused"),
    ("NumDWORDs=0", "or `NumDWORDs=0`, is refused", "or `NumDWORDs=1`, is refused"),
    # The library's path as named, and the way to a named file.
    ("the library's links", "judged by the path as\nnamed", "judged by the path it\nresolves to"),
    ("a named file's way", "and so\nis one whose way another user could turn", "and so\nis one whose way root could turn"),
    ("a named file's non-sticky folder", "may write without the sticky bit (another",
     "may write, sticky or not (another"),
    ("another user's own named file", "user's own file in a folder of theirs is read", "user's own file in a folder of theirs is refused"),
    ("a device named", "(a device\nor FIFO is never opened)", "(a device\nor FIFO is read as any file)"),
    # The error injection file of its form alone, its command line's list and its count read back; a latency key twice.
    ("error injection: a Message root", "an `Object` (not a `Message`)", "an `Object` or a `Message`"),
    ("error injection: a list", "no list, no other element or attribute", "lists, no other element or attribute"),
    ("error injection: comments", "(comments and white space aside)", "(comments included)"),
    ("error injection: the command line's entries", "separated by `~`, none empty", "separated by `~`, empty ones skipped"),
    ("error injection: the count read back", "`-ErrorInjection` (how many entries its set took in",
     "`-ErrorInjection` (how many entries its first set took in"),
    ("a latency key twice", "(a key given twice, in any letter case, is refused)",
     "(a key given twice in another letter case is taken)"),
    # The state lock's refusals named, the state file's bound.
    ("the state lock in a FIFO's place", "a FIFO, folder or link in its place", "a FIFO or folder in its place"),
    ("the state lock's wait", "another run holds past 30 seconds", "another run holds past 5 seconds"),
    ("the state lock's line", "names the lock file and why on standard error", "names nothing on standard error"),
    ("the state file's bound", "a file longer than 1 MiB", "a file longer than 64 KiB"),
    # The scan goes on past a log it cannot save, naming it.
    ("a scan log not saved", "each log not saved is named on standard error with why", "no log not saved is named"),
    # Firmware: up to date only without a slot; with one the commit is carried out, and ends a self-test.
    ("firmware: up to date with a slot", "without `FirmwareSlot=`, is answered", "with or without `FirmwareSlot=`, is answered"),
    ("firmware: nothing written when up to date", "(nothing is written or activated)", "(it is written, not activated)"),
    ("firmware: the commit whatever the revision", "the commit is carried out whatever the image's revision",
     "an image of the running revision is up to date"),
    ("firmware: an up-to-date update and a test", "unless it is up to date", "even when it is up to date"),
    ("firmware: the running slot rewritten and a test", "the running slot's own\nrewritten included",
     "the running slot's own\nrewritten aside"),
]

MUTATIONS = [(README,) + mutation for mutation in README_MUTATIONS] + \
    [(STANDINS,) + mutation for mutation in STANDINS_MUTATIONS]


LIBRARIES = {"FEATURES": "CLI/Korvanta.SSDFeatures.so.2.0.0",
             "FEATURES_VERSION_20000399": "standins/features_library/variants/features_version_20000399.so",
             "FEATURES_WITHOUT_LOAD": "standins/features_library/variants/features_without_load.so"}
CHECKER = os.path.join(ROOT, "zelt", "interfaces", "cli", "cliframework", "tests", "tool", "check_forms.py")
CLAIMS = os.path.join(ROOT, "CLI", "tests", "ssd", "requests")
INSTALL = "/opt/korvanta/vrk/"
# What the ctest does around the checker: a private /opt with an install folder whose configuration names the
# demo build of the features library, and a working folder of the checker's own.
AROUND = """set -u
umask 022
mount --make-rprivate / && mount -t tmpfs -o mode=755 tmpfs /opt || exit 99
mkdir -p "$INSTALL"
printf '<Object category="configuration" name="Configuration"><Property name="KorvantaSSDFeaturesPath" value="%s"/>'\\
'<Property name="EnableLog" value="false"/></Object>\\n' "$FEATURES" > "$CONFIG"
cd "$WORK" && exec python3 "$CHECKER" "$VRK" vrk --examples "$DOCS/README.md" "$DOCS/docs" \\
  "$ROOT/benchmarks/README.md" "$ROOT/CONTRIBUTING.md" --claims "$CLAIMS/documented_claims.py" "$DOCS/README.md" \\
  --claims "$CLAIMS/standins_claims.py" "$DOCS/docs/standins.md"
"""


def check(build, document, text, replacement):
    """The checker's verdict on the documents with the edit made (None: the text is not there once), and its
    first lines that name the document."""
    original = open(os.path.join(ROOT, document), encoding="utf-8").read()
    # The text as a pattern whose white space matches any, so a rewrapped paragraph keeps its edits.
    found = list(re.finditer(r"\s+".join(re.escape(word) for word in text.split()), original))
    if len(found) != 1:
        return None, "%s has %r %d times" % (document, text, len(found))
    with tempfile.TemporaryDirectory(prefix="vrk-mutation-") as work:
        os.chmod(work, 0o755)
        docs = os.path.join(work, "documents")
        os.makedirs(os.path.join(docs, "docs"))
        shutil.copy(os.path.join(ROOT, "README.md"), docs)
        for name in os.listdir(os.path.join(ROOT, "docs")):
            shutil.copy(os.path.join(ROOT, "docs", name), os.path.join(docs, "docs"))
        with open(os.path.join(docs, document), "w", encoding="utf-8") as out:
            out.write(original[:found[0].start()] + replacement + original[found[0].end():])
        environment = dict(os.environ, ROOT=ROOT, DOCS=docs, WORK=os.path.join(work, "run"), CHECKER=CHECKER,
                           CLAIMS=CLAIMS, VRK=os.path.join(build, "CLI", "vrk"), INSTALL=INSTALL,
                           CONFIG=INSTALL + "vrk_config.xml",
                           DRIVE_LIBRARY=os.path.join(build, "CLI", "libvrk_devicemanager.so"),
                           SAMPLE_PLUGIN=os.path.join(build, "plugins", "plugin.sample", "libplugin_sample.so"))
        os.makedirs(environment["WORK"], mode=0o755)
        # The loader takes only libraries of root's that others may not write: private copies.
        os.makedirs(os.path.join(work, "lib"), mode=0o755)
        for name, built in LIBRARIES.items():
            environment[name] = os.path.join(work, "lib", os.path.basename(built))
            shutil.copy(os.path.join(build, built), environment[name])
            os.chmod(environment[name], 0o755)
        done = subprocess.run(["unshare", "-m", "bash", "-c", AROUND], env=environment, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    why = [line for line in done.stdout.splitlines() if os.path.basename(document) in line or "does not hold" in line]
    # First the lines about the edited words, so that a claim failing for another cause does not stand for the catch.
    words = " ".join((text + " " + replacement).split()).split()
    edited = {" ".join(words[at:at + 3]) for at in range(len(words) - 2)} or {" ".join(words)}
    why.sort(key=lambda line: not any(run in " ".join(line.split()) for run in edited))
    return done.returncode != 0, why[0][:160] if why else ""


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    chosen = [mutation for mutation in MUTATIONS if len(sys.argv) < 3 or sys.argv[2] in mutation[1]]
    passed = []
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        verdicts = pool.map(lambda mutation: check(build, mutation[0], *mutation[2:]), chosen)
        for (document, what, _, _), (caught, why) in zip(chosen, verdicts):
            if caught is None:
                print("SKIPPED  %s: %s" % (what, why))
            else:
                print("%s %s: %s%s" % ("caught  " if caught else "MISSED  ", document, what, (": " + why) if why else ""),
                      flush=True)
            if not caught:
                passed.append(what)
    print("%d of %d edits caught" % (len(chosen) - len(passed), len(chosen)))
    return 1 if passed else 0


if __name__ == "__main__":
    sys.exit(main())
