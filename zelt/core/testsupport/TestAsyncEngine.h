#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zelt/core/Status.h"
#include "zelt/core/device/AsyncEngine.h"
#include "zelt/core/device/QueueableCommand.h"
#include "zelt/core/testsupport/TestDoubles.h"

namespace zelt::testsupport {

// What a test engine and the completions of its commands did, in order, shared with the test so
// that it outlives the engine. Events: "onStart", "send <tag> slot <n>", "complete <tag> code <c>
// elapsed <e>", "onStop", "destroyed". Sends and completions can be held at a gate.
class TestEngineJournal {
public:
    void note(const std::string& event);
    std::vector<std::string> events() const;
    // The events that begin with the prefix, in order.
    std::vector<std::string> eventsStartingWith(const std::string& prefix) const;
    // Waits until at least count events begin with the prefix; false when the limit passes first.
    bool waitFor(const std::string& prefix, size_t count,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) const;

    // While held, each send (after its event) and each completion callback (before its event)
    // waits until released.
    void holdSends(bool hold);
    void holdCompletions(bool hold);
    void passSendGate();
    void passCompletionGate();

    // The completion callback of the commands made by TestAsyncEngine::makeCommand: the record's
    // context is the journal, the first eight bytes of its data the tag.
    static void recordCompletion(core::QueueableCommand::CallbackInfo* info);

private:
    size_t countLocked(const std::string& prefix) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> events_;
    bool sendsHeld_ = false;
    bool completionsHeld_ = false;
};

// An engine command that counts its own deletion.
class CountedEngineCommand : public core::AsyncEngineCommand {
public:
    CountedEngineCommand(const core::QueueableCommand& command, core::Payload payload, uint64_t tag,
                         std::shared_ptr<std::atomic<int>> deletions)
        : AsyncEngineCommand(nullptr, command, std::move(payload), tag), deletions_(std::move(deletions)) {}
    ~CountedEngineCommand() override { ++*deletions_; }

private:
    std::shared_ptr<std::atomic<int>> deletions_;
};

// An engine whose send records slot and order in its journal and stores a set outcome (status and
// elapsed value) in each command. Its destructor calls stop, as every concrete engine's does.
class TestAsyncEngine : public core::AsyncEngine {
public:
    TestAsyncEngine(uint32_t senderThreadCount = 1, uint32_t callbackThreadCount = 1,
                    std::shared_ptr<TestEngineJournal> journal = std::make_shared<TestEngineJournal>());
    ~TestAsyncEngine() override;

    // Same counts and outcome, a journal of its own.
    std::unique_ptr<core::AsyncEngine> clone() const override;
    void onStart() override;
    void onStop() override;
    void send(int32_t slot, std::unique_ptr<core::AsyncEngineCommand>& command) override;

    // What send stores in each command from now on; set before the first add.
    void setOutcome(const core::Status& status, double elapsed);
    const std::shared_ptr<TestEngineJournal>& journal() const { return journal_; }

    // An engine command whose callback notes "complete <tag> ..." in this engine's journal; the
    // eight-byte data buffer holds the tag. Without a callback when quiet. Deletions are counted
    // when a counter is given.
    std::unique_ptr<core::AsyncEngineCommand> makeCommand(uint64_t tag, bool quiet = false,
                                                          std::shared_ptr<std::atomic<int>> deletions = nullptr) const;

protected:
    // For the test of an engine whose concrete part does not stop it.
    struct NoStopInDestructor {};
    TestAsyncEngine(NoStopInDestructor, uint32_t senderThreadCount, uint32_t callbackThreadCount,
                    std::shared_ptr<TestEngineJournal> journal);

private:
    std::shared_ptr<TestEngineJournal> journal_;
    core::Status outcome_;
    double elapsed_ = 0.0;
    bool stopInDestructor_ = true;
};

} // namespace zelt::testsupport
