#include "zelt/core/PathWalk.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "zelt/core/File.h"

using namespace zelt::core;

namespace {

constexpr uid_t kOther = 65534;

// A tree under a private folder of root's (mode 755) in the system's sticky temporary folder.
class Tree {
public:
    Tree() { ::chmod(dir.path().c_str(), 0755); }
    std::string path(const std::string& name) const { return name.empty() ? dir.path() : dir.file(name); }
    void folder(const std::string& name, mode_t mode, uid_t owner = 0) {
        ASSERT_EQ(::mkdir(path(name).c_str(), 0700), 0) << name;
        own(name, mode, owner);
    }
    void file(const std::string& name, uid_t owner = 0, const std::string& text = "x") {
        ASSERT_TRUE(File::writeText(path(name), text, false)) << name;
        own(name, 0644, owner);
    }
    void link(const std::string& name, const std::string& target, uid_t owner = 0) {
        ASSERT_EQ(::symlink(target.c_str(), path(name).c_str()), 0) << name;
        ASSERT_EQ(::lchown(path(name).c_str(), owner, owner), 0) << name;
    }
    void own(const std::string& name, mode_t mode, uid_t owner) {
        ASSERT_EQ(::chown(path(name).c_str(), owner, owner), 0) << name;
        ASSERT_EQ(::chmod(path(name).c_str(), mode), 0) << name;
    }
    std::string expand(std::string text) const {
        for (size_t at; (at = text.find("$T")) != std::string::npos;) text.replace(at, 2, dir.path());
        return text;
    }

private:
    TempDir dir;
};

// Counts the opens of one file through inotify: a device or FIFO that must never be opened.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watch_ = ::inotify_add_watch(fd_, path.c_str(), IN_OPEN);
    }
    ~OpenWatch() { ::close(fd_); }
    bool valid() const { return fd_ >= 0 && watch_ >= 0; }
    bool opened() const {
        alignas(struct inotify_event) char buffer[4096];
        return ::read(fd_, buffer, sizeof buffer) > 0;
    }

private:
    int fd_;
    int watch_ = -1;
};

} // namespace

// Each way to a file under both rules: who can change a step must own what it leads to (Named),
// and nothing on the way but root's (RootOnly); the last step's own owner is the caller's.
TEST(PathWalk, JudgesEveryStepOnTheWay) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    struct Row {
        const char* name;
        void (*arrange)(Tree&);
        const char* path;
        const char* named; // the refusal under PathRule::Named, "$T" for the tree
        const char* rootOnly; // under PathRule::RootOnly
        const char* walkedTo = nullptr; // where a passing walk ends, when not `path`
    };
    const Row rows[] = {
        {"root's file in root's folder", [](Tree& t) { t.file("f"); }, "f", "", ""},
        {"another user's file in their folder",
         [](Tree& t) {
             t.folder("theirs", 0755, kOther);
             t.file("theirs/f", kOther);
         },
         "theirs/f", "", "folder $T/theirs is not owned by root"},
        {"root's file in another user's folder",
         [](Tree& t) {
             t.folder("theirs", 0755, kOther);
             t.file("theirs/f");
         },
         "theirs/f", "$T/theirs/f is not owned by the user who can change the way to it",
         "folder $T/theirs is not owned by root"},
        {"another user's relative link up to root's file",
         [](Tree& t) {
             t.file("f");
             t.folder("theirs", 0755, kOther);
             t.link("theirs/l", "../f", kOther);
         },
         "theirs/l", "$T is not owned by the user who can change the way to it",
         "folder $T/theirs is not owned by root"},
        {"another user's link in a sticky folder to root's file",
         [](Tree& t) {
             t.file("f");
             t.folder("sticky", 01777);
             t.link("sticky/l", t.path("f"), kOther);
         },
         "sticky/l", "/ is not owned by the user who can change the way to it",
         "link $T/sticky/l is not owned by root"},
        {"another user's folder link in a sticky folder",
         [](Tree& t) {
             t.folder("secret", 0700);
             t.file("secret/notes.txt");
             t.folder("sticky", 01777);
             t.link("sticky/dir", t.path("secret"), kOther);
         },
         "sticky/dir/notes.txt", "/ is not owned by the user who can change the way to it",
         "link $T/sticky/dir is not owned by root"},
        {"another user's file in a sticky folder",
         [](Tree& t) {
             t.folder("sticky", 01777);
             t.file("sticky/f", kOther);
         },
         "sticky/f", "", ""},
        {"a folder others may write",
         [](Tree& t) {
             t.folder("open", 0775);
             t.file("open/f");
         },
         "open/f", "folder $T/open is writable by group or others", "folder $T/open is writable by group or others"},
        {"root's link to root's folder",
         [](Tree& t) {
             t.folder("real", 0755);
             t.file("real/f");
             t.link("alias", "real");
         },
         "alias/f", "", "", "real/f"},
        {"links in a loop", [](Tree& t) { t.link("a", "b"), t.link("b", "a"); }, "a/f",
         "Too many levels of symbolic links", "Too many levels of symbolic links"},
        {"a missing folder", [](Tree&) {}, "none/f", "its folder does not exist", "its folder does not exist"},
        {"a file for a folder", [](Tree& t) { t.file("f"); }, "f/g", "its folder is not a folder",
         "its folder is not a folder"},
        {"a missing last step", [](Tree&) {}, "new", "", ""},
    };
    for (const Row& row : rows) {
        for (const PathRule rule : {PathRule::Named, PathRule::RootOnly}) {
            Tree tree;
            row.arrange(tree);
            WalkedPath walked;
            const std::string why = walkPath(tree.path(row.path), rule, true, walked);
            EXPECT_EQ(why, tree.expand(rule == PathRule::Named ? row.named : row.rootOnly))
                << row.name << (rule == PathRule::Named ? " (named)" : " (root only)");
            if (why.empty()) {
                EXPECT_EQ(walked.path(), tree.path(row.walkedTo ? row.walkedTo : row.path)) << row.name;
                EXPECT_EQ(walked.exists, std::string(row.path) != "new") << row.name;
            }
        }
    }
}

// A link at the last step is handed back unfollowed when asked; a relative path starts from the
// working folder.
TEST(PathWalk, TheLastLinkStaysWhenNotFollowedAndRelativePathsStartHere) {
    Tree tree;
    tree.file("f");
    ASSERT_EQ(::symlink("f", tree.path("l").c_str()), 0);
    WalkedPath walked;
    ASSERT_EQ(walkPath(tree.path("l"), PathRule::Named, false, walked), "");
    EXPECT_TRUE(S_ISLNK(walked.status.st_mode));
    EXPECT_EQ(walked.path(), tree.path("l"));
    char* saved = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(tree.path("").c_str()), 0);
    const std::string why = walkPath("l", PathRule::Named, true, walked);
    ASSERT_EQ(::chdir(saved), 0);
    std::free(saved);
    EXPECT_EQ(why, "");
    EXPECT_EQ(walked.path(), tree.path("f"));
    EXPECT_TRUE(S_ISREG(walked.status.st_mode));
}

// What the walk judged is what is opened: a FIFO renamed over the file in between is never opened.
TEST(PathWalk, TheFileOpenedIsTheOneJudged) {
    Tree tree;
    tree.file("f", 0, "judged");
    ASSERT_EQ(::mkfifo(tree.path("fifo").c_str(), 0666), 0);
    OpenWatch watch(tree.path("fifo"));
    ASSERT_TRUE(watch.valid());
    WalkedPath walked;
    ASSERT_EQ(walkPath(tree.path("f"), PathRule::Named, true, walked), "");
    ASSERT_EQ(::rename(tree.path("fifo").c_str(), tree.path("f").c_str()), 0);
    const int descriptor = openWalkedRegular(walked, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(descriptor, 0) << std::strerror(errno);
    char text[16] = {};
    EXPECT_EQ(::read(descriptor, text, sizeof text), 6);
    EXPECT_STREQ(text, "judged");
    ::close(descriptor);
    EXPECT_FALSE(watch.opened());
}

// A file a command names is read only when it is a regular file on a way nobody else could turn:
// a link another user planted in a sticky folder never gets root to open a device or a FIFO, nor
// to read a file of root's; another user's own file in their folder is read as before.
TEST(FileReadPart, NeverOpensWhatAnotherUsersLinkLeadsTo) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    Tree tree;
    tree.folder("sticky", 01777);
    tree.folder("dev", 0755);
    ASSERT_EQ(::mkfifo(tree.path("dev/fifo").c_str(), 0666), 0);
    ASSERT_EQ(::mknod(tree.path("dev/null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    tree.file("secret");
    tree.link("sticky/fifo", tree.path("dev/fifo"), kOther);
    tree.link("sticky/null", tree.path("dev/null"), kOther);
    tree.link("sticky/secret", tree.path("secret"), kOther);
    tree.folder("theirs", 0755, kOther);
    tree.file("theirs/input.json", kOther, "{}");
    OpenWatch fifo(tree.path("dev/fifo")), device(tree.path("dev/null"));
    ASSERT_TRUE(fifo.valid() && device.valid());
    for (const char* name : {"sticky/fifo", "sticky/null", "sticky/secret", "dev/fifo", "dev/null"}) {
        std::string bytes = "unset";
        bool whole = true;
        EXPECT_FALSE(File::readPart(tree.path(name), 64, bytes, whole)) << name;
        EXPECT_EQ(bytes, "") << name;
        EXPECT_EQ(File::readText(tree.path(name)), "") << name;
        struct stat status {};
        EXPECT_FALSE(File::readPart(tree.path(name), 64, bytes, whole, status)) << name;
    }
    EXPECT_FALSE(fifo.opened());
    EXPECT_FALSE(device.opened());
    std::string bytes;
    bool whole = false;
    EXPECT_TRUE(File::readPart(tree.path("theirs/input.json"), 64, bytes, whole));
    EXPECT_EQ(bytes, "{}");
    EXPECT_TRUE(whole);
}
