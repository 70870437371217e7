// The identify data commands through vrk, the bridge and the simulated features library, which
// answers with the identify data of emulated drives: the CNS value and namespace identifier of
// each structure, the checks of the namespace targets, and the dump form's file.
#include <filesystem>

#include "CLI/tests/ssd/requests/DumpFiles.h"

namespace ssd_requests {
namespace {

std::string R(const std::string& line) { return withModuleDirs(line); }

// An empty drive leaves out the Devices part, which is what a command without -ssd sends. Empty
// properties add no second blank, so identify("") gives "Identify Method | Scan=true {M} |
// Devices: Index=0" before R() is applied.
std::string identify(const std::string& properties, const std::string& drive = "0") {
    return R("Identify Method | Scan=true " + properties + (properties.empty() ? "" : " ") + "{M}" +
             (drive.empty() ? "" : " | Devices: Index=" + drive));
}

// Several values come from what nvmeController() writes over the fixture. Bytes 5A 1E read as a
// little-endian number give vendor 0x1E5A, byte 260 gives the firmware updates value 0x1F, and the
// update bit 0x04 is part of 0x010E. The capacities are three times and once 524288 x 512 bytes. A
// change there has to be repeated here.
const std::string kController =
    "\n- Identify -\n\n- Drive 0 -\n\nStructure : Identify Controller\nVendorId : 0x1E5A\nSubsystemVendorId : 0x1AF4\n"
    "SerialNumber : NVMESERIAL0001\nModelNumber : Korvanta Simulated NVMe SSD\nFirmwareRevision : 7.2.22\nControllerId : 0\n"
    "Version : 1.4.0\nOptionalAdminCommandSupport : 0x010E\nFirmwareUpdates : 0x1F\nNumberOfNamespaces : 256\n"
    "TotalNVMCapacity : 805306368\nUnallocatedNVMCapacity : 268435456\n";
// Namespaces 1 and 2 have the same geometry, so one text serves both, and the NamespaceId line
// written before it tells them apart.
const std::string kNamespaceFields =
    "NamespaceSize : 524288\nNamespaceCapacity : 524288\nNamespaceUtilization : 524288\nNumberOfLBAFormats : 8\n"
    "FormattedLBASize : 0\nLBADataSize : 512\nMetadataSize : 0\n";
// This comes from a check made before anything is sent, so the cases that expect it have exit code
// 8 and an empty request list.
const std::string kInvalidNamespace =
    "Error: Invalid value for -namespace target. The value must be a valid namespace ID.\n";

// The lines passed in start with the Structure line, which shows what kind of data came back for
// the CNS value sent.
std::string drive(const std::string& index, const std::string& lines) {
    return "\n- Identify -\n\n- Drive " + index + " -\n\n" + lines;
}

TEST_F(SSDRequests, IdentifyStructures) {
    // CNS values are sent in decimal, while the NVMe specification lists them in hexadecimal: 19
    // is 13h, 18 is 12h and 26 is 1Ah. Exit code 8 goes with no request, since the command itself
    // refuses the target. Code 3 goes with a request, since the library refuses it. The plain
    // identify form takes 0x1 and passes it on as typed, while the controller list form rejects
    // the same text.
    check({
        {"device identify of an NVMe drive: its namespace, no CNS and no namespace sent",
         "vrk show -ssd 0 -identify",
         Input::Closed,
         drive("0", "Structure : Identify Namespace\nNamespaceId : 1\n" + kNamespaceFields),
         0,
         {identify("")}},
        {"device identify of a SATA drive: IDENTIFY DEVICE",
         "vrk show -ssd 2 -identify",
         Input::Closed,
         drive("2", "Structure : IDENTIFY DEVICE\nSerialNumber : SATASERIAL01\nFirmwareRevision : 2.5+\n"
                    "ModelNumber : Korvanta Simulated SATA SSD\nUserAddressableSectors : 524288\n"),
         0,
         {identify("", "2")}},
        {"controller",
         "vrk show -ssd 0 -identify -nvmecontroller",
         Input::Closed,
         kController,
         0,
         {identify("ControllerNamespaceStructure=1 NamespaceId=0")}},
        {"controller without -ssd: no Devices list, every NVMe drive answers",
         "vrk show -output json -identify -nvmecontroller",
         Input::Closed,
         "@identify/controller_all.json",
         0,
         {identify("ControllerNamespaceStructure=1 NamespaceId=0", "")}},
        {"namespace 2",
         "vrk show -ssd 0 -identify -namespace 2",
         Input::Closed,
         drive("0", "Structure : Identify Namespace\nNamespaceId : 2\n" + kNamespaceFields),
         0,
         {identify("ControllerNamespaceStructure=0 NamespaceId=2")}},
        {"namespace in hexadecimal, sent as typed",
         "vrk show -ssd 0 -identify -namespace 0x1",
         Input::Closed,
         drive("0", "Structure : Identify Namespace\nNamespaceId : 1\n" + kNamespaceFields),
         0,
         {identify("ControllerNamespaceStructure=0 NamespaceId=0x1")}},
        {"namespace that is no number",
         "vrk show -ssd 0 -identify -namespace one",
         Input::Closed,
         kInvalidNamespace,
         8,
         {}},
        {"controller list of the subsystem",
         "vrk show -ssd 0 -nvmecontroller",
         Input::Closed,
         drive("0", "Structure : Controller List\nIdentifier 0 : 0\nNumberOfIdentifiers : 1\n"),
         0,
         {identify("ControllerNamespaceStructure=19 NamespaceId=0")}},
        {"controllers of namespace 1",
         "vrk show -ssd 0 -namespace 1 -nvmecontroller",
         Input::Closed,
         drive("0", "Structure : Controller List\nIdentifier 0 : 0\nNumberOfIdentifiers : 1\n"),
         0,
         {identify("ControllerNamespaceStructure=18 NamespaceId=1")}},
        {"controller list: only decimal digits pass",
         "vrk show -ssd 0 -namespace 0x1 -nvmecontroller",
         Input::Closed,
         kInvalidNamespace,
         8,
         {}},
        {"descriptors without a namespace: the CNS alone",
         "vrk show -ssd 0 -identify -descriptors",
         Input::Closed,
         drive("0", "Structure : Namespace Identification Descriptor List\nDescriptor 0 : Type 4: 00\n"
                    "NumberOfDescriptors : 1\n"),
         0,
         {identify("ControllerNamespaceStructure=3")}},
        {"descriptors of a namespace",
         "vrk show -ssd 0 -identify -descriptors -namespace 1",
         Input::Closed,
         drive("0", "Structure : Namespace Identification Descriptor List\nDescriptor 0 : Type 4: 00\n"
                    "NumberOfDescriptors : 1\n"),
         0,
         {identify("ControllerNamespaceStructure=3 NamespaceId=1")}},
        {"descriptors: a namespace that is no number",
         "vrk show -ssd 0 -identify -descriptors -namespace x1",
         Input::Closed,
         kInvalidNamespace,
         8,
         {}},
        {"attached in capitals: the active list",
         "vrk show -ssd 0 -namespace ATTACHED",
         Input::Closed,
         drive("0",
               "Structure : Active Namespace ID List\nIdentifier 0 : 1\nIdentifier 1 : 2\nNumberOfIdentifiers : 2\n"),
         0,
         {identify("ControllerNamespaceStructure=2 NamespaceId=0")}},
        {"allocated",
         "vrk show -ssd 0 -namespace allocated",
         Input::Closed,
         drive("0", "Structure : Allocated Namespace ID List\nIdentifier 0 : 1\nIdentifier 1 : 2\n"
                    "NumberOfIdentifiers : 2\n"),
         0,
         {identify("ControllerNamespaceStructure=16 NamespaceId=0")}},
        {"allocated of one command set",
         "vrk show -ssd 0 -namespace IOAllocated -csi 0",
         Input::Closed,
         drive("0", "Structure : Allocated Namespace ID List\nIdentifier 0 : 1\nIdentifier 1 : 2\n"
                    "NumberOfIdentifiers : 2\n"),
         0,
         {identify("ControllerNamespaceStructure=26 NamespaceId=0 CSI=0")}},
        {"IOAllocated in lower case without -csi",
         "vrk show -ssd 0 -namespace ioallocated",
         Input::Closed,
         "Error: Must specify 'csi' for IOAllocated namespace list.\n",
         8,
         {}},
        {"another list",
         "vrk show -ssd 0 -namespace active",
         Input::Closed,
         "Error: Must specify 'allocated' or 'attached' for -namespace target.\n",
         8,
         {}},
        {"granularity list",
         "vrk show -ssd 0 -identify -ns_granularity",
         Input::Closed,
         drive("0", "Structure : Namespace Granularity List\nNumberOfDescriptors : 0\n"),
         0,
         {identify("ControllerNamespaceStructure=22 NamespaceId=0")}},
        {"UUID list",
         "vrk show -ssd 1 -identify -uuidlist",
         Input::Closed,
         drive("1", "Structure : UUID List\nNumberOfUUIDs : 0\n"),
         0,
         {identify("ControllerNamespaceStructure=23 NamespaceId=0", "1")}},
        {"I/O command set",
         "vrk show -ssd 0 -identify -iocommandset",
         Input::Closed,
         drive("0", "Structure : I/O Command Set\nCommandSetVector 0 : 0x0000000000000001\n"),
         0,
         {identify("ControllerNamespaceStructure=28 NamespaceId=0")}},
        {"an NVMe structure of a SATA drive: the library refuses it",
         "vrk show -ssd 2 -identify -nvmecontroller",
         Input::Closed,
         "Error: The selected drive does not support this feature.\n",
         3,
         {identify("ControllerNamespaceStructure=1 NamespaceId=0", "2")}},
    });
}

// The stand-in's copies of the emulated drives' data, which it writes to the dump's file.
std::string standinData(const std::string& file) {
    return readFile(
        (std::filesystem::path(SSD_REQUEST_TEST_DATA) / "../../../../../standins/features_library/data" / file)
            .lexically_normal()
            .string());
}

TEST_F(SSDRequests, IdentifyDumps) {
    // The raw fixture lacks the drive's own serial, model and firmware, so they are written over
    // it as the library does before it hands the data out. The highest byte written is 311, so the
    // fixture must hold at least 312 bytes.
    const std::string controller =
        nvmeController(standinData("nvme_id_ctrl.bin"), "NVMESERIAL0001", "Korvanta Simulated NVMe SSD", "7.2.22");
    const struct {
        std::string command;
        std::string request;
        std::string file; // the destination, relative to the working folder
        std::string expected; // the bytes the library writes there
    } cases[] = {
        {"vrk dump -destination ctrl.bin -ssd 0 -identify -nvmecontroller",
         identify("ControllerNamespaceStructure=1 NamespaceId=0 File=ctrl.bin"), "ctrl.bin", controller},
        // Drive 1 is another namespace of the same controller.
        {"vrk dump -destination ctrl1.bin -ssd 1 -identify -nvmecontroller",
         identify("ControllerNamespaceStructure=1 NamespaceId=0 File=ctrl1.bin", "1"), "ctrl1.bin", controller},
        {"vrk dump -destination ns2.bin -ssd 1 -identify -namespace 2",
         identify("ControllerNamespaceStructure=0 NamespaceId=2 File=ns2.bin", "1"), "ns2.bin",
         standinData("nvme_id_ns2.bin")},
        {"vrk dump -destination ata.bin -ssd 2 -identify", identify("File=ata.bin", "2"), "ata.bin",
         ataIdentify(standinData("ata_identify.bin"), "SATASERIAL01", "Korvanta Simulated SATA SSD", "2.5+")},
        {"vrk dump -destination descs.bin -ssd 0 -identify -descriptors",
         identify("ControllerNamespaceStructure=3 File=descs.bin"), "descs.bin", standinData("nvme_ns_descs.bin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // A file left in the working folder by an earlier run would hide a dump that wrote
        // nothing. Removing a file that is not there is no error.
        std::filesystem::remove(work + "/" + c.file);
        const Outcome outcome = run({"dump", c.command});
        EXPECT_EQ(outcome.code, 0) << outcome.out;
        // This has to be an ASSERT, because the next line reads the first request and must not be
        // reached with an empty list.
        ASSERT_EQ(outcome.requests.size(), 1u);
        // The recorded request is shortened before the comparison, so that it has the same form as
        // the lines built by identify().
        EXPECT_EQ(shortForm(outcome.requests[0]), c.request);
        // A fixture that could not be read must not pass by matching an empty dump. 512 bytes is
        // the size of ATA IDENTIFY DEVICE data, the smallest structure in the table; NVMe identify
        // structures take 4096.
        ASSERT_GE(c.expected.size(), 512u);
        EXPECT_EQ(readFile(work + "/" + c.file), c.expected);
    }
    // The dump form requires its destination.
    check({{"dump without -destination",
            "vrk dump -ssd 0 -identify -nvmecontroller",
            Input::Closed,
            "Syntax Error: Invalid command.\nDid you mean: \ndump [-help|-h] -destination (path) [-output|-o "
            "(text|nvmxml|json)] [-ssd (Index|SerialNumber|PhysicalPath)] -identify -nvmecontroller\n",
            201,
            {}}});
}

} // namespace
} // namespace ssd_requests
