#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifierTestSupport.h"
#include "TableTestSupport.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductIdentifier_KorvantaSSD.h"

// Whole identifications: the emulated drives' identify data, patched, through the protocol
// identifier and the model tables, then the product identifier; the attribute list in a file.
namespace {

using namespace zelt::features::product_identifiers::korvanta_ssd;
using namespace zelt::features::product_identifiers::korvanta_ssd::identifier_testing;
namespace support = zelt::features::product_identifiers::korvanta_ssd::model_tables::testing;
using zelt::core::Device;

// The model number of a model-table golden listing ("key=value" or "key<TAB>value" lines).
std::string modelOfListing(const std::string& file) {
    const std::vector<std::uint8_t> bytes = support::fixtureBytes(file);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ModelNumber", 0) == 0 && line.size() > 12) return line.substr(12);
    throw std::runtime_error("no model number in " + file);
}

constexpr std::size_t vendorArea = 3072;

std::vector<std::uint8_t> nvmeIdentify(const std::string& model) {
    std::vector<std::uint8_t> bytes = support::fixtureBytes("nvme_id_ctrl.bin");
    if (!model.empty()) support::nvmeText(bytes, 24, 40, model);
    return bytes;
}

std::vector<std::uint8_t> ataIdentify(const std::string& model, std::uint16_t word48) {
    std::vector<std::uint8_t> bytes = support::fixtureBytes("ata_identify.bin");
    if (!model.empty()) support::ataText(bytes, 27, 20, model);
    bytes.at(48 * 2) = std::uint8_t(word48);
    bytes.at(48 * 2 + 1) = std::uint8_t(word48 >> 8);
    return bytes;
}

// The serial rules' layout with rule 1's code and form factor "K".
std::string ruleOneSerial() { return "SX" + std::string(serial_rules::rules()[0].code) + "00112233960KZZ"; }

struct Golden {
    const char* file;
    std::function<Device()> drive;
};

Device identified(const std::vector<std::uint8_t>& identify, const char* commandSet) {
    return support::identifiedAndMatched(identify, commandSet);
}

std::vector<Golden> goldens() {
    return {
        {"qemu_nvme.txt", [] { return identified(nvmeIdentify(""), "NVME"); }},
        {"qemu_ata.txt", [] { return identified(ataIdentify("", 0x4000), "ATA"); }},
        {"nvme_family_vendor_area.txt",
         [] {
             std::vector<std::uint8_t> bytes = nvmeIdentify(modelOfListing("f095_nvme_modelnumber.txt"));
             const std::string failure = "*MEDIA WEAR LIMIT";
             std::copy(failure.begin(), failure.end(), bytes.begin() + long(vendorArea + 4));
             bytes[vendorArea + 24] = 3;
             bytes[vendorArea + 25] = 4;
             const std::string bootloader = "BL0042 ";
             std::copy(bootloader.begin(), bootloader.end(), bytes.begin() + long(vendorArea + 28));
             bytes[vendorArea + 112] = 0x01;
             bytes[vendorArea + 113] = 2;
             return identified(bytes, "NVME");
         }},
        {"nvme_smi_edrive.txt",
         [] {
             std::vector<std::uint8_t> bytes = nvmeIdentify(modelOfListing("f070_sip_nvme.txt"));
             bytes[vendorArea + 928] = 0x20;
             return identified(bytes, "NVME");
         }},
        {"ata_047_tcg_set.txt", [] { return identified(ataIdentify(modelOfListing("f047_group_a_tcg_set.txt"), 0x4001), "ATA"); }},
        {"ata_047_tcg_clear.txt", [] { return identified(ataIdentify(modelOfListing("f047_group_a_tcg_set.txt"), 0x4000), "ATA"); }},
        {"ata_rule_one_serial.txt",
         [] {
             std::vector<std::uint8_t> bytes = ataIdentify("", 0x4000);
             support::ataText(bytes, 10, 10, ruleOneSerial());
             return identified(bytes, "ATA");
         }},
        {"raid_two_members.txt",
         [] {
             Device volume = identified(nvmeIdentify(""), "NVME");
             volume.getAttributes().setBooleanAttribute(attr::RAID(), true);
             Device maker = identified(nvmeIdentify(modelOfListing("f095_nvme_modelnumber.txt")), "NVME");
             ProductIdentifier().identify(maker);
             Device foreign = identified(ataIdentify("", 0x4000), "ATA");
             ProductIdentifier().identify(foreign);
             volume.addSubDevice(maker);
             volume.addSubDevice(foreign);
             return volume;
         }},
    };
}

TEST(ProductIdentifierGolden, EmulatedDrivesPatched) {
    for (const Golden& golden : goldens()) {
        SCOPED_TRACE(golden.file);
        Device device = golden.drive();
        const std::size_t commandsBefore = device.getCommandHistory().size();
        ProductIdentifier().identify(device);
        const std::string actual = support::listing(device);
        EXPECT_EQ(actual, support::expectedListingIn(VRK_PRODUCT_IDENTIFIER_FIXTURES, golden.file, actual));
        // None of these drives is both the maker's NVMe drive and generic: nothing is sent.
        EXPECT_EQ(device.getCommandHistory().size(), commandsBefore);
    }
}

TEST(ProductIdentifierGolden, EmulatedDrivesAreForeign) {
    for (auto [identify, set] : {std::pair{nvmeIdentify(""), "NVME"}, std::pair{ataIdentify("", 0x4000), "ATA"}}) {
        SCOPED_TRACE(set);
        Device device = identified(identify, set);
        ProductIdentifier().identify(device);
        expectValues(device, {{"Korvanta", absent}, {"Product", absent}, {"SMI", "false"}, {"KorvantaGen3SATA", "false"},
                              {"KorvantaNVMe", "false"}, {"IsDualPort", "false"}});
        EXPECT_NE(device.getAttributes().getUInt32Attribute(attr::SectorDataSize()), 0u);
    }
}

} // namespace
