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
    void link(const std::string& name, const std::string& target) {
        EXPECT_EQ(::symlink(path(target).c_str(), path(name).c_str()), 0);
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
        {"link into a trusted folder", [](Tree& t) { t.link("lib/l.so", "lib/f.so"); }, "lib/l.so", ""},
        {"folder", [](Tree&) {}, "lib", "not a regular file"},
        {"missing", [](Tree&) {}, "lib/none.so", "No such file or directory"},
    };
    for (const Row& row : rows) {
        Tree tree;
        row.arrange(tree);
        std::string reason = row.reason;
        if (const size_t at = reason.find("$T"); at != std::string::npos)
            reason.replace(at, 2, tree.path("").substr(0, tree.path("").size() - 1));
        EXPECT_EQ(loadRefusal(tree.path(row.file)), reason) << row.name;
    }
    EXPECT_EQ(loadRefusal("lib/f.so"), "not an absolute path");
    EXPECT_EQ(loadRefusal(""), "not an absolute path");
}

// What the features library's former rule let through is refused now, and what passes is handed back
// as the resolved path, the one to load: a link in a folder others may change is read once, at the check.
TEST(LoadTrust, TheFeaturesLibraryHasTheRootOnlyRuleAndLoadsTheResolvedPath) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    Tree tree;
    std::string checked = "untouched";
    tree.set("lib/f.so", 0644, kForeign);
    tree.set("lib", 0775, kForeign);
    EXPECT_EQ(loadRefusal(tree.path("lib/f.so"), &checked), "file is not owned by root");
    tree.set("lib/f.so", 0644);
    EXPECT_EQ(loadRefusal(tree.path("lib/f.so"), &checked), "folder " + tree.path("lib") + " is not owned by root");
    tree.set("lib", 01777);
    EXPECT_EQ(loadRefusal(tree.path("lib/f.so"), &checked),
              "folder " + tree.path("lib") + " is writable by group or others");
    EXPECT_EQ(checked, "untouched") << "a refused path is never handed back";
    tree.set("lib", 0755);
    tree.folder("open", 0777);
    tree.link("open/l.so", "lib/f.so");
    EXPECT_EQ(loadRefusal(tree.path("open/l.so"), &checked), "");
    EXPECT_EQ(checked, tree.path("lib/f.so"));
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
