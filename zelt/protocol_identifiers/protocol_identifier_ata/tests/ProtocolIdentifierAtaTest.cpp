#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "zelt/core/ByteReader.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/testsupport/TestDoubles.h"
#include "zelt/protocol_identifiers/protocol_identifier_ata/ProtocolIdentifier_ATA.h"

namespace {

using zelt::core::Payload;
using zelt::protocol_identifiers::ata::ProtocolIdentifier;
namespace attributes = zelt::core::attributes;

// IDENTIFY DEVICE data of the emulated SATA disk, with words and text fields to override.
struct IdentifyBuilder {
    std::vector<uint8_t> bytes;
    IdentifyBuilder() {
        std::ifstream file(VRK_ATA_IDENTIFY_FIXTURE, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    IdentifyBuilder& word(size_t index, uint16_t value) {
        bytes.at(index * 2) = uint8_t(value);
        bytes.at(index * 2 + 1) = uint8_t(value >> 8);
        return *this;
    }
    IdentifyBuilder& dword(size_t index, uint32_t value) {
        return word(index, uint16_t(value)).word(index + 1, uint16_t(value >> 16));
    }
    // Two characters a word, the first in the high byte, padded with blanks.
    IdentifyBuilder& text(size_t firstWord, size_t words, const std::string& value) {
        for (size_t i = 0; i < words * 2; ++i)
            bytes.at(firstWord * 2 + (i ^ 1)) = i < value.size() ? uint8_t(value[i]) : ' ';
        return *this;
    }
};

// A device whose "ATA" commands are answered by a scripted path with the identify data.
struct Drive {
    zelt::core::Device device;
    std::shared_ptr<zelt::testsupport::TestCommandPath> path =
        std::make_shared<zelt::testsupport::TestCommandPath>("ata::test");
    explicit Drive(const std::vector<uint8_t>& identify) {
        path->script().output = Payload(identify.data(), identify.size());
        device.addCommandPath(path);
        device.addCommandSet("ATA", "ata::test");
    }
    std::vector<std::string> sent() const {
        std::vector<std::string> names;
        for (const auto& command : path->script().sent) names.push_back(command.commandName);
        return names;
    }
};

// The value as text: strings as they are, booleans "true"/"false", numbers in decimal.
std::string valueOf(const zelt::core::AttributeCollection& collection, const std::string& key) {
    const zelt::core::Attribute* attribute = collection.find(key);
    if (attribute == nullptr) return "<absent>";
    const Payload& value = attribute->getValue();
    const std::string type = attribute->getTypeName();
    if (type == "string")
        return value.size() ? std::string(reinterpret_cast<const char*>(value.data()), value.size() - 1) : "";
    if (type == "boolean")
        return value.size() == 1 && value[0] == 1 ? "true" : value.size() == 1 && value[0] == 0 ? "false" : "?";
    return std::to_string(zelt::core::leBytes(zelt::core::bytesOf(value), 0, value.size()));
}

std::map<std::string, std::string> identified(Drive& drive) {
    ProtocolIdentifier identifier;
    EXPECT_EQ(identifier.identify(drive.device).getCode(), 0);
    std::map<std::string, std::string> values;
    for (const auto& [key, attribute] : drive.device.getAttributes())
        values[key] = valueOf(drive.device.getAttributes(), key);
    return values;
}

TEST(AtaProtocolIdentifier, EmulatedDriveGivesExactlyTheseAttributes) {
    Drive drive(IdentifyBuilder().bytes);
    const std::map<std::string, std::string> expected = {
        {"SerialNumber", "SATASERIAL01"},
        {"Firmware", "2.5+"},
        {"ModelNumber", "TESTSATA-SSD"},
        {"ErrorString", ""},
        {"MaximumLBA", "524287"},
        {"EnhancedSecurityExtendedTimeReported", "false"},
        {"EnhancedSecurityEraseReported", "false"},
        {"NormalSecurityEraseUnit", "0"},
        {"EnhancedSecurityEraseUnit", "0"},
        {"TrimSupported", "true"},
        {"HDD", "true"},
        {"SectorSize", "512"},
        {"WWID", "0"},
        {"SecurityFrozen", "false"},
        {"SecurityLocked", "false"},
        {"SecurityEnabled", "false"},
        {"SecuritySupported", "false"},
        {"SMARTEnabled", "true"},
        {"DIPMSupported", "false"},
        {"DIPMEnabled", "false"},
        {"WriteCacheSupported", "true"},
        {"WriteCacheEnabled", "true"},
        {"AccessibleMaxAddressSupported", "false"},
        {"SSCEnabled", "false"},
        {"TCGSupported", "true"},
        {"DigitalFenceSupported", "false"},
        {"RemoteSecureEraseSupported", "false"},
        {"EDriveSupported", "false"},
        {"SanitizeSupported", "false"},
        {"SanitizeCryptoScrambleSupported", "false"},
        {"SanitizeBlockEraseSupported", "false"},
        {"SMARTSelfTestSupported", "false"},
        {"TrimSize", "0"},
        {"PhyConfig", "0"},
        {"SataNegotiatedSpeed", "Unknown"},
        {"DownloadMicrocodePossible", "true"},
    };
    EXPECT_EQ(identified(drive), expected);
    EXPECT_EQ(drive.sent(), (std::vector<std::string>{"CheckPowerMode", "IdentifyDevice"}));
    // The text fields were swapped in place: the data the record holds now read in text order.
    const Payload& data = drive.path->script().output;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()) + 20, 12), "SATASERIAL01");
    // The fixture carries no checksum, and its data pass the check all the same.
    EXPECT_TRUE(ProtocolIdentifier::validateIdentifyChecksum(Payload(IdentifyBuilder().bytes.data(), 512)));
}

TEST(AtaProtocolIdentifier, WordsAndBits) {
    struct Row {
        const char* name;
        std::function<void(IdentifyBuilder&)> edit;
        std::map<std::string, std::string> expected;
    };
    const std::vector<Row> rows = {
        {"security word",
         [](IdentifyBuilder& b) { b.word(128, 0x002F); },
         {{"SecuritySupported", "true"},
          {"SecurityEnabled", "true"},
          {"SecurityLocked", "true"},
          {"SecurityFrozen", "true"},
          {"EnhancedSecurityEraseReported", "true"}}},
        {"erase times in two-minute units",
         [](IdentifyBuilder& b) { b.word(89, 0x8003).word(90, 0x7FFF); },
         {{"EnhancedSecurityExtendedTimeReported", "true"},
          {"NormalSecurityEraseUnit", "360"},
          {"EnhancedSecurityEraseUnit", "3932040"}}},
        {"28-bit count saturated",
         [](IdentifyBuilder& b) { b.dword(60, 0x0FFFFFFF).dword(100, 0).dword(102, 1); },
         {{"MaximumLBA", "4294967295"}}},
        {"28-bit count used even when the 48-bit one is larger",
         [](IdentifyBuilder& b) { b.dword(60, 1000).dword(100, 0x12345678); },
         {{"MaximumLBA", "999"}}},
        {"28-bit count 0", [](IdentifyBuilder& b) { b.dword(60, 0); }, {{"MaximumLBA", "18446744073709551615"}}},
        {"logical sector of 2048 words",
         [](IdentifyBuilder& b) { b.word(106, 0x5000).dword(117, 2048); },
         {{"SectorSize", "4096"}}},
        {"largest logical sector",
         [](IdentifyBuilder& b) { b.word(106, 0x5000).dword(117, 32768); },
         {{"SectorSize", "65536"}}},
        {"logical sector above the bound",
         [](IdentifyBuilder& b) { b.word(106, 0x5000).dword(117, 32769); },
         {{"SectorSize", "512"}}},
        {"logical sector far above the bound",
         [](IdentifyBuilder& b) { b.word(106, 0x5000).dword(117, 0xFFFFFFFF); },
         {{"SectorSize", "512"}}},
        {"logical sector below the bound",
         [](IdentifyBuilder& b) { b.word(106, 0x5000).dword(117, 255); },
         {{"SectorSize", "512"}}},
        {"bit 12 clear", [](IdentifyBuilder& b) { b.word(106, 0x4000).dword(117, 2048); }, {{"SectorSize", "512"}}},
        {"word 106 not valid",
         [](IdentifyBuilder& b) { b.word(106, 0x9000).dword(117, 2048); },
         {{"SectorSize", "512"}}},
        {"rotation rate 1", [](IdentifyBuilder& b) { b.word(217, 1); }, {{"HDD", "false"}}},
        {"rotation rate 7200", [](IdentifyBuilder& b) { b.word(217, 7200); }, {{"HDD", "true"}}},
        {"speed 1", [](IdentifyBuilder& b) { b.word(77, 0x0002); }, {{"SataNegotiatedSpeed", "1.5 Gbs"}}},
        {"speed 2", [](IdentifyBuilder& b) { b.word(77, 0x0004); }, {{"SataNegotiatedSpeed", "3.0 Gbs"}}},
        {"speed 3", [](IdentifyBuilder& b) { b.word(77, 0xFFF7); }, {{"SataNegotiatedSpeed", "6.0 Gbs"}}},
        {"speed 4", [](IdentifyBuilder& b) { b.word(77, 0x0008); }, {{"SataNegotiatedSpeed", "Unknown"}}},
        {"speed 7", [](IdentifyBuilder& b) { b.word(77, 0x000E); }, {{"SataNegotiatedSpeed", "Unknown"}}},
        {"all generations",
         [](IdentifyBuilder& b) { b.word(76, 0x000E); },
         {{"SataGen1", "true"}, {"SataGen2", "true"}, {"SataGen3", "true"}}},
        {"second generation only",
         [](IdentifyBuilder& b) { b.word(76, 0x0004); },
         {{"SataGen1", "<absent>"}, {"SataGen2", "true"}, {"SataGen3", "<absent>"}}},
        {"WWID little-endian words",
         [](IdentifyBuilder& b) { b.word(108, 0x1122).word(109, 0x3344).word(110, 0x5566).word(111, 0x7788); },
         {{"WWID", std::to_string(0x7788556633441122ULL)}}},
        {"feature bits",
         [](IdentifyBuilder& b) {
             b.word(59, 0xB000)
                 .word(69, 0x0080)
                 .word(84, 0x0002)
                 .word(78, 0x0008)
                 .word(79, 0x0008)
                 .word(119, 0x0100)
                 .word(129, 0x0002)
                 .word(48, 0)
                 .word(82, 0)
                 .word(85, 0)
                 .word(169, 0)
                 .word(105, 8)
                 .word(138, 0x1234);
         },
         {{"SanitizeSupported", "true"},
          {"SanitizeCryptoScrambleSupported", "true"},
          {"SanitizeBlockEraseSupported", "true"},
          {"EDriveSupported", "true"},
          {"SMARTSelfTestSupported", "true"},
          {"DIPMSupported", "true"},
          {"DIPMEnabled", "true"},
          {"AccessibleMaxAddressSupported", "true"},
          {"SSCEnabled", "true"},
          {"TCGSupported", "false"},
          {"WriteCacheSupported", "false"},
          {"WriteCacheEnabled", "false"},
          {"SMARTEnabled", "false"},
          {"TrimSupported", "false"},
          {"TrimSize", "8"},
          {"PhyConfig", "4660"}}},
        {"maker's drive keeps fence and remote erase",
         [](IdentifyBuilder& b) { b.text(27, 20, "ORVEX SA500").word(157, 3); },
         {{"Orvex", "true"}, {"DigitalFenceSupported", "true"}, {"RemoteSecureEraseSupported", "true"}}},
        {"other drive clears them",
         [](IdentifyBuilder& b) { b.word(157, 3); },
         {{"Orvex", "<absent>"}, {"DigitalFenceSupported", "false"}, {"RemoteSecureEraseSupported", "false"}}},
        {"bootloader",
         [](IdentifyBuilder& b) { b.text(27, 20, "x orvexbootloader v2"); },
         {{"ModelNumber", "OrvexBootloader"}, {"Orvex", "true"}}},
        {"tilde, brace and high bytes become blanks",
         [](IdentifyBuilder& b) {
             b.text(10, 10,
                    std::string("A~B{C\x80"
                                "D\xFF"));
         },
         {{"SerialNumber", "A B C D"}}},
        {"field of blanks", [](IdentifyBuilder& b) { b.text(23, 4, ""); }, {{"Firmware", ""}}},
        {"serial with star is the error text",
         [](IdentifyBuilder& b) { b.text(10, 10, "*DRIVE FAULT"); },
         {{"ErrorString", "*DRIVE FAULT"}, {"SerialNumber", "*DRIVE FAULT"}}},
        {"star inside the serial", [](IdentifyBuilder& b) { b.text(10, 10, "OK*"); }, {{"ErrorString", ""}}},
        {"error words win",
         [](IdentifyBuilder& b) { b.text(10, 10, "*X").text(140, 10, " E42 "); },
         {{"ErrorString", "E42"}}},
    };
    for (const Row& row : rows) {
        IdentifyBuilder builder;
        row.edit(builder);
        Drive drive(builder.bytes);
        auto values = identified(drive);
        for (const auto& [key, value] : row.expected) {
            auto found = values.find(key);
            EXPECT_EQ(found == values.end() ? "<absent>" : found->second, value) << row.name << ": " << key;
        }
    }
}

TEST(AtaProtocolIdentifier, AttributesReadBeforehand) {
    { // CSMI: IDENTIFY DEVICE only.
        Drive drive(IdentifyBuilder().bytes);
        drive.device.getAttributes().setBooleanAttribute(attributes::CSMI(), true);
        identified(drive);
        EXPECT_EQ(drive.sent(), std::vector<std::string>{"IdentifyDevice"});
    }
    { // IDE mode: no microcode download.
        Drive drive(IdentifyBuilder().bytes);
        drive.device.getAttributes().setBooleanAttribute(attributes::ControllerIDEMode(), true);
        EXPECT_EQ(identified(drive).count("DownloadMicrocodePossible"), 0u);
    }
    { // "Orvex" set before: the fence bits stay as read.
        Drive drive(IdentifyBuilder().word(157, 1).bytes);
        drive.device.getAttributes().setBooleanAttribute(attributes::Orvex(), true);
        auto values = identified(drive);
        EXPECT_EQ(values["DigitalFenceSupported"], "true");
        EXPECT_EQ(values["RemoteSecureEraseSupported"], "false");
    }
}

TEST(AtaProtocolIdentifier, NothingIsSetWithoutGoodData) {
    ProtocolIdentifier identifier;
    EXPECT_EQ(identifier.getPriority(), 100);
    { // No "ATA" command set: nothing is sent.
        Drive drive(IdentifyBuilder().bytes);
        drive.device.removeCommandSet("ATA");
        zelt::core::Status status = identifier.identify(drive.device);
        EXPECT_EQ(status.getCode(), 1);
        EXPECT_EQ(status.getMessage(), "Not run.");
        EXPECT_TRUE(drive.sent().empty());
    }
    { // A failed IDENTIFY DEVICE returns its status.
        Drive drive(IdentifyBuilder().bytes);
        drive.path->script().status = zelt::core::Status::ataCommandReportedAProblem();
        EXPECT_EQ(identifier.identify(drive.device).getCode(), 10);
        EXPECT_EQ(drive.device.getAttributes().size(), 0u);
    }
    { // Short data after success.
        std::vector<uint8_t> bytes = IdentifyBuilder().bytes;
        bytes.resize(511);
        Drive drive(bytes);
        EXPECT_EQ(identifier.identify(drive.device).getCode(), 0);
        EXPECT_EQ(drive.device.getAttributes().size(), 0u);
    }
    auto copy = identifier.clone();
    EXPECT_NE(dynamic_cast<ProtocolIdentifier*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getPriority(), 100);
}

} // namespace
