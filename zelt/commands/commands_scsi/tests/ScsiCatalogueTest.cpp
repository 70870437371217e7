// Sweeps over every class and setter of the SCSI table, samples of the fixed CDBs written out
// here, and the setter edge cases.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScsiTableRegistry.h"
#include "zelt/core/Status.h"
#include "zelt/core/Strings.h"

using namespace zelt::commands::scsi;
using zelt::commands::scsi::registry::classEntries;
using zelt::commands::scsi::registry::setterEntries;
using zelt::core::Strings;

namespace {

const registry::ClassEntry& classNamed(const std::string& name) {
    for (const auto& entry : classEntries())
        if (entry.className == name) return entry;
    throw std::runtime_error("no class " + name);
}

std::string hexOf(const Command& command) {
    return Strings::toHexString(command.getCdb().data(), unsigned(command.getCdb().size()));
}

} // namespace

TEST(ScsiCatalogue, EveryClassIsNamedSizedAndFlaggedByItsCategory) {
    EXPECT_EQ(classEntries().size(), 40u);
    struct Direction {
        bool in, out, none;
    };
    const std::map<std::string, Direction> categories = {
        {"ReadCommand", {true, false, false}},
        {"WriteCommand", {false, true, false}},
        {"NonDataCommand", {false, false, true}},
    };
    std::set<std::string> names;
    for (const auto& entry : classEntries()) {
        SCOPED_TRACE(entry.className);
        EXPECT_TRUE(names.insert(entry.className).second);
        auto command = entry.make();
        EXPECT_EQ(command->getName(), entry.className);
        EXPECT_EQ(command->getCommandSet(), "SCSI");
        EXPECT_EQ(command->getCdb().size(), entry.cdbLength);
        const Direction& expected = categories.at(entry.categoryName);
        EXPECT_EQ(command->getFlags().DataIn, expected.in);
        EXPECT_EQ(command->getFlags().DataOut, expected.out);
        EXPECT_EQ(command->getFlags().DataNone, expected.none);
        EXPECT_EQ(command->getLBA(), 0u);
    }
}

// The category of every class, written out from the class tree; READ-category SYNCHRONIZE CACHE
// is kept as it is.
TEST(ScsiCatalogue, CategoryOfEveryClass) {
    const std::map<std::string, std::vector<std::string>> byCategory = {
        {"NonDataCommand", {"Rezero", "SendDiagnostic", "StartStopUnit", "TestUnit"}},
        {"ReadCommand",
         {"Inquiry",
          "LogSense",
          "ModeSense10",
          "Read6",
          "Read10",
          "Read12",
          "Read16",
          "Read32",
          "ReadBuffer",
          "ReadCapacity10",
          "ReadCapacity16",
          "ReadDefectData10",
          "ReadDefectData12",
          "ReadLong10",
          "ReadLong16",
          "RequestSense",
          "SecurityProtocolIn",
          "SynchronizeCache10",
          "SynchronizeCache16",
          "Verify10"}},
        {"WriteCommand",
         {"CompareAndWrite", "FormatUnit", "ModeSelect10", "Sanitize", "SecurityProtocolOut", "Unmap", "Write6",
          "Write10", "Write12", "Write16", "Write32", "WriteAtomic16", "WriteAtomic32", "WriteBuffer", "WriteLong10",
          "WriteLong16"}},
    };
    std::set<std::string> listed;
    for (const auto& [category, names] : byCategory)
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(listed.insert(name).second);
            auto command = classNamed(name).make();
            EXPECT_EQ(command->getFlags().DataIn, category == "ReadCommand");
            EXPECT_EQ(command->getFlags().DataOut, category == "WriteCommand");
            EXPECT_EQ(command->getFlags().DataNone, category == "NonDataCommand");
        }
    std::set<std::string> tabled;
    for (const auto& entry : classEntries()) tabled.insert(entry.className);
    EXPECT_EQ(tabled, listed);
    for (const char* name : {"SynchronizeCache10", "SynchronizeCache16"}) {
        auto command = classNamed(name).make();
        EXPECT_EQ(command->getTransferBlocks(), 0u);
        EXPECT_EQ(command->getTransferBytes(), 0u);
    }
}

// Samples of the class rows: the whole CDB and both lengths after construction.
TEST(ScsiCatalogue, FixedCdbsOfSampleClasses) {
    struct Row {
        std::string name;
        std::string cdb;
        uint32_t blocks;
        uint64_t bytes;
    };
    const Row rows[] = {
        {"Read10", "28000000000000000000", 0, 0},
        {"Inquiry", "120000000000", 0, 0},
        {"TestUnit", "000000000000", 0, 0},
        {"RequestSense", "03000000FF00", 1, 0},
        {"ReadCapacity10", "25000000000000000000", 0, 8},
        {"ReadCapacity16", "9E100000000000000000000000000000", 0, 32},
        {"ReadLong16", "9E110000000000000000000000000000", 0, 0},
        {"WriteLong16", "9F110000000000000000000000000000", 0, 0},
        {"SynchronizeCache16", "91000000000000000000000000000000", 0, 0},
        {"Verify10", "2F000000000000000000", 0, 0},
        {"SecurityProtocolIn", "A20000000000000000000000", 0, 0},
        {"Read32", "7F00000000000018000900000000000000000000000000000000000000000000", 0, 0},
        {"Write32",
         "7F0000000000001800"
         "0B00000000000000000000000000000000000000000000",
         0, 0},
        {"WriteAtomic32",
         "7F0000000000001800"
         "0F00000000000000000000000000000000000000000000",
         0, 0},
        {"StartStopUnit", "1B0000000000", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto command = classNamed(row.name).make();
        EXPECT_EQ(hexOf(*command), row.cdb);
        EXPECT_EQ(command->getTransferBlocks(), row.blocks);
        EXPECT_EQ(command->getTransferBytes(), row.bytes);
    }
}

// Every setter, called with all ones and then with zero on a CDB filled with a pattern, fills and
// clears exactly its field, keeps every other bit, stays inside the CDB, and stores its whole
// argument where its rule says.
TEST(ScsiCatalogue, EverySetterWritesOnlyItsField) {
    for (const auto& setter : setterEntries()) {
        SCOPED_TRACE(setter.className + "::" + setter.setterName);
        const size_t length = classNamed(setter.className).cdbLength;
        EXPECT_LE(rules::extent(setter.mask), length);
        for (uint8_t pattern : {uint8_t(0x5A), uint8_t(0x25)}) {
            auto command = classNamed(setter.className).make();
            for (size_t i = 0; i < length; ++i) command->getCdb()[i] = pattern;
            command->setTransferBlocks(7);
            for (bool ones : {true, false}) {
                ASSERT_NO_THROW(setter.call(*command, ones));
                for (size_t i = 0; i < length; ++i) {
                    const uint8_t byte = command->getCdb()[i];
                    EXPECT_EQ(byte & ~setter.mask.touched[i] & 0xFF, pattern & ~setter.mask.touched[i] & 0xFF)
                        << "byte " << i;
                    EXPECT_EQ(byte & setter.mask.field[i], ones ? setter.mask.field[i] : 0) << "byte " << i;
                }
                const uint64_t stored = ones ? setter.allOnes : 0;
                EXPECT_EQ(command->getTransferBlocks(), setter.mask.also == Also::blocks ? stored : 7u);
                EXPECT_EQ(command->getLBA(), setter.mask.also == Also::lba ? stored : 0u);
                if (setter.mask.also != Also::bytes) {
                    EXPECT_EQ(command->getTransferBytes(), classNamed(setter.className).make()->getTransferBytes());
                }
            }
        }
    }
}

TEST(ScsiSetters, EdgeCases) {
    {
        Read10 command;
        command.setTransferLength(8);
        EXPECT_EQ(hexOf(command), "28000000000000000800");
        EXPECT_EQ(command.getTransferBlocks(), 8u);
        command.setLBA(0x01020304);
        EXPECT_EQ(hexOf(command), "28000102030400000800");
        EXPECT_EQ(command.getLBA(), 0x01020304u);
    }
    {
        Read6 command;
        command.getCdb()[1] = 0xE0; // bits 7-5 stay
        command.setLBA(0x123456);
        EXPECT_EQ(hexOf(command), "08F234560000");
        EXPECT_EQ(command.getLBA(), 0x123456u);
        command.setLBA(0x1234567); // 21 bits reach the CDB, the whole value the LBA
        EXPECT_EQ(hexOf(command), "08E345670000");
        EXPECT_EQ(command.getLBA(), 0x1234567u);
        command.setTransferLength(0); // no conversion to 256 blocks
        EXPECT_EQ(command.getCdb()[4], 0);
        EXPECT_EQ(command.getTransferBlocks(), 0u);
    }
    {
        Write10 command;
        command.setDPO(true);
        command.setFUA(true);
        EXPECT_EQ(command.getCdb()[1], 0x18);
        command.setDPO(false);
        EXPECT_EQ(command.getCdb()[1], 0x08);
    }
    {
        Read16 command;
        command.getCdb()[1] = 0x1F;
        command.setRdProtect(5);
        EXPECT_EQ(command.getCdb()[1], 0xBF);
        command.setRdProtect(0xFF); // bits beyond the field are dropped
        EXPECT_EQ(command.getCdb()[1], 0xFF);
        command.setLBA(0x0102030405060708ull);
        command.setTransferLength(0xA0B0C0D0);
        EXPECT_EQ(hexOf(command), "88FF0102030405060708A0B0C0D00000");
    }
    {
        ReadBuffer command;
        command.setAllocationLength(0x1000000); // 24-bit field: zeros, the whole value as bytes
        EXPECT_EQ(hexOf(command), "3C000000000000000000");
        EXPECT_EQ(command.getTransferBytes(), 0x1000000u);
        command.setBufferOffset(0xAABBCC);
        command.setMode(0x3F);
        EXPECT_EQ(hexOf(command), "3C1F00AABBCC00000000");
    }
    {
        WriteAtomic16 command;
        command.setGroupNumber(0xFF); // six bits in the atomic writes
        EXPECT_EQ(command.getCdb()[14], 0x3F);
        Write16 write;
        write.setGroupNumber(0xFF); // five elsewhere
        EXPECT_EQ(write.getCdb()[14], 0x1F);
    }
    {
        Inquiry command;
        command.setAllocationLength(0x0124);
        command.setEVPD(true);
        command.setPageCode(0x80);
        EXPECT_EQ(hexOf(command), "120180012400");
        EXPECT_EQ(command.getTransferBytes(), 0x124u);
        EXPECT_EQ(command.getTransferBlocks(), 0u);
    }
}

TEST(ScsiSetters, Inc512BothWays) {
    struct Row {
        std::string what;
        std::function<void(SecurityProtocolIn&)> steps;
        std::string lengthBytes; // CDB bytes 6-9
        bool inc512;
        uint64_t transferBytes;
    };
    const Row rows[] = {
        {"bytes while clear", [](auto& c) { c.setAllocationLength(1000); }, "000003E8", false, 1000},
        {"units while set",
         [](auto& c) {
             c.setInc512(true);
             c.setAllocationLength(1000);
         },
         "00000002", true, 1024},
        {"then cleared",
         [](auto& c) {
             c.setInc512(true);
             c.setAllocationLength(1000);
             c.setInc512(false);
         },
         "00000400", false, 1024},
        {"set after the length",
         [](auto& c) {
             c.setAllocationLength(513);
             c.setInc512(true);
         },
         "00000002", true, 1024},
        {"exact multiple",
         [](auto& c) {
             c.setInc512(true);
             c.setAllocationLength(512);
         },
         "00000001", true, 512},
        {"zero",
         [](auto& c) {
             c.setInc512(true);
             c.setAllocationLength(0);
         },
         "00000000", true, 0},
        // The byte count of the largest length is formed in 64 bits: 800000h units are 4 GiB.
        {"largest length",
         [](auto& c) {
             c.setInc512(true);
             c.setAllocationLength(0xFFFFFFFF);
         },
         "00800000", true, 0x100000000ull},
        {"largest length, cleared",
         [](auto& c) {
             c.setInc512(true);
             c.setAllocationLength(0xFFFFFFFF);
             c.setInc512(false);
         },
         "FFFFFFFF", false, 0xFFFFFFFFull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SecurityProtocolIn command;
        row.steps(command);
        EXPECT_EQ(hexOf(command).substr(12, 8), row.lengthBytes);
        EXPECT_EQ((command.getCdb()[4] & 0x80) != 0, row.inc512);
        EXPECT_EQ(command.getTransferBytes(), row.transferBytes);
    }
    SecurityProtocolOut out;
    out.setInc512(true);
    out.setTransferLength(1000);
    EXPECT_EQ(hexOf(out), "B5000000800000000002"
                          "0000");
    EXPECT_EQ(out.getTransferBytes(), 1024u);
}

// A class has only the setters of its row, with the argument width of its field.
template <class T>
concept HasSetLBA = requires(T t) {
    t.setLBA(0u);
};
template <class T>
concept HasSetCorrct = requires(T t) {
    t.setCorrct(true);
};
static_assert(!HasSetLBA<Inquiry> && !HasSetLBA<RequestSense> && HasSetLBA<Verify10>);
static_assert(HasSetCorrct<ReadLong16> && HasSetCorrct<WriteLong16> && !HasSetCorrct<WriteLong10>);
static_assert(std::is_same_v<decltype(&Read6::setLBA), void (Read6::*)(uint32_t)>);
static_assert(std::is_same_v<decltype(&Read6::setTransferLength), void (Read6::*)(uint8_t)>);
static_assert(std::is_same_v<decltype(&Read16::setLBA), void (Read16::*)(uint64_t)>);
static_assert(std::is_same_v<decltype(&Read10::setTransferLength), void (Read10::*)(uint16_t)>);
static_assert(std::is_same_v<decltype(&ReadBuffer::setAllocationLength), void (ReadBuffer::*)(uint32_t)>);
static_assert(std::is_same_v<decltype(&Read10::setRdProtect), void (Read10::*)(uint8_t)>);
static_assert(std::is_same_v<decltype(&Read10::setFUA), void (Read10::*)(bool)>);
static_assert(sizeof(Read32) == sizeof(Command) && sizeof(TestUnit) == sizeof(Command));
