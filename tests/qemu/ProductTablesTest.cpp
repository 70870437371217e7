// The product model tables on the guest's emulated drives: each drive found by the kit's finders,
// identified by its protocol identifier, then every table. The AHCI disk with the foreign model
// "TESTSATA-SSD" carries family 096's firmware prefix and takes its firmware row; the third AHCI
// disk carries a family-123 model; the emulated NVMe controller stays foreign. Then the maker's
// product identifier on the same drives.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VmkMgmtStandinControl.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/JournalView.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/Submissions.h"
#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/UpdateMarketingStringForReSKU.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/Engine.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/model_tables/ProductTables.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"

namespace vrk::qemu {
namespace {

namespace kssd = zelt::features::product_identifiers::korvanta_ssd;
namespace tables = kssd::model_tables;
using Devices = std::vector<std::unique_ptr<zelt::core::Device>>;

// Every value a row writes, as valueOf reads it back.
void expectRow(const zelt::core::AttributeCollection& a, int number, const tables::Row& row) {
    EXPECT_EQ(valueOf(a, "Korvanta"), "true");
    EXPECT_EQ(valueOf(a, "Product"), std::string(kssd::ProductStrings::familyCodeName[std::size_t(number) - 1]));
    EXPECT_EQ(valueOf(a, "ProductFamily"), std::string(row.productFamily));
    EXPECT_EQ(valueOf(a, "ProductProtocol"), std::string(row.protocol));
    if (!row.oem.empty()) {
        EXPECT_EQ(valueOf(a, "OEM"), std::string(row.oem));
    }
    if (!row.configId.empty()) {
        EXPECT_EQ(valueOf(a, "ConfigID"), std::string(row.configId));
    }
    if (row.lsi) {
        EXPECT_EQ(valueOf(a, "LSI"), "true");
    }
    if (!row.formFactor.empty()) {
        EXPECT_EQ(valueOf(a, "FormFactor"), std::string(row.formFactor));
    }
}

// The row index and the family number of the only family that chooses a row for these attributes.
std::pair<int, int> onlyChosen(const zelt::core::AttributeCollection& a) {
    const auto subjects = tables::Subjects::read(a);
    std::pair<int, int> chosen{0, -1};
    int count = 0;
    for (int number = 1; number <= 123; ++number) {
        const int row = tables::chooseRow(tables::family(number), subjects);
        if (row >= 0) {
            chosen = {number, row};
            ++count;
        }
    }
    EXPECT_LE(count, 1);
    return chosen;
}

// An SG-found disk through its ATA identifier, then the tables. The finder connects every SATA
// disk, also where the translator refuses the kit's CK_COND form of IDENTIFY.
void identifyAta(zelt::core::Device& device, const std::string& node) {
    using zelt::protocol_identifiers::ata::ProtocolIdentifier;
    ASSERT_TRUE(device.supports("ATA")) << node;
    const auto status = ProtocolIdentifier().identify(device);
    ASSERT_EQ(status.getCode(), 0) << status.getMessage();
    kssd::ProductTables::matchAll(device);
}

TEST(ProductTables, TheForeignSataModelTakesFamily096sFirmwareRow) {
    zelt::device_finders::sg::DeviceFinder finder;
    Devices devices;
    finder.scan(devices);
    zelt::core::Device* sata1 = nullptr;
    for (auto& device : devices)
        if (valueOf(device->getAttributes(), "DevicePath") ==
            zelt::device_finders::sg::DeviceFinder::disksFolder + disk("SATA1_NAME"))
            sata1 = device.get();
    ASSERT_NE(sata1, nullptr);
    identifyAta(*sata1, disk("SATA1_SG"));
    const auto& a = sata1->getAttributes();
    EXPECT_EQ(valueOf(a, "ModelNumber"), "TESTSATA-SSD");
    const tables::Test& firmwareTest = tables::family(96).tests[tables::family(96).rows[1].firstTest];
    ASSERT_EQ(firmwareTest.subject, tables::Subject::Firmware);
    EXPECT_EQ(valueOf(a, "Firmware").rfind(std::string(firmwareTest.literal), 0), 0u) << valueOf(a, "Firmware");
    EXPECT_EQ(onlyChosen(a), std::pair(96, 1));
    expectRow(a, 96, tables::family(96).rows[1]);
}

TEST(ProductTables, TheThirdSataDiskIsFamily123) {
    const std::string node = disk("SATA3_SG");
    ASSERT_FALSE(node.empty()) << "no third AHCI disk in disks.env";
    auto device = std::make_unique<zelt::core::Device>();
    device->addAttribute(zelt::core::Attribute(zelt::core::attributes::DevicePath(), node));
    zelt::device_finders::sg::DeviceFinder finder;
    finder.scan(device);
    identifyAta(*device, node);
    const auto& a = device->getAttributes();
    const auto [number, row] = onlyChosen(a);
    ASSERT_EQ(number, 123) << valueOf(a, "ModelNumber");
    expectRow(a, 123, tables::family(123).rows[std::size_t(row)]);
    EXPECT_NE(valueOf(a, "ConfigID"), "<absent>");
}

// The guest's NVMe devices through the stand-in's Linux back-end, each identified by its protocol identifier.
template <class Check>
void onEmulatedNvme(Check check) {
    vmkmgmt_standin::standinLoadScenario(readText("/payload/scenarios/inbox-linux.json"));
    {
        zelt::device_finders::nvme::DeviceFinder finder;
        Devices devices;
        finder.scan(devices);
        ASSERT_FALSE(devices.empty());
        for (auto& device : devices) {
            ASSERT_EQ(zelt::protocol_identifiers::nvme::ProtocolIdentifier().identify(*device).getCode(), 0);
            const size_t before = zelt::testsupport::vmk::submissions().size();
            check(*device, before);
        }
    }
    EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
}

TEST(ProductTables, TheEmulatedNvmeControllerStaysForeign) {
    onEmulatedNvme([](zelt::core::Device& device, size_t) {
        const auto before = device.getAttributes().size();
        kssd::ProductTables::matchAll(device);
        EXPECT_EQ(valueOf(device.getAttributes(), "ModelNumber"), "QEMU NVMe Ctrl");
        EXPECT_EQ(valueOf(device.getAttributes(), "Korvanta"), "<absent>");
        EXPECT_EQ(device.getAttributes().size(), before);
    });
}

// ---- the maker's product identifier ----

std::string codeName(int family) { return std::string(kssd::ProductStrings::familyCodeName[std::size_t(family) - 1]); }

TEST(ProductIdentifier, TheEmulatedNvmeControllerStaysForeignAndIsSentNothing) {
    onEmulatedNvme([](zelt::core::Device& device, size_t before) {
        kssd::ProductIdentifier().identify(device);
        const auto& a = device.getAttributes();
        EXPECT_EQ(valueOf(a, "Korvanta"), "<absent>");
        EXPECT_EQ(valueOf(a, "Product"), "<absent>");
        for (const char* flag : {"SMI", "KorvantaGen3SATA", "KorvantaNVMe", "IsDualPort"})
            EXPECT_EQ(valueOf(a, flag), "false") << flag;
        EXPECT_EQ(zelt::testsupport::vmk::submissions().size(), before);
    });
}

TEST(ProductIdentifier, TheMakerFlagByHandReadsTheRealEffectsLog) {
    onEmulatedNvme([](zelt::core::Device& device, size_t before) {
        device.getAttributes().setBooleanAttribute(zelt::core::attributes::Korvanta(), true);
        ASSERT_EQ(valueOf(device.getAttributes(), "SupportCommandEffectsLog"), "true");
        const auto lines =
            zelt::testsupport::vmk::logLines([&] { kssd::ProductIdentifier().detectClientSSDs(device); });
        EXPECT_EQ(zelt::testsupport::vmk::linesWith(lines, "detectClientSSDs: VU_READ_COMMAND Effects: 0x00000"), 1u);
        const auto sent = zelt::testsupport::vmk::submissions();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_TRUE(sent.back().isGetLogPage(0x05));
        EXPECT_EQ(valueOf(device.getAttributes(), "SMI"), "<absent>");
    });
}

TEST(ProductIdentifier, AnAdminPathReadsTheRealSubsystemDevice) {
    // The guest's controller of the emulated serial, by its sysfs name.
    std::string controller;
    for (const std::string& name : listDirectory("/sys/class/nvme"))
        if (trimRight(readText("/sys/class/nvme/" + name + "/serial")) == "NVMESERIAL0001") controller = name;
    ASSERT_FALSE(controller.empty());
    const std::string file = "/sys/class/nvme/" + controller + "/device/subsystem_device";
    const std::string text = readText(file);
    const std::string ssid = text.substr(0, text.find('\n'));
    zelt::core::Device device;
    device.setStringAttribute(zelt::core::attributes::AdminPath(), "/dev/" + controller);
    device.setStringAttribute(zelt::core::attributes::ProductFamily(), "Korvanta SSD");
    std::string marketing = "Korvanta SSD";
    const auto lines =
        zelt::testsupport::vmk::logLines([&] { kssd::UpdateMarketingStringForReSKU(device, marketing); });
    EXPECT_EQ(zelt::testsupport::vmk::linesWith(lines, "UpdateMarketingStringForReSKU: SubSystemFileName = " + file),
              1u);
    EXPECT_EQ(zelt::testsupport::vmk::linesWith(lines, "UpdateMarketingStringForReSKU: SSID = " + ssid), 1u);
    EXPECT_EQ(valueOf(device.getAttributes(), "ProductFamily"), "Korvanta SSD");
    EXPECT_EQ(marketing, "Korvanta SSD");
}

TEST(ProductIdentifier, TheSataDisks) {
    zelt::device_finders::sg::DeviceFinder finder;
    Devices devices;
    finder.scan(devices);
    const auto byName = [&](const std::string& key) -> zelt::core::Device* {
        for (auto& device : devices)
            if (valueOf(device->getAttributes(), "DevicePath") ==
                zelt::device_finders::sg::DeviceFinder::disksFolder + disk(key))
                return device.get();
        return nullptr;
    };
    zelt::core::Device* sata1 = byName("SATA1_NAME");
    zelt::core::Device* sata2 = byName("SATA2_NAME");
    ASSERT_NE(sata1, nullptr);
    ASSERT_NE(sata2, nullptr);
    identifyAta(*sata1, disk("SATA1_SG"));
    kssd::ProductIdentifier().identify(*sata1);
    EXPECT_EQ(valueOf(sata1->getAttributes(), "Product"), codeName(96));

    // No table names the bootloader model; its word for the former parent makes it the maker's.
    identifyAta(*sata2, disk("SATA2_SG"));
    kssd::ProductIdentifier().identify(*sata2);
    EXPECT_EQ(valueOf(sata2->getAttributes(), "Korvanta"), "true");
    EXPECT_EQ(valueOf(sata2->getAttributes(), "ProductFamily"), "Korvanta SSD");

    const std::string node = disk("SATA3_SG");
    ASSERT_FALSE(node.empty());
    auto sata3 = std::make_unique<zelt::core::Device>();
    sata3->addAttribute(zelt::core::Attribute(zelt::core::attributes::DevicePath(), node));
    finder.scan(sata3);
    identifyAta(*sata3, node);
    const std::string marketing = valueOf(sata3->getAttributes(), "ProductFamily");
    const bool tcg = valueOf(sata3->getAttributes(), "TCGSupported") == "true";
    kssd::ProductIdentifier().identify(*sata3);
    EXPECT_EQ(valueOf(sata3->getAttributes(), "Product"), codeName(123));
    EXPECT_EQ(valueOf(sata3->getAttributes(), "ProductFamily"), marketing + (tcg ? " Opal Ready" : " No Opal"));
    EXPECT_EQ(valueOf(sata3->getAttributes(), "DigitalFenceSupported"), "true");
}

} // namespace
} // namespace vrk::qemu
