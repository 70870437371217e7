#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <map>
#include <set>
#include <string>
#include <vector>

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

// The umask for a scope: put back however the scope ends, a failing ASSERT included.
class UmaskFor {
public:
    explicit UmaskFor(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskFor() { ::umask(saved_); }
    UmaskFor(const UmaskFor&) = delete;
    UmaskFor& operator=(const UmaskFor&) = delete;

private:
    mode_t saved_;
};

// Stands in for writeAtomically's system calls: each is made for real and recorded by name, with
// what matters of it (open: what is opened and the mode asked; a temporary's permission bits as
// the file system has them, at every call until its final fchmod), and the call named `failing`
// fails with `failure` instead.
struct Recorder {
    std::vector<std::string> calls;
    std::map<int, std::string> kinds; // descriptor -> "file" or "folder"
    std::string failing;
    int failure = EIO;
    bool exposed = false; // the temporary was open to group or others before its fchmod
    bool chmodded = false;

    static Recorder* active;

    bool fails(const std::string& name) {
        calls.push_back(name);
        if (name != failing) return false;
        errno = failure;
        return true;
    }
    void look(int descriptor) {
        struct stat status;
        if (!chmodded && kinds[descriptor] == "file" && ::fstat(descriptor, &status) == 0 &&
            (status.st_mode & 077) != 0)
            exposed = true;
    }
    static int open(int folderDescriptor, const char* path, int flags, mode_t mode) {
        Recorder& r = *active;
        const bool folder = (flags & O_DIRECTORY) != 0;
        char name[64];
        if (folder) {
            std::snprintf(name, sizeof name, "open folder");
        } else {
            std::snprintf(name, sizeof name, "open temporary %s%s%o", (flags & O_EXCL) ? "O_EXCL " : "",
                          (flags & O_NOFOLLOW) ? "O_NOFOLLOW " : "", unsigned(mode));
        }
        if (r.fails(name)) return -1;
        const int descriptor = ::openat(folderDescriptor, path, flags, mode);
        if (descriptor >= 0) r.kinds[descriptor] = folder ? "folder" : "file";
        if (descriptor >= 0) r.look(descriptor);
        return descriptor;
    }
    static int fchmod(int descriptor, mode_t mode) {
        Recorder& r = *active;
        r.look(descriptor);
        char name[32];
        std::snprintf(name, sizeof name, "fchmod %o", unsigned(mode));
        if (r.fails(name)) return -1;
        r.chmodded = true;
        return ::fchmod(descriptor, mode);
    }
    static ssize_t write(int descriptor, const void* data, size_t size) {
        active->look(descriptor);
        return active->fails("write") ? -1 : ::write(descriptor, data, size);
    }
    static int fsync(int descriptor) {
        active->look(descriptor);
        return active->fails("fsync " + active->kinds[descriptor]) ? -1 : ::fsync(descriptor);
    }
    static int close(int descriptor) {
        active->look(descriptor);
        const bool failed = active->fails("close " + active->kinds[descriptor]);
        ::close(descriptor); // closed either way, as close(2) does
        return failed ? -1 : 0;
    }
    static int rename(int folder, const char* from, const char* to) {
        return active->fails("rename") ? -1 : ::renameat(folder, from, folder, to);
    }
    static int unlink(int folder, const char* name) {
        return active->fails("unlink") ? -1 : ::unlinkat(folder, name, 0);
    }

    static constexpr zelt::core::FileCalls table{open, fchmod, write, fsync, close, rename, unlink};
};
Recorder* Recorder::active = nullptr;

// Records one writeAtomically with a fixed mode (0 for none) under umask 000.
std::vector<std::string> recordedWrite(Recorder& recorder, const std::string& path, unsigned mode, bool& written) {
    const UmaskFor mask(0);
    Recorder::active = &recorder;
    const zelt::core::FileCallsOverride seam(Recorder::table);
    written = mode != 0 ? File::writeAtomically(path, "new", 3, mode) : File::writeAtomically(path, "new", 3);
    Recorder::active = nullptr;
    return recorder.calls;
}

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
    const UmaskFor mask(022);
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
}

// Only a file of the writer's own hands on its bits: another user's file open to all, replaced by
// root's data, is written as a new file of the fixed mode (or of the umask's).
TEST(FileWriteAtomically, AnotherUsersReplacedFileGivesNoBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    TempDir dir;
    const UmaskFor mask(022);
    for (const int fixed : {0600, -1}) {
        const std::string path = dir.file("theirs");
        put(path, "old");
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        ASSERT_TRUE(fixed < 0 ? File::writeAtomically(path, "new", 3) : File::writeAtomically(path, "new", 3, fixed));
        struct stat status;
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode_t(fixed < 0 ? 0644 : fixed)) << fixed;
        EXPECT_EQ(status.st_uid, 0u);
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

// With a fixed mode, whatever the umask: a new file gets that mode, a replaced file keeps its bits
// less group and other write and the set-id bits; and the temporary, watched as it is made, is its
// owner's alone (created 0600) until its mode is set.
TEST(FileWriteAtomically, AFixedModeNeverOpensTheFile) {
    TempDir dir;
    const UmaskFor mask(0);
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
    for (const unsigned fixed : {0644u, 0600u}) {
        Recorder recorder;
        bool written = false;
        const std::vector<std::string> calls = recordedWrite(recorder, dir.file("watched"), fixed, written);
        EXPECT_TRUE(written);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "open temporary O_EXCL O_NOFOLLOW 600") << std::oct << fixed;
        EXPECT_FALSE(recorder.exposed) << std::oct << fixed;
        ASSERT_EQ(::unlink(dir.file("watched").c_str()), 0);
    }
}

// The calls and their order, through the seam: the temporary made, its mode set, written, synced
// and closed, renamed over the path, and the folder synced so that the rename survives a crash.
// A failure of any of them is a failed write; until the rename the path keeps what it held and no
// temporary is left.
TEST(FileWriteAtomically, SyncsTheFileThenItsFolder) {
    const std::vector<std::string> order = {"open temporary O_EXCL O_NOFOLLOW 600",
                                            "fchmod 644",
                                            "write",
                                            "fsync file",
                                            "close file",
                                            "rename",
                                            "open folder",
                                            "fsync folder",
                                            "close folder"};
    {
        TempDir dir;
        Recorder recorder;
        bool written = false;
        EXPECT_EQ(recordedWrite(recorder, dir.file("out"), 0644, written), order);
        EXPECT_TRUE(written);
        EXPECT_EQ(File::readText(dir.file("out")), "new");
    }
    const struct {
        const char* failing;
        int failure;
        bool written;
        const char* after; // what the path holds afterwards
    } cases[] = {
        {"open temporary O_EXCL O_NOFOLLOW 600", EACCES, false, "old"},
        {"fchmod 644", EPERM, false, "old"},
        {"write", ENOSPC, false, "old"},
        {"fsync file", EIO, false, "old"},
        {"close file", EIO, false, "old"},
        {"rename", EXDEV, false, "old"},
        {"open folder", EACCES, false, "new"},
        {"fsync folder", EIO, false, "new"},
        {"fsync folder", EINVAL, true, "new"}, // the file system cannot sync a folder: nothing to keep by it
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("out");
        put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        Recorder recorder;
        recorder.failing = c.failing;
        recorder.failure = c.failure;
        bool written = !c.written;
        recordedWrite(recorder, path, 0644, written);
        EXPECT_EQ(written, c.written) << c.failing << " " << c.failure;
        EXPECT_EQ(File::readText(path), c.after) << c.failing;
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out"}) << c.failing;
    }
    // Without a fixed mode the folder is synced too.
    TempDir dir;
    Recorder recorder;
    bool written = false;
    const std::vector<std::string> calls = recordedWrite(recorder, dir.file("dump"), 0, written);
    EXPECT_TRUE(written);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"open folder", "fsync folder", "close folder"}));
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

namespace {

// No link or folder another user can change leads root's write into a folder that is not theirs:
// their link in a sticky folder to a folder of root's is refused and nothing is made there; their
// own folder is written in as named.
TEST(FileDestinationRefusal, AnotherUsersWayNeverLeadsRootsWriteElsewhere) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    for (const char* name : {"root", "sticky", "theirs", "open"}) ASSERT_EQ(::mkdir(dir.file(name).c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dir.file("root").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.file("sticky").c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(dir.file("open/sub").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dir.file("open").c_str(), 0777), 0);
    ASSERT_EQ(::chown(dir.file("theirs").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::symlink(dir.file("root").c_str(), dir.file("sticky/dir").c_str()), 0);
    ASSERT_EQ(::lchown(dir.file("sticky/dir").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::symlink(dir.file("root").c_str(), dir.file("theirs/dir").c_str()), 0);
    ASSERT_EQ(::lchown(dir.file("theirs/dir").c_str(), 65534, 65534), 0);
    const struct {
        const char* path;
        const char* refusal;
    } cases[] = {
        {"sticky/dir/out.bin", "another user can change the way to it"},
        {"theirs/dir/out.bin", "another user can change the way to it"},
        {"open/sub/out.bin", "another user can change the way to it"},
        {"open/out.bin", nullptr},
        {"theirs/out.bin", nullptr},
        {"sticky/out.bin", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(File::destinationRefusal(dir.file(c.path)), c.refusal) << c.path;
        EXPECT_EQ(File::writeAtomically(dir.file(c.path), "new", 3, 0600), c.refusal == nullptr) << c.path;
    }
    EXPECT_TRUE(entries(dir.file("root")).empty());
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("theirs/out.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 3);
}

} // namespace
