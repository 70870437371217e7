/*
 * Keeps the latest command records in a bounded deque, where add appends at the back and drops
 * from the front. Reading one record returns a copy, so a caller's record stays valid when the
 * history later drops the original.
 */
#include "zelt/core/device/CommandHistory.h"

#include <boost/thread/locks.hpp>

namespace zelt::core {

// The mutex is not copied: each history has its own.
CommandHistory::CommandHistory(const CommandHistory& other) : maxSize_(other.maxSize_), results_(other.results_) {}

CommandHistory& CommandHistory::operator=(const CommandHistory& other) {
    if (&other == this) return *this;
    maxSize_ = other.maxSize_;
    results_ = other.results_;
    return *this;
}

void CommandHistory::setMaxSize(int32_t maxSize) {
    boost::lock_guard<boost::mutex> lock(mutex_);
    // With five records held, a new maximum of 2 drops the three oldest.
    maxSize_ = maxSize < 0 ? 0 : maxSize;
    while (results_.size() > size_t(maxSize_)) results_.pop_front();
}

void CommandHistory::add(const CommandResult& result) {
    boost::lock_guard<boost::mutex> lock(mutex_);
    // Must come before the size test: with a maximum of 0 that test is true for an empty deque,
    // and pop_front on an empty deque is undefined.
    if (maxSize_ == 0) return;
    if (results_.size() >= size_t(maxSize_)) results_.pop_front();
    results_.push_back(result);
    // Only the stored copy gets empty payloads, and this happens before the mutex is released; the
    // caller's record keeps its data.
    if (results_.back().holdsSecret()) {
        results_.back().setInputPayload(Payload());
        results_.back().setOutputPayload(Payload());
    }
}

CommandResult CommandHistory::copyOfEnd(bool newest) {
    boost::unique_lock<boost::mutex> lock(mutex_);
    if (results_.empty()) {
        lock.unlock();
        throw Status::devicesCommandHistoryIsEmpty();
    }
    // The copy is made before the lock's destructor runs, so no other thread can remove the record
    // meanwhile.
    return newest ? results_.back() : results_.front();
}

CommandResult CommandHistory::getLast() { return copyOfEnd(true); }

CommandResult CommandHistory::getFirst() { return copyOfEnd(false); }

void CommandHistory::removeFirst() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    if (!results_.empty()) results_.pop_front();
}

void CommandHistory::clear() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    results_.clear();
}

} // namespace zelt::core
