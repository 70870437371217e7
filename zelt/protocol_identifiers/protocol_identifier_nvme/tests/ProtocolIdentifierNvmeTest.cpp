/*
 * Runs the NVMe identifier against a command path that serves prepared Identify answers in place
 * of a drive. Drive owns a Device and shares an answer table with the path inside it: a test fills
 * the table from fixture files or from bytes built with Structure, runs the identifier, then
 * inspects the attributes and the commands that were sent. A key without an answer makes the path
 * report an error, so a failing drive is simulated by leaving answers out. Answers and
 * "NamespaceId" have to be in place before identify is called.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/core/File.h"
#include "zelt/core/attributes/DeviceAttributes.h"
#include "zelt/core/device/Device.h"
#include "zelt/protocol_identifiers/protocol_identifier_nvme/ProtocolIdentifier_NVME.h"

using zelt::core::Attribute;
using zelt::core::AttributeCollection;
using zelt::core::Device;
using zelt::core::Payload;
using zelt::core::Status;
using zelt::protocol_identifiers::nvme::ProtocolIdentifier;
namespace attr = zelt::core::attributes;

namespace {

// A path that answers Identify from a table keyed by (CNS, NSID) and records what it was sent.
class IdentifyAnswers : public zelt::core::CommandPath {
public:
    using Key = std::pair<uint8_t, uint32_t>;
    // Held by shared_ptr outside the path, so a test can still add answers and read sent after the
    // path has gone to the device, and a clone records into the same list.
    struct Table {
        std::map<Key, Payload> answers;
        std::vector<Key> sent;
    };
    explicit IdentifyAnswers(std::shared_ptr<Table> table)
        : CommandPath(nullptr, "nvme::esxi"), table_(std::move(table)) {}
    std::unique_ptr<zelt::core::CommandPath> clone() const override {
        return std::make_unique<IdentifyAnswers>(table_);
    }
    zelt::core::CommandResult sendCommand(const zelt::core::Command& command, Payload&,
                                          const AttributeCollection&) override {
        // The reference cast throws std::bad_cast for a command that is not an NVMe one, so a
        // wrong command cannot pass unnoticed.
        const auto& nvme = dynamic_cast<const zelt::commands::nvme::Command&>(command);
        // CNS is the low byte of CDW10. Identify Controller arrives as {1, 0}, Identify Namespace
        // for namespace 3 as {0, 3}.
        Key key{uint8_t(nvme.getSubmissionQueueEntry().cdw10 & 0xFF), nvme.getSubmissionQueueEntry().namespaceId};
        // Recorded before the lookup, so commands without an answer show up in sent as well.
        table_->sent.push_back(key);
        zelt::core::CommandResult record;
        auto answer = table_->answers.find(key);
        if (answer == table_->answers.end()) {
            record.setStatus(Status::nvmeCommandReportedAProblem());
        } else {
            // No status is set on this branch, yet identify takes the payload only from a
            // successful record, so the tests depend on the record showing success without it.
            record.setOutputPayload(answer->second);
        }
        return record;
    }
    bool test(const AttributeCollection&) override { return true; }

private:
    std::shared_ptr<Table> table_;
};

// A 4096-byte identify structure, little-endian fields written at their offsets.
struct Structure {
    // Starts zeroed, so a field that a test does not write reads as 0.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(4096, 0);
    // The other number writers end up here, and at() throws on an offset outside the structure.
    // Returning the object allows the calls to be chained.
    Structure& u8(size_t at, uint8_t v) {
        bytes.at(at) = v;
        return *this;
    }
    // Each wider writer splits its value into halves, low half first: u32(328, 0x2) puts 02h at
    // 328 and zeros at 329 to 331.
    Structure& u16(size_t at, uint16_t v) { return u8(at, uint8_t(v)).u8(at + 1, uint8_t(v >> 8)); }
    Structure& u32(size_t at, uint32_t v) { return u16(at, uint16_t(v)).u16(at + 2, uint16_t(v >> 16)); }
    Structure& u64(size_t at, uint64_t v) { return u32(at, uint32_t(v)).u32(at + 4, uint32_t(v >> 32)); }
    // Writes only the characters; the rest of the field stays zero instead of the spaces that NVMe
    // text fields are normally padded with.
    Structure& text(size_t at, const std::string& t) {
        for (size_t i = 0; i < t.size(); ++i) bytes.at(at + i) = uint8_t(t[i]);
        return *this;
    }
    // The version field is little-endian with the major number in its upper half: version 1.4
    // becomes 00h 04h 01h 00h at bytes 80 to 83.
    Structure& version(uint16_t major, uint8_t minor, uint8_t tertiary = 0) {
        return u8(80, tertiary).u8(81, minor).u16(82, major);
    }
    // A smaller size cuts off the end to imitate a short answer. It must not exceed 4096, because
    // the payload is taken from a raw pointer.
    Payload payload(size_t size = 4096) const { return Payload(bytes.data(), size); }
};

// The string serves as a byte buffer. Its size is passed along because identify data contains zero
// bytes, which would end a C string early.
Payload fixture(const std::string& name) {
    std::string bytes = zelt::core::File::readText(std::string(NVME_IDENTIFIER_TEST_DATA) + "/" + name);
    return Payload(bytes.data(), bytes.size());
}

// The table is declared before the device and handed to the path in the constructor, so both sides
// look at the same answers from the start.
struct Drive {
    std::shared_ptr<IdentifyAnswers::Table> table = std::make_shared<IdentifyAnswers::Table>();
    Device device;
    // With nvme false the path is still there but the "NVME" command set is not, which is the case
    // where identify returns notRun.
    explicit Drive(bool nvme = true) {
        auto path = std::make_shared<IdentifyAnswers>(table);
        device.addCommandPath(path);
        if (nvme) device.addCommandSet("NVME", path->getName());
    }
    // CNS 1 with namespace 0 is the key that the first command of identify produces.
    Drive& controller(const Payload& data) {
        table->answers[{1, 0}] = data;
        return *this;
    }
    // The answer is found only if id equals the "NamespaceId" the device has when identify runs.
    Drive& ns(uint32_t id, const Payload& data) {
        table->answers[{0, id}] = data;
        return *this;
    }
    Drive& namespaceId(uint32_t id) {
        device.addAttribute(Attribute(attr::NamespaceId(), id));
        return *this;
    }
    // A fresh identifier for each call is enough, since all results are kept in the device.
    Status identify() { return ProtocolIdentifier().identify(device); }
    const Attribute* find(const Attribute& definition) const {
        return device.getAttributes().find(definition.getName());
    }
    bool has(const Attribute& definition) const { return find(definition) != nullptr; }
    std::string text(const Attribute& definition) const {
        return device.getAttributes().getStringAttribute(definition);
    }
    uint64_t number(const Attribute& definition) const {
        return device.getAttributes().getIntegerAttribute(definition);
    }
    // 0 stands for a missing attribute as well as for one with an empty value.
    size_t width(const Attribute& definition) const { return find(definition) ? find(definition)->getValueSize() : 0; }
};

} // namespace

// Pins the complete result for one controller and namespace, so an attribute that is added,
// dropped or stored with another width shows up here.
TEST(NVMeProtocolIdentifier, QemuControllerAndNamespaceGiveTheExactAttributeList) {
    Drive drive;
    drive.controller(fixture("nvme_id_ctrl.bin")).ns(1, fixture("nvme_id_ns1.bin")).namespaceId(1);
    EXPECT_EQ(drive.identify(), Status::completedSuccessfully());

    // Every attribute by key, as its value reads back in text (catalogue types), with its stored width.
    struct Expected {
        const char* key;
        // Left empty when the text is not to be compared; only the width counts then.
        std::string text;
        // For text this includes the terminating zero: "7.2.22" has six characters and a width of
        // 7.
        size_t width;
    };
    // Kept in byte order of the keys, the order in which the collection is walked below, so
    // "NVMe..." comes before "NamespaceId". A new entry has to go in at its sorted place.
    const Expected expected[] = {
        {"DirectivesSupported", "False", 1},
        {"EndToEndDataProtCapabilities", "31", 1},
        {"EnduranceGroupIdentifier", "0", 2},
        {"Firmware", "7.2.22", 7},
        {"FirmwareUpdateGranularityRequirements", "0", 4},
        {"FormatNVMCryptoEraseSupported", "False", 1},
        {"FormatNVMSecureEraseApplyToAllNS", "False", 1},
        {"FormatNVMSupported", "True", 1},
        {"LBAFormat", "0", 2},
        {"MaximumDataTransferSize", "7", 1},
        {"MaximumLBA", "524287", 8},
        {"MetadataSetting", "0", 1},
        {"MetadataSize", "0", 4},
        {"ModelNumber", "QEMU NVMe Ctrl", 15},
        {"NVMe1Point1OrGreater", "True", 1},
        {"NVMe1Point2OrGreater", "True", 1},
        {"NVMe1Point3OrGreater", "True", 1},
        {"NVMe1Point4OrGreater", "True", 1},
        {"NVMeControllerID", "0", 2},
        {"NVMeMajorVersion", "1", 2},
        {"NVMeMinorVersion", "4", 1},
        {"NVMeTertiaryVersion", "0", 1},
        {"NamespaceId", "1", 4},
        {"NamespaceManagementSupported", "True", 1},
        {"NumErrorLogPageEntries", "0", 2},
        {"NumLBAFormats", "7", 1},
        {"NumberOfNamespacesSupported", "256", 4},
        {"OptionalNVMCompareSupported", "True", 2},
        {"OptionalNVMDatasetMgmtSupported", "True", 2},
        {"OptionalNVMReservationsSupported", "False", 2},
        {"OptionalNVMSaveFieldSupported", "True", 2},
        {"OptionalNVMTimestampSupported", "True", 2},
        {"OptionalNVMVerifySupported", "False", 2},
        {"OptionalNVMWriteUncorrectableSupported", "False", 2},
        {"OptionalNVMWriteZeroesSupported", "True", 2},
        {"ProtectionInformation", "0", 1},
        {"ProtectionInformationLocation", "0", 1},
        {"SanitizeBlockEraseSupported", "False", 1},
        {"SanitizeCryptoScrambleSupported", "False", 1},
        {"SanitizeOverwriteSupported", "False", 1},
        {"SanitizeSupported", "False", 1},
        {"SectorDataSize", "512", 4},
        {"SectorSize", "512", 4},
        {"SelfTestSupported", "False", 1},
        {"SerialNumber", "NVMESERIAL0001", 15},
        {"SupportCommandEffectsLog", "True", 1},
        {"TCGSupported", "False", 1},
        {"TelemetryLogSupported", "False", 1},
        {"TrimSupported", "True", 1},
        {"VendorUniqueIdentifyPayload", "", 1024},
    };
    std::vector<std::string> keys;
    for (const auto& entry : drive.device.getAttributes()) keys.push_back(entry.first);
    std::vector<std::string> expectedKeys;
    for (const auto& e : expected) expectedKeys.push_back(e.key);
    // Comparing whole lists also catches attributes that should not be there, such as the maker
    // flags or the 2.0 ones for this 1.4 drive.
    EXPECT_EQ(keys, expectedKeys);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const Attribute* attribute = drive.device.getAttributes().find(e.key);
        // An ASSERT, because the lines after it dereference the pointer.
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->getValueSize(), e.width);
        if (!e.text.empty()) {
            EXPECT_EQ(attribute->toString(), e.text);
        }
    }
    EXPECT_EQ(drive.find(attr::NumErrorLogPageEntries())->getTypeName(), "uint8") << "the catalogue's type stays";
    // Checks the order as well: controller first, then namespace 1, each asked for once. The extra
    // parentheses keep the commas in the braces from being read as macro arguments.
    EXPECT_EQ((drive.table->sent), (std::vector<IdentifyAnswers::Key>{{1, 0}, {0, 1}}));
}

// Tries versions on both sides of the thresholds. A flag that does not apply must be missing, not
// false, which is why the checks go through has.
TEST(NVMeProtocolIdentifier, VersionRule) {
    struct Case {
        uint16_t major;
        uint8_t minor;
        std::vector<bool> flags; // 1.1, 1.2, 1.3, 1.4, 2.0
        bool sanitize, zones;
    };
    const Case cases[] = {
        {0, 0, {false, false, false, false, false}, false, false},
        {1, 0, {false, false, false, false, false}, false, false},
        {1, 2, {true, true, false, false, false}, false, false},
        {1, 3, {true, true, true, false, false}, true, false},
        {1, 4, {true, true, true, true, false}, true, false},
        {2, 0, {true, true, true, true, true}, true, true},
    };
    // Same order as Case::flags; the loop below pairs the two by index.
    const Attribute flags[] = {attr::NVMe1Point1OrGreater(), attr::NVMe1Point2OrGreater(), attr::NVMe1Point3OrGreater(),
                               attr::NVMe1Point4OrGreater(), attr::NVMe2Point0OrGreater()};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << int(c.minor));
        // Every case gets the same granularity byte at 319 and sanitize bits at 328, so the
        // version alone decides whether their attributes appear.
        Drive drive;
        // OAES bit 27 set: both zone attributes are true when the rule reaches them.
        drive.controller(Structure().version(c.major, c.minor).u8(95, 0x08).u8(319, 0xFF).u32(328, 0x2).payload());
        drive.identify();
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(drive.has(flags[i]), c.flags[i]) << flags[i].getName();
            if (c.flags[i]) {
                EXPECT_TRUE(drive.device.getAttributes().getBooleanAttribute(flags[i]));
            }
        }
        EXPECT_EQ(drive.has(attr::SanitizeSupported()), c.sanitize);
        EXPECT_EQ(drive.has(attr::FirmwareUpdateGranularityRequirements()), c.sanitize);
        EXPECT_EQ(drive.has(attr::ZonedNamespaceSupported()), c.zones);
        EXPECT_EQ(drive.has(attr::ZoneDescriptorChangedNoticesSupported()), c.zones);
        if (c.sanitize) {
            EXPECT_EQ(drive.number(attr::FirmwareUpdateGranularityRequirements()), 1044480u);
            // The value 2h at offset 328 has only bit 1 set, so block erase reads true and
            // overwrite is present but false.
            EXPECT_TRUE(drive.device.getAttributes().getBooleanAttribute(attr::SanitizeBlockEraseSupported()));
            EXPECT_FALSE(drive.device.getAttributes().getBooleanAttribute(attr::SanitizeOverwriteSupported()));
        }
        if (c.zones) {
            EXPECT_TRUE(drive.device.getAttributes().getBooleanAttribute(attr::ZonedNamespaceSupported()));
        }
        if (c.major == 0) {
            EXPECT_EQ(drive.width(attr::NVMeMajorVersion()), 4u) << "a major version 0 becomes a 32-bit 1";
            EXPECT_EQ(drive.number(attr::NVMeMajorVersion()), 1u);
        } else {
            EXPECT_EQ(drive.width(attr::NVMeMajorVersion()), 2u);
        }
    }
}

TEST(NVMeProtocolIdentifier, MakerTest) {
    using zelt::protocol_identifiers::nvme::makerVendorIds;
    struct Case {
        uint16_t vid;
        const char* model;
        bool orvex, korvanta;
    };
    // 1B36h is not one of the maker's identifiers, so in the first three rows the model decides
    // alone. The last three combine an identifier with a model name that matches nothing.
    const Case cases[] = {
        {0x1B36, "QEMU NVMe Ctrl", false, false},
        {0x1B36, "korvanta fast drive", true, true},
        {0x1B36, "ORVEX 990", true, false},
        {makerVendorIds.own, "Anything", true, true},
        {makerVendorIds.formerParent, "Anything", true, false},
        {makerVendorIds.parent, "Anything", true, false},
    };
    // Guards the rows above: if the maker's own identifier were ever set to 1B36h, they would no
    // longer test the model name.
    EXPECT_NE(makerVendorIds.own, 0x1B36);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Drive drive;
        // The vendor identifier is at byte 0 and the model number starts at byte 24.
        drive.controller(Structure().u16(0, c.vid).text(24, c.model).payload());
        drive.identify();
        EXPECT_EQ(drive.has(attr::Orvex()), c.orvex);
        EXPECT_EQ(drive.has(attr::Korvanta()), c.korvanta);
        if (c.orvex) {
            EXPECT_TRUE(drive.device.getAttributes().getBooleanAttribute(attr::Orvex()));
        }
    }
    // A failed test never writes false over what is there.
    Drive kept;
    // Set before identify runs. The "ORVEX" model passes the Orvex test but fails the Korvanta
    // one, and the existing true has to survive that.
    kept.device.getAttributes().setBooleanAttribute(attr::Korvanta(), true);
    kept.controller(Structure().u16(0, 0x1B36).text(24, "ORVEX").payload());
    kept.identify();
    EXPECT_TRUE(kept.device.getAttributes().getBooleanAttribute(attr::Korvanta()));
}

TEST(NVMeProtocolIdentifier, NamespaceFormatsAndTheSectorSizeBounds) {
    struct Case {
        const char* name;
        uint8_t flbas;
        uint8_t lbads;
        uint16_t ms;
        int64_t sectorDataSize; // -1: not set
        int64_t sectorSize;
    };
    // Both FLBAS values select entry 2 and differ only in bit 4, which adds the 8 metadata bytes:
    // 520 against 512. LBADS 8 and 17 lie just outside the accepted range, and 31 would shift into
    // the sign bit of int32_t.
    const Case cases[] = {
        {"FLBAS 12h, MS 8", 0x12, 9, 8, 512, 520},
        {"FLBAS 02h, MS 8", 0x02, 9, 8, 512, 512},
        {"LBADS 12", 0x02, 12, 0, 4096, 4096},
        {"LBADS 16", 0x02, 16, 0, 65536, 65536},
        {"LBADS 0 (unused entry)", 0x02, 0, 0, -1, -1},
        {"LBADS 8", 0x02, 8, 0, -1, -1},
        {"LBADS 17", 0x02, 17, 0, -1, -1},
        {"LBADS 31", 0x02, 31, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drive drive;
        // Entry 2 starts at 128 + 2 * 4 = 136, with the metadata size there and LBADS at 138. No
        // controller answer is given, so this also shows the namespace decode working without
        // controller data.
        drive.namespaceId(3).ns(3, Structure().u8(26, c.flbas).u16(128 + 8, c.ms).u8(128 + 10, c.lbads).payload());
        drive.identify();
        // These three are checked in every case because they are stored before LBADS is judged,
        // even when it is refused.
        EXPECT_EQ(drive.number(attr::LBAFormat()), 2u);
        EXPECT_EQ(drive.number(attr::MetadataSetting()), (c.flbas >> 4) & 1u);
        EXPECT_EQ(drive.number(attr::MetadataSize()), c.ms);
        EXPECT_EQ(drive.has(attr::SectorDataSize()), c.sectorDataSize >= 0);
        EXPECT_EQ(drive.has(attr::SectorSize()), c.sectorSize >= 0);
        if (c.sectorSize >= 0) {
            EXPECT_EQ(drive.number(attr::SectorDataSize()), uint64_t(c.sectorDataSize));
            EXPECT_EQ(drive.number(attr::SectorSize()), uint64_t(c.sectorSize));
        }
    }
    Drive empty;
    // FLBAS 0 selects entry 0, whose LBADS is byte 130. The block count at byte 0 stays 0, and
    // subtracting one from it wraps to the largest 64-bit value.
    empty.namespaceId(1).ns(1, Structure().u8(130, 9).payload());
    empty.identify();
    EXPECT_EQ(empty.number(attr::MaximumLBA()), 0xFFFFFFFFFFFFFFFFull) << "NSZE 0";
    EXPECT_FALSE(empty.has(attr::EnduranceGroupIdentifier())) << "no 1.4 flag";
}

TEST(NVMeProtocolIdentifier, MissingDataAndNamespaceIdentifiers) {
    // Controller data one byte short: no controller attribute at all.
    Drive shortController;
    // 4095 is the longest size that is refused. The model text lies well inside the part that is
    // kept, so its absence shows that nothing was decoded.
    shortController.controller(Structure().text(24, "MODEL").payload(4095));
    EXPECT_EQ(shortController.identify(), Status::completedSuccessfully());
    EXPECT_FALSE(shortController.has(attr::ModelNumber()));

    // No "NamespaceId": the default FFFFFFFFh, and no Identify Namespace is sent.
    Drive noId;
    noId.controller(Structure().payload());
    noId.identify();
    EXPECT_EQ(noId.number(attr::NamespaceId()), 0xFFFFFFFFu);
    EXPECT_EQ(noId.table->sent, (std::vector<IdentifyAnswers::Key>{{1, 0}}));

    // A failing drive still gives success; the attributes stay missing.
    Drive failing;
    // The table stays empty, so both the controller and the namespace command are answered with an
    // error.
    failing.namespaceId(1);
    EXPECT_EQ(failing.identify(), Status::completedSuccessfully());
    EXPECT_FALSE(failing.has(attr::SerialNumber()));
    EXPECT_FALSE(failing.has(attr::MaximumLBA()));

    // Without the command set nothing is sent and "NamespaceId" is not touched.
    Drive other(false);
    EXPECT_EQ(other.identify(), Status::notRun());
    EXPECT_TRUE(other.table->sent.empty());
    EXPECT_FALSE(other.has(attr::NamespaceId()));

    // An empty "NamespaceId" value needs no default and reads as namespace 0.
    Drive emptyId;
    // Adds the catalogue definition itself, which carries no value.
    emptyId.device.addAttribute(attr::NamespaceId());
    ProtocolIdentifier identifier;
    // Called directly instead of through identify, so that sent holds just the namespace command.
    identifier.setupNamespaceId(emptyId.device);
    EXPECT_EQ(emptyId.table->sent, (std::vector<IdentifyAnswers::Key>{{0, 0}}));
}

TEST(NVMeProtocolIdentifier, CloneAndWideValues) {
    ProtocolIdentifier identifier;
    auto clone = identifier.clone();
    EXPECT_EQ(clone->getPriority(), 100);
    // clone returns the base type, so the cast checks that the object behind it is still the NVMe
    // identifier.
    EXPECT_NE(dynamic_cast<ProtocolIdentifier*>(clone.get()), nullptr);

    uint8_t three[3] = {1, 2, 3};
    auto value = zelt::protocol_identifiers::nvme::payloadToUint128(Payload(three, 3));
    EXPECT_EQ(value[0], 1);
    EXPECT_EQ(value[2], 3);
    // The first byte after the copied ones keeps its FFh filling.
    EXPECT_EQ(value[3], 0xFF);
    // 17 bytes is one too many. Every byte must still be FFh, so a copy cut to the first 16 would
    // fail here.
    auto tooLong = zelt::protocol_identifiers::nvme::payloadToUint128(Payload(17));
    for (uint8_t b : tooLong) EXPECT_EQ(b, 0xFF);
}
