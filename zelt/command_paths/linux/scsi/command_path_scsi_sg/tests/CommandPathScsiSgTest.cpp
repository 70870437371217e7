#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zelt/command_paths/linux/scsi/command_path_scsi_sg/CommandPath_SCSI_SG.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/connections/linux/connection_path/Connection_Path.h"
#include "zelt/connections/linux/connection_path/testsupport/LogCapture.h"
#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/testsupport/TestDoubles.h"
#include "zelt/protocol_results/protocol_result_scsi/ProtocolResult_SCSI.h"

namespace {

using zelt::command_paths::scsi::sg::CommandPath;
using zelt::commands::scsi::CdbPlacement;
using zelt::core::AttributeCollection;
using zelt::core::Payload;
using zelt::core::Status;
using zelt::testsupport::sg::SimulatedDisk;
using zelt::testsupport::sg::SimulatedSystem;

const std::string node = "/dev/disks/t10.ATA_TESTSATA";

// An open connection on a simulated SAT disk and the path on it.
struct Road {
    SimulatedSystem system;
    std::shared_ptr<SimulatedDisk> disk = SimulatedDisk::sat();
    std::shared_ptr<zelt::connections::path::Connection> connection;
    std::unique_ptr<CommandPath> path;
    Road() {
        system.addNode(node, disk);
        connection = std::make_shared<zelt::connections::path::Connection>(node);
        EXPECT_EQ(connection->open(), Status::completedSuccessfully());
        path = std::make_unique<CommandPath>(connection);
    }
    zelt::core::CommandResult send(const zelt::core::Command& command, const AttributeCollection& attributes = {}) {
        Payload none;
        return path->sendCommand(command, none, attributes);
    }
};

// A command with the given CDB opcode and length, direction flags and lengths.
zelt::commands::scsi::GenericCommand command(uint8_t opcode, size_t cdbLength, zelt::commands::scsi::CommandFlags flags,
                                             uint32_t blocks = 0, uint64_t bytes = 0) {
    zelt::commands::scsi::GenericCommand c;
    CdbPlacement::fix(c, cdbLength, 0, 0, {{0, opcode}});
    c.getFlags() = flags;
    c.setTransferBlocks(blocks);
    CdbPlacement::store(c, zelt::commands::scsi::Also::bytes, bytes);
    return c;
}
const zelt::commands::scsi::CommandFlags in{true, false, false}, out{false, true, false}, none{false, false, true};

AttributeCollection sectorSize(std::vector<uint8_t> value) {
    AttributeCollection attributes;
    attributes.add(zelt::core::Attribute(zelt::core::attributes::SectorSize(), value.data(), int(value.size())));
    return attributes;
}

TEST(ScsiGenericPath, RequestFields) {
    struct Row {
        const char* name;
        zelt::commands::scsi::CommandFlags flags;
        size_t cdbLength;
        uint32_t blocks;
        uint64_t bytes;
        AttributeCollection attributes;
        int direction;
        uint32_t length;
    };
    const std::vector<Row> rows = {
        {"data in", in, 6, 1, 0, {}, -3, 512},
        {"data out", out, 10, 1, 0, {}, -2, 512},
        {"no data", none, 12, 0, 0, {}, -1, 0},
        {"no flag", {false, false, false}, 16, 0, 0, {}, 0, 0},
        {"both in and out", {true, true, false}, 16, 0, 0, {}, -3, 0},
        {"two blocks", in, 16, 2, 0, {}, -3, 1024},
        {"two blocks of 4096", in, 16, 2, 0, sectorSize({0x00, 0x10, 0, 0}), -3, 8192},
        {"sector size 0 counts as 512", in, 16, 2, 0, sectorSize({0, 0, 0, 0}), -3, 1024},
        {"two-byte sector size", in, 16, 2, 0, sectorSize({0x00, 0x08}), -3, 4096},
        {"bytes when blocks are 0", in, 16, 0, 100, {}, -3, 100},
    };
    for (const Row& row : rows) {
        Road road;
        auto c = command(0x12, row.cdbLength, row.flags, row.blocks, row.bytes);
        zelt::core::CommandResult record = road.send(c, row.attributes);
        ASSERT_EQ(road.disk->requests.size(), 1u) << row.name;
        const sg_io_hdr& request = road.disk->requests.back();
        EXPECT_EQ(request.interface_id, 'S') << row.name;
        EXPECT_EQ(request.dxfer_direction, row.direction) << row.name;
        EXPECT_EQ(request.cmd_len, row.cdbLength) << row.name;
        EXPECT_EQ(request.mx_sb_len, 32) << row.name;
        EXPECT_EQ(request.iovec_count, 0) << row.name;
        EXPECT_EQ(request.dxfer_len, row.length) << row.name;
        EXPECT_EQ(request.timeout, 5000u) << row.name;
        EXPECT_EQ(request.flags, 0u) << row.name;
        // A data-in record holds what the disk sent: its 96 bytes of INQUIRY data at most.
        const size_t answered =
            row.direction == SG_DXFER_FROM_DEV ? std::min<size_t>(row.length, road.disk->inquiry.size()) : row.length;
        EXPECT_EQ(record.getOutputPayload().size(), answered) << row.name;
        EXPECT_EQ(road.disk->cdbs.back().size(), row.cdbLength) << row.name;
    }
}

TEST(ScsiGenericPath, TimeoutInMilliseconds) {
    struct Row {
        uint64_t nanoseconds;
        uint32_t milliseconds;
    };
    const Row rows[] = {{1'500'000'000, 2000}, {5'000'000'000, 5000}, {0, 0}, {1, 1000}, {60'000'000'000, 60000}};
    for (const Row& row : rows) {
        Road road;
        road.path->setTimeoutNanoseconds(row.nanoseconds);
        road.send(zelt::commands::scsi::RequestSense());
        EXPECT_EQ(road.disk->requests.back().timeout, row.milliseconds) << row.nanoseconds;
    }
}

TEST(ScsiGenericPath, GoodCompletionKeepsDataAndZeroSense) {
    Road road;
    std::vector<uint8_t> input(600);
    for (size_t i = 0; i < input.size(); ++i) input[i] = uint8_t(i * 7);
    Payload data(input.data(), input.size());
    auto write = command(0x00, 6, out, 1); // TEST UNIT READY leaves the buffer alone
    zelt::core::CommandResult record = road.path->sendCommand(write, data, {});
    EXPECT_EQ(record.getStatus(), Status::completedSuccessfully());
    ASSERT_NE(record.getCommand(), nullptr);
    EXPECT_EQ(record.getCommand()->getCommandSet(), "SCSI");
    EXPECT_EQ(record.getInputPayload().data(), data.data());
    // The output payload is the data buffer, also for data-out: the first 512 input bytes.
    ASSERT_EQ(record.getOutputPayload().size(), 512u);
    EXPECT_EQ(record.getOutputPayload(), Payload(input.data(), 512));
    auto* result = dynamic_cast<zelt::protocol_results::scsi::ProtocolResult*>(record.getProtocolResult().get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getSenseData(), Payload(32));
    EXPECT_FALSE(record.getEndTime().is_not_a_date_time());
    EXPECT_FALSE(record.getStartTime().is_not_a_date_time());

    zelt::core::CommandResult inquiry = road.send(command(0x12, 6, in, 0, 96));
    EXPECT_EQ(inquiry.getOutputPayload(), Payload(road.disk->inquiry.data(), road.disk->inquiry.size()));
}

TEST(ScsiGenericPath, Failures) {
    struct Row {
        const char* name;
        std::function<void(Road&)> arrange;
        int category;
        int code;
        bool protocolResult;
    };
    auto sense = [](std::vector<uint8_t> bytes) {
        return [bytes](Road& road) {
            road.disk->tamper = [bytes](sg_io_hdr& request) {
                std::memset(request.sbp, 0, request.mx_sb_len);
                std::memcpy(request.sbp, bytes.data(), bytes.size());
                request.status = 2;
                request.masked_status = 1;
            };
        };
    };
    auto statuses = [](uint8_t masked, uint16_t host, uint16_t driver) {
        return [=](Road& road) {
            road.disk->tamper = [=](sg_io_hdr& request) {
                request.masked_status = masked;
                request.host_status = host;
                request.driver_status = driver;
            };
        };
    };
    const std::vector<Row> rows = {
        {"ioctl fails", [](Road& road) { road.disk->ioctlErrno = EIO; }, 1, EIO, false},
        {"masked status 2", statuses(2, 0, 0), 9, 2, true},
        {"masked status 4", statuses(4, 0, 0), 9, 4, true},
        {"masked status 0Ch", statuses(0x0C, 0, 0), 9, 0x0C, true},
        {"host status timed out", statuses(0, 0x03, 0), 1, ETIMEDOUT, false},
        {"driver timeout", statuses(0, 0, 0x06), 1, ETIMEDOUT, false},
        {"driver timeout with sense and retry bits", statuses(0, 0, 0x06 | 0x08 | 0x10), 1, ETIMEDOUT, false},
        {"host status no connect", statuses(0, 0x01, 0), 1, EIO, false},
        {"driver error with sense", statuses(0, 0, 0x08 | 0x04), 1, EIO, false},
        // GOOD with DRIVER_SENSE is judged as CHECK CONDITION: here the sense buffer holds nothing.
        {"GOOD with driver sense, no sense", statuses(0, 0, 0x08), 0, 11, true},
        {"recovered error", sense({0x70, 0, 0x01}), 0, 0, true},
        {"illegal request", sense({0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x24}), 0, 11, true},
        {"no sense with ASC 06h", sense({0x70, 0, 0x00, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x06}), 0, 11, true},
        {"no sense", sense({0x70, 0, 0x00}), 0, 0, true},
        {"aborted, ASC 0", sense({0x70, 0, 0x0B}), 0, 11, true},
        {"aborted, ASC 47h", sense({0x70, 0, 0x0B, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x47}), 0, 11, true},
        {"deferred error", sense({0x71, 0, 0x05}), 0, 11, true},
        {"descriptor medium error", sense({0x72, 0x03}), 0, 11, true},
        {"descriptor deferred", sense({0x73, 0x03}), 0, 11, true},
    };
    for (const Row& row : rows) {
        Road road;
        row.arrange(road);
        zelt::core::CommandResult record = road.send(command(0x12, 6, in, 1));
        EXPECT_EQ(record.getStatus().getCategory(), row.category) << row.name;
        EXPECT_EQ(record.getStatus().getCode(), row.code) << row.name;
        EXPECT_EQ(record.getProtocolResult() != nullptr, row.protocolResult) << row.name;
        if (row.category == 1) {
            EXPECT_EQ(record.getStatus().getMessage(), std::strerror(row.code)) << row.name;
            EXPECT_EQ(record.getOutputPayload().size(), 0u) << row.name;
            EXPECT_TRUE(record.getEndTime().is_not_a_date_time()) << row.name;
        }
        if (row.category == 9) {
            EXPECT_EQ(record.getStatus().getMessage(), "Driver reported an error in the masked status.");
        }
        if (row.code == 11) {
            EXPECT_EQ(record.getStatus().getMessage(), "SCSI command reported a problem.");
        }
        if (row.protocolResult) {
            // The whole sense buffer is kept, also after a verdict of failure.
            auto* result =
                dynamic_cast<zelt::protocol_results::scsi::ProtocolResult*>(record.getProtocolResult().get());
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->getSenseData().size(), 32u) << row.name;
        }
    }
}

// The driver fills the whole buffer (as a device may, or the kernel leaves what it held before)
// and reports in its residue how much it did not transfer: a data-in record holds only the bytes
// transferred. A residue outside 0..length is not believed, nor one of 0 for a command that did not
// run to its end (libata counts nothing for a command the drive aborted): then a command that ran
// to its end keeps all, any other none. A data-out record is the caller's own bytes.
TEST(ScsiGenericPath, DataInRecordHoldsOnlyTheBytesTransferred) {
    constexpr int good = -1;
    constexpr uint8_t noSense = 0x00, recovered = 0x01, medium = 0x03, aborted = 0x0B;
    struct Row {
        const char* name;
        zelt::commands::scsi::CommandFlags flags;
        int resid;
        int key; // good: GOOD; else CHECK CONDITION with fixed sense of this key, ASC 0 (11h for MEDIUM ERROR)
        int code; // of the record's status
        size_t kept;
    };
    const Row rows[] = {
        {"whole transfer", in, 0, good, 0, 512},
        {"short transfer", in, 412, good, 0, 100},
        {"one byte short", in, 1, good, 0, 511},
        {"good, nothing transferred", in, 512, good, 0, 0},
        {"recovered error, whole transfer", in, 0, recovered, 0, 512},
        {"no sense, short transfer", in, 12, noSense, 0, 500},
        {"failed, nothing transferred", in, 512, medium, 11, 0},
        {"failed after 312 bytes", in, 200, medium, 11, 312},
        {"failed, residue 0: not believed", in, 0, medium, 11, 0},
        {"aborted, residue 0: not believed", in, 0, aborted, 11, 0},
        {"aborted after 12 bytes", in, 500, aborted, 11, 12},
        {"negative residue", in, -1, good, 0, 512},
        {"negative residue, failed", in, -512, medium, 11, 0},
        {"residue beyond the length", in, 513, good, 0, 512},
        {"residue beyond the length, failed", in, 513, medium, 11, 0},
        {"largest residue, aborted", in, 0x7FFFFFFF, aborted, 11, 0},
        {"data out keeps its bytes", out, 512, medium, 11, 512},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Road road;
        road.disk->tamper = [&row](sg_io_hdr& request) {
            if (request.dxfer_direction == SG_DXFER_FROM_DEV) std::memset(request.dxferp, 0xA5, request.dxfer_len);
            request.resid = row.resid;
            if (row.key != good) {
                const uint8_t sense[] = {
                    0x70, 0, uint8_t(row.key), 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, uint8_t(row.key == medium ? 0x11 : 0)};
                std::memcpy(request.sbp, sense, sizeof sense);
                request.status = 2;
                request.masked_status = 1;
            }
        };
        std::vector<uint8_t> input(512, 0x3C);
        Payload data(input.data(), input.size());
        // TEST UNIT READY: the disk answers GOOD, the fake the rest.
        const zelt::core::CommandResult record = road.path->sendCommand(command(0x00, 6, row.flags, 1), data, {});
        EXPECT_EQ(record.getStatus().getCode(), row.code);
        const Payload& output = record.getOutputPayload();
        EXPECT_EQ(output.size(), row.kept);
        const uint8_t written = row.flags.DataOut ? 0x3C : 0xA5;
        for (size_t i = 0; i < output.size(); ++i) {
            if (output[i] != written) {
                ADD_FAILURE() << "byte " << i << " is " << int(output[i]);
                break;
            }
        }
    }
    // A status other than CHECK CONDITION (BUSY) never ran the command: nothing is kept.
    Road road;
    road.disk->tamper = [](sg_io_hdr& request) {
        std::memset(request.dxferp, 0xA5, request.dxfer_len);
        request.resid = 0;
        request.masked_status = 4;
    };
    EXPECT_EQ(road.send(command(0x00, 6, in, 1)).getOutputPayload().size(), 0u);
}

// Each ending is judged once: the record is a success exactly when the command ran to its end, so
// that a success keeps the whole buffer under a residue of 0 and a failure none of it. CHECK
// CONDITION without current sense (none, deferred, an unknown response code) tells nothing ran;
// GOOD with DRIVER_SENSE is judged as CHECK CONDITION with the sense that came back, and handed
// over as CHECK CONDITION; a host or driver error fails the request whatever the status byte says.
TEST(ScsiGenericPath, SuccessExactlyWhenTheCommandRanToItsEnd) {
    constexpr uint8_t good = 0, checkCondition = 1, busy = 4;
    constexpr uint16_t didNoConnect = 0x01, didTimeOut = 0x03, didError = 0x07;
    constexpr uint16_t driverSense = 0x08, driverError = 0x04, driverTimeout = 0x06;
    const std::vector<uint8_t> recoveredFixed = {0x70, 0, 0x01}, recoveredDescriptor = {0x72, 0x01};
    // RECOVERED ERROR, ATA PASS-THROUGH INFORMATION AVAILABLE (00h/1Dh), as a translator answers CK_COND.
    const std::vector<uint8_t> recoveredAtaReturn = {0x72, 0x01, 0x00, 0x1D};
    const std::vector<uint8_t> mediumFixed = {0x70, 0, 0x03, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x11};
    const std::vector<uint8_t> abortedDescriptor = {0x72, 0x0B, 0x00, 0x00};
    struct Row {
        const char* name;
        uint8_t masked;
        uint16_t host;
        uint16_t driver;
        std::vector<uint8_t> sense;
        int category;
        int code;
        std::optional<uint8_t> handedOver = std::nullopt; // the status byte handed over, when not masked
    };
    const std::vector<Row> rows = {
        {"GOOD", good, 0, 0, {}, 0, 0},
        {"CHECK CONDITION, fixed RECOVERED ERROR", checkCondition, 0, driverSense, recoveredFixed, 0, 0},
        {"CHECK CONDITION, descriptor RECOVERED ERROR", checkCondition, 0, driverSense, recoveredDescriptor, 0, 0},
        {"CHECK CONDITION, NO SENSE with the VALID bit", checkCondition, 0, 0, {0xF0, 0, 0x00}, 0, 0},
        {"CHECK CONDITION, NO SENSE with ASC 06h",
         checkCondition,
         0,
         0,
         {0x70, 0, 0x00, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x06},
         0,
         11},
        {"CHECK CONDITION, ABORTED COMMAND with ASC 0", checkCondition, 0, 0, {0x70, 0, 0x0B}, 0, 11},
        {"CHECK CONDITION, empty sense", checkCondition, 0, driverSense, {}, 0, 11},
        {"CHECK CONDITION, deferred fixed 71h", checkCondition, 0, 0, {0x71, 0, 0x01}, 0, 11},
        {"CHECK CONDITION, deferred descriptor 73h", checkCondition, 0, 0, {0x73, 0x01}, 0, 11},
        {"CHECK CONDITION, response code 00h", checkCondition, 0, 0, {0x00, 0, 0x01}, 0, 11},
        {"CHECK CONDITION, response code 74h", checkCondition, 0, 0, {0x74, 0x01}, 0, 11},
        {"CHECK CONDITION, response code 7Fh", checkCondition, 0, 0, {0x7F, 0x01, 0, 0, 0, 0, 0, 0x0A}, 0, 11},
        {"CHECK CONDITION with a host error", checkCondition, didError, driverSense, recoveredFixed, 1, EIO},
        {"CHECK CONDITION with a host timeout", checkCondition, didTimeOut, 0, recoveredDescriptor, 1, ETIMEDOUT},
        {"CHECK CONDITION, empty sense, host lost", checkCondition, didNoConnect, 0, {}, 1, EIO},
        {"CHECK CONDITION with a driver error", checkCondition, 0, driverSense | driverError, recoveredFixed, 1, EIO},
        {"CHECK CONDITION with a driver timeout", checkCondition, 0, driverTimeout, recoveredFixed, 1, ETIMEDOUT},
        // The driver status is judged by its low four bits only: the driver code in bits 2-0
        // (BUSY 01h, SOFT 02h, ERROR 04h, TIMEOUT 06h fail) and DRIVER_SENSE (08h: autosense came
        // back), which under GOOD makes the answer a CHECK CONDITION judged by that sense (older
        // kernels and drivers return it so). The suggestions above them (RETRY 10h, ABORT 20h,
        // SENSE 80h) never decide.
        {"RECOVERED ERROR, driver status 00h", checkCondition, 0, 0x00, recoveredAtaReturn, 0, 0},
        {"RECOVERED ERROR, driver status 08h", checkCondition, 0, 0x08, recoveredAtaReturn, 0, 0},
        {"RECOVERED ERROR, driver status 18h", checkCondition, 0, 0x18, recoveredAtaReturn, 0, 0},
        {"RECOVERED ERROR, driver status 28h", checkCondition, 0, 0x28, recoveredAtaReturn, 0, 0},
        {"RECOVERED ERROR, driver status 88h", checkCondition, 0, 0x88, recoveredAtaReturn, 0, 0},
        {"GOOD, driver status 10h", good, 0, 0x10, {}, 0, 0},
        {"GOOD, driver status 80h, MEDIUM ERROR in the buffer", good, 0, 0x80, mediumFixed, 0, 0},
        {"GOOD, DRIVER_SENSE, fixed MEDIUM ERROR", good, 0, driverSense, mediumFixed, 0, 11, checkCondition},
        {"GOOD, DRIVER_SENSE, descriptor ABORTED COMMAND", good, 0, driverSense, abortedDescriptor, 0, 11,
         checkCondition},
        {"GOOD, driver status 18h, MEDIUM ERROR", good, 0, 0x18, mediumFixed, 0, 11, checkCondition},
        {"GOOD, driver status 88h, ABORTED COMMAND", good, 0, 0x88, abortedDescriptor, 0, 11, checkCondition},
        {"GOOD, DRIVER_SENSE, RECOVERED ERROR", good, 0, driverSense, recoveredAtaReturn, 0, 0, checkCondition},
        {"GOOD, DRIVER_SENSE, fixed NO SENSE", good, 0, driverSense, {0x70, 0, 0x00}, 0, 0, checkCondition},
        {"GOOD, DRIVER_SENSE, deferred 71h", good, 0, driverSense, {0x71, 0, 0x01}, 0, 11, checkCondition},
        {"GOOD, DRIVER_SENSE, empty sense", good, 0, driverSense, {}, 0, 11, checkCondition},
        {"GOOD, DRIVER_SENSE and a driver error", good, 0, driverSense | driverError, recoveredFixed, 1, EIO},
        {"RECOVERED ERROR, driver status 01h", checkCondition, 0, 0x01, recoveredAtaReturn, 1, EIO},
        {"RECOVERED ERROR, driver status 02h", checkCondition, 0, 0x02, recoveredAtaReturn, 1, EIO},
        {"RECOVERED ERROR, driver status 04h", checkCondition, 0, 0x04, recoveredAtaReturn, 1, EIO},
        {"RECOVERED ERROR, driver status 06h", checkCondition, 0, 0x06, recoveredAtaReturn, 1, ETIMEDOUT},
        {"RECOVERED ERROR, driver status 1Ch", checkCondition, 0, 0x1C, recoveredAtaReturn, 1, EIO},
        {"GOOD, driver status 12h", good, 0, 0x12, {}, 1, EIO},
        {"BUSY", busy, 0, 0, {}, 9, busy},
        {"BUSY with a host error", busy, didError, 0, {}, 1, EIO},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Road road;
        road.disk->tamper = [&row](sg_io_hdr& request) {
            std::memset(request.dxferp, 0xA5, request.dxfer_len);
            std::memset(request.sbp, 0, request.mx_sb_len);
            // An empty vector's data() may be null, which memcpy may not take.
            if (!row.sense.empty()) std::memcpy(request.sbp, row.sense.data(), row.sense.size());
            request.resid = 0;
            request.status = uint8_t(row.masked << 1);
            request.masked_status = row.masked;
            request.host_status = row.host;
            request.driver_status = row.driver;
        };
        // The status byte judged comes with the record (GOOD and a CHECK CONDITION that ran to its
        // end are both a success there); none for a request the host or driver failed.
        std::optional<uint8_t> maskedStatus = 0xFF;
        Payload none;
        const zelt::core::CommandResult record =
            road.path->sendCommand(command(0x12, 6, in, 1), none, {}, maskedStatus);
        EXPECT_EQ(maskedStatus,
                  row.category == 1 ? std::nullopt : std::optional<uint8_t>(row.handedOver.value_or(row.masked)));
        EXPECT_EQ(record.getStatus().getCategory(), row.category) << record.getStatus().getMessage();
        EXPECT_EQ(record.getStatus().getCode(), row.code) << record.getStatus().getMessage();
        const bool success = record.getStatus() == Status::completedSuccessfully();
        EXPECT_EQ(record.getOutputPayload().size(), success ? 512u : 0u);
        // A request the host or driver failed holds no sense to judge; any other keeps its sense.
        EXPECT_EQ(record.getProtocolResult() != nullptr, row.category != 1);
    }
}

// One request moves at most 0xFFFFFFFF bytes, counted in bytes or in blocks of the sector size;
// nothing is allocated to tell.
TEST(ScsiGenericPath, TheLargestTransferFitsOneRequest) {
    struct Row {
        const char* name;
        uint32_t blocks;
        uint64_t bytes;
        std::vector<uint8_t> sectorSize;
        std::optional<uint64_t> size;
    };
    const Row rows[] = {
        {"0xFFFFFFFF bytes", 0, 0xFFFFFFFFull, {}, 0xFFFFFFFFull},
        {"one byte more", 0, 0x100000000ull, {}, std::nullopt},
        {"blocks of 65537 bytes up to 0xFFFFFFFF", 0xFFFF, 0, {0x01, 0x00, 0x01, 0x00}, 0xFFFFFFFFull},
        {"one block more", 0x10000, 0, {0x01, 0x00, 0x01, 0x00}, std::nullopt},
        {"blocks count before bytes", 8, 0x100000000ull, {}, 8 * 512},
    };
    for (const Row& row : rows) {
        const auto c = command(0x28, 10, in, row.blocks, row.bytes);
        EXPECT_EQ(CommandPath::transferSizeOf(c, sectorSize(row.sectorSize)), row.size) << row.name;
    }
}

TEST(ScsiGenericPath, RefusedBeforeAnyRequest) {
    struct Row {
        const char* name;
        std::function<zelt::core::CommandResult(Road&)> send;
        int category;
        int code;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"ATA command", [](Road& road) { return road.send(zelt::commands::ata::IdentifyDevice()); }, 0, 20,
         "Unsupported command. Only SCSI commands are supported by this CommandPath."},
        {"blocks times sector size beyond 32 bits",
         [](Road& road) {
             return road.send(command(0x28, 10, in, 0x00800001u), sectorSize({0, 2, 0, 0}));
         },
         1, EOVERFLOW, std::strerror(EOVERFLOW)},
        {"bytes beyond 32 bits", [](Road& road) { return road.send(command(0x28, 10, in, 0, (1ULL << 32) + 16)); }, 1,
         EOVERFLOW, std::strerror(EOVERFLOW)},
        {"connection closed",
         [](Road& road) {
             road.connection->close();
             return road.send(command(0x12, 6, in, 1));
         },
         1, EBADF, std::strerror(EBADF)},
        {"no connection",
         [](Road&) {
             CommandPath path(nullptr);
             Payload nothing;
             return path.sendCommand(zelt::commands::scsi::RequestSense(), nothing, {});
         },
         0, 72, "Unable to dynamically cast a data structure as another type."},
        {"not a device-node connection",
         [](Road&) {
             CommandPath path(std::make_shared<zelt::testsupport::TestConnection>());
             Payload nothing;
             return path.sendCommand(zelt::commands::scsi::RequestSense(), nothing, {});
         },
         0, 72, "Unable to dynamically cast a data structure as another type."},
    };
    for (const Row& row : rows) {
        Road road;
        zelt::core::CommandResult record = row.send(road);
        EXPECT_EQ(record.getStatus().getCategory(), row.category) << row.name;
        EXPECT_EQ(record.getStatus().getCode(), row.code) << row.name;
        EXPECT_EQ(record.getStatus().getMessage(), row.message) << row.name;
        EXPECT_EQ(record.getProtocolResult(), nullptr) << row.name;
        EXPECT_EQ(record.getOutputPayload().size(), 0u) << row.name;
        EXPECT_EQ(road.system.ioctls, 0) << row.name;
    }
}

TEST(ScsiGenericPath, RequestSenseTest) {
    struct Row {
        const char* name;
        std::function<void(SimulatedDisk&)> arrange;
        bool passes;
    };
    const std::vector<Row> rows = {
        {"no sense", [](SimulatedDisk&) {}, true},
        {"recovered error", [](SimulatedDisk& d) { d.requestSense[2] = 0x01; }, true},
        {"unit attention", [](SimulatedDisk& d) { d.requestSense[2] = 0x06; }, false},
        {"deferred", [](SimulatedDisk& d) { d.requestSense[0] = 0x71; }, false},
        {"descriptor no sense", [](SimulatedDisk& d) { d.requestSense = {0x72, 0x00, 0, 0, 0, 0, 0, 0}; }, true},
        {"nothing answered", [](SimulatedDisk& d) { d.requestSense.clear(); }, false},
        {"ioctl fails", [](SimulatedDisk& d) { d.ioctlErrno = ENODEV; }, false},
        {"driver fails", [](SimulatedDisk& d) { d.tamper = [](sg_io_hdr& r) { r.masked_status = 0x04; }; }, false},
    };
    for (const Row& row : rows) {
        Road road;
        row.arrange(*road.disk);
        EXPECT_EQ(road.path->test({}), row.passes) << row.name;
        ASSERT_EQ(road.disk->cdbs.size(), 1u);
        EXPECT_EQ(road.disk->cdbs[0], (std::vector<uint8_t>{0x03, 0, 0, 0, 0xFF, 0}));
        EXPECT_EQ(road.disk->requests[0].dxfer_len, 512u);
    }
}

TEST(ScsiGenericPath, Records) {
    struct Row {
        const char* name;
        std::function<void(Road&)> run;
        std::vector<std::string> records;
    };
    const std::vector<Row> rows = {
        {"refused command set",
         [](Road& road) { road.send(zelt::commands::ata::CheckPowerMode()); },
         {"Sending command: ", "A non-SCSI command was sent."}},
        {"timed out",
         [](Road& road) {
             road.disk->tamper = [](sg_io_hdr& r) {
                 r.host_status = 3;
                 r.driver_status = 0x08;
             };
             road.send(command(0x12, 6, in, 1));
         },
         {"IOCTL structure host status = 3, driver status = 8"}},
        {"ioctl fails",
         [](Road& road) {
             road.disk->ioctlErrno = EIO;
             road.send(command(0x12, 6, in, 1));
         },
         {std::string("IOCTL failed: 5 = ") + std::strerror(EIO)}},
        {"masked status",
         [](Road& road) {
             road.disk->tamper = [](sg_io_hdr& r) { r.masked_status = 2; };
             road.send(command(0x12, 6, in, 1));
         },
         {"IOCTL structure masked status = 2"}},
        {"sense error",
         [](Road& road) { road.send(command(0x2A, 10, out, 1)); },
         {"Sense error. Response Code = 112. Sense Key = 5."}},
        {"too long",
         [](Road& road) { road.send(command(0x28, 10, in, 0, 1ULL << 33)); },
         {"The SCSI command wants to send more than 0xFFFFFFFFF bytes of data."}},
        {"unused input",
         [](Road& road) {
             Payload data(600);
             auto c = command(0x00, 6, out, 1);
             road.path->sendCommand(c, data, {});
         },
         {"Not all input payload data was used. Input size = 600 and Transfer size = 512", "No error detected"}},
    };
    for (const Row& row : rows) {
        Road road;
        zelt::testsupport::sg::LogCapture log;
        row.run(road);
        for (const std::string& record : row.records) EXPECT_TRUE(log.contains(record)) << row.name << ": " << record;
    }
}

TEST(ScsiGenericPath, CloneSharesTheConnectionAndCopiesTheTimeout) {
    Road road;
    road.path->setTimeout(7);
    auto copy = road.path->clone();
    ASSERT_NE(dynamic_cast<CommandPath*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getName(), "scsi::sg");
    EXPECT_EQ(copy->getConnection(), road.path->getConnection());
    EXPECT_EQ(copy->getTimeoutSeconds(), 7);
    Payload nothing;
    copy->sendCommand(zelt::commands::scsi::RequestSense(), nothing, {});
    EXPECT_EQ(road.disk->requests.back().timeout, 7000u);
    EXPECT_EQ(road.system.opens, 1);
}

} // namespace
