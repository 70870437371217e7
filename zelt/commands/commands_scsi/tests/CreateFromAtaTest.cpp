// The ATA PASS-THROUGH translation: the CDB byte for byte, the class and blocks of the result,
// and the warning records.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"

namespace ata = zelt::commands::ata;
namespace scsi = zelt::commands::scsi;
namespace log = zelt::core::log;

namespace {

// The debug log of one translation, in a file of its own.
class Translation : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/vrk-create-from-ata-XXXXXX";
        int fd = ::mkstemp(name);
        ASSERT_GE(fd, 0);
        ::close(fd);
        path_ = name;
        log::initialize();
    }
    void TearDown() override {
        log::disable();
        ::unlink(path_.c_str());
    }
    // The result of the translation and the log records it wrote.
    std::unique_ptr<scsi::Command> translate(const ata::Command& command, std::string& records) {
        EXPECT_TRUE(log::enable(path_));
        auto result = scsi::createFromATA(command);
        log::disable();
        std::ifstream in(path_);
        std::ostringstream text;
        text << in.rdbuf();
        records = text.str();
        return result;
    }

private:
    std::string path_;
};

std::string hexOf(const scsi::Command& command) {
    return zelt::core::Strings::toHexString(command.getCdb().data(), unsigned(command.getCdb().size()));
}

const std::string warning12 = "The ATA-SCSI command wants to send more than 0xFF bytes of data. Chopping it down";
const std::string warning16 = "The ATA-SCSI command wants to send more than 0xFFFF bytes of data. Chopping it down";

enum class Kind { read, write, nonData, none };

} // namespace

TEST_F(Translation, CdbsByteForByte) {
    struct Row {
        std::string what;
        std::function<std::unique_ptr<ata::Command>()> make;
        std::string cdb; // empty: no command
        Kind kind;
        uint32_t blocks;
        std::string record; // a record the translation writes; empty: none
    };
    auto dmaRead48 = [] {
        auto c = std::make_unique<ata::ReadDMAExtended>();
        c->setLBA(0x123456789ABCull);
        c->setSectorCount(8);
        return c;
    };
    auto data28 = [](uint32_t blocks) {
        return [blocks] {
            auto c = std::make_unique<ata::ReadDMA>();
            c->setSectorCount(0);
            c->setTransferBlocks(blocks);
            return std::unique_ptr<ata::Command>(std::move(c));
        };
    };
    auto data48 = [](uint32_t blocks) {
        return [blocks] {
            auto c = std::make_unique<ata::WritePIOExtended>();
            c->setSectorCount(0);
            c->setTransferBlocks(blocks);
            return std::unique_ptr<ata::Command>(std::move(c));
        };
    };
    const Row rows[] = {
        {"48-bit DMA read", dmaRead48,
         "850D2E00000008"
         "56BC349A12784025"
         "00",
         Kind::read, 8, ""},
        {"28-bit non-data", [] { return std::make_unique<ata::CheckPowerMode>(); }, "A10620000000000040E50000",
         Kind::nonData, 0, ""},
        {"28-bit PIO read", [] { return std::make_unique<ata::IdentifyDevice>(); }, "A1082E000100000040EC0000",
         Kind::read, 1, ""},
        {"255 blocks in the 12-byte form", data28(255), "A10C2E00FF00000040C80000", Kind::read, 255, ""},
        {"256 blocks encoded as 0", data28(256), "A10C2E000000000040C80000", Kind::read, 256, warning12},
        {"300 blocks do not fit the 12-byte form", data28(300), "", Kind::none, 0,
         "The ATA-SCSI command wants to move 300 blocks, more than the 256 that ATA PASS-THROUGH (12) can carry"},
        {"256 blocks in the 16-byte form", data48(256),
         "850B2600000100"
         "00000000000040340"
         "0",
         Kind::write, 256, ""},
        {"65536 blocks encoded as 0", data48(65536),
         "850B2600000000"
         "00000000000040340"
         "0",
         Kind::write, 65536, warning16},
        {"65537 blocks do not fit the 16-byte form", data48(65537), "", Kind::none, 0,
         "The ATA-SCSI command wants to move 65537 blocks, more than the 65536 that ATA PASS-THROUGH (16) can carry"},
        {"a non-zero previous count is kept",
         [] {
             auto c = std::make_unique<ata::ReadPIOExtended>();
             c->setSectorCount(0x0100);
             c->setTransferBlocks(70000);
             return c;
         },
         "85092E00000100"
         "00000000000040240"
         "0",
         Kind::read, 70000, ""},
        {"zero blocks keep the count at 0", data28(0), "A10C2E000000000040C80000", Kind::read, 0, ""},
        {"DMA with DataOut",
         [] {
             auto c = std::make_unique<ata::WriteDMA>();
             c->setSectorCount(4);
             c->setLBA(0x0ABCDEF1);
             return c;
         },
         "A10C260004F1DEBC4ACA0000", Kind::write, 4, ""},
        {"PIO write", [] { return std::make_unique<ata::SecurityEraseUnit>(); },
         "A10A260001000000"
         "40F40000",
         Kind::write, 1, ""},
        {"DeviceDiagnostic with DataNone, 16-byte form",
         [] { return std::make_unique<ata::RequestSenseDataExtended>(); },
         "85112000000000"
         "000000000000400B"
         "00",
         Kind::nonData, 0, ""},
        {"28-bit DeviceDiagnostic",
         [] {
             auto c = std::make_unique<ata::ExecuteDeviceDiagnostic>();
             c->getFlags().DeviceDiagnostic = true;
             return c;
         },
         "A11020000000000040900000", Kind::nonData, 0, ""},
        {"non-data keeps its count whatever its blocks",
         [] {
             auto c = std::make_unique<ata::SetFeatures>();
             c->setSectorCount(0);
             c->setTransferBlocks(1000);
             c->setSubcommand(0x03);
             return c;
         },
         "A10620030000000040EF0000", Kind::nonData, 0, ""},
        {"no direction flag: non-data class, transfer bits of a read",
         [] {
             auto c = std::make_unique<ata::Generic48>();
             c->setUnused(0x5A);
             c->setPreviousFeature(0x11);
             c->setFeature(0x22);
             return c;
         },
         "85072E11220000"
         "000000000000400"
         "05A",
         Kind::nonData, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto command = row.make();
        command->getFlags().IgnoreDriverLimitations = true; // plays no part
        std::string records;
        auto result = translate(*command, records);
        if (row.record.empty()) {
            EXPECT_EQ(records, "");
        } else {
            EXPECT_NE(records.find("Commands_SCSI("), std::string::npos) << records;
            EXPECT_NE(records.find(" createFromATA: " + row.record + "\n"), std::string::npos) << records;
        }
        if (row.kind == Kind::none) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(hexOf(*result), row.cdb);
        EXPECT_EQ(result->getName(), command->getName());
        EXPECT_EQ(result->getCommandSet(), "SCSI");
        // No blocks, whose size the inner path would take from the drive: the bytes of the CDB's count.
        EXPECT_EQ(result->getTransferBlocks(), 0u);
        EXPECT_EQ(result->getTransferBytes(), uint64_t(row.blocks) * 512);
        EXPECT_EQ(result->getLBA(), 0u);
        const auto& flags = result->getFlags();
        switch (row.kind) {
        case Kind::read:
            EXPECT_EQ(typeid(*result), typeid(scsi::ReadCommand));
            EXPECT_TRUE(flags.DataIn && !flags.DataOut && !flags.DataNone);
            break;
        case Kind::write:
            EXPECT_EQ(typeid(*result), typeid(scsi::WriteCommand));
            EXPECT_TRUE(!flags.DataIn && flags.DataOut && !flags.DataNone);
            break;
        default:
            EXPECT_EQ(typeid(*result), typeid(scsi::NonDataCommand));
            EXPECT_TRUE(!flags.DataIn && !flags.DataOut && flags.DataNone);
            break;
        }
    }
}

// On a drive of 4,096-byte logical sectors the reads and writes of the medium count logical
// sectors (T_TYPE set) and their buffer is count times 4,096 bytes; every other data command
// keeps 512-byte blocks (T_TYPE clear) and a buffer of count times 512, whatever the drive. On a
// 512-byte drive nothing changes. Each row: the command, the logical sector size, byte 2 of the
// CDB and the bytes of the buffer.
TEST_F(Translation, TheCountsUnitAndTheBufferAgree) {
    auto count = [](auto command, uint16_t sectors) {
        return [command, sectors] {
            auto c = std::make_unique<decltype(command)>();
            c->setSectorCount(uint8_t(sectors));
            return std::unique_ptr<ata::Command>(std::move(c));
        };
    };
    auto count16 = [](auto command, uint16_t sectors) {
        return [command, sectors] {
            auto c = std::make_unique<decltype(command)>();
            c->setSectorCount(sectors);
            return std::unique_ptr<ata::Command>(std::move(c));
        };
    };
    struct Row {
        std::string what;
        std::function<std::unique_ptr<ata::Command>()> make;
        uint32_t sectorSize;
        uint8_t byte2;
        uint64_t bytes;
    };
    const Row rows[] = {
        {"READ DMA, 1 sector of 4096", count(ata::ReadDMA(), 1), 4096, 0x3E, 4096},
        {"READ DMA, 8 sectors of 4096", count(ata::ReadDMA(), 8), 4096, 0x3E, 8 * 4096},
        {"READ DMA EXT, 8 sectors of 4096", count16(ata::ReadDMAExtended(), 8), 4096, 0x3E, 8 * 4096},
        {"READ SECTORS, 8 sectors of 4096", count(ata::ReadPIO(), 8), 4096, 0x3E, 8 * 4096},
        {"WRITE DMA, 1 sector of 4096", count(ata::WriteDMA(), 1), 4096, 0x36, 4096},
        {"WRITE DMA EXT, 8 sectors of 4096", count16(ata::WriteDMAExtended(), 8), 4096, 0x36, 8 * 4096},
        {"WRITE SECTORS EXT, 8 sectors of 4096", count16(ata::WritePIOExtended(), 8), 4096, 0x36, 8 * 4096},
        {"READ DMA, 8 sectors of 512", count(ata::ReadDMA(), 8), 512, 0x2E, 8 * 512},
        {"WRITE DMA EXT, 1 sector of 512", count16(ata::WriteDMAExtended(), 1), 512, 0x26, 512},
        {"IDENTIFY DEVICE on 4096: one 512-byte block", [] { return std::make_unique<ata::IdentifyDevice>(); }, 4096,
         0x2E, 512},
        {"READ LOG EXT on 4096: 512-byte pages", count16(ata::ReadLogExtended(), 8), 4096, 0x2E, 8 * 512},
        {"DOWNLOAD MICROCODE on 4096: 512-byte blocks",
         [] {
             auto c = std::make_unique<ata::DownloadMicrocode>();
             c->setBlockCount(8);
             return c;
         },
         4096, 0x26, 8 * 512},
        {"non-data on 4096: no unit", [] { return std::make_unique<ata::CheckPowerMode>(); }, 4096, 0x20, 0},
        {"size 0 stands for 512", count(ata::ReadDMA(), 8), 0, 0x2E, 8 * 512},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto command = row.make();
        auto result = scsi::createFromATA(*command, row.sectorSize);
        ASSERT_NE(result, nullptr);
        ASSERT_GE(result->getCdb().size(), 3u);
        EXPECT_EQ(result->getCdb().data()[2], row.byte2);
        EXPECT_EQ(result->getTransferBytes(), row.bytes);
        EXPECT_EQ(result->getTransferBlocks(), 0u);
    }
}

TEST_F(Translation, IgnoredFlagsChangeNoByte) {
    for (bool ignore : {false, true})
        for (bool sticky : {false, true}) {
            ata::ReadDMAExtended command;
            command.setLBA(0x42);
            command.setSectorCount(3);
            command.getFlags().IgnoreDriverLimitations = ignore;
            command.getFlags().ClearPriorStickyAbort = sticky;
            std::string records;
            auto result = translate(command, records);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(hexOf(*result), "850D2E00000003"
                                      "004200000000402500");
        }
}
