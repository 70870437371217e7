/*
 * Provides an engine that talks to no device and a journal that records what the engine does.
 * Sends, completions, starts, stops and destruction are noted as text events, which a test can
 * list or wait for. Two gates in the journal let a test hold engine threads just before a send
 * finishes or a completion is recorded. Events and gates share one mutex and one condition
 * variable, so each change wakes all waiters and each rechecks its own condition.
 */
#include "zelt/core/testsupport/TestAsyncEngine.h"

#include <sstream>

#include "zelt/core/ByteReader.h"

namespace zelt::testsupport {

void TestEngineJournal::note(const std::string& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    changed_.notify_all();
}

std::vector<std::string> TestEngineJournal::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<std::string> TestEngineJournal::eventsStartingWith(const std::string& prefix) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> found;
    for (const auto& event : events_)
        if (event.compare(0, prefix.size(), prefix) == 0) found.push_back(event);
    return found;
}

// The caller must already hold mutex_, as waitFor does while its condition is tested; locking
// again here would deadlock.
size_t TestEngineJournal::countLocked(const std::string& prefix) const {
    size_t count = 0;
    for (const auto& event : events_)
        if (event.compare(0, prefix.size(), prefix) == 0) ++count;
    return count;
}

// Events recorded before the call count too, and false means the limit ran out. Prefixes match
// plainly: "send 1" also counts "send 12 slot 0", so end the number with a space.
bool TestEngineJournal::waitFor(const std::string& prefix, size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return countLocked(prefix) >= count; });
}

void TestEngineJournal::holdSends(bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sendsHeld_ = hold;
    }
    changed_.notify_all();
}

void TestEngineJournal::holdCompletions(bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        completionsHeld_ = hold;
    }
    changed_.notify_all();
}

void TestEngineJournal::passSendGate() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !sendsHeld_; });
}

void TestEngineJournal::passCompletionGate() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !completionsHeld_; });
}

// The context is the journal's address as an integer and does not keep it alive, so the journal
// must outlast the commands. The gate comes before the note, so a held completion is not yet
// visible in the events.
void TestEngineJournal::recordCompletion(core::QueueableCommand::CallbackInfo* info) {
    auto* journal = reinterpret_cast<TestEngineJournal*>(static_cast<uintptr_t>(info->context));
    journal->passCompletionGate();
    std::ostringstream event;
    event << "complete " << core::le64(info->data, 0) << " code " << info->statusCode << " elapsed " << info->elapsed;
    journal->note(event.str());
}

TestAsyncEngine::TestAsyncEngine(uint32_t senderThreadCount, uint32_t callbackThreadCount,
                                 std::shared_ptr<TestEngineJournal> journal)
    : AsyncEngine(senderThreadCount, callbackThreadCount), journal_(std::move(journal)) {}

TestAsyncEngine::TestAsyncEngine(NoStopInDestructor, uint32_t senderThreadCount, uint32_t callbackThreadCount,
                                 std::shared_ptr<TestEngineJournal> journal)
    : TestAsyncEngine(senderThreadCount, callbackThreadCount, std::move(journal)) {
    stopInDestructor_ = false;
}

TestAsyncEngine::~TestAsyncEngine() {
    // A test that failed half-way must not leave the threads waiting at a gate for ever.
    journal_->holdSends(false);
    journal_->holdCompletions(false);
    // Must happen here, while journal_ still exists: the engine's hooks write to it, and members
    // are gone by the time the base destructor runs.
    if (stopInDestructor_) stop();
    journal_->note("destroyed");
}

// Carries over the thread counts and the outcome, but does not hand this engine's journal to the
// copy.
std::unique_ptr<core::AsyncEngine> TestAsyncEngine::clone() const {
    auto copy = std::make_unique<TestAsyncEngine>(getSenderThreadCount(), getCallbackThreadCount());
    copy->setOutcome(outcome_, elapsed_);
    return copy;
}

void TestAsyncEngine::onStart() { journal_->note("onStart"); }

void TestAsyncEngine::onStop() { journal_->note("onStop"); }

void TestAsyncEngine::send(int32_t slot, std::unique_ptr<core::AsyncEngineCommand>& command) {
    // Noted before the gate, so a test can wait for this event and know that the command has
    // arrived while it is still held.
    journal_->note("send " + std::to_string(command->getTag()) + " slot " + std::to_string(slot));
    journal_->passSendGate();
    command->getStatus() = outcome_;
    command->setElapsed(elapsed_);
}

void TestAsyncEngine::setOutcome(const core::Status& status, double elapsed) {
    outcome_ = status;
    elapsed_ = elapsed;
}

std::unique_ptr<core::AsyncEngineCommand>
TestAsyncEngine::makeCommand(uint64_t tag, bool quiet, std::shared_ptr<std::atomic<int>> deletions) const {
    TestQueueableCommand command("TEST", "EngineCommand");
    if (!quiet) {
        core::QueueableCommand::CallbackInfo info;
        info.context = reinterpret_cast<uintptr_t>(journal_.get());
        info.callback = &TestEngineJournal::recordCompletion;
        command.setCallbackInfo(info);
    }
    core::Payload data(8);
    // Stores the tag lowest byte first, the order in which recordCompletion reads it back: tag
    // 0x0102 gives 02, 01 and six zero bytes.
    for (size_t i = 0; i < 8; ++i) data[i] = static_cast<uint8_t>(tag >> (8 * i));
    if (deletions) return std::make_unique<CountedEngineCommand>(command, data, tag, std::move(deletions));
    return std::make_unique<core::AsyncEngineCommand>(nullptr, command, data, tag);
}

} // namespace zelt::testsupport
