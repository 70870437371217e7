#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "zelt/connections/esxi/connection_path_esxi/Connection_Path_ESXi.h"
#include "zelt/connections/esxi/connection_path_esxi/tests/JournalView.h"
#include "zelt/connections/esxi/connection_path_tavo/Connection_Path_TAVO.h"
#include "zelt/core/Log.h"

using zelt::core::Status;
using zelt::testsupport::vmk::Journal;
using zelt::testsupport::vmk::logLines;
namespace esxi = zelt::connections::path_esxi;
namespace tavo = zelt::connections::path_tavo;

namespace {

const char* const bothDrivers = R"({
  "inbox": {"adapters": [{"name": "nvmeMgmt-nvmhba0"}]},
  "tavo": {"adapters": [{"name": "orvex-nvme0"}]}
})";

// Log records written while `body` runs.

class ManagementConnections : public testing::Test {
protected:
    void SetUp() override { vmkmgmt_standin::standinLoadScenario(bothDrivers); }
};

} // namespace

TEST_F(ManagementConnections, SignaturesAreByteExact) {
    using zelt::testsupport::vmk::expectedSignature;
    {
        esxi::Connection inbox("nvmeMgmt-nvmhba0");
        tavo::Connection orvex("orvex-nvme0");
        ASSERT_EQ(inbox.open(), Status::completedSuccessfully());
        ASSERT_EQ(orvex.open(), Status::completedSuccessfully());
    }
    auto inits = Journal::read().of("init");
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(zelt::testsupport::vmk::signatureWithoutAddress(inits[0]),
              expectedSignature("nvmeMgmt-nvmhba0", "VMware", {{16, {4, 208}, {0, 1}}, {17, {4, 120}, {0, 2}}}));
    EXPECT_EQ(zelt::testsupport::vmk::signatureWithoutAddress(inits[1]),
              expectedSignature("orvex-nvme0", "orvex-nvme", {{16, {72, 4}, {0, 1}}}));
    for (const auto& init : inits) EXPECT_TRUE(init.at("accepted").as_bool());
    EXPECT_EQ(Journal::read().count("destroy"), 2u) << "each open handle destroyed once by the destructor";
    EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
}

TEST_F(ManagementConnections, LifecycleOfBothClasses) {
    auto check = [](auto& connection, auto& other) {
        // New: closed; close succeeds and calls nothing.
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(connection.close(), Status::completedSuccessfully());
        EXPECT_EQ(Journal::read().entries.size(), 0u);

        // Open once; a second open keeps the handle without a second init.
        ASSERT_EQ(connection.open(), Status::completedSuccessfully());
        uint64_t handle = connection.getHandle();
        EXPECT_NE(handle, 0u);
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(connection.open(), Status::completedSuccessfully());
        EXPECT_EQ(connection.getHandle(), handle);
        EXPECT_EQ(Journal::read().count("init"), 1u);

        // A clone is closed with the same path; copyFrom keeps the target's handle.
        auto clone = connection.clone();
        EXPECT_FALSE(clone->isOpen());
        auto& typed = dynamic_cast<std::remove_reference_t<decltype(connection)>&>(*clone);
        EXPECT_EQ(typed.getPath(), connection.getPath());
        other.copyFrom(connection);
        EXPECT_EQ(other.getPath(), connection.getPath());
        EXPECT_FALSE(other.isOpen());

        // Close destroys once; a second close calls nothing.
        EXPECT_EQ(connection.close(), Status::completedSuccessfully());
        EXPECT_EQ(connection.close(), Status::completedSuccessfully());
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(Journal::read().count("destroy"), 1u);
        EXPECT_EQ(Journal::read().count("error"), 0u);
    };
    {
        esxi::Connection connection("nvmeMgmt-nvmhba0");
        esxi::Connection other("elsewhere");
        check(connection, other);
    }
    vmkmgmt_standin::standinLoadScenario(bothDrivers);
    {
        tavo::Connection connection("orvex-nvme0");
        tavo::Connection other("elsewhere");
        check(connection, other);
    }
    EXPECT_EQ(Journal::read().count("destroy"), 1u) << "the destructor of a closed connection calls nothing";
}

TEST_F(ManagementConnections, FailedOpensAndTheNameLimit) {
    struct Case {
        const char* name;
        std::string path;
        int code;
        size_t inits; // calls that reach the library
    };
    const Case cases[] = {
        {"unknown adapter", "nvmeMgmt-nvmhba9", ENOENT, 1},
        {"31 characters reach the library", std::string(31, 'a'), ENOENT, 1},
        {"32 characters never do", std::string(32, 'a'), ENAMETOOLONG, 0},
        {"empty name", "", ENOENT, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vmkmgmt_standin::standinLoadScenario(bothDrivers);
        esxi::Connection inbox(c.path);
        Status status = inbox.open();
        EXPECT_EQ(status.getCategory(), 1);
        EXPECT_EQ(status.getCode(), c.code);
        EXPECT_EQ(status.getMessage(), "vmk_MgmtUserInit error: " + std::to_string(c.code));
        EXPECT_FALSE(inbox.isOpen());
        EXPECT_EQ(inbox.close(), Status::completedSuccessfully());
        tavo::Connection orvex(c.path);
        EXPECT_EQ(orvex.open().getCode(), c.code);
        Journal journal = Journal::read();
        EXPECT_EQ(journal.count("init"), 2 * c.inits);
        EXPECT_EQ(journal.count("destroy"), 0u);
    }
    // A failed inbox open writes only its error line.
    vmkmgmt_standin::standinLoadScenario(bothDrivers);
    auto lines = logLines([] { esxi::Connection("nvmeMgmt-nvmhba9").open(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[error]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Connection_Path_ESXi"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("open: vmk_MgmtUserInit error: 2"), std::string::npos) << lines[0];
    // A successful one its debug line.
    lines = logLines([] { esxi::Connection("nvmeMgmt-nvmhba0").open(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Successfully opened a connection using ESXi Inbox NVMe driver."), std::string::npos);
}
