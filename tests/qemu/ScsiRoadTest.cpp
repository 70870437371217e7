// The SCSI generic road on the guest's real translators: libata's SCSI/ATA translation for the
// two AHCI disks and virtio-scsi for the SCSI-only disk, compared with sg3_utils in the same boot.
#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "tests/qemu/ScsiRoadSupport.h"
#include "zelt/command_paths/linux/ata/command_path_ata_scsi_sg/CommandPath_ATA_SCSI_SG.h"
#include "zelt/command_paths/linux/scsi/command_path_scsi_sg/CommandPath_SCSI_SG.h"
#include "zelt/commands/commands_scsi/Commands_SCSI.h"

namespace vrk::qemu {
namespace {

namespace scsi = zelt::commands::scsi;
using ScsiPath = zelt::command_paths::scsi::sg::CommandPath;
using AtaPath = zelt::command_paths::ata::scsi_sg::CommandPath;

TEST(ScsiRoad, InquiryThroughTheSgPathIsWhatSgInqReads) {
    for (const char* key : {"SATA1", "SATA2", "SCSI"}) {
        SCOPED_TRACE(key);
        const auto peer = readBytes(peerDirectory + "sg_inq_" + key + ".bin");
        ASSERT_GE(peer.size(), 36u);
        ScsiPath path(openNode(disk(std::string(key) + "_SG")));
        scsi::Inquiry inquiry;
        inquiry.setAllocationLength(uint16_t(peer.size()));
        zelt::core::Payload buffer;
        const auto record = path.sendCommand(inquiry, buffer, zelt::core::AttributeCollection());
        EXPECT_EQ(record.getStatus().getCode(), 0) << record.getStatus().getMessage();
        EXPECT_EQ(bytesOf(record.getOutputPayload()), peer);
    }
}

// What sg_requests read as REQUEST SENSE parameter data: current sense (70h or 72h) with a key of
// NO SENSE or RECOVERED ERROR.
bool peerParameterSenseIsSuccess(const std::string& key) {
    const auto data = readBytes(peerDirectory + "sg_requests_" + key + ".bin");
    if (data.size() < 3) return false;
    const uint8_t code = data[0] & 0x7F;
    const uint8_t senseKey = code == 0x72 ? data[1] & 0x0F : data[2] & 0x0F;
    return (code == 0x70 || code == 0x72) && senseKey <= 1;
}

TEST(ScsiRoad, DriveTestsTellTheScsiOnlyDiskFromTheSataDisks) {
    // The ATA test sends IDENTIFY DEVICE with CK_COND, as every translated command. QEMU's AHCI
    // reports DRQ in the ending status of a PIO read, which libata turns into ABORTED COMMAND
    // (sg_raw's answer to the same form, same boot); the path then sends it again without
    // CK_COND, so the test passes on both SATA disks.
    struct Row {
        const char* key;
        bool scsiTest; // REQUEST SENSE
        bool ataTest; // CHECK POWER MODE, IDENTIFY DEVICE and its checksum through the translator
    };
    // REQUEST SENSE passes where sg_requests got current sense data of NO SENSE or RECOVERED ERROR
    // as parameter data. (libata answers it with CHECK CONDITION and the sense data in the sense
    // buffer instead.)
    const Row table[] = {{"SATA1", peerParameterSenseIsSuccess("SATA1"), true},
                         {"SATA2", peerParameterSenseIsSuccess("SATA2"), true},
                         {"SCSI", true, false}};
    EXPECT_TRUE(peerParameterSenseIsSuccess("SCSI"));
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        const auto connection = openNode(disk(std::string(row.key) + "_SG"));
        ScsiPath scsiPath(connection);
        AtaPath ataPath(connection);
        EXPECT_EQ(scsiPath.test(zelt::core::AttributeCollection()), row.scsiTest);
        EXPECT_EQ(ataPath.test(zelt::core::AttributeCollection()), row.ataTest);
    }
}

TEST(ScsiRoad, WriteThenReadAtAScratchBlockOfTheVirtioDisk) {
    ScsiPath path(openNode(disk("SCSI_SG")));
    // Never a write to a disk that is not the emulated one.
    ASSERT_EQ(unitSerial(path), "SCSISERIAL01");
    const uint32_t scratch = 4096; // 2 MiB into a 64 MiB disk that holds no partition table
    std::vector<uint8_t> pattern(512);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + 0x5A);

    scsi::Write10 write;
    write.setLBA(scratch);
    write.setTransferLength(1);
    zelt::core::Payload data = payloadOf(pattern);
    const auto written = path.sendCommand(write, data, zelt::core::AttributeCollection());
    ASSERT_EQ(written.getStatus().getCode(), 0) << written.getStatus().getMessage();

    scsi::Read10 read;
    read.setLBA(scratch);
    read.setTransferLength(1);
    zelt::core::Payload none;
    const auto back = path.sendCommand(read, none, zelt::core::AttributeCollection());
    ASSERT_EQ(back.getStatus().getCode(), 0) << back.getStatus().getMessage();
    EXPECT_EQ(bytesOf(back.getOutputPayload()), pattern);
}

} // namespace
} // namespace vrk::qemu
