#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "zelt/core/File.h"
#include "zelt/core/tests/TempDir.h"

namespace {

using std::chrono::milliseconds;
using zelt::core::File;
using zelt::core::LockFile;

struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// The lock file beside the file, 0600 and the user's own whatever the umask; one lock at a time,
// the next one taken once the first is gone.
TEST(LockFile, IsAFileOfItsOwnBesideTheFileModeOnly0600) {
    for (const mode_t mask : {mode_t(0), mode_t(077), mode_t(0777)}) {
        TempDir dir;
        const mode_t saved = ::umask(mask);
        {
            const LockFile lock(dir.file("state.xml"));
            ::umask(saved);
            EXPECT_TRUE(lock.held()) << lock.failure();
            EXPECT_EQ(lock.path(), dir.file("state.xml.lock"));
            EXPECT_EQ(lock.failure(), "");
            const struct stat status = statusOf(lock.path());
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_mode & 07777, mode_t(0600)) << std::oct << mask;
            EXPECT_EQ(status.st_uid, ::geteuid());
        }
        const LockFile again(dir.file("state.xml"));
        EXPECT_TRUE(again.held()) << again.failure();
    }
}

// A lock that another holder keeps is waited for a bounded time, with a line on standard error that
// names the lock file once the notice time has passed, and then not held with the reason.
TEST(LockFile, AHeldLockIsWaitedForABoundedTimeAndSaysSo) {
    TempDir dir;
    const std::string file = dir.file("vrk_config.xml");
    const LockFile first(file);
    ASSERT_TRUE(first.held());
    const auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStderr();
    const LockFile second(file, milliseconds(100), milliseconds(400));
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.failure(), "another run holds it (waited 0 seconds)");
    EXPECT_EQ(said, "Waiting for the lock " + file + ".lock, which another run holds.\n");
    EXPECT_GE(waited, milliseconds(400));
    EXPECT_LT(waited, milliseconds(3000));
    // Shorter than the notice time: nothing is said.
    ::testing::internal::CaptureStderr();
    const LockFile quiet(file, milliseconds(1000), milliseconds(50));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(quiet.held());
}

// What is at the lock file's path and is not a lock file of the user's own is never used, never
// waited on and never written through: the lock is not held at once, with the reason, and the
// thing stays as it was.
TEST(LockFile, WhatIsPlantedAtItsPathIsNeverUsed) {
    enum class Planted { LinkToFile, DanglingLink, Fifo, Folder, OpenToGroup, HardLink, OtherUsersFile };
    const struct {
        const char* name;
        Planted planted;
    } cases[] = {
        {"link to a file", Planted::LinkToFile},
        {"dangling link", Planted::DanglingLink},
        {"FIFO", Planted::Fifo},
        {"folder", Planted::Folder},
        {"file open to group", Planted::OpenToGroup},
        {"hard link", Planted::HardLink},
        {"another user's file", Planted::OtherUsersFile},
    };
    for (const auto& c : cases) {
        if (c.planted == Planted::OtherUsersFile && ::geteuid() != 0) continue; // only root gives files away
        TempDir dir;
        const std::string file = dir.file("state.xml");
        const std::string lockPath = file + ".lock";
        const std::string target = dir.file("target");
        ASSERT_TRUE(File::writeText(target, "keep", false));
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        switch (c.planted) {
        case Planted::LinkToFile:
            ASSERT_EQ(::symlink(target.c_str(), lockPath.c_str()), 0);
            break;
        case Planted::DanglingLink:
            ASSERT_EQ(::symlink(dir.file("nothing").c_str(), lockPath.c_str()), 0);
            break;
        case Planted::Fifo:
            ASSERT_EQ(::mkfifo(lockPath.c_str(), 0600), 0);
            break;
        case Planted::Folder:
            ASSERT_EQ(::mkdir(lockPath.c_str(), 0700), 0);
            break;
        case Planted::OpenToGroup:
            ASSERT_TRUE(File::writeText(lockPath, "", false));
            ASSERT_EQ(::chmod(lockPath.c_str(), 0640), 0);
            break;
        case Planted::HardLink:
            ASSERT_EQ(::link(target.c_str(), lockPath.c_str()), 0);
            break;
        case Planted::OtherUsersFile:
            ASSERT_TRUE(File::writeText(lockPath, "", false));
            ASSERT_EQ(::chmod(lockPath.c_str(), 0600), 0);
            ASSERT_EQ(::chown(lockPath.c_str(), 65534, 65534), 0);
            break;
        }
        const struct stat before = statusOf(lockPath);
        const auto start = std::chrono::steady_clock::now();
        const LockFile lock(file);
        EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000)) << c.name;
        EXPECT_FALSE(lock.held()) << c.name;
        EXPECT_EQ(lock.failure(),
                  "it is not a lock file of root's (a regular file of root's, one link, mode 0600); delete it")
            << c.name;
        const struct stat after = statusOf(lockPath);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        EXPECT_EQ(File::readText(target), "keep") << c.name;
        EXPECT_FALSE(File::exists(file)) << c.name;
    }
}

// A lock file that cannot be made (no folder) is not held, with the system's reason.
TEST(LockFile, NoFolderNoLock) {
    TempDir dir;
    const LockFile lock(dir.file("missing/state.xml"));
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.failure(), "No such file or directory");
}

} // namespace
