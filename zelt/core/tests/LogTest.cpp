#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "zelt/core/File.h"
#include "zelt/core/Log.h"
#include "zelt/core/Memory.h"
#include "zelt/core/Strings.h"

using namespace zelt::core;

namespace {

std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> result = Strings::split(File::readText(path), "\n");
    if (!result.empty() && result.back().empty()) result.pop_back();
    return result;
}

// Each test leaves logging off.
class Log : public ::testing::Test {
protected:
    void SetUp() override { log::initialize(); }
    void TearDown() override { log::disable(); }
    TempDir dir;
};

int evaluations = 0;
int counted() { return ++evaluations; }

// Registered before the logging state exists, so it runs after the state is destroyed, as a late
// static destructor does.
void logAfterTheStateIsGone() {
    const bool stillOn = log::isEnabled();
    ZELT_LOG(fatal) << "late record";
    log::write(log::fatal, "Late.cpp", 1, "late", "late record");
    { ScopeTracer tracer("late", 1, "Late.cpp"); }
    if (stillOn) ::_exit(3);
}

} // namespace

TEST(LogFormat, RecordParts) {
    struct Row {
        std::string file, function, base, name;
    };
    const Row rows[] = {
        {"/src/zelt/core/Payload.cpp", "safeCast", "Payload", "safeCast"},
        {"zelt/core/Globals.linux.cpp", "zelt::core::callCommand", "Globals.linux", "callCommand"},
        {"CommandPath_NVME_ESXI.h", "A::B<int>::run", "CommandPath_NVME_ESXI", "run"},
        {"zelt/core/Payload", "", "Payload", ""},
        {"noext", "plain", "noext", "plain"},
        {"dir/", "trailing:", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(log::sourceFileName(row.file), row.base) << row.file;
        EXPECT_EQ(log::functionName(row.function), row.name) << row.function;
    }
    EXPECT_EQ(log::recordFormat("a/b/Device.cpp", 42, "zelt::core::Device::scan", "text"), "Device(42) scan: text");
    EXPECT_EQ(log::recordFormat("x.cpp", 1, "registerDevice", ""), "x(1) registerDevice: ");
}

TEST_F(Log, OffByDefaultThenTruncatedOnceAndAppended) {
    const std::string path = dir.file("debug.log");
    ASSERT_TRUE(File::writeText(path, "old content\n", false));
    EXPECT_FALSE(log::isEnabled());
    ZELT_LOG(error) << "dropped " << counted();
    EXPECT_EQ(evaluations, 0); // nothing is built while off
    EXPECT_EQ(File::readText(path), "old content\n");

    ASSERT_TRUE(log::enable(path));
    EXPECT_TRUE(log::isEnabled());
    EXPECT_EQ(log::getFileName(), path);
    EXPECT_EQ(File::readText(path), ""); // rewritten at each start
    ZELT_LOG(info) << "hello " << counted();
    log::write(log::warning, "zelt/core/Payload", 7, "safeCast", "explicit");
    {
        ZELT_TRACE_SCOPE();
        ScopeTracer named("zelt::x::Y::run", 12, "src/Y.cpp");
    }
    auto records = lines(path);
    ASSERT_EQ(records.size(), 6u);
    // Boost.Regex: std::regex trips a false -Wmaybe-uninitialized of g++ 12 in the sanitizer build.
    const std::string shape = R"(\d\d:\d\d:\d\d:\d{6} \[(trace|debug|info|warning|error|fatal)\] .*)";
    for (const auto& r : records) EXPECT_TRUE(Strings::matchesRegex(r, shape)) << r;
    EXPECT_NE(records[0].find(" [info] LogTest("), std::string::npos) << records[0];
    EXPECT_NE(records[0].find(") TestBody: hello 1"), std::string::npos) << records[0];
    EXPECT_EQ(records[1].substr(16), "[warning] Payload(7) safeCast: explicit");
    EXPECT_NE(records[2].find("[trace] LogTest("), std::string::npos);
    EXPECT_NE(records[2].find("TestBody: TestBody: Entering"), std::string::npos);
    EXPECT_EQ(records[3].substr(16), "[trace] Y(12) run: zelt::x::Y::run: Entering");
    EXPECT_EQ(records[4].substr(16), "[trace] Y(12) run: zelt::x::Y::run: Exiting");
    EXPECT_NE(records[5].find("TestBody: TestBody: Exiting"), std::string::npos);

    // A second start rewrites the file again; after disable nothing is written.
    ASSERT_TRUE(log::enable(path));
    EXPECT_EQ(File::readText(path), "");
    log::disable();
    ZELT_LOG(fatal) << "dropped";
    EXPECT_EQ(File::readText(path), "");
    EXPECT_EQ(evaluations, 1);
}

TEST_F(Log, FatalRecordsAlsoGoToStandardError) {
    const std::string path = dir.file("fatal.log");
    ASSERT_TRUE(log::enable(path));
    uint8_t dst[2], src[3] = {};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(memCopy(dst, 2, src, 3), 34);
    ZELT_LOG(error) << "not on stderr";
    std::string err = ::testing::internal::GetCapturedStderr();
    const std::string text = "Invalid call to memCopy: source size (3) is greater than destination size (2)";
    EXPECT_NE(err.find("[fatal] Memory("), std::string::npos) << err;
    EXPECT_NE(err.find(text), std::string::npos) << err;
    EXPECT_EQ(err.find("not on stderr"), std::string::npos);
    auto records = lines(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].find("memCopy: " + text), std::string::npos) << records[0];

    EXPECT_EQ(Strings::hexToInt<unsigned int>("xyz"), 0xFFFFFFFFu);
    records = lines(path);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NE(records[2].find("[error] Strings("), std::string::npos);
    EXPECT_NE(records[2].find("hexToInt: ERROR!!! String is not a valid hexadecimal number"), std::string::npos);
}

// Only a regular file of the user's own with one link is opened as the log, without waiting and
// without writing through anything else: each refusal with its reason, the same from pathRefusal,
// which opens nothing. A new file is 0600 whatever the umask.
TEST_F(Log, OpensOnlyARegularFileOfItsOwnWithOneLink) {
    const std::string target = dir.file("target");
    ASSERT_TRUE(File::writeText(target, "keep", false));
    ASSERT_EQ(::symlink(target.c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::link(target.c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
    ASSERT_TRUE(File::writeText(dir.file("old.log"), "old records\n", false));
    ASSERT_EQ(::chmod(dir.file("old.log").c_str(), 0640), 0);
    ASSERT_TRUE(File::writeText(dir.file("others.log"), "theirs\n", false));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dir.file("others.log").c_str(), 65534, 65534), 0);
    }
    struct Row {
        std::string path;
        std::string refusal; // "" when it opens
    };
    const Row rows[] = {
        {dir.file("link"), log::linkRefusal}, // not truncated through the link
        {dir.file("hard"), "it has more than one link (a hard link)"},
        {dir.file("fifo"), "it is a FIFO"},
        {"/dev/null", "it is a device"},
        {dir.path(), "it is a folder"},
        {dir.file("no/such/dir/log"), "its folder does not exist"},
        {dir.file("target/log"), "its folder is not a folder"},
        {"", "the path names no file"},
        {dir.file("others.log"), root ? "it is not owned by root" : ""},
        {dir.file("old.log"), ""},
        {dir.file("new.log"), ""},
    };
    const mode_t saved = ::umask(0);
    for (const auto& row : rows) {
        const std::string before = log::getFileName();
        EXPECT_EQ(log::pathRefusal(row.path), row.refusal) << row.path;
        std::string refusal = "unset";
        EXPECT_EQ(log::enable(row.path, refusal), row.refusal.empty()) << row.path;
        EXPECT_EQ(refusal, row.refusal) << row.path;
        EXPECT_EQ(log::isEnabled(), row.refusal.empty()) << row.path;
        EXPECT_EQ(log::getFileName(), row.refusal.empty() ? row.path : before) << row.path;
        log::disable();
    }
    ::umask(saved);
    EXPECT_EQ(File::readText(target), "keep");
    if (root) {
        EXPECT_EQ(File::readText(dir.file("others.log")), "theirs\n");
    }
    struct stat status;
    ASSERT_EQ(::stat(dir.file("new.log").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode_t(log::newFileMode));
    // A file of its own keeps its mode and is emptied.
    ASSERT_EQ(::stat(dir.file("old.log").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(File::readText(dir.file("old.log")), "");
}

// A refused path leaves the log that is on as it was.
TEST_F(Log, ARefusedPathKeepsTheLogThatIsOn) {
    const std::string path = dir.file("kept.log");
    ASSERT_TRUE(log::enable(path));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(log::enable(dir.file("fifo")));
    EXPECT_TRUE(log::isEnabled());
    EXPECT_EQ(log::getFileName(), path);
    ZELT_LOG(info) << "still here";
    EXPECT_EQ(lines(path).size(), 1u);
}

TEST(LogLifetime, RecordsAfterTheStateIsGoneAreDropped) {
    // A fresh process, in which the logging state is made only after the handler is registered.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    EXPECT_EXIT(
        {
            std::atexit(logAfterTheStateIsGone);
            log::initialize();
            if (!log::enable(dir.file("late.log"))) ::_exit(2);
            // The exit unwinds no local: the folder goes now (the open log file stays writable).
            boost::filesystem::remove_all(dir.path());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("late record")));
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(Log, FollowAppendsToTheProgramsFileAndNeverMakesOne) {
    const std::string path = dir.file("host.log");
    ASSERT_TRUE(File::writeText(path, "host record\n", false));
    ASSERT_TRUE(log::follow(true, path));
    EXPECT_TRUE(log::isEnabled());
    EXPECT_EQ(log::getFileName(), path);
    ZELT_LOG(info) << "follower record";
    auto records = lines(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "host record");
    EXPECT_NE(records[1].find("[info] LogTest("), std::string::npos) << records[1];
    // A second call adds no second sink: each record is written once.
    ASSERT_TRUE(log::follow(true, path));
    ZELT_LOG(info) << "again";
    EXPECT_EQ(lines(path).size(), 3u);

    ASSERT_TRUE(log::follow(false, path));
    EXPECT_FALSE(log::isEnabled());
    EXPECT_EQ(log::getFileName(), path);
    ZELT_LOG(error) << "dropped";
    EXPECT_EQ(lines(path).size(), 3u);
    log::disable();

    const std::string missing = dir.file("missing.log");
    EXPECT_FALSE(log::follow(true, missing));
    EXPECT_FALSE(log::isEnabled());
    EXPECT_FALSE(File::exists(missing));
    const std::string link = dir.file("link.log");
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_FALSE(log::follow(true, link));
    EXPECT_EQ(lines(path).size(), 3u);
    // Nor a FIFO (never waited on) or a second link of a file.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(log::follow(true, dir.file("fifo")));
    ASSERT_EQ(::link(path.c_str(), dir.file("hard.log").c_str()), 0);
    EXPECT_FALSE(log::follow(true, dir.file("hard.log")));
    EXPECT_EQ(lines(path).size(), 3u);
}

// The whole way to the log is judged, not only its last step: a link in another user's folder
// that they may turn to a folder of root's never gets root to empty a file there; a link that only
// root can change (as /var/log on ESXi) stays usable. Nor is a log a file of the kernel's own file
// systems, of the tool's own folders, or a program or library this process runs.
TEST_F(Log, ThePathIsJudgedWholeAndNoneOfTheSystemsOrTheToolsOwnFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners can only be set by root";
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const auto folder = [&](const std::string& name, mode_t mode, uid_t owner) {
        ASSERT_EQ(::mkdir(dir.file(name).c_str(), mode), 0) << name;
        ASSERT_EQ(::chown(dir.file(name).c_str(), owner, owner), 0) << name;
        ASSERT_EQ(::chmod(dir.file(name).c_str(), mode), 0) << name;
    };
    folder("secret", 0700, 0);
    ASSERT_TRUE(File::writeText(dir.file("secret/notes.txt"), "root's notes\n", false));
    folder("nb", 0755, 65534);
    ASSERT_EQ(::symlink(dir.file("secret").c_str(), dir.file("nb/logdir").c_str()), 0);
    ASSERT_EQ(::lchown(dir.file("nb/logdir").c_str(), 65534, 65534), 0);
    folder("scratch", 0755, 0);
    ASSERT_EQ(::symlink(dir.file("scratch").c_str(), dir.file("varlog").c_str()), 0);
    folder("own", 0755, 0);
    folder("own/sub", 0755, 0);
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    log::setReservedFolders({dir.file("own")});
    struct Row {
        std::string path;
        std::string refusal;
    };
    const Row rows[] = {
        {dir.file("nb/logdir/notes.txt"), "folder " + dir.file("nb") + " is not owned by root"},
        {dir.file("varlog/vrk.log"), ""},
        {"/proc/self/comm", "it is on a file system of the kernel's own"},
        {"/proc/sys/kernel/hostname", "it is on a file system of the kernel's own"},
        {"/sys/kernel/mm/transparent_hugepage/enabled", "it is on a file system of the kernel's own"},
        {dir.file("own/x.log"), "it is in the tool's own folder " + dir.file("own")},
        {dir.file("own/sub/x.log"), "it is in the tool's own folder " + dir.file("own")},
        {self, "it is a program or library in use"},
        {"relative.log", "the path is not absolute"},
    };
    for (const Row& row : rows) {
        if (row.path.rfind("/sys/", 0) == 0 && !File::exists(row.path)) continue;
        EXPECT_EQ(log::pathRefusal(row.path), row.refusal) << row.path;
        std::string refusal = "unset";
        EXPECT_EQ(log::enable(row.path, refusal), row.refusal.empty()) << row.path;
        EXPECT_EQ(refusal, row.refusal) << row.path;
        log::disable();
    }
    log::setReservedFolders({});
    EXPECT_EQ(File::readText(dir.file("secret/notes.txt")), "root's notes\n");
    EXPECT_TRUE(File::exists(dir.file("scratch/vrk.log")));
    EXPECT_FALSE(File::exists("relative.log"));
}

// Once judged, the log's descriptor blocks again: a write that would block waits instead of
// dropping its record.
TEST_F(Log, TheJudgedLogIsWrittenBlocking) {
    const std::string path = dir.file("blocking.log");
    ASSERT_TRUE(log::enable(path));
    bool found = false;
    for (int fd = 3; fd < 1024 && !found; ++fd) {
        char target[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        if (::readlink(link.c_str(), target, sizeof target - 1) <= 0 || path != target) continue;
        found = true;
        const int flags = ::fcntl(fd, F_GETFL);
        EXPECT_EQ(flags & O_NONBLOCK, 0);
        EXPECT_NE(flags & O_APPEND, 0);
    }
    EXPECT_TRUE(found);
}
