// The status a real controller gives an Identify with a CNS value it refuses, as nvme-cli reports it,
// decoded by the kit: the same category, code and message, and the breakdown shows do-not-retry.
#include <regex>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"
#include "zelt/protocol_results/protocol_result_nvme/NVMeStatus.h"
#include "zelt/protocol_results/protocol_result_nvme/ProtocolResult_NVME.h"

namespace vrk::qemu {
namespace {

namespace nvme = zelt::protocol_results::nvme;

struct PeerStatus {
    std::string message; // nvme-cli's name of the status
    unsigned field = 0; // the 15-bit status field: SC, SCT << 8, CRD << 11, M << 13, DNR << 14
    bool found = false;
};

// "NVMe status: Invalid Field in Command: A reserved coded value ...(0x4002)"
PeerStatus readPeerStatus() {
    const std::string text = readText(peerDirectory + "nvme_bad_cns.txt");
    std::smatch match;
    PeerStatus status;
    if (std::regex_search(text, match, std::regex(R"(NVMe status: ([^:]+):.*\(0x([0-9a-fA-F]+)\))"))) {
        status.message = match[1].str();
        status.field = std::stoul(match[2].str(), nullptr, 16);
        status.found = true;
    }
    return status;
}

TEST(NVMeStatusFromTheController, RefusedIdentifyDecodesAsThePeerReportsIt) {
    const PeerStatus peer = readPeerStatus();
    ASSERT_TRUE(peer.found) << readText(peerDirectory + "nvme_bad_cns.txt");
    // The completion entry as the controller posted it: DW3 bits 31:17 hold the status field.
    std::vector<uint8_t> entry(16, 0);
    const unsigned word = (peer.field & 0x7FFF) << 1;
    entry[14] = uint8_t(word);
    entry[15] = uint8_t(word >> 8);

    const auto status = nvme::ProtocolResult::decodeStatus(std::span<const uint8_t>(entry));
    const unsigned sct = (peer.field >> 8) & 7, sc = peer.field & 0xFF;
    EXPECT_EQ(status.getCategory(), nvme::status::categoryOf(sct));
    EXPECT_EQ(status.getCode(), int32_t(sc));
    EXPECT_EQ(status.getMessage(), peer.message);

    const std::string breakdown = nvme::ProtocolResult::completionToString(std::span<const uint8_t>(entry));
    const bool doNotRetry = (peer.field >> 14) & 1;
    EXPECT_NE(breakdown.find(std::string("  Do Not Retry:        0x") + (doNotRetry ? "1" : "0")), std::string::npos)
        << breakdown;
    // What the controller is expected to say; the comparison above is what holds.
    EXPECT_EQ(peer.message, "Invalid Field in Command");
    EXPECT_TRUE(doNotRetry);
}

} // namespace
} // namespace vrk::qemu
