/*
 * Runs the NVMe finder against a simulated driver library and checks the devices it yields
 * together with the exact calls it took to get them. A JSON scenario describes the drivers,
 * adapters, controllers and forced failures; after a scan, the journal of inits and the Identify
 * commands sent show which route was followed. Later tests cover rescans and the lifetime of
 * connections, short controller data, copying, and whole scans through the device manager. Devices
 * keep their connections open, so they must be gone before a test looks for leftover handles.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "zelt/command_paths/esxi/nvme/command_path_nvme_esxi/CommandPath_NVME_ESXI.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/JournalView.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/Submissions.h"
#include "zelt/core/Log.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/core/testsupport/TestDoubles.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"

using zelt::core::Attribute;
using zelt::core::Device;
using zelt::core::Payload;
using zelt::device_finders::nvme::DeviceFinder;
using zelt::testsupport::vmk::Journal;
using zelt::testsupport::vmk::linesWith;
using zelt::testsupport::vmk::logLines;
namespace attr = zelt::core::attributes;

namespace {

using Devices = std::vector<std::unique_ptr<Device>>;

std::string path(const Device& device) { return device.getAttributes().getStringAttribute(attr::DevicePath()); }

// "NamespaceId" of each device, -1 for none.
std::vector<int64_t> namespaces(const Devices& devices) {
    // Signed 64-bit values keep -1 apart from every 32-bit id; 0xFFFFFFFF, for one, stays
    // 4294967295.
    std::vector<int64_t> ids;
    for (const auto& d : devices)
        ids.push_back(d->hasAttribute(attr::NamespaceId())
                          ? int64_t(d->getAttributes().getUInt32Attribute(attr::NamespaceId()))
                          : -1);
    return ids;
}

// Loads the scenario and runs one full scan. The journal counts expected afterwards cover this
// scan alone, so a second call starts a new count. The finder is a temporary and is gone when the
// devices are returned.
Devices scan(const std::string& scenario) {
    vmkmgmt_standin::standinLoadScenario(scenario);
    Devices devices;
    DeviceFinder().scan(devices);
    return devices;
}

} // namespace

TEST(NVMeDeviceFinder, Scenarios) {
    struct Case {
        const char* name;
        std::string scenario;
        std::vector<std::string> paths;
        std::vector<int64_t> namespaces;
        // With both lists asked, that is two inits plus one per adapter that connects through the
        // inbox driver: 2 + 2 = 4 for the default inventory. A TAVO adapter takes two, since the
        // inbox driver is tried first.
        size_t inits; // every init the library saw (lists, probes, connections)
        // One probe per connected adapter; the controller route sends one more to read the number
        // of namespaces, which makes 2 for a single adapter.
        size_t controllerIdentifies; // CNS 1, the path probe included
        // Stays 0 when the active list gives the ids. On the controller route it follows the
        // number of namespaces, cut at 1024: 4 gives 4, 5000 gives 1024.
        size_t namespaceIdentifies; // CNS 0
    };
    const std::string one = R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0", "controller": %s}]}})";
    auto with = [&](const std::string& controller) {
        std::string text = one;
        return text.replace(text.find("%s"), 2, controller);
    };
    // An id of -1 stands for a device without NamespaceId: when neither route finds a namespace,
    // the adapter still gives one device. An answered TAVO list ends the search for names even
    // when it is empty, hence one init and no devices in the second case. With the active list
    // failing, namespaces 1 and 3 are found by sending four Identify Namespace commands and
    // keeping the answers that hold data.
    const Case cases[] = {
        {"default inventory", "", {"nvmeMgmt-nvmhba0", "nvmeMgmt-nvmhba0", "nvmeMgmt-nvmhba1"}, {1, 2, 1}, 2 + 2, 2, 0},
        {"TAVO answers an empty list: nothing else is asked",
         R"({"tavo": {"adapters": []}, "inbox": {"adapters": [{"name": "x"}]}})",
         {},
         {},
         1,
         0,
         0},
        {"active list 1, 2, 5",
         with(R"({"namespaces": [{"nsid": 1}, {"nsid": 2}, {"nsid": 5}]})"),
         {"nvmeMgmt-nvmhba0", "nvmeMgmt-nvmhba0", "nvmeMgmt-nvmhba0"},
         {1, 2, 5},
         3,
         1,
         0},
        {"empty active list: the controller route",
         with(R"({"numberOfNamespaces": 3, "namespaces": []})"),
         {"nvmeMgmt-nvmhba0"},
         {-1},
         3,
         2,
         3},
        {"CNS 2 failing: the controller route",
         R"({"inbox": {"adapters": [{"name": "a", "controller": {"numberOfNamespaces": 4, "namespaces": [{"nsid": 1}, {"nsid": 3}]}}]},
             "failures": [{"cns": 2, "result": 5}]})",
         {"a", "a"},
         {1, 3},
         3,
         2,
         4},
        {"zero namespace data gives no device",
         R"({"inbox": {"adapters": [{"name": "a", "controller": {"numberOfNamespaces": 2, "namespaces": [{"nsid": 1, "zero": true}, {"nsid": 2}]}}]},
             "failures": [{"cns": 2, "result": 5}]})",
         {"a"},
         {2},
         3,
         2,
         2},
        {"NN 0", with(R"({"numberOfNamespaces": 0, "namespaces": []})"), {"nvmeMgmt-nvmhba0"}, {-1}, 3, 2, 0},
        {"NN with the top bit set",
         with(R"({"numberOfNamespaces": 2147483648, "namespaces": []})"),
         {"nvmeMgmt-nvmhba0"},
         {-1},
         3,
         2,
         0},
        {"NN above the cap",
         with(R"({"numberOfNamespaces": 5000, "namespaces": []})"),
         {"nvmeMgmt-nvmhba0"},
         {-1},
         3,
         2,
         1024},
        {"TAVO adapters connect through TAVO",
         R"({"tavo": {"adapters": [{"name": "orvex-nvme0", "controller": {"namespaces": [{"nsid": 1}]}}]}})",
         {"orvex-nvme0"},
         {1},
         1 + 2,
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Devices devices;
        auto lines = logLines([&] { devices = scan(c.scenario); });
        std::vector<std::string> paths;
        for (const auto& d : devices) paths.push_back(path(*d));
        EXPECT_EQ(paths, c.paths);
        EXPECT_EQ(namespaces(devices), c.namespaces);
        EXPECT_EQ(Journal::read().count("init"), c.inits);
        const auto sent = zelt::testsupport::vmk::submissions();
        EXPECT_EQ(zelt::testsupport::vmk::identifyCount(1, sent), c.controllerIdentifies);
        EXPECT_EQ(zelt::testsupport::vmk::identifyCount(0, sent), c.namespaceIdentifies);
        // The message belongs to a cut scan: one line for 5000 namespaces, none in the other
        // cases.
        EXPECT_EQ(linesWith(lines, "only the first 1024 are asked for"), c.namespaceIdentifies == 1024 ? 1u : 0u);
        for (const auto& d : devices) {
            EXPECT_TRUE(d->supports("NVME"));
            EXPECT_EQ(d->getProtocolIdentifiers().size(), 1u);
            // Placeholders until identification: one-byte true under text keys.
            EXPECT_EQ(d->getAttributes().find("Firmware")->getValueSize(), 1u);
            EXPECT_EQ(d->getAttributes().find("ModelNumber")->getTypeName(), "string");
        }
        devices.clear();
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty()) << "no handle left once the devices are gone";
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
    }
}

TEST(NVMeDeviceFinder, NoDriversTriesTheNinetyNineProbeNames) {
    Devices devices;
    auto lines = logLines([&] { devices = scan(R"({})"); });
    EXPECT_TRUE(devices.empty());
    auto inits = Journal::read().of("init");
    ASSERT_EQ(inits.size(), 2u + 198u) << "two lists, then each probe name through both drivers";
    // A probe name takes two inits, inbox then TAVO, after the two list requests, so name n begins
    // at index 2 + 2 * n: orvex-nvme3 at 8, with its TAVO attempt at 9.
    for (int n = 0; n < 99; ++n) {
        std::string probe = "orvex-nvme" + std::to_string(n);
        EXPECT_NE(zelt::testsupport::vmk::signatureWithoutAddress(inits[2 + 2 * n])
                      .find(zelt::testsupport::vmk::expectedSignature(probe, "VMware", {}).substr(8, 64)),
                  std::string::npos)
            << probe;
    }
    EXPECT_EQ(linesWith(lines, "Failed to connect to device. Ignoring orvex-nvme"), 99u);
    // The 99 names run from 0 to 98; a line for 99 would mean one step too many.
    EXPECT_EQ(linesWith(lines, "Ignoring orvex-nvme99"), 0u);

    // Both lists failing while a TAVO adapter answers: every probe name is still tried.
    devices = scan(R"({"tavo": {"adapters": [{"name": "orvex-nvme3", "controller": {"namespaces": [{"nsid": 1}]}}]},
                      "failures": [{"driver": "tavo", "callback": 17, "result": 5}]})");
    // Just the list callback of TAVO is made to fail, so connecting to orvex-nvme3 by its probe
    // name still works.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(path(*devices[0]), "orvex-nvme3");
    EXPECT_EQ(devices[0]->getCommandPathForSet("NVME")->getName(), "nvme::tavo");
    EXPECT_FALSE(devices[0]->hasAttribute(attr::Firmware())) << "probe candidates carry only their path";
    EXPECT_EQ(Journal::read().count("init"), 2u + 99u + 99u)
        << "orvex-nvme3 connects through TAVO after the inbox refusal";
}

TEST(NVMeDeviceFinder, OneDeviceScanAndRescan) {
    // Inbox first, even when TAVO lists the adapter.
    vmkmgmt_standin::standinLoadScenario(
        R"({"inbox": {"adapters": [{"name": "shared"}]}, "tavo": {"adapters": [{"name": "shared"}]}})");
    Devices devices;
    DeviceFinder().scan(devices);
    // The one adapter has no controller description and yields two devices; the second is needed
    // below as a holder of the first path's connection.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->getCommandPathForSet("NVME")->getName(), "nvme::esxi");

    // No "DevicePath": both opens fail, and the error line ends after "Ignoring ".
    auto bare = std::make_unique<Device>();
    DeviceFinder finder;
    // Starts as true so that the false checked below must come from the scan.
    bool connected = true;
    auto lines = logLines([&] { connected = finder.scan(bare); });
    EXPECT_FALSE(connected);
    EXPECT_EQ(bare->getCommandPaths().size(), 0u);
    size_t ignoring = 0;
    for (const auto& line : lines) {
        auto at = line.find("Failed to connect to device. Ignoring ");
        if (at == std::string::npos) continue;
        ++ignoring;
        EXPECT_EQ(line.substr(at), "Failed to connect to device. Ignoring ");
    }
    EXPECT_EQ(ignoring, 1u);

    // A rescan of a device that holds an "nvme::esxi" path stores the newly tested path and
    // connection; the old connection closes when its last holder lets go.
    std::shared_ptr<zelt::core::CommandPath> old = devices[0]->getCommandPath("nvme::esxi");
    // Holding the old path and connection keeps their memory in use, so the pointer comparisons
    // after the rescan cannot be misled by a new object at the same address.
    std::shared_ptr<zelt::core::Connection> oldConnection = old->getConnection();
    EXPECT_TRUE(finder.scan(devices[0]));
    auto renewed = devices[0]->getCommandPath("nvme::esxi");
    EXPECT_NE(renewed, old);
    EXPECT_NE(renewed->getConnection(), oldConnection);
    EXPECT_EQ(devices[0]->getProtocolIdentifiers().size(), 1u) << "the identifier is not added twice";
    // The command set refers to its path by name, and the new path took over that name, so the
    // entry reads the same as before.
    EXPECT_EQ(devices[0]->getCommandSets().at("NVME"), "nvme::esxi");
    // The namespace copy and the command records still hold the old path's connection.
    old.reset();
    // This local pointer must go before the devices do, or the new connection would outlive them
    // and the count of destroys would not rise.
    renewed.reset();
    size_t destroysBefore = Journal::read().count("destroy");
    devices.clear();
    EXPECT_EQ(Journal::read().count("destroy"), destroysBefore + 1) << "the new connection";
    EXPECT_TRUE(oldConnection->isOpen());
    oldConnection.reset();
    EXPECT_EQ(Journal::read().count("destroy"), destroysBefore + 2) << "the old one, with its last holder";
    EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
}

TEST(NVMeDeviceFinder, ShortControllerDataEndTheEnumeration) {
    // The paths always hand out 4096 bytes; a path double gives 4095.
    auto path = std::make_shared<zelt::testsupport::TestCommandPath>("nvme::esxi");
    // One byte short of a full Identify page. The double gives the same output to both commands,
    // so the active list and then the controller data are refused.
    path->script().output = Payload(4095);
    auto candidate = std::make_unique<Device>();
    candidate->addCommandPath(path);
    candidate->addCommandSet("NVME", "nvme::esxi");
    Devices devices;
    // Called directly with a prepared candidate, so nothing is opened and no path test adds to the
    // commands counted below.
    EXPECT_FALSE(DeviceFinder().enumerateActiveNamespaces(candidate, devices));
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(path->script().sent.size(), 2u) << "CNS 2, then CNS 1 and no Identify Namespace";
}

TEST(NVMeDeviceFinder, CopiesAndTheDeviceManager) {
    DeviceFinder finder;
    // Values unlike the defaults of 0 and empty text, so a field dropped in copying would show.
    finder.setFlag(1);
    finder.setText("kept");
    auto clone = finder.clone();
    auto* copy = dynamic_cast<DeviceFinder*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "NVME");
    EXPECT_EQ(copy->getFlag(), 1);
    EXPECT_EQ(copy->getText(), "kept");

    // End to end: the default inventory, one identified device per namespace.
    vmkmgmt_standin::standinLoadScenario("");
    {
        // The inner block ends the manager's life, and with it the devices and their connections,
        // before the handles are checked.
        zelt::core::DeviceManager manager;
        manager.addDeviceFinder(DeviceFinder());
        // Without identification the devices would still carry the finder's placeholders instead
        // of a real model and firmware.
        manager.setIdentifyOnScan(true);
        manager.scan();
        const auto& devices = manager.getDevices();
        ASSERT_EQ(devices.size(), 3u);
        for (const auto& device : devices) {
            const auto& a = device->getAttributes();
            EXPECT_EQ(a.getStringAttribute(attr::ModelNumber()), "Korvanta Simulated NVMe SSD");
            EXPECT_EQ(a.getStringAttribute(attr::Firmware()), "7.2.22");
            EXPECT_TRUE(a.getBooleanAttribute(attr::Korvanta()))
                << "the stand-in's drives carry the maker's own vendor id";
            EXPECT_TRUE(a.getBooleanAttribute(attr::Orvex()));
            EXPECT_EQ(a.getUInt32Attribute(attr::SectorSize()), 512u);
            EXPECT_TRUE(a.contains(attr::MaximumLBA()));
        }
        std::vector<std::string> serials;
        for (const auto& device : devices)
            serials.push_back(device->getAttributes().getStringAttribute(attr::SerialNumber()));
        // Sorted so that the check does not depend on the order of the devices. Two of the three
        // are namespaces of one adapter and share its serial number, hence the repeated entry.
        std::sort(serials.begin(), serials.end());
        EXPECT_EQ(serials, (std::vector<std::string>{"NVMESERIAL0001", "NVMESERIAL0001", "NVMESERIAL0001-2"}));
    }
    EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
    EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
}

TEST(NVMeDeviceFinder, DeviceManagerOverAScenario) {
    // TAVO lists first, so the inbox adapter is never asked; namespace 3 has 4 KiB sectors.
    vmkmgmt_standin::standinLoadScenario(R"({
      "inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0"}]},
      "tavo": {"adapters": [
        {"name": "orvex-nvme0", "controller": {"serial": "TAVO0", "model": "Some Other SSD", "pciVendorId": 4096,
                                                "namespaces": [{"nsid": 1}, {"nsid": 3, "lbaFormats": [{"lbads": 12}]}]}},
        {"name": "orvex-nvme1", "controller": {"serial": "TAVO1", "model": "ORVEX Drive", "pciVendorId": 4096,
                                                "namespaces": [{"nsid": 1}]}}]}
    })");
    {
        zelt::core::DeviceManager manager;
        manager.addDeviceFinder(DeviceFinder());
        manager.setIdentifyOnScan(true);
        manager.scan();
        struct Expected {
            std::string path, serial;
            uint32_t namespaceId, sectorSize;
            bool orvex;
        };
        // Rows are in scan order: adapters as TAVO lists them, namespaces as their controller
        // does. The 4096 comes from the format's lbads of 12, which is a power of two: 2^12 =
        // 4096.
        std::vector<Expected> expected = {{"orvex-nvme0", "TAVO0", 1, 512, false},
                                          {"orvex-nvme0", "TAVO0", 3, 4096, false},
                                          {"orvex-nvme1", "TAVO1", 1, 512, true}};
        ASSERT_EQ(manager.getDevices().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& device = *manager.getDevices()[i];
            const auto& a = device.getAttributes();
            EXPECT_EQ(path(device), expected[i].path);
            EXPECT_EQ(a.getStringAttribute(attr::SerialNumber()), expected[i].serial);
            EXPECT_EQ(a.getUInt32Attribute(attr::NamespaceId()), expected[i].namespaceId);
            EXPECT_EQ(a.getUInt32Attribute(attr::SectorSize()), expected[i].sectorSize);
            // Presence is tested, not value: the attribute is absent for the drive named Some
            // Other SSD and there for ORVEX Drive, though both report the same PCI vendor id.
            EXPECT_EQ(a.contains(attr::Orvex()), expected[i].orvex);
            EXPECT_FALSE(a.contains(attr::Korvanta()));
            EXPECT_EQ(device.getCommandPathForSet("NVME")->getName(), "nvme::tavo");
        }
        // The inbox list ("nvmeMgmt") is never asked; each adapter is tried through the inbox driver
        // first, then connects through TAVO.
        for (const auto& init : Journal::read().of("init"))
            EXPECT_NE(zelt::testsupport::vmk::text(init, "signature").substr(8, 18), "6e766d654d676d7400");
        // One TAVO list request and two inits for each of the two adapters: 1 + 2 * 2 = 5.
        EXPECT_EQ(Journal::read().count("init"), 1u + 2u * 2u);
    }
    EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
    EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
}
