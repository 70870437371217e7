#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/Log.h"
#include "zelt/core/Status.h"
#include "zelt/core/Strings.h"

using namespace zelt::commands;
using zelt::core::Strings;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string golden(const std::string& name) { return readFile(std::string(NVME_TEST_DATA_DIR) + "/" + name); }

const uint8_t* bytesOf(const nvme::Command& command) {
    return reinterpret_cast<const uint8_t*>(&command.getSubmissionQueueEntry());
}

// Log records written while it lives, one per line, without the time stamp.
class LogCapture {
public:
    LogCapture() {
        zelt::core::log::initialize();
        path_ =
            (boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("nvme-log-%%%%%%%%")).string();
        enabled_ = zelt::core::log::enable(path_);
    }
    ~LogCapture() {
        zelt::core::log::disable();
        boost::system::error_code ignored;
        boost::filesystem::remove(path_, ignored);
    }
    bool enabled() const { return enabled_; }
    std::vector<std::string> records() const {
        std::vector<std::string> lines = Strings::split(readFile(path_), "\n");
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

private:
    std::string path_;
    bool enabled_ = false;
};

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TEST(NvmeEntry, FieldsLieAtTheirBytes) {
    nvme::GenericCommand command("Probe");
    command.setOpcode(0xA5);
    command.setNamespaceId(0x04030201);
    command.setMetadataPointer(0x14131211);
    command.setCdw10(0x2B2A2928);
    command.setCdw15(0x3F3E3D3C);
    const uint8_t* bytes = bytesOf(command);
    EXPECT_EQ(bytes[0], 0xA5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bytes[4 + i], 0x01 + i);
        EXPECT_EQ(bytes[16 + i], 0x11 + i);
        EXPECT_EQ(bytes[20 + i], 0x00) << "upper half of the metadata pointer";
        EXPECT_EQ(bytes[40 + i], 0x28 + i);
        EXPECT_EQ(bytes[60 + i], 0x3C + i);
    }
    for (int i : {1, 2, 3, 8, 15, 24, 31, 32, 39}) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(NvmeEntry, CommandDwordsByNumber) {
    nvme::SubmissionQueueEntry entry{};
    for (unsigned n = 10; n <= 15; ++n) entry.commandDword(n) = 0x01010101u * n;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
    for (unsigned n = 10; n <= 15; ++n) EXPECT_EQ(bytes[40 + 4 * (n - 10)], n);
    const nvme::SubmissionQueueEntry& view = entry;
    EXPECT_EQ(view.commandDword(15), 0x0F0F0F0Fu);
    for (unsigned n : {0u, 9u, 16u, 0xFFFFFFFFu}) {
        EXPECT_THROW(entry.commandDword(n), zelt::core::Status) << n;
        EXPECT_THROW(view.commandDword(n), zelt::core::Status) << n;
    }
}

TEST(NvmeEntry, MetadataPointerTakesOnlyThirtyTwoBits) {
    nvme::GenericCommand command("Probe");
    std::memset(&command.getSubmissionQueueEntry(), 0xEE, 64);
    command.setMetadataPointer(0xFFFFFFFF);
    EXPECT_EQ(command.getSubmissionQueueEntry().metadataPointer, 0x00000000FFFFFFFFull);
    for (int i = 20; i < 24; ++i) EXPECT_EQ(bytesOf(command)[i], 0) << i;
}

TEST(NvmeEntry, TextOfEveryField) {
    nvme::SubmissionQueueEntry entry{};
    entry.opcode = 0x06;
    entry.fusePsdt = 0xC5; // FUSE 1, reserved 1, PSDT 3
    entry.commandIdentifier = 0xBEEF;
    entry.namespaceId = 0xFFFFFFFF;
    entry.cdw2 = 2;
    entry.cdw3 = 3;
    entry.metadataPointer = 0x0000000100000000ull;
    entry.prpEntry2 = 0xFEDCBA9876543210ull;
    entry.cdw12 = 0;
    const std::string text = entry.toString();
    const std::vector<std::string> lines = Strings::split(text, "\n");
    ASSERT_EQ(lines.size(), 27u) << text; // heading, 25 fields, the empty piece after the last newline
    EXPECT_EQ(lines[0], "NVMe Admin Command:");
    const std::vector<std::string> expected = {
        "  DWord 0:           0xBEEFC506 (3203384582)",
        "    OPC:             0x00000006 (6)",
        "    FUSE:            0x00000001 (1)",
        "    Reserved:        0x00000001 (1)",
        "    PSDT:            0x00000003 (3)",
        "    CID:             0x0000BEEF (48879)",
        "  DWord 1 (NSID):    0xFFFFFFFF (4294967295)",
        "  Reserved:          0x300000002 (12884901890)",
        "    DWord 2 (RSVD):  0x00000002 (2)",
        "    DWord 3 (RSVD):  0x00000003 (3)",
        "  Metadata Pointer:  0x100000000 (4294967296)",
        "    DWord 4 (MPTR):  0x00000000 (0)",
        "    DWord 5 (MPTR):  0x00000001 (1)",
        "  PRP Entry 1:       0x00000000 (0)",
        "    DWord 6 (PRP1):  0x00000000 (0)",
        "    DWord 7 (PRP1):  0x00000000 (0)",
        "  PRP Entry 2:       0xFEDCBA9876543210 (18364758544493064720)",
        "    DWord 8 (PRP2):  0x76543210 (1985229328)",
        "    DWord 9 (PRP2):  0xFEDCBA98 (4275878552)",
        "  DWord 10 (NDP):    0x00000000 (0)",
        "  DWord 11 (NDM):    0x00000000 (0)",
        "  DWord 12:          0x00000000 (0)",
        "  DWord 13:          0x00000000 (0)",
        "  DWord 14:          0x00000000 (0)",
        "  DWord 15:          0x00000000 (0)",
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i + 1], expected[i]);
        EXPECT_EQ(lines[i + 1].find("0x"), 21u) << "labels are 23 characters: " << lines[i + 1];
    }
    EXPECT_EQ(lines.back(), "");
}

TEST(NvmeCommand, FreshGenericCommand) {
    nvme::GenericCommand command("Probe");
    EXPECT_EQ(command.getCommandSet(), "NVME");
    EXPECT_EQ(command.getName(), "Probe");
    const nvme::CommandFlags& flags = command.getFlags();
    EXPECT_TRUE(flags.DataNone);
    EXPECT_FALSE(flags.DataIn || flags.DataOut || flags.DataBi || flags.Admin || flags.Asynchronous);
    EXPECT_EQ(command.getOpcode(), 0);
    EXPECT_EQ(command.getTransferBlocks(), 0u);
    EXPECT_EQ(command.getTransferBytes(), 0u);
    EXPECT_EQ(command.getSubmissionQueueId(), 0u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(bytesOf(command)[i], 0) << i;

    const std::string text = command.toString();
    EXPECT_NE(text.find("  Data None                 : True\n"), std::string::npos);
    size_t dwordLines = 0;
    for (const std::string& line : Strings::split(text, "\n")) {
        if (line.find("DWord") == std::string::npos) continue;
        ++dwordLines;
        EXPECT_TRUE(endsWith(line, "0x00000000 (0)")) << line;
    }
    EXPECT_EQ(dwordLines, 16u);
}

TEST(NvmeCommand, DirectionSettersLeaveOneDirection) {
    struct Row {
        const char* name;
        std::function<void(nvme::GenericCommand&)> set;
        bool in, out, none, bi;
    };
    const Row rows[] = {
        {"setDataIn", [](nvme::GenericCommand& c) { c.setDataIn(); }, true, false, false, false},
        {"setDataOut", [](nvme::GenericCommand& c) { c.setDataOut(); }, false, true, false, false},
        {"setDataNone", [](nvme::GenericCommand& c) { c.setDataNone(); }, false, false, true, false},
        {"setDataBi", [](nvme::GenericCommand& c) { c.setDataBi(); }, false, false, false, true},
    };
    for (bool admin : {false, true}) {
        for (const Row& before : rows) {
            for (const Row& row : rows) {
                nvme::GenericCommand command("Probe");
                command.getFlags().Admin = admin;
                command.getFlags().Asynchronous = true;
                before.set(command);
                row.set(command);
                const nvme::CommandFlags& flags = command.getFlags();
                EXPECT_EQ(flags.DataIn, row.in) << before.name << " then " << row.name;
                EXPECT_EQ(flags.DataOut, row.out) << before.name << " then " << row.name;
                EXPECT_EQ(flags.DataNone, row.none) << before.name << " then " << row.name;
                EXPECT_EQ(flags.DataBi, row.bi) << before.name << " then " << row.name;
                EXPECT_EQ(command.isDataIn(), row.in);
                EXPECT_EQ(command.isDataBi(), row.bi);
                EXPECT_EQ(flags.Admin, admin);
                EXPECT_TRUE(flags.Asynchronous);
            }
        }
    }
}

TEST(NvmeCommand, IntermediateClasses) {
    struct Row {
        std::unique_ptr<nvme::Command> command;
        const char* name;
        bool in, out, none, bi, admin;
    };
    Row rows[] = {
        {std::make_unique<nvme::Command>("Base"), "Base", false, false, false, false, false},
        {std::make_unique<nvme::GenericCommand>("Gen"), "Gen", false, false, true, false, false},
        {std::make_unique<nvme::AdminCommand>(), "AdminCommand", false, false, true, false, true},
        {std::make_unique<nvme::IoCommand>(), "IoCommand", false, false, true, false, false},
        {std::make_unique<nvme::VendorSpecific>(), "VendorSpecific", false, false, false, false, true},
        {std::make_unique<nvme::VendorSpecific>("Vu"), "Vu", false, false, false, false, true},
        {std::make_unique<nvme::NonDataCommand>("Nd"), "Nd", false, false, true, false, false},
        {std::make_unique<nvme::ReadCommand>("Rd"), "Rd", true, false, false, false, false},
        {std::make_unique<nvme::WriteCommand>("Wr"), "Wr", false, true, false, false, false},
        {std::make_unique<nvme::BiDirectionalCommand>("Bi"), "Bi", false, false, false, true, false},
    };
    for (const Row& row : rows) {
        const nvme::CommandFlags& flags = row.command->getFlags();
        EXPECT_EQ(row.command->getName(), row.name);
        EXPECT_EQ(row.command->getCommandSet(), "NVME");
        EXPECT_EQ(flags.DataIn, row.in) << row.name;
        EXPECT_EQ(flags.DataOut, row.out) << row.name;
        EXPECT_EQ(flags.DataNone, row.none) << row.name;
        EXPECT_EQ(flags.DataBi, row.bi) << row.name;
        EXPECT_EQ(flags.Admin, row.admin) << row.name;
        EXPECT_FALSE(flags.Asynchronous) << row.name;
        EXPECT_EQ(row.command->getOpcode(), 0) << row.name;
        EXPECT_EQ(row.command->getTransferBytes(), 0u) << row.name;
    }
}

TEST(NvmeCommand, VendorSpecificOpcodes) {
    struct Row {
        bool admin;
        uint8_t opcode;
        bool vendorSpecific;
    };
    const Row rows[] = {
        {true, 0xC0, true},  {true, 0xBF, false},  {true, 0xFF, true},  {true, 0x80, false},  {true, 0x00, false},
        {false, 0x80, true}, {false, 0x7F, false}, {false, 0xC0, true}, {false, 0x00, false},
    };
    for (const Row& row : rows) {
        nvme::GenericCommand command("Probe");
        command.getFlags().Admin = row.admin;
        command.setOpcode(row.opcode);
        EXPECT_EQ(command.isVendorSpecific(), row.vendorSpecific) << (row.admin ? "admin " : "I/O ") << int(row.opcode);
    }
}

TEST(NvmeCommand, SetTransferBytesWidens) {
    nvme::GenericCommand command("Probe");
    command.setTransferBytes(0xFFFFFFFF);
    EXPECT_EQ(command.getTransferBytes(), 0xFFFFFFFFull);
}

TEST(NvmeDataLength, BlocksBytesAndRecords) {
    // A command whose transfer lengths are set directly: through a catalogue setter for the blocks
    // and a 64-bit count for the bytes, as the paths see them.
    struct Row {
        const char* name;
        std::function<void(nvme::Command&)> prepare;
        uint32_t blockSize;
        uint32_t expected;
        bool warns;
    };
    const Row rows[] = {
        {"8 blocks of the default size",
         [](nvme::Command& c) { static_cast<nvme::Read&>(c).setNumberOfLogicalBlocks(7); }, 0, 4096, false},
        {"8 blocks of 4096", [](nvme::Command& c) { static_cast<nvme::Read&>(c).setNumberOfLogicalBlocks(7); }, 4096,
         32768, false},
        {"blocks win over bytes",
         [](nvme::Command& c) {
             static_cast<nvme::Read&>(c).setNumberOfLogicalBlocks(0);
             c.setTransferBytes(100);
         },
         512, 512, false},
        {"65536 blocks of 65536 wrap",
         [](nvme::Command& c) { static_cast<nvme::Read&>(c).setNumberOfLogicalBlocks(0xFFFF); }, 65536, 0, false},
        {"bytes alone", [](nvme::Command& c) { c.setTransferBytes(4096); }, 512, 4096, false},
        {"bytes of 4 GiB - 1", [](nvme::Command& c) { c.setTransferBytes(0xFFFFFFFF); }, 512, 0xFFFFFFFF, false},
        {"bytes above 4 GiB are chopped",
         [](nvme::Command& c) { static_cast<nvme::ZoneManagementReceive&>(c).setNumberOfDwords(0x4000007F); }, 512, 512,
         true},
        {"nothing", [](nvme::Command&) {}, 512, 0, false},
    };
    LogCapture capture;
    ASSERT_TRUE(capture.enabled());
    size_t seen = 0;
    for (const Row& row : rows) {
        std::unique_ptr<nvme::Command> command;
        if (std::strstr(row.name, "chopped")) command = std::make_unique<nvme::ZoneManagementReceive>();
        else command = std::make_unique<nvme::Read>();
        row.prepare(*command);
        EXPECT_EQ(command->getDataLength(row.blockSize), row.expected) << row.name;
        const std::vector<std::string> records = capture.records();
        ASSERT_EQ(records.size(), seen + (row.warns ? 2 : 1)) << row.name;
        if (row.warns) {
            EXPECT_NE(records[seen].find("[warning] Commands_NVME("), std::string::npos) << records[seen];
            EXPECT_TRUE(endsWith(records[seen], ") getDataLength: The NVMe command wants to send more than "
                                                "0xFFFFFFFFF bytes of data. Chopping it down."))
                << records[seen];
            ++seen;
        }
        EXPECT_NE(records[seen].find("[info] Commands_NVME("), std::string::npos) << records[seen];
        EXPECT_TRUE(endsWith(records[seen], ") getDataLength: Transfer Bytes: " + std::to_string(row.expected)))
            << records[seen];
        ++seen;
    }
}

TEST(NvmeDataLength, HundredAndTwoHundredHexBytes) {
    // Transfer bytes of 100000200h: only a 64-bit length can hold them.
    nvme::ZoneManagementReceive command;
    command.setNumberOfDwords(0x4000007F); // (4000007Fh + 1) x 4 = 100000200h
    ASSERT_EQ(command.getTransferBytes(), 0x100000200ull);
    EXPECT_EQ(command.getDataLength(512), 512u);
}

TEST(NvmeCommandForms, IdentifyTextGolden) {
    nvme::Identify identify;
    EXPECT_EQ(identify.toString(), golden("Identify.txt"));
    std::string appended = "prefix:";
    identify.appendTo(appended);
    EXPECT_EQ(appended, "prefix:" + golden("Identify.txt"));
}

TEST(NvmeCommandForms, IdentifyXmlGolden) {
    nvme::Identify identify;
    const std::unique_ptr<zelt::core::xml::XmlObject> object = identify.toXmlObject();
    std::string expected = golden("Identify.xml");
    while (!expected.empty() && expected.back() == '\n') expected.pop_back();
    EXPECT_EQ(object->write(), expected);

    EXPECT_EQ(object->getAttribute("name"), "Identify");
    EXPECT_EQ(object->getAttribute("type"), "NVME");
    ASSERT_EQ(object->getProperties().size(), 4u);
    EXPECT_TRUE(object->getLists().empty());
    EXPECT_TRUE(object->getObjects().empty());
    const std::string value = object->getProperties()[0]->getAttribute("value");
    EXPECT_EQ(object->getProperties()[0]->getAttribute("name"), "nvmeCmd");
    EXPECT_EQ(value.size(), 128u);
    EXPECT_EQ(value.substr(0, 2), "06");
    EXPECT_EQ(object->getProperties()[2]->getAttribute("name"), "transferBytes");
    EXPECT_EQ(object->getProperties()[2]->getAttribute("value"), "4096");
}

TEST(NvmeCommandForms, XmlCarriesLengthsAndEntryBytes) {
    nvme::Read read;
    read.setNamespaceId(0x01020304);
    read.setNumberOfLogicalBlocks(0xFFFF);
    const auto object = read.toXmlObject();
    const auto& properties = object->getProperties();
    ASSERT_EQ(properties.size(), 4u);
    EXPECT_EQ(properties[0]->getAttribute("value").substr(0, 16), "0200000004030201");
    EXPECT_EQ(properties[0]->getAttribute("size"), "64");
    const char* names[] = {"transferBlocks", "transferBytes", "submissionQueueId"};
    const char* types[] = {"uint32", "uint64", "uint16"};
    const char* sizes[] = {"4", "8", "2"};
    const char* values[] = {"65536", "0", "0"};
    for (int i = 0; i < 3; ++i) {
        const auto& property = *properties[size_t(i) + 1];
        EXPECT_EQ(property.getAttribute("category"), "attribute");
        EXPECT_EQ(property.getAttribute("name"), names[i]);
        EXPECT_EQ(property.getAttribute("displayName"), names[i]);
        EXPECT_EQ(property.getAttribute("type"), types[i]);
        EXPECT_EQ(property.getAttribute("size"), sizes[i]);
        EXPECT_EQ(property.getAttribute("value"), values[i]);
        EXPECT_EQ(property.getAttributes().count("description"), 0u);
    }
}

TEST(NvmeCommandForms, EveryCommandTextBeginsAsAnAdminCommand) {
    nvme::Read read; // an I/O command
    const std::string text = read.toString();
    EXPECT_EQ(text.substr(0, 5), "Read\n");
    EXPECT_NE(text.find("\n\nNVMe Admin Command:\n"), std::string::npos);
    EXPECT_NE(text.find("  Admin                     : False\n"), std::string::npos);
}

namespace {
int callbackCalls = 0;
void countCall(zelt::core::QueueableCommand::CallbackInfo*) { ++callbackCalls; }
} // namespace

TEST(NvmeClone, IsABaseObjectCarryingEveryField) {
    nvme::Identify identify;
    identify.setCNS(2);
    identify.setNamespaceId(7);
    identify.getFlags().Asynchronous = true;
    zelt::core::QueueableCommand::CallbackInfo info;
    info.context = 99;
    info.callback = countCall;
    info.statusCode = 5;
    info.data = zelt::core::Payload(16);
    info.elapsed = 1.5;
    identify.setCallbackInfo(info);

    const std::unique_ptr<zelt::core::Command> copy = identify.clone();
    ASSERT_NE(copy, nullptr);
    const zelt::core::Command& cloned = *copy;
    EXPECT_EQ(typeid(cloned), typeid(nvme::Command));
    EXPECT_EQ(dynamic_cast<nvme::Identify*>(copy.get()), nullptr) << "a clone has no setCNS";
    const auto* clone = dynamic_cast<const nvme::Command*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getName(), "Identify");
    EXPECT_EQ(clone->getCommandSet(), "NVME");
    EXPECT_EQ(clone->getOpcode(), 0x06);
    EXPECT_EQ(clone->getTransferBytes(), 4096u);
    EXPECT_EQ(std::memcmp(bytesOf(*clone), bytesOf(identify), 64), 0);
    EXPECT_EQ(std::memcmp(&clone->getFlags(), &identify.getFlags(), sizeof(nvme::CommandFlags)), 0);
    EXPECT_EQ(clone->getCallbackInfo().context, 99u);
    EXPECT_EQ(clone->getCallbackInfo().callback, &countCall);
    EXPECT_EQ(clone->getCallbackInfo().statusCode, 5);
    EXPECT_EQ(clone->getCallbackInfo().data.data(), info.data.data()) << "the data buffer is shared";
    EXPECT_EQ(clone->getCallbackInfo().elapsed, 1.5);
    EXPECT_EQ(clone->toString(), identify.toString());
    EXPECT_EQ(clone->toXmlObject()->write(), identify.toXmlObject()->write());

    // A clone of a clone is still a whole copy.
    const auto again = clone->clone();
    EXPECT_EQ(again->toString(), identify.toString());
}

TEST(NvmeClone, CopyFromIntoAnotherClassTakesEverything) {
    nvme::Read read;
    read.setNumberOfLogicalBlocks(3);
    read.setStartingLba(0x1122334455667788ull);
    nvme::Identify target;
    target.copyFrom(read);
    EXPECT_EQ(target.getName(), "Read");
    EXPECT_EQ(target.getOpcode(), 0x02);
    EXPECT_EQ(target.getTransferBlocks(), 4u);
    EXPECT_EQ(target.getTransferBytes(), 0u);
    EXPECT_FALSE(target.getFlags().Admin);
    EXPECT_EQ(target.getSubmissionQueueEntry().cdw11, 0x11223344u);
}

// The two added slots are virtual: an override is reached through the catalogue class.
TEST(NvmeSlots, SetCnsAndSetCommitActionAreVirtual) {
    struct SpyIdentify : nvme::Identify {
        int calls = 0;
        void setCNS(uint8_t value) override {
            ++calls;
            Identify::setCNS(value);
        }
    };
    struct SpyCommit : nvme::FirmwareCommit {
        int calls = 0;
        void setCommitAction(uint32_t value) override {
            ++calls;
            FirmwareCommit::setCommitAction(value);
        }
    };
    SpyIdentify identify;
    static_cast<nvme::Identify&>(identify).setCNS(1);
    EXPECT_EQ(identify.calls, 1);
    EXPECT_EQ(identify.getSubmissionQueueEntry().cdw10, 1u);
    SpyCommit commit;
    static_cast<nvme::FirmwareCommit&>(commit).setCommitAction(9);
    EXPECT_EQ(commit.calls, 1);
    EXPECT_EQ(commit.getSubmissionQueueEntry().cdw10, 1u << 3);
}

namespace {
struct Delivered {
    int calls = 0;
    int32_t statusCode = -1;
    zelt::core::Payload data;
    double elapsed = 0;
};
Delivered delivered;
void deliver(zelt::core::QueueableCommand::CallbackInfo* info) {
    ++delivered.calls;
    delivered.statusCode = info->statusCode;
    delivered.data = info->data;
    delivered.elapsed = info->elapsed;
}
} // namespace

// The engine keeps its own whole copy of an NVMe command; the data buffer stays shared.
TEST(NvmeClone, EngineCommandOwnsABaseCopy) {
    nvme::GetLogPage command;
    command.setLogId(2);
    command.setNumberOfDwords(0x3FF);
    zelt::core::QueueableCommand::CallbackInfo info;
    info.callback = deliver;
    command.setCallbackInfo(info);
    zelt::core::Payload buffer(4096);

    zelt::core::AsyncEngineCommand engineCommand(nullptr, command, buffer, 7);
    command.setLogId(3); // after the copy was taken
    ASSERT_NE(engineCommand.getCommand(), nullptr);
    const auto* copy = dynamic_cast<const nvme::Command*>(engineCommand.getCommand().get());
    ASSERT_NE(copy, nullptr);
    const zelt::core::QueueableCommand& owned = *engineCommand.getCommand();
    EXPECT_EQ(typeid(owned), typeid(nvme::Command));
    EXPECT_EQ(copy->getName(), "GetLogPage");
    EXPECT_EQ(copy->getSubmissionQueueEntry().cdw10, 0x03FF0002u);
    EXPECT_EQ(copy->getTransferBytes(), 4096u);

    engineCommand.getStatus() = zelt::core::Status(10, 5, "failed");
    engineCommand.setElapsed(2.5);
    buffer[0] = 0xAB;
    delivered = {};
    engineCommand.complete();
    EXPECT_EQ(delivered.calls, 1);
    EXPECT_EQ(delivered.statusCode, 5);
    EXPECT_EQ(delivered.elapsed, 2.5);
    ASSERT_EQ(delivered.data.size(), 4096u);
    EXPECT_EQ(delivered.data[0], 0xAB);
}
