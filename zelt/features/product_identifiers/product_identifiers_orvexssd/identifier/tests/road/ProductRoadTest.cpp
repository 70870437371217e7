// The product identifier end to end: a device manager with the NVMe finder, identification and
// the identifier over the simulated management library, its handlers answering the logs and the
// vendor-unique read; what reached the drives, and the attributes that came back.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifierTestSupport.h"
#include "VmkMgmtStandinControl.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/Submissions.h"
#include "zelt/core/Strings.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#include "zelt/features/feature/UUID.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"

namespace {

namespace attr = zelt::core::attributes;
namespace ps = zelt::features::product_identifiers::korvanta_ssd::ProductStrings;
using vmkmgmt_standin::StandinCompletion;
using vmkmgmt_standin::StandinRequest;
using zelt::testsupport::vmk::Submission;

std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream file(std::string(VRK_PRODUCT_IDENTIFIER_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ProductRoad : public ::testing::Test {
protected:
    void scan(const std::string& scenario) {
        vmkmgmt_standin::standinLoadScenario(scenario);
        manager = std::make_unique<zelt::core::DeviceManager>();
        manager->addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
        manager->addProductIdentifier(zelt::features::product_identifiers::korvanta_ssd::ProductIdentifier());
        manager->setIdentifyOnScan(true);
        manager->scan();
        ASSERT_FALSE(manager->getDevices().empty());
    }
    std::string text(std::size_t device, const zelt::core::Attribute& definition) const {
        return manager->getDevices().at(device)->getAttributes().getStringAttribute(definition);
    }
    bool flag(std::size_t device, const zelt::core::Attribute& definition) const {
        return manager->getDevices().at(device)->getAttributes().getBooleanAttribute(definition);
    }
    // What reached the drives besides Identify: the opcode, with the log identifier of a Get Log Page.
    static std::vector<int> besidesIdentify(std::size_t* uuidLists = nullptr) {
        std::vector<int> sent;
        for (const Submission& s : zelt::testsupport::vmk::submissions()) {
            if (s.opcode == 0x06) {
                if (uuidLists != nullptr && s.cns() == 0x17) ++*uuidLists;
                continue;
            }
            sent.push_back(s.opcode == 0x02 ? 0x200 + s.logId() : s.opcode);
        }
        return sent;
    }
    void TearDown() override {
        manager.reset();
        vmkmgmt_standin::standinClearHandlers();
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
    }
    std::unique_ptr<zelt::core::DeviceManager> manager;
};

TEST_F(ProductRoad, DefaultDrivesReadOnlyTheirEffectsLog) {
    scan("");
    ASSERT_EQ(manager->getDevices().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(text(i, attr::ProductFamily()), "Korvanta SSD");
        EXPECT_EQ(text(i, attr::Product()), "");
        EXPECT_FALSE(flag(i, attr::SMI()));
        EXPECT_FALSE(flag(i, attr::KorvantaNVMe()));
    }
    EXPECT_EQ(besidesIdentify(), (std::vector<int>{0x205, 0x205, 0x205}));
}

// A client drive of 500 GB without namespace management: its controller data patched, its effects
// log passing the vendor-unique read, which answers with the vendor block.
TEST_F(ProductRoad, ClientDriveThroughTheHandlers) {
    std::vector<std::uint8_t> controller = fixture("../../../model_tables/tests/fixtures/nvme_id_ctrl.bin");
    ASSERT_EQ(controller.size(), 4096u);
    controller[0] = 0x5A;
    controller[1] = 0x1E;
    controller[256] &= std::uint8_t(~0x08);
    const std::string serial = "ROAD-CLIENT-0001    ";
    std::copy(serial.begin(), serial.end(), controller.begin() + 4);
    vmkmgmt_standin::standinRegisterIdentifyHandler(0x01, [controller](const StandinRequest& request) {
        std::copy_n(controller.begin(), std::min(controller.size(), request.buffer.size()), request.buffer.begin());
        return StandinCompletion();
    });
    std::vector<std::uint8_t> effects = fixture("nvme_effects_log.bin");
    effects[0xC2 * 4] = 0x01;
    vmkmgmt_standin::standinRegisterOpcodeHandler(0x02, [effects](const StandinRequest& request) {
        StandinCompletion completion;
        if ((request.entry[40]) != 0x05) {
            completion.statusCodeType = 1;
            completion.statusCode = 0x09; // invalid log page
            return completion;
        }
        std::copy_n(effects.begin(), std::min(effects.size(), request.buffer.size()), request.buffer.begin());
        return completion;
    });
    std::vector<std::uint8_t> block(4096, 0);
    const std::string fields =
        std::string("GSRev") + std::string(3, '\0') + std::string(ps::clientProductCode[0]) + "3.0C" + "K7LB";
    std::copy(fields.begin(), fields.end(), block.begin() + 160);
    std::vector<std::uint32_t> vendorReadDwords;
    vmkmgmt_standin::standinRegisterOpcodeHandler(0xC2, [block, &vendorReadDwords](const StandinRequest& request) {
        vendorReadDwords.push_back(std::uint32_t(request.entry[40]) | std::uint32_t(request.entry[41]) << 8);
        EXPECT_EQ(request.entry[48], 0x58); // CDW12
        std::copy_n(block.begin(), std::min(block.size(), request.buffer.size()), request.buffer.begin());
        return StandinCompletion();
    });
    scan(R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0", "controller": {"serial": "ROAD-CLIENT-0001",
             "namespaces": [{"nsid": 1, "size": 976773168}]}}]}})");
    ASSERT_EQ(manager->getDevices().size(), 1u);
    EXPECT_TRUE(flag(0, attr::SMI()));
    EXPECT_EQ(text(0, attr::Product()), std::string(ps::clientCodeName[0]));
    EXPECT_EQ(text(0, attr::ConfigID()), "K7LB_500");
    EXPECT_EQ(text(0, attr::ProductFamily()), std::string(ps::clientMarketingString[0]));
    EXPECT_EQ(text(0, attr::OEM()), std::string(ps::oemCustomer[8]));
    EXPECT_EQ(text(0, attr::FormFactor()), "M_2");
    EXPECT_EQ(text(0, attr::GlowstepRevision()), "3.0C");
    EXPECT_EQ(vendorReadDwords, std::vector<std::uint32_t>{1024});
    EXPECT_EQ(besidesIdentify(), (std::vector<int>{0x205, 0xC2}));
}

// The maker's drive with the generic marketing string: the Marketing Description page, under
// the vendor UUID's index that the feature looks up in the drive's UUID List.
TEST_F(ProductRoad, GenericMarketingStringFromTheDrivesPage) {
    namespace korvanta = zelt::features::product_identifiers::korvanta_ssd;
    const std::string model = korvanta::identifier_testing::modelFor(37, "Korvanta SSD");
    const std::string vendor = zelt::core::Strings::toHexString(zelt::features::uuid::vendorUUID.data(),
                                                                unsigned(zelt::features::uuid::vendorUUID.size()));
    scan(
        R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0", "controller": {"serial": "ROAD-PAGE-0001", "model": ")" +
        model + R"(", "pciVendorId": "0x1E5A", "namespaces": [{"nsid": 1}], "uuids": [")" + vendor +
        R"("], "vendorLogs": [{"logId": 221, "uuid": ")" + vendor + R"(", "text": "Korvanta Road Page Series"}]}}]}})");
    ASSERT_EQ(manager->getDevices().size(), 1u);
    EXPECT_EQ(text(0, attr::Product()), korvanta::identifier_testing::code(37));
    EXPECT_EQ(text(0, attr::ProductFamily()), "Korvanta Road Page Series");
    std::size_t uuidLists = 0;
    EXPECT_EQ(besidesIdentify(&uuidLists), (std::vector<int>{0x2DD}));
    EXPECT_EQ(uuidLists, 1u);
}

} // namespace
