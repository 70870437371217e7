// The NVMe Get Log Page feature and its two logs against a drive behind the test command path:
// the checks before anything is sent, the fields on the wire, the statuses and payloads kept,
// the file written and the trees of both logs.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/features/identify/NVMeLogRendering.h"
#include "zelt/features/identify/tests/IdentifyTestSupport.h"
#include "zelt/features/identify/tests/JobsTestSupport.h"
#include "LogTestSupport.h"
#include "zelt/features/nvme_get_log/NVMeGetLog.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

namespace {

using namespace jobs_test;
using namespace log_test;
using zelt::features::nvme_get_log::NVME_COMMAND_EFFECTS_LOG;
using zelt::features::nvme_get_log::NVMeGetLog;
using zelt::features::nvme_get_log::NVMeGetLog_CommandsEffects;
using zelt::features::nvme_get_log::NVMeGetLogMarketingDescription;
using zelt::features::uuid::UUID;
using zelt::features::uuid::vendorUUID;
namespace props = zelt::features::properties;

// What a Get Log Page carried, besides the fields the drive records.
struct LogWire {
    uint32_t nsid, cdw10, cdw11, cdw12, cdw13, cdw14;
    uint64_t transferBytes;
};

// One of the maker's NVMe drives (its own serial number) that records every Get Log Page in full.
struct LogDrive : Drive {
    explicit LogDrive(std::initializer_list<Attribute> extra = {}, std::initializer_list<const char*> sets = {"NVME"})
        : Drive(sets, attributesOf(extra)) {
        auto recordWire = path->script().onSend;
        path->script().onSend = [this, recordWire](const zelt::core::Command& command, Payload& buffer) {
            recordWire(command, buffer);
            if (const auto* nvme = dynamic_cast<const zelt::commands::nvme::Command*>(&command);
                nvme != nullptr && nvme->getOpcode() == 0x02) {
                const auto& e = nvme->getSubmissionQueueEntry();
                logs.push_back({e.namespaceId, e.cdw10, e.cdw11, e.cdw12, e.cdw13, e.cdw14, nvme->getTransferBytes()});
            }
        };
    }
    static AttributeCollection attributesOf(std::initializer_list<Attribute> extra) {
        AttributeCollection attributes = collection({flag("Korvanta"), text("SerialNumber", freshSerial())});
        for (const Attribute& a : extra) attributes.add(a);
        return attributes;
    }
    size_t count(uint8_t opcode) const {
        size_t n = 0;
        for (const Wire& wire : sent) n += wire.opcode == opcode;
        return n;
    }
    std::vector<LogWire> logs;
};

Attribute uuidIndex(uint8_t value) { return Attribute(props::UUIDIndex(), value); }
Attribute fileAttribute() { return Attribute(props::File(), std::string("/tmp/log.bin")); }

TEST(NVMeGetLog, CanRunChecksInOrderAndKeepsTheResolvedIndex) {
    struct Case {
        const char* what;
        std::vector<Attribute> device;
        std::vector<Attribute> request;
        bool marketing = false; // else the effects log
        bool withoutNumDwords = false;
        int category, code;
        size_t identifies;
        int storedIndex; // -1: no "UUIDIndex"
        bool vendorListed = true; // the drive's list: vendor reversed at 1, vendor at 2; else another UUID
        bool nvme = true;
    };
    const Attribute uuids = flag("UUIDSupported");
    const Attribute noKorvanta = flag("Korvanta", false);
    const Case cases[] = {
        {"ready", {}, {}, false, false, 0, 0, 0, -1},
        {"foreign drive", {noKorvanta}, {}, false, false, 10, 1, 0, -1},
        {"foreign drive with UUIDs: the list is read first", {noKorvanta, uuids}, {}, false, false, 10, 1, 1, 0},
        {"no NVMe command set", {}, {}, false, false, 0, 35, 0, -1, true, false},
        {"index without UUID support", {}, {uuidIndex(2)}, false, false, 10, 282, 0, 2},
        {"index without UUID support, File given", {}, {uuidIndex(2), fileAttribute()}, false, false, 10, 282, 0, 2},
        {"index FFh given", {uuids}, {uuidIndex(0xFF)}, false, false, 10, 283, 0, 0xFF},
        {"no candidate listed", {uuids}, {}, true, false, 10, 283, 1, 0xFF, false},
        {"resolved to the zero UUID", {uuids}, {}, false, false, 0, 0, 1, 0},
        {"vendor UUID at 2", {uuids, flag("KorvantaNVMe")}, {}, true, false, 0, 0, 1, 2},
        {"given index of a candidate", {uuids}, {uuidIndex(2)}, false, false, 0, 0, 1, 2},
        {"given index of no candidate", {uuids}, {uuidIndex(3)}, false, false, 10, 284, 1, 3},
        {"File skips the index", {uuids}, {fileAttribute()}, false, false, 0, 0, 0, -1},
        {"File skips both checks", {uuids}, {fileAttribute(), uuidIndex(0x7F)}, false, false, 0, 0, 0, 0x7F},
        {"no dword count", {}, {}, false, true, 10, 274, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogDrive drive({},
                       c.nvme ? std::initializer_list<const char*>{"NVME"} : std::initializer_list<const char*>{"ATA"});
        for (const Attribute& a : c.device) drive.device->getAttributes().add(a);
        drive.outputs["Identify"] =
            c.vendorListed ? uuidList({zelt::features::uuid::reversed(vendorUUID), vendorUUID}) : uuidList({UUID{7}});
        AttributeCollection request;
        for (const Attribute& a : c.request) request.add(a);
        std::unique_ptr<NVMeGetLog> feature;
        if (c.withoutNumDwords) feature = std::make_unique<NVMeGetLog>(drive.device, request);
        else if (c.marketing) feature = std::make_unique<NVMeGetLogMarketingDescription>(drive.device, request);
        else feature = std::make_unique<NVMeGetLog_CommandsEffects>(drive.device, request);
        const Status status = feature->canRun();
        EXPECT_EQ(status.getCategory(), c.category);
        EXPECT_EQ(status.getCode(), c.code);
        EXPECT_EQ(feature->getStatus(), status);
        EXPECT_EQ(drive.count(0x06), c.identifies);
        EXPECT_EQ(drive.count(0x02), 0u);
        const auto* index = feature->getInputAttributes().find("UUIDIndex");
        EXPECT_EQ(index == nullptr ? -1 : int(index->getValue()[0]), c.storedIndex);
    }
}

TEST(NVMeGetLog, RequestFieldsOnTheWire) {
    struct Case {
        const char* what;
        std::vector<Attribute> request;
        uint32_t nsid, cdw10, cdw11, cdw12, cdw13, cdw14;
        uint64_t transferBytes;
        bool uuidSupported = false;
    };
    const auto u32 = [](const Attribute& definition, uint32_t value) { return Attribute(definition, value); };
    const Case cases[] = {
        {"127 dwords of log 2",
         {u32(props::LogId(), 2), u32(props::NumDWORDs(), 127)},
         0xFFFFFFFF,
         0x007F0002,
         0,
         0,
         0,
         0,
         512},
        {"1023 dwords", {u32(props::NumDWORDs(), 1023)}, 0xFFFFFFFF, 0x03FF0000, 0, 0, 0, 0, 4096},
        {"12345h dwords: NUMDU",
         {u32(props::NumDWORDs(), 0x12345)},
         0xFFFFFFFF,
         0x23450000,
         0x0001,
         0,
         0,
         0,
         0x12346 * 4},
        {"offset",
         {u32(props::NumDWORDs(), 0), Attribute(props::LogPageOffset(), uint64_t(0x1122334455667788))},
         0xFFFFFFFF,
         0,
         0,
         0x55667788,
         0x11223344,
         0,
         4},
        {"LSP cut to 7 bits, RAE for 1",
         {u32(props::NumDWORDs(), 0), Attribute(props::LogSpecificField(), uint8_t(0xFF)),
          Attribute(props::RetainAsynchronousEvent(), true)},
         0xFFFFFFFF,
         0x0000FF00,
         0,
         0,
         0,
         0,
         4},
        {"RAE only for 1",
         {u32(props::NumDWORDs(), 0), Attribute(Attribute(props::RetainAsynchronousEvent()), uint8_t(2))},
         0xFFFFFFFF,
         0,
         0,
         0,
         0,
         0,
         4},
        {"LSI, and a wide LogId read as its first byte",
         {u32(props::NumDWORDs(), 0), Attribute(props::LogSpecificId(), uint16_t(0xBEEF)), u32(props::LogId(), 0x1C0)},
         0xFFFFFFFF,
         0x000000C0,
         0xBEEF0000,
         0,
         0,
         0,
         4},
        {"UUID index in CDW14 bits 6:0, File given",
         {u32(props::NumDWORDs(), 0), uuidIndex(0x85), fileAttribute()},
         0xFFFFFFFF,
         0,
         0,
         0,
         0,
         0x05,
         4,
         true},
        {"empty attributes read as 0",
         {u32(props::NumDWORDs(), 0), Attribute(props::LogPageOffset(), Payload()),
          Attribute(props::LogId(), Payload())},
         0xFFFFFFFF,
         0,
         0,
         0,
         0,
         0,
         4},
        {"caller's NamespaceId replaced",
         {u32(props::NumDWORDs(), 0), u32(props::NamespaceId(), 7)},
         0xFFFFFFFF,
         0,
         0,
         0,
         0,
         0,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogDrive drive({flag("UUIDSupported", c.uuidSupported)});
        AttributeCollection request;
        for (const Attribute& a : c.request) request.add(a);
        NVMeGetLog feature(drive.device, request);
        ASSERT_EQ(feature.sendCommand(), Status::completedSuccessfully());
        ASSERT_EQ(drive.logs.size(), 1u);
        const LogWire& wire = drive.logs[0];
        EXPECT_EQ(wire.nsid, c.nsid);
        EXPECT_EQ(wire.cdw10, c.cdw10);
        EXPECT_EQ(wire.cdw11, c.cdw11);
        EXPECT_EQ(wire.cdw12, c.cdw12);
        EXPECT_EQ(wire.cdw13, c.cdw13);
        EXPECT_EQ(wire.cdw14, c.cdw14);
        EXPECT_EQ(wire.transferBytes, c.transferBytes);
    }
}

TEST(NVMeGetLog, NamespaceAndLogIdFromTheConstructor) {
    struct Case {
        const char* what;
        bool namespaceSpecific;
        std::optional<uint32_t> deviceNamespace;
        uint32_t nsid;
    };
    for (const Case c : {Case{"namespace 5", true, 5, 5}, Case{"device without one", true, std::nullopt, 0},
                         Case{"not namespace-specific", false, 5, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.what);
        LogDrive drive;
        if (c.deviceNamespace)
            drive.device->getAttributes().add(Attribute(zelt::core::attributes::NamespaceId(), *c.deviceNamespace));
        AttributeCollection request;
        request.add(Attribute(props::LogId(), uint32_t(0x12345678)));
        request.add(Attribute(props::NamespaceId(), uint32_t(9)));
        request.add(Attribute(props::NumDWORDs(), uint32_t(5)));
        NVMeGetLog feature(drive.device, 0x02, 127, "SMART", c.namespaceSpecific, request);
        EXPECT_EQ(feature.getInputAttributes().find("LogId")->getValueSize(), 1u);
        EXPECT_EQ(feature.getLogId(), 0x02);
        EXPECT_EQ(feature.getLogName(), "SMART");
        ASSERT_EQ(feature.sendCommand(), Status::completedSuccessfully());
        ASSERT_EQ(drive.logs.size(), 1u);
        EXPECT_EQ(drive.logs[0].nsid, c.nsid);
        EXPECT_EQ(drive.logs[0].cdw10, 0x007F0002u);
    }
}

TEST(NVMeGetLog, FailuresKeepThePayloadAndDecodeTheDrivesStatus) {
    namespace nvme = zelt::protocol_results::nvme;
    Payload completion(16);
    completion.at(14) = 0x12, completion.at(15) = 0x02; // SCT 1, SC 09h: Invalid Log Page
    const nvme::ProtocolResult invalidLogPage(completion);
    struct Case {
        const char* what;
        Status sent;
        bool withProtocolResult;
        Status expected;
    };
    const Case cases[] = {
        {"the drive's decoded status", Status::nvmeCommandReportedAProblem(), true, nvme::status::invalidLogPage()},
        {"no protocol result: 0/25 kept", Status::nvmeCommandReportedAProblem(), false,
         Status::nvmeCommandReportedAProblem()},
        {"another failure kept", Status::deviceDoesNotSupportThisCommandSet(), true,
         Status::deviceDoesNotSupportThisCommandSet()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogDrive drive;
        const Payload page(4096);
        drive.outputs["GetLogPage"] = page;
        NVMeGetLog_CommandsEffects feature(drive.device, {});
        ASSERT_EQ(feature.sendCommand(), Status::completedSuccessfully());
        EXPECT_EQ(feature.getPayload().data(), page.data()); // shared, not copied
        EXPECT_EQ(feature.getPayload().size(), 4096u);

        drive.failures["GetLogPage"] = c.sent;
        drive.outputs["GetLogPage"] = Payload(16);
        if (c.withProtocolResult) drive.path->script().protocolResult = invalidLogPage.clone();
        const Status status = feature.sendCommand();
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(status.getMessage(), c.expected.getMessage());
        EXPECT_EQ(feature.getStatus(), c.expected);
        EXPECT_EQ(feature.getPayload().data(), page.data());
    }
}

TEST(NVMeGetLog, StatusRecordedOnceByCanRunAndAgainBySendCommand) {
    struct Counter {
        int calls = 0;
        int lastCode = -1;
    };
    const auto run = [](bool korvanta, bool send) {
        LogDrive drive({flag("Korvanta", korvanta)});
        NVMeGetLog_CommandsEffects feature(drive.device, {});
        Counter counter;
        zelt::features::Feature::Callbacks callbacks;
        callbacks.context = &counter;
        callbacks.statusCallback = [](void* context, const Status& status) {
            auto* c = static_cast<Counter*>(context);
            ++c->calls;
            c->lastCode = status.getCode();
        };
        feature.setCallbacks(callbacks);
        const Status status = send ? feature.sendCommand() : feature.canRun();
        EXPECT_EQ(status.getCode(), counter.lastCode); // the status returned is the one recorded last
        return counter;
    };
    EXPECT_EQ(run(true, false).calls, 1);
    EXPECT_EQ(run(true, true).calls, 2);
    const Counter refused = run(false, true);
    EXPECT_EQ(refused.calls, 2); // stopped at canRun: the same status twice
    EXPECT_EQ(refused.lastCode, 1);
}

TEST(NVMeGetLog, WritesThePayloadToAFileAndNeverEmptiesOneForNothing) {
    const std::string path = testing::TempDir() + "get_log_payload.bin";
    LogDrive drive;
    NVMeGetLog_CommandsEffects feature(drive.device, {});
    {
        std::ofstream keep(path, std::ios::binary);
        keep << "earlier content";
    }
    // Nothing read yet: 168, and the file keeps its content.
    EXPECT_EQ(feature.writePayloadToFile(path), Status::failedToWriteToFile());
    std::ifstream before(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>()),
              "earlier content");

    drive.outputs["GetLogPage"] = Payload("\x01\x02\x03\x04", 4);
    ASSERT_EQ(feature.sendCommand(), Status::completedSuccessfully());
    EXPECT_EQ(feature.writePayloadToFile(path), Status::completedSuccessfully());
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>()),
              std::string("\x01\x02\x03\x04", 4));

    // A new file is the writer's alone whatever the umask: a drive's log.
    std::remove(path.c_str());
    const mode_t saved = ::umask(0);
    EXPECT_EQ(feature.writePayloadToFile(path), Status::completedSuccessfully());
    ::umask(saved);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode_t(0600));

    drive.failures["GetLogPage"] = Status::nvmeCommandReportedAProblem();
    feature.sendCommand();
    EXPECT_EQ(feature.writePayloadToFile(testing::TempDir() + "no-such-directory/log.bin"),
              Status::failedToWriteToFile());
    EXPECT_EQ(feature.getStatus(), Status::nvmeCommandReportedAProblem()); // not recorded
    std::remove(path.c_str());
}

TEST(NVMeGetLog, MaximumTransferSizeFromTheExponent) {
    struct Case {
        std::optional<uint8_t> exponent;
        uint32_t bytes;
    };
    const Case cases[] = {{std::nullopt, 131072}, {0, 131072},       {1, 8192},         {5, 131072},
                          {19, 2147483648u},      {20, 2147483648u}, {31, 2147483648u}, {32, 2147483648u},
                          {255, 2147483648u}};
    for (const Case c : cases) {
        LogDrive drive;
        if (c.exponent)
            drive.device->getAttributes().add(
                Attribute(zelt::core::attributes::MaximumDataTransferSize(), *c.exponent));
        EXPECT_EQ(NVMeGetLog::getMaximumTransferSize(drive.device), c.bytes) << int(c.exponent.value_or(0));
    }
}

TEST(NVMeGetLog, BaseTreeAndTheReservedSlot) {
    LogDrive drive;
    NVMeGetLog feature(drive.device, {});
    auto empty = feature.toXmlObject();
    EXPECT_TRUE(empty->getAttributes().empty());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(feature.unsupportedOperation(), Status::notImplemented());
    EXPECT_EQ(feature.getLogSpecificField(), 0);
    EXPECT_EQ(feature.getLogSpecificId(), 0);
    EXPECT_EQ(feature.getJson().getName(), "");

    AttributeCollection request;
    request.add(Attribute(props::NumDWORDs(), uint32_t(0)));
    request.add(Attribute(props::LogSpecificField(), uint8_t(3)));
    request.add(Attribute(props::LogSpecificId(), uint32_t(0x12345678))); // read as its first two bytes
    NVMeGetLog withData(drive.device, request);
    EXPECT_EQ(withData.getLogSpecificField(), 3);
    EXPECT_EQ(withData.getLogSpecificId(), 0x5678);
    drive.outputs["GetLogPage"] = Payload("\xAB\x01", 2);
    ASSERT_EQ(withData.sendCommand(), Status::completedSuccessfully());
    EXPECT_EQ(withData.toXmlObject()->write(),
              "<Object key=\"NVMeGetLog\" name=\"NVMeGetLog\"><Property category=\"payload\" displayName=\"payload\" "
              "name=\"payload\" size=\"2\" "
              "type=\"bytepointer\" value=\"AB01\"/></Object>");
}

TEST(NVMeGetLogLogs, MarketingDescriptionRequestAndTree) {
    LogDrive drive({flag("UUIDSupported"), flag("KorvantaNVMe")});
    drive.outputs["Identify"] = uuidList({{1}, {2}, vendorUUID});
    Payload page(512);
    std::memcpy(page.data(), "Korvanta X9 & <Pro>", 19);
    drive.outputs["GetLogPage"] = page;
    NVMeGetLogMarketingDescription feature(drive.device, {});
    EXPECT_EQ(identify_test::property(*feature.toXmlObject(), "Marketing String"), "<none>");
    EXPECT_EQ(identify_test::attr(*feature.toXmlObject(), "name"), "Marketing Description Log");
    ASSERT_EQ(feature.sendCommand(), Status::completedSuccessfully());
    ASSERT_EQ(drive.logs.size(), 1u);
    EXPECT_EQ(drive.logs[0].cdw10, 0x007F00DDu);
    EXPECT_EQ(drive.logs[0].nsid, 0xFFFFFFFFu);
    EXPECT_EQ(drive.logs[0].cdw14, 3u);
    EXPECT_EQ(drive.logs[0].transferBytes, 512u);
    EXPECT_EQ(feature.getLogName(), "MarketingDescription");
    EXPECT_EQ(identify_test::property(*feature.toXmlObject(), "Marketing String"), "Korvanta X9 & <Pro>");
}

TEST(NVMeGetLogLogs, CommandsEffectsRequestAndTree) {
    LogDrive drive({flag("NVMe1Point4OrGreater")});
    NVMeGetLog_CommandsEffects feature(drive.device, {});
    auto before = feature.toXmlObject();
    EXPECT_EQ(identify_test::attr(*before, "name"), "Commands Effects Log (Log ID = 5)");
    ASSERT_EQ(before->getObjects().size(), 1u);
    EXPECT_EQ(identify_test::property(*before->getObjects()[0], "Code"), "33");
    EXPECT_EQ(drive.sent.size(), 0u); // rendering sends nothing

    const Payload page = identify_test::fixture("nvme_effects_log.bin");
    drive.outputs["GetLogPage"] = page;
    const auto records =
        identify_test::logRecords([&] { ASSERT_EQ(feature.sendCommand(), Status::completedSuccessfully()); });
    EXPECT_TRUE(identify_test::hasRecord(records, "sendCommand: Returned Payload of size: 4096"));
    bool prefixed = false;
    for (const auto& record : records) prefixed |= record.find("NVMeGetLog(") != std::string::npos;
    EXPECT_TRUE(prefixed);
    ASSERT_EQ(drive.logs.size(), 1u);
    EXPECT_EQ(drive.logs[0].cdw10, 0x03FF0005u);
    EXPECT_EQ(drive.logs[0].nsid, 0xFFFFFFFFu);
    EXPECT_EQ(drive.logs[0].transferBytes, 4096u);
    EXPECT_EQ(feature.getLogName(), "CommandEffectsLog");
    EXPECT_EQ(feature.toXmlObject()->write(),
              zelt::features::identify::nvme::renderCommandsEffectsLog(page, drive.device->getAttributes())->write());
    EXPECT_EQ(feature.toXmlObject()->getObjects().size(), 22u);

    // The record over the same bytes, in place.
    const auto* log = feature.getPayload().safeCast<NVME_COMMAND_EFFECTS_LOG>(0);
    EXPECT_EQ(static_cast<const void*>(log), static_cast<const void*>(page.data()));
    EXPECT_EQ(log->adminCommands[21], 0x9u);
    EXPECT_EQ(log->ioCommands[25], 0x3u);
}

TEST(NVMeGetLogLogs, EffectsRecordCastRefusesShortPayloads) {
    const Payload shortPage(4095);
    try {
        shortPage.safeCast<NVME_COMMAND_EFFECTS_LOG>(0);
        ADD_FAILURE() << "no throw";
    } catch (const std::out_of_range& error) {
        const std::string text = error.what();
        EXPECT_EQ(text.substr(0, text.find("Structure Name: ")),
                  "Cast (with offsets) with payload data out of range!\nPayload size: 4095\n");
        EXPECT_EQ(text.substr(text.find("\nStructure Size: ")), "\nStructure Size: 4096\nOffset: 0");
    }
    const Payload longer(4104);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(longer.safeCast<NVME_COMMAND_EFFECTS_LOG>(8)), longer.data() + 8);
}

} // namespace
