#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "zelt/core/File.h"
#include "zelt/core/Globals.h"
#include "zelt/core/Log.h"
#include "zelt/core/PosixCalls.h"
#include "zelt/core/System.h"

using namespace zelt::core;

TEST(File, ReadWriteAndTests) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.file("data.bin");
    EXPECT_FALSE(File::exists(path));
    EXPECT_EQ(File::readText(path), "");

    EXPECT_TRUE(File::writeText(path, std::string("a\0b", 3), false));
    EXPECT_TRUE(File::writeText(path, "cd", true));
    EXPECT_EQ(File::readText(path), std::string("a\0bcd", 5));
    EXPECT_TRUE(File::writeBinary(path, Payload("xyz", 3), false));
    EXPECT_EQ(File::readText(path), "xyz");
    EXPECT_TRUE(File::writeBinary(path, Payload("!", 1), true));
    EXPECT_EQ(File::readText(path), "xyz!");

    // An empty payload fails but leaves the file existing and empty.
    EXPECT_FALSE(File::writeBinary(path, Payload(), false));
    EXPECT_TRUE(File::exists(path));
    EXPECT_EQ(File::readText(path), "");
    EXPECT_FALSE(File::writeText(dir.file("missing/dir/file"), "x", false));

    EXPECT_TRUE(File::isDirectory(dir.path()));
    EXPECT_FALSE(File::isDirectory(path));
    EXPECT_FALSE(File::isDirectory(dir.file("none")));
}

// Reading what is not a regular file gives nothing, at once: a directory does not throw and a
// FIFO without a writer does not block.
TEST(File, ReadTextRefusesWhatIsNotARegularFile) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string regular = dir.file("regular");
    ASSERT_TRUE(File::writeText(regular, "text", false));
    struct Row {
        std::string path;
        bool regular;
        std::string text;
    };
    const Row rows[] = {{dir.path(), false, ""},
                        {fifo, false, ""},
                        {"/dev/null", false, ""},
                        {regular, true, "text"},
                        {dir.file("none"), false, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(File::isRegularFile(row.path), row.regular);
        EXPECT_EQ(File::readText(row.path), row.text);
    }
    EXPECT_TRUE(File::exists(fifo));
}

// A part of a file: at most the limit, told whole or not; what is no regular file gives nothing.
// A sparse file far past the limit is never read whole (a read of it all would take gigabytes).
TEST(File, ReadPartReadsAtMostTheLimit) {
    TempDir dir;
    const std::string four = dir.file("four");
    ASSERT_TRUE(File::writeText(four, "abcd", false));
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.file("huge");
    ASSERT_TRUE(File::writeText(huge, "x", false));
    ASSERT_EQ(::truncate(huge.c_str(), off_t(8) << 30), 0);
    struct Row {
        std::string path;
        size_t limit;
        bool read;
        std::string bytes;
        bool whole;
    };
    const Row rows[] = {{four, 4, true, "abcd", true},
                        {four, 5, true, "abcd", true},
                        {four, 3, true, "abc", false},
                        {four, 0, true, "", false},
                        {huge, 2, true, std::string("x\0", 2), false},
                        {fifo, 4, false, "", false},
                        {dir.path(), 4, false, "", false},
                        {dir.file("none"), 4, false, "", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path + " " + std::to_string(row.limit));
        std::string bytes = "left";
        bool whole = true;
        EXPECT_EQ(File::readPart(row.path, row.limit, bytes, whole), row.read);
        EXPECT_EQ(bytes, row.bytes);
        EXPECT_EQ(whole, row.whole);
    }
}

TEST(File, SymlinkTest) {
    TempDir dir;
    const std::string target = dir.file("target");
    ASSERT_TRUE(File::writeText(target, "x", false));
    ASSERT_EQ(::symlink(target.c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str()), 0);
    ASSERT_EQ(::symlink(dir.path().c_str(), dir.file("dirlink").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("loop").c_str(), dir.file("loop").c_str()), 0);
    const std::string logPath = dir.file("records.log");
    log::initialize();
    ASSERT_TRUE(log::enable(logPath));
    struct Row {
        std::string path;
        bool link;
        const char* record; // the error record's text, or null for none
    };
    const Row rows[] = {
        {target, false, nullptr},
        {dir.file("link"), true, nullptr},
        {dir.file("dangling"), true, nullptr},
        {dir.file("none"), false, nullptr}, // missing: no error
        {target + "/below", false, nullptr}, // ENOTDIR: missing as well
        {dir.file("dirlink"), true, nullptr},
        {dir.file("loop/below"), false, "Error isSymlink : Too many levels of symbolic links"},
        {dir.file(std::string(300, 'n')), false, "Error isSymlink : File name too long"},
    };
    for (const auto& row : rows) {
        const size_t before = File::readText(logPath).size();
        EXPECT_EQ(File::isSymlink(row.path), row.link) << row.path;
        const std::string written = File::readText(logPath).substr(before);
        if (row.record == nullptr) {
            EXPECT_EQ(written, "") << row.path;
        } else {
            EXPECT_NE(written.find(std::string("[error] File(")), std::string::npos) << written;
            EXPECT_NE(written.find(std::string(") isSymlink: ") + row.record + "\n"), std::string::npos) << written;
        }
    }
    log::disable();
    EXPECT_TRUE(File::isDirectory(dir.file("dirlink"))); // followed
}

TEST(Globals, ShellCommandsAndPaths) {
    std::vector<std::string> lines = {"kept"};
    EXPECT_TRUE(callCommand("printf 'one\\n\\ntwo\\r\\n'; printf '%5000s' x; exit 3", lines));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "kept");
    EXPECT_EQ(lines[1], "one");
    EXPECT_EQ(lines[2], "two");
    EXPECT_EQ(lines[3].size(), 5000u); // a long last line without line end arrives whole

    std::string dir = getExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(File::isDirectory(dir));

    struct Row {
        std::string text;
        bool management;
    };
    const Row rows[] = {
        {"/DEV/disks/x", true}, {"lsi0", true}, {"NVMEMGMT-NVMHBA1", true}, {"vmhba1", false}, {"", false}};
    for (const auto& row : rows) EXPECT_EQ(isNvmeManagementDevicePath(row.text), row.management) << row.text;

    EXPECT_EQ(isRoot(), ::geteuid() == 0);
    uint32_t columns = 77;
    bool terminal = getConsoleWidth(columns);
    if (!terminal) {
        EXPECT_EQ(columns, 0u);
    }

    System system;
    EXPECT_FALSE(system.isWindows());
    EXPECT_FALSE(system.isWindowsPE("10.0"));
}

namespace {
std::string lastShellLine;
FILE* recordingPopen(const char* command, const char* mode) {
    lastShellLine = command;
    return systemPosixCalls().popen(command, mode);
}
} // namespace

// Shell commands go through the replaceable table and run with the fixed search path, whatever
// the caller's PATH; the guard puts the previous table back.
TEST(PosixCalls, ShellCommandsUseTheTableAndAFixedSearchPath) {
    EXPECT_EQ(&posixCalls(), &systemPosixCalls());
    PosixCalls recording = systemPosixCalls();
    recording.popen = recordingPopen;
    const char* saved = std::getenv("PATH");
    const std::string callerPath = saved ? saved : "";
    ::setenv("PATH", "/nonexistent", 1);
    {
        PosixCallsOverride guard(recording);
        std::vector<std::string> lines;
        EXPECT_TRUE(callCommand("echo \"$PATH\"; ls / >/dev/null && echo listed", lines));
        EXPECT_EQ(lines, (std::vector<std::string>{commandSearchPath, "listed"}));
        EXPECT_NE(lastShellLine.find("echo \"$PATH\""), std::string::npos);
        {
            PosixCalls failing = recording;
            failing.popen = [](const char*, const char*) -> FILE* { return nullptr; };
            PosixCallsOverride inner(failing);
            EXPECT_FALSE(callCommand("true", lines));
        }
        EXPECT_EQ(&posixCalls(), &recording);
    }
    ::setenv("PATH", callerPath.c_str(), 1);
    EXPECT_EQ(&posixCalls(), &systemPosixCalls());
    EXPECT_EQ(std::getenv("PATH"), callerPath);
}
