// The scan participant bases, the protocol-result base, the typed attribute reads and the
// queueable command with its engine command.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/device/QueueableCommand.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace zelt::core {
namespace {

using testsupport::TestCommand;
using testsupport::TestDeviceFinder;
using testsupport::TestDeviceFinderExtension;
using testsupport::TestProductIdentifier;
using testsupport::TestProtocolIdentifier;
using testsupport::TestProtocolResult;
using testsupport::TestQueueableCommand;

TEST(ParticipantsTest, PrioritiesAndCopyFromOfEachLevel) {
    TestDeviceFinderExtension named("e", DeviceFinderExtension::defaultPriority);
    EXPECT_EQ(named.getPriority(), 100);
    TestDeviceFinderExtension zero("z", 0);
    EXPECT_EQ(zero.getPriority(), 0);
    // Both fields are replaced, "e"/100 becoming "z"/0, so a priority of 0 is carried over as a
    // real value and does not fall back to the default 100.
    named.copyFrom(static_cast<const DeviceFinderExtension&>(zero));
    EXPECT_EQ(named.getName(), "z");
    EXPECT_EQ(named.getPriority(), 0);

    TestDeviceFinder a("A");
    // The source is a temporary that dies at the end of this statement, so the finder must not
    // keep a reference into it.
    a.copyFrom(static_cast<const DeviceFinder&>(TestDeviceFinder("B")));
    EXPECT_EQ(a.getName(), "B");
    std::unique_ptr<Device> device = std::make_unique<Device>();
    EXPECT_FALSE(a.scan(device)); // declines a rescan unless told to accept

    TestProtocolIdentifier p(100, "p", nullptr);
    p.copyFrom(static_cast<const ProtocolIdentifier&>(TestProtocolIdentifier(7, "q", nullptr)));
    EXPECT_EQ(p.getPriority(), 7);
    EXPECT_EQ(p.getLabel(), "p"); // the base level copies only the priority

    TestProductIdentifier product(9, "x", nullptr);
    EXPECT_EQ(product.getPriority(), 9);
    EXPECT_EQ(product.clone()->getPriority(), 9);

    // A finder that does not override the rescan declines every device.
    struct ListOnly : DeviceFinder {
        ListOnly() : DeviceFinder("L") {}
        // Declaring this overload hides the base's other scan, so the using-declaration below is
        // needed for the single-device call to compile.
        void scan(std::vector<std::unique_ptr<Device>>&) override {}
        using DeviceFinder::scan;
        std::unique_ptr<DeviceFinder> clone() const override { return std::make_unique<ListOnly>(); }
    } listOnly;
    EXPECT_FALSE(listOnly.scan(device));
}

TEST(ParticipantsTest, BaseDefaultsOfConnectionAndProductIdentifier) {
    // A connection that keeps the base's partition answer.
    struct Plain : Connection {
        Status open() override { return Status(); }
        Status close() override { return Status(); }
        bool isOpen() override { return false; }
        std::unique_ptr<Connection> clone() const override { return std::make_unique<Plain>(); }
    } plain;
    Status answer = plain.checkPartitions();
    EXPECT_EQ(answer.getCategory(), 0);
    EXPECT_EQ(answer.getCode(), 3);
    EXPECT_EQ(answer.getMessage(), "Device has no partitions.");

    struct Product : ProductIdentifier {
        Status identify(Device&) const override { return Status(); }
        std::unique_ptr<ProductIdentifier> clone() const override { return std::make_unique<Product>(); }
    } product;
    EXPECT_EQ(product.getPriority(), 100);
    // The source is a different derived type: the copy works at the ProductIdentifier level, so
    // only the base has to match.
    product.copyFrom(TestProductIdentifier(3, "x", nullptr));
    EXPECT_EQ(product.getPriority(), 3);
}

TEST(ProtocolResultTest, BaseAnswersNotImplementedAndCopiesOnlyTheName) {
    TestProtocolResult result("words", "ATA");
    Status status = result.getStatus();
    EXPECT_EQ(status.getCategory(), 0);
    EXPECT_EQ(status.getCode(), 93);
    EXPECT_EQ(status.getMessage(), "Not implemented.");

    auto source = std::make_unique<TestProtocolResult>("other", "NVME");
    result.copyFrom(static_cast<const ProtocolResult&>(*source));
    EXPECT_EQ(result.getName(), "NVME");
    EXPECT_EQ(result.getText(), "words");

    std::unique_ptr<ProtocolResult> clone = source->clone();
    // Destroying the source first means the reads below pass only if the clone owns its name and
    // text.
    source.reset();
    // Fatal on failure because the next lines dereference the clone; the cast also shows that
    // cloning through the base keeps the derived type.
    ASSERT_NE(dynamic_cast<TestProtocolResult*>(clone.get()), nullptr);
    EXPECT_EQ(clone->getName(), "NVME");
    EXPECT_EQ(clone->toString(), "other");
    auto object = clone->toXmlObject();
    EXPECT_EQ(object->getAttribute("category"), "protocolResult");
    EXPECT_EQ(object->getAttribute("name"), "NVME");
}

TEST(CommandBaseTest, CopyFromReplacesBothNamesAcrossSets) {
    TestCommand command("ATA", "IdentifyDevice");
    command.copyFrom(TestCommand("SCSI", "Inquiry"));
    EXPECT_EQ(command.getCommandSet(), "SCSI");
    EXPECT_EQ(command.getName(), "Inquiry");
}

TEST(TypedAttributeReadsTest, EdgeRows) {
    struct Row {
        const char* name;
        // Rows holding a zero byte are built with an explicit length, since a plain literal would
        // stop there and "\0" would become no bytes at all.
        std::string bytes;
        bool empty; // stored with an empty value
        int32_t int32;
        uint32_t uint32;
        const char* text;
        bool boolean;
    };
    // Integers are read little-endian from at most four bytes, and shorter values are
    // zero-extended: 34 12 gives 0x1234, and a lone FF gives 255, not -1. The string read drops
    // the last byte as a terminator, so 34 12 gives "4" and a single byte gives "". The boolean is
    // true in the rows whose first byte is exactly 1.
    const Row rows[] = {
        {"one byte 0xFF", std::string("\xFF", 1), false, 255, 255, "", false},
        {"two bytes", std::string("\x34\x12", 2), false, 0x1234, 0x1234, "4", false},
        {"eight bytes", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), false, 0x04030201, 0x04030201,
         "\x01\x02\x03\x04\x05\x06\x07", true},
        {"empty value", "", true, -1, 0, "", false},
        {"only the terminating zero", std::string("\0", 1), false, 0, 0, "", false},
        {"byte 2 is not true", std::string("\x02", 1), false, 2, 2, "", false},
        {"byte 1 is true", std::string("\x01", 1), false, 1, 1, "", true},
    };
    for (const Row& row : rows) {
        AttributeCollection attributes;
        Attribute definition("Stored", "Stored", Attribute::bytepointerType());
        attributes.add(row.empty ? definition : Attribute(definition, row.bytes.data(), int(row.bytes.size())));
        // Looked up by a definition whose name differs only in case.
        Attribute lookup("sTORED", "", Attribute::uint32Type());
        // One uint32 lookup serves all four reads of an attribute stored as a byte pointer, so the
        // method called decides the result's type, not either definition.
        EXPECT_EQ(attributes.getInt32Attribute(lookup), row.int32) << row.name;
        EXPECT_EQ(attributes.getUInt32Attribute(lookup), row.uint32) << row.name;
        EXPECT_EQ(attributes.getStringAttribute(lookup), row.text) << row.name;
        EXPECT_EQ(attributes.getBooleanAttribute(lookup), row.boolean) << row.name;
    }
    AttributeCollection none;
    Attribute missing("Missing", "", Attribute::uint32Type());
    // A missing attribute reads just like one stored empty; -1 from the signed read is the only
    // one of the four defaults that differs from what a stored zero byte gives.
    EXPECT_EQ(none.getInt32Attribute(missing), -1);
    EXPECT_EQ(none.getUInt32Attribute(missing), 0U);
    EXPECT_EQ(none.getStringAttribute(missing), "");
    EXPECT_FALSE(none.getBooleanAttribute(missing));
}

struct Delivered {
    int calls = 0;
    QueueableCommand::CallbackInfo info;
};

// The context is an address carried as an integer, so it must be that of a live Delivered. The
// record is copied so that the test does not depend on it outliving the call.
void remember(QueueableCommand::CallbackInfo* info) {
    auto* delivered = reinterpret_cast<Delivered*>(info->context);
    ++delivered->calls;
    delivered->info = *info;
}

TEST(QueueableCommandTest, CompletionRecordIsCopiedAndDeliveredByTheEngineCommand) {
    TestQueueableCommand fresh("NVME", "Identify");
    const auto& empty = fresh.getCallbackInfo();
    EXPECT_EQ(empty.context, 0U);
    EXPECT_EQ(empty.callback, nullptr);
    EXPECT_EQ(empty.statusCode, 0);
    EXPECT_EQ(empty.data.size(), 0U);
    EXPECT_EQ(empty.elapsed, 0.0);

    Delivered delivered;
    QueueableCommand::CallbackInfo info;
    info.context = reinterpret_cast<uint64_t>(&delivered);
    info.callback = &remember;
    info.data = Payload(4);
    info.reserved1 = 7;
    TestQueueableCommand command("NVME", "Identify");
    command.setCallbackInfo(info);
    // Equal data pointers show that copying a Payload shares its bytes instead of duplicating
    // them.
    EXPECT_EQ(command.getCallbackInfo().data.data(), info.data.data());
    TestQueueableCommand copy("NVME", "Other");
    copy.copyFrom(static_cast<const QueueableCommand&>(command));
    EXPECT_EQ(copy.getName(), "Identify");
    EXPECT_EQ(copy.getCallbackInfo().data.data(), info.data.data());
    EXPECT_EQ(copy.getCallbackInfo().reserved1, 7);

    Payload buffer(8);
    AsyncEngineCommand engineCommand(&delivered, command, buffer, 42);
    // The engine command holds its own copy; the buffer stays shared.
    command.getCallbackInfo().callback = nullptr;
    buffer[0] = 0x5A;
    EXPECT_EQ(engineCommand.getPayload()[0], 0x5A);
    EXPECT_EQ(engineCommand.getTag(), 42U);
    EXPECT_EQ(engineCommand.getContext(), &delivered);
    EXPECT_EQ(engineCommand.getStatus(), Status::completedSuccessfully());
    // getStatus() hands out a modifiable reference, so this assignment replaces the initial
    // success; of the new status, the record receives the code 5.
    engineCommand.getStatus() = Status(10, 5, "No drive selected.");
    engineCommand.setElapsed(1.5);
    // Completion puts the status code, elapsed time and engine buffer into the record before
    // calling back, so the callback sees the 8-byte buffer in place of the 4-byte payload set
    // earlier.
    engineCommand.complete();
    EXPECT_EQ(delivered.calls, 1);
    EXPECT_EQ(delivered.info.statusCode, 5);
    EXPECT_EQ(delivered.info.elapsed, 1.5);
    EXPECT_EQ(delivered.info.data.data(), buffer.data());

    // Without a callback nothing is called and the record stays as it was.
    AsyncEngineCommand silent(nullptr, command, buffer, 1);
    // This engine command was built after the command's callback was cleared. The nonzero code
    // makes any write to the record visible, as statusCode would then be 5 instead of 0.
    silent.getStatus() = Status(10, 5, "x");
    silent.complete();
    EXPECT_EQ(delivered.calls, 1);
    EXPECT_EQ(silent.getCommand()->getCallbackInfo().statusCode, 0);
    EXPECT_EQ(silent.getCommand()->getCallbackInfo().data.data(), info.data.data());
}

} // namespace
} // namespace zelt::core
