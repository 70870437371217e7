#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "IdentifierTestSupport.h"
#include "TableTestSupport.h"
#include "zelt/commands/commands_nvme/Commands_NVME.h"
#include "zelt/connections/linux/connection_path/testsupport/LogCapture.h"
#include "zelt/core/Status.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/ProductIdentifier_KorvantaSSD.h"

namespace {

using namespace zelt::features::product_identifiers::korvanta_ssd;
using namespace zelt::features::product_identifiers::korvanta_ssd::identifier_testing;
namespace support = zelt::features::product_identifiers::korvanta_ssd::model_tables::testing;
using zelt::core::Device;

TEST(ClientDetectionGate, EffectsEntryBits) {
    const std::vector<std::pair<std::uint32_t, bool>> cases = {
        {0x00000001, true}, // supported, no effects
        {0x00000000, false}, // not supported
        {0x00000003, false}, // changes logical block content
        {0x00000005, false}, // namespace capability
        {0x00000009, false}, // namespace inventory
        {0x00000011, false}, // controller capability
        {0x00010001, false}, // submission and execution 1
        {0x00040001, false}, // submission and execution 4
        {0x00080021, true}, // bits 5 and 19 are not looked at
        {0xFFF8FFE1, true}, // every bit that is not looked at
        {0x00100001, true}, // above FFFFFh
    };
    for (const auto& [entry, harmless] : cases) {
        const std::uint8_t bytes[4] = {std::uint8_t(entry), std::uint8_t(entry >> 8), std::uint8_t(entry >> 16),
                                       std::uint8_t(entry >> 24)};
        EXPECT_EQ(client_detection::vendorReadIsHarmless(bytes), harmless) << std::hex << entry;
    }
    const std::uint8_t shortEntry[3] = {1, 0, 0};
    EXPECT_FALSE(client_detection::vendorReadIsHarmless(shortEntry));
}

// A vendor block of `size` bytes with the signature, product code, revision and configuration code.
std::vector<std::uint8_t> vendorBlock(std::string_view productCode, std::string_view configuration,
                                      std::string_view signature = "GSRev", std::size_t signatureAt = 160,
                                      std::size_t size = 4096) {
    std::vector<std::uint8_t> block(std::max<std::size_t>(size, 180), 0);
    auto put = [&](std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), block.begin() + long(at));
    };
    put(signatureAt, signature);
    put(168, productCode);
    put(170, std::string_view("1.\0A", 4));
    put(174, configuration);
    block.resize(size);
    return block;
}

// Capacity attributes: "MaximumLBA" as 8 bytes, "SectorDataSize" as 4.
void capacity(Device& device, std::uint64_t maximumLba, std::optional<std::uint32_t> sectorDataSize) {
    device.addAttribute(zelt::core::Attribute(attr::MaximumLBA(), maximumLba));
    if (sectorDataSize) device.addAttribute(zelt::core::Attribute(attr::SectorDataSize(), *sectorDataSize));
}

constexpr std::uint64_t lba500 = 976'773'167; // 500,107,862,016 bytes of 512

struct BlockCase {
    const char* name;
    std::function<void(Device&)> start;
    std::vector<std::uint8_t> block;
    zelt::core::Status status;
    Expected expected;
};

std::vector<BlockCase> blockCases() {
    const std::string product0(ps::clientProductCode[0]);
    const std::string product1(ps::clientProductCode[1]);
    const zelt::core::Status ok;
    return {
        {"a failing read",
         [](Device& d) { capacity(d, lba500, 512); },
         vendorBlock(product0, "X1YB"),
         zelt::core::Status::deviceDoesNotSupportThisCommandSet(),
         {{"SMI", absent}, {"Product", absent}}},
        {"511 bytes",
         [](Device& d) { capacity(d, lba500, 512); },
         vendorBlock(product0, "X1YB", "GSRev", 160, 511),
         ok,
         {{"SMI", absent}}},
        {"a lower-case signature",
         [](Device& d) { capacity(d, lba500, 512); },
         vendorBlock(product0, "X1YB", "gsrev"),
         ok,
         {{"SMI", absent}}},
        {"the signature one byte late",
         [](Device& d) { capacity(d, lba500, 512); },
         vendorBlock(product0, "X1YB", "GSRev", 161),
         ok,
         {{"SMI", absent}}},
        {"namespace management: only SMI",
         [](Device& d) {
             capacity(d, lba500, 512);
             setFlag(d, attr::NamespaceManagementSupported(), true);
         },
         vendorBlock(product0, "X1YB"),
         ok,
         {{"SMI", "true"}, {"Product", absent}, {"ConfigID", absent}, {"GlowstepRevision", absent}}},
        {"500 GB, OEM 1 and form factor B",
         [](Device& d) { capacity(d, lba500, 512); },
         vendorBlock(product0, "X1YB"),
         ok,
         {{"SMI", "true"},
          {"Product", std::string(ps::clientCodeName[0])},
          {"GlowstepRevision", std::string("1.\0A", 4)},
          {"ConfigID", "X1YB_500"},
          {"ProductFamily", std::string(ps::clientMarketingString[0])},
          {"OEM", "Generic"},
          {"FormFactor", "M_2"}}},
        {"the second product code, OEM A and form factor C",
         [](Device& d) { capacity(d, 1'953'525'167, 512); },
         vendorBlock(product1, "ZAQC"),
         ok,
         {{"Product", std::string(ps::clientCodeName[1])},
          {"ConfigID", "ZAQC_1000"},
          {"ProductFamily", std::string(ps::clientMarketingString[1])},
          {"OEM", std::string(ps::oemCustomer[9])},
          {"FormFactor", "SiP"}}},
        {"64 GB: a nine-character key",
         [](Device& d) { capacity(d, 124'999'999, 512); },
         vendorBlock(product0, "X1YB"),
         ok,
         {{"SMI", "true"}, {"Product", absent}}},
        {"no sector data size: no suffix",
         [](Device& d) { capacity(d, lba500, std::nullopt); },
         vendorBlock(product0, "X1YB"),
         ok,
         {{"SMI", "true"}, {"Product", absent}}},
        {"an unknown product code",
         [](Device& d) { capacity(d, lba500, 512); },
         vendorBlock("ZZ", "X1YB"),
         ok,
         {{"SMI", "true"}, {"Product", absent}}},
        {"a lower-case product code",
         [product0](Device& d) { capacity(d, lba500, 512); },
         vendorBlock(support::lower(product0), "X1YB"),
         ok,
         {{"SMI", "true"}, {"Product", absent}}},
        {"OEM 4 and form factor D leave theirs",
         [](Device& d) {
             capacity(d, lba500, 512);
             setText(d, attr::OEM(), "Before");
             setText(d, attr::FormFactor(), "Before");
         },
         vendorBlock(product0, "X4YD"),
         ok,
         {{"Product", std::string(ps::clientCodeName[0])},
          {"ConfigID", "X4YD_500"},
          {"ProductFamily", std::string(ps::clientMarketingString[0])},
          {"OEM", "Before"},
          {"FormFactor", "Before"}}},
        {"a NUL in the configuration code stays",
         [](Device& d) { capacity(d, lba500, 512); },
         vendorBlock(product0, std::string_view("X1\0A", 4)),
         ok,
         {{"ConfigID", std::string("X1\0A_500", 8)}, {"OEM", "Generic"}, {"FormFactor", "_2_5"}}},
    };
}

void expectVendorRead(const zelt::core::Command& command, std::uint32_t namespaceId) {
    const auto* nvme = dynamic_cast<const zelt::commands::nvme::Command*>(&command);
    ASSERT_NE(nvme, nullptr);
    const auto& entry = nvme->getSubmissionQueueEntry();
    EXPECT_EQ(nvme->getName(), "VUReadCommand");
    EXPECT_EQ(entry.opcode, 0xC2);
    EXPECT_TRUE(nvme->getFlags().Admin);
    EXPECT_TRUE(nvme->getFlags().DataIn);
    EXPECT_EQ(entry.namespaceId, namespaceId);
    EXPECT_EQ(entry.cdw10, 1024u);
    EXPECT_EQ(entry.cdw12, 0x58u);
    EXPECT_EQ(nvme->getTransferBytes(), 4096u);
    EXPECT_EQ(entry.fusePsdt, 0);
    EXPECT_EQ(entry.cdw2 | entry.cdw3 | entry.cdw11 | entry.cdw13 | entry.cdw14 | entry.cdw15, 0u);
    EXPECT_EQ(entry.metadataPointer | entry.prpEntry1 | entry.prpEntry2, 0u);
}

TEST(ClientDetectionVendorBlock, KeyTablesAndWrites) {
    for (const BlockCase& c : blockCases()) {
        SCOPED_TRACE(c.name);
        NvmeDevice drive;
        c.start(drive.device);
        drive.script().status = c.status;
        drive.script().output = zelt::core::Payload(c.block.data(), c.block.size());
        int reads = 0;
        drive.script().onSend = [&](const zelt::core::Command& command, zelt::core::Payload&) {
            ++reads;
            expectVendorRead(command, 0);
        };
        const support::Values before = support::valuesOf(drive.device);

        client_detection::readVendorBlock(drive.device);

        EXPECT_EQ(reads, 1);
        expectValues(drive.device, c.expected);
        // Nothing is cleared or lost.
        for (const auto& [key, value] : before) EXPECT_TRUE(drive.device.getAttributes().contains(key)) << key;
    }
}

TEST(ClientDetectionVendorBlock, NamespaceIdentifierFromTheDevice) {
    NvmeDevice drive;
    drive.device.addAttribute(zelt::core::Attribute(attr::NamespaceId(), std::uint32_t(7)));
    bool sent = false;
    drive.script().onSend = [&](const zelt::core::Command& command, zelt::core::Payload&) {
        sent = true;
        expectVendorRead(command, 7);
    };
    client_detection::readVendorBlock(drive.device);
    EXPECT_TRUE(sent);
}

struct EffectsCase {
    const char* name;
    Answer log;
    std::string record; // the entry's record, "" for none
    bool sizeRecorded; // "Returned Payload of size: " with the log's size
    bool vendorRead; // C2h sent, and the block's attributes set
};

std::vector<EffectsCase> effectsCases() {
    const zelt::core::Status ok;
    return {
        {"entry 1", {ok, effectsLog(0x00000001)}, "VU_READ_COMMAND Effects: 0x00001", true, true},
        {"entry 0", {ok, effectsLog(0x00000000)}, "VU_READ_COMMAND Effects: 0x00000", true, false},
        {"entry 3: content change", {ok, effectsLog(0x00000003)}, "VU_READ_COMMAND Effects: 0x00003", true, false},
        {"entry 10001h: submission and execution",
         {ok, effectsLog(0x00010001)},
         "VU_READ_COMMAND Effects: 0x10001",
         true,
         false},
        {"entry 80021h", {ok, effectsLog(0x00080021)}, "VU_READ_COMMAND Effects: 0x80021", true, true},
        {"entry above FFFFFh", {ok, effectsLog(0x12300001)}, "VU_READ_COMMAND Effects: 0x12300001", true, true},
        {"a failing log read",
         {zelt::core::Status::deviceDoesNotSupportThisCommandSet(), effectsLog(1)},
         "",
         false,
         false},
        {"a 4,095-byte log", {ok, effectsLog(1, 4095)}, "", true, false},
        {"an empty log", {ok, {}}, "", true, false},
    };
}

TEST(ClientDetectionEffectsLog, GateDecidesTheVendorRead) {
    const std::string product0(ps::clientProductCode[0]);
    for (const EffectsCase& c : effectsCases()) {
        SCOPED_TRACE(c.name);
        NvmeDevice drive;
        setFlag(drive.device, attr::Korvanta(), true);
        setFlag(drive.device, attr::SupportCommandEffectsLog(), true);
        capacity(drive.device, lba500, 512);
        drive.answer({{0x05, c.log}, {0xC2, {zelt::core::Status(), vendorBlock(product0, "X1YB")}}});
        int vendorReads = 0;
        auto answer = drive.script().onSend;
        drive.script().onSend = [&](const zelt::core::Command& command, zelt::core::Payload& buffer) {
            const auto* nvme = dynamic_cast<const zelt::commands::nvme::Command*>(&command);
            ASSERT_NE(nvme, nullptr);
            if (nvme->getOpcode() == 0xC2) {
                ++vendorReads;
                expectVendorRead(command, 0);
            } else {
                EXPECT_EQ(nvme->getOpcode(), 0x02);
                EXPECT_TRUE(nvme->getFlags().Admin);
                EXPECT_EQ(nvme->getSubmissionQueueEntry().cdw10 & 0xFF, 0x05u);
                EXPECT_EQ(nvme->getTransferBytes(), 4096u);
            }
            answer(command, buffer);
        };
        zelt::testsupport::sg::LogCapture log;
        ProductIdentifier().detectClientSSDs(drive.device);
        const std::string records = log.text();

        const std::vector<int> expectedSent = c.vendorRead ? std::vector<int>{0x05, 0xC2} : std::vector<int>{0x05};
        EXPECT_EQ(*drive.sent, expectedSent);
        EXPECT_EQ(vendorReads, c.vendorRead ? 1 : 0);
        if (!c.record.empty()) {
            EXPECT_NE(records.find("detectClientSSDs: " + c.record + "\n"), std::string::npos) << records;
        } else {
            EXPECT_EQ(records.find("VU_READ_COMMAND"), std::string::npos) << records;
        }
        const std::string size =
            "detectClientSSDs: Returned Payload of size: " + std::to_string(c.log.bytes.size()) + "\n";
        EXPECT_EQ(records.find(size) != std::string::npos, c.sizeRecorded) << records;
        expectValues(drive.device, c.vendorRead
                                       ? Expected{{"SMI", "true"}, {"Product", std::string(ps::clientCodeName[0])}}
                                       : Expected{{"SMI", absent}, {"Product", absent}});
    }
}

TEST(ClientDetectionPreconditions, NothingSentNothingWritten) {
    const std::vector<std::pair<const char*, std::function<void(NvmeDevice&)>>> cases = {
        {"no NVMe command set",
         [](NvmeDevice& d) {
             d.device.removeCommandSet("NVME");
             setFlag(d.device, attr::Korvanta(), true);
             setFlag(d.device, attr::SupportCommandEffectsLog(), true);
         }},
        {"no maker flag", [](NvmeDevice& d) { setFlag(d.device, attr::SupportCommandEffectsLog(), true); }},
        {"maker flag not 1",
         [](NvmeDevice& d) {
             d.device.addAttribute(zelt::core::Attribute(attr::Korvanta(), std::uint8_t(2)));
             setFlag(d.device, attr::SupportCommandEffectsLog(), true);
         }},
        {"no effects log", [](NvmeDevice& d) { setFlag(d.device, attr::Korvanta(), true); }},
    };
    for (const auto& [name, start] : cases) {
        SCOPED_TRACE(name);
        NvmeDevice drive;
        start(drive);
        const support::Values before = support::valuesOf(drive.device);
        ProductIdentifier().detectClientSSDs(drive.device);
        EXPECT_TRUE(drive.script().sent.empty());
        EXPECT_EQ(support::valuesOf(drive.device), before);
    }
}

} // namespace
