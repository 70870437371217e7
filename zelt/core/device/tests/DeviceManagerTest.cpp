// The device manager: participants, the scan with its sort, numbering, organisation and LSI
// de-duplication, the rescan of one device, removal, and the lookups.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "zelt/core/Log.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace zelt::core {
namespace {

namespace attr = zelt::core::attributes;
using testsupport::CallLog;
using testsupport::makeCallLog;
using testsupport::TestDeviceFinder;
using testsupport::TestDeviceFinderExtension;
using testsupport::TestProductIdentifier;

// One device row: path, serial number, RAID member, RAID.
struct Drive {
    std::string path;
    std::string serial;
    bool raidMember = false;
    bool raid = false;
};

AttributeCollection row(const Drive& drive) {
    AttributeCollection attributes;
    attributes.add(Attribute(attr::DevicePath(), drive.path));
    attributes.add(Attribute(attr::SerialNumber(), drive.serial));
    if (drive.raidMember) attributes.add(Attribute(attr::RAIDMember(), true));
    if (drive.raid) attributes.add(Attribute(attr::RAID(), true));
    return attributes;
}

std::vector<AttributeCollection> rows(const std::vector<Drive>& drives) {
    std::vector<AttributeCollection> result;
    for (const Drive& drive : drives) result.push_back(row(drive));
    return result;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string text(const Device& device, const Attribute& definition) {
    return device.getAttributes().getStringAttribute(definition);
}

std::vector<std::string> paths(const DeviceManager& manager) {
    std::vector<std::string> result;
    for (const auto& device : manager.getDevices()) result.push_back(text(*device, attr::DevicePath()));
    return result;
}

std::vector<int32_t> indexes(const DeviceManager& manager) {
    std::vector<int32_t> result;
    for (const auto& device : manager.getDevices())
        result.push_back(device->getAttributes().getInt32Attribute(attr::Index()));
    return result;
}

TEST(DeviceManagerScanTest, SortsNumbersAndOrganises) {
    struct Case {
        const char* name;
        std::vector<std::vector<Drive>> finders;
        std::vector<std::string> expectedPaths;
    };
    const Case cases[] = {
        {"no finders", {}, {}},
        {"RAID members last, then byte order",
         {{{"/dev/b", "1", true}, {"/dev/a1", "2"}, {"/dev/B", "3"}}, {{"/dev/a", "4", true}, {"/dev/a", "5"}}},
         {"/dev/B", "/dev/a", "/dev/a1", "/dev/a", "/dev/b"}},
        {"missing path sorts first", {{{"x", "1"}, {"", "2"}}}, {"", "x"}},
    };
    for (const Case& c : cases) {
        DeviceManager manager;
        manager.addDevice(Device()); // dropped by the scan
        for (size_t i = 0; i < c.finders.size(); ++i)
            manager.addDeviceFinder(TestDeviceFinder("F" + std::to_string(i), rows(c.finders[i])));
        manager.scan();
        EXPECT_EQ(paths(manager), c.expectedPaths) << c.name;
        std::vector<int32_t> expectedIndexes;
        for (size_t i = 0; i < c.expectedPaths.size(); ++i) expectedIndexes.push_back(int32_t(i));
        EXPECT_EQ(indexes(manager), expectedIndexes) << c.name;
        // A second scan starts again from 0.
        manager.scan();
        EXPECT_EQ(indexes(manager), expectedIndexes) << c.name;
    }
}

TEST(DeviceManagerScanTest, AScanWithoutFindersStillSortsTheProductIdentifiers) {
    DeviceManager manager;
    manager.addProductIdentifier(TestProductIdentifier(200, "b", nullptr));
    manager.addProductIdentifier(TestProductIdentifier(100, "a", nullptr));
    manager.scan();
    EXPECT_TRUE(manager.getDevices().empty());
    Device device;
    manager.organize(device);
    ASSERT_EQ(device.getProductIdentifiers().size(), 2U);
    EXPECT_EQ(device.getProductIdentifiers()[0]->getPriority(), 100);
    EXPECT_EQ(device.getProductIdentifiers()[1]->getPriority(), 200);
}

TEST(DeviceManagerScanTest, ParticipantsRunInTheirOrderAndRAIDLosesDirectSets) {
    CallLog log = makeCallLog();
    DeviceManager manager;
    manager.addDeviceFinder(TestDeviceFinder("SG", rows({{"/dev/sg0", "A", false, true}}), log));
    manager.addDeviceFinder(TestDeviceFinder("NVME", rows({{"/dev/nvme0", "B"}}), log));
    // The same name again: the older one goes, the new one is called last.
    manager.addDeviceFinder(TestDeviceFinder("SG", rows({{"/dev/sg1", "C", false, true}}), log));
    manager.addDeviceFinderExtension(TestDeviceFinderExtension("late", 200, log));
    manager.addDeviceFinderExtension(TestDeviceFinderExtension("early", 7, log, [](auto& devices) {
        for (auto& device : devices) {
            device->addCommandSet("ATA", "ata::scsi_sg");
            device->addCommandSet("NVME", "nvme::esxi");
            device->addCommandSet("SCSI", "scsi::sg");
        }
    }));
    manager.addProductIdentifier(TestProductIdentifier(200, "second", log));
    manager.addProductIdentifier(TestProductIdentifier(100, "first", log));
    manager.setIdentifyOnScan(true);
    manager.scan();

    ASSERT_EQ(manager.getDeviceFinders().size(), 2U);
    EXPECT_EQ(manager.getDeviceFinders()[0]->getName(), "NVME");
    EXPECT_EQ(manager.getDeviceFinderExtensions()[0]->getName(), "early");
    EXPECT_EQ(*log, (std::vector<std::string>{"scan NVME", "scan SG", "extension early", "extension late", "first",
                                              "second", "first", "second"}));
    EXPECT_EQ(paths(manager), (std::vector<std::string>{"/dev/nvme0", "/dev/sg1"}));
    const Device& nvme = *manager.getDevices()[0];
    const Device& raid = *manager.getDevices()[1];
    EXPECT_TRUE(nvme.supports("ATA"));
    EXPECT_FALSE(raid.supports("ATA"));
    EXPECT_FALSE(raid.supports("NVME"));
    EXPECT_TRUE(raid.supports("SCSI"));
    EXPECT_EQ(raid.getProductIdentifiers().size(), 2U);
    EXPECT_EQ(raid.getProductIdentifiers()[0]->getPriority(), 100);
    EXPECT_EQ(text(raid, attr::DeviceStatus()), "Healthy");

    EXPECT_EQ(manager.getDeviceFinder("SG")->getName(), "SG");
    EXPECT_EQ(manager.getDeviceFinder("sg"), nullptr);
    EXPECT_EQ(manager.getDeviceFinderExtension("late")->getPriority(), 200);
    manager.removeDeviceFinder(TestDeviceFinder("SG"));
    ASSERT_EQ(manager.getDeviceFinders().size(), 1U);
    EXPECT_EQ(manager.getDeviceFinders()[0]->getName(), "NVME");
}

TEST(DeviceManagerScanTest, LSIDuplicatesAreRemovedByTheSnapshotRule) {
    struct Case {
        const char* name;
        std::vector<Drive> drives;
        std::vector<std::string> remaining;
    };
    const Case cases[] = {
        {"no LSI path: unchanged", {{"/a", "S"}, {"/b", "S"}}, {"/a", "/b"}},
        {"the LSI sight goes", {{"/dev/LSI0", "S"}, {"/dev/sda", "s"}}, {"/dev/sda"}},
        {"lower-case lsi counts", {{"/dev/lsi0", "S"}, {"/dev/sda", "S"}}, {"/dev/sda"}},
        {"both LSI: both go", {{"/LSI/a", "S"}, {"/LSI/b", "S"}}, {}},
        {"same path and serial stay", {{"/LSI", "S"}, {"/lsi", "S"}}, {"/LSI", "/lsi"}},
        {"empty serials are equal", {{"/LSI", ""}, {"/x", ""}}, {"/x"}},
        {"other serial stays", {{"/LSI", "A"}, {"/x", "B"}}, {"/LSI", "/x"}},
    };
    // With logging on the documented walk writes its records; with logging off the same
    // decisions come from one pass over the serial numbers.
    const std::string logFile = ::testing::TempDir() + "device_manager_lsi.log";
    log::initialize();
    for (bool logging : {false, true}) {
        if (logging) {
            ASSERT_TRUE(log::enable(logFile));
        }
        for (const Case& c : cases) {
            for (bool identify : {false, true}) {
                CallLog log = makeCallLog();
                DeviceManager manager;
                manager.addDeviceFinder(TestDeviceFinder("F", rows(c.drives)));
                manager.addProductIdentifier(TestProductIdentifier(100, "id", log));
                manager.setIdentifyOnScan(identify);
                manager.scan();
                EXPECT_EQ(paths(manager), c.remaining) << c.name << " logging " << logging;
                std::vector<int32_t> expected;
                for (size_t i = 0; i < c.remaining.size(); ++i) expected.push_back(int32_t(i));
                EXPECT_EQ(indexes(manager), expected) << c.name;
                // After a removal every remaining device is identified once more.
                size_t runs =
                    identify ? c.drives.size() + (c.remaining.size() < c.drives.size() ? c.remaining.size() : 0) : 0;
                EXPECT_EQ(log->size(), runs) << c.name;
            }
        }
    }
    log::disable();
    std::string records = readFile(logFile);
    EXPECT_NE(records.find("LSI DevicePath = /dev/LSI0"), std::string::npos);
    EXPECT_NE(records.find("Serial Number B: S"), std::string::npos);
    EXPECT_NE(records.find("DevicePath A = /LSI"), std::string::npos);
    EXPECT_NE(records.find("Calling device finder: F"), std::string::npos);
}

TEST(DeviceManagerScanTest, RecordsNameTheOperationThatWritesThem) {
    // The helpers of the scan write on behalf of the documented operations, whose names the
    // records' prefixes carry.
    const std::string logFile = ::testing::TempDir() + "device_manager_prefixes.log";
    log::initialize();
    ASSERT_TRUE(log::enable(logFile));
    DeviceManager manager;
    manager.addDeviceFinder(TestDeviceFinder("F", rows({{"/dev/LSI0", "S"}, {"/dev/sda", "S"}}), nullptr, true));
    manager.addDeviceFinderExtension(TestDeviceFinderExtension("X", 100));
    manager.scan();
    ASSERT_EQ(paths(manager), std::vector<std::string>{"/dev/sda"});
    ASSERT_TRUE(manager.scan(manager.getDevices()[0]));
    log::disable();
    const std::string records = readFile(logFile);
    const std::pair<const char*, const char*> expected[] = {
        {"scan", "Calling device finder: F"},
        {"scan", "Calling device finder extension: X"},
        {"scan", "Device 0"},
        {"organize", "Device Path = /dev/sda"},
        {"organize", "Serial Number = S"},
        {"removeDuplicateLSIDevices", "DevicePath A = /dev/LSI0"},
        {"removeDuplicateLSIDevices", "Serial Number A: S"},
        {"removeDuplicateLSIDevices", "LSI DevicePath = /dev/LSI0"},
        {"removeDuplicateLSIDevices", "LSI Serial Number: S"},
        {"scan", "scan: Entering"},
    };
    for (const auto& [function, text] : expected)
        EXPECT_NE(records.find(std::string(") ") + function + ": " + text), std::string::npos)
            << function << ": " << text;
    for (const char* helper : {") runExtensions: ", ") logDevice: ", ") walkMarks: "})
        EXPECT_EQ(records.find(helper), std::string::npos) << helper;
}

TEST(DeviceManagerScanTest, RescanOfOneDeviceAddsTheNewEntryAndKeepsTheOld) {
    CallLog log = makeCallLog();
    DeviceManager manager;
    manager.addDeviceFinder(TestDeviceFinder("SG", rows({{"/dev/a", "A"}, {"/dev/b", "B"}}), log, false));
    manager.addDeviceFinder(TestDeviceFinder("NVME", {}, log, true));
    manager.scan();
    auto old = manager.getDevices()[1];
    log->clear();

    EXPECT_TRUE(manager.scan(old));
    EXPECT_EQ(*log, (std::vector<std::string>{"rescan SG", "rescan NVME"}));
    ASSERT_EQ(manager.getDevices().size(), 3U);
    EXPECT_EQ(paths(manager), (std::vector<std::string>{"/dev/a", "/dev/b", "/dev/b"}));
    // Both entries carry "Index" 1; the given device is not changed.
    EXPECT_EQ(indexes(manager), (std::vector<int32_t>{0, 1, 1}));
    EXPECT_FALSE(old->hasAttribute(Attribute("Rescanned", "", "boolean")));
    int rescanned = 0;
    for (const auto& device : manager.getDevices())
        rescanned += device->hasAttribute(Attribute("Rescanned", "", "boolean"));
    EXPECT_EQ(rescanned, 1);

    DeviceManager declining;
    declining.addDeviceFinder(TestDeviceFinder("SG", rows({{"/dev/a", "A"}})));
    declining.scan();
    EXPECT_FALSE(declining.scan(declining.getDevices()[0]));
    EXPECT_EQ(declining.getDevices().size(), 1U);
    DeviceManager empty;
    EXPECT_FALSE(empty.scan(std::make_shared<Device>()));
}

TEST(DeviceManagerScanTest, RemoveDeviceRenumbers) {
    DeviceManager manager;
    manager.addDeviceFinder(TestDeviceFinder("F", rows({{"/a", "1"}, {"/b", "2"}, {"/c", "3"}})));
    manager.scan();
    EXPECT_TRUE(manager.removeDevice(1));
    EXPECT_EQ(paths(manager), (std::vector<std::string>{"/a", "/c"}));
    EXPECT_EQ(indexes(manager), (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(manager.removeDevice(7));
    EXPECT_TRUE(manager.removeDevice(manager.getDevices()[0]));
    EXPECT_EQ(indexes(manager), (std::vector<int32_t>{0}));
    EXPECT_FALSE(manager.removeDevice(std::make_shared<Device>()));
    // A device without "Index" matches -1.
    manager.addDevice(Device());
    EXPECT_TRUE(manager.removeDevice(-1));
    EXPECT_EQ(manager.getDevices().size(), 1U);
}

class DeviceLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            Device device;
            device.addAttribute(Attribute(attr::Index(), int32_t(i)));
            device.setStringAttribute(attr::SerialNumber(), "SN" + std::to_string(i));
            device.setStringAttribute(attr::DevicePath(), "/dev/d" + std::to_string(i));
            manager.addDevice(device);
        }
        Device& d1 = *manager.getDevices()[1];
        d1.setStringAttribute(attr::PNPString(), "PCI\\VEN_1234&DEV_5678");
        d1.getAttributes().setBooleanAttribute(attr::CSMI(), true);
        d1.addAttribute(Attribute(attr::SCSIPortNumber(), int32_t(3)));
        d1.addAttribute(Attribute(attr::SASAddress(), "\x12\x34\x56\x78\x00\x00\x00\x00", 8));
        AttributeCollection partition;
        partition.add(Attribute(attr::Path(), std::string("C:")));
        manager.getDevices()[2]->addPartition(partition);
        // Three namespaces behind one controller path.
        for (int i : {0, 2, 3}) {
            Device& ns = *manager.getDevices()[i];
            ns.setStringAttribute(attr::AdminPath(), "/dev/nvme0");
            ns.addAttribute(Attribute(attr::NamespaceId(), uint32_t(i + 1)));
        }
    }

    int indexOf(const std::shared_ptr<Device>& device) const {
        if (!device) return -1;
        return device->getAttributes().getInt32Attribute(attr::Index());
    }

    DeviceManager manager;
};

TEST_F(DeviceLookupTest, GetDeviceDispatchesOnTheExactKey) {
    struct Row {
        const char* key;
        std::string value;
        int expected;
    };
    const Row rows[] = {
        {"Index", "0", 0},
        {"Index", "3", 3},
        {"Index", "two", -1},
        {"Index", "", -1},
        {"Index", "4294967298", 2}, // only the low 32 bits count
        {"index", "0", -1},
        {"SerialNumber", "sn2", 2},
        {"SerialNumber", "SN9", -1},
        {"Path", "/DEV/D3", 3},
        {"Generic", "SN1", 1},
        {"Generic", "/dev/d2", 2},
        {"DriveLetter", "C:", 2},
        {"DriveLetter", "c:", -1},
        {"CSMIIdentifiers", "3,12345678", 1},
        {"CSMIIdentifiers", "3,12345679", -1},
        {"CSMIIdentifiers", "2,12345678", -1},
        {"CSMIIdentifiers", "312345678", -1},
        {"CSMIIdentifiers", "3,1,2", -1},
        {"DriveId", "PCI\\VEN_1234&DEV_5678", 1},
        {"DriveId", "pci\\ven_1234&dev_5678", 1},
        {"DriveId", "\\\\?\\pci#ven_1234&dev_5678#{guid-part}", 1},
        {"DriveId", "\\\\?\\pci#ven_1234&dev_5678#x{a}#{b}", -1},
        {"DriveId", "PCI\\", -1},
        {"DriveId", "\\\\?\\#{x}", -1}, // reduced to nothing: no device
        {"DriveId", "\\\\?\\{abc}", -1},
        {"Other", "SN0", -1},
    };
    for (const Row& row : rows) {
        Attribute key(row.key, row.key, Attribute::stringType());
        if (!row.value.empty()) key = Attribute(key, row.value);
        EXPECT_EQ(indexOf(manager.GetDevice(key)), row.expected) << row.key << " " << row.value;
    }
}

TEST_F(DeviceLookupTest, CSMIAddressMustHoldExactlyEightBytesAndCSMIMustBeTrue) {
    Device& d1 = *manager.getDevices()[1];
    ASSERT_EQ(indexOf(manager.getDeviceByCSMIIdentifiers(3, 0x78563412ULL)), 1);
    d1.addAttribute(Attribute(attr::SASAddress(), "\x12\x34\x56\x78", 4));
    EXPECT_EQ(manager.getDeviceByCSMIIdentifiers(3, 0x78563412ULL), nullptr);
    d1.addAttribute(Attribute(attr::SASAddress(), "\x12\x34\x56\x78\x00\x00\x00\x00", 8));
    d1.getAttributes().setBooleanAttribute(attr::CSMI(), false);
    EXPECT_EQ(manager.getDeviceByCSMIIdentifiers(3, 0x78563412ULL), nullptr);
}

TEST_F(DeviceLookupTest, EmptyReductionMatchesNoDeviceWithoutPNPString) {
    // Devices 0, 2 and 3 have no "PNPString"; a reduction to "" must not pick them.
    EXPECT_EQ(manager.getDeviceByDriveId("\\\\?\\a{b}"), nullptr);
    EXPECT_EQ(manager.getDeviceByDriveId("\\\\?\\"), nullptr);
    EXPECT_EQ(indexOf(manager.getDeviceByIndex(-1)), -1);
    manager.addDevice(Device());
    EXPECT_EQ(manager.getDeviceByIndex(-1), manager.getDevices().back());
}

TEST_F(DeviceLookupTest, FindDeviceTriesIndexThenSerialThenPathWithTheNamespace) {
    struct Row {
        const char* name;
        int index; // -2: absent
        const char* serial; // null: absent
        const char* path; // null: absent
        int64_t namespaceId; // -1: absent
        int expected;
    };
    const Row rows[] = {
        {"index alone", 2, nullptr, nullptr, -1, 2},
        {"index with its namespace", 2, nullptr, nullptr, 3, 2},
        {"index with another namespace falls through", 2, nullptr, nullptr, 2, -1},
        {"index with any namespace", 2, nullptr, nullptr, 0xFFFFFFFF, 2},
        {"wrong namespace, serial decides", 1, "sn3", nullptr, 4, 3},
        {"serial alone", -2, "SN1", nullptr, -1, 1},
        {"serial with any namespace takes its only device", -2, "SN3", nullptr, 0xFFFFFFFF, 3},
        {"serial with namespace 0 takes its only device", -2, "SN3", nullptr, 0, 3},
        {"path alone matches a device path", -2, nullptr, "/dev/d1", -1, 1},
        {"path alone, several admin paths: none without namespace", -2, nullptr, "/dev/nvme0", -1, -1},
        {"path with namespace picks it", -2, nullptr, "/dev/nvme0", 3, 2},
        {"path with other attribute skips device paths", -2, nullptr, "/dev/d1", 0, -1},
        {"nothing", -2, nullptr, nullptr, -1, -1},
    };
    for (const Row& row : rows) {
        AttributeCollection request;
        if (row.index != -2) request.add(Attribute(attr::Index(), int32_t(row.index)));
        if (row.serial) request.add(Attribute(attr::SerialNumber(), std::string(row.serial)));
        if (row.path) request.add(Attribute(attr::DevicePath(), std::string(row.path)));
        if (row.namespaceId >= 0) request.add(Attribute(attr::NamespaceId(), uint32_t(row.namespaceId)));
        EXPECT_EQ(indexOf(manager.findDevice(request)), row.expected) << row.name;
    }
}

TEST_F(DeviceLookupTest, APathAloneFallsBackToTheOnlyAdminPathAndPartitionPathStopsAtTheSerial) {
    manager.getDevices()[2]->setStringAttribute(attr::AdminPath(), "/dev/nvme1");
    AttributeCollection request;
    request.add(Attribute(attr::DevicePath(), std::string("/DEV/NVME1")));
    EXPECT_EQ(indexOf(manager.findDevice(request)), 2);

    EXPECT_EQ(indexOf(manager.getDeviceByPartitionPath("C:", "sn2")), 2);
    EXPECT_EQ(manager.getDeviceByPartitionPath("D:", "sn2"), nullptr);
    EXPECT_EQ(manager.getDeviceByPartitionPath("C:", "sn1"), nullptr);
}

} // namespace
} // namespace zelt::core
