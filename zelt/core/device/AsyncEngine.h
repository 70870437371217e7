#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "zelt/core/device/QueueableCommand.h"

namespace zelt::core {

// Carries out queued engine commands on worker threads: sender threads take commands from a
// bounded send queue and hand each to the concrete engine's send; callback threads take the sent
// commands from a bounded completion queue, complete and delete them. Threads start on the first
// add and are joined by stop. A concrete engine calls stop in its own destructor.
//
// stop, the thread-count setters and the destructor are for one controlling thread that is none
// of the engine's own (a thread cannot join itself). onStart runs under the start lock: it must
// not call add, stop or a setter.
class AsyncEngine {
public:
    // add waits while this many commands wait to be sent.
    static constexpr std::size_t sendQueueCapacity = 64;
    // A sender waits while this many commands wait for their callbacks.
    static constexpr std::size_t completionQueueCapacity = 128;

    // A count of 0 is stored as 1.
    AsyncEngine(uint32_t senderThreadCount, uint32_t callbackThreadCount);
    // Deletes the commands still queued without completing them. Threads still running (the
    // concrete engine did not stop them) are stopped and joined, without onStop, and a warning
    // record is written; commands still waiting to be sent are dropped first, since send can no
    // longer be called once the concrete part is gone.
    virtual ~AsyncEngine();
    AsyncEngine(const AsyncEngine&) = delete;
    AsyncEngine& operator=(const AsyncEngine&) = delete;

    // A separate engine of the same concrete class, with its own queues and threads.
    virtual std::unique_ptr<AsyncEngine> clone() const = 0;
    // Called once per start, just before the threads are started.
    virtual void onStart() = 0;
    // Called by stop after every thread has been joined.
    virtual void onStop() = 0;
    // Carries the command out on the given sender slot (counted from 0) and records the outcome
    // in it (status, payload, elapsed value). Leaves the command in the holder and never throws.
    virtual void send(int32_t slot, std::unique_ptr<AsyncEngineCommand>& command) = 0;

    uint32_t getSenderThreadCount() const { return senderThreadCount_.load(); }
    uint32_t getCallbackThreadCount() const { return callbackThreadCount_.load(); }
    // Stops the engine, returns it to idle and stores the count; 0 senders is allowed (nothing is
    // sent then, and at most 64 commands can be added).
    void setSenderThreadCount(uint32_t count);
    // Stops the engine, returns it to idle and stores the count; 0 is stored as 1, since without
    // a callback thread the senders block once 128 commands wait and stop would never return.
    void setCallbackThreadCount(uint32_t count);

    // Queues the command and takes ownership; starts the threads on first use (not while
    // stopped); waits while the send queue is full.
    void add(std::unique_ptr<AsyncEngineCommand> command);
    // Lets the threads drain both queues, joins them, then calls onStop. Returns true.
    bool stop();

protected:
    // Bodies of the sender and callback threads.
    void ioSender(int32_t slot);
    void ioCallback(int32_t slot);

private:
    // Starts the configured threads, in slot order; the caller holds the start lock.
    void startThreads();
    // The steps of stop before onStop; the caller holds the start lock.
    void stopThreads();

    std::atomic<uint32_t> senderThreadCount_;
    std::atomic<uint32_t> callbackThreadCount_;
    std::atomic<bool> sendersRunning_{false};
    std::atomic<bool> callbacksRunning_{false};
    std::vector<std::unique_ptr<boost::thread>> senderThreads_;
    std::vector<std::unique_ptr<boost::thread>> callbackThreads_;
    std::deque<std::unique_ptr<AsyncEngineCommand>> sendQueue_;
    std::deque<std::unique_ptr<AsyncEngineCommand>> completionQueue_;
    boost::mutex sendMutex_;
    boost::condition_variable sendNotEmpty_;
    boost::condition_variable sendNotFull_;
    boost::mutex completionMutex_;
    boost::condition_variable completionNotFull_;
    boost::condition_variable completionNotEmpty_;
    std::atomic<bool> stopped_{false};
    // Serialises the lazy start, stop and the setters, so that concurrent first adds start one
    // set of threads. Never taken while a queue mutex is held.
    boost::mutex startMutex_;
};

} // namespace zelt::core
