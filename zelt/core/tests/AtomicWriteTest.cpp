#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <set>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "zelt/core/File.h"
#include "zelt/core/tests/OwnProcess.h"
#include "zelt/core/tests/TempDir.h"

namespace {

using zelt::core::File;

std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void put(const std::string& path, const std::string& text) { ASSERT_TRUE(File::writeText(path, text, false)); }

// What is at the path before, whether the write succeeds, and what every entry of the folder
// holds afterwards: a refused or failed write leaves everything as it was and no temporary behind.
TEST(FileWriteAtomically, WritesWholeFilesAndFollowsNothing) {
    enum class Before { Nothing, File, LinkToFile, DanglingLink, Folder, Fifo };
    struct Case {
        const char* label;
        Before before;
        bool written;
    };
    const Case cases[] = {
        {"new file", Before::Nothing, true},
        {"existing file is replaced", Before::File, true},
        {"link to a file is refused", Before::LinkToFile, false},
        {"dangling link is refused", Before::DanglingLink, false},
        {"folder is refused", Before::Folder, false},
        {"fifo is refused", Before::Fifo, false},
    };
    const std::string bytes("new\0bytes", 9);
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("out.bin");
        const std::string target = dir.file("target");
        switch (c.before) {
        case Before::Nothing:
            break;
        case Before::File:
            put(path, "old content that is longer");
            break;
        case Before::LinkToFile:
            put(target, "target");
            ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
            break;
        case Before::DanglingLink:
            ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
            break;
        case Before::Folder:
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
            break;
        case Before::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        }
        const std::set<std::string> listed = entries(dir.path());
        EXPECT_EQ(File::writeAtomically(path, bytes.data(), bytes.size()), c.written) << c.label;
        std::set<std::string> expected = listed;
        expected.insert("out.bin");
        EXPECT_EQ(entries(dir.path()), expected) << c.label;
        if (c.written) {
            EXPECT_EQ(File::readText(path), bytes) << c.label;
            EXPECT_FALSE(File::isSymlink(path));
        }
        if (c.before == Before::LinkToFile) {
            EXPECT_TRUE(File::isSymlink(path));
            EXPECT_EQ(File::readText(target), "target");
        }
    }
}

TEST(FileWriteAtomically, RefusesWhatCannotBeAFile) {
    TempDir dir;
    EXPECT_FALSE(File::writeAtomically("", "x", 1));
    EXPECT_FALSE(File::writeAtomically(dir.path() + "/", "x", 1));
    EXPECT_FALSE(File::writeAtomically(dir.file("missing/out.bin"), "x", 1));
    EXPECT_FALSE(File::writeAtomically(dir.file("out.bin"), nullptr, 1));
    EXPECT_TRUE(entries(dir.path()).empty());
    EXPECT_TRUE(File::writeAtomically(dir.file("empty.bin"), nullptr, 0));
    EXPECT_EQ(File::readText(dir.file("empty.bin")), "");
    // A name as long as the system allows still gets a temporary beside it.
    const std::string longName(255, 'n');
    EXPECT_TRUE(File::writeAtomically(dir.file(longName), "x", 1));
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"empty.bin", longName}));
}

// The one rule every dump destination is checked with, before anything is asked of a drive: each
// kind of path with its refusal (null: writable), and writeAtomically agrees with it.
TEST(FileDestinationRefusal, RefusesWhatIsNoRegularFileOrHasNoFolder) {
    TempDir dir;
    put(dir.file("file"), "old");
    ASSERT_EQ(::symlink(dir.file("file").c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("nothing").c_str(), dir.file("dangling").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(dir.file("folder").c_str(), dir.file("folderlink").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string path;
        const char* refusal;
    };
    const Case cases[] = {
        {dir.file("file"), nullptr},
        {dir.file("new.bin"), nullptr},
        {dir.file("folderlink/new.bin"), nullptr}, // a link among the folders is the user's own choice
        {"", "the path names no file"},
        {dir.file("folder/"), "the path names no file"},
        {dir.file("link"), "the path is a symbolic link"},
        {dir.file("dangling"), "the path is a symbolic link"},
        {dir.file("folder"), "the path is a directory"},
        {dir.file("fifo"), "the path is not a regular file"},
        {socketPath, "the path is not a regular file"},
        {"/dev/full", "the path is not a regular file"},
        {dir.file("missing/new.bin"), "its folder does not exist"},
        {dir.file("file/new.bin"), "its folder is not a folder"},
        {dir.file("fifo/new.bin"), "its folder is not a folder"},
    };
    for (const Case& c : cases) {
        const char* refusal = File::destinationRefusal(c.path);
        EXPECT_STREQ(refusal, c.refusal) << c.path;
        if (c.path == "/dev/full") continue; // never written, even where the write would be refused
        const std::set<std::string> before = entries(dir.path());
        EXPECT_EQ(File::writeAtomically(c.path, "x", 1), c.refusal == nullptr) << c.path;
        if (c.refusal != nullptr) {
            EXPECT_EQ(entries(dir.path()), before) << c.path;
        }
    }
    ::close(listener);
    EXPECT_EQ(File::readText(dir.file("file")), "x");
}

// Directly under the root folder, whose folder is "/" itself: run as root in a process of its own,
// in a private mount namespace whose root folder is a fresh tmpfs, so that no real folder is written.
TEST(FileDestinationRefusal, ANewFileDirectlyUnderTheRootFolderIsAccepted) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private mount namespace";
    if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "unshare -m is not available";
    inOwnProcess([] {
        // The tmpfs over /tmp is seen in this namespace only; nothing is made outside it.
        ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
        ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
        ASSERT_EQ(::mount("tmpfs", "/tmp", "tmpfs", 0, nullptr), 0) << std::strerror(errno);
        ASSERT_EQ(::chroot("/tmp"), 0) << std::strerror(errno);
        ASSERT_EQ(::chdir("/"), 0);
        ASSERT_TRUE(entries("/").empty());
        const struct {
            const char* path;
            const char* refusal;
        } cases[] = {
            {"/new.bin", nullptr},
            {"/", "the path names no file"},
            {"/missing/new.bin", "its folder does not exist"},
        };
        for (const auto& c : cases) EXPECT_STREQ(File::destinationRefusal(c.path), c.refusal) << c.path;
        ASSERT_TRUE(File::writeAtomically("/new.bin", "x", 1));
        EXPECT_EQ(entries("/"), std::set<std::string>{"new.bin"});
        EXPECT_EQ(File::readText("/new.bin"), "x");
        EXPECT_STREQ(File::destinationRefusal("/new.bin"), nullptr);
    });
}

// A replaced file keeps its permission bits whatever the umask; a new file gets the umask's.
TEST(FileWriteAtomically, KeepsTheReplacedFilesPermissions) {
    TempDir dir;
    const mode_t mask = ::umask(022);
    for (const mode_t mode : {mode_t(0640), mode_t(0600), mode_t(0666), mode_t(0444)}) {
        const std::string path = dir.file("kept");
        put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(File::writeAtomically(path, "new", 3));
        struct stat status;
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
    ASSERT_TRUE(File::writeAtomically(dir.file("fresh"), "new", 3));
    struct stat status;
    ASSERT_EQ(::stat(dir.file("fresh").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode_t(0644));
    ::umask(mask);
}

// With a fixed mode, whatever the umask: a new file gets that mode, a replaced file keeps its bits
// less group and other write and the set-id bits.
TEST(FileWriteAtomically, AFixedModeNeverOpensTheFile) {
    TempDir dir;
    const mode_t mask = ::umask(0);
    const struct {
        int before; // -1: no file
        unsigned fixed;
        mode_t after;
    } cases[] = {
        {-1, 0644, 0644},   {-1, 0600, 0600},   {0600, 0644, 0600},  {0640, 0644, 0640},
        {0666, 0644, 0644}, {0664, 0600, 0644}, {04757, 0644, 0755}, {0444, 0644, 0444},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("fixed");
        if (c.before >= 0) {
            put(path, "old");
            ASSERT_EQ(::chmod(path.c_str(), mode_t(c.before)), 0);
        }
        ASSERT_TRUE(File::writeAtomically(path, "new", 3, c.fixed));
        struct stat status;
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.after) << std::oct << c.before << " " << c.fixed;
        EXPECT_EQ(File::readText(path), "new");
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
    ::umask(mask);
}

// A write that fails once the temporary exists (here: past the file size limit) leaves the
// original as it was and no temporary behind.
TEST(FileWriteAtomically, AFailedWriteLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("out.bin");
    put(path, "original");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*handler)(int) = ::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
    rlimit small = saved;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string bytes(64, 'n');
    const bool written = File::writeAtomically(path, bytes.data(), bytes.size());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(File::readText(path), "original");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.bin"});
}

} // namespace
