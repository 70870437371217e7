#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// Runs a test's body in a fresh process of its own (the test program started again for this one
// test) and fails the test when the body fails there, with the body's failures as the message.
// For a body that changes what the whole program shares and cannot put it back: the one registry
// cleared, a library opened (a C++ library stays mapped after its last close, and its static
// destructors run when the process ends). The test program is left as the body found it,
// whatever order its tests run in.
template <class Body>
void inOwnProcess(const Body& body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // That process prints no test events: its failures go to standard error, which comes back.
            ::testing::TestPartResultArray results;
            {
                const ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                body();
            }
            bool failed = false;
            for (int i = 0; i < results.size(); ++i) {
                const ::testing::TestPartResult& result = results.GetTestPartResult(i);
                failed = failed || result.failed();
                std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
                             result.message());
            }
            std::fflush(nullptr);
            ::_exit(failed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// A test whose body runs through inOwnProcess; written like TEST, with the body after it.
#define ZELT_TEST_IN_OWN_PROCESS(suite, name)                          \
    void suite##_##name##_InOwnProcess();                              \
    TEST(suite, name) { inOwnProcess(suite##_##name##_InOwnProcess); } \
    void suite##_##name##_InOwnProcess()
