#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifierTestSupport.h"
#include "TableTestSupport.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"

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
        {"ata_047_tcg_set.txt",
         [] { return identified(ataIdentify(modelOfListing("f047_group_a_tcg_set.txt"), 0x4001), "ATA"); }},
        {"ata_047_tcg_clear.txt",
         [] { return identified(ataIdentify(modelOfListing("f047_group_a_tcg_set.txt"), 0x4000), "ATA"); }},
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
        expectValues(device, {{"Korvanta", absent},
                              {"Product", absent},
                              {"SMI", "false"},
                              {"KorvantaGen3SATA", "false"},
                              {"KorvantaNVMe", "false"},
                              {"IsDualPort", "false"}});
        EXPECT_NE(device.getAttributes().getUInt32Attribute(attr::SectorDataSize()), 0u);
    }
}

// ---- drives whose answers differ by command: the goldens that read a log ----

std::vector<std::uint8_t> ownFixture(const std::string& name) {
    std::ifstream file(std::string(VRK_PRODUCT_IDENTIFIER_FIXTURES) + "/" + name, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read fixture " + name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An NVMe drive answering Identify (CNS 1: the controller data, CNS 0: the namespace data) and
// the answers by log identifier and 0xC2; the protocol identifier has run. `sent` lists what
// reached it afterwards: a log identifier, 0xC2, or 0x100 + CNS for an Identify.
struct ScriptedDrive {
    Device device;
    std::shared_ptr<std::vector<int>> sent = std::make_shared<std::vector<int>>();

    ScriptedDrive(std::vector<std::uint8_t> controller, std::vector<std::uint8_t> ns, std::map<int, Answer> answers) {
        auto path = std::make_shared<zelt::testsupport::TestCommandPath>("NVME::golden");
        auto& script = path->script();
        script.onSend = [&script, controller, ns, answers, sent = sent](const zelt::core::Command& command,
                                                                        zelt::core::Payload&) {
            const auto& nvme = dynamic_cast<const zelt::commands::nvme::Command&>(command);
            const std::uint32_t cdw10 = nvme.getSubmissionQueueEntry().cdw10;
            const std::vector<std::uint8_t>* bytes = nullptr;
            zelt::core::Status status;
            if (nvme.getOpcode() == 0x06) {
                sent->push_back(0x100 + int(cdw10 & 0xFF));
                if ((cdw10 & 0xFF) == 1) bytes = &controller;
                if ((cdw10 & 0xFF) == 0) bytes = &ns;
            } else {
                const int key = nvme.getOpcode() == 0x02 ? int(cdw10 & 0xFF) : nvme.getOpcode();
                sent->push_back(key);
                if (auto it = answers.find(key); it != answers.end()) {
                    bytes = &it->second.bytes;
                    status = it->second.status;
                }
            }
            script.status = bytes ? status : zelt::core::Status::deviceDoesNotSupportThisCommandSet();
            script.output = bytes ? zelt::core::Payload(bytes->data(), bytes->size()) : zelt::core::Payload();
        };
        device.addCommandPath(path);
        device.addCommandSet("NVME", path->getName());
        device.addAttribute(zelt::core::Attribute(attr::NamespaceId(), std::uint32_t(1)));
        zelt::protocol_identifiers::nvme::ProtocolIdentifier().identify(device);
        sent->clear();
    }
};

std::vector<std::uint8_t> clientBlock() {
    std::vector<std::uint8_t> block(4096, 0);
    const std::string fields =
        std::string("GSRev") + std::string(3, '\0') + std::string(ps::clientProductCode[1]) + "2.1B" + "Q3RA";
    std::copy(fields.begin(), fields.end(), block.begin() + 160);
    return block;
}

struct LogGolden {
    const char* file;
    std::function<ScriptedDrive()> drive;
    std::vector<int> sent; // by the product identifier, in order
};

std::vector<LogGolden> logGoldens() {
    const zelt::core::Status ok;
    return {
        {"nvme_generic_marketing_page.txt",
         [ok] {
             std::vector<std::uint8_t> controller = nvmeIdentify(modelFor(37, "Korvanta SSD"));
             const std::string bootloader = "BL77";
             std::copy(bootloader.begin(), bootloader.end(), controller.begin() + long(vendorArea + 28));
             std::vector<std::uint8_t> page(512, 0);
             const std::string text = "Korvanta Page Series 7";
             std::copy(text.begin(), text.end(), page.begin());
             return ScriptedDrive(controller, ownFixture("nvme_id_ns1.bin"), {{0xDD, {ok, page}}});
         },
         {0xDD}},
        {"nvme_generic_marketing_page_refused.txt",
         [] {
             return ScriptedDrive(nvmeIdentify(modelFor(37, "Korvanta SSD")), ownFixture("nvme_id_ns1.bin"),
                                  {{0xDD, {zelt::core::Status::deviceDoesNotSupportThisCommandSet(), {}}}});
         },
         {0xDD}},
        {"nvme_client_drive.txt",
         [ok] {
             std::vector<std::uint8_t> controller = nvmeIdentify("");
             controller[0] = 0x5A; // the maker's PCI vendor id, 1E5Ah
             controller[1] = 0x1E;
             controller[256] &= std::uint8_t(~0x08); // no namespace management
             std::vector<std::uint8_t> ns = ownFixture("nvme_id_ns1.bin");
             const std::uint64_t blocks = 976'773'168; // 500 GB of 512 bytes
             for (int i = 0; i < 8; ++i) ns[std::size_t(i)] = std::uint8_t(blocks >> (8 * i));
             std::vector<std::uint8_t> effects = ownFixture("nvme_effects_log.bin");
             effects[0xC2 * 4] = 0x01; // the vendor-unique read: supported, harmless
             return ScriptedDrive(controller, ns, {{0x05, {ok, effects}}, {0xC2, {ok, clientBlock()}}});
         },
         {0x05, 0xC2}},
        {"nvme_maker_vendor_id_qemu_effects.txt",
         [ok] {
             std::vector<std::uint8_t> controller = nvmeIdentify("");
             controller[0] = 0x5A;
             controller[1] = 0x1E;
             return ScriptedDrive(controller, ownFixture("nvme_id_ns1.bin"),
                                  {{0x05, {ok, ownFixture("nvme_effects_log.bin")}}});
         },
         {0x05}},
    };
}

TEST(ProductIdentifierGolden, DrivesThatReadALog) {
    for (const LogGolden& golden : logGoldens()) {
        SCOPED_TRACE(golden.file);
        ScriptedDrive drive = golden.drive();
        ProductIdentifier().identify(drive.device);
        const std::string actual = support::listing(drive.device);
        EXPECT_EQ(actual, support::expectedListingIn(VRK_PRODUCT_IDENTIFIER_FIXTURES, golden.file, actual));
        EXPECT_EQ(*drive.sent, golden.sent);
    }
}

} // namespace
