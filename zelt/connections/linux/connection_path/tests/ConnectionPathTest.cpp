#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "zelt/connections/linux/connection_path/Connection_Path.h"
#include "zelt/connections/linux/connection_path/testsupport/SimulatedSystem.h"
#include "zelt/core/Globals.h"

namespace {

using zelt::connections::path::Connection;
using zelt::core::Status;
using zelt::testsupport::sg::SimulatedDisk;
using zelt::testsupport::sg::SimulatedSystem;

const std::string node = "/dev/disks/t10.ATA_TESTSATA";

TEST(DeviceNodeConnection, OpenRows) {
    { // A fresh open: the flags, a descriptor, open.
        SimulatedSystem system;
        system.addNode(node, SimulatedDisk::sat());
        Connection connection(node);
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(connection.open(), Status::completedSuccessfully());
        EXPECT_EQ(system.lastOpenFlags, O_RDWR | O_NONBLOCK | O_SYNC);
        EXPECT_EQ(system.lastOpenFlags, 0x101802);
        EXPECT_EQ(connection.getFileDescriptor(), 10);
        EXPECT_TRUE(connection.isOpen());
        // Already open: not opened a second time.
        EXPECT_EQ(connection.open(), Status::completedSuccessfully());
        EXPECT_EQ(system.opens, 1);
        EXPECT_EQ(connection.getFileDescriptor(), 10);
    }
    { // A missing node.
        SimulatedSystem system;
        Connection connection("/dev/disks/none");
        Status status = connection.open();
        EXPECT_EQ(status.getCategory(), 1);
        EXPECT_EQ(status.getCode(), ENOENT);
        EXPECT_EQ(status.getMessage(), std::string("Failed to open connection: (") + std::strerror(ENOENT) + ")");
        EXPECT_EQ(connection.getFileDescriptor(), 0);
        EXPECT_FALSE(connection.isOpen());
    }
    { // Descriptor 0, even from the C library, counts as closed: close calls nothing.
        SimulatedSystem system;
        system.addNode(node, SimulatedDisk::sat());
        system.setNextDescriptor(0);
        Connection connection(node);
        EXPECT_EQ(connection.open(), Status::completedSuccessfully());
        EXPECT_EQ(connection.getFileDescriptor(), 0);
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(connection.close(), Status::completedSuccessfully());
        EXPECT_EQ(system.closes, 0);
    }
}

TEST(DeviceNodeConnection, CloseRows) {
    SimulatedSystem system;
    system.addNode(node, SimulatedDisk::sat());
    { // A failing close: code -1 (not errno), descriptor 0.
        Connection connection(node);
        ASSERT_EQ(connection.open(), Status::completedSuccessfully());
        system.failNextClose();
        Status status = connection.close();
        EXPECT_EQ(status.getCategory(), 1);
        EXPECT_EQ(status.getCode(), -1);
        EXPECT_EQ(status.getMessage(), "Failed to close connection.");
        EXPECT_EQ(connection.getFileDescriptor(), 0);
        EXPECT_EQ(connection.close(), Status::completedSuccessfully());
        EXPECT_EQ(system.closes, 1);
    }
    { // Closed elsewhere: not open, though the field keeps the number; destruction calls nothing.
        Connection connection(node);
        ASSERT_EQ(connection.open(), Status::completedSuccessfully());
        const int descriptor = connection.getFileDescriptor();
        system.closeBehindBack(descriptor);
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(connection.getFileDescriptor(), descriptor);
    }
    EXPECT_EQ(system.closes, 1);
    { // Destroying an open connection closes it.
        Connection connection(node);
        ASSERT_EQ(connection.open(), Status::completedSuccessfully());
    }
    EXPECT_EQ(system.closes, 2);
    EXPECT_EQ(system.openCount(), 0u);
}

TEST(DeviceNodeConnection, CloneAndCopy) {
    SimulatedSystem system;
    system.addNode(node, SimulatedDisk::sat());
    system.addNode("/dev/disks/other", SimulatedDisk::sat());
    Connection connection(node);
    ASSERT_EQ(connection.open(), Status::completedSuccessfully());
    auto copy = connection.clone();
    auto* clone = dynamic_cast<Connection*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getPath(), node);
    EXPECT_EQ(clone->getFileDescriptor(), 0);
    EXPECT_EQ(clone->getIoctl(), static_cast<Connection::IoctlFunction>(&::ioctl));
    ASSERT_EQ(clone->open(), Status::completedSuccessfully());
    EXPECT_NE(clone->getFileDescriptor(), connection.getFileDescriptor());

    Connection other("/dev/disks/other");
    connection.copyFrom(other);
    EXPECT_EQ(connection.getPath(), "/dev/disks/other");
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.getFileDescriptor(), 10);
}

const std::string firstListing = R"(ls -l /sys/class/scsi_generic 2>/dev/null | grep -o "../../[[:alnum:][:punct:]]*/)";
std::string firstFor(const std::string& name) { return firstListing + name + "\\$\""; }
std::string sgLinkOf(const std::string& name, const std::string& target) {
    return "../../devices/pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:" + target + "/scsi_generic/" + name;
}
std::string secondListingOf(const std::string& target) {
    return R"(ls -l /sys/class/block | grep -o "\\.\\./\\.\\./devices/pci0000:00/0000:00:1f\\.2/ata1/host0/target0:0:0/0:0:0:)" +
           target + R"(/block/sd[[:alpha:]]/sd[[:alpha:]][[:digit:]]\+" | grep -o "sd[[:alpha:]][[:digit:]]\+")";
}
const std::string sgLink = sgLinkOf("sg1", "0");
const std::string secondListing = secondListingOf("0");

TEST(DeviceNodeConnection, PartitionListings) {
    struct Row {
        const char* name;
        std::string path;
        std::vector<std::string> firstAnswer;
        std::vector<std::string> secondAnswer;
        std::vector<std::string> commands;
        int code;
    };
    const std::vector<Row> rows = {
        {"empty path", "", {}, {}, {}, 3},
        {"two characters", "sg", {}, {}, {}, 3},
        {"a folder alone", "/dev/", {}, {}, {}, 3},
        {"one partition", "/dev/sg1", {sgLink}, {"sda1"}, {firstFor("sg1"), secondListing}, 2},
        {"several partitions", "/dev/sg1", {sgLink}, {"sda1", "sda2", "sda10"}, {firstFor("sg1"), secondListing}, 2},
        {"no partition", "/dev/sg1", {sgLink}, {}, {firstFor("sg1"), secondListing}, 3},
        {"first listing of two lines", "/dev/sg1", {sgLink, sgLink}, {"sda1"}, {firstFor("sg1")}, 3},
        {"first listing empty", "/dev/sg1", {}, {"sda1"}, {firstFor("sg1")}, 3},
        {"line shorter than the tail", "/dev/sg1", {"scsi_generic/sg"}, {"sda1"}, {firstFor("sg1")}, 3},
        {"line of another folder", "/dev/sg1", {"../../devices/x/block_generic/sg1"}, {"sda1"}, {firstFor("sg1")}, 3},
        // Two- and three-digit nodes are looked for by their whole names, and their disks found.
        {"sg10", "/dev/sg10", {sgLinkOf("sg10", "10")}, {"sdk1"}, {firstFor("sg10"), secondListingOf("10")}, 2},
        {"sg11", "/dev/sg11", {sgLinkOf("sg11", "11")}, {}, {firstFor("sg11"), secondListingOf("11")}, 3},
        {"sg100",
         "/dev/disks/sg100",
         {sgLinkOf("sg100", "100")},
         {"sdb2"},
         {firstFor("sg100"), secondListingOf("100")},
         2},
    };
    for (const Row& row : rows) {
        SimulatedSystem system;
        if (row.commands.size() > 0) system.shell.answers[row.commands[0]] = row.firstAnswer;
        if (row.commands.size() > 1) system.shell.answers[row.commands[1]] = row.secondAnswer;
        Connection connection(row.path);
        EXPECT_EQ(connection.checkPartitions().getCode(), row.code) << row.name;
        EXPECT_EQ(system.commandLines(), row.commands) << row.name;
    }
    SimulatedSystem system;
    system.shell.failToStart = true;
    EXPECT_EQ(Connection("/dev/sg1").checkPartitions(), Status::deviceHasNoPartitions());
}

// The pattern against a listing of sg1, sg10, sg11 and sg100 in the build machine's own sh and
// grep (literal lines, no device): each name finds its own link and no other.
TEST(DeviceNodeConnection, NodeLinkPatternFindsTheWholeName) {
    const std::string names[] = {"sg1", "sg10", "sg11", "sg100"};
    std::string listing = "printf '%s\\n'";
    for (const std::string& name : names) {
        listing += " 'lrwxrwxrwx 1 root root 0 Dec 27 07:00 " + name + " -> " + sgLinkOf(name, name.substr(2)) + "'";
    }
    for (const std::string& name : names) {
        std::vector<std::string> lines;
        ASSERT_TRUE(zelt::core::callCommand(listing + " | grep -o " + Connection::nodeLinkPattern(name), lines));
        EXPECT_EQ(lines, std::vector<std::string>{sgLinkOf(name, name.substr(2))}) << name;
    }
}

TEST(DeviceNodeConnection, InsertedTextsAreQuotedForShellAndGrep) {
    struct Row {
        std::string name;
        std::string quoted;
    };
    const Row rows[] = {
        {R"(a"b)", R"(a\"b)"}, {R"(a\b)", R"(a\\\\b)"}, {R"(a$b)", R"(a\\\$b)"}, {"a`b", "a\\`b"},
        {"a[b", R"(a\\[b)"},   {"a*b", R"(a\\*b)"},     {"a.b", R"(a\\.b)"},     {"a^]", R"(a\\^\\])"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Connection::quoteForPattern(row.name), row.quoted) << row.name;
        SimulatedSystem system;
        Connection("/dev/" + row.name).checkPartitions();
        EXPECT_EQ(system.commandLines(), std::vector<std::string>{firstFor(row.quoted)}) << row.name;
    }
}

TEST(DeviceNodeConnection, QuotedTextsMatchOnlyThemselvesInARealShell) {
    // The build machine's own sh and grep, on literal lines: no device is involved.
    const std::string texts[] = {R"(x"y)", R"(x\y)", "x$y", "x`y", "x[y", "x*y", "x.y", "^x$", "a]b", "$(id)"};
    for (const std::string& text : texts) {
        std::string decoy = text;
        for (char& c : decoy)
            if (!isalnum(static_cast<unsigned char>(c))) c = 'z';
        auto single = [](const std::string& s) { return "'" + s + "'"; };
        std::vector<std::string> lines;
        ASSERT_TRUE(zelt::core::callCommand("printf '%s\\n' " + single(decoy) + " " + single(text) + " | grep -o \"" +
                                                Connection::quoteForPattern(text) + "\"",
                                            lines));
        EXPECT_EQ(lines, std::vector<std::string>{text}) << text;
    }
}

} // namespace
