// The command path base: timeouts, the answers without a connection, copies and an attached engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelt/core/device/AsyncEngine.h"
#include "zelt/core/device/CommandPath.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace zelt::core {
namespace {

using testsupport::TestCommandPath;
using testsupport::TestConnection;

TEST(CommandPathTest, TimeoutIsStoredInNanosecondsAndReadRoundedUpToWholeSeconds) {
    TestCommandPath fresh;
    EXPECT_EQ(fresh.getTimeoutNanoseconds(), 5'000'000'000ULL);
    EXPECT_EQ(fresh.getTimeoutSeconds(), 5);

    struct Row {
        uint64_t nanoseconds;
        int64_t seconds;
    };
    const Row rows[] = {
        {0, 0}, {1, 1}, {999'999'999, 1}, {1'000'000'000, 1}, {4'999'999'999ULL, 5}, {5'000'000'001ULL, 6},
    };
    for (const Row& row : rows) {
        TestCommandPath path;
        path.setTimeoutNanoseconds(row.nanoseconds);
        EXPECT_EQ(path.getTimeoutNanoseconds(), row.nanoseconds);
        EXPECT_EQ(path.getTimeoutSeconds(), row.seconds) << row.nanoseconds;
    }

    const uint32_t secondsRows[] = {0, 1, 4'294'967'295U};
    for (uint32_t seconds : secondsRows) {
        TestCommandPath path;
        path.setTimeout(seconds);
        EXPECT_EQ(path.getTimeoutNanoseconds(), uint64_t(seconds) * 1'000'000'000ULL);
        EXPECT_EQ(path.getTimeoutSeconds(), int64_t(seconds));
    }
}

TEST(CommandPathTest, WithoutConnectionEveryOperationAnswersItsStatus) {
    TestCommandPath path;
    struct Row {
        const char* operation;
        Status answer;
        Status expected;
    };
    const Row rows[] = {
        {"close", path.close(), Status::thereWasNoConnectionToClose()},
        {"disconnect", path.disconnect(), Status::thereWasNoConnectionToClose()},
        {"open", path.open(), Status::thereWasNoConnectionToOpen()},
        {"checkPartitions", path.checkPartitions(), Status::deviceHasNoPartitions()},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.answer.getCategory(), row.expected.getCategory()) << row.operation;
        EXPECT_EQ(row.answer.getCode(), row.expected.getCode()) << row.operation;
        EXPECT_EQ(row.answer.getMessage(), row.expected.getMessage()) << row.operation;
    }
    EXPECT_FALSE(path.isOpen());
}

// A path whose own close is what disconnect must reach.
class ClosingPath : public TestCommandPath {
public:
    using TestCommandPath::TestCommandPath;
    Status close() override {
        ++closes;
        return Status::notRun();
    }
    int closes = 0;
};

TEST(CommandPathTest, ConnectionOperationsPassThroughAndDisconnectUsesTheOverriddenClose) {
    auto connection = std::make_shared<TestConnection>();
    TestCommandPath path("p", connection);
    EXPECT_EQ(path.open(), Status());
    EXPECT_TRUE(path.isOpen());
    connection->counters().partitions = Status::deviceHasOneOrMorePartitions();
    EXPECT_EQ(path.checkPartitions().getCode(), 2);
    EXPECT_EQ(path.disconnect(), Status());
    EXPECT_FALSE(path.isOpen());
    EXPECT_EQ(connection->counters().opens, 1);
    EXPECT_EQ(connection->counters().closes, 1);

    ClosingPath closing("c", connection);
    EXPECT_EQ(closing.disconnect().getCode(), 1);
    EXPECT_EQ(closing.closes, 1);
    EXPECT_EQ(connection->counters().closes, 1);
}

TEST(CommandPathTest, CopyFromTakesNameAndTimeoutAndSharesTheConnection) {
    auto connection = std::make_shared<TestConnection>();
    auto source = std::make_unique<TestCommandPath>("source", connection);
    source->setTimeout(9);
    TestCommandPath target("target", std::make_shared<TestConnection>());
    target.copyFrom(static_cast<const CommandPath&>(*source));
    EXPECT_EQ(target.getName(), "source");
    EXPECT_EQ(target.getTimeoutNanoseconds(), 9'000'000'000ULL);
    EXPECT_EQ(target.getConnection().get(), connection.get());

    // The connection lives on with the copy after the source is gone; a path never closes it.
    source.reset();
    EXPECT_EQ(target.open(), Status());
    EXPECT_TRUE(target.isOpen());
    EXPECT_EQ(connection->counters().closes, 0);

    std::unique_ptr<CommandPath> clone = target.clone();
    EXPECT_EQ(clone->getName(), "source");
    EXPECT_EQ(clone->getConnection().get(), connection.get());
    EXPECT_NE(dynamic_cast<TestCommandPath*>(clone.get()), nullptr);
}

// An engine that only notes what the path does with it; its threads never start here.
class NotingEngine : public AsyncEngine {
public:
    NotingEngine(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : AsyncEngine(1, 1), name_(std::move(name)), log_(std::move(log)) {}
    ~NotingEngine() override { log_->push_back("destroy " + name_); }
    std::unique_ptr<AsyncEngine> clone() const override {
        log_->push_back("clone " + name_);
        return std::make_unique<NotingEngine>(name_ + "'", log_);
    }
    void onStart() override {}
    void onStop() override { log_->push_back("stop " + name_); }
    void send(int32_t, std::unique_ptr<AsyncEngineCommand>&) override {}

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

TEST(CommandPathTest, AnAttachedEngineIsClonedOnCopyAndStoppedBeforeItIsDestroyed) {
    auto log = std::make_shared<std::vector<std::string>>();
    {
        TestCommandPath source("s");
        TestCommandPath target("t");
        target.getAsyncEngine() = std::make_unique<NotingEngine>("old", log);

        // From a path without an engine the target keeps its own.
        TestCommandPath plain("p");
        target.copyFrom(static_cast<const CommandPath&>(plain));
        EXPECT_TRUE(log->empty());
        ASSERT_NE(target.getAsyncEngine(), nullptr);

        source.getAsyncEngine() = std::make_unique<NotingEngine>("src", log);
        target.copyFrom(static_cast<const CommandPath&>(source));
        EXPECT_EQ(*log, (std::vector<std::string>{"clone src", "stop old", "destroy old"}));
        log->clear();
    }
    // Target (holding "src'") goes first, then the source: each engine is stopped, then destroyed.
    EXPECT_EQ(*log, (std::vector<std::string>{"stop src'", "destroy src'", "stop src", "destroy src"}));
}

} // namespace
} // namespace zelt::core
