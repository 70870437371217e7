/*
 * Moves each command through two bounded queues: add fills the send queue, sender threads pass the
 * command to the concrete send and on to the completion queue, and callback threads complete and
 * destroy it. Each queue has its own mutex and condition variables, and a running flag per thread
 * group tells idle threads when to leave. Shutdown follows the same direction as the commands,
 * senders first and callbacks second. A stopped engine starts threads again only after a
 * thread-count setter has cleared the stopped flag.
 */
#include "zelt/core/device/AsyncEngine.h"

#include <boost/chrono/duration.hpp>
#include <boost/chrono/system_clocks.hpp>

#include "zelt/core/Log.h"

namespace zelt::core {

namespace {
// An idle sender re-tests its queue and flag at least this often.
constexpr boost::chrono::milliseconds senderIdleWait(500);

uint32_t atLeastOne(uint32_t count) { return count == 0 ? 1 : count; }
} // namespace

AsyncEngine::AsyncEngine(uint32_t senderThreadCount, uint32_t callbackThreadCount)
    : senderThreadCount_(atLeastOne(senderThreadCount)), callbackThreadCount_(atLeastOne(callbackThreadCount)) {}

AsyncEngine::~AsyncEngine() {
    boost::lock_guard<boost::mutex> start(startMutex_);
    // A finished stop leaves both vectors empty, so an engine stopped by its concrete class
    // returns here, and the queue members delete whatever they still hold.
    if (senderThreads_.empty() && callbackThreads_.empty()) return;
    ZELT_LOG(warning) << "Engine destroyed with its threads running; stopping them without onStop";
    // The concrete part is gone, so send must not be reached again: what still waits to be sent
    // is deleted like any command left queued at destruction. Sent commands still complete.
    std::deque<std::unique_ptr<AsyncEngineCommand>> unsent;
    {
        boost::lock_guard<boost::mutex> lock(sendMutex_);
        unsent.swap(sendQueue_);
    }
    sendNotFull_.notify_all();
    stopThreads();
}

void AsyncEngine::setSenderThreadCount(uint32_t count) {
    // stop takes the start lock itself and boost::mutex is not recursive, so it has to return
    // before the lock is taken here.
    stop();
    boost::lock_guard<boost::mutex> start(startMutex_);
    // While this flag is set, add only queues; clearing it lets the next add start threads with
    // the new count.
    stopped_ = false;
    senderThreadCount_ = count;
}

void AsyncEngine::setCallbackThreadCount(uint32_t count) {
    stop();
    boost::lock_guard<boost::mutex> start(startMutex_);
    stopped_ = false;
    callbackThreadCount_ = atLeastOne(count);
}

void AsyncEngine::add(std::unique_ptr<AsyncEngineCommand> command) {
    // The first test is made without the lock, so once the threads run an add does not touch the
    // start mutex.
    if (!sendersRunning_ && !stopped_) {
        // One caller at a time tests and starts, so concurrent first adds start one set of threads.
        boost::lock_guard<boost::mutex> start(startMutex_);
        if (!sendersRunning_ && !stopped_) {
            ZELT_LOG(debug) << "Sender and callback threads not created. Doing so now.";
            // The flags go up before any thread exists, because a thread that finds its queue
            // empty and its flag down leaves at once.
            sendersRunning_ = true;
            callbacksRunning_ = true;
            onStart();
            startThreads();
        }
    }
    {
        boost::unique_lock<boost::mutex> lock(sendMutex_);
        while (sendQueue_.size() >= sendQueueCapacity) sendNotFull_.wait(lock);
        // With 64 commands waiting, the 65th add sleeps above until a sender takes one; the wait
        // releases the mutex meanwhile.
        sendQueue_.push_back(std::move(command));
    }
    sendNotEmpty_.notify_one();
}

void AsyncEngine::startThreads() {
    // A thread that cannot be created throws the thread library's resource error; the threads
    // already started keep running and the flags stay set.
    const uint32_t senders = senderThreadCount_;
    for (uint32_t slot = 0; slot < senders; ++slot) {
        // The slot is captured by value, so each thread keeps its own number while the loop counts
        // on.
        senderThreads_.push_back(
            std::make_unique<boost::thread>([this, slot] { ioSender(static_cast<int32_t>(slot)); }));
    }
    const uint32_t callbacks = callbackThreadCount_;
    for (uint32_t slot = 0; slot < callbacks; ++slot) {
        callbackThreads_.push_back(
            std::make_unique<boost::thread>([this, slot] { ioCallback(static_cast<int32_t>(slot)); }));
    }
}

bool AsyncEngine::stop() {
    {
        boost::lock_guard<boost::mutex> start(startMutex_);
        stopThreads();
    }
    // Runs after the start lock is released, and also when no thread was ever started, since
    // stopThreads then finds nothing to join.
    onStop();
    return true;
}

void AsyncEngine::stopThreads() {
    stopped_ = true;
    {
        boost::lock_guard<boost::mutex> lock(sendMutex_);
        sendersRunning_ = false;
    }
    sendNotEmpty_.notify_all();
    // Senders are joined while the callback threads still run: a sender may be waiting for room in
    // a full completion queue, and only a callback thread can make that room.
    for (auto& thread : senderThreads_) thread->join();
    senderThreads_.clear();

    {
        // The flag is atomic, yet it is changed under the mutex. A callback thread tests it and
        // begins its wait under the same mutex, so the change cannot fall between the two; as that
        // wait has no time limit, a missed wake-up would leave the join below hanging.
        boost::lock_guard<boost::mutex> lock(completionMutex_);
        callbacksRunning_ = false;
    }
    completionNotEmpty_.notify_all();
    for (auto& thread : callbackThreads_) thread->join();
    callbackThreads_.clear();
}

void AsyncEngine::ioSender(int32_t slot) {
    ZELT_LOG(debug) << "I am an IO sender thread and I have started";
    boost::unique_lock<boost::mutex> lock(sendMutex_);
    for (;;) {
        // The queue is tested before the flag, so after stop has lowered the flag the senders
        // still empty the queue before they leave.
        if (!sendQueue_.empty()) {
            std::unique_ptr<AsyncEngineCommand> command = std::move(sendQueue_.front());
            sendQueue_.pop_front();
            // send runs without the lock, so other senders and add can use the queue during a slow
            // command.
            lock.unlock();
            sendNotFull_.notify_one();
            send(slot, command);
            {
                // This wait passes pressure back: with 128 commands waiting for callbacks the
                // senders stall here, the send queue fills to 64, and then add waits too.
                boost::unique_lock<boost::mutex> completion(completionMutex_);
                while (completionQueue_.size() >= completionQueueCapacity) completionNotFull_.wait(completion);
                completionQueue_.push_back(std::move(command));
            }
            completionNotEmpty_.notify_one();
            lock.lock();
        } else if (sendersRunning_) {
            sendNotEmpty_.wait_until(lock, boost::chrono::steady_clock::now() + senderIdleWait);
        } else {
            lock.unlock();
            break;
        }
    }
    sendNotEmpty_.notify_all();
    ZELT_LOG(debug) << "Leaving sender thread: slot " << slot;
}

void AsyncEngine::ioCallback(int32_t slot) {
    ZELT_LOG(debug) << "I am an IO callback thread and I have started";
    boost::unique_lock<boost::mutex> lock(completionMutex_);
    for (;;) {
        if (!completionQueue_.empty()) {
            std::unique_ptr<AsyncEngineCommand> command = std::move(completionQueue_.front());
            completionQueue_.pop_front();
            lock.unlock();
            completionNotFull_.notify_one();
            // Runs without the lock; with several callback threads, completions can overlap and
            // finish in another order than they were queued.
            command->complete();
            // Destroys the command before the mutex is taken again; left to the end of the block,
            // its destructor would run with the completion queue locked.
            command.reset();
            lock.lock();
        } else if (callbacksRunning_) {
            completionNotEmpty_.wait(lock);
        } else {
            lock.unlock();
            break;
        }
    }
    completionNotEmpty_.notify_all();
    ZELT_LOG(debug) << "Leaving callback thread: slot " << slot;
}

} // namespace zelt::core
