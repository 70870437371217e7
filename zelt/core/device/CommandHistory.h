#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include <boost/thread/mutex.hpp>

#include "zelt/core/device/CommandResult.h"

namespace zelt::core {

// The bounded queue of a device's command records, oldest first; keeps one record unless told
// otherwise. The operations that change or read records hold the history's own mutex; size,
// getMaxSize, getResults and copying do not, so a caller that copies while another thread adds
// must serialise itself.
class CommandHistory {
public:
    CommandHistory() = default;
    CommandHistory(const CommandHistory& other);
    CommandHistory& operator=(const CommandHistory& other);

    // A negative maximum is stored as 0: the history then keeps nothing.
    void setMaxSize(int32_t maxSize);
    // Keeps a deep copy, dropping the oldest record when full; nothing when the maximum is 0. A
    // record that holds a secret is kept without its payloads.
    void add(const CommandResult& result);
    // Copies of the newest and oldest record; an empty history throws
    // Status::devicesCommandHistoryIsEmpty().
    CommandResult getLast();
    CommandResult getFirst();
    void removeFirst();
    void clear();

    size_t size() const { return results_.size(); }
    int32_t getMaxSize() const { return maxSize_; }
    std::deque<CommandResult>& getResults() { return results_; }
    const std::deque<CommandResult>& getResults() const { return results_; }

private:
    // A copy of the newest or the oldest record; throws after releasing the mutex when empty.
    CommandResult copyOfEnd(bool newest);

    int32_t maxSize_ = 1;
    std::deque<CommandResult> results_;
    boost::mutex mutex_;
};

} // namespace zelt::core
