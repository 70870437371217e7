#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>

#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

using zelt::core::Status;
using zelt::protocol_results::nvme::ProtocolResult;
namespace status = zelt::protocol_results::nvme::status;

namespace {

// A completion entry whose DW3 status half holds the given fields.
std::array<uint8_t, 16> entryWith(unsigned sct, unsigned sc, bool more = false, bool dnr = false, unsigned crd = 0,
                                  bool phase = false) {
    uint32_t dw3 = (phase ? 1u << 16 : 0) | (sc & 0xFF) << 17 | (sct & 7) << 25 | (crd & 3) << 28 |
                   (more ? 1u << 30 : 0) | (dnr ? 1u << 31 : 0);
    std::array<uint8_t, 16> entry{};
    for (int i = 0; i < 4; ++i) entry[12 + i] = uint8_t(dw3 >> (8 * i));
    return entry;
}

// The builder name the naming rule gives a message: words without the final full stop, the first
// wholly lower case, the others with a capital first letter, parts joined by '-' or '/' run together
// ("End-To-End" opens "endToEnd": each later part counts as a further word).
std::string builderNameOf(std::string message) {
    if (!message.empty() && message.back() == '.') message.pop_back();
    std::string name;
    bool firstWord = true;
    bool startOfPart = true;
    for (char c : message) {
        if (c == ' ') {
            firstWord = false;
            startOfPart = true;
            continue;
        }
        if (c == '-' || c == '/') {
            firstWord = false;
            startOfPart = true;
            continue;
        }
        if (firstWord) name += char(std::tolower(static_cast<unsigned char>(c)));
        else name += startOfPart ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        startOfPart = false;
    }
    return name;
}

} // namespace

TEST(NVMeStatusTable, EveryRowFollowsTheNamingAndFullStopRulesAndItsBuilderMakesIt) {
    auto rows = status::statusTable();
    ASSERT_EQ(rows.size(), 100u);
    std::set<std::string> names;
    std::set<std::pair<int, int>> codes;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.builderName);
        std::string message = row.message;
        EXPECT_EQ(row.builderName, builderNameOf(message));
        EXPECT_EQ(message.back() == '.', row.statusCodeType != 0) << "SCT 0 messages carry no full stop, the others do";
        EXPECT_TRUE(names.insert(row.builderName).second);
        EXPECT_TRUE(codes.insert({row.statusCodeType, row.statusCode}).second);
        Status built = row.builder();
        EXPECT_EQ(built.getCategory(), status::categoryOf(row.statusCodeType));
        EXPECT_EQ(built.getCode(), row.statusCode);
        EXPECT_EQ(built.getMessage(), message);
    }
    // The examples of the naming rule, through their builders.
    EXPECT_EQ(status::invalidSGLSegmentDescriptor().getMessage(), "Invalid SGL Segment Descriptor");
    EXPECT_EQ(status::deviceSelfTestInProgress().getMessage(), "Device Self-test In Progress.");
    EXPECT_EQ(status::endToEndGuardCheckError().getCategory(), 24);
    EXPECT_EQ(status::theSpecifiedIOCommandSetIsNotSupportedByTheController().getCode(), 0x29);
    EXPECT_EQ(status::zoneIsReadyOnly().getMessage(), "Zone is ready only.");
}

TEST(NVMeStatusTable, CategoryFactoriesCarryTheirCategory) {
    EXPECT_EQ(status::makeCommandSpecific(7, "x").getCategory(), 22);
    EXPECT_EQ(status::makeGeneric(7, "x").getCategory(), 23);
    EXPECT_EQ(status::makeMediaError(7, "x").getCategory(), 24);
    Status path = status::makePathError(7, "x");
    EXPECT_EQ(path.getCategory(), 25);
    EXPECT_EQ(path.getCode(), 7);
    EXPECT_EQ(path.getMessage(), "x");
}

TEST(NVMeStatusDecode, EveryDecodedRowAndTheBoundaries) {
    const std::string problem = "NVMe command reported a problem.";
    struct Case {
        unsigned sct, sc;
        int category, code;
        std::string message;
    };
    const Case cases[] = {
        {0, 0x00, 0, 0, "Completed successfully."},
        {0, 0x01, 23, 1, "Invalid Command Opcode"},
        {0, 0x02, 23, 2, "Invalid Field in Command"},
        {0, 0x22, 23, 0x22, "Transient Transport Error"},
        {0, 0x23, 0, 25, problem},
        {0, 0x7F, 0, 25, problem},
        {0, 0x84, 23, 132, "Format In Progress"},
        {0, 0x85, 0, 25, problem},
        {0, 0xC0, 0, 25, problem},
        {0, 0xFF, 0, 25, problem},
        {1, 0x00, 22, 0, "Completion Queue Invalid."},
        {1, 0x04, 0, 25, problem},
        {1, 0x17, 0, 25, problem},
        {1, 0x26, 0, 25, problem},
        {1, 0x27, 0, 25, problem},
        {1, 0x29, 22, 0x29, "The specified I/O Command Set is not supported by the controller."},
        {1, 0x2A, 0, 25, problem},
        {1, 0xB8, 0, 25, problem},
        {1, 0xBF, 0, 25, problem},
        {1, 0xC0, 22, 192, "Vendor Specific"},
        {1, 0xFF, 22, 255, "Vendor Specific"},
        {2, 0x7F, 0, 25, problem},
        {2, 0x80, 24, 0x80, "Write Fault."},
        {2, 0x87, 24, 135, "Deallocated or Unwritten Logical Block."},
        {2, 0x88, 0, 25, problem},
        {3, 0x00, 25, 0, "Internal Path Error."},
        {3, 0x04, 0, 25, problem},
        {3, 0x60, 25, 0x60, "Controller Pathing Error."},
        {3, 0x71, 25, 113, "Command Aborted By Host."},
        {3, 0x72, 0, 25, problem},
        {4, 0x00, 0, 25, problem},
        {7, 0x00, 0, 25, problem},
        {7, 0x01, 0, 25, problem},
    };
    for (const auto& c : cases) {
        // Phase, retry delay, more and do-not-retry never change the result.
        for (int flags = 0; flags < 16; ++flags) {
            SCOPED_TRACE(testing::Message() << "SCT " << c.sct << " SC " << c.sc << " flags " << flags);
            auto entry = entryWith(c.sct, c.sc, flags & 1, flags & 2, (flags & 4) ? 3 : 0, flags & 8);
            Status decoded = ProtocolResult::decodeStatus(entry);
            EXPECT_EQ(decoded.getCategory(), c.category);
            EXPECT_EQ(decoded.getCode(), c.code);
            EXPECT_EQ(decoded.getMessage(), c.message);
        }
    }
    // Every row the decoder selects gives its builder's Status, the zone rows excepted.
    for (const auto& row : status::statusTable()) {
        SCOPED_TRACE(row.builderName);
        Status decoded = ProtocolResult::decodeStatus(entryWith(row.statusCodeType, row.statusCode));
        bool zone = row.statusCodeType == 1 && row.statusCode >= 0xB8;
        Status expected = zone ? Status::nvmeCommandReportedAProblem() : row.builder();
        EXPECT_EQ(decoded, expected);
        EXPECT_EQ(decoded.getMessage(), expected.getMessage());
    }
}

TEST(NVMeStatusDecode, AnEntryShorterThanSixteenBytesIsAProblem) {
    std::array<uint8_t, 16> zero{};
    for (size_t size : {0u, 1u, 14u, 15u}) {
        SCOPED_TRACE(size);
        Status decoded = ProtocolResult::decodeStatus(std::span<const uint8_t>(zero.data(), size));
        EXPECT_EQ(decoded, Status::nvmeCommandReportedAProblem());
        EXPECT_EQ(decoded.getMessage(), "NVMe command reported a problem.");
    }
    EXPECT_EQ(ProtocolResult::decodeStatus(zero), Status::completedSuccessfully());
}
