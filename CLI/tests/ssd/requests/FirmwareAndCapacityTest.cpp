// What a user sees change on the simulated drives: a firmware update writes a slot of the controller
// and, when its commit action or an activation or a controller reset makes it run, every drive of
// the controller, its identify data and its firmware slot log report the new revision; a namespace
// gets the capacity asked for, and the controller's identify data show the room left; the log list,
// the log ids and the named log commands agree; a format or sanitize ends a running self-test.
#include <random>

#include "CLI/tests/ssd/requests/DumpFiles.h"

namespace ssd_requests {
namespace {

// Request lines in this file are written in a short form with {M} in them and go through this
// function, so they can be compared with what the command sends. It sits in the unnamed namespace,
// so another test file can define its own R without a clash at link time.
std::string R(const std::string& line) { return withModuleDirs(line); }

// A refused image prints this after kChecking, whereas a namespace create with Capacity=0 prints
// it alone. Both exit with code 3.
const std::string kInvalid = "Error: Invalid input\n";
// An update prints this line before its outcome is known, so refusals start with it too. An
// activation has no such line.
const std::string kChecking = "Checking for firmware update...\n";
// The model names serve both as identify data and as the model field of an image, so they must
// match the names the simulated drives report. Each has 27 characters and is filled up with 13
// blanks in the 40-byte field.
const std::string kNVMe = "Korvanta Simulated NVMe SSD", kSATA = "Korvanta Simulated SATA SSD";

// Drives 0 and 1 are two namespaces of one controller and share its serial number, with "-2" added
// for the second. Any other index falls through to the SATA drive's serial, so a mistyped index
// here shows up as a wrong serial rather than as an error.
std::string serialOf(const std::string& drive) {
    return drive == "0" ? "NVMESERIAL0001" : drive == "1" ? "NVMESERIAL0001-2" : "SATASERIAL01";
}

// An image of the stand-in's form, built here from its documented layout rather than by the code
// that reads it: the magic at 0 (8 bytes), the model at 8 (40 bytes), the revision at 48 (8 bytes),
// both blank-padded; 56 bytes in all, then the body.
std::string image(const std::string& model, const std::string& revision, const std::string& body = "") {
    std::string bytes = "KVSIMFW1";
    // The model may have at most 40 characters and the revision below at most 8. The subtraction
    // is unsigned, so a longer text would wrap to a huge count and the string constructor would
    // throw.
    bytes += model + std::string(40 - model.size(), ' ');
    // "7.2.23" gets two blanks. An empty revision gives eight blanks, which is how the test builds
    // an image of full length that names no revision.
    bytes += revision + std::string(8 - revision.size(), ' ');
    return bytes + body;
}

// The answer of every drive named, one block each.
std::string answers(const std::string& name, const std::string& key, const std::vector<std::string>& drives,
                    const std::string& status) {
    // The heading comes once, however many drives answer, and the blocks follow in the order of
    // the list passed in. Callers therefore list the drives in the order the command prints them.
    std::string out = "\n- " + name + " -\n";
    for (const std::string& drive : drives) {
        out += "\n- Drive " + drive + " -\n\nSerialNumber : " + serialOf(drive) + "\n" + key + " : " + status + "\n";
    }
    return out;
}
// An update sent to drive 0 or drive 1 is answered by both, because the firmware belongs to their
// controller. Such cases pass {"0", "1"}, while the SATA drive answers alone.
std::string updated(const std::vector<std::string>& drives, const std::string& status) {
    return kChecking + answers("FirmwareUpdate", "FirmwareUpdateStatus", drives, status);
}
// The activations here go to the NVMe controller, so the two drives are fixed. The text differs
// from an update's in the heading, the key and the missing kChecking line.
std::string activated(const std::string& status) {
    return answers("FirmwareActivate", "FirmwareActivationStatus", {"0", "1"}, status);
}
// The request names just the drive given on the command line, even when two drives answer. The
// blank after the properties is added when there are any, so that an update without -source or a
// slot does not leave two blanks before {M}.
std::string update(const std::string& drive, const std::string& properties) {
    return R("FirmwareUpdate Method | Scan=true SkipMembers=true " + properties + (properties.empty() ? "" : " ") +
             "{M} | Devices: Index=" + drive);
}
// Properties must not be empty here, since the blank after them is written in any case. The
// request goes to drive 0, and activated() expects the answers of both drives.
std::string activation(const std::string& properties) {
    return R("FirmwareActivate Method | Scan=true " + properties + " {M} | Devices: Index=0");
}

// What the drive list reports as the drive's firmware.
std::string firmwareShown(const std::string& drive, const std::string& revision) {
    return "\n- KorvantaSSD -\n\n- Drive " + drive + " -\n\nFirmware : " + revision + "\n";
}
// This is the request side of firmwareShown(). Asking for the single property Firmware keeps the
// expected output free of values that these tests do not change.
std::string showingFirmware(const std::string& drive) {
    return R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=" + drive + " | Properties: Firmware");
}

// The firmware slot log of drive 1: the active slot, the next reset's, then each slot's revision.
std::string slotLog(const std::string& lines) {
    // The heading is fixed to drive 1, while most of the commits go through drive 0. Reading the
    // log through the other drive shows that the slots belong to the controller and not to one
    // namespace.
    return "\n- NVMeLog -\n\n- Drive 1 -\n\nStructure : Firmware Slot Information\n" + lines;
}
// The log is read several times between commits with this same request, so just the expected slot
// lines differ from one reading to the next.
const std::string kReadingSlots = R("NVMeLog Method | Scan=true LogId=3 {M} | Devices: Index=1");

std::string revisionInIdentify(const std::string& out) {
    const std::string key = "FirmwareRevision : ";
    // A missing key gives an empty string instead of an exception, so the caller's comparison
    // fails and can print the whole output.
    const size_t at = out.find(key);
    // The value runs from the end of the key to the end of its line. For "FirmwareRevision :
    // 7.2.25" the key takes 19 characters and the newline is found 25 characters after the key's
    // start, which leaves 6 for the revision.
    return at == std::string::npos ? "" : out.substr(at + key.size(), out.find('\n', at) - at - key.size());
}

// A firmware file is an image for the drive's model: one of the revision the drive runs is up to
// date where no slot is named, another one is an update; anything else is refused.
TEST_F(SSDRequests, FirmwareImagesAreCheckedAgainstTheDrive) {
    std::string noise(1000, '\0');
    // The seed is fixed and the sequence of this generator is laid down by the C++ standard, so
    // the noise is the same in every run and a failure can be repeated.
    std::mt19937 bytes(48);
    // The generator yields 32-bit numbers, of which the conversion keeps the low byte.
    for (char& c : noise) c = char(bytes());
    // Each bad file differs from a good image in one respect where it can. short.bin loses just
    // the last padding blank of its 56 bytes, so nothing but its length gives it away, and
    // magic.bin has a correct model and revision behind the changed magic. The noise used as a
    // body in sata.bin and same.bin shows that bytes after the header do not matter to the result.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"noise.bin", noise},
        {"short.bin", image(kNVMe, "7.2.23").substr(0, 55)},
        {"magic.bin", "KVSIMFW2" + image(kNVMe, "7.2.23").substr(8)},
        {"sata.bin", image(kSATA, "2.6", noise)},
        {"same.bin", image(kNVMe, "7.2.22", noise)},
        {"next.bin", image(kNVMe, "7.2.23")},
        {"blank.bin", image(kNVMe, "")},
    };
    // The files go into the folder the commands run in, which is why the commands can name them
    // without a path. Binary mode keeps newline bytes in the noise from being translated on
    // Windows.
    for (const auto& [name, content] : files) std::ofstream(work + "/" + name, std::ios::binary) << content;
    const std::string refused = kChecking + kInvalid;
    // The order matters, because later cases build on what earlier ones left. After five refusals
    // same.bin still finds 7.2.22 running. next.bin is then an update when sent to drive 0 and up
    // to date when sent to drive 1, since both run the controller's firmware. The SATA image
    // refused for drive 0 is accepted by drive 2, which proves that the model was the reason for
    // the refusal.
    check({
        inState("1000 random bytes", "vrk load -force -source noise.bin -ssd 0", refused, 3,
                update("0", "FirmwareFile=noise.bin")),
        inState("a header cut one byte short", "vrk load -force -source short.bin -ssd 0", refused, 3,
                update("0", "FirmwareFile=short.bin")),
        inState("another magic", "vrk load -force -source magic.bin -ssd 0", refused, 3,
                update("0", "FirmwareFile=magic.bin")),
        inState("an image without a revision", "vrk load -force -source blank.bin -ssd 0", refused, 3,
                update("0", "FirmwareFile=blank.bin")),
        inState("the SATA drive's image on an NVMe drive", "vrk load -force -source sata.bin -ssd 0", refused, 3,
                update("0", "FirmwareFile=sata.bin")),
        inState("the revision the drive runs", "vrk load -force -source same.bin -ssd 0",
                updated({"0", "1"}, "The drive's firmware is up to date."), 0, update("0", "FirmwareFile=same.bin")),
        // With a slot named the update is a commit of that slot, whatever the revision.
        inState("the revision the drive runs, into a slot named and run",
                "vrk load -force -source same.bin -ssd 0 FirmwareSlot=3 CommitAction=3",
                updated({"0", "1"}, "The drive's firmware was updated to 7.2.22."), 0,
                update("0", "FirmwareSlot=3 CommitAction=3 FirmwareFile=same.bin")),
        inState("another revision", "vrk load -force -source next.bin -ssd 0",
                updated({"0", "1"}, "The drive's firmware was updated to 7.2.23."), 0,
                update("0", "FirmwareFile=next.bin")),
        inState("the same image again is up to date", "vrk load -force -source next.bin -ssd 1",
                updated({"0", "1"}, "The drive's firmware is up to date."), 0, update("1", "FirmwareFile=next.bin")),
        inState("the SATA drive's image on it", "vrk load -force -source sata.bin -ssd 2",
                updated({"2"}, "The drive's firmware was updated to 2.6."), 0, update("2", "FirmwareFile=sata.bin")),
        inState("which it runs then", "vrk show -display Firmware -ssd 2", firmwareShown("2", "2.6"), 0,
                showingFirmware("2")),
    });
}

// One controller through a series of updates, activations and resets: what it runs is what both of
// its drives, its identify data and its slot log report.
TEST_F(SSDRequests, WhatTheDrivesReportFollowsTheFirmwareCommits) {
    // Three different revisions are needed so that the revision a drive reports tells which slot
    // is running. With a repeated one, a commit to the wrong slot could go unnoticed.
    std::ofstream(work + "/23.bin", std::ios::binary) << image(kNVMe, "7.2.23");
    std::ofstream(work + "/24.bin", std::ios::binary) << image(kNVMe, "7.2.24");
    std::ofstream(work + "/25.bin", std::ios::binary) << image(kNVMe, "7.2.25");
    // The same scenario is handed to the run() calls after check(), which expect the state that
    // the series of commits has left behind.
    const std::string scenario = stateScenario();
    // No accepted commit in this test writes slot 1 or 2, so these two lines stay the same in
    // every expected log. Slots without an image are not listed.
    const std::string shipped = "FirmwareSlot1 : 7.2.22\nFirmwareSlot2 : 7.2.22\n";
    // Every step starts from the state of the one before, so a case cannot be moved or removed
    // alone. The active slot goes from 2 to 5 at the first reset, to 4 by the activation at once,
    // back to 2 at the second reset and to 3 by the update without a slot. The refused commits
    // that follow must leave no trace: the last log still shows 7.2.25 in slot 3 and nothing in
    // slot 6.
    check({
        inState("as shipped: slot 2 active, slot 1 the factory image", "vrk show -ssd 1 -nvmelog 3",
                slotLog("ActiveFirmwareSlot : 2\n" + shipped), 0, kReadingSlots),
        inState("action 0 writes the slot named, nothing more",
                "vrk load -force -source 23.bin -ssd 0 FirmwareSlot=4 CommitAction=0",
                updated({"0", "1"}, "The firmware 7.2.23 was written to slot 4; it is not activated."), 0,
                update("0", "FirmwareSlot=4 CommitAction=0 FirmwareFile=23.bin")),
        inState("it still runs 7.2.22", "vrk show -display Firmware -ssd 1", firmwareShown("1", "7.2.22"), 0,
                showingFirmware("1")),
        inState(
            "action 1 writes a slot for the next reset",
            "vrk load -force -source 24.bin -ssd 0 FirmwareSlot=5 CommitAction=1",
            updated({"0", "1"}, "The firmware 7.2.24 was written to slot 5; the next controller reset activates it."),
            0, update("0", "FirmwareSlot=5 CommitAction=1 FirmwareFile=24.bin")),
        inState("the log names both", "vrk show -ssd 1 -nvmelog 3",
                slotLog("ActiveFirmwareSlot : 2\nNextResetFirmwareSlot : 5\n" + shipped +
                        "FirmwareSlot4 : 7.2.23\nFirmwareSlot5 : 7.2.24\n"),
                0, kReadingSlots),
        inState("the reset", "vrk reset -ssd 0 -nvmecontroller",
                "\n- NVMeReset -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nControllerReset : Completed\n", 0,
                R("NVMeReset Method | Scan=true {M} | Devices: Index=0")),
        inState("runs it", "vrk show -display Firmware -ssd 1", firmwareShown("1", "7.2.24"), 0, showingFirmware("1")),
        inState("an activation at once", "vrk load -firmwareactivate -ssd 0 FirmwareSlot=4 CommitAction=3",
                activated("Activation completed."), 0, activation("FirmwareSlot=4 CommitAction=3")),
        inState("runs slot 4", "vrk show -display Firmware -ssd 0", firmwareShown("0", "7.2.23"), 0,
                showingFirmware("0")),
        inState("an activation at the next reset", "vrk load -firmwareactivate -ssd 0 FirmwareSlot=2 CommitAction=2",
                activated("The firmware 7.2.22 in slot 2 is activated at the next controller reset."), 0,
                activation("FirmwareSlot=2 CommitAction=2")),
        inState("leaves it running until then", "vrk show -display Firmware -ssd 0", firmwareShown("0", "7.2.23"), 0,
                showingFirmware("0")),
        inState("the log names it for the next reset", "vrk show -ssd 1 -nvmelog 3",
                slotLog("ActiveFirmwareSlot : 4\nNextResetFirmwareSlot : 2\n" + shipped +
                        "FirmwareSlot4 : 7.2.23\nFirmwareSlot5 : 7.2.24\n"),
                0, kReadingSlots),
        inState("the next reset", "vrk reset -ssd 1 -nvmecontroller",
                "\n- NVMeReset -\n\n- Drive 1 -\n\nSerialNumber : NVMESERIAL0001-2\nControllerReset : Completed\n", 0,
                R("NVMeReset Method | Scan=true {M} | Devices: Index=1")),
        inState("activates it, and none is pending after", "vrk show -ssd 1 -nvmelog 3",
                slotLog("ActiveFirmwareSlot : 2\n" + shipped + "FirmwareSlot4 : 7.2.23\nFirmwareSlot5 : 7.2.24\n"), 0,
                kReadingSlots),
        inState("an update without a slot writes the one after the active one, and runs it",
                "vrk load -force -source 25.bin -ssd 1",
                updated({"0", "1"}, "The drive's firmware was updated to 7.2.25."), 0,
                update("1", "FirmwareFile=25.bin")),
        inState("slot 3 then, and no reset pending", "vrk show -ssd 1 -nvmelog 3",
                slotLog("ActiveFirmwareSlot : 3\n" + shipped +
                        "FirmwareSlot3 : 7.2.25\nFirmwareSlot4 : 7.2.23\nFirmwareSlot5 : 7.2.24\n"),
                0, kReadingSlots),
        inState("the factory slot is read-only", "vrk load -force -source 23.bin -ssd 0 FirmwareSlot=1 CommitAction=3",
                kChecking + "Error: Invalid Firmware Slot.\n", 3,
                update("0", "FirmwareSlot=1 CommitAction=3 FirmwareFile=23.bin")),
        inState("the running slot is replaced only to run at once",
                "vrk load -force -source 23.bin -ssd 0 FirmwareSlot=3 CommitAction=1",
                kChecking + "Error: Invalid Firmware Slot.\n", 3,
                update("0", "FirmwareSlot=3 CommitAction=1 FirmwareFile=23.bin")),
        inState("a slot without an image is not activated", "vrk load -firmwareactivate -ssd 0 FirmwareSlot=7",
                "Error: Invalid Firmware Image.\n", 3, activation("FirmwareSlot=7")),
        inState("nor is the running slot's image replaced by action 2",
                "vrk load -force -source 23.bin -ssd 0 FirmwareSlot=6 CommitAction=2",
                kChecking + "Error: Invalid Firmware Image.\n", 3,
                update("0", "FirmwareSlot=6 CommitAction=2 FirmwareFile=23.bin")),
        // The last slot is a slot like any other: the state that holds it is read back whole.
        inState("an image in slot 7", "vrk load -force -source 24.bin -ssd 0 FirmwareSlot=7 CommitAction=0",
                updated({"0", "1"}, "The firmware 7.2.24 was written to slot 7; it is not activated."), 0,
                update("0", "FirmwareSlot=7 CommitAction=0 FirmwareFile=24.bin")),
        inState("is in the log with every other", "vrk show -ssd 1 -nvmelog 3",
                slotLog("ActiveFirmwareSlot : 3\n" + shipped +
                        "FirmwareSlot3 : 7.2.25\nFirmwareSlot4 : 7.2.23\nFirmwareSlot5 : 7.2.24\nFirmwareSlot7 : "
                        "7.2.24\n"),
                0, kReadingSlots),
    });
    // Identify Controller of either drive names what the slot log's active slot holds.
    for (const std::string drive : {"0", "1"}) {
        // The input is closed and no output or requests are given as expected, because this test
        // takes the one line it needs from the output itself.
        const Outcome identify = run(
            {"identify", "vrk show -ssd " + drive + " -identify -nvmecontroller", Input::Closed, "", 0, {}, scenario});
        // Slot 3 is active after the series and holds 7.2.25. The later write of 7.2.24 to slot 7
        // used action 0, so it must not show here.
        EXPECT_EQ(revisionInIdentify(identify.out), "7.2.25") << identify.out;
    }
}

// Every form of the update acts on both drives of the controller, as the README says.
TEST_F(SSDRequests, EveryFormOfTheUpdateActsOnTheWholeController) {
    std::ofstream(work + "/23.bin", std::ios::binary) << image(kNVMe, "7.2.23");
    // This is the first of two lookups sent when no -source is given. It asks about the named
    // drive alone, including MultiComponentDevice.
    const std::string queries = R("KorvantaSSD GetProperties | Scan=true {M} | Devices: Index=0 | Properties: Index "
                                  "SerialNumber MultiComponentDevice");
    // The prompt ends without a newline, so the "Checking" line follows directly behind it in the
    // expected output. With -force it is not printed.
    const std::string question = "WARNING! You have selected to update the drives firmware! \nProceed with the "
                                 "update? (Y|N): ";
    // Without a file the update has no other revision to offer, so both drives answer that they
    // are up to date.
    const std::string upToDate = "The drive's firmware is up to date.";
    // The second lookup has no Devices part and so is not limited to one drive. It asks for serial
    // numbers, by which drives of one controller can be recognised.
    const std::string siblings = R("KorvantaSSD GetProperties | Scan=true {M} | Properties: Index SerialNumber");
    // The forms differ in their requests: without -source two lookups come before the update, with
    // it the update is sent alone. The answer covers both drives either way, and also when the
    // command names drive 1.
    check({
        {"-force on drive 0",
         "vrk load -force -ssd 0",
         Input::Closed,
         updated({"0", "1"}, upToDate),
         0,
         {queries, siblings, update("0", "")}},
        {"answered y on drive 0",
         "vrk load -ssd 0",
         Input::Yes,
         question + updated({"0", "1"}, upToDate),
         0,
         {queries, siblings, update("0", "")}},
        {"-source on drive 1",
         "vrk load -force -source 23.bin -ssd 1",
         Input::Closed,
         updated({"0", "1"}, "The drive's firmware was updated to 7.2.23."),
         0,
         {update("1", "FirmwareFile=23.bin")}},
    });
}

// The capacity asked for is what the namespace gets and what is allocated; Identify Controller
// shows the room (in bytes) before a create fails.
TEST_F(SSDRequests, ANamespaceGetsItsCapacityAndTheControllerShowsTheRoomLeft) {
    const std::string scenario = stateScenario();
    const auto creating = [](const std::string& values) {
        // The request carries MultiPathIoCapabilities=0 and an empty NamespaceId although the
        // command line names neither, so both belong to the expected text.
        return R("NamespaceManagement Method | Scan=true Action=create " + values +
                 " MultiPathIoCapabilities=0 NamespaceId= {M} | Devices: Index=0");
    };
    // The drives come with namespaces 1 and 2, so the first one created is 3. The two creates
    // refused between 4 and 5 use up no identifier.
    const auto created = [](const std::string& id) {
        return "\n- NamespaceManagement -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nAction : create\n"
               "NamespaceId : " +
               id + "\nNamespaceStatus : Completed\n";
    };
    const std::string full = "Error: Namespace Insufficient Capacity.\n";
    // The controller has room for 3 x 524288 = 1572864 blocks, of which two namespaces take
    // 1048576, leaving 524288. Two creates with a capacity of 1024 bring that to 522240, hence the
    // refusal of 522241 and the success of 522240. A create without Capacity is measured by its
    // size. Sizes such as 600000 exceed the room and still pass, because the capacity alone is
    // counted.
    check({
        inState("a size with a smaller capacity", "vrk create -ssd 0 -namespace Size=524288 Capacity=1024",
                created("3"), 0, creating("Size=524288 Capacity=1024")),
        inState("allocates the capacity alone", "vrk create -ssd 0 -namespace Size=2048 Capacity=1024", created("4"), 0,
                creating("Size=2048 Capacity=1024")),
        inState("attach it", "vrk attach -ssd 0 -namespace 3",
                "\n- NamespaceManagement -\n\n- Drive 0 -\n\nSerialNumber : NVMESERIAL0001\nAction : attach\n"
                "NamespaceId : 3\nNamespaceStatus : Completed\n",
                0,
                R("NamespaceManagement Method | Scan=true Action=attach MultiPathIoCapabilities=0 NamespaceId=3 {M} | "
                  "Devices: Index=0")),
        inState("its size and its capacity", "vrk show -ssd 0 -identify -namespace 3",
                "\n- Identify -\n\n- Drive 0 -\n\nStructure : Identify Namespace\nNamespaceId : 3\nNamespaceSize : "
                "524288\nNamespaceCapacity : 1024\nNamespaceUtilization : 1024\nNumberOfLBAFormats : 8\n"
                "FormattedLBASize : 0\nLBADataSize : 512\nMetadataSize : 0\n",
                0,
                R("Identify Method | Scan=true ControllerNamespaceStructure=0 NamespaceId=3 {M} | Devices: Index=0")),
        inState("one block beyond the room left", "vrk create -ssd 0 -namespace Size=522241", full, 3,
                creating("Size=522241")),
        inState("a capacity beyond it, whatever the size", "vrk create -ssd 0 -namespace Size=600000 Capacity=522241",
                full, 3, creating("Size=600000 Capacity=522241")),
        inState("exactly the room left", "vrk create -ssd 0 -namespace Size=600000 Capacity=522240", created("5"), 0,
                creating("Size=600000 Capacity=522240")),
        inState("then none", "vrk create -ssd 0 -namespace Size=1", full, 3, creating("Size=1")),
        inState("no capacity at all", "vrk create -ssd 0 -namespace Size=8 Capacity=0", kInvalid, 3,
                creating("Size=8 Capacity=0")),
    });
    // Three drives' blocks of 512 bytes; as shipped one is left, then 2048 + 522240 blocks are taken.
    const auto capacities = [&](const std::string& command) {
        const std::string out = run({"identify", command, Input::Closed, "", 0, {}, scenario}).out;
        // If the key were missing, find() would return npos and substr() would throw, which the
        // test framework reports as a failure.
        return out.substr(out.find("TotalNVMCapacity"));
    };
    // The total is 1572864 x 512 = 805306368 bytes and does not change with the creates. The
    // question goes to drive 1 although the namespaces were created through drive 0, since the
    // figures belong to the controller.
    EXPECT_EQ(capacities("vrk show -ssd 1 -identify -nvmecontroller"),
              "TotalNVMCapacity : 805306368\nUnallocatedNVMCapacity : 0\n");
}

// The log list, the ids and the named commands read the same logs.
TEST_F(SSDRequests, TheLogListTheLogIdsAndTheNamedLogCommandsAgree) {
    const auto byId = [](const std::string& id, const std::string& extra = "") {
        // The id travels as the decimal number typed, so 13 here is the log page that the NVMe
        // specification writes as 0Dh.
        return R("NVMeLog Method | Scan=true LogId=" + id + extra + " {M} | Devices: Index=0");
    };
    const auto logOf = [](const std::string& structure, const std::string& lines) {
        return "\n- NVMeLog -\n\n- Drive 0 -\n\nStructure : " + structure + "\n" + lines;
    };
    // A name is passed on as LogName and not turned into an id by the command, so the third
    // request differs from the first while the output has to be identical.
    check({
        {"13: the persistent event log, as its parse command decodes it",
         "vrk show -ssd 0 -nvmelog 13",
         Input::Closed,
         logOf("Persistent Event Log", "LogIdentifier : 13\nTotalNumberOfEvents : 2\n"),
         0,
         {byId("13")}},
        {"7: the host-initiated telemetry log",
         "vrk show -ssd 0 -nvmelog 7",
         Input::Closed,
         logOf("Telemetry Host-Initiated", "LogIdentifier : 7\nDataAreaLastBlock : 3\nReasonIdentifier : 0\n"),
         0,
         {byId("7")}},
        {"by a word of its name",
         "vrk show -ssd 0 -nvmelog persistent",
         Input::Closed,
         logOf("Persistent Event Log", "LogIdentifier : 13\nTotalNumberOfEvents : 2\n"),
         0,
         {R("NVMeLog Method | Scan=true LogName=persistent {M} | Devices: Index=0")}},
    });
    // A dump by id holds the bytes that the named dump command writes.
    for (const auto& [byNumber, named] :
         {std::pair{"vrk dump -destination id.bin -ssd 0 -nvmelog 13", "vrk dump -destination named.bin -ssd 0 "
                                                                       "-persistenteventlog"},
          std::pair{"vrk dump -destination id.bin -ssd 0 -nvmelog 7",
                    "vrk dump -destination named.bin -ssd 0 -telemetrylog"}}) {
        SCOPED_TRACE(byNumber);
        // Both pairs write to the same two names. Without the removal, files left by the first
        // pair could make the second pass although its commands wrote nothing.
        std::filesystem::remove(work + "/id.bin");
        std::filesystem::remove(work + "/named.bin");
        EXPECT_EQ(run({"by id", byNumber}).code, 0);
        EXPECT_EQ(run({"named", named}).code, 0);
        const std::string bytes = readFile(work + "/id.bin");
        // Two empty results would compare equal, so the content has to be there before the
        // comparison below means anything.
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, readFile(work + "/named.bin"));
    }
}

// A format or sanitize ends a running self-test with the result the drive records.
TEST_F(SSDRequests, AnEraseEndsARunningSelfTest) {
    // Starting the test, erasing and reading the result are separate commands. They share this
    // scenario so that the second finds the self-test running and the third finds it aborted.
    const std::string scenario = stateScenario();
    const auto result = [&](const std::string& drive) {
        const std::string out =
            run({"result", "vrk show -ssd " + drive + " -selftest", Input::Closed, "", 0, {}, scenario}).out;
        const size_t at = out.find("CurrentSelfTestOperation");
        // The lines before the key are cut off because they differ by drive. If the key is
        // missing, the whole output is returned, so that the failed comparison shows what was
        // printed.
        return at == std::string::npos ? out : out.substr(at);
    };
    // The recorded result depends on what ended the test, so each drive gets another kind of
    // erase: a sanitize and a format on the NVMe drives and a delete on the SATA drive, which
    // reports an abort by the host.
    const struct {
        std::string drive, start, erase, last;
    } cases[] = {
        {"0", "extended", "vrk start -force -ssd 0 -sanitize crypto", "Operation was aborted by a sanitize operation"},
        {"1", "short", "vrk start -force -ssd 0 -nvmeformat", "Operation was aborted by a Format NVM command"},
        {"2", "short", "vrk delete -force -ssd 2", "Operation was aborted by the host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.erase);
        EXPECT_EQ(
            run({"start", "vrk start -ssd " + c.drive + " -selftest " + c.start, Input::Closed, "", 0, {}, scenario})
                .code,
            0);
        // The erase has to succeed, or the result read afterwards would say nothing about its
        // effect. The commands carry -force because the input is closed and no question could be
        // answered.
        EXPECT_EQ(run({"erase", c.erase, Input::Closed, "", 0, {}, scenario}).code, 0);
        // The first two lines show that no self-test is left running, and the last one that it was
        // recorded as aborted rather than as completed.
        EXPECT_EQ(result(c.drive), "CurrentSelfTestOperation : No device self-test operation in progress\n"
                                   "CurrentSelfTestCompletion : 0\nLastSelfTestResult : " +
                                       c.last + "\n");
    }
}

} // namespace
} // namespace ssd_requests
