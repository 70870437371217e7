#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "zelt/connections/linux/connection_dll_linux/Connection_DLL_Linux.h"
#include "zelt/core/File.h"
#include "zelt/core/Log.h"
#include "zelt/core/tests/OwnProcess.h"

namespace {

using zelt::connections::dll::Connection;

const std::string kLibrary = TEST_LIBRARY;

// The log records written while `body` runs.
template <class Body>
std::string logOf(Body body) {
    char pattern[] = "/tmp/connection-log-XXXXXX";
    const int fd = mkstemp(pattern);
    EXPECT_GE(fd, 0);
    ::close(fd);
    zelt::core::log::initialize();
    EXPECT_TRUE(zelt::core::log::enable(pattern));
    body();
    zelt::core::log::disable();
    const std::string text = zelt::core::File::readText(pattern);
    std::remove(pattern);
    return text;
}

bool stillMapped(const std::string& path) {
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    ::dlclose(handle);
    return true;
}

TEST(ConnectionDll, OpenLookUpClose) {
    Connection connection(kLibrary);
    std::string log = logOf([&] {
        const zelt::core::Status opened = connection.open();
        EXPECT_EQ(opened.getCategory(), 0);
        EXPECT_EQ(opened.getCode(), 0);
        EXPECT_EQ(opened.getMessage(), "Completed successfully.");
    });
    EXPECT_NE(log.find("Handle is NULL. Connection must be closed."), std::string::npos) << log;
    EXPECT_NE(log.find("Opened connection to " + kLibrary), std::string::npos) << log;
    EXPECT_TRUE(connection.isOpen());

    void* handleBefore = nullptr;
    log = logOf([&] {
        handleBefore = connection.loadFunction("connection_test_answer");
        EXPECT_EQ(connection.open().getMessage(), "Completed successfully.");
    });
    EXPECT_NE(log.find("Connection already opened for " + kLibrary), std::string::npos) << log;
    ASSERT_NE(handleBefore, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)()>(handleBefore)(), 42);
    EXPECT_EQ(connection.loadFunction("connection_test_answer"), handleBefore);

    log = logOf([&] { EXPECT_EQ(connection.loadFunction("not_exported"), nullptr); });
    EXPECT_NE(log.find("Failed to load not_exported. OS error: "), std::string::npos) << log;
    // An error another look-up left pending is not taken for the next one's.
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, "connection_test_nowhere"), nullptr);
    EXPECT_EQ(connection.loadFunction("connection_test_answer"), handleBefore);

    EXPECT_EQ(connection.close().getCode(), 0);
    EXPECT_FALSE(connection.isOpen());
    EXPECT_FALSE(stillMapped(kLibrary));
    // Closed twice: no loader call, still success.
    const zelt::core::Status again = connection.close();
    EXPECT_EQ(again.getCode(), 0);
    EXPECT_EQ(again.getMessage(), "Completed successfully.");
    // A closed connection never searches the whole process.
    EXPECT_EQ(connection.loadFunction("malloc"), nullptr);
}

TEST(ConnectionDll, OpenFailures) {
    char text[] = "/tmp/connection-not-a-library-XXXXXX";
    const int fd = mkstemp(text);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "text", 4), 4);
    ::close(fd);
    const struct {
        std::string path;
        std::string why; // part of the loader's text
    } cases[] = {
        {"/nonexistent/lib.so", "No such file or directory"},
        {text, "file too short"},
    };
    for (const auto& c : cases) {
        Connection connection(c.path);
        const zelt::core::Status status = connection.open();
        EXPECT_EQ(status.getCategory(), 1) << c.path;
        const std::string prefix = "Unable to load " + c.path + ". System error: ";
        EXPECT_EQ(status.getMessage().substr(0, prefix.size()), prefix);
        EXPECT_NE(status.getMessage().find(c.why), std::string::npos) << status.getMessage();
        EXPECT_FALSE(connection.isOpen());
    }
    std::remove(text);
}

// In a process of its own: a library opened with keepLoaded stays mapped until the process ends.
ZELT_TEST_IN_OWN_PROCESS(ConnectionDll, KeepLoadedAndClone) {
    {
        Connection connection(kLibrary);
        connection.setKeepLoaded(true);
        ASSERT_EQ(connection.open().getCode(), 0);
        const std::unique_ptr<zelt::core::Connection> copy = connection.clone();
        auto* clone = dynamic_cast<Connection*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_FALSE(clone->isOpen());
        EXPECT_EQ(clone->getPath(), kLibrary);
        EXPECT_EQ(copy->checkPartitions().getCode(), 3);
        EXPECT_EQ(copy->checkPartitions().getMessage(), "Device has no partitions.");
        // The clone's keepLoaded is false: opening and closing it alone unmaps nothing here,
        // since the original keeps its own reference.
        ASSERT_EQ(clone->open().getCode(), 0);
        EXPECT_EQ(clone->close().getCode(), 0);
        EXPECT_EQ(connection.close().getCode(), 0);
    }
    // The code of a library opened with keepLoaded stays in memory after the close.
    EXPECT_TRUE(stillMapped(kLibrary));
}

TEST(ConnectionDll, DestructorCloses) {
    // A copy of the library under another name, so that no other open of the library counts.
    char pattern[] = "/tmp/connection-destructor-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        std::ifstream in(kLibrary, std::ios::binary);
        std::ofstream out(pattern, std::ios::binary);
        out << in.rdbuf();
    }
    {
        Connection connection(pattern);
        ASSERT_EQ(connection.open().getCode(), 0);
        EXPECT_TRUE(stillMapped(pattern));
    }
    EXPECT_FALSE(stillMapped(pattern));
    std::remove(pattern);
}

} // namespace
