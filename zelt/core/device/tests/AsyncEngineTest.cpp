#include <time.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelt/core/File.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/core/device/AsyncEngine.h"
#include "zelt/core/testsupport/TestAsyncEngine.h"
#include "zelt/core/tests/TempDir.h"

using namespace zelt::core;
using zelt::testsupport::TestAsyncEngine;
using zelt::testsupport::TestEngineJournal;
using zelt::testsupport::TestQueueableCommand;
using namespace std::chrono_literals;

namespace {

// Long enough for a thread that is free to run to have done so; used only to show that
// something does NOT happen.
constexpr auto settle = 150ms;
// Upper bound of every wait for something that must happen.
constexpr auto limit = 20000ms;

const std::string startRecord = "add: Sender and callback threads not created. Doing so now.";

// Every test writes the engine's records into its own log file; logging is off afterwards.
class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        log::initialize();
        ASSERT_TRUE(log::enable(dir.file("engine.log")));
    }
    void TearDown() override { log::disable(); }

    // Records whose message (after the time and severity) ends with the text.
    size_t records(const std::string& severity, const std::string& text) const {
        size_t count = 0;
        for (const auto& line : Strings::split(File::readText(dir.file("engine.log")), "\n")) {
            if (line.find("[" + severity + "] AsyncEngine(") == std::string::npos) continue;
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++count;
        }
        return count;
    }

    TempDir dir;
};

// Runs a call that may block on another thread, so that a test can see whether it returned.
template <class F>
std::future<void> onAnotherThread(F call) {
    return std::async(std::launch::async, std::move(call));
}

std::vector<std::string> sendTags(const TestEngineJournal& journal) {
    std::vector<std::string> tags;
    for (const auto& event : journal.eventsStartingWith("send ")) tags.push_back(Strings::split(event, " ")[1]);
    return tags;
}

// An engine whose concrete part leaves its threads running when it is destroyed.
class UnstoppedEngine : public TestAsyncEngine {
public:
    UnstoppedEngine(uint32_t senders, uint32_t callbacks, std::shared_ptr<TestEngineJournal> journal)
        : TestAsyncEngine(NoStopInDestructor{}, senders, callbacks, std::move(journal)) {}
};

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

TEST_F(Engine, StartsConfiguredThreadsLazilyOncePerStart) {
    struct Row {
        uint32_t senders, callbacks; // given to the constructor
        uint32_t storedSenders, storedCallbacks;
    };
    const Row rows[] = {{0, 0, 1, 1}, {3, 2, 3, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.senders << "/" << row.callbacks);
        ASSERT_TRUE(log::enable(dir.file("engine.log"))); // a fresh file per row
        TestAsyncEngine engine(row.senders, row.callbacks);
        auto journal = engine.journal();
        EXPECT_EQ(engine.getSenderThreadCount(), row.storedSenders);
        EXPECT_EQ(engine.getCallbackThreadCount(), row.storedCallbacks);
        EXPECT_EQ(records("debug", startRecord), 0u) << "nothing starts before the first add";

        for (uint64_t tag = 1; tag <= 3; ++tag) engine.add(engine.makeCommand(tag));
        ASSERT_TRUE(journal->waitFor("complete ", 3, limit));
        EXPECT_EQ(records("debug", startRecord), 1u) << "no start while the threads run";

        engine.setSenderThreadCount(2); // stops; the next add starts again, with two senders
        engine.add(engine.makeCommand(4));
        ASSERT_TRUE(journal->waitFor("complete ", 4, limit));
        ASSERT_TRUE(engine.stop());

        EXPECT_EQ(records("debug", startRecord), 2u);
        EXPECT_EQ(journal->eventsStartingWith("onStart").size(), 2u);
        EXPECT_EQ(records("debug", "ioSender: I am an IO sender thread and I have started"), row.storedSenders + 2);
        EXPECT_EQ(records("debug", "ioCallback: I am an IO callback thread and I have started"),
                  2 * row.storedCallbacks);
        for (uint32_t slot = 0; slot < std::max(row.storedSenders, 2u); ++slot) {
            const size_t expected = (slot < row.storedSenders ? 1 : 0) + (slot < 2 ? 1 : 0);
            EXPECT_EQ(records("debug", "ioSender: Leaving sender thread: slot " + std::to_string(slot)), expected);
        }
        EXPECT_EQ(records("debug", "ioCallback: Leaving callback thread: slot 0"), 2u);
        EXPECT_EQ(records("warning", ""), 0u);
    }
}

TEST_F(Engine, ConcurrentFirstAddsStartOneSetOfThreads) {
    TestAsyncEngine engine(2, 2);
    auto journal = engine.journal();
    std::vector<std::thread> callers;
    for (uint64_t caller = 0; caller < 8; ++caller) {
        callers.emplace_back([&engine, caller] {
            for (uint64_t i = 0; i < 10; ++i) engine.add(engine.makeCommand(caller * 100 + i));
        });
    }
    for (auto& caller : callers) caller.join();
    ASSERT_TRUE(journal->waitFor("complete ", 80, limit));
    EXPECT_EQ(journal->eventsStartingWith("onStart").size(), 1u);
    EXPECT_EQ(records("debug", startRecord), 1u);
    std::set<std::string> tags;
    for (const auto& tag : sendTags(*journal)) tags.insert(tag);
    EXPECT_EQ(tags.size(), 80u) << "every command sent once";
}

TEST_F(Engine, StopDrainsBothQueuesThenCallsOnStop) {
    TestAsyncEngine engine(1, 1);
    auto journal = engine.journal();
    journal->holdSends(true);
    journal->holdCompletions(true);
    for (uint64_t tag = 1; tag <= 10; ++tag) engine.add(engine.makeCommand(tag));
    ASSERT_TRUE(journal->waitFor("send ", 1, limit));

    auto stopped = onAnotherThread([&] { EXPECT_TRUE(engine.stop()); });
    EXPECT_EQ(stopped.wait_for(settle), std::future_status::timeout) << "stop waits for the queued sends";
    journal->holdSends(false);
    ASSERT_TRUE(journal->waitFor("send ", 10, limit));
    EXPECT_EQ(stopped.wait_for(settle), std::future_status::timeout) << "stop waits for the queued completions";
    journal->holdCompletions(false);
    ASSERT_EQ(stopped.wait_for(limit), std::future_status::ready);

    // One sender and one callback thread keep the order of add; onStop comes after the last callback.
    std::vector<std::string> expected = {"onStart"};
    for (int tag = 1; tag <= 10; ++tag) expected.push_back("send " + std::to_string(tag) + " slot 0");
    for (int tag = 1; tag <= 10; ++tag) expected.push_back("complete " + std::to_string(tag) + " code 0 elapsed 0");
    expected.push_back("onStop");
    std::vector<std::string> events = journal->events();
    // Sends and completions interleave; compare each kind in order, then the ends.
    std::vector<std::string> sorted;
    for (const char* kind : {"onStart", "send ", "complete ", "onStop"})
        for (const auto& event : journal->eventsStartingWith(kind)) sorted.push_back(event);
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(events.front(), "onStart");
    EXPECT_EQ(events.back(), "onStop");
}

TEST_F(Engine, StopOnAnEngineThatNeverStarted) {
    auto journal = std::make_shared<TestEngineJournal>();
    {
        TestAsyncEngine engine(2, 2, journal);
        EXPECT_TRUE(engine.stop());
        EXPECT_EQ(journal->events(), std::vector<std::string>({"onStop"}));
    }
    EXPECT_EQ(journal->events(), std::vector<std::string>({"onStop", "onStop", "destroyed"}));
    EXPECT_EQ(records("debug", startRecord), 0u);
    EXPECT_EQ(records("warning", ""), 0u);
}

TEST_F(Engine, AddAfterStopWaitsForAThreadCountSetterThenGoesFirst) {
    struct Row {
        const char* name;
        void (*set)(AsyncEngine&);
        uint32_t senders, callbacks; // counts after the setter
    };
    const Row rows[] = {
        {"two senders", [](AsyncEngine& e) { e.setSenderThreadCount(2); }, 2, 1},
        {"one sender", [](AsyncEngine& e) { e.setSenderThreadCount(1); }, 1, 1},
        {"no callback thread asked", [](AsyncEngine& e) { e.setCallbackThreadCount(0); }, 1, 1},
        {"three callback threads", [](AsyncEngine& e) { e.setCallbackThreadCount(3); }, 1, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestAsyncEngine engine(1, 1);
        auto journal = engine.journal();
        engine.add(engine.makeCommand(1));
        ASSERT_TRUE(journal->waitFor("complete ", 1, limit));
        ASSERT_TRUE(engine.stop());

        engine.add(engine.makeCommand(2)); // queued; a stopped engine starts nothing
        EXPECT_FALSE(journal->waitFor("send ", 2, settle));
        EXPECT_EQ(journal->eventsStartingWith("onStart").size(), 1u);

        journal->holdSends(true);
        row.set(engine);
        EXPECT_EQ(engine.getSenderThreadCount(), row.senders);
        EXPECT_EQ(engine.getCallbackThreadCount(), row.callbacks);
        engine.add(engine.makeCommand(3));
        // Every sender takes one command and waits at the gate: one sender holds the old command
        // alone, two hold both at once.
        ASSERT_TRUE(journal->waitFor("send ", 1 + row.senders, limit));
        std::vector<std::string> tags = sendTags(*journal);
        std::set<std::string> inFlight(tags.begin() + 1, tags.end());
        const std::set<std::string> expected =
            row.senders == 1 ? std::set<std::string>{"2"} : std::set<std::string>{"2", "3"};
        EXPECT_EQ(inFlight, expected);
        journal->holdSends(false);
        ASSERT_TRUE(journal->waitFor("complete ", 3, limit));
        EXPECT_EQ(sendTags(*journal).size(), 3u);
        EXPECT_EQ(journal->eventsStartingWith("onStart").size(), 2u);
    }
}

TEST_F(Engine, AddWaitsWhileSixtyFourCommandsWaitToBeSent) {
    TestAsyncEngine engine(1, 1);
    auto journal = engine.journal();
    journal->holdSends(true);
    engine.add(engine.makeCommand(0));
    ASSERT_TRUE(journal->waitFor("send ", 1, limit)); // the sender holds command 0
    for (uint64_t tag = 1; tag <= AsyncEngine::sendQueueCapacity; ++tag) engine.add(engine.makeCommand(tag));

    auto blocked = onAnotherThread([&] { engine.add(engine.makeCommand(65)); });
    EXPECT_EQ(blocked.wait_for(settle), std::future_status::timeout) << "the queue is full";
    journal->holdSends(false); // the sender takes the next command and makes room
    ASSERT_EQ(blocked.wait_for(limit), std::future_status::ready);
    ASSERT_TRUE(journal->waitFor("complete ", 66, limit));
    std::vector<std::string> tags = sendTags(*journal);
    ASSERT_EQ(tags.size(), 66u);
    for (size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(tags[i], std::to_string(i)) << "order of add";
}

TEST_F(Engine, CompletionDeliversTheOutcomeOrNothingWithoutCallback) {
    // Directly: a command without a callback keeps its record untouched.
    {
        TestQueueableCommand command("TEST", "EngineCommand");
        Payload data(8);
        AsyncEngineCommand engineCommand(nullptr, command, data, 9);
        engineCommand.getStatus() = Status(10, 5, "No drive selected.");
        engineCommand.setElapsed(1.5);
        engineCommand.complete();
        const auto& info = engineCommand.getCommand()->getCallbackInfo();
        EXPECT_EQ(info.statusCode, 0);
        EXPECT_EQ(info.data.size(), 0u);
        EXPECT_EQ(info.elapsed, 0.0);
    }
    // Through the engine: the code (not the category) and the elapsed value reach the callback;
    // every command is deleted after its completion, with or without a callback.
    struct Row {
        Status outcome;
        double elapsed;
        bool quiet;
        std::string event;
    };
    const Row rows[] = {
        {Status(10, 5, "No drive selected."), 2.5, false, "complete 7 code 5 elapsed 2.5"},
        {Status(), 0.0, false, "complete 7 code 0 elapsed 0"},
        {Status(0, 35, "Device does not support this command set."), 0.25, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event);
        auto deletions = std::make_shared<std::atomic<int>>(0);
        TestAsyncEngine engine(1, 1);
        auto journal = engine.journal();
        engine.setOutcome(row.outcome, row.elapsed);
        engine.add(engine.makeCommand(7, row.quiet, deletions));
        ASSERT_TRUE(engine.stop());
        EXPECT_EQ(deletions->load(), 1);
        EXPECT_EQ(journal->eventsStartingWith("complete "),
                  row.quiet ? std::vector<std::string>{} : std::vector<std::string>{row.event});
    }
}

TEST_F(Engine, CallbackSharesTheCallersBuffer) {
    // The callback's record carries the caller's buffer itself, not a copy of it.
    struct Seen {
        uint8_t* bytes = nullptr;
        std::atomic<bool> done{false};
    };
    static Seen seen;
    TestQueueableCommand command("TEST", "EngineCommand");
    QueueableCommand::CallbackInfo info;
    info.callback = [](QueueableCommand::CallbackInfo* record) {
        seen.bytes = record->data.data();
        seen.done = true;
    };
    command.setCallbackInfo(info);
    Payload buffer(512);
    {
        TestAsyncEngine engine(1, 1);
        engine.add(std::make_unique<AsyncEngineCommand>(nullptr, command, buffer, 1));
        ASSERT_TRUE(engine.stop());
    }
    EXPECT_TRUE(seen.done);
    EXPECT_EQ(seen.bytes, buffer.data());
}

TEST_F(Engine, SendGetsTheSlotOfItsSenderCountedFromZero) {
    TestAsyncEngine engine(4, 1);
    auto journal = engine.journal();
    journal->holdSends(true);
    for (uint64_t tag = 0; tag < 4; ++tag) engine.add(engine.makeCommand(tag));
    ASSERT_TRUE(journal->waitFor("send ", 4, limit)); // each sender holds one command
    std::set<std::string> slots;
    for (const auto& event : journal->eventsStartingWith("send ")) slots.insert(Strings::split(event, " ")[3]);
    EXPECT_EQ(slots, (std::set<std::string>{"0", "1", "2", "3"}));
    journal->holdSends(false);
}

TEST_F(Engine, DestructionWithThreadsRunningOrCommandsQueued) {
    struct Row {
        const char* name;
        bool stoppedByConcreteEngine;
        bool stopFirst; // stopped before the commands are added: they stay queued, no thread starts
        uint32_t senders; // 0: set after construction, so the commands stay in the send queue
        bool completed; // the commands are completed before destruction ends
        size_t onStops; // from stop only: the setter's, the concrete engine's destructor's
        bool warned;
    };
    const Row rows[] = {
        {"concrete engine stops", true, false, 1, true, 1, false},
        {"idle threads left running", false, false, 2, true, 1, true},
        {"threads left running, commands in the send queue", false, false, 0, false, 1, true},
        {"stopped engine with commands in the send queue", true, true, 1, false, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(log::enable(dir.file("engine.log")));
        auto journal = std::make_shared<TestEngineJournal>();
        auto deletions = std::make_shared<std::atomic<int>>(0);
        {
            std::unique_ptr<TestAsyncEngine> engine = row.stoppedByConcreteEngine
                                                          ? std::make_unique<TestAsyncEngine>(1, 1, journal)
                                                          : std::make_unique<UnstoppedEngine>(1, 1, journal);
            if (row.senders != 1) engine->setSenderThreadCount(row.senders);
            if (row.stopFirst) engine->stop();
            for (uint64_t tag = 1; tag <= 3; ++tag) engine->add(engine->makeCommand(tag, false, deletions));
            if (row.completed && !row.stoppedByConcreteEngine) {
                ASSERT_TRUE(journal->waitFor("complete ", 3, limit));
            }
            auto destroyed = onAnotherThread([&] { engine.reset(); });
            ASSERT_EQ(destroyed.wait_for(limit), std::future_status::ready);
        }
        EXPECT_EQ(deletions->load(), 3) << "every command deleted, completed or not";
        EXPECT_EQ(journal->eventsStartingWith("complete ").size(), row.completed ? 3u : 0u);
        EXPECT_EQ(journal->eventsStartingWith("onStop").size(), row.onStops);
        EXPECT_EQ(
            records("warning", "~AsyncEngine: Engine destroyed with its threads running; stopping them without onStop"),
            row.warned ? 1u : 0u);
        // The threads have left: this record is written only after the callback loop ends.
        EXPECT_EQ(records("debug", "ioCallback: Leaving callback thread: slot 0"), row.stopFirst ? 0u : 1u);
    }
}

TEST_F(Engine, IdleThreadsUseNoMeasurableCpu) {
    log::disable(); // measure the engine, not the log writer
    TestAsyncEngine engine(4, 4);
    auto journal = engine.journal();
    engine.add(engine.makeCommand(1));
    ASSERT_TRUE(journal->waitFor("complete ", 1, limit));
    const double before = processCpuSeconds();
    std::this_thread::sleep_for(1100ms); // more than two of the senders' 500 ms waits
    const double used = processCpuSeconds() - before;
    EXPECT_LT(used, 0.05) << "seconds of CPU used while idle";
}

TEST_F(Engine, APathDrainsItsRunningEngineBeforeReplacingOrDestroyingIt) {
    struct Row {
        const char* name;
        bool replaceByCopy; // else the path is destroyed
    };
    const Row rows[] = {{"copy from a path with an engine", true}, {"destruction of the path", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto journal = std::make_shared<TestEngineJournal>();
        auto path = std::make_unique<zelt::testsupport::TestCommandPath>("target");
        path->getAsyncEngine() = std::make_unique<TestAsyncEngine>(1, 1, journal);
        auto& engine = static_cast<TestAsyncEngine&>(*path->getAsyncEngine());
        journal->holdSends(true);
        for (uint64_t tag = 1; tag <= 5; ++tag) engine.add(engine.makeCommand(tag));
        ASSERT_TRUE(journal->waitFor("send ", 1, limit));
        journal->holdSends(false); // four commands may still wait; the path's stop sends them all

        zelt::testsupport::TestCommandPath source("source");
        source.getAsyncEngine() = std::make_unique<TestAsyncEngine>(3, 2);
        auto done = onAnotherThread([&] {
            if (row.replaceByCopy) {
                path->copyFrom(static_cast<const CommandPath&>(source));
            } else {
                path.reset();
            }
        });
        ASSERT_EQ(done.wait_for(limit), std::future_status::ready);
        EXPECT_EQ(journal->eventsStartingWith("complete ").size(), 5u);
        const std::vector<std::string> events = journal->events();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2], "onStop") << "stopped, then destroyed";
        EXPECT_EQ(events.back(), "destroyed");
        if (row.replaceByCopy) {
            ASSERT_NE(path->getAsyncEngine(), nullptr);
            EXPECT_NE(path->getAsyncEngine().get(), source.getAsyncEngine().get()) << "a clone, not the source's";
            EXPECT_EQ(path->getAsyncEngine()->getSenderThreadCount(), 3u);
            EXPECT_EQ(path->getAsyncEngine()->getCallbackThreadCount(), 2u);
        }
    }
}
