#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "zelt/core/File.h"
#include "zelt/core/LoadTrust.h"

using namespace zelt::core;

namespace {

constexpr uid_t kForeign = 4321;

// A folder tree under a private folder: lib/ (0755) holding f.so (0644), the rest made per row.
class Tree {
public:
    Tree() {
        ::chmod(dir.path().c_str(), 0755);
        folder("lib", 0755);
        file("lib/f.so", 0644);
    }
    std::string path(const std::string& name) const { return dir.file(name); }
    void folder(const std::string& name, mode_t mode, uid_t owner = 0) {
        ::mkdir(path(name).c_str(), 0700);
        set(name, mode, owner);
    }
    void file(const std::string& name, mode_t mode, uid_t owner = 0) {
        File::writeText(path(name), "x", false);
        set(name, mode, owner);
    }
    void set(const std::string& name, mode_t mode, uid_t owner = 0) {
        EXPECT_EQ(::chown(path(name).c_str(), owner, 0), 0);
        EXPECT_EQ(::chmod(path(name).c_str(), mode), 0);
    }
    void link(const std::string& name, const std::string& target, uid_t owner = 0) {
        EXPECT_EQ(::symlink(path(target).c_str(), path(name).c_str()), 0);
        EXPECT_EQ(::lchown(path(name).c_str(), owner, 0), 0);
    }

private:
    TempDir dir;
};

} // namespace

TEST(LoadTrust, RootOnlyRule) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    struct Row {
        const char* name;
        void (*arrange)(Tree&);
        std::string file;
        std::string reason; // "$T" stands for the tree's folder
        const char* loads = nullptr; // the resolved path handed back to load, when not `file`
    };
    const Row rows[] = {
        {"trusted", [](Tree&) {}, "lib/f.so", ""},
        {"group-writable file", [](Tree& t) { t.set("lib/f.so", 0664); }, "lib/f.so",
         "file is writable by group or others"},
        {"other-writable file", [](Tree& t) { t.set("lib/f.so", 0646); }, "lib/f.so",
         "file is writable by group or others"},
        {"foreign file", [](Tree& t) { t.set("lib/f.so", 0644, kForeign); }, "lib/f.so", "file is not owned by root"},
        {"group-writable folder", [](Tree& t) { t.set("lib", 0775); }, "lib/f.so",
         "folder $T/lib is writable by group or others"},
        {"sticky plug-in folder", [](Tree& t) { t.set("lib", 01777); }, "lib/f.so",
         "folder $T/lib is writable by group or others"},
        {"foreign folder", [](Tree& t) { t.set("lib", 0755, kForeign); }, "lib/f.so",
         "folder $T/lib is not owned by root"},
        {"sticky ancestor",
         [](Tree& t) {
             t.folder("up", 01777);
             t.folder("up/lib", 0755);
             t.file("up/lib/g.so", 0644);
         },
         "up/lib/g.so", ""},
        {"open ancestor",
         [](Tree& t) {
             t.folder("up", 0777);
             t.folder("up/lib", 0755);
             t.file("up/lib/g.so", 0644);
         },
         "up/lib/g.so", "folder $T/up is writable by group or others"},
        {"foreign ancestor",
         [](Tree& t) {
             t.folder("up", 0755, kForeign);
             t.folder("up/lib", 0755);
             t.file("up/lib/g.so", 0644);
         },
         "up/lib/g.so", "folder $T/up is not owned by root"},
        {"link into an open folder",
         [](Tree& t) {
             t.folder("open", 0777);
             t.file("open/g.so", 0644);
             t.link("lib/l.so", "open/g.so");
         },
         "lib/l.so", "folder $T/open is writable by group or others"},
        {"link into a trusted folder", [](Tree& t) { t.link("lib/l.so", "lib/f.so"); }, "lib/l.so", "", "lib/f.so"},
        // The path as named is judged, not only where it leads: a link or folder on it that another
        // user can change refuses it, whichever of root's libraries it leads to.
        {"a link in a folder others may write",
         [](Tree& t) {
             t.folder("open", 0777);
             t.link("open/l.so", "lib/f.so");
         },
         "open/l.so", "folder $T/open is writable by group or others"},
        {"a link in another user's folder",
         [](Tree& t) {
             t.folder("theirs", 0755, kForeign);
             t.link("theirs/l.so", "lib/f.so");
         },
         "theirs/l.so", "folder $T/theirs is not owned by root"},
        {"a folder link of another user's in a sticky folder",
         [](Tree& t) {
             t.folder("tmp", 01777);
             t.link("tmp/dir", "lib", kForeign);
         },
         "tmp/dir/f.so", "link $T/tmp/dir is not owned by root"},
        {"a file link of another user's in a sticky folder",
         [](Tree& t) {
             t.folder("tmp", 01777);
             t.link("tmp/l.so", "lib/f.so", kForeign);
         },
         "tmp/l.so", "link $T/tmp/l.so is not owned by root"},
        {"root's link in a sticky folder",
         [](Tree& t) {
             t.folder("tmp", 01777);
             t.link("tmp/l.so", "lib/f.so");
         },
         "tmp/l.so", "", "lib/f.so"},
        {"root's link to a folder in root's folder", [](Tree& t) { t.link("alias", "lib"); }, "alias/f.so", "",
         "lib/f.so"},
        {"folder", [](Tree&) {}, "lib", "not a regular file"},
        {"missing", [](Tree&) {}, "lib/none.so", "No such file or directory"},
    };
    for (const Row& row : rows) {
        Tree tree;
        row.arrange(tree);
        std::string reason = row.reason;
        if (const size_t at = reason.find("$T"); at != std::string::npos)
            reason.replace(at, 2, tree.path("").substr(0, tree.path("").size() - 1));
        std::string checked = "untouched";
        EXPECT_EQ(loadRefusal(tree.path(row.file), &checked), reason) << row.name;
        EXPECT_EQ(checked, reason.empty() ? tree.path(row.loads ? row.loads : row.file) : "untouched") << row.name;
    }
    EXPECT_EQ(loadRefusal("lib/f.so"), "not an absolute path");
    EXPECT_EQ(loadRefusal(""), "not an absolute path");
}

TEST(LoadTrust, FolderRule) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    Tree tree;
    EXPECT_EQ(folderRefusal(tree.path("lib")), "");
    tree.folder("lib/sub", 0755);
    tree.link("lib/sublink", "lib/sub");
    EXPECT_EQ(folderRefusal(tree.path("lib/sublink")), "");
    tree.set("lib", 0757);
    EXPECT_EQ(folderRefusal(tree.path("lib/sub")), "folder " + tree.path("lib") + " is writable by group or others");
    EXPECT_EQ(folderRefusal(tree.path("none")), "No such file or directory");
}
