"""What docs/standins.md says about the simulated features library, and how each statement is checked
(read by check_forms.py --claims, as documented_claims.py is for README.md; its helpers serve here).

MESSAGES: every double-quoted text of the document's prose, with command lines that print it.
CLAIMS: a phrase of the document and its check, as in documented_claims.py; most phrases are written
whole, so any edit of their words fails, and the check runs what they say in fresh installs.
UNCHECKED: the statements that name something no run of vrk can show, each with why.

To add a statement with its check: one entry in CLAIMS."""
import os
import re

from documented_claims import NEW_FIRMWARE, drives, library_links, library_rule, spans

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
LIBRARY = os.path.join(SOURCE, "standins", "features_library")

INVALID_INPUT = "Error: Invalid input"
UNSUPPORTED = "Error: The selected drive does not support this feature."


def ends(line, code, setup=""):
    return (setup, line, code)


def all_end(*cases):
    """Each (setup, line, code) ends with its code; a case (setup, line, code, text) prints the text too."""
    def check(values, run):
        for case in cases:
            out = run(case[1], case[0])
            if out.code != case[2] or (len(case) > 3 and case[3] not in out):
                return False
        return True
    return check


def refused(message, *lines):
    return all_end(*[("", line, 3, message) for line in lines])


def spans_refused(message, force=()):
    """Each command the statement's code spans name is refused with the message (exit code 3)."""
    def check(values, run):
        lines = [line for value in values for line in (spans(value) if "`" in value else [value])]
        return bool(lines) and refused(message, *lines, *force)(values, run)
    return check


def in_source(*pairs):
    """Each (file, text) of the source tree: the file is there and holds the text."""
    def check(values, run):
        for path, text in pairs:
            full = os.path.join(SOURCE, path)
            if not os.path.exists(full) or (text and text not in open(full, encoding="utf-8", errors="replace").read()):
                return False
        return True
    return check


def both(*checks):
    return lambda values, run: all(check(values, run) for check in checks)


def slot_log(run, line, setup=NEW_FIRMWARE):
    """The firmware slot log of drive 0 after the line (run in the image's install), as {name: value}."""
    out = run(line + " >/dev/null; vrk show -ssd 0 -nvmelog 3", setup)
    return dict(re.findall(r"^(\w+) : (.*)$", out.stdout, re.M))


SHIPPED = {"Structure": "Firmware Slot Information", "ActiveFirmwareSlot": "2", "FirmwareSlot1": "7.2.22",
           "FirmwareSlot2": "7.2.22"}
UPDATE = "load -force -source fw.bin -ssd 0 "
RESET = " >/dev/null; vrk reset -ssd 0 -nvmecontroller"


def slots_as_stated(values, run):
    return (slot_log(run, "version") == SHIPPED and
            run("load -force -source fw.bin -ssd 0 FirmwareSlot=7", NEW_FIRMWARE).code == 0 and
            run("load -force -source fw.bin -ssd 0 FirmwareSlot=8", NEW_FIRMWARE).code == 3 and
            "Invalid Firmware Slot." in run("load -force -source fw.bin -ssd 0 FirmwareSlot=1", NEW_FIRMWARE))


def update_slot(values, run):
    named = slot_log(run, UPDATE + "FirmwareSlot=5")
    unnamed = slot_log(run, UPDATE)
    return (named.get("ActiveFirmwareSlot") == "5" and named.get("FirmwareSlot5") == "7.2.98" and
            unnamed.get("ActiveFirmwareSlot") == "3" and unnamed.get("FirmwareSlot3") == "7.2.98")


OTHER_FIRMWARE = NEW_FIRMWARE.replace("7.2.98", "7.2.99").replace("fw.bin", "other.bin")


def commit_actions(values, run):
    """Without a slot every action is refused with code 7; with one, each action as the document says."""
    message = "Must specify slot number with activate action property."
    if not all(message in out and out.code == 7 for out in
               (run(UPDATE + "CommitAction=%d" % action, NEW_FIRMWARE) for action in range(4))):
        return False
    slot3 = UPDATE + "FirmwareSlot=3 CommitAction="
    written = slot_log(run, slot3 + "0")
    later = slot_log(run, slot3 + "1")
    reset = slot_log(run, slot3 + "1" + RESET)
    # Action 2 activates what slot 3 holds, not the file given.
    own = slot_log(run, slot3 + "0 >/dev/null; vrk load -force -source other.bin -ssd 0 FirmwareSlot=3 CommitAction=2",
                   NEW_FIRMWARE + "; " + OTHER_FIRMWARE)
    empty = run(slot3 + "2", NEW_FIRMWARE)
    now = slot_log(run, slot3 + "3")
    # With a slot named the commit is carried out whatever the revision: the one slot 3 runs, the one the drive ran.
    running = run("load -force -source fw.bin -ssd 0 FirmwareSlot=3 CommitAction=3 >/dev/null; vrk " + slot3 + "3",
                  NEW_FIRMWARE)
    shipped = slot_log(run, slot3 + "3", RUNNING_FIRMWARE)
    return (written == dict(SHIPPED, FirmwareSlot3="7.2.98") and
            later == dict(SHIPPED, FirmwareSlot3="7.2.98", NextResetFirmwareSlot="3") and
            reset == dict(SHIPPED, FirmwareSlot3="7.2.98", ActiveFirmwareSlot="3") and
            own == dict(SHIPPED, FirmwareSlot3="7.2.98", NextResetFirmwareSlot="3") and
            "Invalid Firmware Image." in empty and now == dict(SHIPPED, FirmwareSlot3="7.2.98", ActiveFirmwareSlot="3")
            and "The drive's firmware was updated to 7.2.98." in running and
            shipped == dict(SHIPPED, FirmwareSlot3="7.2.22", ActiveFirmwareSlot="3"))


def activation(values, run):
    activate = "load -firmwareactivate -ssd 0 FirmwareSlot=3 CommitAction="
    written = UPDATE + "FirmwareSlot=3 CommitAction=0 >/dev/null; vrk "
    now = slot_log(run, written + activate + "3")
    later = slot_log(run, written + activate + "2")
    return (now.get("ActiveFirmwareSlot") == "3" and later.get("ActiveFirmwareSlot") == "2" and
            later.get("NextResetFirmwareSlot") == "3" and run(activate + "1").code == 3)


def slot_refusals(values, run):
    return (all("Invalid Firmware Slot." in run(line, NEW_FIRMWARE) for line in
                (UPDATE + "FirmwareSlot=1", UPDATE + "FirmwareSlot=2 CommitAction=1")) and
            "Invalid Firmware Image." in run("load -firmwareactivate -ssd 0 FirmwareSlot=4 CommitAction=3"))


def answered_for_both(values, run):
    return all("- Drive 0 -" in out and "- Drive 1 -" in out for out in
               (run("load -force -ssd 1"), run("load -firmwareactivate -ssd 1 FirmwareSlot=2 CommitAction=2")))


SATA_FIRMWARE = "printf 'KVSIMFW1%-40s%-8sbody' 'Korvanta Simulated SATA SSD' 2.6 > sata.bin"


def new_firmware_reported(values, run):
    """Every place the statement names reports the new revision, for drives 0 and 1; the SATA drive's one image."""
    if list(values) != ["show -ssd", "show -identify -nvmecontroller", "show -nvmelog 3"]:
        return False
    after = UPDATE + ">/dev/null && vrk "
    listing = run(after + "show -display Firmware -ssd", NEW_FIRMWARE).stdout
    sata = run("load -force -source sata.bin -ssd 2 >/dev/null; vrk show -all -ssd 2", SATA_FIRMWARE)
    return (listing.count("7.2.98") == 2 and "Firmware : 2.6" in sata and
            run("load -force -source sata.bin -ssd 2 FirmwareSlot=2", SATA_FIRMWARE).code == 3 and
            all("7.2.98" in run(after + "show -ssd %d %s" % (drive, kind), NEW_FIRMWARE)
                for kind in ("-identify -nvmecontroller", "-nvmelog 3") for drive in (0, 1)))


def image_tool(values, run):
    """The tool the statement names, built beside the library, writes an image that an update takes."""
    tool = os.path.join(os.path.dirname(os.path.dirname(os.environ["VRK"])), values[0])
    written = run(UPDATE, "'%s' fw.bin 'Korvanta Simulated NVMe SSD' 7.2.97" % tool)
    return values[1] == "cmake --build build --target " + os.path.basename(values[0]) and "7.2.97" in written


def image_form(values, run):
    header, magic, model, revision = values
    if int(header) != len(magic) + int(model) + int(revision):
        return False
    image = "printf '%s%%-%ss%%-%ssbody' " % (magic, model, revision)
    good = run(UPDATE, image + "'Korvanta Simulated NVMe SSD' 7.2.98 > fw.bin")
    other_magic = run(UPDATE, image.replace(magic, "KVSIMFW2") + "'Korvanta Simulated NVMe SSD' 7.2.98 > fw.bin")
    other_model = run(UPDATE, image + "'Korvanta Simulated SATA SSD' 7.2.98 > fw.bin")
    return ("updated to 7.2.98" in good and INVALID_INPUT in other_magic and INVALID_INPUT in other_model)


RUNNING_FIRMWARE = NEW_FIRMWARE.replace("7.2.98", "7.2.22")


def image_answers(values, run):
    """The running revision without a slot: up to date, nothing written or activated; with a slot it is written."""
    return ("The drive's firmware is up to date." in run(UPDATE, RUNNING_FIRMWARE) and
            slot_log(run, UPDATE, RUNNING_FIRMWARE) == SHIPPED and
            "The drive's firmware was updated to 7.2.22." in run(UPDATE + "FirmwareSlot=3", RUNNING_FIRMWARE) and
            "The drive's firmware was updated to 7.2.98." in run(UPDATE, NEW_FIRMWARE) and
            INVALID_INPUT in run(UPDATE, "head -c 100 /dev/zero > fw.bin") and
            "The drive's firmware is up to date." in run("load -force -ssd 0"))


def drives_and_paths(values, run):
    serial0, serial1, path0, path1, serial2, path2 = values
    chosen = {}
    for selector in values:
        listing = drives(lambda line: run(line.replace("-ssd", "-ssd " + selector)))
        chosen[selector] = list(listing)
    library = os.path.join(os.path.dirname(os.environ["VRK"]), "Korvanta.SSDFeatures.so.2.0.0")
    installed = run("show -ssd >/dev/null; find /opt/korvanta -name '*.so*'").stdout.strip()
    return (chosen[serial0] == chosen[path0] == ["Drive 0"] and chosen[serial1] == chosen[path1] == ["Drive 1"] and
            chosen[serial2] == chosen[path2] == ["Drive 2"] and os.path.exists(library) and installed == "")


def left_out(values, run):
    some = run("show -hdatemperature")
    return ("- Drive 2 -" in some and "- Drive 0 -" not in some and some.code == 0 and
            UNSUPPORTED in run("show -smart 07") and run("show -smart 07").code == 3)


def filters_applied(values, run):
    one = run("show -ssd 2 -smart 09")
    every = run("show -ssd 2 -smart")
    shown = run("show -display SerialNumber -ssd 0")
    return (one.count("ID : ") == 1 and every.count("ID : ") > 1 and
            re.findall(r"^(\w+) : ", shown.stdout, re.M) == ["SerialNumber"])


def one_controller(values, run):
    first, second, serial, vendor, folder = values
    listing = drives(run)
    identify = [run("show -ssd %d -identify -nvmecontroller" % drive) for drive in (0, 1)]
    return ([listing["Drive %d" % drive]["NamespaceId"] for drive in (0, 1)] == [int(first), int(second)] and
            all("SerialNumber : %s\n" % serial in out and "VendorId : 0x%s\n" % vendor.rstrip("h") in out
                for out in identify) and os.path.isdir(os.path.join(LIBRARY, folder)))


def refusals_table(values, run):
    return all_end(("", "load -force -ssd 0 FirmwareSlot=3 CommitAction=3", 0),
                   ("", "load -force -ssd 0 FirmwareSlot=3 CommitAction=4", 3, INVALID_INPUT),
                   ("", "load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=2", 0),
                   ("", "load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=1", 3, INVALID_INPUT),
                   ("", "set -ssd 0 TempThreshold=80", 0), ("", "set -ssd 0 TempThreshold=81", 3),
                   ("", "set -ssd 0 SMBusAddress=1", 0), ("", "set -ssd 0 SMBusAddress=255", 0),
                   ("", "set -ssd 0 SMBusAddress=0", 3), ("", "set -ssd 0 SMBusAddress=256", 3))(values, run) and \
        in_source(("standins/features_library/Refusals.cpp", "CommitAction"))(values, run)


def value_forms(values, run):
    return all_end(
        ("", "set -ssd 0 -setfeature 0x6 DWORD11=FFFFFFFF", 0), ("", "set -ssd 0 -setfeature 0x6 DWORD11=0xffffffff", 0),
        ("", "set -ssd 0 -setfeature 0x6 DWORD11=0x1FFFFFFFF", 3, INVALID_INPUT),
        ("", "set -ssd 0 AggregationThreshold=0x10", 0),
        ("", "set -ssd 0 MaximumLBA=1%", 0), ("", "set -ssd 0 MaximumLBA=100%", 0),
        ("", "set -ssd 0 MaximumLBA=0%", 3), ("", "set -ssd 0 MaximumLBA=101%", 3),
        ("", "set -ssd 0 AggregationThreshold=255", 0), ("", "set -ssd 0 AggregationThreshold=256", 3),
        ("", "set -ssd 0 SMBusAddress=0", 3), ("", "set -ssd 2 PhyConfig=3", 0), ("", "set -ssd 2 PhyConfig=4", 3),
        ("", "set -ssd 0 WorkloadTrackerEnable=1 SampleTime=15", 0),
        ("", "set -ssd 0 WorkloadTrackerEnable=1 SampleTime=16", 3),
        ("", "set -ssd 0 MaximumLBA=524287", 0), ("", "set -ssd 0 MaximumLBA=524288", 3),
        ("", "start -force -ssd 0 -trim StartLBA=524287 Count=1", 0),
        ("", "start -force -ssd 0 -trim StartLBA=524288 Count=1", 3),
        ("", "start -force -ssd 0 -trim StartLBA=524287 Count=2", 3),
        ("", "set -ssd 0 MaximumLBA=1GB", 3, INVALID_INPUT),
        ("", "start -force -ssd 0 -nvmeformat LBAFormat=7", 0), ("", "start -force -ssd 0 -nvmeformat LBAFormat=8", 3),
        ("", "create -ssd 0 -namespace Size=100 Capacity=100", 0),
        ("", "create -ssd 0 -namespace Size=100 Capacity=0", 3),
        ("", "create -ssd 0 -namespace Size=100 Capacity=101", 3))(values, run) and \
        "268.44 MB" in run("show -all -ssd 0") and in_source(("standins/features_library/Refusals.h", "fitsValueForm"))(
            values, run)


def field_widths(values, run):
    return all_end(
        ("", "show -ssd 0 -getfeature 0xFF", 0), ("", "show -ssd 0 -getfeature 0x100", 3),
        ("", "set -ssd 0 -timestamp 0xFFFFFFFFFFFF", 0), ("", "set -ssd 0 -timestamp 0x1000000000000", 3),
        ("", "dump -ssd 2 -gpl 0xEC PageNum=65535", 0), ("", "dump -ssd 2 -gpl 0xEC SectorCount=65535", 0),
        ("", "dump -ssd 2 -gpl 0xEC SectorCount=65536", 3),
        ("", "start -force -ssd 0 -sanitize overwrite OverwritePassCount=15", 0),
        ("", "start -force -ssd 0 -sanitize overwrite OverwritePassCount=0", 0),
        ("", "start -force -ssd 0 -sanitize overwrite OverwritePassCount=16", 3),
        ("", "set -ssd 0 -PLPCheck PLPCheckInterval=65535", 0), ("", "set -ssd 0 -PLPCheck PLPCheckInterval=65536", 3),
        ("", "set -ssd 0 -DSSDPowerState DSSDPowerState=255", 0),
        ("", "set -ssd 0 -DSSDPowerState DSSDPowerState=256", 3))(values, run)


def data_area(values, run):
    return all_end(*[("", "dump -dataarea %d -ssd 0 -telemetrylog" % area, 0 if 1 <= area <= 4 else 3)
                     for area in (0, 1, 4, 5)])(values, run)


def blocks_of_namespace(values, run):
    # Namespace 1 made smaller: its blocks bound a trim, not MaximumLBA + 1.
    smaller = "delete -force -ssd 0 -namespace 1 >/dev/null; vrk create -ssd 0 -namespace Size=1000 >/dev/null; " \
              "vrk attach -ssd 0 -namespace 3 >/dev/null; vrk "
    return (run("show -all -ssd 2").count("MaximumLBA : 524287") == 1 and
            run("start -force -ssd 2 -writesame LBA=524287 Count=1").code == 0 and
            run("start -force -ssd 2 -writesame LBA=524288 Count=1").code == 3 and
            run(smaller + "start -force -ssd 0 -namespace 3 -nvmeformat").code == 0)


def protocol_marks(values, run):
    marked = run("help Name=Sanitize").count("(NVMe only)")
    return marked == 5 and all_end(
        ("", "start -ssd 2 -selftest short -mode offline", 0),
        ("", "start -ssd 0 -selftest short -mode offline", 3, UNSUPPORTED),
        ("", "start -ssd 2 -selftest short -namespace 1", 3, UNSUPPORTED),
        ("", "start -force -ssd 2 -sanitize crypto ReturnImmediately=true", 0),
        ("", "start -force -ssd 2 -sanitize crypto NoDeallocateAfterSanitize=true", 3, UNSUPPORTED))(values, run)


def namespaces_as_shipped(values, run):
    first, second, blocks, room = values
    identify = [run("show -ssd %d -identify -namespace %d" % (drive, drive + 1)) for drive in (0, 1)]
    attached = run("show -ssd 0 -namespace attached")
    controller = run("show -ssd 0 -identify -nvmecontroller")
    size = int(blocks.replace(",", "")) * 512
    return (all("NamespaceSize : %s\n" % blocks.replace(",", "") in out for out in identify) and
            "Identifier 0 : %s\n" % first in attached and "Identifier 1 : %s\n" % second in attached and
            "UnallocatedNVMCapacity : %d\n" % (int(room.replace(",", "")) * 512) in controller and
            "TotalNVMCapacity : %d\n" % (3 * size) in controller)


def create_next_id(values, run):
    made = run("create -ssd 0 -namespace Size=1024")
    after = run("create -ssd 0 -namespace Size=1024 >/dev/null; vrk show -ssd 0 -namespace allocated; "
                "vrk show -ssd 0 -namespace attached")
    return ("NamespaceId : %s\n" % values[0] in made and "Identifier 2 : 3" in after and
            after.count("Identifier 2") == 1 and
            "Identifier 2 : 3" in run("create -ssd 0 -namespace Size=1024 >/dev/null; vrk attach -ssd 0 -namespace 3 "
                                      ">/dev/null; vrk show -ssd 0 -namespace attached") and
            "Identifier 1" not in run("detach -ssd 0 -namespace 2 >/dev/null; vrk show -ssd 0 -namespace attached") and
            "Identifier 1" not in run("delete -force -ssd 0 -namespace 2 >/dev/null; vrk show -ssd 0 -namespace allocated"))


def namespace_ids(values, run):
    return all_end(
        ("", "start -ssd 0 -selftest short -namespace 300", 3, "Invalid Namespace or Format"),
        ("", "delete -force -ssd 0 -namespace 0", 3, "Invalid Namespace or Format"),
        ("", "attach -ssd 0 -namespace 9", 3, "Invalid Field in Command"),
        ("", "set -ssd 0 -setfeature 0x6 -namespace 9 DWORD11=1", 3, "Invalid Field in Command"),
        ("", "start -force -ssd 0 -nvmeformat -namespace 0xFFFFFFFF", 0),
        ("", "start -ssd 0 -selftest short -namespace 0xFFFFFFFF", 0),
        ("", "start -ssd 0 -selftest short -namespace 0", 0),
        ("", "show -ssd 0 -getfeature 0x6 -namespace 0xFFFFFFFF", 0),
        ("", "set -ssd 0 -setfeature 0x6 -namespace 0 DWORD11=1", 0),
        ("", "show -ssd 0 -identify -namespace 0xFFFFFFFF", 0),
        ("", "delete -force -ssd 0 -namespace 0xFFFFFFFF >/dev/null; vrk show -ssd 0 -namespace allocated | "
             "grep -c ^Identifier", 1))(values, run) and \
        "256" in run("show -ssd 0 -identify -nvmecontroller | grep NumberOfNamespaces") and \
        run("start -ssd 0 -selftest short -namespace 256").code == 3


ZERO = re.compile(r"NamespaceSize : 0\n")


def not_attached_all_zero(values, run):
    return all(ZERO.search(run(line)) for line in (
        "create -ssd 0 -namespace Size=1024 >/dev/null; vrk show -ssd 0 -identify -namespace 3",
        "detach -ssd 0 -namespace 2 >/dev/null; vrk show -ssd 0 -identify -namespace 2",
        "delete -force -ssd 0 -namespace 2 >/dev/null; vrk show -ssd 0 -identify -namespace 2"))


def namespace_sizes(values, run):
    made = "create -ssd 0 -namespace Size=1000 Capacity=10 >/dev/null; vrk "
    return (all(INVALID_INPUT in run(line) for line in ("create -ssd 0 -namespace Size=x",
                                                         "create -ssd 0 -namespace Size=0",
                                                         "create -ssd 0 -namespace Size=10 Capacity=20")) and
            "NamespaceCapacity : 10\n" in run(made + "attach -ssd 0 -namespace 3 >/dev/null; vrk show -ssd 0 -identify "
                                                     "-namespace 3") and
            "UnallocatedNVMCapacity : %d\n" % ((524288 - 10) * 512) in run(made + "show -ssd 0 -identify -nvmecontroller")
            and "NamespaceCapacity : 1000\n" in run("create -ssd 0 -namespace Size=1000 >/dev/null; vrk attach -ssd 0 "
                                                    "-namespace 3 >/dev/null; vrk show -ssd 0 -identify -namespace 3"))


def selftest_runs(values, run):
    started = "start -ssd 0 -selftest short >/dev/null; vrk "
    shown = run(started + "show -ssd 1 -selftest")
    stopped = run(started + "stop -ssd 1 -selftest >/dev/null; vrk show -ssd 0 -selftest")
    return ("Short device self-test operation in progress" in shown and "CurrentSelfTestCompletion : 10\n" in shown and
            "No device self-test operation in progress" in stopped and
            "Operation was aborted by a Device Self-test command" in stopped and
            "Operation was aborted by a sanitize operation" in run(
                started + "start -force -ssd 0 -sanitize crypto >/dev/null; vrk show -ssd 0 -selftest") and
            "Operation was aborted by a Format NVM command" in run(
                started + "start -force -ssd 0 -nvmeformat >/dev/null; vrk show -ssd 0 -selftest") and
            "Operation was aborted by the host" in run(
                "start -ssd 2 -selftest short >/dev/null; vrk start -force -ssd 2 -sanitize crypto >/dev/null; "
                "vrk show -ssd 2 -selftest") and
            "Device Self-test In Progress." in run(started + "start -ssd 1 -selftest short") and
            UNSUPPORTED in run("start -ssd 0 -selftest conveyance") and run("start -ssd 2 -selftest conveyance").code == 0)


def log_list(values, run):
    ids = re.findall(r"([0-9A-F]{2})h", values[0])
    listed = re.findall(r"Log 0x([0-9A-F]{2}) :", run("show -ssd 0 -nvmelog list").stdout)
    return (ids == listed and all(run("show -ssd 0 -nvmelog %d" % int(log, 16)).code == 0 for log in ids) and
            "Telemetry" in run("show -ssd 0 -nvmelog list | grep 0x07") and
            "Persistent Event Log" in run("show -ssd 0 -nvmelog list | grep 0x0D"))


STATE = "$INSTALL/simulated_drives.xml"


def state_file(values, run):
    name, folder, second = values
    made = run("create -ssd 0 -namespace Size=1024 >/dev/null; ls \"$INSTALL\"")
    return (name in made.stdout.split() and folder == os.environ["INSTALL"] and
            second == folder.replace("/vrk/", "/lib64/") and
            "Identifier 2" not in run("show -ssd 0 -namespace allocated"))


def state_written(values, run):
    # A link in the state file's place is never followed: the file it names stays as it was.
    linked = run("create -ssd 0 -namespace Size=1024 >/dev/null; cat \"$T/elsewhere\"",
                 ": > \"$T/elsewhere\"; ln -s \"$T/elsewhere\" \"%s\"" % STATE)
    made = run("create -ssd 0 -namespace Size=1024 >/dev/null; stat -c %a:%U \"$INSTALL/simulated_drives.xml.lock\"; "
               "ls -i \"$INSTALL/simulated_drives.xml.lock\" > \"$T/inode\"; vrk create -ssd 0 -namespace Size=1024 "
               ">/dev/null; ls -i \"$INSTALL/simulated_drives.xml.lock\" | cmp - \"$T/inode\" && echo kept")
    return linked.stdout == "" and made.stdout.split() == ["600:root", "kept"] and \
        in_source(("standins/features_library/DriveState.h", "std::optional<zelt::core::LockFile> lock_"))(values, run)


def one_state(values, run):
    parallel = run("version >/dev/null; for i in 1 2 3 4; do vrk create -ssd 0 -namespace Size=1000 & done >/dev/null; wait; "
                   "vrk show -ssd 0 -namespace allocated")
    ids = re.findall(r"Identifier \d+ : (\d+)", parallel.stdout)
    # Only one namespace of 524,288 blocks is room: four of 1000 blocks fit, each with its own id.
    return sorted(ids, key=int) == ["1", "2", "3", "4", "5", "6"]


def padded_to(size):
    """A state of one more namespace, padded with white space to the size in bytes."""
    return ("vrk create -ssd 0 -namespace Size=1024 >/dev/null; head -c $((%d - $(stat -c %%s \"%s\"))) /dev/zero | "
            "tr '\\0' ' ' >> \"%s\"" % (size, STATE, STATE))


def shipped_when_unreadable(values, run):
    shipped = run("show -ssd 0 -namespace allocated").stdout
    cases = ["ln -s /nonexistent \"%s\"" % STATE, "mkfifo \"%s\"" % STATE, "echo '<Drives' > \"%s\"" % STATE,
             padded_to(1024 * 1024 + 1)]
    return (all(run("show -ssd 0 -namespace allocated", setup).stdout == shipped for setup in cases) and
            "Identifier 2 : 3" in run("show -ssd 0 -namespace allocated", padded_to(1024 * 1024)))


def unwritable_state(values, run):
    cases = ["mkdir \"%s\"" % STATE, "mkfifo \"%s\"" % STATE, "ln -s \"$T/x\" \"%s\"" % STATE]
    outs = [run("create -ssd 0 -namespace Size=1024; vrk show -ssd 0 -namespace allocated", setup) for setup in cases]
    return all("Failed to write to file." in out and "Identifier 2" not in out for out in outs)


def fresh_install_shipped(values, run):
    made = run("create -ssd 0 -namespace Size=1024 >/dev/null; vrk show -ssd 0 -namespace allocated")
    return "Identifier 2 : 3" in made and run("show -ssd 0 -namespace allocated").stdout.count("Identifier ") == 2


def selftest_scope(values, run):
    """A namespace's test, every namespace's, the controller's: what ends each and what leaves it running."""
    last = " >/dev/null; vrk show -ssd 0 -selftest"
    removal = "Operation was aborted due to the removal of a namespace from the namespace inventory"
    reset = "Operation was aborted by a Controller Level Reset"
    ends = {"start -ssd 1 -selftest short -namespace 2 >/dev/null; vrk delete -force -ssd 0 -namespace 2": removal,
            "start -ssd 0 -selftest short -namespace 1 >/dev/null; vrk delete -force -ssd 0 -namespace 0xFFFFFFFF": removal,
            "start -ssd 0 -selftest short -namespace 0xFFFFFFFF >/dev/null; vrk delete -force -ssd 0 -namespace 2": removal,
            "start -ssd 1 -selftest short -namespace 2 >/dev/null; vrk detach -ssd 0 -namespace 2":
                "Operation was aborted for unknown reason",
            "start -ssd 0 -selftest short >/dev/null; vrk reset -ssd 0 -nvmecontroller": reset,
            "start -ssd 0 -selftest short >/dev/null; vrk load -force -source fw.bin -ssd 0": reset,
            "start -ssd 0 -selftest short >/dev/null; vrk load -force -source fw.bin -ssd 0 FirmwareSlot=3 CommitAction=3":
                reset,
            "load -force -source fw.bin -ssd 0 FirmwareSlot=3 CommitAction=0 >/dev/null; vrk start -ssd 0 -selftest short "
            ">/dev/null; vrk load -firmwareactivate -ssd 0 FirmwareSlot=3 CommitAction=3": reset,
            "start -ssd 0 -selftest short >/dev/null; vrk load -force -source old.bin -ssd 0 FirmwareSlot=3 CommitAction=3":
                reset,
            "start -ssd 0 -selftest short >/dev/null; vrk load -force -source old.bin -ssd 0 FirmwareSlot=2 CommitAction=3":
                reset}
    going = ["start -ssd 0 -selftest short >/dev/null; vrk create -ssd 0 -namespace Size=1024 >/dev/null; "
             "vrk delete -force -ssd 0 -namespace 3",
             "start -ssd 0 -selftest short >/dev/null; vrk load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=2",
             "start -ssd 1 -selftest short -namespace 2 >/dev/null; vrk delete -force -ssd 0 -namespace 1",
             "start -ssd 0 -selftest short >/dev/null; vrk load -force -source old.bin -ssd 0",
             "start -ssd 0 -selftest short >/dev/null; vrk load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=3"]
    # The revision the drive runs, as old.bin.
    images = NEW_FIRMWARE + "; " + RUNNING_FIRMWARE.replace("fw.bin", "old.bin")
    for line, result in ends.items():
        out = run(line + last, images)
        if "LastSelfTestResult : %s\n" % result not in out or "No device self-test operation in progress" not in out:
            return False
    return all("Short device self-test operation in progress" in run(line + last, images) for line in going)


def own_namespace_gone(values, run):
    lines = ["set -ssd 0 MaximumLBA=100%", "start -force -ssd 0 -trim StartLBA=0 Count=8", "start -force -ssd 0 -nvmeformat",
             "show -ssd 0 -identify"]
    for gone in ("delete -force -ssd 0 -namespace 1", "detach -ssd 0 -namespace 1"):
        if len(drives(lambda line: run(gone + " >/dev/null; vrk " + line))) != 3:
            return False
        for line in lines:
            out = run(gone + " >/dev/null; vrk " + line)
            if out.code != 3 or "Invalid Field in Command" not in out:
                return False
    return run("set -ssd 0 MaximumLBA=100%").code == 0


def log_part(values, run):
    """The bytes of the part against the whole log; the refusals write no file."""
    def part(words):
        out = run("dump -destination x.bin -ssd 0 -nvmelog 2 %s >/dev/null; echo \"rc=$?\"; "
                  "vrk dump -destination all.bin -ssd 0 -nvmelog 2 >/dev/null; od -An -v -tx1 x.bin | tr -d ' \\n'; "
                  "echo; od -An -v -tx1 all.bin | tr -d ' \\n'" % words)
        lines = out.stdout.split("\n") + ["", ""]
        return lines[0], lines[1], lines[2]
    checks = {"NumDWORDs=1": lambda got, whole: got == whole[:8],
              "LogPageOffset=8 NumDWORDs=2": lambda got, whole: got == whole[16:32],
              "LogPageOffset=500": lambda got, whole: got == whole[1000:],
              "LogPageOffset=508 NumDWORDs=4": lambda got, whole: got == whole[1016:],
              "NumDWORDs=1000": lambda got, whole: got == whole and len(whole) == 1024}
    for words, check in checks.items():
        code, got, whole = part(words)
        if code != "rc=0" or not check(got, whole):
            return False
    return all(out.code == 3 and "Invalid Field in Command" in out and out.files == [] for out in
               (run("dump -destination x.bin -ssd 0 -nvmelog 2 " + words) for words in
                ("LogPageOffset=2", "LogPageOffset=512", "NumDWORDs=0")))


LED_SET = "set -ssd 0 -led IdleState=on >/dev/null; vrk "


def settings_read_back(values, run):
    """Each setting made on drive 0 (or 2) reads back, drive 1's alike."""
    cases = [("set -ssd 0 -led IdleState=on", "show -ssd 1 -led", "IdleState : On"),
             ("set -ssd 0 -timestamp 0x18C1A2B3C4D", "show -ssd 1 -timestamp",
              "TimestampOrigin : Set by a Set Features command"),
             ("set -ssd 0 -ReadOnlyWriteThrough Mode=2", "show -ssd 1 -ReadOnlyWriteThrough", "Mode : Write Through Mode"),
             ("set -ssd 0 -DSSDPowerState DSSDPowerState=5", "show -ssd 1 -DSSDPowerState", "DSSDPowerState : 5"),
             ("set -ssd 0 -PLPCheck PLPCheckInterval=77", "show -ssd 1 -PLPCheck", "PLPCheckInterval : 77"),
             ("set -ssd 0 -IEEESilo Enable=true", "show -ssd 1 -IEEESilo", "Enable : True"),
             ("set -ssd 2 PLITestTimeInterval=5", "show -ssd 2 -PLITestTimeInterval", "PLITestTimeInterval : 5"),
             ("set -ssd 2 PhysicalSectorSize=4096", "show -ssd 2 -PLITestTimeInterval", "PhysicalSectorSize : 4096"),
             ("set -ssd 2 TemperatureLoggingInterval=30", "show -ssd 2 -PLITestTimeInterval",
              "TemperatureLoggingInterval : 30"),
             ("set -ssd 0 -ErrorInjection File=in", "show -ssd 1 -ErrorInjection", "ErrorInjectionEntries : 2"),
             ("set -ssd 0 -ErrorInjection ErrorInjectionEntries=1~2~3", "show -ssd 1 -ErrorInjection",
              "ErrorInjectionEntries : 3")]
    # The error injection's file, of two entries.
    setup = "cat > in <<'TEXT'\n%s\nTEXT" % entry_list(GENERIC, PANIC)
    return all(text in run(made + " >/dev/null; vrk " + shown, setup) and text not in run(shown)
               for made, shown, text in cases)


def dword0(run, line):
    found = re.search(r"CompletionDword0 : (0x[0-9A-F]{8})", run(line).stdout)
    return found.group(1) if found else None


def feature_values(values, run):
    get = " >/dev/null; vrk show -ssd 0 -getfeature "
    current_saved = "set -ssd 0 -setfeature 0x6 DWORD11=3 Save=true >/dev/null; vrk set -ssd 0 -setfeature 0x6 DWORD11=2"
    answers = {
        "set -ssd 0 -setfeature 0x6 DWORD11=1": "0x00000000",
        "set -ssd 0 -setfeature 0x6 DWORD11=1" + get + "0x6": "0x00000001",
        "set -ssd 0 -setfeature 0x6 DWORD11=1" + get + "0x6 Select=saved": "0x00000000",
        current_saved + get + "0x6 Select=current": "0x00000002",
        current_saved + get + "0x6 Select=saved": "0x00000003",
        current_saved + get + "0x6 Select=default": "0x00000000",
        current_saved + get + "0x6 Select=capabilities": "0x00000005",
        "set -ssd 0 AggregationThreshold=10" + get + "0x8": "0x0000000A",
        "set -ssd 0 TempThreshold=70" + get + "0x4": "0x%08X" % (70 + 273),
        "version" + get + "0x6": "0x00000000",
    }
    answers.update({"version" + get + "%s Select=capabilities" % feature: "0x00000007"
                    for feature in ("0x3", "0x5", "0x82", "0x83")})
    return all(dword0(run, line) == value for line, value in answers.items())


def reset_takes_saved(values, run):
    made = ("set -ssd 0 -setfeature 0x6 DWORD11=3 Save=true >/dev/null; vrk set -ssd 0 -setfeature 0x6 DWORD11=2 "
            ">/dev/null; vrk set -ssd 0 -setfeature 0x7 DWORD11=5 >/dev/null; vrk set -ssd 0 -led IdleState=on >/dev/null; "
            "vrk set -ssd 0 -timestamp 0x18C1A2B3C4D >/dev/null; vrk reset -ssd 0 -nvmecontroller >/dev/null; vrk ")
    timestamp = run(made + "show -ssd 0 -timestamp")
    return (dword0(run, made + "show -ssd 0 -getfeature 0x6") == "0x00000003" and
            dword0(run, made + "show -ssd 0 -getfeature 0x7") == "0x00000000" and
            "Timestamp : 0 " in timestamp and "Cleared to zero by a controller level reset" in timestamp and
            "IdleState : On" in run(made + "show -ssd 0 -led"))


LATENCY = ("{\"LatencyMonitoringDataStructureEntry\": {\"ActiveBucketTimerThreshold\": \"1\", \"ActiveThresholdA\": "
           "\"0x0\", \"ActiveThresholdB\": \"2\", \"ActiveThresholdC\": \"1E\", \"ActiveThresholdD\": \"2E\", "
           "\"ActiveLatencyConfiguration\": \"0777\", \"ActiveLatencyMinimumWindow\": \"0\", "
           "\"DebugLogTriggerEnable\": \"0777\", \"DiscardDebugLog\": \"0\", \"LatencyMonitorFeatureEnable\": \"0\"}}")
GENERIC = ('<Object name="Entry" value="Generic"><Property name="Error Injection Enable" value="1"/>'
           '<Property name="Single Instance" value="1"/><Property name="Type" value="1"/>'
           '<Property name="Type Specific Data" value="18446744073709551615"/></Object>')
PANIC = ('<Object name="Entry" value="Panic"><Property name="Type" value="65535"/>'
         '<Property name="Number of Reads to Trigger Device Panic" value="1"/></Object>')


def entry_list(*entries):
    return '<Object name="Entry List">%s</Object>' % "".join(entries)


def named_files(values, run):
    """Each file of its form is taken; one beyond a form, a size or a count, or no regular file, is refused."""
    lm = "set -ssd 0 -LatencyMonitor File=FILE"
    ei = "set -ssd 0 -ErrorInjection File=FILE"
    sf = "set -ssd 0 -setfeature 0x6 InputFile=FILE"
    wide = LATENCY.replace("\"ActiveThresholdA\": \"0x0\"", "\"ActiveThresholdA\": \"1FF\"")
    missing = LATENCY.replace(", \"LatencyMonitorFeatureEnable\": \"0\"", "")
    extra = LATENCY.replace("}}", ", \"Other\": \"0\"}}")
    big = LATENCY.replace("}}", "}" + " " * 65536 + "}")
    cases = [(lm, LATENCY, 0), (lm, wide, 3), (lm, missing, 3), (lm, extra, 3), (lm, big, 3),
             (ei, entry_list(GENERIC, PANIC), 0), (ei, entry_list(*[PANIC] * 127), 0), (ei, entry_list(*[PANIC] * 128), 3),
             (ei, entry_list(), 3), (ei, entry_list(PANIC.replace('<Property name="Type" value="65535"/>', "")), 3),
             (ei, entry_list(PANIC.replace('value="65535"', 'value="65536"')), 3),
             (ei, entry_list(GENERIC.replace('"Single Instance" value="1"', '"Single Instance" value="2"')), 3),
             (ei, entry_list(PANIC.replace("Panic", "Other")), 3),
             # That form alone: an Object root, no list, no other element or attribute, no property twice, no text.
             (ei, '<Message name="Entry List">%s</Message>' % PANIC, 3), (ei, entry_list(PANIC, '<List name="More"/>'), 3),
             (ei, entry_list(PANIC.replace("</Object>", '<List><Object name="Entry" value="Panic"/></List></Object>')), 3),
             (ei, entry_list(PANIC, "<Entry/>"), 3), (ei, entry_list(PANIC.replace("</Object>", "Bogus</Object>")), 3),
             (ei, entry_list(PANIC.replace("</Object>", '<Property name="Type" value="2"/></Object>')), 3),
             (ei, entry_list(PANIC.replace('value="Panic"', 'value="Panic" description="x"')), 3),
             (ei, entry_list("<!-- %s -->\n  " % GENERIC.replace("Generic", "Bogus"), PANIC, "\n"), 0),
             # Each latency field once, in any letter case.
             (lm, LATENCY.replace('"ActiveThresholdA": "0x0"', '"ActiveThresholdA": "0x0", "ActiveThresholdA": "1"'), 3),
             (lm, LATENCY.replace('"ActiveThresholdA": "0x0"', '"ActiveThresholdA": "0x0", "activethresholda": "0"'), 3),
             (lm, LATENCY.replace('"ActiveThresholdA"', '"ACTIVETHRESHOLDA"'), 0),
             (sf, "x", 0), (sf, "x" * 4096, 0), (sf, "", 3), (sf, "x" * 4097, 3)]
    for line, text, code in cases:
        out = run(line.replace("FILE", "in"), "cat > in <<'TEXT'\n%s\nTEXT\ntruncate -s -1 in" % text)
        if out.code != code or (code == 3 and INVALID_INPUT not in out):
            return False
    # The command line's list: 1 to 127 entries separated by "~", none empty.
    listed = {"1~2~3": 0, "~".join(["1"] * 127): 0, "~".join(["1"] * 128): 3, "1~~2": 3, "~1": 3, "1~": 3}
    if not all(run("set -ssd 0 -ErrorInjection ErrorInjectionEntries=" + entries).code == code
               for entries, code in listed.items()):
        return False
    return all(INVALID_INPUT in run(line.replace("FILE", "in"), setup) for line in (lm, ei, sf)
               for setup in ("mkfifo in", "mkdir in", "mknod in c 1 3", ""))


# The way to a named file: (what is made in the working folder around the file `f`, the path named, whether it is
# read). Another user's link or folder may lead only to what is theirs; a folder that others may write, only with
# the sticky bit.
NAMED_WAYS = [
    ("ln -s f l; chown -h 65534 l", "l", False),
    ("mkdir -m 755 u; ln -s ../f u/l; chown 65534 u", "u/l", False),
    ("mkdir -m 755 u; mv f u/; chown 65534 u", "u/f", False),
    ("mkdir -m 777 o; mv f o/", "o/f", False),
    ("mkdir -m 777 o; mkdir -m 755 o/d; mv f o/d/", "o/d/f", False),
    ("ln -s f l", "l", True),
    ("mkdir -m 755 u; mv f u/; chown -R 65534 u", "u/f", True),
    ("mkdir -m 755 u; mv f u/; ln -s f u/l; chown -hR 65534 u", "u/l", True),
    ("mkdir -m 1777 s; mv f s/", "s/f", True),
    ("mkdir -m 1777 s; mv f s/; chown 65534 s/f", "s/f", True),
]


def named_ways(values, run):
    """A feature's input file and a firmware image, each on every way: read (the set succeeds, the image updates), or
    refused with "Invalid input" (exit code 3)."""
    for made, path, read in NAMED_WAYS:
        for line, file in (("set -ssd 0 -setfeature 0x6 InputFile=" + path, "echo x > f"),
                           ("load -force -source %s -ssd 0" % path, NEW_FIRMWARE.replace("fw.bin", "f"))):
            out = run(line, "chmod 755 \"$T\"; %s; %s" % (file, made))
            if (out.code == 0) != read or (not read and (out.code != 3 or INVALID_INPUT not in out)):
                return False
    return True


SCAN_FILES = ["%s_nvmelog_%s.bin" % (serial, log) for serial in ("NVMESERIAL0001", "NVMESERIAL0001-2")
              for log in ("01", "02", "03", "05", "07", "0D")] + ["SATASERIAL01_gpl.bin"]


def scan_saves(values, run):
    here = run("start -scan >/dev/null; stat -c %A *.bin | sort -u", "umask 000")
    folder = run("start -scan -ssd 2 DirectoryPath=logs >/dev/null; ls logs", "mkdir logs")
    linked = run("start -scan -ssd 2 >/dev/null; cat \"$T/target\"",
                 "echo kept > \"$T/target\"; ln -s \"$T/target\" SATASERIAL01_gpl.bin")
    refused = [run("start -scan -ssd 0 DirectoryPath=" + path, setup) for path, setup in
               (("missing", ""), ("file", ": > file"))]
    read_only = run("start -scan DirectoryPath=ro", "mkdir ro; mount -t tmpfs -o ro,mode=755 tmpfs ro; "
                    "trap 'cd /; umount \"$T/ro\"; rm -rf \"$T\"' EXIT")
    return (sorted(here.files) == sorted(SCAN_FILES) and here.stdout.split() == ["-rw-------"] and
            folder.stdout.split() == ["SATASERIAL01_gpl.bin"] and "kept" in linked.stdout and
            all(out.code == 3 and INVALID_INPUT in out for out in refused) and read_only.code == 5 and
            "Failed to write log data to a file in ro" in read_only)


def scan_keeps_saved(values, run):
    """Each log not saved is named with why and the scan goes on: the folder holds room for the first logs alone,
    which stay; a folder in one log's place leaves the logs before and after it saved."""
    out = run("start -scan -ssd 0 DirectoryPath=small; echo \"rc=$?\"; ls small",
              "mkdir small; mount -t tmpfs -o size=8k,mode=755 tmpfs small; trap 'cd /; umount \"$T/small\"; rm -rf \"$T\"' EXIT")
    held = run("start -scan -ssd 0 DirectoryPath=logs; echo \"rc=$?\"; find logs -type f | sort",
               "mkdir -p logs/NVMESERIAL0001_nvmelog_03.bin")
    saved = ["logs/NVMESERIAL0001_nvmelog_%s.bin" % log for log in ("01", "02", "05", "07", "0D")]
    return ("rc=5" in out.stdout and "Failed to write log data to a file in small" in out and
            "NVMESERIAL0001_nvmelog_01.bin" in out.stdout and
            "Failed to write log data to small/NVMESERIAL0001_nvmelog_0D.bin: its folder is full." in out and
            held.stdout.split()[-6:] == ["rc=5"] + saved and
            "Failed to write log data to logs/NVMESERIAL0001_nvmelog_03.bin: the path is a directory." in held and
            held.count("Failed to write log data to logs/") == 1)


STATE_LOCK = "$INSTALL/simulated_drives.xml.lock"
# What is put in the lock file's place, once a change made it: another user's file, a FIFO, a folder, a link, root's
# file of another mode.
STATE_LOCK_PLANTS = ["chown 65534 \"%s\"" % STATE_LOCK, "rm \"%s\"; mkfifo \"%s\"" % (STATE_LOCK, STATE_LOCK),
                     "rm \"%s\"; mkdir \"%s\"" % (STATE_LOCK, STATE_LOCK),
                     "rm \"%s\"; ln -s /nowhere \"%s\"" % (STATE_LOCK, STATE_LOCK), "chmod 644 \"%s\"" % STATE_LOCK]
NOT_A_STATE_LOCK = "it is not a lock file of root's (a regular file of root's, one link, mode 0600); delete it"


def state_lock(values, run):
    """The lock file beside the state, root's 0600; a planted one fails queries and changes, names the lock file and
    why, the state as it was, and deleted the next request makes its own; one held past 30 seconds fails alike."""
    made = run("create -ssd 0 -namespace Size=1024 >/dev/null; stat -c %a:%U \"$INSTALL/simulated_drives.xml.lock\"",
               "umask 000")
    named = "Unable to lock the drive state file: %ssimulated_drives.xml.lock: " % os.environ["INSTALL"]
    lines = ("show -ssd 0 -namespace allocated", "show -ssd", "create -ssd 0 -namespace Size=1024")
    for plant in STATE_LOCK_PLANTS:
        setup = "vrk create -ssd 0 -namespace Size=1024 >/dev/null; %s; cp \"%s\" \"$T/before\"" % (plant, STATE)
        out = run("; vrk ".join(line + "; echo \"rc=$?\"" for line in lines) +
                  "; cmp \"%s\" \"$T/before\" && echo same" % STATE, setup)
        mended = run("create -ssd 0 -namespace Size=1024", setup + "; rm -rf \"%s\"" % STATE_LOCK)
        if (out.count("Failed to write to file.") != 3 or out.stdout.count("rc=3") != 3 or "Identifier" in out.stdout
                or "same" not in out.stdout or out.count(named + NOT_A_STATE_LOCK) != 3 or mended.code != 0):
            return False
    held = run("show -ssd 0 -namespace allocated; echo \"rc=$? after $SECONDS\"",
               "vrk show -ssd >/dev/null; flock \"%s\" sh -c ': > \"$1\"; sleep 34' held \"$T/held\" & "
               "while [ ! -e \"$T/held\" ]; do sleep 0.1; done" % STATE_LOCK)
    after = re.search(r"rc=(\d+) after (\d+)", held.stdout)
    return (made.stdout.split() == ["600:root"] and after is not None and after.group(1) == "3" and
            30 <= int(after.group(2)) <= 34 and "Failed to write to file." in held and
            named + "another run holds it" in held)


def state_mode_and_trust(values, run):
    made = run("create -ssd 0 -namespace Size=1024 >/dev/null; stat -c %a:%U \"" + STATE + "\"", "umask 000")
    kept = run("create -ssd 0 -namespace Size=1024 >/dev/null; vrk create -ssd 0 -namespace Size=1024 >/dev/null; "
               "stat -c %a \"" + STATE + "\"", "umask 000; vrk create -ssd 0 -namespace Size=1024 >/dev/null; "
               "chmod 600 \"" + STATE + "\"")
    shipped = run("show -ssd 0 -namespace allocated").stdout
    made_one = "vrk create -ssd 0 -namespace Size=1024 >/dev/null; "
    distrusted = [run("show -ssd 0 -namespace allocated", made_one + change) for change in
                  ("chmod 664 \"%s\"" % STATE, "chmod 646 \"%s\"" % STATE, "chown 65534 \"%s\"" % STATE)]
    replaced = run("create -ssd 0 -namespace Size=1024 >/dev/null; stat -c %a:%U \"" + STATE + "\"; "
                   "vrk show -ssd 0 -namespace allocated", made_one + "chown 65534 \"%s\"; chmod 666 \"%s\"" % (STATE, STATE))
    return (made.stdout.split() == ["644:root"] and kept.stdout.split() == ["600"] and
            all(out.stdout == shipped for out in distrusted) and "644:root" in replaced.stdout and
            replaced.stdout.count("Identifier ") == 3)


# (phrase of docs/standins.md, check(values, run)), in the order of the document.
CLAIMS = [
    ("The drive commands are carried out by the maker's features library, which `vrk` loads at start-up from "
     "`KorvantaSSDFeaturesPath`, then from its own folder, then from the install directory (only a regular file of "
     "root's that group and others may not write, whose folders up to `/` are root's and closed to group and "
     "others, a sticky folder above the file's own allowed, judged by the path as named: a link on the way that "
     "another user can change refuses it; each file refused is named on standard error).",
     lambda values, run: library_rule(run) and library_links(run)),
    ("Two platform pieces that are not part of this project have stand-ins of our own, kept apart from the tool's "
     "code so that a real platform build swaps them out.",
     lambda values, run: sorted(name for name in os.listdir(os.path.join(SOURCE, "standins"))
                                if os.path.isdir(os.path.join(SOURCE, "standins", name))) == ["features_library",
                                                                                             "vmkmgmt"]),
    ("That library is not part of this project: without it, the tool talks to the simulated one in "
     "`standins/features_library/`, which the build places beside `vrk` under the library's file name and which "
     "answers for three simulated drives (never installed into `/opt/korvanta`): drives 0 and 1 (NVMe, serials "
     "`{}` and `{}`, device paths `{}` and `{}`) and drive 2 (SATA, `{}`, `{}`).", drives_and_paths),
    ("Its replies come from one reply table (`ReplyTable.cpp`) over the drive inventory (`Inventory.cpp`); its test "
     "builds are loaded only through a test's own configuration.",
     in_source(("standins/features_library/ReplyTable.cpp", ""), ("standins/features_library/Inventory.cpp", ""))),
    ("A test build reads the JSON file that `VRK_FEATURES_SCENARIO` names (`Scenario.h`): a journal file that records "
     "every call and request text, drives that replace the inventory, a fixed reply, faults in receiving, the "
     "answer to `EnableLogger`.",
     in_source(("standins/features_library/Scenario.h", "VRK_FEATURES_SCENARIO"),
               ("standins/features_library/Scenario.h", "journal"))),
    ("A setting outside the value words of its command ({}), a trim outside the drive, or a firmware file that cannot "
     "be read is refused with \"Invalid input\".",
     spans_refused(INVALID_INPUT, ("start -force -ssd 0 -trim StartLBA=600000 Count=8",
                                   "load -force -source missing.bin -ssd 0"))),
    ("A setting, log page, identify structure, NVMe feature or namespace command of the other protocol, or one that "
     "the drive lacks ({}), is refused with \"The selected drive does not support this feature.\"; each refusal is "
     "an error with exit code 3.", spans_refused(UNSUPPORTED)),
    ("Without `-ssd`, the drives that cannot answer are left out, and the request is refused only when none is left.",
     left_out),
    ("It applies the SMART id and the `-display` properties that `vrk` forwards.", filters_applied),
    ("Drives 0 and 1 are namespaces {} and {} of one controller (serial `{}`); each drive's identify data carry its "
     "own model and firmware, its controller's serial and vendor id {} (patched into a copy of the QEMU fixture "
     "files in `{}` when a reply is built), so `show -ssd`, `show -identify` and the identify dumps agree.",
     one_controller),
    ("Its refusals table (`Refusals.cpp`) holds every property of every command, by request name and key (one key "
     "can mean different things in two commands: an update's `CommitAction` takes 0 to 3, an activation's 2 or 3): "
     "the value words its command gives, the range its help text gives (`TempThreshold` up to 80, `SMBusAddress` 1 "
     "to 255) and the protocol its help text names (\"(NVMe only)\", \"the SATA device's\"); a test walks the whole "
     "command table against it.", refusals_table),
    ("A command whose own help text names one protocol is refused on a drive of the other in the same way: its reply "
     "rows name the protocol ({}), or, for the Format request that erases either drive, the kind it sends does (the "
     "NVMe format; a sanitize's `overwrite` and `exit_failure`).",
     spans_refused(UNSUPPORTED, ("start -force -ssd 2 -nvmeformat", "start -force -ssd 2 -sanitize overwrite",
                                 "start -force -ssd 2 -sanitize exit_failure"))),
    ("So `{}` is refused with \"Invalid input\" and `{}` with \"The selected drive does not support this feature.\".",
     lambda values, run: refused(INVALID_INPUT, values[0])(values, run) and refused(UNSUPPORTED, values[1])(values, run)),
    ("A firmware file that `load -source` names must be an image of the stand-in's own form (`FirmwareImage.h`): a "
     "{}-byte header, the magic `{}`, then the model number it fits ({} bytes) and the firmware revision it carries "
     "({} bytes), both ASCII and blank-padded as in NVMe identify data, then the image's body.",
     both(image_form, in_source(("standins/features_library/FirmwareImage.h", "KVSIMFW1")))),
    ("Any other file, or an image for another model, is refused with \"Invalid input\"; an image of the revision the "
     "drive runs, without `FirmwareSlot=`, is answered \"The drive's firmware is up to date.\" (nothing is written or "
     "activated), one of another revision \"The drive's firmware was updated to <revision>.\"; without `-source` the "
     "answer is \"The drive's firmware is up to date.\".",
     image_answers),
    ("The controller has seven firmware slots, slot 1 read-only; as shipped, slots 1 and 2 hold the drive's revision "
     "and slot 2 runs.", slots_as_stated),
    ("An update writes the slot `FirmwareSlot=` names, else the writable slot after the active one, and runs it at "
     "once.", update_slot),
    ("`CommitAction=` needs `FirmwareSlot=`: without it `vrk` refuses every action (\"Must specify slot number with "
     "activate action property.\", exit code 7); with both, commit action 0 only writes the slot, 1 writes it for "
     "the next `reset -nvmecontroller`, 2 activates the slot's own image at the next reset, 3 (as no action) runs "
     "it at once; with a slot named the commit is carried out whatever the image's revision.", commit_actions),
    ("`load -firmwareactivate` runs a slot at once (action 3) or at the next reset (2).", activation),
    ("Writing slot 1, or the running slot for later, is refused \"Invalid Firmware Slot.\", activating an empty slot "
     "\"Invalid Firmware Image.\".", slot_refusals),
    ("A firmware update or activation of drive 0 or 1 is answered for both.", answered_for_both),
    ("After an update the drive runs the new firmware: `{}`, `{}` and `{}` report it, for drives 0 and 1 alike; the "
     "SATA drive has one image, replaced and run at once.", new_firmware_reported),
    ("The build's tool `{}` (`{}`) writes an image.",
     lambda values, run: image_tool((values[0].split()[0], values[1]), run)),
    ("Each value is checked in the form its help text gives (`fitsValueForm`, `Refusals.h`): a number, decimal or "
     "after 0x, where a number is asked; hexadecimal digits of the stated width, with or without 0x (`DWORD11` 32 "
     "bits, the latency monitor's fields 8 or 16); a percentage (`MaximumLBA` from 1% to 100%); both ends of every "
     "range, whatever its notation (\"0-65535\", \"between 1 and 255\", \"Max value = 255.\", \"0 = ..., 2 = "
     "...\", \"(1-15)\"); bounds that come from the drive: its maximum LBA (a `MaximumLBA` LBA, a trim's or "
     "write-same's start) and its blocks (their counts), the whole gigabytes (10^9 bytes) it holds (`MaximumLBA=1GB` "
     "is refused on the 268 MB drives), and the NLBAF of its Identify Namespace data (`LBAFormat` 0 to 7); a "
     "namespace's capacity from 1 to its size.", value_forms),
    ("Where the help gives no range, the width of the drive's field bounds the value: a feature id 8 bits, the "
     "timestamp 48, a general-purpose log's page and count 16, the sanitize's pass count 4 (0 is 16 passes), the "
     "PLP health check interval 16, the DSSD power state 8.", field_widths),
    ("The telemetry `-dataarea` takes 1 to 4.", data_area),
    ("The drive's blocks are those of its namespace as its controller holds it, else its `MaximumLBA` + 1.",
     blocks_of_namespace),
    ("Each property, option and target is judged by its own protocol mark: `-mode` is ATA's, a `-namespace` NVMe's, "
     "and of the sanitize's properties only the five marked \"(NVMe only)\" are NVMe's (`ReturnImmediately` is for "
     "both).", protocol_marks),
    ("A value outside its form is refused with \"Invalid input\", one of the other protocol with \"The selected drive "
     "does not support this feature.\".",
     lambda values, run: refused(INVALID_INPUT, "set -ssd 0 SMBusAddress=0")(values, run) and
     refused(UNSUPPORTED, "start -ssd 0 -selftest short -mode offline")(values, run)),
    ("What the drive has decides, and the drives keep a state (`DriveState.h`).",
     in_source(("standins/features_library/DriveState.h", ""))),
    ("As shipped, the controller of drives 0 and 1 has namespaces {} and {} of {} blocks each, both attached, and room "
     "for one more of {} blocks.", namespaces_as_shipped),
    ("`create -namespace` makes an allocated namespace, not attached, with the next id ({} first); `attach`, `detach` "
     "and `delete -namespace` change it.", create_next_id),
    ("Every command that takes `-namespace` is judged as an NVMe controller judges its namespace id: an id of 0 or "
     "beyond the controller's 256 namespaces (`start -ssd 0 -selftest short -namespace 300`, `delete -force -ssd 0 "
     "-namespace 0`) is refused with \"Invalid Namespace or Format\", and a namespace that the command needs and the "
     "controller has not allocated or not attached (`attach -ssd 0 -namespace 9`, `set -ssd 0 -setfeature 0x6 "
     "-namespace 9 DWORD11=1`) with \"Invalid Field in Command\"; the broadcast id 0xFFFFFFFF is taken by the NVMe "
     "format, the self-test, the get and set feature commands, Identify Namespace and delete (which deletes every "
     "namespace), and 0 by the self-test and the features as the controller alone.", namespace_ids),
    ("Identify Namespace of a valid id that is not attached (made and not attached, detached, deleted) is all zero.",
     not_attached_all_zero),
    ("A drive whose own namespace is detached or deleted stays in the drive list, but its `set MaximumLBA=`, trim, "
     "NVMe format and identify data are refused with \"Invalid Field in Command\".", own_namespace_gone),
    ("An attach or detach for a controller other than controller 0 (`-nvmecontroller 99`) is refused with "
     "\"Controller List Invalid.\".",
     refused("Controller List Invalid.", "attach -ssd 0 -namespace 2 -nvmecontroller 99",
             "detach -ssd 0 -namespace 2 -nvmecontroller 99")),
    ("A size that is no number or zero, or a capacity beyond the size, is refused with \"Invalid input\" (a namespace "
     "gets the capacity asked for, all of its size without one, and only that is allocated; Identify Controller "
     "reports TotalNVMCapacity and UnallocatedNVMCapacity in bytes);", namespace_sizes),
    ("attaching an attached namespace, detaching a detached one, or a size beyond the unallocated blocks is refused "
     "as an NVMe controller refuses it: \"Namespace Already Attached.\", \"Namespace Not Attached.\", \"Namespace "
     "Insufficient Capacity.\".",
     all_end(("", "attach -ssd 0 -namespace 1", 3, "Namespace Already Attached."),
             ("", "detach -ssd 0 -namespace 2 >/dev/null; vrk detach -ssd 0 -namespace 2", 3, "Namespace Not Attached."),
             ("", "create -ssd 0 -namespace Size=524289", 3, "Namespace Insufficient Capacity."),
             ("", "create -ssd 0 -namespace Size=524288", 0))),
    ("`start -selftest` runs a test on the drive's controller (both NVMe drives share one) until `stop -selftest` "
     "aborts it: `show -selftest` reports it in progress at a fixed completion of 10 percent, then none in progress "
     "with \"Operation was aborted by a Device Self-test command\" as the last result (a sanitize or format ends a "
     "running test with \"Operation was aborted by a sanitize operation\" or \"Operation was aborted by a Format NVM "
     "command\", on the SATA drive \"Operation was aborted by the host\"); a second start while one runs is refused "
     "\"Device Self-test In Progress.\", and the conveyance test is the SATA drive's alone.", selftest_runs),
    ("With `-namespace <id>` the test is of that namespace (0xFFFFFFFF: of every one), without it of the controller "
     "alone. A delete of the tested namespace, a broadcast delete, or a delete of any namespace while every one is "
     "tested ends the test with \"Operation was aborted due to the removal of a namespace from the namespace "
     "inventory\", a detach of the tested namespace with \"Operation was aborted for unknown reason\", and `reset "
     "-nvmecontroller` or NVMe firmware that starts running at once (an update without `CommitAction=` or with 3, "
     "unless it is up to date, the running slot's own rewritten included; or activation action 3 of a slot other "
     "than the running one) with "
     "\"Operation was aborted by a Controller Level Reset\"; a test of the controller alone goes on when a namespace "
     "is deleted, and a test goes on after commit action 2.", selftest_scope),
    ("The NVMe log list holds {} (the persistent event log's), and `-nvmelog <id>` reads each.", log_list),
    ("The persistent event log is NVMe's (`show` and `dump` of drive 2 are refused as unsupported).",
     refused(UNSUPPORTED, "show -ssd 2 -persistenteventlog", "dump -ssd 2 -persistenteventlog")),
    ("`dump -nvmelog` takes `NumDWORDs` as a count of dwords and `LogPageOffset` as a byte offset: the file holds the "
     "dwords asked for from the offset, without `NumDWORDs` the rest of the log, and a part past the end stops at the "
     "log's end; an offset that is not a multiple of 4 or not inside the log, or `NumDWORDs=0`, is refused with "
     "\"Invalid Field in Command\" and no file is written.", log_part),
    ("Each refusal is an error with exit code 3.",
     all_end(("", "attach -ssd 0 -namespace 1", 3), ("", "show -ssd 2 -persistenteventlog", 3),
             ("", "dump -destination x.bin -ssd 0 -nvmelog 2 NumDWORDs=0", 3))),
    ("The drive state keeps each controller's settings (drives 0 and 1 share one), and each `show` reads back what its "
     "`set` made: the LED settings, `-timestamp` (with the origin \"Set by a Set Features command\"), "
     "`-ReadOnlyWriteThrough`, `-DSSDPowerState`, `-PLPCheck`, `-IEEESilo`, `-ErrorInjection` (how many entries its "
     "set took in, `ErrorInjectionEntries`) and the SATA drive's "
     "`PLITestTimeInterval`, `PhysicalSectorSize` and `TemperatureLoggingInterval`.", settings_read_back),
    ("A feature set with `-setfeature` or by its own setting (`AggregationThreshold` is feature 08h, `TempThreshold` "
     "04h in Kelvin) gets its DWORD11 as the current value, and with `Save=true` as the saved value too; the set "
     "answers `CompletionDword0 : 0x00000000`. `-getfeature` answers with `Select=current` (or none) the current "
     "value, else the saved one, else 0; with `Select=saved` the saved value, else 0; with `Select=default` "
     "0x00000000; with `Select=capabilities` 0x00000005 (0x00000007 for features 03h, 05h, 82h and 83h).",
     feature_values),
    ("`reset -nvmecontroller` gives each feature its saved value, or 0, and the timestamp 0 with the origin \"Cleared "
     "to zero by a controller level reset\"; the other settings stay.", reset_takes_saved),
    ("A file a command names is read and checked: one that cannot be read, is no regular file (a device or FIFO is "
     "never opened), is too large or is not of its form is refused with \"Invalid input\", and so is one whose way "
     "another user could turn: a link or folder of another user's that leads to what is not theirs, or a folder on "
     "the way that group or others may write without the sticky bit (another user's own file in a folder of theirs "
     "is read, as is a file in a sticky folder). `set -LatencyMonitor File=` takes at "
     "most 64 KiB of JSON: an object whose one member `LatencyMonitoringDataStructureEntry` is an object of exactly "
     "the ten fields, each once (a key given twice, in any letter case, is refused), each a string of hexadecimal "
     "digits (with or without 0x) of the field's width, as on the command line. `set -ErrorInjection File=` takes at "
     "most 64 KiB of XML of that form alone: an `Object` (not a `Message`) named `Entry List` of 1 to 127 `Object`s "
     "named `Entry` of value `Generic` or `Panic`, each with `Type` (16 bits) and, if given, `Error Injection Enable` "
     "and `Single Instance` (0 or 1); a `Generic` entry may add `Type Specific Data` (up to 64 bits), a `Panic` entry "
     "`Number of Reads to Trigger Device Panic` (16 bits); no list, no other element or attribute, no property "
     "twice, no text (comments and white space aside). `ErrorInjectionEntries=` takes 1 to 127 entries separated by "
     "`~`, none empty. `set -setfeature ... InputFile=` takes 1 to 4096 bytes.", both(named_files, named_ways)),
    ("The health scan (`start -scan`) saves each drive's logs into `DirectoryPath`, else the working folder: an NVMe "
     "drive's as `<serial>_nvmelog_01.bin`, `_02`, `_03`, `_05`, `_07` and `_0D`, the SATA drive's as "
     "`<serial>_gpl.bin`; a new file is `-rw-------`, and none is written through a link. A `DirectoryPath` that is "
     "not a folder is refused with \"Invalid input\" (exit code 3); a log that cannot be saved fails the scan with "
     "\"Failed to write log data to a file in <folder>\" (exit code 5);", scan_saves),
    ("each log not saved is named on standard error with why (\"Failed to write log data to <path>: <why>.\"), and "
     "the scan goes on: the logs saved before and after it stay.", scan_keeps_saved),
    ("The state lasts for one install. The demo build keeps it in `{}` of the install directory (`{}`, `{}` in the "
     "second layout).", state_file),
    ("Every request that uses it takes the lock of `simulated_drives.xml.lock` beside it (root's, mode 0600, never "
     "removed or replaced), reads the file as it is then, and writes a change whole (a temporary file renamed over it, "
     "never through a link, then synced with its folder) before the lock is released.", state_written),
    ("A lock that cannot be taken (a lock file another user planted, a FIFO, folder or link in its place, or one "
     "another run holds past 30 seconds) fails every request that uses the state, queries too, with \"Failed to "
     "write to file.\" (exit code 3) and names the lock file and why on standard error (\"Unable to lock the drive "
     "state file: <path>: <why>\"; a file that is no lock file of root's is to be deleted), and the state is neither "
     "read nor changed.", state_lock),
    ("The file is written with mode 0644 whatever the umask, and a rewrite never widens its mode; a file another user "
     "owns, or that group or others may write, is the drives as shipped, and root's next change replaces it with a "
     "file of its own.", state_mode_and_trust),
    ("So every `vrk` of one install, run one after another or in parallel, and every command of `scripts/run.sh -c`, "
     "sees one state: no change is lost and no namespace id is handed out twice.", one_state),
    ("A fresh install has the drives as shipped.", fresh_install_shipped),
    ("A missing file, a link (never followed), what is no regular file (a FIFO is never opened), a file longer than "
     "1 MiB (read no further), or a file that does not read whole as a state (ids beyond the controller's "
     "namespaces, more blocks than its capacity) is the drives as shipped;", shipped_when_unreadable),
    ("A change that cannot be written (a folder, FIFO or link in the file's place, no folder) fails its reply with "
     "\"Failed to write to file.\" (exit code 3) and does not happen.", unwritable_state),
    ("The NVMe drives are reached through the platform's management library `libvmkmgmt`, which the kit links at "
     "load time.", in_source(("standins/vmkmgmt/CMakeLists.txt", "vmkmgmt"))),
    ("Without the platform library the kit talks to the simulated one in `standins/vmkmgmt/`: the inbox NVMe driver "
     "with two adapters whose simulated controllers describe the same two NVMe drives (QEMU's identify and log data "
     "with their own serials and model).", in_source(("standins/vmkmgmt", ""))),
    ("The file that `VRK_VMKMGMT_SCENARIO` names replaces that inventory (drivers, adapters, controllers, injected "
     "failures, or a Linux back-end that sends read-only admin commands to the listed controllers of a test "
     "guest); `VRK_VMKMGMT_JOURNAL` names a file that receives one JSON line per library call.",
     lambda values, run: all(any(name in open(os.path.join(folder, file), errors="replace").read()
                                 for folder, _, files in os.walk(os.path.join(SOURCE, "standins", "vmkmgmt"))
                                 for file in files)
                             for name in ("VRK_VMKMGMT_SCENARIO", "VRK_VMKMGMT_JOURNAL"))),
]

SETTING = ("", "set -ssd 0 -led IdleState=maybe", 3)
HELP = lambda name: ("", "help Name=" + name, 0)
NEW_IMAGE = (NEW_FIRMWARE, "load -force -source fw.bin -ssd 0", 0)

# message: [(setup, command line, exit code as the shell sees it), ...]
MESSAGES = {
    "Invalid input": [SETTING],
    "The selected drive does not support this feature.": [("", "set -ssd 0 WriteCacheEnabled=true", 3)],
    "(NVMe only)": [HELP("Sanitize")],
    "the SATA device's": [HELP("PhySpeed")],
    "The drive's firmware is up to date.": [("", "load -force -ssd 0", 0)],
    "The drive's firmware was updated to <revision>.": [NEW_IMAGE],
    "Must specify slot number with activate action property.": [("", "load -force -ssd 0 CommitAction=0", 7)],
    "Invalid Firmware Slot.": [(NEW_FIRMWARE, "load -force -source fw.bin -ssd 0 FirmwareSlot=1", 3)],
    "Invalid Firmware Image.": [("", "load -firmwareactivate -ssd 0 FirmwareSlot=4 CommitAction=3", 3)],
    "0-65535": [HELP("TemperatureLoggingInterval")],
    "between 1 and 255": [HELP("SMBusAddress")],
    "Max value = 255.": [HELP("AggregationThreshold")],
    "0 = ..., 2 = ...": [HELP("SMBusAddress")],
    "(1-15)": [HELP("WorkloadTracker")],
    "Invalid Namespace or Format": [("", "delete -force -ssd 0 -namespace 0", 3)],
    "Invalid Field in Command": [("", "attach -ssd 0 -namespace 9", 3)],
    "Controller List Invalid.": [("", "attach -ssd 0 -namespace 2 -nvmecontroller 99", 3)],
    "Namespace Already Attached.": [("", "attach -ssd 0 -namespace 1", 3)],
    "Namespace Not Attached.": [("", "detach -ssd 0 -namespace 2 >/dev/null; vrk detach -ssd 0 -namespace 2", 3)],
    "Namespace Insufficient Capacity.": [("", "create -ssd 0 -namespace Size=524289", 3)],
    "Operation was aborted by a Device Self-test command": [
        ("", "start -ssd 0 -selftest short >/dev/null; vrk stop -ssd 0 -selftest >/dev/null; vrk show -ssd 0 -selftest", 0)],
    "Operation was aborted by a sanitize operation": [
        ("", "start -ssd 0 -selftest short >/dev/null; vrk start -force -ssd 0 -sanitize crypto >/dev/null; "
             "vrk show -ssd 0 -selftest", 0)],
    "Operation was aborted by a Format NVM command": [
        ("", "start -ssd 0 -selftest short >/dev/null; vrk start -force -ssd 0 -nvmeformat >/dev/null; "
             "vrk show -ssd 0 -selftest", 0)],
    "Operation was aborted by the host": [
        ("", "start -ssd 2 -selftest short >/dev/null; vrk start -force -ssd 2 -sanitize crypto >/dev/null; "
             "vrk show -ssd 2 -selftest", 0)],
    "Device Self-test In Progress.": [("", "start -ssd 0 -selftest short >/dev/null; vrk start -ssd 1 -selftest short", 3)],
    "Failed to write to file.": [("mkdir \"%s\"" % STATE, "create -ssd 0 -namespace Size=1024", 3)],
    "Operation was aborted due to the removal of a namespace from the namespace inventory": [
        ("", "start -ssd 1 -selftest short -namespace 2 >/dev/null; vrk delete -force -ssd 0 -namespace 2 >/dev/null; "
             "vrk show -ssd 0 -selftest", 0)],
    "Operation was aborted for unknown reason": [
        ("", "start -ssd 1 -selftest short -namespace 2 >/dev/null; vrk detach -ssd 0 -namespace 2 >/dev/null; "
             "vrk show -ssd 0 -selftest", 0)],
    "Operation was aborted by a Controller Level Reset": [
        ("", "start -ssd 0 -selftest short >/dev/null; vrk reset -ssd 0 -nvmecontroller >/dev/null; "
             "vrk show -ssd 0 -selftest", 0)],
    "Set by a Set Features command": [("", "set -ssd 0 -timestamp 0x18C1A2B3C4D >/dev/null; vrk show -ssd 0 -timestamp", 0)],
    "Cleared to zero by a controller level reset": [
        ("", "reset -ssd 0 -nvmecontroller >/dev/null; vrk show -ssd 0 -timestamp", 0)],
    "Unable to lock the drive state file: <path>: <why>": [
        ("vrk create -ssd 0 -namespace Size=1024 >/dev/null; chmod 644 \"%s\"" % STATE_LOCK,
         "show -ssd 0 -namespace allocated", 3)],
    "Failed to write log data to <path>: <why>.": [
        ("mkdir -p logs/NVMESERIAL0001_nvmelog_03.bin", "start -scan -ssd 0 DirectoryPath=logs", 5)],
    "Failed to write log data to a file in <folder>": [
        ("mkdir ro; mount -t tmpfs -o ro,mode=755 tmpfs ro; trap 'cd /; umount \"$T/ro\"; rm -rf \"$T\"' EXIT",
         "start -scan -ssd 0 DirectoryPath=ro", 5)],
}

# What the document says that no run of vrk can show, or what changes in this round and is checked after it.
UNCHECKED = {
    "A missing file, a link (never followed), what is no regular file (a FIFO is never opened), a file longer than 1 "
    "MiB (read no further), or a file that does not read whole as a state (ids beyond the controller's namespaces, "
    "more blocks than its capacity) is the drives as shipped; a file kept before the firmware slots and capacities were has the firmware as shipped and each "
    "namespace's whole size as its capacity.":
        "CLAIMS checks the first part; a file of the older form is written by no build of this tree",
    "A test build keeps the whole state in the file that the scenario's `\"namespaces\"` names, the same way, else "
    "for the process.":
        "a test build is loaded only through a test's own configuration; DriveStateTest checks it",
}
