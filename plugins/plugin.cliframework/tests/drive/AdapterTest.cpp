/*
 * Tests how DeviceManagerAdapter finds a device from a selector, and at what cost in scans. A
 * counting manager with a test finder sits under the adapter, so each case checks both the device
 * returned and whether a full scan, a single-device scan or both took place. Further tests cover
 * device lifetime, overriding scan in a subclass, and what the default factory builds.
 */
#include <gtest/gtest.h>

#include "plugins/plugin.cliframework/DeviceManagerAdapter.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace plugin::cli {
namespace {

using zelt::core::Attribute;
using zelt::core::AttributeCollection;
namespace attr = zelt::core::attributes;

// Lives outside the manager, since the manager is moved into the adapter and the test still has to
// read the counts afterwards.
struct Scans {
    int full = 0;
    int single = 0;
};

class CountingManager : public zelt::core::DeviceManager {
public:
    explicit CountingManager(Scans& scans) : scans(scans) {}
    void scan() override {
        ++scans.full;
        DeviceManager::scan();
    }
    // Counts the attempt before the base class answers, so a refused device counts too.
    bool scan(const std::shared_ptr<zelt::core::Device>& device) override {
        ++scans.single;
        return DeviceManager::scan(device);
    }

private:
    // A reference, so the Scans object must outlive the manager and the adapter that owns it.
    Scans& scans;
};

AttributeCollection row(const std::string& path, const std::string& serial, uint32_t ns) {
    AttributeCollection attributes;
    attributes.add(Attribute(attr::DevicePath(), path));
    attributes.add(Attribute(attr::SerialNumber(), serial));
    attributes.add(Attribute(attr::NamespaceId(), ns));
    return attributes;
}

// Three devices in path order: /dev/a (S1, namespace 1), /dev/b (S1, namespace 2), /dev/c (T9, namespace 1).
std::unique_ptr<DeviceManagerAdapter> makeAdapter(Scans& scans, bool acceptRescan = true) {
    auto manager = std::make_unique<CountingManager>(scans);
    // The rows are given out of path order on purpose: /dev/c comes first here, yet index 2 must
    // find it, which shows that indexes follow the sorted list.
    manager->addDeviceFinder(zelt::testsupport::TestDeviceFinder(
        "TEST", {row("/dev/c", "T9", 1), row("/dev/a", "S1", 1), row("/dev/b", "S1", 2)}, nullptr, acceptRescan));
    return std::make_unique<DeviceManagerAdapter>(std::move(manager));
}

// Turns a null device into "none", so a table row can expect "nothing found" as a plain string.
std::string pathOf(const std::shared_ptr<zelt::core::Device>& device) {
    return device ? device->getAttributes().getStringAttribute(attr::DevicePath()) : "none";
}

TEST(DeviceManagerAdapter, GetDeviceTable) {
    struct Row {
        const char* name;
        std::vector<Attribute> selector;
        bool acceptRescan;
        std::string path;
        int full, single;
    };
    // Only a path selector tries the single scan. Accepted, it costs 0 full and 1 single; refused,
    // the full scan follows and the counts are 1 and 1. The other rows cost one full scan even
    // when nothing matches. Indexes start at 0, so with three devices 3 is already out of range.
    const Row rows[] = {
        {"index", {Attribute(attr::Index(), int32_t(2))}, true, "/dev/c", 1, 0},
        {"index out of range", {Attribute(attr::Index(), int32_t(3))}, true, "none", 1, 0},
        {"serial in other case", {Attribute(attr::SerialNumber(), "t9")}, true, "/dev/c", 1, 0},
        {"serial nobody has", {Attribute(attr::SerialNumber(), "NOSUCH")}, true, "none", 1, 0},
        // With a namespace the serial alone must not decide: the manager weighs both.
        {"serial with namespace",
         {Attribute(attr::SerialNumber(), "s1"), Attribute(attr::NamespaceId(), uint32_t(2))},
         true,
         "/dev/b",
         1,
         0},
        {"serial with a namespace nobody has",
         {Attribute(attr::SerialNumber(), "S1"), Attribute(attr::NamespaceId(), uint32_t(7))},
         true,
         "none",
         1,
         0},
        {"accepted path", {Attribute(attr::DevicePath(), "/dev/b")}, true, "/dev/b", 0, 1},
        {"refused path falls back", {Attribute(attr::DevicePath(), "/dev/a")}, false, "/dev/a", 1, 1},
        {"empty selector", {}, true, "none", 1, 0},
    };
    for (const Row& row : rows) {
        Scans scans;
        // A fresh adapter and fresh counts for each row, so no row profits from devices an earlier
        // one listed.
        auto adapter = makeAdapter(scans, row.acceptRescan);
        // Creating the adapter must not scan; getDevice has to do it.
        EXPECT_TRUE(adapter->getDevices().empty()) << row.name;
        AttributeCollection selector;
        for (const auto& attribute : row.selector) selector.add(attribute);
        const auto device = adapter->getDevice(selector);
        EXPECT_EQ(pathOf(device), row.path) << row.name;
        EXPECT_EQ(scans.full, row.full) << row.name;
        EXPECT_EQ(scans.single, row.single) << row.name;
    }
}

TEST(DeviceManagerAdapter, SharesTheListedDeviceAndOutlivesTheManager) {
    Scans scans;
    std::unique_ptr<IDeviceManager> adapter = makeAdapter(scans);
    AttributeCollection selector;
    selector.add(Attribute(attr::SerialNumber(), "t9"));
    std::shared_ptr<zelt::core::Device> device = getDevice(adapter, selector);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device, adapter->getDevices().at(2)); // the listed object, not a copy
    adapter.reset();
    EXPECT_EQ(pathOf(device), "/dev/c");
    // With the adapter gone this is the last owner, so nothing else still holds the device.
    EXPECT_EQ(device.use_count(), 1);
}

TEST(DeviceManagerAdapter, ScanGoesThroughASubclass) {
    struct Counting : DeviceManagerAdapter {
        using DeviceManagerAdapter::DeviceManagerAdapter;
        // getDevice has to reach this override through the virtual call; if it scanned the manager
        // directly, the count would stay 0.
        void scan() override {
            ++scans;
            DeviceManagerAdapter::scan();
        }
        int scans = 0;
    };
    Scans counted;
    Counting adapter(std::make_unique<CountingManager>(counted));
    AttributeCollection selector;
    // An index selector needs the full scan; a path could be settled by the single-device scan and
    // might never come here.
    selector.add(Attribute(attr::Index(), int32_t(0)));
    adapter.getDevice(selector);
    EXPECT_EQ(adapter.scans, 1);
}

TEST(DeviceManagerAdapter, FactoryOrder) {
    auto made = createDeviceManager();
    // The cast only looks at the object; made keeps ownership, so adapter is valid just as long as
    // made is.
    auto* adapter = dynamic_cast<DeviceManagerAdapter*>(made.get());
    ASSERT_NE(adapter, nullptr);
    std::vector<std::string> finders;
    for (const auto& finder : adapter->getManager().getDeviceFinders()) finders.push_back(finder->getName());
#ifdef VRK_DRIVE_NVME
    // Vector equality checks the order as well as the names: SG has to come before NVME.
    EXPECT_EQ(finders, (std::vector<std::string>{"SG", "NVME"}));
#else
    EXPECT_EQ(finders, std::vector<std::string>{"SG"});
#endif
#ifdef VRK_DRIVE_PRODUCT_IDENTIFIER
    ASSERT_EQ(adapter->getManager().getProductIdentifiers().size(), 1u);
    EXPECT_EQ(adapter->getManager().getProductIdentifiers().front()->getPriority(), 100);
#else
    EXPECT_TRUE(adapter->getManager().getProductIdentifiers().empty());
#endif
    EXPECT_TRUE(adapter->getDevices().empty()); // made without scanning
}

} // namespace
} // namespace plugin::cli
