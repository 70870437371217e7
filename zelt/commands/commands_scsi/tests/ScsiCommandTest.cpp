// The SCSI command base: categories, bounds-checked CDB access, clone and copy.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/core/Status.h"

using namespace zelt::commands::scsi;
using zelt::core::Status;

TEST(ScsiCommandBase, CategoriesAndTheEmptyCdb) {
    struct Row {
        std::unique_ptr<Command> command;
        std::string name;
        bool in, out, none;
    };
    Row rows[] = {
        {std::make_unique<Command>("Plain"), "Plain", false, false, false},
        {std::make_unique<GenericCommand>(), "GenericCommand", false, false, false},
        {std::make_unique<NonDataCommand>("N"), "N", false, false, true},
        {std::make_unique<ReadCommand>("R"), "R", true, false, false},
        {std::make_unique<WriteCommand>("W"), "W", false, true, false},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        Command& command = *row.command;
        EXPECT_EQ(command.getName(), row.name);
        EXPECT_EQ(command.getCommandSet(), "SCSI");
        EXPECT_EQ(command.getFlags().DataIn, row.in);
        EXPECT_EQ(command.getFlags().DataOut, row.out);
        EXPECT_EQ(command.getFlags().DataNone, row.none);
        EXPECT_EQ(command.getTransferBlocks(), 0u);
        EXPECT_EQ(command.getTransferBytes(), 0u);
        EXPECT_EQ(command.getLBA(), 0u);
        EXPECT_EQ(command.getCdb().size(), 0u);
    }
}

TEST(ScsiCommandBase, CdbAccessBeyondTheLengthThrowsCode14) {
    GenericCommand generic;
    const Command& constGeneric = generic;
    for (size_t index : {size_t(0), size_t(1), size_t(31)}) {
        try {
            generic.getCdb()[index] = 1;
            ADD_FAILURE() << "write " << index;
        } catch (const Status& status) {
            EXPECT_EQ(status.getCategory(), 0);
            EXPECT_EQ(status.getCode(), 14);
            EXPECT_EQ(status.getMessage(), "Request is out of bounds.");
        }
        EXPECT_THROW((void)constGeneric.getCdb()[index], Status);
    }
    Read10 read;
    EXPECT_NO_THROW(read.getCdb()[9] = 0x55);
    EXPECT_THROW(read.getCdb()[10] = 0x55, Status);
}

TEST(ScsiCommandBase, CloneIsABaseObjectSharingTheCdb) {
    Read10 source;
    source.setLBA(0x10);
    source.setTransferLength(8);
    auto clone = source.clone();
    EXPECT_EQ(typeid(*clone), typeid(Command));
    auto& copy = dynamic_cast<Command&>(*clone);
    EXPECT_EQ(copy.getName(), "Read10");
    EXPECT_EQ(copy.getCommandSet(), "SCSI");
    EXPECT_EQ(copy.getCdb(), source.getCdb());
    EXPECT_TRUE(copy.getFlags().DataIn && !copy.getFlags().DataOut && !copy.getFlags().DataNone);
    EXPECT_EQ(copy.getTransferBlocks(), 8u);
    EXPECT_EQ(copy.getLBA(), 0x10u);
    EXPECT_EQ(copy.toString(), source.toString());
    EXPECT_EQ(copy.toXmlObject()->write(), source.toXmlObject()->write());
    // The bytes are shared: a write through the clone shows in the source.
    copy.getCdb()[9] = 0x77;
    EXPECT_EQ(source.getCdb()[9], 0x77);
    EXPECT_EQ(copy.getCdb().data(), source.getCdb().data());
    // Until one of them gets a new CDB.
    copy.getCdb() = zelt::core::Payload(10);
    EXPECT_EQ(source.getCdb()[9], 0x77);
}

TEST(ScsiCommandBase, CopyFromTakesTheSourcesDirectionAndLengths) {
    ReadCapacity16 source; // transfer bytes 32
    source.setLBA(5);
    WriteCommand target("Target");
    target.copyFrom(static_cast<const Command&>(source));
    EXPECT_EQ(target.getName(), "ReadCapacity16");
    EXPECT_TRUE(target.getFlags().DataIn);
    EXPECT_FALSE(target.getFlags().DataOut);
    EXPECT_EQ(target.getTransferBytes(), 32u);
    EXPECT_EQ(target.getLBA(), 5u);
    EXPECT_EQ(target.getCdb().size(), 16u);
    // The base copy only takes the names.
    NonDataCommand other("Other");
    other.copyFrom(static_cast<const zelt::core::Command&>(source));
    EXPECT_EQ(other.getName(), "ReadCapacity16");
    EXPECT_TRUE(other.getFlags().DataNone);
    EXPECT_EQ(other.getCdb().size(), 0u);
}
