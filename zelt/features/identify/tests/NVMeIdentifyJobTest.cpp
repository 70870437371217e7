#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "JobsTestSupport.h"
#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/identify/NVMeIdentify.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"

namespace {

using namespace jobs_test;
using boost::multiprecision::uint128_t;
namespace nvme = zelt::features::identify::nvme;

const Attribute cnsKey = u8("ControllerNamespaceStructure", 0);
const Attribute nsidKey = u32("NamespaceId", 0);

TEST(NVMeIdentify, ConstructorDefaults) {
    struct Case {
        const char* label;
        AttributeCollection request;
        std::optional<uint32_t> deviceNamespace;
        uint8_t cns;
        uint32_t nsid;
    };
    const Case cases[] = {
        {"nothing, device namespace 5", {}, 5, 0x00, 5},
        {"nothing, device namespace 0", {}, 0, 0x00, 0xFFFFFFFF},
        {"nothing, no device namespace", {}, std::nullopt, 0x00, 0xFFFFFFFF},
        {"active list", collection({u8("ControllerNamespaceStructure", 0x02)}), 5, 0x02, 0},
        {"allocated list", collection({u8("ControllerNamespaceStructure", 0x10)}), 5, 0x10, 0},
        {"active list with NSID 7", collection({u8("ControllerNamespaceStructure", 0x02), u32("NamespaceId", 7)}), 5,
         0x02, 7},
        {"CNS in another case", collection({u8("controllerNAMESPACEstructure", 0x01)}), 5, 0x01, 5},
        {"NSID in another case", collection({u32("NAMESPACEID", 9)}), 5, 0x00, 9},
        {"one-byte device namespace", {}, std::nullopt, 0x00, 0x34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AttributeCollection attributes;
        if (c.deviceNamespace) attributes.add(u32("NamespaceId", *c.deviceNamespace));
        if (std::string(c.label) == "one-byte device namespace") attributes.add(u8("NamespaceId", 0x34));
        Drive drive({"NVME"}, attributes);
        nvme::Identify job(drive.device, c.request);
        const AttributeCollection& input = job.getInputAttributes();
        EXPECT_EQ(input.getUInt8Attribute(cnsKey), c.cns);
        EXPECT_EQ(input.getUInt32Attribute(nsidKey), c.nsid);
        EXPECT_EQ(input.size(), 2u); // no second entry beside one of another letter case; no CSI
        EXPECT_FALSE(input.contains(u8("CSI", 0)));
    }
    // The device-only constructor adds nothing.
    Drive drive({"NVME"}, collection({u32("NamespaceId", 5)}));
    EXPECT_EQ(nvme::Identify(drive.device).getInputAttributes().size(), 0u);
}

// Request attributes of any width: a number reads its first bytes, an empty one 0; nothing throws.
TEST(NVMeIdentify, OddRequestValuesReadAsTheirFirstBytes) {
    const Attribute cnsDefinition("ControllerNamespaceStructure", "", Attribute::uint8Type());
    const Attribute nsidDefinition("NamespaceId", "", Attribute::uint32Type());
    const uint8_t wide[] = {0x01, 0x17, 0x00, 0x00, 0x00, 0x09};
    struct Case {
        const char* label;
        AttributeCollection request;
        uint8_t cns;
        uint32_t nsid;
    };
    const Case cases[] = {
        {"empty values", collection({cnsDefinition, nsidDefinition}), 0x00, 0},
        {"wide values", collection({Attribute(cnsDefinition, wide, 6), Attribute(nsidDefinition, wide, 6)}), 0x01,
         0x1701},
        {"short NSID", collection({u8("ControllerNamespaceStructure", 0x01), Attribute(nsidDefinition, wide + 1, 1)}),
         0x01, 0x17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Drive drive({"NVME"}, collection({u32("NamespaceId", 5)}));
        nvme::Identify job(drive.device, c.request);
        ASSERT_EQ(job.identify(), Status::completedSuccessfully());
        ASSERT_EQ(drive.sent.size(), 1u);
        EXPECT_EQ(drive.sent[0].cdw10, c.cns);
        EXPECT_EQ(drive.sent[0].nsid, c.nsid);
        EXPECT_NE(job.toXmlObject(), nullptr);
    }
}

TEST(NVMeIdentify, CapabilityGates) {
    enum Need { none, v12, v13, management };
    const std::pair<uint8_t, Need> needs[] = {
        {0x00, none}, {0x01, none},       {0x02, v12},        {0x03, v13},  {0x10, management},
        {0x11, none}, {0x12, management}, {0x13, management}, {0x14, v13},  {0x15, v13},
        {0x16, none}, {0x17, none},       {0x1A, none},       {0x1C, none}, {0x04, none},
    };
    for (const auto& [cns, need] : needs) {
        for (int mask = 0; mask < 8; ++mask) {
            SCOPED_TRACE("CNS " + std::to_string(cns) + " gates " + std::to_string(mask));
            AttributeCollection attributes;
            attributes.add(flag("NVMe1Point2OrGreater", mask & 1));
            attributes.add(flag("NVMe1Point3OrGreater", (mask & 2) != 0));
            if (mask & 4) attributes.add(flag("NamespaceManagementSupported"));
            Drive drive({"NVME"}, attributes);
            nvme::Identify job(drive.device,
                               collection({u8("ControllerNamespaceStructure", cns), u32("NamespaceId", 0xFFFFFFFF)}));
            const bool refused =
                (need == v12 && !(mask & 1)) || (need == v13 && !(mask & 2)) || (need == management && !(mask & 4));
            const Status expected =
                refused ? Status::deviceDoesNotSupportThisCommandSet() : Status::completedSuccessfully();
            EXPECT_EQ(job.canRun(), expected);
            EXPECT_EQ(job.identify(), expected);
            EXPECT_EQ(drive.sent.size(), refused ? 0u : 1u);
        }
    }
    // Without the NVME set nothing is allowed.
    Drive ata({"ATA"}, collection({flag("NamespaceManagementSupported")}));
    nvme::Identify job(ata.device, collection({u8("ControllerNamespaceStructure", 0x01)}));
    EXPECT_EQ(job.identify(), Status::deviceDoesNotSupportThisCommandSet());
    EXPECT_TRUE(ata.sent.empty());
}

TEST(NVMeIdentify, AllocatedNamespaceRule) {
    struct Case {
        bool management;
        uint32_t nsid;
        bool cvne;
        uint8_t sent;
    };
    const Case cases[] = {
        {true, 1, false, 0x11},         {true, 0xFFFFFFFF, false, 0x00}, {true, 1, true, 0x00},
        {true, 0xFFFFFFFF, true, 0x00}, {false, 1, false, 0x00},         {false, 0xFFFFFFFF, false, 0x00},
        {false, 1, true, 0x00},         {true, 0, false, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.management) + " " + std::to_string(c.nsid) + " " + std::to_string(c.cvne));
        AttributeCollection attributes;
        if (c.management) attributes.add(flag("NamespaceManagementSupported"));
        if (c.cvne) attributes.add(flag("IsCommandPathNVMeCVNE"));
        Drive drive({"NVME"}, attributes);
        const Payload data = identify_test::fixture("nvme_id_ns1.bin");
        drive.outputs["Identify"] = data;
        nvme::Identify job(drive.device, collection({u32("NamespaceId", c.nsid)}));
        ASSERT_EQ(job.identify(), Status::completedSuccessfully());
        ASSERT_EQ(drive.sent.size(), 1u);
        EXPECT_EQ(drive.sent[0].cdw10, c.sent);
        EXPECT_EQ(drive.sent[0].nsid, c.nsid);
        EXPECT_EQ(job.getInputAttributes().getUInt8Attribute(cnsKey), c.sent); // for good
        // Identify Namespace either way.
        EXPECT_EQ(job.toXmlObject()->write(), nvme::renderIdentifyData(0x00, data, attributes)->write());
    }
}

TEST(NVMeIdentify, CommandDwordsAndRecords) {
    Drive drive({"NVME"});
    nvme::Identify job(drive.device);
    job.setControllerNamespaceStructure(0x1C);
    job.setNamespaceId(0x12345678);
    job.setCommandSetIdentifier(0x02);
    ASSERT_EQ(job.identify(), Status::completedSuccessfully());
    ASSERT_EQ(drive.sent.size(), 1u);
    EXPECT_EQ(drive.sent[0].name, "Identify");
    EXPECT_EQ(drive.sent[0].opcode, 0x06);
    EXPECT_EQ(drive.sent[0].nsid, 0x12345678u);
    EXPECT_EQ(drive.sent[0].cdw10, 0x1Cu); // no controller identifier
    EXPECT_EQ(drive.sent[0].cdw11, 0x02000000u);
    EXPECT_EQ(drive.sent[0].cdw14, 0u); // no UUID index

    Drive other({"NVME"});
    nvme::Identify records(other.device,
                           collection({u8("ControllerNamespaceStructure", 0x11), u32("NamespaceId", 0xFFFFFFFF)}));
    const auto lines = identify_test::logRecords([&] { records.identify(); });
    EXPECT_TRUE(identify_test::hasRecord(lines, "identify: CNS  = 17"));
    EXPECT_TRUE(identify_test::hasRecord(lines, "identify: NSID = 4294967295"));
    EXPECT_TRUE(identify_test::hasRecord(lines, "identify: CSI  = 0"));
    EXPECT_TRUE(identify_test::hasRecord(lines, "canRun: Entering"));
    EXPECT_TRUE(identify_test::hasRecord(lines, "identify: Exiting"));
}

TEST(NVMeIdentify, EachIdentifyReplacesTheDataAndEarlierHandlesKeepTheirs) {
    Drive drive({"NVME"});
    const Payload first(4096), second(4096), failed(16);
    first.data()[0] = 1;
    second.data()[0] = 2;
    nvme::Identify job(drive.device, collection({u8("ControllerNamespaceStructure", 0x01)}));
    EXPECT_EQ(job.getIdentifyData().size(), 0u);
    drive.outputs["Identify"] = first;
    ASSERT_EQ(job.identify(), Status::completedSuccessfully());
    const Payload taken = job.getIdentifyData();
    drive.outputs["Identify"] = second;
    ASSERT_EQ(job.identify(), Status::completedSuccessfully());
    EXPECT_EQ(taken.data(), first.data());
    EXPECT_EQ(taken.data()[0], 1);
    EXPECT_EQ(job.getIdentifyData().data(), second.data());

    // A failed command's payload replaces the data; a refused request leaves it.
    drive.outputs["Identify"] = failed;
    drive.failures["Identify"] = Status::nvmeCommandReportedAProblem();
    EXPECT_EQ(job.identify(), Status::nvmeCommandReportedAProblem());
    EXPECT_EQ(job.getIdentifyData().data(), failed.data());
    job.setControllerNamespaceStructure(0x10); // needs namespace management
    EXPECT_EQ(job.identify(), Status::deviceDoesNotSupportThisCommandSet());
    EXPECT_EQ(job.getIdentifyData().data(), failed.data());
    EXPECT_EQ(job.getStatus(), Status::completedSuccessfully()); // nothing recorded
}

TEST(NVMeIdentify, RendersByCnsEvenBeforeIdentify) {
    Drive drive({"NVME"});
    for (uint8_t cns : {uint8_t(0x04), uint8_t(0x12), uint8_t(0x17)}) {
        nvme::Identify job(drive.device, collection({u8("ControllerNamespaceStructure", cns)}));
        const auto tree = job.toXmlObject();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->write(), nvme::renderIdentifyData(cns, Payload(), {})->write()) << int(cns);
    }
    nvme::Identify none(drive.device, collection({u8("ControllerNamespaceStructure", 0x04)}));
    EXPECT_EQ(none.toXmlObject()->write(), zelt::core::xml::XmlObject().write());
}

// --- the queries ---

Payload listOf(std::initializer_list<uint32_t> ids, size_t size = 4096) {
    Payload data(size);
    size_t offset = 0;
    for (uint32_t id : ids) {
        for (int i = 0; i < 4; ++i) data.data()[offset + i] = uint8_t(id >> (8 * i));
        offset += 4;
    }
    return data;
}

TEST(NVMeIdentifyQueries, NamespaceList) {
    Drive drive({"NVME"}, collection({flag("NamespaceManagementSupported")}));
    drive.outputs["Identify"] = listOf({1, 2, 5, 0, 9});
    std::vector<uint32_t> list{9, 9};
    std::vector<std::string> records;
    records = identify_test::logRecords(
        [&] { EXPECT_EQ(nvme::getActiveNamespacesList(drive.device, list), Status::completedSuccessfully()); });
    EXPECT_EQ(list, (std::vector<uint32_t>{1, 2, 5}));
    ASSERT_EQ(drive.sent.size(), 1u);
    EXPECT_EQ(drive.sent[0].cdw10, 0x10u);
    EXPECT_EQ(drive.sent[0].nsid, 0u);
    EXPECT_TRUE(identify_test::hasRecord(
        records, "getActiveNamespacesList: Sending the identify command to get the namespace list."));
    EXPECT_TRUE(
        identify_test::hasRecord(records, "getActiveNamespacesList: Identify status : Completed successfully."));
    EXPECT_FALSE(identify_test::hasRecord(records, "getActiveNamespacesList: Entering"));

    // Failure and refusal leave the list; a first entry of 0 or short data empties it.
    drive.failures["Identify"] = Status::nvmeCommandReportedAProblem();
    records = identify_test::logRecords(
        [&] { EXPECT_EQ(nvme::getActiveNamespacesList(drive.device, list), Status::nvmeCommandReportedAProblem()); });
    EXPECT_TRUE(identify_test::hasRecord(
        records, "getActiveNamespacesList: Identify status : NVMe command reported a problem."));
    EXPECT_EQ(list, (std::vector<uint32_t>{1, 2, 5}));
    Drive noManagement({"NVME"});
    EXPECT_EQ(nvme::getActiveNamespacesList(noManagement.device, list), Status::deviceDoesNotSupportThisCommandSet());
    EXPECT_TRUE(noManagement.sent.empty());
    EXPECT_EQ(list, (std::vector<uint32_t>{1, 2, 5}));
    drive.failures.clear();
    drive.outputs["Identify"] = listOf({});
    EXPECT_EQ(nvme::getActiveNamespacesList(drive.device, list), Status::completedSuccessfully());
    EXPECT_TRUE(list.empty());
    list = {3};
    drive.outputs["Identify"] = listOf({1, 2}, 4095);
    EXPECT_EQ(nvme::getActiveNamespacesList(drive.device, list), Status::completedSuccessfully());
    EXPECT_TRUE(list.empty());
}

TEST(NVMeIdentifyQueries, ListParserStopsAtByte4095) {
    Payload full(8192);
    for (size_t i = 0; i < full.size(); i += 4) full.data()[i] = uint8_t(i / 4 % 250 + 1);
    const auto ids = nvme::parseNamespaceIdList(full);
    ASSERT_EQ(ids.size(), 1024u);
    EXPECT_EQ(ids.front(), 1u);
    EXPECT_EQ(ids.back(), 1023u % 250 + 1);
    EXPECT_TRUE(nvme::parseNamespaceIdList(Payload()).empty());
}

TEST(NVMeIdentifyQueries, ProductTypeProtectionAndCapacity) {
    const std::string family = zelt::features::families::name(zelt::features::families::Role::ProductTypeFamily);
    std::string otherCase = family;
    for (char& ch : otherCase)
        ch = std::islower(static_cast<unsigned char>(ch)) ? char(std::toupper(ch)) : char(std::tolower(ch));
    ASSERT_NE(otherCase, family);

    Payload controller(4096);
    controller.data()[3845] = 0x42;
    for (int i = 0; i < 16; ++i) controller.data()[280 + i] = uint8_t(i + 1);
    const uint128_t capacity = (uint128_t(0x100F0E0D0C0B0A09ULL) << 64) | uint128_t(0x0807060504030201ULL);
    Payload ns(4096);
    ns.data()[99] = 0x01;

    struct Case {
        const char* label;
        AttributeCollection attributes;
        uint8_t productType;
        bool isProtected;
        uint128_t capacity;
    };
    const Case cases[] = {
        {"family, 1.4",
         collection({text("Product", family), flag("NVMe1Point4OrGreater"), flag("NVMe1Point2OrGreater")}), 0x42, true,
         capacity},
        {"other case, 1.3",
         collection({text("Product", otherCase), flag("NVMe1Point3OrGreater"), flag("NVMe1Point2OrGreater")}), 0, false,
         capacity},
        {"no product, no gates", {}, 0, false, 0},
        {"gates written false", collection({flag("NVMe1Point4OrGreater", false), flag("NVMe1Point2OrGreater", false)}),
         0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Drive drive({"NVME"}, c.attributes);
        uint8_t productType = 0x99;
        bool isProtected = true;
        uint128_t total = 7;
        drive.outputs["Identify"] = controller;
        ASSERT_EQ(nvme::readProductType(drive.device, productType), Status::completedSuccessfully());
        ASSERT_EQ(nvme::readNamespaceTotalNVMCapacity(drive.device, total), Status::completedSuccessfully());
        drive.outputs["Identify"] = ns;
        ASSERT_EQ(nvme::isNamespaceProtected(drive.device, isProtected), Status::completedSuccessfully());
        EXPECT_EQ(productType, c.productType);
        EXPECT_EQ(total, c.capacity);
        EXPECT_EQ(isProtected, c.isProtected);
        ASSERT_EQ(drive.sent.size(), 3u);
        for (const Wire& wire : drive.sent) EXPECT_EQ(wire.nsid, 0u);
        EXPECT_EQ(drive.sent[0].cdw10, 0x01u);
        EXPECT_EQ(drive.sent[1].cdw10, 0x01u);
        EXPECT_EQ(drive.sent[2].cdw10, 0x00u);
        EXPECT_EQ(drive.sent[2].cdw11, 0u);
    }
    // Short data: the empty values, on success.
    Drive drive({"NVME"}, cases[0].attributes);
    drive.outputs["Identify"] = Payload(4095);
    uint8_t productType = 9;
    bool isProtected = true;
    uint128_t total = 7;
    EXPECT_EQ(nvme::readProductType(drive.device, productType), Status::completedSuccessfully());
    EXPECT_EQ(nvme::isNamespaceProtected(drive.device, isProtected), Status::completedSuccessfully());
    EXPECT_EQ(nvme::readNamespaceTotalNVMCapacity(drive.device, total), Status::completedSuccessfully());
    EXPECT_EQ(productType, 0);
    EXPECT_FALSE(isProtected);
    EXPECT_EQ(total, 0);
}

TEST(NVMeIdentifyQueries, FailuresLeaveTheOutputAndAreLogged) {
    // With namespace management the protection query asks NSID 0 as an allocated namespace, which
    // conforming controllers refuse: that status comes back and the flag stays.
    Drive drive({"NVME"}, collection({flag("NamespaceManagementSupported"), flag("NVMe1Point4OrGreater")}));
    const Status invalidNamespace(4, 0x000B, "Invalid Namespace or Format");
    drive.failures["Identify"] = invalidNamespace;
    bool isProtected = true;
    uint8_t productType = 9;
    uint128_t total = 7;
    std::vector<std::string> records = identify_test::logRecords([&] {
        EXPECT_EQ(nvme::isNamespaceProtected(drive.device, isProtected), invalidNamespace);
        EXPECT_EQ(nvme::readProductType(drive.device, productType), invalidNamespace);
        EXPECT_EQ(nvme::readNamespaceTotalNVMCapacity(drive.device, total), invalidNamespace);
    });
    EXPECT_EQ(drive.sent[0].cdw10, 0x11u);
    EXPECT_TRUE(isProtected);
    EXPECT_EQ(productType, 9);
    EXPECT_EQ(total, 7);
    for (const char* query : {"isNamespaceProtected", "readProductType", "readNamespaceTotalNVMCapacity"}) {
        EXPECT_TRUE(
            identify_test::hasRecord(records, std::string(query) + ": Identify status : Invalid Namespace or Format"))
            << query;
        EXPECT_TRUE(identify_test::hasRecord(records, std::string(query) + ": Entering")) << query;
    }
    EXPECT_TRUE(identify_test::hasRecord(
        records, "readNamespaceTotalNVMCapacity: Sending the identify command to get the total NVM capacity."));
    size_t infoBeforeSending = 0;
    for (const auto& record : records)
        infoBeforeSending += record.find("Sending the identify command") != std::string::npos;
    EXPECT_EQ(infoBeforeSending, 1u);

    Drive ata({"ATA"});
    EXPECT_EQ(nvme::readProductType(ata.device, productType), Status::deviceDoesNotSupportThisCommandSet());
    EXPECT_TRUE(ata.sent.empty());
}

} // namespace
