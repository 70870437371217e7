// The ATA road on libata's real SCSI/ATA translator: identification through "ata::scsi_sg"
// compared with smartctl in the same boot, the identify checksum on QEMU's data, and both sense
// formats of the translator decoded to the same registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "tests/qemu/ScsiRoadSupport.h"
#include "zelt/command_paths/linux/ata/command_path_ata_scsi_sg/CommandPath_ATA_SCSI_SG.h"
#include "zelt/command_paths/linux/scsi/command_path_scsi_sg/CommandPath_SCSI_SG.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/core/device/Device.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"
#include "zelt/protocol_results/protocol_result_ata/ProtocolResult_ATA.h"
#include "zelt/protocol_results/protocol_result_scsi/ProtocolResult_SCSI.h"
#include "zelt/protocol_results/protocol_result_scsi/SenseData.h"

namespace vrk::qemu {
namespace {

namespace ata = zelt::commands::ata;
namespace scsi = zelt::commands::scsi;
using ScsiPath = zelt::command_paths::scsi::sg::CommandPath;
using AtaPath = zelt::command_paths::ata::scsi_sg::CommandPath;
using zelt::protocol_identifiers::ata::ProtocolIdentifier;

const boost::json::value* member(const boost::json::value& value, const char* key) {
    const auto* object = value.if_object();
    return object ? object->if_contains(key) : nullptr;
}
std::string peerText(const boost::json::value& value, std::initializer_list<const char*> keys) {
    const boost::json::value* at = &value;
    for (const char* key : keys)
        if ((at = member(*at, key)) == nullptr) return "<absent>";
    if (at->is_string()) return std::string(at->as_string());
    if (at->is_bool()) return at->as_bool() ? "true" : "false";
    if (at->is_number()) return std::to_string(at->to_number<int64_t>());
    return "<other>";
}

zelt::core::Device ataDevice(const std::string& node) {
    zelt::core::Device device;
    auto path = std::make_shared<AtaPath>(openNode(node));
    device.addCommandPath(path);
    device.addCommandSet("ATA", path->getName());
    return device;
}

TEST(AtaRoad, IdentificationMatchesSmartctl) {
    for (const char* key : {"SATA1", "SATA2"}) {
        SCOPED_TRACE(key);
        const std::string node = disk(std::string(key) + "_SG");
        const auto peer = readPeerJson(std::string("smartctl_") + key + ".json");
        const std::string ckCondPeer = std::string("sat_identify_ckcond_") + key + ".txt";

        // IDENTIFY DEVICE through "ata::scsi_sg": the bytes sg_raw reads without CK_COND. Where the
        // translator refuses the kit's CK_COND form (sg_raw, same boot), the path has sent it again
        // without CK_COND and its ATA result says that no registers came back.
        AtaPath path(openNode(node));
        zelt::core::Payload none;
        const auto record = path.sendCommand(ata::IdentifyDevice(), none, zelt::core::AttributeCollection());
        ASSERT_EQ(record.getStatus().getCode(), 0) << record.getStatus().getMessage();
        EXPECT_EQ(bytesOf(record.getOutputPayload()), readBytes(peerDirectory + "sat_identify_" + key + ".bin"));
        const auto* registers =
            dynamic_cast<const zelt::protocol_results::ata::ProtocolResult*>(record.getProtocolResult().get());
        ASSERT_NE(registers, nullptr);
        EXPECT_EQ(registers->getRegistersReturned(), peerSenseIsSuccess(ckCondPeer)) << peerSenseKey(ckCondPeer);

        // The identifier over the same road, against smartctl.
        zelt::core::Device device = ataDevice(node);
        const auto status = ProtocolIdentifier().identify(device);
        ASSERT_EQ(status.getCode(), 0) << status.getMessage();
        const zelt::core::AttributeCollection& a = device.getAttributes();

        const std::string peerModel = peerText(peer, {"model_name"}), peerSerial = peerText(peer, {"serial_number"});
        EXPECT_EQ(valueOf(a, "SerialNumber"), peerSerial);
        EXPECT_EQ(valueOf(a, "Firmware"), peerText(peer, {"firmware_version"}));
        EXPECT_EQ(valueOf(a, "MaximumLBA"),
                  std::to_string(std::stoll(peerText(peer, {"user_capacity", "blocks"})) - 1));
        EXPECT_EQ(valueOf(a, "SectorSize"), peerText(peer, {"logical_block_size"}));
        EXPECT_EQ(valueOf(a, "SMARTEnabled"), peerText(peer, {"smart_support", "enabled"}));
        EXPECT_EQ(valueOf(a, "WriteCacheEnabled"), peerText(peer, {"write_cache", "enabled"}));
        EXPECT_EQ(valueOf(a, "TrimSupported"), peerText(peer, {"trim", "supported"}));
        // smartctl names a negotiated speed only when the drive reports one; QEMU's does not.
        const std::string speed = peerText(peer, {"interface_speed", "current", "string"});
        EXPECT_EQ(valueOf(a, "SataNegotiatedSpeed"), speed == "<absent>" ? "Unknown" : speed);

        if (std::string(key) == "SATA1") {
            EXPECT_EQ(valueOf(a, "ModelNumber"), peerModel);
            EXPECT_EQ(valueOf(a, "ErrorString"), "");
            EXPECT_EQ(valueOf(a, "Orvex"), "<absent>");
        } else {
            // The bootloader rule names the model and marks the maker's drive; a serial that
            // begins with "*" is the drive's error text.
            ASSERT_NE(peerModel.find("OrvexBootloader"), std::string::npos);
            EXPECT_EQ(valueOf(a, "ModelNumber"), "OrvexBootloader");
            EXPECT_EQ(valueOf(a, "Orvex"), "true");
            ASSERT_EQ(peerSerial.rfind('*', 0), 0u);
            EXPECT_EQ(valueOf(a, "ErrorString"), peerSerial);
        }
    }
}

TEST(AtaRoad, QemuIdentifyDataTakeTheSignatureZeroBranch) {
    const auto record = identifyWithoutCheckCondition(disk("SATA1_SG"));
    ASSERT_EQ(record.getStatus().getCode(), 0) << record.getStatus().getMessage();
    const auto data = record.getOutputPayload();
    ASSERT_EQ(data.size(), 512u);
    EXPECT_EQ(data[510], 0x00); // no signature, so no checksum either
    EXPECT_TRUE(ProtocolIdentifier::validateIdentifyChecksum(data));
    // The same data with the signature: only the right checksum passes.
    zelt::core::Payload withSignature(data.data(), data.size());
    withSignature[510] = 0xA5;
    uint16_t checksum = 0;
    ASSERT_TRUE(ProtocolIdentifier::computeChecksum(zelt::core::Payload(withSignature.data(), 511), 0xFF, checksum));
    withSignature[511] = uint8_t(checksum + 1);
    EXPECT_FALSE(ProtocolIdentifier::validateIdentifyChecksum(withSignature));
    withSignature[511] = uint8_t(checksum);
    EXPECT_TRUE(ProtocolIdentifier::validateIdentifyChecksum(withSignature));
}

// SMART READ THRESHOLDS, then a READ LOG EXT that QEMU's drive aborts, on one connection with the
// first answer passed as the buffer again: the aborted read's record holds none of its bytes.
TEST(AtaRoad, AnAbortedReadLogHoldsNoneOfTheThresholdsReadBefore) {
    AtaPath path(openNode(disk("SATA1_SG")));
    zelt::core::Payload buffer;
    const auto thresholds = path.sendCommand(ata::SMARTReadThresholds(), buffer, zelt::core::AttributeCollection());
    ASSERT_EQ(thresholds.getStatus().getCode(), 0) << thresholds.getStatus().getMessage();
    const auto first = bytesOf(thresholds.getOutputPayload());
    ASSERT_EQ(first.size(), 512u);
    ASSERT_NE(std::count(first.begin(), first.end(), 0), 512) << "the thresholds are all zero";
    buffer = thresholds.getOutputPayload();

    ata::ReadLogExtended readLog;
    readLog.setLogAddress(0x00);
    readLog.setSectorCount(1);
    const auto log = path.sendCommand(readLog, buffer, zelt::core::AttributeCollection());
    ASSERT_NE(log.getStatus().getCode(), 0) << "QEMU's drive answered READ LOG EXT";
    const auto second = bytesOf(log.getOutputPayload());
    EXPECT_EQ(std::count(second.begin(), second.end(), 0), long(second.size())) << second.size() << " bytes kept";
}

// The control mode page (0Ah) without block descriptors, through the kit's own MODE SENSE (10).
std::vector<uint8_t> controlPage(ScsiPath& path) {
    scsi::ModeSense10 sense;
    sense.setDBD(true);
    sense.setPageCode(0x0A);
    sense.setAllocationLength(64);
    zelt::core::Payload none;
    const auto record = path.sendCommand(sense, none, zelt::core::AttributeCollection());
    EXPECT_EQ(record.getStatus().getCode(), 0) << record.getStatus().getMessage();
    const auto data = bytesOf(record.getOutputPayload());
    if (data.size() < 8) return {};
    const size_t start = 8 + (size_t(data[6]) << 8 | data[7]);
    if (data.size() < start + 12 || (data[start] & 0x3F) != 0x0A) return {};
    return std::vector<uint8_t>(data.begin() + start, data.begin() + start + 12);
}

// MODE SELECT (10) of the control page with D_SENSE set or clear, a data-out command on the road.
zelt::core::Status selectDescriptorSense(ScsiPath& path, std::vector<uint8_t> page, bool descriptor) {
    page[0] &= 0x3F; // PS is reserved in MODE SELECT
    page[2] = uint8_t(descriptor ? page[2] | 0x04 : page[2] & ~0x04);
    std::vector<uint8_t> list(8 + page.size(), 0); // an 8-byte header of zeros, then the page
    std::copy(page.begin(), page.end(), list.begin() + 8);
    scsi::ModeSelect10 select;
    select.setPF(true);
    select.setParameterListLength(uint16_t(list.size()));
    zelt::core::Payload data = payloadOf(list);
    return path.sendCommand(select, data, zelt::core::AttributeCollection()).getStatus();
}

struct IdentifyOutcome {
    uint8_t responseCode = 0;
    ata::TaskFile registers; // rebuilt from the inner record's sense
    int32_t status = -1; // of the rebuilt record
    std::string pathRegisters; // the task file the "ata::scsi_sg" path itself gives, as text
    bool pathRegistersReturned = false;
    int32_t pathStatus = -1;
};

ata::TaskFile currentTaskFile(const zelt::core::CommandResult& record) {
    const auto* result =
        dynamic_cast<const zelt::protocol_results::ata::ProtocolResult*>(record.getProtocolResult().get());
    EXPECT_NE(result, nullptr) << "no ATA result";
    return result ? result->getCurrentTaskFile() : ata::TaskFile{};
}

IdentifyOutcome identifyWithSense(const std::shared_ptr<zelt::connections::path::Connection>& connection) {
    IdentifyOutcome outcome;
    ata::IdentifyDevice identify;
    const auto translated = scsi::createFromATA(identify);
    EXPECT_TRUE(translated);
    if (!translated) return outcome;
    ScsiPath scsiPath(connection);
    zelt::core::Payload none;
    std::optional<uint8_t> maskedStatus;
    const auto inner = scsiPath.sendCommand(*translated, none, zelt::core::AttributeCollection(), maskedStatus);
    const auto* sense =
        dynamic_cast<const zelt::protocol_results::scsi::ProtocolResult*>(inner.getProtocolResult().get());
    EXPECT_NE(sense, nullptr);
    if (sense == nullptr) return outcome;
    outcome.responseCode = zelt::protocol_results::scsi::SenseData(sense->getSenseData()).getResponseCode();
    zelt::core::CommandResult rebuilt;
    AtaPath::rebuildRegisters(identify, inner, maskedStatus == 0, rebuilt);
    outcome.status = rebuilt.getStatus().getCode();
    outcome.registers = currentTaskFile(rebuilt);

    AtaPath ataPath(connection);
    zelt::core::Payload buffer;
    const auto record = ataPath.sendCommand(identify, buffer, zelt::core::AttributeCollection());
    outcome.pathStatus = record.getStatus().getCode();
    outcome.pathRegisters = ata::TaskFile::toString(currentTaskFile(record));
    const auto* result =
        dynamic_cast<const zelt::protocol_results::ata::ProtocolResult*>(record.getProtocolResult().get());
    outcome.pathRegistersReturned = result != nullptr && result->getRegistersReturned();
    return outcome;
}

TEST(AtaRoad, FixedAndDescriptorSenseGiveTheSameRegisters) {
    const auto connection = openNode(disk("SATA1_SG"));
    ScsiPath path(connection);
    // The page is written only to the emulated disk.
    ASSERT_EQ(unitSerial(path), "SATASERIAL01");
    const auto original = controlPage(path);
    ASSERT_EQ(original.size(), 12u);
    // The kit's MODE SENSE reads the page that sg_modes reads (after its block descriptor).
    const auto peer = readBytes(peerDirectory + "sg_modes_control_SATA1.bin");
    ASSERT_GE(peer.size(), 8u);
    const size_t peerStart = 8 + (size_t(peer[6]) << 8 | peer[7]);
    ASSERT_GE(peer.size(), peerStart + 12);
    EXPECT_EQ(original, std::vector<uint8_t>(peer.begin() + peerStart, peer.begin() + peerStart + 12));

    struct Row {
        bool descriptor;
        uint8_t responseCode;
    };
    std::vector<IdentifyOutcome> outcomes;
    for (const Row row : {Row{false, 0x70}, Row{true, 0x72}}) {
        SCOPED_TRACE(row.descriptor ? "descriptor" : "fixed");
        const auto selected = selectDescriptorSense(path, original, row.descriptor);
        ASSERT_EQ(selected.getCode(), 0) << selected.getMessage();
        const auto page = controlPage(path);
        ASSERT_EQ(page.size(), 12u);
        EXPECT_EQ(bool(page[2] & 0x04), row.descriptor);
        outcomes.push_back(identifyWithSense(connection));
        EXPECT_EQ(outcomes.back().responseCode & 0x7F, row.responseCode);
        if (outcomes.back().pathRegistersReturned) {
            EXPECT_EQ(outcomes.back().pathRegisters, ata::TaskFile::toString(outcomes.back().registers));
        }
        EXPECT_EQ(outcomes.back().pathRegistersReturned, outcomes.back().status == 0);
        // The first answer's verdict follows the translator's sense key, as sg_raw reports it for the
        // same form; the path, which sends a refused read again without CK_COND, succeeds.
        EXPECT_EQ(outcomes.back().status == 0, peerSenseIsSuccess("sat_identify_ckcond_SATA1.txt"));
        EXPECT_EQ(outcomes.back().pathStatus, 0);
    }
    const bool restored = selectDescriptorSense(path, original, original[2] & 0x04).getCode() == 0;
    EXPECT_TRUE(restored);
    EXPECT_EQ(controlPage(path), original);
    ASSERT_EQ(outcomes.size(), 2u);
    const ata::TaskFile& fixed = outcomes[0].registers;
    const ata::TaskFile& descriptor = outcomes[1].registers;
    // IDENTIFY DEVICE ends with DRDY set and no error, one sector counted.
    EXPECT_EQ(descriptor.Command & 0x41, 0x40) << ata::TaskFile::toString(descriptor);
    if (kernelVersion() >= 6010) {
        EXPECT_EQ(ata::TaskFile::toString(fixed), ata::TaskFile::toString(descriptor));
    } else {
        // Before Linux 6.10, libata writes the fixed-format registers 5 bytes too far (error,
        // status, device and count at bytes 8-11), so the kit, reading them where SAT places them,
        // finds status, device and count in the LBA bytes.
        EXPECT_EQ(fixed.LBALow, descriptor.Command);
        EXPECT_EQ(fixed.LBAMid, descriptor.Device);
        EXPECT_EQ(fixed.LBAHigh, descriptor.SectorCount);
    }
}

} // namespace
} // namespace vrk::qemu
