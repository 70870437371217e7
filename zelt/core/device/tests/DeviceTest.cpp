// The device: configuration, copies, timeouts, checks, execution and identification.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace zelt::core {
namespace {

namespace attr = zelt::core::attributes;
using testsupport::CallLog;
using testsupport::makeCallLog;
using testsupport::OtherTestProtocolIdentifier;
using testsupport::TestCommand;
using testsupport::TestCommandPath;
using testsupport::TestConnection;
using testsupport::TestProductIdentifier;
using testsupport::TestProtocolIdentifier;

std::shared_ptr<TestCommandPath> addPath(Device& device, const std::string& name, const std::string& commandSet = "") {
    auto path = std::make_shared<TestCommandPath>(name, std::make_shared<TestConnection>());
    device.addCommandPath(path);
    if (!commandSet.empty()) device.addCommandSet(commandSet, name);
    return path;
}

TEST(DeviceTest, ANewDeviceIsEmptyAndPathsAreReplacedByName) {
    Device device;
    EXPECT_EQ(device.getAttributes().size(), 0U);
    EXPECT_TRUE(device.getCommandPaths().empty());
    EXPECT_TRUE(device.getCommandSets().empty());
    EXPECT_EQ(device.getCommandHistory().getMaxSize(), 1);

    auto first = addPath(device, "nvme::esxi");
    auto second = addPath(device, "nvme::esxi");
    device.addCommandPath(nullptr);
    ASSERT_EQ(device.getCommandPaths().size(), 1U);
    EXPECT_EQ(device.getCommandPath("nvme::esxi"), second);
    EXPECT_EQ(device.getCommandPath("NVME::ESXI"), nullptr);
    device.removeCommandPath("nvme::esxi");
    EXPECT_TRUE(device.getCommandPaths().empty());
}

TEST(DeviceTest, ProtocolIdentifiersAreKeptOnePerClassAndProductIdentifiersAllInOrder) {
    Device device;
    device.addProtocolIdentifier(TestProtocolIdentifier(100, "first", nullptr));
    device.addProtocolIdentifier(TestProtocolIdentifier(50, "second", nullptr));
    device.addProtocolIdentifier(OtherTestProtocolIdentifier(100, "other", nullptr));
    ASSERT_EQ(device.getProtocolIdentifiers().size(), 2U);
    auto kept = device.getProtocolIdentifiers().at(std::type_index(typeid(TestProtocolIdentifier)));
    EXPECT_EQ(static_cast<TestProtocolIdentifier&>(*kept).getLabel(), "first");

    TestProductIdentifier product(100, "p", nullptr);
    device.addProductIdentifier(product);
    device.addProductIdentifier(product);
    EXPECT_EQ(device.getProductIdentifiers().size(), 2U);
    EXPECT_NE(device.getProductIdentifiers()[0], device.getProductIdentifiers()[1]);
}

TEST(DeviceTest, AttributeOperations) {
    Device device;
    device.setStringAttribute(attr::SerialNumber(), "S1");
    device.setStringAttribute(attr::SerialNumber(), "S2");
    EXPECT_EQ(device.getAttributes().size(), 1U);
    Attribute definition("serialnumber", "x", Attribute::stringType());
    EXPECT_TRUE(device.hasAttribute(definition));
    EXPECT_EQ(device.getAttribute(definition).getDisplayName(), "Serial Number");
    EXPECT_EQ(device.getAttributes().getStringAttribute(attr::SerialNumber()), "S2");
    // A missing attribute gives the definition itself, value included.
    Attribute model(attr::ModelNumber(), std::string("M"));
    EXPECT_EQ(device.getAttribute(model).getValue(), model.getValue());
    device.removeAttribute(definition);
    EXPECT_FALSE(device.hasAttribute(attr::SerialNumber()));
}

TEST(DeviceTest, TimeoutsFollowThePathThatServesTheSet) {
    Device device;
    EXPECT_EQ(device.getTimeout(), 4'294'967'295U);
    device.addCommandSet("ATA", "ata::scsi_sg"); // no path of that name
    auto nvme = addPath(device, "nvme::esxi", "NVME");
    auto scsi = addPath(device, "scsi::sg", "SCSI");

    struct Row {
        const char* commandSet;
        int64_t seconds;
        uint64_t nanoseconds;
    };
    device.setTimeout(int32_t(2));
    for (const Row& row :
         {Row{"ATA", 60, 0}, Row{"NVME", 2, 2'000'000'000ULL}, Row{"SCSI", 2, 2'000'000'000ULL}, Row{"none", 60, 0}}) {
        EXPECT_EQ(device.getTimeout(row.commandSet), row.seconds) << row.commandSet;
        EXPECT_EQ(device.getTimeoutNanoseconds(row.commandSet), row.nanoseconds) << row.commandSet;
    }
    device.setTimeout(uint32_t(7), "SCSI");
    device.setTimeout(uint32_t(9), "ATA"); // nothing serves it: nothing changes
    EXPECT_EQ(scsi->getTimeoutSeconds(), 7);
    EXPECT_EQ(nvme->getTimeoutSeconds(), 2);
    device.setTimeoutNanoseconds(1);
    EXPECT_EQ(scsi->getTimeoutNanoseconds(), 1U);

    // The table is keyed by path object; the no-argument form reads its first entry.
    scsi->setTimeout(30);
    Device::TimeoutTable table = device.getTimeouts();
    ASSERT_EQ(table.size(), 2U);
    EXPECT_EQ(table.at(scsi), 30U);
    EXPECT_EQ(table.at(nvme), 1U);
    EXPECT_EQ(device.getTimeout(), table.begin()->second);
    table[scsi] = 11;
    Device::setTimeouts(table);
    EXPECT_EQ(scsi->getTimeoutSeconds(), 11);
}

TEST(DeviceTest, CheckPartitionsAndTestWalkThePathsInNameOrder) {
    Device bare;
    EXPECT_EQ(bare.checkPartitions().getCode(), 3);
    EXPECT_FALSE(bare.test());

    Device device;
    auto a = addPath(device, "a");
    auto b = addPath(device, "b");
    auto c = addPath(device, "c");
    static_cast<TestConnection&>(*b->getConnection()).counters().partitions = Status(0, 2, "b has partitions");
    static_cast<TestConnection&>(*c->getConnection()).counters().partitions = Status(0, 2, "c has partitions");
    EXPECT_EQ(device.checkPartitions().getMessage(), "b has partitions");

    EXPECT_TRUE(device.test());
    b->script().testAnswer = false;
    EXPECT_FALSE(device.test());
    EXPECT_EQ(a->script().tests, 2);
    EXPECT_EQ(c->script().tests, 1); // the walk ends at the first false answer

    AttributeCollection partition;
    partition.add(Attribute(attr::Path(), std::string("/dev/sda1")));
    device.addPartition(partition);
    static_cast<TestConnection&>(*b->getConnection()).counters().partitions = Status::deviceHasNoPartitions();
    Status answer = device.checkPartitions();
    EXPECT_EQ(answer.getCode(), 2);
    EXPECT_EQ(answer.getMessage(), "Device has one or more partitions.");
}

TEST(DeviceTest, SectorSizePrefersANonZeroDataSize) {
    struct Row {
        int dataSize; // -1: absent, -2: empty value
        int sectorSize;
        uint32_t expected;
    };
    const Row rows[] = {{520, 512, 520}, {0, 4096, 4096}, {-2, 4096, 4096}, {-1, 512, 512}, {-1, -1, 0}, {-1, -2, 0}};
    for (const Row& row : rows) {
        Device device;
        auto store = [&](const Attribute& definition, int value) {
            if (value == -2) device.addAttribute(definition);
            if (value >= 0) device.addAttribute(Attribute(definition, uint32_t(value)));
        };
        store(attr::SectorDataSize(), row.dataSize);
        store(attr::SectorSize(), row.sectorSize);
        EXPECT_EQ(device.getSectorSize(), row.expected) << row.dataSize << " " << row.sectorSize;
    }
}

TEST(DeviceTest, SummaryObjectHasTheFourTextsInOrder) {
    Device device;
    device.setStringAttribute(attr::ModelNumber(), "  Model\x01 X ");
    device.setStringAttribute(attr::Firmware(), "F1");
    device.addAttribute(attr::ErrorString()); // empty value
    EXPECT_EQ(device.toXmlObject()->write(), "<Object name=\"Drive Information\">"
                                             "<Property name=\"ModelNumber\" value=\"Model X\"/>"
                                             "<Property name=\"SerialNumber\" value=\"\"/>"
                                             "<Property name=\"Firmware\" value=\"F1\"/>"
                                             "<Property name=\"ErrorString\" value=\"\"/>"
                                             "</Object>");
}

TEST(DeviceExecuteTest, AnUnservedSetGivesCode35AndTheRecordGoesToTheHistory) {
    for (bool mapped : {false, true}) {
        Device device;
        // Mapped to a path name that is not stored: supported, yet not served.
        if (mapped) device.addCommandSet("NVME", "nvme::esxi");
        EXPECT_EQ(device.supports("NVME"), mapped);
        EXPECT_FALSE(device.supports("nvme"));
        device.getAttributes().setBooleanAttribute(attr::CommandResultQuietXml(), true);
        Payload buffer("\x05\x06", 2);
        CommandResult result = device.execute(TestCommand("NVME", "Identify"), buffer);
        EXPECT_EQ(result.getStatus().getCode(), 35);
        EXPECT_EQ(result.getStatus().getMessage(), "Device does not support this command set.");
        ASSERT_NE(result.getCommand(), nullptr);
        EXPECT_EQ(result.getCommand()->getName(), "Identify");
        EXPECT_EQ(result.getInputPayload().data(), buffer.data());
        EXPECT_EQ(result.getOutputPayload().size(), 0U);
        EXPECT_EQ(result.getProtocolResult(), nullptr);
        EXPECT_EQ(result.getCommandPath(), nullptr);
        EXPECT_FALSE(result.getQuietToXml());
        EXPECT_EQ(device.getCommandHistory().getLast().getStatus().getCode(), 35);
    }
}

TEST(DeviceExecuteTest, ARecordFromAPathCarriesAPathCloneAndTheQuietFlag) {
    struct Row {
        const char* name;
        int quiet; // -1 absent, -2 empty value, 0 false, 1 true
        bool expected;
    };
    const Row rows[] = {{"true", 1, true}, {"false", 0, false}, {"absent", -1, false}, {"empty", -2, false}};
    for (const Row& row : rows) {
        Device device;
        auto path = addPath(device, "nvme::esxi", "NVME");
        path->setTimeout(3);
        path->script().status = Status(3, 7, "drive said no");
        path->script().output = Payload("\x09", 1);
        path->script().onSend = [](const Command&, Payload& buffer) { buffer[0] = 0x42; };
        if (row.quiet == -2) device.addAttribute(attr::CommandResultQuietXml());
        if (row.quiet >= 0)
            device.getAttributes().setBooleanAttribute(Attribute("commandresultquietxml", "q", "boolean"),
                                                       row.quiet == 1);

        Payload buffer(4);
        CommandResult result = device.execute(TestCommand("NVME", "GetLogPage"), buffer);
        EXPECT_EQ(result.getQuietToXml(), row.expected) << row.name;
        EXPECT_EQ(result.getStatus().getCode(), 7);
        EXPECT_EQ(buffer[0], 0x42); // the caller sees what the path wrote
        ASSERT_NE(result.getCommandPath(), nullptr);
        EXPECT_NE(result.getCommandPath().get(), path.get());
        EXPECT_EQ(result.getCommandPath()->getTimeoutSeconds(), 3);
        ASSERT_EQ(path->script().sent.size(), 1U);
        EXPECT_EQ(path->script().sent[0].text, "NVME:GetLogPage");
        EXPECT_EQ(path->script().sent[0].bufferSize, 4U);
        EXPECT_EQ(device.getCommandHistory().getLast().getOutputPayload(), Payload("\x09", 1));
    }
}

TEST(DeviceExecuteTest, HistorySizeZeroKeepsNothingAndSecretsAreQuietAndKeptWithoutPayloads) {
    Device device;
    auto path = addPath(device, "ata::scsi_sg", "ATA");
    path->script().output = Payload("out", 3);
    device.setCommandHistorySize(0);
    EXPECT_EQ(device.execute(TestCommand("ATA", "IdentifyDevice")).getOutputPayload().size(), 3U);
    EXPECT_EQ(device.getCommandHistory().size(), 0U);

    device.setCommandHistorySize(2);
    Payload password("secret-password", 15);
    CommandResult result = device.execute(TestCommand("ATA", "SecuritySetPassword"), password);
    EXPECT_TRUE(result.getQuietToXml());
    EXPECT_EQ(result.getInputPayload().data(), password.data()); // the caller's record keeps its buffers
    EXPECT_EQ(result.getOutputPayload().size(), 3U);
    EXPECT_EQ(result.toString().find("secret"), std::string::npos);
    CommandResult kept = device.getCommandHistory().getLast();
    EXPECT_TRUE(kept.getQuietToXml());
    EXPECT_EQ(kept.getInputPayload().size(), 0U);
    EXPECT_EQ(kept.getOutputPayload().size(), 0U);

    // An unserved secret command is quiet too; an ordinary one keeps its payloads in the history.
    EXPECT_TRUE(device.execute(TestCommand("NVME", "SecuritySend"), password).getQuietToXml());
    device.execute(TestCommand("ATA", "ReadLog"), password);
    EXPECT_EQ(device.getCommandHistory().getLast().getInputPayload().size(), 15U);
}

TEST(DeviceIdentifyTest, RunsSubDevicesThenProtocolByPriorityThenProductIdentifiers) {
    CallLog log = makeCallLog();
    Device sub;
    sub.addProtocolIdentifier(TestProtocolIdentifier(100, "sub protocol", log));
    sub.addProductIdentifier(TestProductIdentifier(100, "stale", log));

    Device device;
    device.addSubDevice(sub);
    device.addProtocolIdentifier(OtherTestProtocolIdentifier(200, "protocol 200", log));
    device.addProtocolIdentifier(TestProtocolIdentifier(100, "protocol 100", log));
    device.addProductIdentifier(TestProductIdentifier(100, "product b", log));
    device.addProductIdentifier(TestProductIdentifier(50, "product a", log));

    EXPECT_EQ(device.identify(), Status::completedSuccessfully());
    // The sub-device runs this device's product identifiers (list order, not priority).
    EXPECT_EQ(*log, (std::vector<std::string>{"sub protocol", "product b", "product a", "protocol 100", "protocol 200",
                                              "product b", "product a"}));
    EXPECT_EQ(device.getSubDevices()[0]->getProductIdentifiers(), device.getProductIdentifiers());
    EXPECT_EQ(device.getAttributes().getUInt32Attribute(attr::SectorSize()), 512U);
    EXPECT_EQ(device.getAttributes().getStringAttribute(attr::DeviceStatus()), "Healthy");
    EXPECT_FALSE(device.hasAttribute(attr::PhysicalSize()));
}

TEST(DeviceIdentifyTest, DerivesDeviceStatusAndPhysicalSize) {
    struct Row {
        const char* name;
        const char* errorString; // null: absent
        int maximumLBA; // -1 absent, -2 empty value
        int sectorSize; // stored by an identifier; -1 leaves the 512 of identify
        const char* status;
        int64_t physicalSize; // -1: not set
    };
    const Row rows[] = {
        {"healthy, 1000 blocks", nullptr, 999, -1, "Healthy", 512'000},
        {"error text", "Worn out", 999, 4096, "Worn out", 4'096'000},
        {"only the terminating zero", "", -1, -1, "Healthy", -1},
        {"empty maximum counts one block", nullptr, -2, -1, "Healthy", 512},
    };
    for (const Row& row : rows) {
        AttributeCollection stores;
        if (row.errorString) stores.add(Attribute(attr::ErrorString(), std::string(row.errorString)));
        if (row.maximumLBA == -2) stores.add(attr::MaximumLBA());
        if (row.maximumLBA >= 0) stores.add(Attribute(attr::MaximumLBA(), uint64_t(row.maximumLBA)));
        if (row.sectorSize >= 0) stores.add(Attribute(attr::SectorSize(), uint32_t(row.sectorSize)));
        Device device;
        device.addProtocolIdentifier(TestProtocolIdentifier(100, "p", nullptr, stores));
        device.identify();
        EXPECT_EQ(device.getAttributes().getStringAttribute(attr::DeviceStatus()), row.status) << row.name;
        if (row.physicalSize < 0) {
            EXPECT_FALSE(device.hasAttribute(attr::PhysicalSize())) << row.name;
        } else {
            Attribute size = device.getAttribute(attr::PhysicalSize());
            EXPECT_EQ(size.getValueSize(), 8U) << row.name;
            EXPECT_EQ(int64_t(device.getAttributes().getIntegerAttribute(attr::PhysicalSize())), row.physicalSize)
                << row.name;
        }
    }
}

TEST(DeviceCopyTest, CopiesSharePathsAndIdentifiersButOwnSubDevicesAndHistory) {
    Device original;
    auto path = addPath(original, "scsi::sg", "SCSI");
    original.addProtocolIdentifier(TestProtocolIdentifier(100, "p", nullptr));
    original.addProductIdentifier(TestProductIdentifier(100, "q", nullptr));
    original.setStringAttribute(attr::SerialNumber(), "S");
    AttributeCollection partition;
    original.addPartition(partition);
    Device sub;
    sub.setStringAttribute(attr::SerialNumber(), "SUB");
    original.addSubDevice(sub);
    original.setCommandHistorySize(3);
    original.execute(TestCommand("SCSI", "Inquiry"));

    Device copy(original);
    EXPECT_EQ(copy.getCommandPath("scsi::sg"), path);
    EXPECT_EQ(copy.getProtocolIdentifiers(), original.getProtocolIdentifiers());
    EXPECT_EQ(copy.getProductIdentifiers(), original.getProductIdentifiers());
    EXPECT_EQ(copy.getPartitions().size(), 1U);
    EXPECT_EQ(copy.getCommandSets(), original.getCommandSets());
    ASSERT_EQ(copy.getSubDevices().size(), 1U);
    EXPECT_NE(copy.getSubDevices()[0], original.getSubDevices()[0]);
    EXPECT_EQ(copy.getSubDevices()[0]->getAttributes().getStringAttribute(attr::SerialNumber()), "SUB");
    EXPECT_EQ(copy.getCommandHistory().getMaxSize(), 3);
    copy.execute(TestCommand("SCSI", "ReadCapacity"));
    EXPECT_EQ(copy.getCommandHistory().size(), 2U);
    EXPECT_EQ(original.getCommandHistory().size(), 1U);

    // Assigned to itself, or from its own sub-device, a device keeps a sound state.
    Device& self = copy;
    copy = self;
    EXPECT_EQ(copy.getSubDevices().size(), 1U);
    copy = *copy.getSubDevices()[0];
    EXPECT_EQ(copy.getAttributes().getStringAttribute(attr::SerialNumber()), "SUB");
    EXPECT_TRUE(copy.getSubDevices().empty());
}

} // namespace
} // namespace zelt::core
