/*
 * Builds small folder trees on disk with real owners and modes, then compares the text that
 * loadRefusal and folderRefusal return with an expected reason. An empty string means accepted, so
 * one comparison covers both outcomes. Table rows each get a fresh Tree, change it, and write the
 * expected text with $T for its top folder, which is filled in before the comparison. Two kinds of
 * library are used: a one-byte file where only owners, modes and links matter, and an ELF image
 * from libraryImage where the run path and needed entries matter.
 */
#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "zelt/core/File.h"
#include "zelt/core/LoadTrust.h"

using namespace zelt::core;

namespace {

// chown takes a bare number, so no account with this id has to exist.
constexpr uid_t kForeign = 4321;

// A folder tree under a private folder: lib/ (0755) holding f.so (0644), the rest made per row.
class Tree {
public:
    // The top folder gets a fixed mode first: folders above the library are judged too, so its
    // starting mode must not decide a row.
    Tree() {
        ::chmod(dir.path().c_str(), 0755);
        folder("lib", 0755);
        file("lib/f.so", 0644);
    }
    std::string path(const std::string& name) const { return dir.file(name); }
    // The mode given to mkdir is cut by the umask, so the wanted mode is set afterwards with
    // chmod. Only one level is made: "up" must exist before "up/lib".
    void folder(const std::string& name, mode_t mode, uid_t owner = 0) {
        ::mkdir(path(name).c_str(), 0700);
        set(name, mode, owner);
    }
    void file(const std::string& name, mode_t mode, uid_t owner = 0) {
        File::writeText(path(name), "x", false);
        set(name, mode, owner);
    }
    // Leaving out the owner hands the entry to root, so a call meant to change only the mode also
    // resets the owner. Both calls follow links; a link's own owner is set in link().
    void set(const std::string& name, mode_t mode, uid_t owner = 0) {
        EXPECT_EQ(::chown(path(name).c_str(), owner, 0), 0);
        EXPECT_EQ(::chmod(path(name).c_str(), mode), 0);
    }
    void link(const std::string& name, const std::string& target, uid_t owner = 0) {
        EXPECT_EQ(::symlink(path(target).c_str(), path(name).c_str()), 0);
        // lchown changes the link itself. With chown the target would change owner, and the row
        // would test something else.
        EXPECT_EQ(::lchown(path(name).c_str(), owner, 0), 0);
    }

private:
    TempDir dir;
};

// A shared object as small as the rule reads: an ELF header, one loaded segment over the whole
// file, a dynamic part naming `runPath` (none when empty) and `needed`, and their string table.
std::string libraryImage(const std::string& runPath, const std::string& needed = "") {
    // Offset 0 holds the empty string, as ELF string tables do, so the first added text starts at
    // offset 1.
    std::string strings(1, '\0');
    const auto add = [&](const std::string& text) {
        const size_t at = strings.size();
        strings += text;
        strings.push_back('\0');
        return at;
    };
    std::vector<Elf64_Dyn> entries;
    if (!runPath.empty()) entries.push_back({DT_RUNPATH, {add(runPath)}});
    if (!needed.empty()) entries.push_back({DT_NEEDED, {add(needed)}});
    const size_t dynamicAt = sizeof(Elf64_Ehdr) + 2 * sizeof(Elf64_Phdr);
    // The 3 counts the DT_STRTAB, DT_STRSZ and DT_NULL entries pushed below. It must match them,
    // because DT_STRTAB stores this result before the array is complete.
    const size_t stringsAt = dynamicAt + (entries.size() + 3) * sizeof(Elf64_Dyn);
    // DT_STRTAB holds an address, not a file offset. The two are equal here because the loaded
    // segment has offset 0 and address 0.
    entries.push_back({DT_STRTAB, {stringsAt}});
    entries.push_back({DT_STRSZ, {strings.size()}});
    entries.push_back({DT_NULL, {0}});
    // Fields not set below stay zero, the section header fields among them, so the strings can be
    // found only through the program headers.
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_type = ET_DYN;
    header.e_phoff = sizeof header;
    header.e_phentsize = sizeof(Elf64_Phdr);
    header.e_phnum = 2;
    const size_t total = stringsAt + strings.size();
    Elf64_Phdr segments[2]{};
    segments[0].p_type = PT_LOAD;
    segments[0].p_filesz = segments[0].p_memsz = total;
    segments[1].p_type = PT_DYNAMIC;
    segments[1].p_offset = segments[1].p_vaddr = dynamicAt;
    segments[1].p_filesz = entries.size() * sizeof(Elf64_Dyn);
    std::string image(reinterpret_cast<const char*>(&header), sizeof header);
    image.append(reinterpret_cast<const char*>(segments), sizeof segments);
    image.append(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(Elf64_Dyn));
    return image + strings;
}

} // namespace

// What the loader pulls in counts as loaded: a run path folder that another user can change, or
// that does not exist where others may make it, refuses the library, as does a needed library
// named by a path that the working folder decides.
TEST(LoadTrust, WhatTheLoaderPullsInIsJudgedToo) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    struct Row {
        const char* name;
        std::string runPath; // "$T" stands for the tree's folder
        std::string needed;
        std::string reason;
    };
    // An entry that passes does not end the check: $ORIGIN is fine in the third row, yet the
    // folder after it refuses the library. A missing folder is judged by its parent: under lib it
    // passes, under the sticky folder anyone could create it.
    const Row rows[] = {
        {"its own folder", "$ORIGIN", "", ""},
        {"a missing folder in its own folder", "$ORIGIN/hwcaps:${ORIGIN}/../lib", "", ""},
        {"a folder of another user's", "$ORIGIN:$T/theirs", "",
         "its run path folder $T/theirs: folder $T/theirs is not owned by root"},
        {"a missing folder in a sticky folder", "$T/sticky/none", "",
         "its run path folder $T/sticky/none: folder $T/sticky is writable by group or others"},
        {"the working folder", "lib", "", "its run path lib names a folder that is not fixed"},
        {"an empty entry", "$ORIGIN:", "", "its run path $ORIGIN: names a folder that is not fixed"},
        {"a needed library by a relative path", "", "./dep.so", "it needs ./dep.so, a path the working folder decides"},
        {"a needed library of another user's", "", "$T/theirs/dep.so",
         "it needs $T/theirs/dep.so: folder $T/theirs is not owned by root"},
    };
    for (const Row& row : rows) {
        Tree tree;
        tree.folder("theirs", 0755, kForeign);
        tree.file("theirs/dep.so", 0644, kForeign);
        tree.folder("sticky", 01777);
        const std::string top = tree.path("").substr(0, tree.path("").size() - 1);
        const auto expand = [&](std::string text) {
            // Replaces each $T, since a reason may name the folder twice. The search restarts at
            // the beginning, so it ends only because the top folder's path holds no $T itself.
            for (size_t at; (at = text.find("$T")) != std::string::npos;) text.replace(at, 2, top);
            return text;
        };
        ASSERT_TRUE(
            File::writeText(tree.path("lib/f.so"), libraryImage(expand(row.runPath), expand(row.needed)), false));
        EXPECT_EQ(loadRefusal(tree.path("lib/f.so")), expand(row.reason)) << row.name;
    }
}

TEST(LoadTrust, RootOnlyRule) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    struct Row {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and work only
        // on the tree passed in.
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
             // The sticky bit stops other users from renaming or deleting root's up/lib, so this
             // ancestor passes. The same mode on the folder that holds the library itself is
             // refused above.
             t.folder("up", 01777);
             t.folder("up/lib", 0755);
             t.file("up/lib/g.so", 0644);
         },
         "up/lib/g.so", ""},
        {"open ancestor",
         [](Tree& t) {
             // Differs from the row before only in the missing sticky bit.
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
             // The sticky folder passes, so the link's owner alone decides this row.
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
             // The sticky folder directly holds the named entry and still passes: the entry is
             // root's link, and the library itself lies in lib.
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
        // Replaces one $T only, which is enough while no reason in this table names the folder
        // twice.
        if (const size_t at = reason.find("$T"); at != std::string::npos)
            reason.replace(at, 2, tree.path("").substr(0, tree.path("").size() - 1));
        // A marker value, to show that a refusal leaves the output string unwritten.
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
    // Opens only the parent; lib/sub keeps 0755, so the refusal below has to come from the folder
    // above it and must name lib.
    tree.set("lib", 0757);
    EXPECT_EQ(folderRefusal(tree.path("lib/sub")), "folder " + tree.path("lib") + " is writable by group or others");
    // "none" would lie in the top folder, not in lib, so the mode set above plays no part.
    EXPECT_EQ(folderRefusal(tree.path("none")), "No such file or directory");
}
