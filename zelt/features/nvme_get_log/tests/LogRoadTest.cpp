// The log features end to end: a device manager with the NVMe finder and identification over the
// simulated management library, what reached the drives, and what came back.

#include <gtest/gtest.h>

#include <cerrno>

#include "VmkMgmtStandinControl.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/Submissions.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/attributes/FeatureProperties.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/features/nvme_get_log/NVMeGetLog.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"

namespace {

using zelt::core::Attribute;
using zelt::core::Device;
using zelt::core::Status;
using zelt::features::nvme_get_log::NVMeGetLog_CommandsEffects;
using zelt::features::nvme_get_log::NVMeGetLogMarketingDescription;
using zelt::features::uuid::UUID;
using zelt::testsupport::vmk::identifyCount;
using zelt::testsupport::vmk::Submission;
using zelt::testsupport::vmk::submissions;
namespace attr = zelt::core::attributes;

std::string hex(const UUID& uuid) { return zelt::core::Strings::toHexString(uuid.data(), unsigned(uuid.size())); }

constexpr UUID otherA = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
constexpr UUID otherB = {0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

// Adapters with one controller each; every serial number of the program is new (the UUID cache
// lives for the run). Controller keys are added as JSON text.
std::string scenario(const std::vector<std::pair<std::string, std::string>>& controllers, const std::string& failures = "[]") {
    std::string adapters;
    int n = 0;
    for (const auto& [serial, keys] : controllers) {
        if (!adapters.empty()) adapters += ",";
        adapters += R"({"name": "nvmeMgmt-nvmhba)" + std::to_string(n++) + R"(", "controller": {"serial": ")" + serial +
                    R"(", "namespaces": [{"nsid": 1}])" + (keys.empty() ? "" : ", " + keys) + "}}";
    }
    return R"({"inbox": {"adapters": [)" + adapters + R"(]}, "failures": )" + failures + "}";
}

std::string uuidsOnly(const std::vector<UUID>& list) {
    std::string uuids;
    for (const UUID& uuid : list) uuids += (uuids.empty() ? "\"" : ", \"") + hex(uuid) + "\"";
    return R"("uuids": [)" + uuids + "]";
}

// The list, and the Marketing Description page published under the vendor UUID.
std::string withVendorLog(const std::vector<UUID>& list, const std::string& text) {
    return uuidsOnly(list) + R"(, "vendorLogs": [{"logId": 221, "uuid": ")" + hex(zelt::features::uuid::vendorUUID) +
           R"(", "text": ")" + text + "\"}]";
}

using zelt::testsupport::vmk::Journal;

// The journal after the scan: what the features sent.
size_t scanEntries = 0;
std::vector<Submission> sentByFeatures() {
    Journal journal = Journal::read();
    journal.entries.erase(journal.entries.begin(), journal.entries.begin() + std::ptrdiff_t(scanEntries));
    return submissions(journal);
}

std::vector<Submission> logPages(uint8_t logId) {
    std::vector<Submission> found;
    for (const auto& s : sentByFeatures())
        if (s.isGetLogPage(logId)) found.push_back(s);
    return found;
}

size_t uuidLists() { return identifyCount(0x17, sentByFeatures()); }

class LogRoad : public ::testing::Test {
protected:
    void scan(const std::string& text) {
        vmkmgmt_standin::standinLoadScenario(text);
        manager = std::make_unique<zelt::core::DeviceManager>();
        manager->addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
        manager->setIdentifyOnScan(true);
        manager->scan();
        ASSERT_FALSE(manager->getDevices().empty());
        scanEntries = Journal::read().entries.size();
    }
    std::shared_ptr<Device> device(size_t i) { return manager->getDevices().at(i); }
    void TearDown() override {
        manager.reset();
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
        EXPECT_EQ(Journal::read().count("error"), 0u); // no handle destroyed twice
    }
    std::unique_ptr<zelt::core::DeviceManager> manager;
};

std::string serialOf(const std::string& test) { return "ROAD-" + test; }

TEST_F(LogRoad, CommandsEffectsOfTheEmulatedDrive) {
    scan(scenario({{serialOf("effects"), ""}}));
    auto drive = device(0);
    ASSERT_TRUE(drive->getAttributes().getBooleanAttribute(attr::Korvanta()));
    NVMeGetLog_CommandsEffects feature(drive, {});
    ASSERT_EQ(feature.sendCommand(), Status::completedSuccessfully());
    const auto sent = sentByFeatures();
    ASSERT_EQ(sent.size(), 1u); // no UUID List: the drive supports none
    EXPECT_EQ(sent[0].opcode, 0x02);
    EXPECT_EQ(sent[0].logId(), 0x05);
    EXPECT_EQ(sent[0].numberOfDwords(), 1023u);
    EXPECT_EQ(sent[0].nsid, 0xFFFFFFFFu);
    EXPECT_EQ(sent[0].cdw14, 0u);
    EXPECT_EQ(feature.getPayload().size(), 4096u);
    auto tree = feature.toXmlObject();
    const auto& commands = tree->getObjects();
    ASSERT_EQ(commands.size(), 22u);
    size_t admin = 0;
    for (const auto& command : commands) {
        admin += command->getAttribute("name").rfind("Admin", 0) == 0;
        EXPECT_EQ(command->getProperties().size(), 7u); // a 1.4 controller: UUID selection shown
    }
    EXPECT_EQ(admin, 14u);
    EXPECT_EQ(commands[13]->getAttribute("name").rfind("Admin", 0), 0u); // admin first, then I/O
    const auto value = [&](const std::string& command, const std::string& property) {
        for (const auto& c : commands)
            if (c->getAttribute("name") == command)
                for (const auto& p : c->getProperties())
                    if (p->getAttribute("name") == property) return p->getAttribute("value");
        return std::string("<none>");
    };
    EXPECT_EQ(value("Admin Command 21 (0x15)", "Namespace Inventory Change"), "1");
    EXPECT_EQ(value("Admin Command 128 (0x80)", "Logical Block Content Change"), "1");
}

TEST_F(LogRoad, VendorLogUnderItsUuidIndexOneUuidListPerSerial) {
    const std::string keys = withVendorLog({otherA, otherB, zelt::features::uuid::vendorUUID}, "Korvanta Road <X>");
    scan(scenario({{serialOf("uuid-1"), keys}, {serialOf("uuid-2"), keys}}));
    ASSERT_TRUE(device(0)->getAttributes().getBooleanAttribute(attr::UUIDSupported()));
    for (int round = 0; round < 3; ++round) {
        for (size_t d = 0; d < 2; ++d) {
            NVMeGetLogMarketingDescription marketing(device(d), {});
            ASSERT_EQ(marketing.sendCommand(), Status::completedSuccessfully());
            EXPECT_EQ(zelt::core::Strings::fromBuffer(marketing.getPayload().data(), marketing.getPayload().size()),
                      "Korvanta Road <X>");
            NVMeGetLog_CommandsEffects effects(device(d), {});
            EXPECT_EQ(effects.sendCommand(), Status::completedSuccessfully());
        }
    }
    EXPECT_EQ(uuidLists(), 2u); // one per serial number, however many features ran
    const auto marketing = logPages(0xDD);
    ASSERT_EQ(marketing.size(), 6u);
    for (const auto& s : marketing) {
        EXPECT_EQ(s.cdw14 & 0x7F, 3u);
        EXPECT_EQ(s.numberOfDwords(), 127u);
        EXPECT_EQ(s.nsid, 0xFFFFFFFFu);
    }
    for (const auto& s : logPages(0x05)) EXPECT_EQ(s.cdw14 & 0x7F, 0u); // below C0h: index 0
}

TEST_F(LogRoad, WithoutTheVendorUuidIndexZeroOrNothing) {
    scan(scenario({{serialOf("no-vendor"), uuidsOnly({otherA, otherB})}}));
    auto drive = device(0);
    {
        // The maker's NVMe drive without OCP falls back to index 0, where the page is not published.
        drive->getAttributes().add(Attribute(attr::KorvantaNVMe(), true));
        NVMeGetLogMarketingDescription marketing(drive, {});
        const Status status = marketing.sendCommand();
        EXPECT_EQ(status, zelt::protocol_results::nvme::status::invalidLogPage());
        EXPECT_EQ(status.getMessage(), "Invalid Log Page.");
        const auto sent = logPages(0xDD);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].cdw14 & 0x7F, 0u);
        EXPECT_EQ(marketing.getPayload().size(), 0u);
    }
    drive->getAttributes().add(Attribute(attr::KorvantaNVMe(), false));
    NVMeGetLogMarketingDescription foreign(drive, {});
    EXPECT_EQ(foreign.sendCommand(), Status::unableToRetrieveUUIDIndex());
    EXPECT_EQ(foreign.getInputAttributes().find("UUIDIndex")->getValue()[0], 0xFF);
    EXPECT_EQ(logPages(0xDD).size(), 1u); // nothing more sent
    EXPECT_EQ(uuidLists(), 1u);
}

TEST_F(LogRoad, InjectedInvalidLogPageGivesTheDecodedStatus) {
    scan(scenario({{serialOf("injected"), ""}}, R"([{"logId": 5, "statusWord": "0x0212"}])"));
    NVMeGetLog_CommandsEffects feature(device(0), {});
    const Status status = feature.sendCommand();
    EXPECT_NE(status, Status::nvmeCommandReportedAProblem());
    EXPECT_EQ(status, zelt::protocol_results::nvme::status::invalidLogPage());
    EXPECT_EQ(feature.getStatus(), status);
    EXPECT_EQ(feature.getPayload().size(), 0u);
    EXPECT_EQ(logPages(0x05).size(), 1u);
}

TEST_F(LogRoad, TransferAbove32BitsGetsThePathsStatusAndSendsNothing) {
    scan(scenario({{serialOf("too-long"), ""}}));
    zelt::core::AttributeCollection request;
    request.add(Attribute(zelt::features::properties::LogId(), uint32_t(0x02)));
    request.add(Attribute(zelt::features::properties::NumDWORDs(), uint32_t(0x40000000))); // 4 GiB + 4 bytes
    zelt::features::nvme_get_log::NVMeGetLog feature(device(0), request);
    const Status status = feature.sendCommand();
    EXPECT_EQ(status.getCategory(), 1);
    EXPECT_EQ(status.getCode(), EOVERFLOW);
    EXPECT_EQ(feature.getStatus(), status);
    EXPECT_TRUE(sentByFeatures().empty());
    EXPECT_EQ(feature.getPayload().size(), 0u);
}

} // namespace
