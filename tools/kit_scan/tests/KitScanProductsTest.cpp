// kit_scan --products over the management stand-in: the maker's product identifier on every
// scanned drive, and what it sent as the stand-in's journal shows it.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "zelt/connections/esxi/connection_path_esxi/tests/Submissions.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/ProductStrings.h"
#include "zelt/features/product_identifiers/product_identifiers_orvexssd/identifier/tests/IdentifierTestSupport.h"

namespace {

namespace json = boost::json;
using zelt::testsupport::vmk::Journal;
using zelt::testsupport::vmk::Submission;

// What one run leaves behind: the JSON array it printed and the submissions decoded from the
// journal, so a test can compare the reported attributes with the commands that were really sent.
struct ScanRun {
    json::array devices;
    std::vector<Submission> sent;
};

// kit_scan with the arguments over the stand-in (its default drives, or the scenario text), the
// journal in a private file.
ScanRun kitScan(const std::string& arguments, const std::string& scenario = "") {
    // The process id keeps test processes running at the same time from sharing files.
    const std::string stem = ::testing::TempDir() + "kit_scan_products_" + std::to_string(::getpid());
    const std::string journalFile = stem + ".journal", scenarioFile = stem + ".json";
    // Entries left under this name by an earlier run must not be counted as this run's.
    std::remove(journalFile.c_str());
    // A shell assignment in front of the command sets the variable for that child alone; the
    // quotes keep a path with spaces in one piece.
    std::string command = "VRK_VMKMGMT_JOURNAL='" + journalFile + "' ";
    if (!scenario.empty()) {
        // The unnamed stream is destroyed at the end of this statement, so the scenario is flushed
        // and closed before the child starts.
        std::ofstream(scenarioFile) << scenario;
        command += "VRK_VMKMGMT_SCENARIO='" + scenarioFile + "' ";
    }
    command += std::string("'") + KIT_SCAN + "' " + arguments;
    ScanRun run;
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        // Waits for the child to exit, so the journal is read below only after its writer has
        // ended.
        EXPECT_EQ(::pclose(pipe), 0);
    }
    // Empty or malformed output throws here, so a broken run cannot pass as a scan that found no
    // drives.
    run.devices = json::parse(out).as_array();
    Journal journal;
    std::ifstream in(journalFile);
    for (std::string line; std::getline(in, line);) journal.entries.push_back(json::parse(line).as_object());
    run.sent = zelt::testsupport::vmk::submissions(journal);
    std::remove(journalFile.c_str());
    std::remove(scenarioFile.c_str());
    return run;
}

const json::object& attributes(const json::value& device) { return device.at("attributes").as_object(); }

// Counts submissions with this opcode. A negative logId accepts any log; otherwise the log id must
// match too, so (sent, 0x02, 0x05) counts only Get Log Page commands for log 0x05.
size_t count(const std::vector<Submission>& sent, uint8_t opcode, int logId = -1) {
    size_t n = 0;
    for (const auto& s : sent) n += s.opcode == opcode && (logId < 0 || s.logId() == logId);
    return n;
}

TEST(KitScanProducts, DefaultDrivesTakeTheGenericMarketingString) {
    const ScanRun run = kitScan("--products");
    ASSERT_EQ(run.devices.size(), 3u);
    for (const auto& device : run.devices) {
        const auto& a = attributes(device);
        EXPECT_EQ(a.at("ProductFamily"), "Korvanta SSD");
        EXPECT_FALSE(a.contains("Product"));
        // at() throws on a missing key, so these flags must be present and false, not merely
        // absent.
        for (const char* flag : {"SMI", "KorvantaGen3SATA", "KorvantaNVMe", "IsDualPort"})
            EXPECT_EQ(a.at(flag), false) << flag;
        EXPECT_EQ(a.at("Korvanta"), true);
    }
    // Client detection reads each drive's effects log, whose vendor-unique read entry is 0.
    EXPECT_EQ(count(run.sent, 0x02, 0x05), run.devices.size());
    EXPECT_EQ(count(run.sent, 0xC2), 0u);
    EXPECT_EQ(count(run.sent, 0x02, 0xDD), 0u);
}

// The counterpart of the test above: the same three drives without the option show no effects log
// read, which ties those reads to the product identifier.
TEST(KitScanProducts, WithoutTheOptionNoProductAttributes) {
    const ScanRun run = kitScan("");
    ASSERT_EQ(run.devices.size(), 3u);
    for (const auto& device : run.devices) {
        EXPECT_FALSE(attributes(device).contains("ProductFamily"));
        EXPECT_FALSE(attributes(device).contains("SMI"));
    }
    EXPECT_EQ(count(run.sent, 0x02, 0x05), 0u);
}

TEST(KitScanProducts, AnNvmeFamilyModel) {
    namespace korvanta = zelt::features::product_identifiers::korvanta_ssd;
    // The same index 37 yields the model given to the drive here and the product code expected
    // below, so both must change together.
    const std::string model = korvanta::identifier_testing::modelFor(37);
    // The model is spliced into the JSON text unescaped, so it must not contain a quote or
    // backslash. One adapter with one namespace gives the single device asserted below.
    const std::string scenario =
        R"({"inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0", "controller": {"serial": "KIT-PRODUCTS-1", "model": ")" +
        model + R"(", "pciVendorId": "0x1E5A", "namespaces": [{"nsid": 1}]}}]}})";
    const ScanRun run = kitScan("--products", scenario);
    ASSERT_EQ(run.devices.size(), 1u);
    const auto& a = attributes(run.devices[0]);
    EXPECT_EQ(a.at("Product"), json::value(korvanta::identifier_testing::code(37)));
    EXPECT_EQ(a.at("KorvantaNVMe"), true);
    EXPECT_EQ(a.at("SMARTEnabled"), true);
    EXPECT_EQ(count(run.sent, 0xC2), 0u);
}

} // namespace
