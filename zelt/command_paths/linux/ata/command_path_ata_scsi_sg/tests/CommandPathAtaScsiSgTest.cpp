/*
 * These tests drive the ATA path end to end against a simulated SG disk: a command goes through
 * sendCommand to the inner SCSI path, arrives at the disk as an SG request, and comes back as a
 * record with status, output and ATA registers. A tamper hook on the disk rewrites the finished
 * request before the path sees it, so a test can choose the sense bytes, statuses and residue. The
 * hook has to be set before the command is sent, and it can tell a first request from a repeated
 * one because the disk has already logged the request when the hook runs. Most tests are tables of
 * rows, with a fresh disk and path per row so that the disk's logs hold only that row's traffic.
 * Two tests also call rebuildRegisters directly, to reach inner records that no disk answer is
 * needed for.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "zelt/command_paths/linux/ata/command_path_ata_scsi_sg/CommandPath_ATA_SCSI_SG.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/connections/linux/connection_path/Connection_Path.h"
#include "zelt/connections/linux/connection_path/testsupport/LogCapture.h"
#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"
#include "zelt/core/XmlConverter.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/testsupport/TestDoubles.h"
#include "zelt/protocol_results/protocol_result_ata/ProtocolResult_ATA.h"
#include "zelt/protocol_results/protocol_result_scsi/ProtocolResult_SCSI.h"

namespace {

using zelt::command_paths::ata::scsi_sg::CommandPath;
using zelt::commands::ata::TaskFile;
using zelt::core::Payload;
using zelt::core::Status;
using zelt::testsupport::sg::LogCapture;
using zelt::testsupport::sg::SimulatedDisk;
using zelt::testsupport::sg::SimulatedSystem;

// The name the simulated disk is registered under and the connection opens; both have to use the
// same string.
const std::string node = "/dev/disks/t10.ATA_TESTSATA";

// One complete route from caller to disk. Members are destroyed in reverse order, so the path goes
// first, then the connection, and the simulated system last; keep the declaration order when
// adding members.
struct Road {
    SimulatedSystem system;
    std::shared_ptr<SimulatedDisk> disk;
    std::shared_ptr<zelt::connections::path::Connection> connection;
    std::unique_ptr<CommandPath> path;
    // Takes a plain 512-byte SAT disk unless a test passes another one. The node is added before
    // the connection opens, since open has to find it. The check is an EXPECT because the ASSERT
    // macros return from the function and can't be used in a constructor.
    explicit Road(std::shared_ptr<SimulatedDisk> simulated = SimulatedDisk::sat()) : disk(std::move(simulated)) {
        system.addNode(node, disk);
        connection = std::make_shared<zelt::connections::path::Connection>(node);
        EXPECT_EQ(connection->open(), Status::completedSuccessfully());
        path = std::make_unique<CommandPath>(connection);
    }
    // Sends without caller data and without attributes, so no sector size is given; the one-sector
    // reads sent this way come back as 512 bytes. Tests that need a buffer, a sector size or a
    // timeout call the path directly.
    zelt::core::CommandResult send(const zelt::core::Command& command) {
        Payload none;
        return path->sendCommand(command, none, {});
    }
};

// A fresh command of the class, for a table's rows.
template <class Class>
std::unique_ptr<zelt::commands::ata::Command> fresh() {
    // Returning the base pointer gives each instantiation the same signature, so the rows can name
    // the function itself where others use a lambda.
    return std::make_unique<Class>();
}

// Views a task file as its raw bytes, so a row can state all registers at once. The order is
// error, count, the three LBA bytes, device, status and one last byte, as in 04 01 11 22 33 40 50
// 00.
std::vector<uint8_t> bytesOf(const TaskFile& taskFile) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&taskFile);
    return std::vector<uint8_t>(bytes, bytes + sizeof taskFile);
}

// Replaces the sense data the translator returns with a CHECK CONDITION carrying these bytes.
std::function<void(sg_io_hdr&)> answer(std::vector<uint8_t> sense) {
    // The sense is captured by value because the hook runs after the caller's vector is gone. The
    // whole sense buffer is cleared first: otherwise bytes of the sense the disk wrote itself
    // would remain behind a shorter answer. Host status, driver status, data and residue stay as
    // the disk left them.
    return [sense](sg_io_hdr& request) {
        std::memset(request.sbp, 0, request.mx_sb_len);
        std::memcpy(request.sbp, sense.data(), std::min<size_t>(sense.size(), request.mx_sb_len));
        // Both forms of the status have to agree: CHECK CONDITION is 02h in the SCSI status byte,
        // and the masked form is that byte shifted right by one, 01h.
        request.status = 2;
        request.masked_status = 1;
    };
}

// Builds 22 bytes of descriptor sense: an 8-byte header whose byte 7 announces 14 more, then one
// ATA Status Return descriptor, code 09h at byte 8 and length 0Ch at byte 9. Byte 10 holds EXTEND,
// byte 11 the error register, byte 13 the count, bytes 15, 17 and 19 the LBA, byte 20 the device
// and byte 21 the status. Bytes 12, 14, 16 and 18 are the upper halves for 48-bit commands.
std::vector<uint8_t> descriptor(uint8_t code, uint8_t key, uint8_t status,
                                std::vector<std::pair<size_t, uint8_t>> more = {}) {
    std::vector<uint8_t> sense = {code, key,  0x00, 0x1D, 0,    0,    0,    0x0E, 0x09, 0x0C, 0x00,
                                  0x04, 0x00, 0x01, 0x00, 0x11, 0x00, 0x22, 0x00, 0x33, 0x40, status};
    // Each pair overwrites one byte by its index; {9, 0x0E}, for example, gives the descriptor a
    // wrong length. at() throws on an index past the 22 bytes instead of writing outside them.
    for (auto [index, value] : more) sense.at(index) = value;
    return sense;
}

// Builds 14 bytes of fixed sense. Error, status, device and count lie in bytes 3 to 6 and the LBA
// in bytes 9 to 11. Byte 8 holds flags: 80h is EXTEND, 20h says that upper LBA bytes were nonzero,
// and the low four bits are a log index. There is no room for the upper register halves
// themselves.
std::vector<uint8_t> fixed(uint8_t code, uint8_t key, uint8_t status, uint8_t byte8 = 0x00) {
    return {code, 0, key, 0x04, status, 0x40, 0x01, 0x0A, byte8, 0x11, 0x22, 0x33, 0x00, 0x1D};
}

// Feeds one sense buffer per row to CHECK POWER MODE. It moves no data, so the refusal of CK_COND
// on data-in commands can't come into play and each row is judged from a single answer.
TEST(AtaOverScsiPath, RegistersRebuiltFromSense) {
    struct Row {
        const char* name;
        std::vector<uint8_t> sense;
        // The expected status code, in category 0 for each row: 0 success, 10 an error shown by
        // the registers, 11 an error shown only by the sense key, 16 malformed sense, 17 no usable
        // sense, 91 and 92 fixed sense that had to leave registers out.
        int code;
        // Whether an ATA result is expected at all. Codes 10 and 11 still come with one, since the
        // registers could be read; 16, 17, 91 and 92 come without.
        bool result;
        // An empty vector means the registers aren't compared in this row, not that they are
        // expected to be empty.
        std::vector<uint8_t> current;
        std::vector<uint8_t> previous;
    };
    // The registers that descriptor() and fixed() encode with status 50h. The error register is
    // 04h here, yet the rows count as success: it only matters once bit 0 or bit 7 of the status
    // is set.
    const std::vector<uint8_t> clean = {0x04, 0x01, 0x11, 0x22, 0x33, 0x40, 0x50, 0x00};
    const std::vector<uint8_t> zero(8, 0);
    // The rows fix the order of judgement. The response code comes first, with its top bit
    // ignored, so F2h is read as 72h while 71h, 73h and 7Fh yield nothing. Then the layout is
    // checked, with the ATA descriptor expected at byte 8. Then the status register counts before
    // the sense key: status 51h under MEDIUM ERROR gives 10, status 50h under the same key gives
    // 11. In fixed sense byte 8 decides: 20h gives 92, 21h gives 91, while 0Fh or 80h alone does
    // no harm.
    const std::vector<Row> rows = {
        {"descriptor", descriptor(0x72, 0x01, 0x50), 0, true, clean, zero},
        {"descriptor with EXTEND",
         descriptor(0x72, 0x01, 0x50, {{10, 1}, {12, 1}, {14, 2}, {16, 3}, {18, 4}}),
         0,
         true,
         clean,
         {0x00, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00}},
        {"previous bytes without EXTEND", descriptor(0x72, 0x01, 0x50, {{12, 1}, {14, 2}}), 0, true, clean, zero},
        {"descriptor 09h/0Eh", descriptor(0x72, 0x01, 0x50, {{9, 0x0E}}), 16, false, {}, {}},
        {"another descriptor first",
         descriptor(0x72, 0x01, 0x50, {{8, 0x00}, {9, 0x0A}, {18, 0x09}, {19, 0x0C}}),
         16,
         false,
         {},
         {}},
        {"F2h read as 72h", descriptor(0xF2, 0x01, 0x50), 0, true, clean, zero},
        // Sense that is not current holds no registers of this command, whatever its bytes.
        {"deferred 73h", descriptor(0x73, 0x01, 0x50), 17, false, {}, {}},
        {"7Fh", descriptor(0x7F, 0x01, 0x50), 17, false, {}, {}},
        {"fixed", fixed(0x70, 0x01, 0x50), 0, true, clean, zero},
        {"fixed, LBA upper nonzero", fixed(0x70, 0x01, 0x50, 0x20), 92, false, {}, {}},
        {"fixed, LBA upper nonzero and log index", fixed(0x70, 0x01, 0x50, 0x21), 91, false, {}, {}},
        {"fixed, log index alone", fixed(0x70, 0x01, 0x50, 0x0F), 0, true, clean, zero},
        {"fixed, extend bit", fixed(0x70, 0x01, 0x50, 0x80), 0, true, clean, zero},
        {"deferred fixed 71h", fixed(0x71, 0x01, 0x50), 17, false, {}, {}},
        {"medium error, registers clean", descriptor(0x72, 0x03, 0x50), 11, true, {}, {}},
        {"no sense, registers clean", fixed(0x70, 0x00, 0x50), 0, true, clean, zero},
        {"error register bit 0", descriptor(0x72, 0x01, 0x51), 10, true, {}, {}},
        {"error and medium error", fixed(0x70, 0x03, 0x51), 10, true, {}, {}},
        {"busy bit", fixed(0x70, 0x01, 0xD0), 10, true, {}, {}},
        // An all-zero buffer under CHECK CONDITION: no sense at all, no clean registers.
        {"all zero", std::vector<uint8_t>(32, 0), 17, false, {}, {}},
    };
    for (const Row& row : rows) {
        // A new disk and path per row, so neither the hook nor the logs carry over.
        Road road;
        road.disk->tamper = answer(row.sense);
        zelt::core::CommandResult record = road.send(zelt::commands::ata::CheckPowerMode());
        EXPECT_EQ(record.getStatus().getCategory(), 0) << row.name;
        EXPECT_EQ(record.getStatus().getCode(), row.code) << row.name;
        auto* result = dynamic_cast<zelt::protocol_results::ata::ProtocolResult*>(record.getProtocolResult().get());
        EXPECT_EQ(result != nullptr, row.result) << row.name;
        // The second condition skips rows that only state a code; for the others both task files
        // are compared, so upper bytes that slip in without EXTEND are noticed.
        if (result != nullptr && !row.current.empty()) {
            EXPECT_EQ(bytesOf(result->getCurrentTaskFile()), row.current) << row.name;
            EXPECT_EQ(bytesOf(result->getPreviousTaskFile()), row.previous) << row.name;
        }
        // The record holds the ATA command, never the SCSI one.
        ASSERT_NE(record.getCommand(), nullptr) << row.name;
        EXPECT_EQ(record.getCommand()->getCommandSet(), "ATA") << row.name;
    }
}

// The drive's "SectorSize" attribute as the finder writes it: four bytes, little-endian.
zelt::core::AttributeCollection sectorSizeAttributes(uint32_t size) {
    // Shifting fixes the byte order whatever the host uses: 512 becomes 00 02 00 00 and 4096
    // becomes 00 10 00 00.
    const uint8_t bytes[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    zelt::core::AttributeCollection attributes;
    attributes.add(zelt::core::Attribute(zelt::core::attributes::SectorSize(), bytes, 4));
    return attributes;
}

// The argument type of a one-argument setter.
template <class Class, class Arg>
Arg setterArgument(void (Class::*)(Arg));

// Reads and writes of 1 and 8 sectors on a 512-byte and a 4Kn SAT disk: the CDB, the drive and the
// buffer agree on the bytes (the disk refuses any disagreement), every byte of the medium arrives,
// and a write reaches the medium whole. IDENTIFY stays one 512-byte block on the 4Kn disk.
TEST(AtaOverScsiPath, ReadsAndWritesInLogicalSectors) {
    namespace ata = zelt::commands::ata;
    // Pairs a disk factory with the sector size the caller will announce; both have to describe
    // the same disk, since the request length is expected to be count times this size.
    struct Disk {
        const char* name;
        std::shared_ptr<SimulatedDisk> (*make)();
        uint32_t sectorSize;
    };
    const Disk disks[] = {{"512-byte disk", &SimulatedDisk::sat, 512}, {"4Kn disk", &SimulatedDisk::sat4Kn, 4096}};
    struct Form {
        const char* name;
        // A factory, not a command, because the LBA and the count differ per case and each case
        // needs its own object.
        std::function<std::unique_ptr<ata::Command>(uint64_t lba, uint16_t count)> make;
        bool write;
    };
    // A command of the class at an LBA with a count, each of the setter's own width.
    auto made = [](auto sample) {
        // The sample passed to the outer lambda serves only for its type, which the inner one
        // recovers with decltype; the command itself is made anew on each call.
        return [](uint64_t lba, uint16_t count) {
            using Class = decltype(sample);
            auto c = std::make_unique<Class>();
            // setterArgument is never defined and is used only inside decltype, to find the
            // parameter type of the setter. The cast then narrows the value to the 28-bit or
            // 48-bit form's own width. The values used here, LBA 40h and counts 1 and 8, fit even
            // in one byte, so nothing is cut off.
            c->setLBA(decltype(setterArgument(&Class::setLBA))(lba));
            c->setSectorCount(decltype(setterArgument(&Class::setSectorCount))(count));
            return std::unique_ptr<ata::Command>(std::move(c));
        };
    };
    const Form forms[] = {
        {"READ DMA", made(ata::ReadDMA()), false},
        {"READ SECTORS EXT", made(ata::ReadPIOExtended()), false},
        {"WRITE DMA EXT", made(ata::WriteDMAExtended()), true},
        {"WRITE SECTORS", made(ata::WritePIO()), true},
    };
    for (const Disk& disk : disks) {
        for (const Form& form : forms) {
            // One sector and several: with a count of 1 an error in the step from one sector to
            // the next wouldn't show.
            for (const uint16_t count : {uint16_t(1), uint16_t(8)}) {
                SCOPED_TRACE(std::string(disk.name) + ", " + form.name + ", " + std::to_string(count) + " sectors");
                Road road(disk.make());
                // The expected transfer in bytes: 8 sectors are 4096 bytes on the 512-byte disk
                // and 32768 on the 4Kn disk.
                const size_t bytes = size_t(count) * disk.sectorSize;
                const uint64_t lba = 0x40;
                auto command = form.make(lba, count);
                // A write brings its full data; a read passes an empty buffer and gets its data
                // back in the record's output payload.
                Payload buffer(form.write ? bytes : 0);
                // The values run 1, 8, 15 and so on modulo 256 and go through all 256 values
                // before they repeat, so data shifted by a few bytes can't compare equal.
                for (size_t i = 0; i < buffer.size(); ++i) buffer.data()[i] = uint8_t(i * 7 + 1);
                const zelt::core::CommandResult record =
                    road.path->sendCommand(*command, buffer, sectorSizeAttributes(disk.sectorSize));
                EXPECT_EQ(record.getStatus(), Status::completedSuccessfully()) << record.getStatus().getMessage();
                // An ASSERT because the next line indexes the request. It also shows that the
                // command was sent once.
                ASSERT_EQ(road.disk->requests.size(), 1u);
                EXPECT_EQ(road.disk->requests[0].dxfer_len, bytes);
                if (form.write) {
                    // The disk is new, so its sector store holds just what this command wrote: a
                    // sector too many would change the count, and one at a wrong address would
                    // fail the comparison below.
                    ASSERT_EQ(road.disk->sectors.size(), count);
                    for (uint16_t i = 0; i < count; ++i) {
                        // Sector i of the transfer has to lie at LBA 40h + i and to equal the
                        // slice of the buffer that starts at i times the sector size.
                        const std::vector<uint8_t>& sector = road.disk->sectors[lba + i];
                        ASSERT_EQ(sector.size(), disk.sectorSize);
                        EXPECT_TRUE(
                            std::equal(sector.begin(), sector.end(), buffer.data() + size_t(i) * disk.sectorSize));
                    }
                } else {
                    const Payload& output = record.getOutputPayload();
                    ASSERT_EQ(output.size(), bytes);
                    for (size_t i = 0; i < bytes; ++i) {
                        // The disk fills each sector it returns with the low byte of its LBA. With
                        // 4096-byte sectors bytes 0 to 4095 are 40h and byte 4096 is 41h; with
                        // 512-byte sectors 41h already starts at byte 512.
                        if (output.data()[i] != uint8_t(lba + i / disk.sectorSize)) {
                            ADD_FAILURE() << "byte " << i << " is " << int(output.data()[i]);
                            // Stops at the first wrong byte; a shifted read could otherwise report
                            // tens of thousands of failures.
                            break;
                        }
                    }
                }
            }
        }
        SCOPED_TRACE(std::string(disk.name) + ", IDENTIFY DEVICE");
        // The 4096-byte sector size is passed here too, which shows that the length of IDENTIFY
        // follows from the command and not from the attribute.
        Road road(disk.make());
        Payload none;
        const zelt::core::CommandResult record =
            road.path->sendCommand(ata::IdentifyDevice(), none, sectorSizeAttributes(disk.sectorSize));
        EXPECT_EQ(record.getStatus(), Status::completedSuccessfully());
        EXPECT_EQ(record.getOutputPayload().size(), 512u);
        EXPECT_EQ(road.disk->requests.at(0).dxfer_len, 512u);
    }
}

// Failures below the ATA layer: the ioctl, the host adapter or a SCSI status other than CHECK
// CONDITION. The inner status is handed on unchanged and no registers are rebuilt, so there is no
// ATA result, but the record still names the ATA command the caller sent.
TEST(AtaOverScsiPath, InnerFailuresCarriedOver) {
    struct Row {
        const char* name;
        std::function<void(SimulatedDisk&)> arrange;
        // Category 1 carries an errno value and category 9 the masked SCSI status. BUSY, 08h on
        // the wire, thus appears as code 4, and TASK SET FULL, 28h, as 14h.
        int category;
        int code;
    };
    const std::vector<Row> rows = {
        {"ioctl fails", [](SimulatedDisk& d) { d.ioctlErrno = ENXIO; }, 1, ENXIO},
        {"host timeout",
         [](SimulatedDisk& d) {
             // Host status 3 is the kernel's DID_TIME_OUT. It is reported as ETIMEDOUT although
             // the masked status says GOOD, so the host status is judged before the SCSI status
             // can pass the command.
             d.tamper = [](sg_io_hdr& r) {
                 r.masked_status = 0;
                 r.host_status = 3;
             };
         },
         1, ETIMEDOUT},
        {"busy",
         [](SimulatedDisk& d) {
             d.tamper = [](sg_io_hdr& r) {
                 std::memset(r.sbp, 0, 32);
                 r.masked_status = 4;
             };
         },
         9, 4},
        {"task set full", [](SimulatedDisk& d) { d.tamper = [](sg_io_hdr& r) { r.masked_status = 0x14; }; }, 9, 0x14},
    };
    for (const Row& row : rows) {
        Road road;
        row.arrange(*road.disk);
        zelt::core::CommandResult record = road.send(zelt::commands::ata::IdentifyDevice());
        EXPECT_EQ(record.getStatus().getCategory(), row.category) << row.name;
        EXPECT_EQ(record.getStatus().getCode(), row.code) << row.name;
        EXPECT_EQ(record.getProtocolResult(), nullptr) << row.name;
        ASSERT_NE(record.getCommand(), nullptr) << row.name;
        EXPECT_EQ(record.getCommand()->getName(), "IdentifyDevice") << row.name;
    }
}

// Calls the static rebuildRegisters with hand-made inner records, which allows sense of exact
// lengths and a record without any protocol result. The inner answer is declared as not GOOD
// throughout.
TEST(AtaOverScsiPath, InnerRecordsWithoutUsableSense) {
    struct Row {
        const char* name;
        bool protocolResult;
        std::vector<uint8_t> sense;
        int code;
    };
    // The shortest usable lengths follow from the last register needed. In descriptor sense that
    // is the status at index 21, so 22 bytes pass and 21 are malformed. In fixed sense it is the
    // last LBA byte at index 11, so 12 bytes pass and 11 don't.
    std::vector<uint8_t> descriptor21 = descriptor(0x72, 0x01, 0x50);
    descriptor21.resize(21);
    std::vector<uint8_t> fixed11 = fixed(0x70, 0x01, 0x50);
    fixed11.resize(11);
    std::vector<uint8_t> fixed12 = fixed(0x70, 0x01, 0x50);
    fixed12.resize(12);
    // Absent parts are told apart: no protocol result gives 18, a result with empty sense gives
    // 17, and sense that is there but too short gives 16, down to a single byte.
    const std::vector<Row> rows = {
        {"no protocol result", false, {}, 18},
        {"empty sense", true, {}, 17},
        {"descriptor of 21 bytes", true, descriptor21, 16},
        {"descriptor of 22 bytes", true, descriptor(0x72, 0x01, 0x50), 0},
        {"fixed of 11 bytes", true, fixed11, 16},
        {"fixed of 12 bytes", true, fixed12, 0},
        {"one byte", true, {0x70}, 16},
    };
    for (const Row& row : rows) {
        zelt::core::CommandResult inner;
        if (row.protocolResult) {
            zelt::protocol_results::scsi::ProtocolResult result;
            // For the empty row the sense is left unset, so the result is in its default state.
            if (!row.sense.empty()) result.setSenseData(Payload(row.sense.data(), row.sense.size()));
            inner.setProtocolResult(result);
        }
        inner.setStatus(Status::scsiCommandReportedAProblem()); // judged from the registers, not carried
        zelt::core::CommandResult record;
        // The record starts out empty here; the function sets its status and, where registers
        // could be read, its ATA result.
        CommandPath::rebuildRegisters(zelt::commands::ata::CheckPowerMode(), inner, false, record);
        EXPECT_EQ(record.getStatus().getCategory(), 0) << row.name;
        EXPECT_EQ(record.getStatus().getCode(), row.code) << row.name;
        // In these rows the registers are either clean or unreadable, so a result and code 0 go
        // together. That doesn't hold in general: an error found in readable registers keeps its
        // result.
        EXPECT_EQ(record.getProtocolResult() != nullptr, row.code == 0) << row.name;
    }
}

TEST(AtaOverScsiPath, TranslationTimeoutAndRecord) {
    Road road;
    // 2.5 seconds are no whole number of seconds. The SG header counts in milliseconds, and the
    // expected 3000 shows that the path rounds up to full seconds, so a command never gets less
    // time than was asked for.
    road.path->setTimeoutNanoseconds(2'500'000'000);
    Payload none;
    zelt::core::CommandResult record = road.path->sendCommand(zelt::commands::ata::IdentifyDevice(), none, {});
    EXPECT_EQ(record.getStatus(), Status::completedSuccessfully());
    ASSERT_EQ(road.disk->requests.size(), 1u);
    EXPECT_EQ(road.disk->requests[0].timeout, 3000u);
    EXPECT_EQ(road.disk->cdbs[0][0], 0xA1); // a 28-bit command goes as ATA PASS-THROUGH (12)
    EXPECT_EQ(road.disk->ataCommands, std::vector<uint8_t>{0xEC});
    // The output is the whole SG buffer: the identify data.
    EXPECT_EQ(record.getOutputPayload(), Payload(road.disk->identify.data(), 512));
    EXPECT_EQ(record.getInputPayload().data(), none.data());
    auto* result = dynamic_cast<zelt::protocol_results::ata::ProtocolResult*>(record.getProtocolResult().get());
    ASSERT_NE(result, nullptr);
    // The returned task file has the same type as a sent one, so its Command field holds the
    // status register: 50h is ready without an error.
    EXPECT_EQ(result->getCurrentTaskFile().Command, 0x50);
    EXPECT_FALSE(record.getEndTime().is_not_a_date_time());
    EXPECT_EQ(road.path->getName(), "ata::scsi_sg");
    // The record's XML form carries the returned registers.
    const std::string xml = zelt::core::XmlConverter::commandResultToXml(record)->write();
    EXPECT_NE(xml.find("name=\"currentTaskFile\""), std::string::npos) << xml;
    // The eight register bytes in hexadecimal, in memory order: error 00, count 01, LBA 00 00 00,
    // device 40, status 50, and a last 00.
    EXPECT_NE(xml.find("value=\"0001000000405000\""), std::string::npos) << xml;
}

TEST(AtaOverScsiPath, FixedFormatSenseAndExtendedCommands) {
    // The registers come back in fixed format as well, and a 48-bit command goes as (16).
    Road fixedRoad;
    // Makes the disk itself answer in fixed format, so the first half of the test needs no hook.
    fixedRoad.disk->descriptorSense = false;
    zelt::core::CommandResult power = fixedRoad.send(zelt::commands::ata::CheckPowerMode());
    EXPECT_EQ(power.getStatus(), Status::completedSuccessfully());
    auto* registers = dynamic_cast<zelt::protocol_results::ata::ProtocolResult*>(power.getProtocolResult().get());
    ASSERT_NE(registers, nullptr);
    // The count register is the answer of CHECK POWER MODE, so the value the disk put there has to
    // survive the way through fixed sense.
    EXPECT_EQ(registers->getCurrentTaskFile().SectorCount, 0xFF);
    // Created after the first command, so the messages checked below can come only from the flush.
    LogCapture log;
    fixedRoad.disk->tamper = answer(fixed(0x70, 0x01, 0x50));
    zelt::core::CommandResult flush = fixedRoad.send(zelt::commands::ata::FlushCacheExtended());
    // Both commands went over the same disk, so the flush is the last CDB. Opcode 85h is ATA
    // PASS-THROUGH (16), the form with room for the upper register halves; A1h is the (12) form.
    EXPECT_EQ(fixedRoad.disk->cdbs.back()[0], 0x85);
    // Missing upper halves are logged but are no error: the flush succeeds on the current
    // registers alone.
    EXPECT_EQ(flush.getStatus(), Status::completedSuccessfully());
    EXPECT_TRUE(log.contains("Command was extended, though returned Fixed Sense data, so the driver returned no "
                             "previous task file data."));
    EXPECT_TRUE(log.contains("Response code is 0x70 . Assuming Fixed Format Sense Data"));
    EXPECT_TRUE(log.contains("ATA_RETURN_FIXED CmdSpecificInformation data:"));
}

// Commands that are turned away before anything reaches the disk.
TEST(AtaOverScsiPath, RefusedCommands) {
    struct Row {
        const char* name;
        std::function<std::unique_ptr<zelt::core::Command>()> make;
    };
    // The rows separate two conditions. The command set name has to match exactly, so "ata" is
    // refused, and the object has to be an ATA command as well, so a foreign class that merely
    // names the set "ATA" is refused too.
    const std::vector<Row> rows = {
        {"lower-case ata", [] { return std::make_unique<zelt::testsupport::TestCommand>("ata", "IdentifyDevice"); }},
        {"ATA set, not an ATA command", [] { return std::make_unique<zelt::testsupport::TestCommand>("ATA", "X"); }},
        {"SCSI", [] { return std::make_unique<zelt::commands::scsi::RequestSense>(); }},
    };
    for (const Row& row : rows) {
        Road road;
        LogCapture log;
        zelt::core::CommandResult record = road.send(*row.make());
        EXPECT_EQ(record.getStatus().getCode(), 21) << row.name;
        EXPECT_EQ(record.getStatus().getMessage(),
                  "Unsupported command. Only ATA commands are supported by this CommandPath.");
        // A refused command leaves the record without a command and without a start time, unlike
        // one that was sent and failed.
        EXPECT_EQ(record.getCommand(), nullptr) << row.name;
        EXPECT_TRUE(record.getStartTime().is_not_a_date_time()) << row.name;
        EXPECT_TRUE(road.disk->requests.empty()) << row.name;
        EXPECT_TRUE(log.contains("A non-ATA command was sent.")) << row.name;
    }
    // A count the COUNT field cannot carry is not translated.
    Road road;
    zelt::commands::ata::ReadPIOExtended read;
    // The COUNT field of a 48-bit command has 16 bits and ends at 65535. 70000 would be cut to
    // 4464 sectors, so the command fails with code 27 and no request goes out.
    read.setTransferBlocks(70000);
    zelt::core::CommandResult record = road.send(read);
    EXPECT_EQ(record.getStatus().getCode(), 27);
    EXPECT_TRUE(road.disk->requests.empty());
}

// Runs the path's own drive test, which sends CHECK POWER MODE and then IDENTIFY DEVICE and
// decides on the IDENTIFY data.
TEST(AtaOverScsiPath, DriveTest) {
    struct Row {
        const char* name;
        std::function<void(SimulatedDisk&)> arrange;
        bool passes;
        std::vector<std::string> records;
    };
    // The checksum is judged only if its signature is there: 165 is A5h, the marker in byte 510.
    // An emulated drive without it passes, and one with it has to add up. Identify data that is
    // zero throughout fails even though it has no signature. A failing CHECK POWER MODE is
    // tolerated, since it is sent only to clear old aborts.
    const std::vector<Row> rows = {
        {"emulated drive without checksum", [](SimulatedDisk&) {}, true, {"Test result: True"}},
        {"valid checksum",
         [](SimulatedDisk& d) { d.setChecksum(); },
         true,
         {"Checksum signature matched expected...165"}},
        {"bad checksum",
         [](SimulatedDisk& d) {
             // The checksum is set first and damaged afterwards, in byte 511. The signature in
             // byte 510 stays intact, so the data does reach the checksum comparison.
             d.setChecksum();
             d.identify[511] ^= 1;
         },
         false,
         {"Failed to validate the identify checksum.", "Test result: False"}},
        {"identify aborted",
         [](SimulatedDisk& d) {
             d.tamper = [&d](sg_io_hdr& r) {
                 // The disk has already logged the opcode when the hook runs, so back() is the
                 // command being answered. Only IDENTIFY (ECh) is aborted; CHECK POWER MODE before
                 // it goes through.
                 if (d.ataCommands.back() == 0xEC) answer(descriptor(0x72, 0x01, 0x51))(r);
             };
         },
         false,
         {"Identify command failed.", "Test result: False"}},
        {"check power mode fails alone",
         [](SimulatedDisk& d) {
             d.tamper = [&d](sg_io_hdr& r) {
                 if (d.ataCommands.back() == 0xE5) r.masked_status = 4;
             };
         },
         true,
         {"Sending check power mode to clear potential sticky aborts", "Test result: True"}},
        {"all-zero identify data", [](SimulatedDisk& d) { d.identify.assign(512, 0); }, false, {"Test result: False"}},
    };
    for (const Row& row : rows) {
        Road road;
        row.arrange(*road.disk);
        LogCapture log;
        EXPECT_EQ(road.path->test({}), row.passes) << row.name;
        // The same two commands in the same order in each row: a failed CHECK POWER MODE doesn't
        // stop the test, and a failed IDENTIFY isn't tried again.
        EXPECT_EQ(road.disk->ataCommands, (std::vector<uint8_t>{0xE5, 0xEC})) << row.name;
        for (const std::string& record : row.records) EXPECT_TRUE(log.contains(record)) << row.name << ": " << record;
    }
    // A disk without ATA translation can't answer the IDENTIFY, so the drive test has to report
    // false for it.
    Road scsiOnly(SimulatedDisk::scsiOnly());
    EXPECT_FALSE(scsiOnly.path->test({}));
}

TEST(AtaOverScsiPath, RecordsOfTheRegisterRebuildNameSendCommand) {
    // Every record of the path names the operation the caller ran, also those written while the
    // registers are rebuilt; the ATA result's check keeps its own name.
    struct Row {
        const char* name;
        std::vector<uint8_t> sense;
        // Selects FLUSH CACHE EXT in place of CHECK POWER MODE. The message about absent upper
        // registers appears only for a 48-bit command.
        bool extended;
        std::vector<std::pair<std::string, std::string>> records; // function, text
    };
    const std::vector<Row> rows = {
        {"descriptor",
         descriptor(0x72, 0x01, 0x50),
         false,
         {{"sendCommand", "Response code is 0x72 Assuming Descriptor Format Sense Data"},
          {"sendCommand", "Response\nCurrent Task File:\n"},
          {"checkErrorResult", "Task file did not report an error"}}},
        {"malformed descriptor",
         descriptor(0x72, 0x01, 0x50, {{9, 0x0E}}),
         false,
         {{"sendCommand", "Malformed sense data detected. Couldn't get valid sense data"}}},
        {"register error",
         descriptor(0x72, 0x01, 0x51),
         false,
         {{"checkErrorResult", "Task file reported an error (bit 0 or 7)"}}},
        {"sense key error",
         descriptor(0x72, 0x03, 0x50),
         false,
         {{"sendCommand", "SCSI sense reported an error when translating (though the ATA task file was fine..) "
                          "Something is wrong."}}},
        {"fixed",
         fixed(0x70, 0x01, 0x50),
         true,
         {{"sendCommand", "Response code is 0x70 . Assuming Fixed Format Sense Data"},
          {"sendCommand", "ATA_RETURN_FIXED Information data:\n"},
          {"sendCommand", "ATA_RETURN_FIXED CmdSpecificInformation data:\n"},
          {"sendCommand", "Command was extended, though returned Fixed Sense data, so the driver returned no "
                          "previous task file data."}}},
        {"log index and upper",
         fixed(0x70, 0x01, 0x50, 0x21),
         false,
         {{"sendCommand", "ATA return Log Index and LBA Upper set to nonzero, failed to retrieve full format "
                          "sense data."}}},
        {"upper only",
         fixed(0x70, 0x01, 0x50, 0x20),
         false,
         {{"sendCommand", "ATA return Log Index set to zero and LBA Upper set to nonzero, full format sense "
                          "data not available."}}},
    };
    for (const Row& row : rows) {
        Road road;
        road.disk->tamper = answer(row.sense);
        LogCapture log;
        if (row.extended) road.send(zelt::commands::ata::FlushCacheExtended());
        else road.send(zelt::commands::ata::CheckPowerMode());
        const std::string text = log.text();
        // A log line has the form "...) function: text", so searching for both parts together ties
        // each message to the name it was written under.
        for (const auto& [function, record] : row.records)
            EXPECT_NE(text.find(") " + function + ": " + record), std::string::npos)
                << row.name << ": " << record << "\n"
                << text;
    }
    // The records of an inner record without protocol result or sense bytes.
    LogCapture log;
    // An inner record with nothing in it, against one below that has a SCSI result but no sense.
    // The two end in different messages, and both are caught by the same log.
    zelt::core::CommandResult bare;
    zelt::core::CommandResult record;
    CommandPath::rebuildRegisters(zelt::commands::ata::CheckPowerMode(), bare, false, record);
    zelt::core::CommandResult noSense;
    noSense.setProtocolResult(zelt::protocol_results::scsi::ProtocolResult());
    CommandPath::rebuildRegisters(zelt::commands::ata::CheckPowerMode(), noSense, false, record);
    const std::string text = log.text();
    EXPECT_NE(text.find(") sendCommand: No protocol result returned by scsi::sg"), std::string::npos) << text;
    EXPECT_NE(text.find(") sendCommand: The call returned no sense data"), std::string::npos) << text;
    // The helper's own name must not show up in any of these lines, because callers know only
    // sendCommand.
    EXPECT_EQ(text.find("rebuildRegisters"), std::string::npos) << text;
}

// A translator that refuses CK_COND on data-in commands (libata over QEMU's AHCI, measured in the
// guest: ABORTED COMMAND with clean registers) gets the command once more without CK_COND; a
// translator that honours CK_COND, a non-data command and a refusal the registers show get one.
TEST(AtaOverScsiPath, DataInRefusedInTheSenseKeyAloneIsSentAgainWithoutCheckCondition) {
    namespace ata = zelt::commands::ata;
    // Answers the first request with this sense (CHECK CONDITION), the later ones as the disk does.
    auto firstOnly = [](std::vector<uint8_t> sense) {
        // Two layers: the outer function arranges the disk, the inner one is the hook. The sense
        // is captured by value in both because the hook outlives the call that sets it.
        return [sense](SimulatedDisk& d) {
            d.tamper = [&d, sense](sg_io_hdr& r) {
                if (d.requests.size() == 1) answer(sense)(r);
            };
        };
    };
    // The key says ABORTED COMMAND, but status 50h has its error bit clear. This contradiction is
    // what marks a refusal of CK_COND and not of the command itself.
    const std::vector<uint8_t> keyOnlyAbort = descriptor(0x72, 0x0B, 0x50);
    // A header only: byte 7 announces no further bytes and byte 8 isn't 09h, so there are no
    // registers to look at and the key alone has to decide.
    std::vector<uint8_t> noReturnDescriptor(32, 0);
    noReturnDescriptor[0] = 0x72, noReturnDescriptor[1] = 0x0B; // key ABORTED COMMAND, no descriptor
    // The same bytes under RECOVERED ERROR. Only the key differs, so the pair of rows shows that
    // ABORTED COMMAND is needed for a second request.
    std::vector<uint8_t> malformedRecovered = noReturnDescriptor;
    malformedRecovered[1] = 0x01;
    struct Row {
        const char* name;
        std::function<void(SimulatedDisk&)> arrange;
        std::function<std::unique_ptr<ata::Command>()> make;
        // Byte 2 carries the transfer flags, among them CK_COND as bit 5 (20h). 2Eh is a data-in
        // command with CK_COND, 0Eh the same without it, and 20h a non-data command with CK_COND
        // alone. The length of the list is the expected number of requests.
        std::vector<uint8_t> byte2; // of every CDB sent
        int category;
        int code;
        bool data; // the output holds the disk's identify data
        int registers; // -1: no ATA result; 0: an ATA result without registers; 1: with registers
    };
    auto identify = [] { return std::make_unique<ata::IdentifyDevice>(); };
    auto power = [] { return std::make_unique<ata::CheckPowerMode>(); };
    auto pioRead = [] {
        // A second kind of PIO data-in command, in the 16-byte CDB, so the behaviour isn't tied to
        // IDENTIFY.
        auto read = std::make_unique<ata::ReadPIOExtended>();
        read->setTransferBlocks(1);
        return read;
    };
    // The first answer refuses CK_COND in the key alone, the second carries this sense.
    auto refusedThen = [keyOnlyAbort](std::vector<uint8_t> second) {
        // Both answers are scripted here, unlike firstOnly, where the disk answers the second
        // request by itself.
        return [keyOnlyAbort, second](SimulatedDisk& d) {
            d.tamper = [&d, keyOnlyAbort, second](sg_io_hdr& r) {
                answer(d.requests.size() == 1 ? keyOnlyAbort : second)(r);
            };
        };
    };
    auto refusing = [](bool descriptorSense) {
        return [descriptorSense](SimulatedDisk& d) {
            // Uses the disk's own model of such a translator, which reacts to CK_COND on each
            // request instead of counting requests.
            d.refuseCheckConditionOnPioDataIn = true;
            d.descriptorSense = descriptorSense;
        };
    };
    // Three things have to come together for a second request: a data-in command, the key ABORTED
    // COMMAND, and registers that are either absent or show no error. If one is lacking, the first
    // answer is final: 11 for the non-data command, 10 where the status is 51h, 16 for the
    // header-only sense under RECOVERED ERROR. After a second request only its answer counts, and
    // it is not followed by a third.
    const std::vector<Row> rows = {
        {"libata, descriptor sense (DRQ in the returned status)",
         refusing(true),
         identify,
         {0x2E, 0x0E},
         0,
         0,
         true,
         0},
        {"libata, fixed sense", refusing(false), identify, {0x2E, 0x0E}, 0, 0, true, 0},
        {"honours CK_COND", [](SimulatedDisk&) {}, identify, {0x2E}, 0, 0, true, 1},
        {"no ATA return descriptor, key ABORTED", firstOnly(noReturnDescriptor), identify, {0x2E, 0x0E}, 0, 0, true, 0},
        {"no ATA return descriptor, key RECOVERED", firstOnly(malformedRecovered), identify, {0x2E}, 0, 16, true, -1},
        // ABORTED COMMAND with a residue of 0, which libata gives for any abort: the buffer is not the
        // answer, the record holds none of it.
        {"the registers show the refusal (ERR)",
         firstOnly(descriptor(0x72, 0x0B, 0x51)),
         identify,
         {0x2E},
         0,
         10,
         false,
         1},
        {"non-data command, key only", firstOnly(keyOnlyAbort), power, {0x20}, 0, 11, false, 1},
        {"refused again: judged from the second answer's registers",
         refusedThen(descriptor(0x72, 0x04, 0x51)),
         identify,
         {0x2E, 0x0E},
         0,
         10,
         false,
         1},
        // The second answer still carries sense with ERR in its registers, under a key the SCSI path
        // lets pass (RECOVERED ERROR, ABORTED COMMAND with ASC 0): the drive's own refusal, in
        // fixed (70h) as in descriptor (72h) sense, is no success.
        {"refused again, ABORTED COMMAND, descriptor sense",
         refusedThen(descriptor(0x72, 0x0B, 0x51)),
         identify,
         {0x2E, 0x0E},
         0,
         10,
         false,
         1},
        {"refused again, RECOVERED ERROR, descriptor sense",
         refusedThen(descriptor(0x72, 0x01, 0x51)),
         identify,
         {0x2E, 0x0E},
         0,
         10,
         false,
         1},
        {"refused again, ABORTED COMMAND, fixed sense",
         refusedThen(fixed(0x70, 0x0B, 0x51)),
         identify,
         {0x2E, 0x0E},
         0,
         10,
         false,
         1},
        {"refused again, RECOVERED ERROR, fixed sense",
         refusedThen(fixed(0x70, 0x01, 0x51)),
         identify,
         {0x2E, 0x0E},
         0,
         10,
         false,
         1},
        {"PIO read refused again, ABORTED COMMAND",
         refusedThen(descriptor(0x72, 0x0B, 0x51)),
         pioRead,
         {0x2E, 0x0E},
         0,
         10,
         false,
         1},
        {"PIO read refused again, RECOVERED ERROR, fixed sense",
         refusedThen(fixed(0x70, 0x01, 0x51)),
         pioRead,
         {0x2E, 0x0E},
         0,
         10,
         false,
         1},
        {"the second request fails: its status, no ATA result",
         [&](SimulatedDisk& d) {
             // The second answer is BUSY, so the record gets category 9, code 4. It has no ATA
             // result: the registers of the refused first answer must not be passed off as those
             // of the second.
             d.tamper = [&d, keyOnlyAbort](sg_io_hdr& r) {
                 if (d.requests.size() == 1) answer(keyOnlyAbort)(r);
                 else r.masked_status = 4;
             };
         },
         identify,
         {0x2E, 0x0E},
         9,
         4,
         false,
         -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Road road;
        row.arrange(*road.disk);
        LogCapture log;
        const zelt::core::CommandResult record = road.send(*row.make());
        EXPECT_EQ(record.getStatus().getCategory(), row.category) << record.getStatus().getMessage();
        EXPECT_EQ(record.getStatus().getCode(), row.code) << record.getStatus().getMessage();
        std::vector<uint8_t> byte2;
        // Collects byte 2 of each CDB in the order sent, so the comparison checks the number of
        // requests and their flags at once.
        for (const auto& cdb : road.disk->cdbs) byte2.push_back(cdb.at(2));
        EXPECT_EQ(byte2, row.byte2);
        // The retry is the same command: only CK_COND differs.
        for (const auto& cdb : road.disk->cdbs) {
            std::vector<uint8_t> same = cdb, first = road.disk->cdbs.front();
            // DFh clears bit 5 in both copies: 2Eh and 0Eh both become 0Eh. Any other difference
            // in opcode, registers or length then makes the comparison fail.
            same[2] &= 0xDF, first[2] &= 0xDF;
            EXPECT_EQ(same, first);
        }
        // The message has to appear exactly when a second CDB was sent, so the log can be trusted
        // to explain a doubled command.
        EXPECT_EQ(log.contains("sending it again without CK_COND"), row.byte2.size() == 2);
        if (row.data) {
            EXPECT_EQ(record.getOutputPayload(), Payload(road.disk->identify.data(), 512));
        }
        auto* result = dynamic_cast<zelt::protocol_results::ata::ProtocolResult*>(record.getProtocolResult().get());
        ASSERT_EQ(result != nullptr, row.registers >= 0);
        // Rows without an ATA result end here; what follows reads the result.
        if (result == nullptr) continue;
        EXPECT_EQ(result->getRegistersReturned(), row.registers == 1);
        if (row.registers == 0) {
            // Without registers the task file is all zero. Zeros alone could pass for real
            // register values, so callers have to ask getRegistersReturned, and the text form says
            // it in words.
            EXPECT_EQ(bytesOf(result->getCurrentTaskFile()), std::vector<uint8_t>(8, 0));
            EXPECT_NE(record.getProtocolResult()->toString().find("No registers returned"), std::string::npos);
        }
        ASSERT_NE(record.getCommand(), nullptr);
        EXPECT_EQ(record.getCommand()->getCommandSet(), "ATA");
    }

    // The drive test and the medium reads pass on such a translator; DMA reads never meet the refusal.
    Road road;
    road.disk->refuseCheckConditionOnPioDataIn = true;
    EXPECT_TRUE(road.path->test({}));
    // CHECK POWER MODE moves no data and is sent once; IDENTIFY is refused with CK_COND and sent
    // again, which gives the second ECh.
    EXPECT_EQ(road.disk->ataCommands, (std::vector<uint8_t>{0xE5, 0xEC, 0xEC}));
    for (const bool dma : {false, true}) {
        // The log is emptied before each read because the expected number of requests differs: two
        // for the PIO read, one for the DMA read.
        road.disk->cdbs.clear();
        std::unique_ptr<ata::Command> read;
        if (dma) read = std::make_unique<ata::ReadDMA>();
        else read = std::make_unique<ata::ReadPIOExtended>();
        read->setTransferBlocks(1);
        const zelt::core::CommandResult record = road.send(*read);
        EXPECT_EQ(record.getStatus(), Status::completedSuccessfully()) << dma;
        EXPECT_EQ(road.disk->cdbs.size(), dma ? 1u : 2u);
        EXPECT_EQ(record.getOutputPayload().size(), 512u);
    }
}

// An IDENTIFY DEVICE whose CHECK CONDITION carries no current sense (none, deferred, an unknown
// response code) or comes with a host or driver error fails, and keeps none of the buffer: on the
// first request and on the one sent again without CK_COND after a refusal in the key alone.
TEST(AtaOverScsiPath, CheckConditionWithoutCurrentSenseOrWithAHostErrorFails) {
    // Values of the SG header's host and driver status as Linux defines them. DRIVER_SENSE only
    // says that sense is present, so by itself it is no failure.
    constexpr uint16_t didError = 0x07, didTimeOut = 0x03, driverSense = 0x08, driverError = 0x04;
    // A CHECK CONDITION with these sense bytes and host and driver statuses.
    auto ending = [](std::vector<uint8_t> sense, uint16_t host, uint16_t driver) {
        return [=](sg_io_hdr& r) {
            answer(sense)(r);
            r.host_status = host;
            r.driver_status = driver;
        };
    };
    // Registers without an error, used in the rows with a host or driver fault: if the path looked
    // at them first, those rows would come out as success.
    const std::vector<uint8_t> clean = descriptor(0x72, 0x01, 0x50);
    struct Row {
        const char* name;
        // This member has the same name as the free function above the tests; in the hook below
        // row.answer is the row's behaviour, while answer(...) builds the refusal.
        std::function<void(sg_io_hdr&)> answer;
        int category;
        int code;
    };
    // Sense problems end in category 0, code 17, and faults of the transport in category 1 with an
    // errno value. The last row combines 08h and 04h to 0Ch: the sense bit doesn't hide the error
    // bit beside it.
    const std::vector<Row> rows = {
        {"empty sense", ending(std::vector<uint8_t>(32, 0), 0, driverSense), 0, 17},
        {"deferred fixed 71h, clean registers", ending(fixed(0x71, 0x01, 0x50), 0, driverSense), 0, 17},
        {"deferred descriptor 73h, clean registers", ending(descriptor(0x73, 0x01, 0x50), 0, driverSense), 0, 17},
        {"response code 00h with a return descriptor", ending(descriptor(0x00, 0x01, 0x50), 0, driverSense), 0, 17},
        {"response code 7Fh", ending(descriptor(0x7F, 0x01, 0x50), 0, driverSense), 0, 17},
        {"response code 74h", ending(descriptor(0x74, 0x01, 0x50), 0, driverSense), 0, 17},
        {"host error, clean registers", ending(clean, didError, driverSense), 1, EIO},
        {"host timeout, clean registers", ending(clean, didTimeOut, driverSense), 1, ETIMEDOUT},
        {"host error, empty sense", ending(std::vector<uint8_t>(32, 0), didError, 0), 1, EIO},
        {"driver error, clean registers", ending(clean, 0, driverSense | driverError), 1, EIO},
    };
    const std::vector<uint8_t> keyOnlyAbort = descriptor(0x72, 0x0B, 0x50);
    for (const Row& row : rows) {
        // Each fault is tried twice, as the first answer and as the answer to the repeated
        // request, so the path can't judge the second one more leniently.
        for (const bool again : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (again ? ", sent again without CK_COND" : ", first request"));
            Road road;
            SimulatedDisk& disk = *road.disk;
            disk.tamper = [&disk, &row, again, keyOnlyAbort](sg_io_hdr& r) {
                if (again && disk.requests.size() == 1) answer(keyOnlyAbort)(r);
                else row.answer(r);
            };
            const zelt::core::CommandResult record = road.send(zelt::commands::ata::IdentifyDevice());
            EXPECT_EQ(record.getStatus().getCategory(), row.category) << record.getStatus().getMessage();
            EXPECT_EQ(record.getStatus().getCode(), row.code) << record.getStatus().getMessage();
            // The disk may have filled the buffer before the hook changed the outcome, so an empty
            // output shows that the path dropped those bytes.
            EXPECT_EQ(record.getOutputPayload().size(), 0u);
            EXPECT_EQ(record.getProtocolResult(), nullptr);
            // One request, or two when the first was a refusal: the faults of the table themselves
            // never cause another one.
            EXPECT_EQ(road.disk->cdbs.size(), again ? 2u : 1u);
        }
    }
}

// A GOOD answer (a translator that ignores CK_COND, or the data-in command sent again without it)
// returns registers only in sense that carries them: current descriptor sense whose first
// descriptor is the ATA Status Return (09h) of its length (0Ch), or current fixed sense. Without,
// the ATA result says that none came back; a data command keeps its data and succeeds, as does any
// other command, each SMART command and each sanitize among them; a command whose answer is its
// registers (each one by its opcode, and by its feature where others share the opcode) gets "No
// sense data available ..." instead of a zero task file (for CHECK POWER MODE: Standby, without
// even DRDY). The first answer and the second are judged alike.
TEST(AtaOverScsiPath, AGoodAnswerReturnsRegistersOnlyInSenseThatCarriesThem) {
    namespace ata = zelt::commands::ata;
    // Answers GOOD with these sense bytes (the rest of the buffer zero); the data as the disk wrote them.
    auto good = [](std::vector<uint8_t> sense) {
        return [sense](sg_io_hdr& r) {
            std::memset(r.sbp, 0, r.mx_sb_len);
            // The length test keeps memcpy away from the null pointer an empty vector may return,
            // which isn't allowed even for zero bytes.
            if (!sense.empty()) std::memcpy(r.sbp, sense.data(), std::min<size_t>(sense.size(), r.mx_sb_len));
            r.status = 0;
            r.masked_status = 0;
        };
    };
    const std::vector<uint8_t> zeroed(32, 0);
    std::vector<uint8_t> noReturnDescriptor(32, 0);
    // A well-formed header with key 01h and ASCQ 1Dh, the code for ATA registers being available,
    // but with no descriptor that holds them. The additional sense code doesn't count as
    // registers.
    noReturnDescriptor[0] = 0x72, noReturnDescriptor[1] = 0x01, noReturnDescriptor[3] = 0x1D;
    const std::vector<uint8_t> keyOnlyAbort = descriptor(0x72, 0x0B, 0x50);
    struct Row {
        const char* name;
        std::function<std::unique_ptr<ata::Command>()> make;
        std::vector<uint8_t> sense; // of the GOOD answer
        bool refusedFirst; // the first answer refuses CK_COND in the key alone, the second is GOOD
        int code;
        bool registers; // the ATA result holds registers; else it says none came back
        // Left empty in the row whose registers report an error; there the code alone is checked.
        std::vector<uint8_t> current; // when it holds them
    };
    auto power = [] { return std::make_unique<ata::CheckPowerMode>(); };
    auto smartStatus = [] { return std::make_unique<ata::SMARTReturnStatus>(); };
    auto flush = [] { return std::make_unique<ata::FlushCacheExtended>(); };
    auto identify = [] { return std::make_unique<ata::IdentifyDevice>(); };
    // One sector of a SMART log: the summary error log (01h) read, a host log (80h) written.
    auto smartReadLog = [] {
        // The log commands need an address and a count before they can be sent, so they can't use
        // fresh() as the other rows do.
        auto log = std::make_unique<ata::SMARTReadLog>();
        log->setLogAddress(0x01);
        log->setSectorCount(1);
        return log;
    };
    auto smartWriteLog = [] {
        auto log = std::make_unique<ata::SMARTWriteLog>();
        log->setLogAddress(0x80);
        log->setSectorCount(1);
        return log;
    };
    const std::vector<uint8_t> clean = {0x04, 0x01, 0x11, 0x22, 0x33, 0x40, 0x50, 0x00};
    // The same zeroed sense leads to two outcomes. For a command that is asked for its registers
    // the answer is lost, so the code is 17; for one that only has to complete, the code is 0.
    // Opcode neighbours are listed on both sides, such as SANITIZE STATUS EXT with 17 and SANITIZE
    // BLOCK ERASE EXT with 0, so a decision by opcode alone would fail here. Where registers do
    // come back they are judged under GOOD as well: status 51h gives 10.
    const std::vector<Row> rows = {
        {"CHECK POWER MODE, zeroed sense", power, zeroed, false, 17, false, {}},
        {"CHECK POWER MODE, no ATA return descriptor", power, noReturnDescriptor, false, 17, false, {}},
        {"CHECK POWER MODE, deferred descriptor 73h", power, descriptor(0x73, 0x01, 0x50), false, 17, false, {}},
        {"SMART RETURN STATUS, zeroed sense", smartStatus, zeroed, false, 17, false, {}},
        {"FLUSH CACHE EXT, zeroed sense", flush, zeroed, false, 0, false, {}},
        {"IDENTIFY DEVICE, zeroed sense", identify, zeroed, false, 0, false, {}},
        {"IDENTIFY DEVICE, no ATA return descriptor", identify, noReturnDescriptor, false, 0, false, {}},
        {"IDENTIFY DEVICE, deferred fixed 71h", identify, fixed(0x71, 0x01, 0x50), false, 0, false, {}},
        {"IDENTIFY DEVICE, response code 7Fh", identify, descriptor(0x7F, 0x01, 0x50), false, 0, false, {}},
        {"IDENTIFY DEVICE, ATA Status Return of length 0Eh",
         identify,
         descriptor(0x72, 0x01, 0x50, {{9, 0x0E}}),
         false,
         0,
         false,
         {}},
        // The other commands whose answer is their registers.
        {"EXECUTE DEVICE DIAGNOSTIC", fresh<ata::ExecuteDeviceDiagnostic>, zeroed, false, 17, false, {}},
        {"REQUEST SENSE DATA EXT", fresh<ata::RequestSenseDataExtended>, zeroed, false, 17, false, {}},
        {"CFA REQUEST EXTENDED ERROR CODE", fresh<ata::CFARequestExtendedErrorCode>, zeroed, false, 17, false, {}},
        {"READ NATIVE MAX ADDRESS", fresh<ata::ReadNativeMaxAddress>, zeroed, false, 17, false, {}},
        {"READ NATIVE MAX ADDRESS EXT", fresh<ata::ReadNativeMaxAddressExtended>, zeroed, false, 17, false, {}},
        {"GET NATIVE MAX ADDRESS EXT", fresh<ata::GetNativeMaxAddressExtended>, zeroed, false, 17, false, {}},
        {"SANITIZE STATUS EXT", fresh<ata::SanitizeStatusExtended>, zeroed, false, 17, false, {}},
        // The commands that share an opcode with them under another feature answer with their completion.
        {"SET ACCESSIBLE MAX ADDRESS EXT", fresh<ata::SetAccessibleMaxAddressExtended>, zeroed, false, 0, false, {}},
        {"FREEZE ACCESSIBLE MAX ADDRESS EXT",
         fresh<ata::FreezeAccessibleMaxAddressExtended>,
         zeroed,
         false,
         0,
         false,
         {}},
        {"SANITIZE BLOCK ERASE EXT", fresh<ata::SanitizeBlockEraseExtended>, zeroed, false, 0, false, {}},
        {"SANITIZE CRYPTO SCRAMBLE EXT", fresh<ata::SanitizeCryptoScrambleExtended>, zeroed, false, 0, false, {}},
        {"SANITIZE OVERWRITE EXT", fresh<ata::SanitizeOverwriteExtended>, zeroed, false, 0, false, {}},
        {"SANITIZE FREEZE LOCK EXT", fresh<ata::SanitizeFreezeLockExtended>, zeroed, false, 0, false, {}},
        {"SANITIZE ANTIFREEZE LOCK EXT", fresh<ata::SanitizeAntiFreezeLockExtended>, zeroed, false, 0, false, {}},
        {"SMART READ DATA", fresh<ata::SMARTReadData>, zeroed, false, 0, false, {}},
        {"SMART READ THRESHOLDS", fresh<ata::SMARTReadThresholds>, zeroed, false, 0, false, {}},
        {"SMART READ LOG", smartReadLog, zeroed, false, 0, false, {}},
        {"SMART WRITE LOG", smartWriteLog, zeroed, false, 0, false, {}},
        {"SMART ATTRIBUTE AUTOSAVE", fresh<ata::SMARTAttributeAutosave>, zeroed, false, 0, false, {}},
        {"SMART EXECUTE OFF-LINE IMMEDIATE", fresh<ata::SMARTExecuteOfflineImmediate>, zeroed, false, 0, false, {}},
        {"SMART ENABLE OPERATIONS", fresh<ata::SMARTEnableOperations>, zeroed, false, 0, false, {}},
        {"SMART DISABLE OPERATIONS", fresh<ata::SMARTDisableOperations>, zeroed, false, 0, false, {}},
        // Sense with registers under GOOD is read as under CHECK CONDITION.
        {"CHECK POWER MODE, descriptor sense", power, descriptor(0x72, 0x01, 0x50), false, 0, true, clean},
        {"CHECK POWER MODE, fixed sense", power, fixed(0x70, 0x01, 0x50), false, 0, true, clean},
        {"IDENTIFY DEVICE, the registers show an error", identify, descriptor(0x72, 0x01, 0x51), false, 10, true, {}},
        {"sent again: zeroed sense", identify, zeroed, true, 0, false, {}},
        {"sent again: no ATA return descriptor", identify, noReturnDescriptor, true, 0, false, {}},
        {"sent again: deferred descriptor 73h", identify, descriptor(0x73, 0x01, 0x50), true, 0, false, {}},
        {"sent again: descriptor sense", identify, descriptor(0x72, 0x01, 0x50), true, 0, true, clean},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Road road;
        SimulatedDisk& disk = *road.disk;
        disk.tamper = [&disk, &row, good, keyOnlyAbort](sg_io_hdr& r) {
            // The refusal is sent only for the first request of a row that asks for it; any other
            // request gets the row's sense under GOOD.
            if (row.refusedFirst && disk.requests.size() == 1) answer(keyOnlyAbort)(r);
            else good(row.sense)(r);
        };
        LogCapture log;
        // Kept in a variable, since its name and opcode are needed again after the command was
        // sent.
        const std::unique_ptr<ata::Command> command = row.make();
        const zelt::core::CommandResult record = road.send(*command);
        EXPECT_EQ(record.getStatus().getCategory(), 0) << record.getStatus().getMessage();
        EXPECT_EQ(record.getStatus().getCode(), row.code) << record.getStatus().getMessage();
        EXPECT_EQ(road.disk->cdbs.size(), row.refusedFirst ? 2u : 1u);
        auto* result = dynamic_cast<zelt::protocol_results::ata::ProtocolResult*>(record.getProtocolResult().get());
        // Reports the row and goes on. An ASSERT would end the whole test and hide the rows after
        // this one.
        if (result == nullptr) {
            ADD_FAILURE() << "no ATA result";
            continue;
        }
        // An ATA result is present in each row, also with code 17. That differs from a CHECK
        // CONDITION without usable sense, which ends in code 17 with no result at all.
        EXPECT_EQ(result->getRegistersReturned(), row.registers);
        if (row.registers && !row.current.empty()) {
            EXPECT_EQ(bytesOf(result->getCurrentTaskFile()), row.current);
        }
        if (!row.registers) {
            EXPECT_EQ(bytesOf(result->getCurrentTaskFile()), std::vector<uint8_t>(8, 0));
            EXPECT_NE(result->toString().find("No registers returned"), std::string::npos);
        }
        if (row.code == 17) {
            EXPECT_EQ(record.getStatus().getMessage(),
                      "No sense data available when attempting to get returned task file.");
            EXPECT_TRUE(log.contains(") sendCommand: GOOD without sense data: the registers that " +
                                     command->getName() + " answers with are not available"))
                << log.text();
        }
        // IDENTIFY DEVICE (the one data command the disk answers) keeps its data whatever its
        // registers say.
        if (command->getCurrentTaskFile().Command == 0xEC && row.code == 0) {
            EXPECT_EQ(record.getOutputPayload(), Payload(road.disk->identify.data(), 512));
        }
    }
}

// Older kernels and drivers return the sense of CK_COND (or of an error) as autosense under GOOD,
// with DRIVER_SENSE in the driver status: the answer is judged as the same sense under CHECK
// CONDITION, registers, status, data and a sending again alike. Sense that carries no registers
// is then no GOOD answer without them.
TEST(AtaOverScsiPath, GoodWithDriverSenseIsJudgedAsCheckCondition) {
    namespace ata = zelt::commands::ata;
    constexpr uint16_t driverSense = 0x08;
    // The record of the command whose first request is answered with this sense, under CHECK
    // CONDITION or under GOOD with DRIVER_SENSE, and the number of requests sent.
    auto sent = [](const ata::Command& command, std::vector<uint8_t> sense, bool asGood) {
        Road road;
        SimulatedDisk& disk = *road.disk;
        disk.tamper = [&disk, sense, asGood](sg_io_hdr& r) {
            // Only the first request is altered. If the path sends the command again, the disk
            // answers by itself, as a translator does that refuses nothing but CK_COND.
            if (disk.requests.size() != 1) return;
            answer(sense)(r);
            if (!asGood) return;
            // Undoes the CHECK CONDITION that answer() has set, so this has to come after it. The
            // sense bytes stay, and the driver status is now the only sign of them.
            r.status = 0;
            r.masked_status = 0;
            r.driver_status = driverSense;
        };
        zelt::core::CommandResult record = road.send(command);
        return std::make_pair(record, disk.cdbs.size());
    };
    std::vector<uint8_t> noReturnDescriptor(32, 0);
    noReturnDescriptor[0] = 0x72, noReturnDescriptor[1] = 0x01, noReturnDescriptor[3] = 0x1D;
    auto power = [] { return std::make_unique<ata::CheckPowerMode>(); };
    auto identify = [] { return std::make_unique<ata::IdentifyDevice>(); };
    struct Row {
        const char* name;
        std::function<std::unique_ptr<ata::Command>()> make;
        std::vector<uint8_t> sense;
        int code;
        size_t requests;
    };
    // The header-only sense shows the difference to a plain GOOD answer. There CHECK POWER MODE
    // gets 17 and IDENTIFY succeeds without registers; here both get 16, because with DRIVER_SENSE
    // the answer counts as a CHECK CONDITION and its sense as malformed.
    const std::vector<Row> rows = {
        {"CHECK POWER MODE, descriptor registers", power, descriptor(0x72, 0x01, 0x50), 0, 1},
        {"CHECK POWER MODE, fixed registers", power, fixed(0x70, 0x01, 0x50), 0, 1},
        {"CHECK POWER MODE, MEDIUM ERROR, registers clean", power, descriptor(0x72, 0x03, 0x50), 11, 1},
        {"CHECK POWER MODE, no ATA return descriptor", power, noReturnDescriptor, 16, 1},
        {"IDENTIFY DEVICE, the registers show an error", identify, descriptor(0x72, 0x01, 0x51), 10, 1},
        {"IDENTIFY DEVICE, no ATA return descriptor", identify, noReturnDescriptor, 16, 1},
        {"IDENTIFY DEVICE, ATA Status Return of length 0Eh", identify, descriptor(0x72, 0x01, 0x50, {{9, 0x0E}}), 16,
         1},
        {"IDENTIFY DEVICE, deferred 73h", identify, descriptor(0x73, 0x01, 0x50), 17, 1},
        {"IDENTIFY DEVICE, ABORTED COMMAND, registers clean: sent again", identify, descriptor(0x72, 0x0B, 0x50), 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The run under CHECK CONDITION supplies the expectation for the run under GOOD with
        // DRIVER_SENSE; apart from the statuses both get the same bytes.
        const auto [expected, checkConditionRequests] = sent(*row.make(), row.sense, false);
        const auto [record, requests] = sent(*row.make(), row.sense, true);
        // Pins the reference to a known code. Without it, two runs that are wrong in the same way
        // would still agree.
        EXPECT_EQ(expected.getStatus().getCode(), row.code) << expected.getStatus().getMessage();
        EXPECT_EQ(record.getStatus(), expected.getStatus()) << record.getStatus().getMessage();
        EXPECT_EQ(checkConditionRequests, row.requests);
        EXPECT_EQ(requests, row.requests);
        EXPECT_EQ(record.getOutputPayload(), expected.getOutputPayload());
        // Compares presence first, then the text form, which covers the registers and whether any
        // were returned. The check for both pointers keeps a mismatch from ending in a null
        // access.
        EXPECT_EQ(record.getProtocolResult() != nullptr, expected.getProtocolResult() != nullptr);
        if (record.getProtocolResult() != nullptr && expected.getProtocolResult() != nullptr)
            EXPECT_EQ(record.getProtocolResult()->toString(), expected.getProtocolResult()->toString());
    }
}

// SMART READ THRESHOLDS, then a READ LOG EXT that the drive aborts, on one connection: the second
// record carries none of the thresholds' bytes, whether the caller passes a fresh buffer or the
// first answer again, and whatever the driver leaves in the buffer beyond what it says it moved.
TEST(AtaOverScsiPath, AnAbortedReadCarriesNoneOfTheReadBeforeIt) {
    namespace ata = zelt::commands::ata;
    // A marker for the bytes of the first read; finding it in the second record means old data got
    // through.
    constexpr uint8_t thresholdsByte = 0x7E;
    struct Row {
        const char* name;
        bool passFirstAnswer;
        bool staleBytes; // the driver leaves the thresholds' bytes in the whole buffer
        // The residue is the number of requested bytes that were not moved. For a 512-byte request
        // 512 means nothing arrived and 0 that all did; 4096 is more than was asked for, and the
        // output has to come out empty, not with a length below zero.
        int resid; // -1: as the disk reports it (the whole length: nothing moved)
        bool asLibata; // the abort under ABORTED COMMAND, as libata reports it, not RECOVERED ERROR
        // Expected output length of the aborted read. With residue 0 the driver claims a full
        // transfer: under RECOVERED ERROR the 512 bytes are kept, under ABORTED COMMAND they are
        // dropped.
        size_t kept;
    };
    const Row rows[] = {
        {"fresh buffer", false, false, -1, false, 0},
        {"the first answer passed again", true, false, -1, false, 0},
        {"stale bytes in the buffer, nothing moved", false, true, -1, false, 0},
        {"stale bytes, residue beyond the length", true, true, 4096, true, 0},
        {"residue 0 under RECOVERED ERROR: the zeroed buffer", true, false, 0, false, 512},
        {"stale bytes, residue 0 under ABORTED COMMAND (libata)", false, true, 0, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Road road;
        SimulatedDisk& disk = *road.disk;
        disk.tamper = [&disk, &row](sg_io_hdr& r) {
            // B0h is the SMART command that comes first. It gets a full block of marker bytes and
            // clean registers, and the return keeps the row's settings for the second command away
            // from it.
            if (disk.ataCommands.back() == 0xB0) {
                std::memset(r.dxferp, thresholdsByte, r.dxfer_len);
                // Declares the whole block as moved, so the path keeps all 512 bytes of the first
                // answer.
                r.resid = 0;
                answer(descriptor(0x72, 0x01, 0x50))(r);
                return;
            }
            // Runs after the disk has answered, so it puts the marker into the buffer the path is
            // about to read, whatever the path did to clear it before sending.
            if (row.staleBytes) std::memset(r.dxferp, thresholdsByte, r.dxfer_len);
            if (row.resid >= 0) r.resid = row.resid;
            // Replaces the abort the disk reports by itself with one under key 0Bh. The status
            // stays 51h, so the registers show the error in both forms and the expected code is 10
            // either way.
            if (row.asLibata) answer(descriptor(0x72, 0x0B, 0x51))(r);
        };
        Payload buffer;
        const zelt::core::CommandResult thresholds = road.path->sendCommand(ata::SMARTReadThresholds(), buffer, {});
        ASSERT_EQ(thresholds.getStatus(), Status::completedSuccessfully()) << thresholds.getStatus().getMessage();
        // The marker has to be in the first answer; otherwise its absence from the second would
        // prove nothing.
        ASSERT_EQ(thresholds.getOutputPayload(), Payload(std::vector<uint8_t>(512, thresholdsByte).data(), 512));
        // Hands the old data in as the buffer of the next read, the most direct way for it to leak
        // into the new record.
        if (row.passFirstAnswer) buffer = thresholds.getOutputPayload();

        ata::ReadLogExtended readLog;
        readLog.setLogAddress(0x04);
        readLog.setSectorCount(1);
        const zelt::core::CommandResult log = road.path->sendCommand(readLog, buffer, {});
        // One request each: the registers show the abort, so the read isn't sent again without
        // CK_COND, not even under ABORTED COMMAND.
        EXPECT_EQ(road.disk->ataCommands, (std::vector<uint8_t>{0xB0, 0x2F}));
        EXPECT_EQ(log.getStatus().getCode(), 10) << log.getStatus().getMessage();
        const Payload& output = log.getOutputPayload();
        EXPECT_EQ(output.size(), row.kept);
        // In the row that keeps 512 bytes this shows that the path didn't send the old contents
        // along: the marker was in the buffer the caller passed and is gone from the output.
        EXPECT_EQ(std::count(output.data(), output.data() + output.size(), thresholdsByte), 0);
    }
}

TEST(AtaOverScsiPath, CloneHasItsOwnInnerPathOnTheSameConnection) {
    Road road;
    // Set before cloning, so the copy has to take the timeout over.
    road.path->setTimeout(9);
    auto copy = road.path->clone();
    ASSERT_NE(dynamic_cast<CommandPath*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getConnection(), road.path->getConnection());
    EXPECT_EQ(copy->getTimeoutSeconds(), 9);
    // Destroys the original, and the inner SCSI path it owns, before the copy is used. A copy that
    // borrowed that inner path would now work on a dead object.
    road.path.reset();
    Payload none;
    zelt::core::CommandResult record = copy->sendCommand(zelt::commands::ata::IdentifyDevice(), none, {});
    EXPECT_EQ(record.getStatus(), Status::completedSuccessfully());
    // The 9 seconds reach the SG request as 9000 milliseconds, so the timeout was passed on to the
    // copy's inner path and isn't just reported by the getter.
    EXPECT_EQ(road.disk->requests.back().timeout, 9000u);
}

} // namespace
