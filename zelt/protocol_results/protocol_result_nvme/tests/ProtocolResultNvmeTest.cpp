#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "zelt/core/Payload.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

using zelt::core::Payload;
using zelt::core::Status;
using zelt::protocol_results::nvme::ProtocolResult;

namespace {

Payload entryOf(uint32_t dw0, uint32_t dw1, uint32_t dw2, uint32_t dw3) {
    uint32_t words[4] = {dw0, dw1, dw2, dw3};
    std::array<uint8_t, 16> bytes{};
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) bytes[4 * w + i] = uint8_t(words[w] >> (8 * i));
    return Payload(bytes.data(), bytes.size());
}

const char* const commandIdentifierOnly = "  DWord 0:             0x00000000 (0)\n"
                                          "  DWord 1:             0x00000000 (0)\n"
                                          "  SQ Head Pointer:     0x0000     (0)\n"
                                          "  SQ Identifier:       0x0000     (0)\n"
                                          "  Command Identifier:  0x0001     (1)\n"
                                          "  Phase Tag:           0x0        (0)\n"
                                          "  Status Code:         0x00       (0)\n"
                                          "  Status Code Type:    0x0        (0)\n"
                                          "  Command Retry Delay: 0x0        (0)\n"
                                          "  More:                0x0        (0)\n"
                                          "  Do Not Retry:        0x0        (0)\n";

// Every field set: SC 02h (generic), phase, retry delay 2, more and do-not-retry.
const uint32_t everyFieldDw3 = 0xABCDu | 1u << 16 | 0x02u << 17 | 2u << 28 | 1u << 30 | 1u << 31;
const char* const everyField = "  DWord 0:             0x12345678 (305419896)\n"
                               "  DWord 1:             0xDEADBEEF (3735928559)\n"
                               "  SQ Head Pointer:     0x0102     (258)\n"
                               "  SQ Identifier:       0x0304     (772)\n"
                               "  Command Identifier:  0xABCD     (43981)\n"
                               "  Phase Tag:           0x1        (1)\n"
                               "  Status Code:         0x02       (2)\n"
                               "  Status Code Type:    0x0        (0)\n"
                               "  Status Message:     Invalid Field in Command\n"
                               "  Command Retry Delay: 0x2        (2)\n"
                               "  More:                0x1        (1)\n"
                               "  Do Not Retry:        0x1        (1)\n";

} // namespace

TEST(NVMeProtocolResult, BreakdownGoldensWithAndWithoutTheStatusMessageLine) {
    struct Case {
        const char* name;
        Payload entry;
        std::string expected;
    };
    const Case cases[] = {
        {"command identifier only", entryOf(0, 0, 0, 1), commandIdentifierOnly},
        {"every field", entryOf(0x12345678, 0xDEADBEEF, 0x03040102, everyFieldDw3), everyField},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = ProtocolResult::completionToString(c.entry);
        EXPECT_EQ(text, c.expected);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("Status Message") != std::string::npos) continue;
            EXPECT_EQ(line.find('('), 34u) << line;
        }
    }
}

TEST(NVMeProtocolResult, TextFormOfAFilledAndOfADefaultResult) {
    ProtocolResult filled(entryOf(0x12345678, 0xDEADBEEF, 0x03040102, everyFieldDw3));
    EXPECT_EQ(filled.toString(), std::string("Completion Queue\nCompletion Queue Breakdown:\n") + everyField +
                                     "\nRaw:\n"
                                     "0000: 78 56 34 12 EF BE AD DE  02 01 04 03 CD AB 05 E0  xV4.............\n");
    ProtocolResult empty;
    EXPECT_EQ(empty.getName(), "NVME");
    EXPECT_EQ(empty.toString(), "Completion Queue\n\nRaw:\n\n");
    // No path makes a short entry; should one appear, it is never a success and shows no breakdown.
    EXPECT_EQ(empty.getStatus(), Status::nvmeCommandReportedAProblem());
    ProtocolResult shortEntry(Payload(15));
    EXPECT_EQ(shortEntry.toString().find("Breakdown"), std::string::npos);
    EXPECT_EQ(shortEntry.getStatus(), Status::nvmeCommandReportedAProblem());
    // The breakdown of a short entry reads the missing bytes as zero and names the problem.
    uint8_t partial[13] = {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
    std::string text = ProtocolResult::completionToString(std::span<const uint8_t>(partial, sizeof partial));
    EXPECT_NE(text.find("  DWord 0:             0x12345678 (305419896)\n"), std::string::npos);
    EXPECT_NE(text.find("  Command Identifier:  0x0001     (1)\n"), std::string::npos);
    EXPECT_NE(text.find("  Status Message:     NVMe command reported a problem.\n"), std::string::npos);
}

TEST(NVMeProtocolResult, StatusClonesAndXml) {
    ProtocolResult result;
    result.setCompletionEntry(entryOf(0, 0, 0, 0x02u << 17));
    Status status = result.getStatus();
    EXPECT_EQ(status.getCategory(), 23);
    EXPECT_EQ(status.getCode(), 2);

    auto clone = result.clone();
    auto* copy = dynamic_cast<ProtocolResult*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "NVME");
    EXPECT_EQ(copy->getCompletionEntry().data(), result.getCompletionEntry().data()) << "clones share the bytes";
    EXPECT_EQ(copy->getStatus(), status);
    // Setting a new entry on one leaves the other as it was.
    result.setCompletionEntry(entryOf(0, 0, 0, 0));
    EXPECT_EQ(result.getStatus(), Status::completedSuccessfully());
    EXPECT_EQ(copy->getStatus(), status);

    auto xml = copy->toXmlObject();
    EXPECT_EQ(xml->getAttribute("category"), "protocolResult");
    EXPECT_EQ(xml->getAttribute("name"), "NVME");
    ASSERT_EQ(xml->getProperties().size(), 1u);
    const auto& property = *xml->getProperties()[0];
    EXPECT_EQ(property.getAttribute("name"), "completionQueue");
    EXPECT_EQ(property.getAttribute("size"), "16");
    EXPECT_EQ(property.getAttribute("value"), "00000000000000000000000000000400");
}
