// The UUID manager: which candidates a log request gets, which index a drive's UUID List gives,
// and the run-wide cache (one Identify per serial number, never retried). The cache cannot be
// reset, so every case uses a serial number of its own.

#include <gtest/gtest.h>

#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/feature/UUID.h"
#include "zelt/features/identify/tests/IdentifyTestSupport.h"
#include "zelt/features/identify/tests/JobsTestSupport.h"
#include "LogTestSupport.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace {

using namespace jobs_test;
using namespace log_test;
using zelt::features::families::Role;
using zelt::features::uuid::ocpUUID;
using zelt::features::uuid::reversed;
using zelt::features::uuid::UUID;
using zelt::features::uuid::UUIDManager;
using zelt::features::uuid::vendorUUID;
using zelt::features::uuid::zeroUUID;

// A serial number no other case uses.
constexpr UUID other = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01};

struct UuidDrive : Drive {
    explicit UuidDrive(std::initializer_list<Attribute> extra = {}, const std::string& serial = freshSerial())
        : Drive({"NVME"}, withSerial(extra, serial)) {}
    static AttributeCollection withSerial(std::initializer_list<Attribute> extra, const std::string& serial) {
        AttributeCollection attributes = collection(extra);
        attributes.add(flag("UUIDSupported"));
        attributes.add(text("SerialNumber", serial));
        return attributes;
    }
    size_t identifies() const {
        size_t n = 0;
        for (const Wire& wire : sent) n += wire.opcode == 0x06;
        return n;
    }
};

// A record of the manager's unit ("UUID(<line>) getIndex: <text>").
bool hasManagerRecord(const std::vector<std::string>& records, const std::string& text) {
    for (const auto& record : records)
        if (record.find("UUID(") != std::string::npos && identify_test::hasRecord({record}, "getIndex: " + text)) return true;
    return false;
}

std::string productText(Role role) { return zelt::features::families::name(role); }
const std::string generic(zelt::features::product_identifiers::korvanta_ssd::ProductStrings::Generic);

TEST(UUIDManager, CandidatesFollowTheLogIdAndTheDrive) {
    for (uint8_t logId : {0x05, 0xBF, 0x00}) {
        UuidDrive drive;
        UUIDManager manager(drive.device);
        manager.addCandidatesForLogId(logId);
        EXPECT_EQ(manager.getCandidates(),
                  (std::vector<UUID>{zeroUUID, vendorUUID, reversed(vendorUUID), ocpUUID, reversed(ocpUUID)}))
            << int(logId);
    }
    for (uint8_t logId : {0xC0, 0xDD, 0xFF}) {
        UuidDrive drive;
        UUIDManager manager(drive.device);
        manager.addCandidatesForLogId(logId);
        EXPECT_TRUE(manager.getCandidates().empty()) << int(logId);
    }

    struct Case {
        const char* what;
        bool korvantaNVMe, ocp;
        std::string product, oem;
        bool vendorZero, ocpZero, oemZero;
    };
    const std::string a1 = productText(Role::FamilyA1), a2 = productText(Role::FamilyA2), b = productText(Role::FamilyB);
    const std::string pendar = productText(Role::Pendar), c = productText(Role::OemCustomerC);
    const Case cases[] = {
        {"foreign drive", false, true, a1, generic, false, false, false},
        {"maker's drive without OCP", true, false, "Unknown", "", true, false, false},
        {"OCP family A1, generic", true, true, "x" + a1 + "y", generic, true, false, false},
        {"OCP family A2, generic", true, true, a2, generic, true, false, false},
        {"OCP family A, OEM Pendar", true, true, a1, pendar, false, true, false},
        {"OCP family B, generic", true, true, b, generic, true, true, false},
        {"OCP family B, Pendar", true, true, b, pendar, true, true, false},
        {"OCP family B, OEM C", true, true, b, "OEM " + c, false, true, true},
        {"OCP family B, generic in other case", true, true, b, "generic", false, true, false},
        {"OCP, other product", true, true, "Other", generic, false, true, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        UuidDrive drive({flag("KorvantaNVMe", test.korvantaNVMe), flag("OCPSupported", test.ocp),
                         text("Product", test.product), text("OEM", test.oem)});
        UUIDManager vendor(drive.device), ocp(drive.device), oem(drive.device);
        vendor.addVendorCandidates();
        ocp.addOcpCandidates();
        oem.addOemCandidates();
        std::vector<UUID> expected{vendorUUID, reversed(vendorUUID)};
        if (test.vendorZero) expected.push_back(zeroUUID);
        EXPECT_EQ(vendor.getCandidates(), expected);
        expected = {ocpUUID, reversed(ocpUUID)};
        if (test.ocpZero) expected.push_back(zeroUUID);
        EXPECT_EQ(ocp.getCandidates(), expected);
        EXPECT_EQ(oem.getCandidates(), test.oemZero ? std::vector<UUID>{zeroUUID} : std::vector<UUID>{});
        EXPECT_TRUE(drive.sent.empty());
    }
}

TEST(UUIDManager, IndexOfTheFirstCandidateTheDriveLists) {
    struct Case {
        const char* what;
        Payload list;
        bool korvantaNVMe;
        int index;
        std::vector<uint8_t> accepted; // hasCandidateWithIndex true for these, false for 0 to 6 otherwise
    };
    const Case cases[] = {
        {"vendor at 3, reversed at 1", uuidList({reversed(vendorUUID), other, vendorUUID}), true, 3, {0, 1, 3}},
        {"neither, maker's drive", uuidList({other, ocpUUID}), true, 0, {0}},
        {"neither, foreign drive", uuidList({other, ocpUUID}), false, -1, {}},
        {"vendor listed twice", uuidList({other, vendorUUID, other, other, vendorUUID}), false, 5, {5}},
        {"empty list", uuidList({}), false, -1, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        UuidDrive drive({flag("KorvantaNVMe", test.korvantaNVMe)});
        drive.outputs["Identify"] = test.list;
        UUIDManager manager(drive.device);
        manager.addCandidatesForLogId(0xDD);
        manager.addVendorCandidates();
        int index = 0;
        const auto records = identify_test::logRecords([&] { index = manager.getIndex(); });
        EXPECT_EQ(index, test.index);
        EXPECT_TRUE(hasManagerRecord(records, test.index >= 0 ? "Found supportedUUID" : "Could not find supportedUUID"));
        for (uint8_t i = 0; i <= 6; ++i) {
            const bool accepted = std::find(test.accepted.begin(), test.accepted.end(), i) != test.accepted.end();
            EXPECT_EQ(manager.hasCandidateWithIndex(i), accepted) << int(i);
        }
        EXPECT_EQ(manager.isSupportedUUID(vendorUUID), test.index > 0);
        EXPECT_FALSE(manager.isSupportedUUID(other)); // listed, but no candidate
        ASSERT_EQ(drive.sent.size(), 1u);
        EXPECT_EQ(drive.sent[0].cdw10 & 0xFF, 0x17u);
        EXPECT_EQ(drive.sent[0].nsid, 0u);
    }

    // A log below C0h: the zero UUID comes first, so index 0 wherever UUIDs are supported.
    UuidDrive drive;
    drive.outputs["Identify"] = uuidList({vendorUUID});
    UUIDManager effects(drive.device);
    effects.addCandidatesForLogId(0x05);
    EXPECT_EQ(effects.getIndex(), 0);
    EXPECT_TRUE(effects.hasCandidateWithIndex(0));
    EXPECT_TRUE(effects.hasCandidateWithIndex(1));
}

TEST(UUIDManager, DriveWithoutUuidSupportHasAnEmptyMap) {
    Drive drive({"NVME"}, collection({flag("KorvantaNVMe"), text("SerialNumber", freshSerial())}));
    UUIDManager manager(drive.device);
    manager.addCandidatesForLogId(0x05);
    const auto records = identify_test::logRecords([&] { EXPECT_EQ(manager.getIndex(), -1); });
    EXPECT_TRUE(hasManagerRecord(records, "Could not find supportedUUID"));
    EXPECT_FALSE(manager.hasCandidateWithIndex(0));
    EXPECT_FALSE(manager.isSupportedUUID(zeroUUID));
    EXPECT_TRUE(manager.readUUIDList().empty());
    EXPECT_TRUE(drive.sent.empty());
}

TEST(UUIDManager, OneIdentifyPerSerialNumberNeverRetried) {
    // Two drives of one serial number, two managers each: one read for all four.
    const std::string serial = freshSerial();
    UuidDrive first({flag("KorvantaNVMe")}, serial), second({flag("KorvantaNVMe")}, serial);
    first.outputs["Identify"] = uuidList({other, other, vendorUUID});
    second.outputs["Identify"] = uuidList({vendorUUID});
    for (Drive* drive : {static_cast<Drive*>(&first), static_cast<Drive*>(&second)}) {
        for (int i = 0; i < 2; ++i) {
            UUIDManager manager(drive->device);
            manager.addVendorCandidates();
            EXPECT_EQ(manager.getIndex(), 3);
        }
    }
    EXPECT_EQ(first.identifies(), 1u);
    EXPECT_EQ(second.identifies(), 0u);

    // A failed read leaves the zero UUID alone, for the rest of the run.
    const std::string failing = freshSerial();
    UuidDrive refused({flag("KorvantaNVMe")}, failing);
    refused.failures["Identify"] = Status::nvmeCommandReportedAProblem();
    refused.outputs["Identify"] = uuidList({vendorUUID});
    UUIDManager manager(refused.device);
    manager.addVendorCandidates();
    EXPECT_EQ(manager.getIndex(), 0);
    refused.failures.clear();
    UUIDManager again(refused.device);
    again.addVendorCandidates();
    EXPECT_EQ(again.getIndex(), 0);
    EXPECT_EQ(refused.identifies(), 1u);
    EXPECT_EQ(again.readUUIDList().size(), 1u);

    // An ATA drive refuses an NVMe request (10/3), one of neither set is refused by the front: nothing
    // is sent, the zero UUID is cached.
    Drive ata({"ATA"}, UuidDrive::withSerial({}, freshSerial()));
    Drive neither({}, UuidDrive::withSerial({}, freshSerial()));
    for (Drive* drive : {&ata, &neither}) {
        UUIDManager m(drive->device);
        m.addCandidatesForLogId(0x05);
        EXPECT_EQ(m.getIndex(), 0);
        EXPECT_EQ(m.readUUIDList(), (zelt::features::uuid::UUIDIndexMap{{zeroUUID, 0}}));
    }
    EXPECT_TRUE(ata.sent.empty());
    EXPECT_TRUE(neither.sent.empty());
}

TEST(UUIDManager, DrivesWithoutSerialNumberShareOneEntry) {
    UuidDrive first({}, ""), second({}, "");
    first.outputs["Identify"] = uuidList({vendorUUID});
    second.outputs["Identify"] = uuidList({other, vendorUUID});
    UUIDManager a(first.device), b(second.device);
    a.addVendorCandidates();
    b.addVendorCandidates();
    EXPECT_EQ(a.getIndex(), 1);
    EXPECT_EQ(b.getIndex(), 1); // the first drive's list
    EXPECT_EQ(first.identifies() + second.identifies(), 1u);
}

} // namespace
