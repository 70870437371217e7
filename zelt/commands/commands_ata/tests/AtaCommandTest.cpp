// The ATA command base: text and XML forms, clone and copy, and the placement rules on the edge
// cases of the command tables.
#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "zelt/commands/commands_ata/CommandXml.h"
#include "zelt/commands/commands_ata/Commands_ATA.h"
#include "zelt/core/Attribute.h"
#include "zelt/core/XmlConverter.h"

using namespace zelt::commands::ata;

namespace {

std::string golden(const std::string& name) {
    std::ifstream in(std::string(VRK_ATA_GOLDEN_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string xmlOf(const Command& command) { return command.toXmlObject()->write() + "\n"; }

using Bytes = std::array<uint8_t, 8>;

Bytes bytes(const TaskFile& file) {
    return {file.Feature, file.SectorCount, file.LBALow,  file.LBAMid,
            file.LBAHigh, file.Device,      file.Command, file.Unused};
}

} // namespace

TEST(AtaCommandForms, Goldens) {
    struct Row {
        std::function<std::unique_ptr<Command>()> make;
        std::string file;
    };
    const Row rows[] = {
        {[] { return std::make_unique<Command>("Custom"); }, "ata_command"},
        {[] { return std::make_unique<IdentifyDevice>(); }, "identify_device"},
        {[] { return std::make_unique<RequestSenseDataExtended>(); }, "request_sense_data_extended"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        auto command = row.make();
        EXPECT_EQ(command->toString(), golden(row.file + ".txt"));
        EXPECT_EQ(xmlOf(*command), golden(row.file + ".xml"));
    }
}

TEST(AtaCommandForms, PreviousBlockFollowsExtendedOnly) {
    Command command("Custom");
    command.getPreviousTaskFile().LBALow = 0x12;
    EXPECT_EQ(command.toString().find("Previous Task File:"), std::string::npos); // hidden although not zero
    command.getFlags().Extended = true;
    const std::string text = command.toString();
    const size_t previous = text.find("\n\nPrevious Task File:\n");
    ASSERT_NE(previous, std::string::npos);
    EXPECT_NE(text.find("Previous Task File:\n  Feature / Error  : 0x00 (0)\n  Sector Count     : 0x00 (0)\n"
                        "  LBA Low          : 0x12 (18)\n",
                        previous),
              std::string::npos);
    EXPECT_NE(text.find("  Unused           : 0x00 (0)\n\nFlags:\n", previous), std::string::npos);
    // The XML form carries both task files whatever Extended says, as 16 upper-case hex digits.
    command.getFlags().Extended = false;
    command.getCurrentTaskFile().Command = 0xEC;
    const std::string xml = xmlOf(command);
    EXPECT_NE(xml.find("name=\"currentTaskFile\" size=\"8\" type=\"bytepointer\" value=\"0000000000"
                       "40EC00\""),
              std::string::npos);
    EXPECT_NE(xml.find("name=\"previousTaskFile\" size=\"8\" type=\"bytepointer\" value=\"0000120000000000\""),
              std::string::npos);
    EXPECT_EQ(command.toXmlObject()->getProperties().size(), 3u);
}

TEST(AtaCommandForms, TaskFileText) {
    const TaskFile file{0xFF, 0x01, 0x0A, 0x00, 0x80, 0x4F, 0xEC, 0x07};
    EXPECT_EQ(TaskFile::toString(file), "  Feature / Error  : 0xFF (255)\n"
                                        "  Sector Count     : 0x01 (1)\n"
                                        "  LBA Low          : 0x0A (10)\n"
                                        "  LBA Mid          : 0x00 (0)\n"
                                        "  LBA High         : 0x80 (128)\n"
                                        "  Device           : 0x4F (79)\n"
                                        "  Command / Status : 0xEC (236)\n"
                                        "  Unused           : 0x07 (7)\n");
}

TEST(AtaCommandCopies, CloneIsABaseObjectWithEveryField) {
    ReadDMAExtended source;
    source.setLBA(0xABCD12345678ull);
    source.setSectorCount(0);
    source.getCurrentTaskFile().Unused = 0x33;
    source.getFlags().IgnoreDriverLimitations = true;
    auto clone = source.clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(typeid(*clone), typeid(Command));
    auto& copy = dynamic_cast<Command&>(*clone);
    EXPECT_EQ(copy.getName(), "ReadDMAExtended");
    EXPECT_EQ(copy.getCommandSet(), "ATA");
    EXPECT_EQ(bytes(copy.getCurrentTaskFile()), bytes(source.getCurrentTaskFile()));
    EXPECT_EQ(bytes(copy.getPreviousTaskFile()), bytes(source.getPreviousTaskFile()));
    EXPECT_EQ(copy.getTransferBlocks(), 65536u);
    EXPECT_EQ(copy.getLBA(), 0xABCD12345678ull);
    EXPECT_TRUE(copy.getFlags().IgnoreDriverLimitations && copy.getFlags().DMA && copy.getFlags().Extended);
    EXPECT_EQ(copy.toString(), source.toString());
    EXPECT_EQ(xmlOf(copy), xmlOf(source));
    // A clone of a clone is still of the base class.
    EXPECT_EQ(typeid(*copy.clone()), typeid(Command));

    IdentifyDevice identify;
    auto identifyClone = identify.clone();
    EXPECT_EQ(typeid(*identifyClone), typeid(Command));
    EXPECT_EQ(identifyClone->getName(), "IdentifyDevice");
    EXPECT_EQ(identifyClone->toString(), identify.toString());
    EXPECT_EQ(identifyClone->toXmlObject()->write(), identify.toXmlObject()->write());
}

TEST(AtaCommandCopies, BaseCopyFromCopiesOnlyTheNames) {
    ReadDMA target;
    target.setLBA(0x0123456);
    target.setSectorCount(9);
    const Bytes before = bytes(target.getCurrentTaskFile());
    const IdentifyDevice source;
    target.copyFrom(static_cast<const zelt::core::Command&>(source));
    EXPECT_EQ(target.getName(), "IdentifyDevice");
    EXPECT_EQ(bytes(target.getCurrentTaskFile()), before);
    EXPECT_EQ(target.getTransferBlocks(), 9u);
    EXPECT_EQ(target.getLBA(), 0x0123456u);
    EXPECT_TRUE(target.getFlags().DMA);
    // The ATA form copies everything.
    target.copyFrom(static_cast<const Command&>(source));
    EXPECT_EQ(bytes(target.getCurrentTaskFile()), bytes(source.getCurrentTaskFile()));
    EXPECT_EQ(target.getTransferBlocks(), 1u);
    EXPECT_EQ(target.getLBA(), 0u);
    EXPECT_FALSE(target.getFlags().DMA);
}

// The placement rules on the edge cases of the tables: both task files, blocks and LBA after
// the calls.
TEST(AtaPlacement, EdgeCases) {
    struct Row {
        std::string what;
        std::function<std::unique_ptr<Command>()> build;
        Bytes current; // Feature, SectorCount, LBALow, LBAMid, LBAHigh, Device, Command, Unused
        Bytes previous;
        uint32_t blocks;
        uint64_t lba;
    };
    auto make = [](auto setup) {
        return [setup]() -> std::unique_ptr<Command> {
            auto command = setup();
            return command;
        };
    };
    const Row rows[] = {
        {"28-bit F2345678h keeps Device bits 7:4",
         make([] {
             auto c = std::make_unique<ReadPIO>();
             c->setLBA(0xF2345678);
             return c;
         }),
         {0, 0, 0x78, 0x56, 0x34, 0x42, 0x20, 0},
         {},
         0,
         0xF2345678},
        {"ReadDMA count 0 is 256",
         make([] {
             auto c = std::make_unique<ReadDMA>();
             c->setSectorCount(0);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x40, 0xC8, 0},
         {},
         256,
         0},
        {"ReadDMA count 1 at LBA 0",
         make([] {
             auto c = std::make_unique<ReadDMA>();
             c->setSectorCount(1);
             c->setLBA(0);
             return c;
         }),
         {0, 1, 0, 0, 0, 0x40, 0xC8, 0},
         {},
         1,
         0},
        {"ReadDMA 0FFFFFFFh",
         make([] {
             auto c = std::make_unique<ReadDMA>();
             c->setLBA(0x0FFFFFFF);
             return c;
         }),
         {0, 0, 0xFF, 0xFF, 0xFF, 0x4F, 0xC8, 0},
         {},
         0,
         0x0FFFFFFF},
        {"ReadDMA 0FFFFFFFh then 0",
         make([] {
             auto c = std::make_unique<ReadDMA>();
             c->setLBA(0x0FFFFFFF);
             c->setLBA(0);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x40, 0xC8, 0},
         {},
         0,
         0},
        {"ReadDMAExtended count 0 is 65536, 48-bit address",
         make([] {
             auto c = std::make_unique<ReadDMAExtended>();
             c->setSectorCount(0);
             c->setLBA(0x123456789ABCull);
             return c;
         }),
         {0, 0, 0xBC, 0x9A, 0x78, 0x40, 0x25, 0},
         {0, 0, 0x56, 0x34, 0x12, 0, 0, 0},
         65536,
         0x123456789ABCull},
        {"48-bit address keeps bits 63:48 only in lba",
         make([] {
             auto c = std::make_unique<ReadDMAExtended>();
             c->setLBA(0xFFFF000000000001ull);
             return c;
         }),
         {0, 0, 0x01, 0, 0, 0x40, 0x25, 0},
         {},
         0,
         0xFFFF000000000001ull},
        {"16-bit count",
         make([] {
             auto c = std::make_unique<ReadDMAExtended>();
             c->setSectorCount(0x0102);
             return c;
         }),
         {0, 0x02, 0, 0, 0, 0x40, 0x25, 0},
         {0, 0x01, 0, 0, 0, 0, 0, 0},
         0x0102,
         0},
        {"ReadLogExtended count 0 stays 0",
         make([] {
             auto c = std::make_unique<ReadLogExtended>();
             c->setSectorCount(0);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x40, 0x2F, 0},
         {},
         0,
         0},
        {"ReadLogExtended log address, page, feature",
         make([] {
             auto c = std::make_unique<ReadLogExtended>();
             c->setLogAddress(0x30);
             c->setPageNumber(0x0201);
             c->setFeature(0x0403);
             c->setSectorCount(2);
             return c;
         }),
         {0x03, 0x02, 0x30, 0x01, 0, 0x40, 0x2F, 0},
         {0x04, 0, 0, 0x02, 0, 0, 0, 0},
         2,
         0},
        {"8-bit count, register only",
         make([] {
             auto c = std::make_unique<Idle>();
             c->setStandbyTimer(0);
             c->setStandbyTimer(0x20);
             return c;
         }),
         {0, 0x20, 0, 0, 0, 0x40, 0xE3, 0},
         {},
         0,
         0},
        {"16-bit count, registers only",
         make([] {
             auto c = std::make_unique<ReadVerifySectorsExtended>();
             c->setSectorCount(0x1234);
             return c;
         }),
         {0, 0x34, 0, 0, 0, 0x40, 0x42, 0},
         {0, 0x12, 0, 0, 0, 0, 0, 0},
         0,
         0},
        {"ReadFPDMAQueued count, tag, priority, FUA",
         make([] {
             auto c = std::make_unique<ReadFPDMAQueued>();
             c->setSectorCount(0x0100);
             c->setTag(5);
             c->setPriority(2);
             c->setForceUnitAccess(true);
             return c;
         }),
         {0x00, 0x28, 0, 0, 0, 0xC0, 0x60, 0},
         {0x01, 0x80, 0, 0, 0, 0, 0, 0},
         256,
         0},
        {"queued count 0 is 65536",
         make([] {
             auto c = std::make_unique<WriteFPDMAQueued>();
             c->setSectorCount(0);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x40, 0x61, 0},
         {},
         65536,
         0},
        {"ReceiveFPDMAQueued subcommand then priority",
         make([] {
             auto c = std::make_unique<ReceiveFPDMAQueued>();
             c->setSubcommand(1);
             c->setPriority(3);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x40, 0x65, 0},
         {0, 0xC1, 0, 0, 0, 0, 0, 0},
         0,
         0},
        {"ReceiveFPDMAQueued priority then subcommand",
         make([] {
             auto c = std::make_unique<ReceiveFPDMAQueued>();
             c->setPriority(3);
             c->setSubcommand(1);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x40, 0x65, 0},
         {0, 0xC1, 0, 0, 0, 0, 0, 0},
         0,
         0},
        {"queued fields in any order: tag last",
         make([] {
             auto c = std::make_unique<SendFPDMAQueued>();
             c->setPriority(1);
             c->setSubcommand(0x1F);
             c->setSectorCount(8);
             c->setTag(0x1F);
             c->setTrim(true);
             return c;
         }),
         {0x08, 0xF8, 0, 0, 0, 0x40, 0x64, 0x01},
         {0, 0x5F, 0, 0, 0, 0, 0, 0},
         8,
         0},
        {"TrustedReceive transfer length 0102h",
         make([] {
             auto c = std::make_unique<TrustedReceive>();
             c->setTransferLength(0x0102);
             c->setSPSpecific(0xBBAA);
             c->setSecurityProtocol(0xEF);
             return c;
         }),
         {0xEF, 0x02, 0x01, 0xAA, 0xBB, 0x40, 0x5C, 0},
         {},
         258,
         0},
        {"DownloadMicrocode block count and offset",
         make([] {
             auto c = std::make_unique<DownloadMicrocode>();
             c->setSubcommand(0x0E);
             c->setBlockCount(0x0340);
             c->setBufferOffset(0x0102);
             return c;
         }),
         {0x0E, 0x40, 0x03, 0x02, 0x01, 0x40, 0x92, 0},
         {},
         0x340,
         0},
        {"SanitizeBlockEraseExtended failure mode on",
         make([] {
             auto c = std::make_unique<SanitizeBlockEraseExtended>();
             c->setFailureMode(true);
             return c;
         }),
         {0x12, 0x10, 0x72, 0x45, 0x6B, 0x40, 0xB4, 0},
         {0, 0, 0x42, 0, 0, 0, 0, 0},
         0,
         0},
        {"SanitizeBlockEraseExtended failure mode on, off",
         make([] {
             auto c = std::make_unique<SanitizeBlockEraseExtended>();
             c->setFailureMode(true);
             c->setFailureMode(false);
             return c;
         }),
         {0x12, 0x00, 0x72, 0x45, 0x6B, 0x40, 0xB4, 0},
         {0, 0, 0x42, 0, 0, 0, 0, 0},
         0,
         0},
        {"SanitizeOverwriteExtended pattern, invert, count",
         make([] {
             auto c = std::make_unique<SanitizeOverwriteExtended>();
             c->setPattern(0x11223344);
             c->setInvertPattern(true);
             c->setOverwriteCount(0x1F);
             return c;
         }),
         {0x14, 0x8F, 0x44, 0x33, 0x22, 0x40, 0xB4, 0},
         {0, 0, 0x11, 0x57, 0x4F, 0, 0, 0},
         0,
         0},
        {"SMARTAttributeAutosave enable",
         make([] {
             auto c = std::make_unique<SMARTAttributeAutosave>();
             c->enableAutosave();
             return c;
         }),
         {0xD2, 0xF1, 0, 0x4F, 0xC2, 0x40, 0xB0, 0},
         {},
         0,
         0},
        {"SMARTAttributeAutosave enable, disable",
         make([] {
             auto c = std::make_unique<SMARTAttributeAutosave>();
             c->enableAutosave();
             c->disableAutosave();
             return c;
         }),
         {0xD2, 0x00, 0, 0x4F, 0xC2, 0x40, 0xB0, 0},
         {},
         0,
         0},
        {"SetFeatures count sets blocks without data",
         make([] {
             auto c = std::make_unique<SetFeatures>();
             c->setSectorCount(3);
             c->setSubcommand(0x02);
             return c;
         }),
         {0x02, 0x03, 0, 0, 0, 0x40, 0xEF, 0},
         {},
         3,
         0},
        {"ZeroExt count 0 is 65536",
         make([] {
             auto c = std::make_unique<ZeroExt>();
             c->setSectorCount(0);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x40, 0x44, 0},
         {},
         65536,
         0},
        {"WriteUncorrectableExtended count 0 stays 0",
         make([] {
             auto c = std::make_unique<WriteUncorrectableExtended>();
             c->setSectorCount(0);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x40, 0x45, 0},
         {},
         0,
         0},
        {"SetDateAndTimeExtended leaves lba",
         make([] {
             auto c = std::make_unique<SetDateAndTimeExtended>();
             c->setTimeStamp(0x010203040506ull);
             return c;
         }),
         {0, 0, 0x06, 0x05, 0x04, 0x40, 0x77, 0},
         {0, 0, 0x03, 0x02, 0x01, 0, 0, 0},
         0,
         0},
        {"TrustedNonData receive bit is Device bit 0",
         make([] {
             auto c = std::make_unique<TrustedNonData>();
             c->setTrustedReceive(true);
             return c;
         }),
         {0, 0, 0, 0, 0, 0x41, 0x5B, 0},
         {},
         0,
         0},
        {"SetMaxAddressExtended volatile and 48-bit address",
         make([] {
             auto c = std::make_unique<SetMaxAddressExtended>();
             c->setVolatile(true);
             c->setLBA(0x0000AABBCCDDEEFFull);
             return c;
         }),
         {0, 0x01, 0xFF, 0xEE, 0xDD, 0x40, 0x37, 0},
         {0, 0, 0xCC, 0xBB, 0xAA, 0, 0, 0},
         0,
         0xAABBCCDDEEFFull},
        {"Generic48 count then previous count",
         make([] {
             auto c = std::make_unique<Generic48>();
             c->setSectorCount(0x10);
             c->setPreviousSectorCount(0x02);
             return c;
         }),
         {0, 0x10, 0, 0, 0, 0x40, 0, 0},
         {0, 0x02, 0, 0, 0, 0, 0, 0},
         0x210,
         0},
        // Kept as it is: the reverse order loses the high byte of the length.
        {"Generic48 previous count then count",
         make([] {
             auto c = std::make_unique<Generic48>();
             c->setPreviousSectorCount(0x02);
             c->setSectorCount(0x10);
             return c;
         }),
         {0, 0x10, 0, 0, 0, 0x40, 0, 0},
         {0, 0x02, 0, 0, 0, 0, 0, 0},
         0x10,
         0},
        {"Generic28 single registers",
         make(
             [] {
                 auto c = std::make_unique<Generic28>();
                 c->setFeature(1);
                 c->setSectorCount(2);
                 c->setLBALow(3);
                 c->setLBAMid(4);
                 c->setLBAHigh(5);
                 c->setDevice(0xE6);
                 c->setCommand(0xEC);
                 c->setUnused(8);
                 return c;
             }),
         {1, 2, 3, 4, 5, 0xE6, 0xEC, 8},
         {},
         2,
         0},
        {"VUCommandF0Series after construction",
         make([] { return std::make_unique<VUCommandF0Series>(); }),
         {0, 0, 0, 0, 0, 0x00, 0xF0, 0},
         {},
         0,
         0},
        {"VUCommandFBSeries 28-bit address on Device 00h",
         make(
             [] {
                 auto c = std::make_unique<VUCommandFBSeries>();
                 c->setLBA(0x0A000001);
                 c->setSectorCount(0);
                 c->setFeature(0x55);
                 return c;
             }),
         {0x55, 0, 0x01, 0, 0, 0x0A, 0xFB, 0},
         {},
         0,
         0x0A000001},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto command = row.build();
        EXPECT_EQ(bytes(command->getCurrentTaskFile()), row.current);
        EXPECT_EQ(bytes(command->getPreviousTaskFile()), row.previous);
        EXPECT_EQ(command->getTransferBlocks(), row.blocks);
        EXPECT_EQ(command->getLBA(), row.lba);
    }
}

TEST(AtaPlacement, VendorUniqueDirectionSetters) {
    VUCommandF0Series command;
    auto direction = [&] {
        const auto& f = command.getFlags();
        return std::array<bool, 3>{f.DataIn, f.DataOut, f.DataNone};
    };
    EXPECT_EQ(direction(), (std::array<bool, 3>{false, false, false}));
    command.setDataIn();
    EXPECT_EQ(direction(), (std::array<bool, 3>{true, false, false}));
    command.setDataOut();
    EXPECT_EQ(direction(), (std::array<bool, 3>{false, true, false}));
    command.setDataNone();
    EXPECT_EQ(direction(), (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(command.getFlags().ClearPriorStickyAbort);
    EXPECT_FALSE(command.getFlags().DMA);
    command.setSectorCount(7);
    EXPECT_EQ(command.getTransferBlocks(), 7u);
}

// The XML forms build their number properties directly; they equal the attribute conversion.
TEST(AtaCommandForms, NumberPropertyEqualsTheAttributeConversion) {
    using zelt::core::Attribute;
    using zelt::core::XmlConverter;
    for (uint32_t value : {0u, 1u, 65536u, 0xFFFFFFFFu}) {
        const Attribute definition("transferBlocks", "transferBlocks", Attribute::uint32Type());
        EXPECT_EQ(zelt::commands::xml::numberProperty("transferBlocks", "uint32", 4, value)->write(),
                  XmlConverter::attributeToXml(Attribute(definition, value))->write());
    }
    for (uint64_t value : {uint64_t(0), uint64_t(0x100000000ull), ~uint64_t(0)}) {
        const Attribute definition("lba", "lba", Attribute::uint64Type());
        EXPECT_EQ(zelt::commands::xml::numberProperty("lba", "uint64", 8, value)->write(),
                  XmlConverter::attributeToXml(Attribute(definition, value))->write());
    }
}
