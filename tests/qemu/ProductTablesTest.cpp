// The product model tables on the guest's emulated drives: each drive found by the kit's finders,
// identified by its protocol identifier, then every table. The AHCI disk with the foreign model
// "TESTSATA-SSD" carries family 096's firmware prefix and takes its firmware row; the third AHCI
// disk carries a family-123 model; the emulated NVMe controller stays foreign.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VmkMgmtStandinControl.h"
#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "tests/qemu/ScsiRoadSupport.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/device_finders/linux/device_finder_sg/DeviceFinder_SG.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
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

// An SG-found disk through its ATA identifier, then the tables. Where the translator refuses the
// kit's CK_COND form of IDENTIFY (the finder then gives the disk no ATA path), the identifier
// decodes the drive's data read without CK_COND, as the ATA road's checks do.
void identifyAta(zelt::core::Device& device, const std::string& node) {
    using zelt::protocol_identifiers::ata::ProtocolIdentifier;
    if (device.supports("ATA")) {
        const auto status = ProtocolIdentifier().identify(device);
        ASSERT_EQ(status.getCode(), 0) << status.getMessage();
    } else {
        const auto record = identifyWithoutCheckCondition(node);
        ASSERT_EQ(record.getStatus().getCode(), 0) << record.getStatus().getMessage();
        zelt::core::Payload data(record.getOutputPayload().data(), record.getOutputPayload().size());
        ASSERT_EQ(data.size(), 512u);
        ProtocolIdentifier::decode(data, device.getAttributes());
    }
    kssd::ProductTables::matchAll(device);
}

TEST(ProductTables, TheForeignSataModelTakesFamily096sFirmwareRow) {
    zelt::device_finders::sg::DeviceFinder finder;
    Devices devices;
    finder.scan(devices);
    zelt::core::Device* sata1 = nullptr;
    for (auto& device : devices)
        if (valueOf(device->getAttributes(), "DevicePath") == zelt::device_finders::sg::DeviceFinder::disksFolder + disk("SATA1_NAME"))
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

TEST(ProductTables, TheEmulatedNvmeControllerStaysForeign) {
    vmkmgmt_standin::standinLoadScenario(readText("/payload/scenarios/inbox-linux.json"));
    {
        zelt::device_finders::nvme::DeviceFinder finder;
        Devices devices;
        finder.scan(devices);
        ASSERT_FALSE(devices.empty());
        for (auto& device : devices) {
            const auto status = zelt::protocol_identifiers::nvme::ProtocolIdentifier().identify(*device);
            ASSERT_EQ(status.getCode(), 0) << status.getMessage();
            const auto before = device->getAttributes().size();
            kssd::ProductTables::matchAll(*device);
            EXPECT_EQ(valueOf(device->getAttributes(), "ModelNumber"), "QEMU NVMe Ctrl");
            EXPECT_EQ(valueOf(device->getAttributes(), "Korvanta"), "<absent>");
            EXPECT_EQ(device->getAttributes().size(), before);
        }
    }
    EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
}

} // namespace
} // namespace vrk::qemu
