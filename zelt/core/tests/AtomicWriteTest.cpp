#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "zelt/core/File.h"
#include "zelt/core/tests/TempDir.h"

namespace {

using zelt::core::File;

std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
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
            case Before::Nothing: break;
            case Before::File: put(path, "old content that is longer"); break;
            case Before::LinkToFile:
                put(target, "target");
                ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
                break;
            case Before::DanglingLink: ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0); break;
            case Before::Folder: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
            case Before::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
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

} // namespace
