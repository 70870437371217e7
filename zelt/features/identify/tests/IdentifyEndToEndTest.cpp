// The identify jobs on discovered drives: the NVMe finder over the simulated management library,
// and the SG finder over simulated SATA disks behind the POSIX seam.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifyTestSupport.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/Submissions.h"
#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#include "zelt/features/families/ProductFamilies.h"
#include "zelt/features/identify/Identify.h"
#include "zelt/features/identify/NVMeIdentify.h"
#include "zelt/features/identify/NVMeIdentifyRendering.h"

namespace {

using identify_test::attr;
using identify_test::child;
using identify_test::hasChild;
using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::Device;
using zelt::core::Payload;
using zelt::core::Status;
using zelt::features::identify::Identify;
using zelt::testsupport::vmk::identifyCount;
using zelt::testsupport::vmk::Journal;
using zelt::testsupport::vmk::submissions;
namespace attributes = zelt::core::attributes;
namespace nvme = zelt::features::identify::nvme;

AttributeCollection request(uint8_t cns, std::optional<uint32_t> nsid = std::nullopt) {
    AttributeCollection result;
    result.add(Attribute(Attribute("ControllerNamespaceStructure", "", Attribute::uint8Type()), cns));
    if (nsid) result.add(Attribute(Attribute("NamespaceId", "", Attribute::uint32Type()), *nsid));
    return result;
}

// The default inventory scanned and identified; the handles are checked when it goes.
class NVMeRoad : public ::testing::Test {
protected:
    void SetUp() override {
        vmkmgmt_standin::standinLoadScenario("");
        manager = std::make_unique<zelt::core::DeviceManager>();
        manager->addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
        manager->setIdentifyOnScan(true);
        manager->scan();
        ASSERT_EQ(manager->getDevices().size(), 3u);
    }
    void TearDown() override {
        manager.reset();
        vmkmgmt_standin::standinClearHandlers();
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
        const Journal journal = Journal::read();
        EXPECT_EQ(journal.count("error"), 0u); // a second destroy would be one
        size_t accepted = 0;
        for (const auto& init : journal.of("init")) accepted += init.at("accepted").as_bool();
        EXPECT_EQ(journal.count("destroy"), accepted);
    }
    // The device of an adapter and namespace.
    std::shared_ptr<Device> device(const std::string& adapter, uint32_t namespaceId) {
        for (const auto& d : manager->getDevices())
            if (d->getAttributes().getStringAttribute(attributes::DevicePath()) == adapter &&
                d->getAttributes().getUInt32Attribute(attributes::NamespaceId()) == namespaceId)
                return d;
        ADD_FAILURE() << adapter << " " << namespaceId;
        return manager->getDevices().front();
    }
    std::unique_ptr<zelt::core::DeviceManager> manager;
};

TEST_F(NVMeRoad, NamespaceOneWithoutRequestIsAskedAsAllocated) {
    auto drive = device("nvmeMgmt-nvmhba0", 1);
    ASSERT_TRUE(drive->getAttributes().getBooleanAttribute(attributes::NamespaceManagementSupported()));
    const size_t before = submissions().size();
    Identify front(drive);
    ASSERT_EQ(front.identify(), Status::completedSuccessfully());
    const auto sent = submissions();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_TRUE(sent.back().isIdentify(0x11));
    EXPECT_EQ(sent.back().nsid, 1u);
    const Payload data = front.getIdentifyData();
    ASSERT_EQ(data.size(), 4096u);
    EXPECT_EQ(data, identify_test::fixture("nvme_id_ns1.bin"));
    const auto tree = front.toXmlObject();
    EXPECT_EQ(tree->write(), nvme::renderIdentifyData(0x00, data, drive->getAttributes())->write());
    EXPECT_EQ(attr(*tree, "name"), "Identify Namespace");
    EXPECT_EQ(front.getStatus(), Status::completedSuccessfully());
}

TEST_F(NVMeRoad, IdentifyControllerWithTheVendorAreaByHand) {
    auto drive = device("nvmeMgmt-nvmhba1", 1);
    EXPECT_TRUE(drive->getAttributes().getBooleanAttribute(attributes::Korvanta()));
    Identify front(drive, request(0x01));
    ASSERT_EQ(front.identify(), Status::completedSuccessfully());
    EXPECT_TRUE(submissions().back().isIdentify(0x01));
    EXPECT_EQ(submissions().back().nsid, 1u);
    auto tree = front.toXmlObject();
    EXPECT_EQ(attr(*tree, "name"), "Identify Controller");
    EXPECT_FALSE(hasChild(*tree, "Byte 3076-3095"));

    drive->addAttribute(Attribute(attributes::KorvantaNVMe(), true));
    tree = front.toXmlObject();
    for (const char* row :
         {"Byte 3075", "Byte 3076-3095", "Byte 3096", "Byte 3097", "Byte 3098", "Byte 3099", "Byte 3100-3107"})
        EXPECT_TRUE(hasChild(*tree, row)) << row;
    EXPECT_EQ(attr(child(*tree, "Byte 3076-3095"), "value"), "Healthy");
    drive->removeAttribute(attributes::KorvantaNVMe());
}

TEST_F(NVMeRoad, Queries) {
    auto drive = device("nvmeMgmt-nvmhba0", 1);
    std::vector<uint32_t> namespaces{7};
    EXPECT_EQ(nvme::getActiveNamespacesList(drive, namespaces), Status::completedSuccessfully());
    EXPECT_EQ(namespaces, (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(submissions().back().isIdentify(0x10));
    EXPECT_EQ(submissions().back().nsid, 0u);

    // Identify Controller with a capacity above 2^64 and a product type of the handler's own.
    const Payload controller = identify_test::fixture("nvme_id_ctrl.bin");
    vmkmgmt_standin::standinRegisterIdentifyHandler(0x01, [&](const vmkmgmt_standin::StandinRequest& r) {
        std::memcpy(r.buffer.data(), controller.data(), std::min<size_t>(r.buffer.size(), controller.size()));
        for (int i = 0; i < 16; ++i) r.buffer[280 + i] = uint8_t(0x10 + i);
        r.buffer[3845] = 0x2A;
        return vmkmgmt_standin::StandinCompletion{};
    });
    boost::multiprecision::uint128_t capacity = 0;
    EXPECT_EQ(nvme::readNamespaceTotalNVMCapacity(drive, capacity), Status::completedSuccessfully());
    boost::multiprecision::uint128_t expected = 0;
    for (int i = 15; i >= 0; --i) expected = expected << 8 | (0x10 + i);
    EXPECT_EQ(capacity, expected);
    EXPECT_NE(capacity >> 64, 0);

    uint8_t productType = 9;
    EXPECT_EQ(nvme::readProductType(drive, productType), Status::completedSuccessfully());
    EXPECT_EQ(productType, 0); // not the product-type family
    drive->setStringAttribute(attributes::Product(),
                              zelt::features::families::name(zelt::features::families::Role::ProductTypeFamily));
    EXPECT_EQ(nvme::readProductType(drive, productType), Status::completedSuccessfully());
    EXPECT_EQ(productType, 0x2A);
    drive->removeAttribute(attributes::Product());

    // NSID 0 asked as an allocated namespace: refused, the path's status returned, the flag untouched.
    bool isProtected = true;
    EXPECT_EQ(nvme::isNamespaceProtected(drive, isProtected), Status::nvmeCommandReportedAProblem());
    EXPECT_TRUE(isProtected);
    EXPECT_TRUE(submissions().back().isIdentify(0x11));
    EXPECT_EQ(submissions().back().nsid, 0u);
    EXPECT_EQ(identifyCount(0x11), 1u);
}

TEST(NVMeRoadScenario, AllocatedListIsTheScenarios) {
    vmkmgmt_standin::standinLoadScenario(R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0",
        "controller": {"serial": "LISTS1", "namespaces": [{"nsid": 1}, {"nsid": 3}, {"nsid": 7}]}}]}})");
    {
        zelt::core::DeviceManager manager;
        manager.addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
        manager.setIdentifyOnScan(true);
        manager.scan();
        ASSERT_EQ(manager.getDevices().size(), 3u);
        std::vector<uint32_t> namespaces;
        EXPECT_EQ(nvme::getActiveNamespacesList(manager.getDevices().back(), namespaces),
                  Status::completedSuccessfully());
        EXPECT_EQ(namespaces, (std::vector<uint32_t>{1, 3, 7}));
    }
    EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
    vmkmgmt_standin::standinLoadScenario("");
}

// --- the SG road ---

const std::string disks = "ls /dev/disks 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -vE ':[[:digit:]]+$'";
const std::string partitions = "ls /dev/disks/* 2>/dev/null | grep -vE vml | grep -vE NVMe | grep -E ':[[:digit:]]+$'";

TEST(SgRoadIdentify, ReadDmaPreambleThenIdentifyDevice) {
    using zelt::testsupport::sg::SimulatedDisk;
    struct Case {
        const char* label;
        bool abortReadDMA;
        bool csmi;
        std::vector<uint8_t> commands; // after the scan's own
    };
    const Case cases[] = {
        {"READ DMA passes", false, false, {0xC8, 0xEC}},
        {"READ DMA aborted", true, false, {0xC8, 0xE5, 0xEC}},
        {"CSMI", false, true, {0xEC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        zelt::testsupport::sg::SimulatedSystem system;
        auto disk = SimulatedDisk::sat();
        disk->abortReadDMA = c.abortReadDMA;
        system.addNode("/dev/disks/t10.ATA_FIRST", disk);
        system.shell.answers[disks] = {"t10.ATA_FIRST"};
        system.shell.answers[partitions] = {};
        zelt::core::DeviceManager manager;
        manager.addDeviceFinder(zelt::device_finders::sg::DeviceFinder());
        manager.setIdentifyOnScan(true);
        manager.scan();
        ASSERT_EQ(manager.getDevices().size(), 1u);
        auto drive = manager.getDevices().front();
        ASSERT_TRUE(drive->supports("ATA"));
        if (c.csmi) drive->addAttribute(Attribute(attributes::CSMI(), true));
        const size_t scanned = disk->ataCommands.size();

        Identify front(drive);
        ASSERT_EQ(front.identify(), Status::completedSuccessfully());
        EXPECT_EQ(std::vector<uint8_t>(disk->ataCommands.begin() + long(scanned), disk->ataCommands.end()), c.commands);
        if (!c.csmi) {
            const auto& cdb = disk->cdbs[scanned];
            ASSERT_GE(cdb.size(), 12u);
            if (cdb[0] == 0x85) {
                EXPECT_EQ(cdb[6], 1); // count
                EXPECT_EQ(cdb[8] | cdb[10] | cdb[12] | (cdb[13] & 0x0F), 0); // LBA 0
            } else {
                EXPECT_EQ(cdb[4], 1);
                EXPECT_EQ(cdb[5] | cdb[6] | cdb[7] | (cdb[8] & 0x0F), 0);
            }
        }
        const Payload data = front.getIdentifyData();
        EXPECT_EQ(data, Payload(disk->identify.data(), disk->identify.size()));
        const auto tree = front.toXmlObject();
        identify_test::expectGolden("ata_identify.golden.xml", tree->write());
        EXPECT_EQ(attr(child(*tree, "Word 10-19"), "value"), "SATASERIAL01");
        EXPECT_EQ(attr(child(*tree, "Word 23-26"), "value"), "2.5+");
        EXPECT_EQ(attr(child(*tree, "Word 27-46"), "value"), "TESTSATA-SSD");
    }
}

} // namespace
