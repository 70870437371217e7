// checkPartitions against the guest's real /sys listings: only a name ending in "sgN" reaches them.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"
#include "zelt/connections/linux/connection_path/Connection_Path.h"
#include "zelt/core/Status.h"

namespace vrk::qemu {
namespace {

using zelt::core::Status;

TEST(PartitionCheck, RealListingsTellThePartitionedDiskFromTheOthers) {
    // A name of the second SATA disk's node in the same form as /dev/disks/sg1, outside /dev/disks.
    const std::string folder = "/tmp/vrk-partition-check";
    std::filesystem::create_directories(folder);
    const std::string second = folder + "/" + disk("SATA2_SG").substr(5);
    std::filesystem::remove(second);
    ASSERT_EQ(::symlink(disk("SATA2_SG").c_str(), second.c_str()), 0);
    struct Row {
        std::string path;
        Status expected;
    };
    const Row table[] = {
        {"/dev/disks/sg1", Status::deviceHasOneOrMorePartitions()},
        {second, Status::deviceHasNoPartitions()},
        {"/dev/disks/" + disk("SATA2_NAME"), Status::deviceHasNoPartitions()},
        {"/dev/disks/" + disk("SATA1_NAME"), Status::deviceHasNoPartitions()}, // not an "sgN" name
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        zelt::connections::path::Connection connection(row.path);
        const Status status = connection.checkPartitions();
        EXPECT_EQ(status, row.expected);
        EXPECT_EQ(status.getMessage(), row.expected.getMessage());
    }
}

} // namespace
} // namespace vrk::qemu
