/*
 * Carries actions from any thread to the main thread through two vectors: posts append to one
 * under the lock, and a drain swaps it for the other, empty one and runs that batch unlocked.
 */
#include "engine/async/main_thread_queue.h"

#include <exception>

#include "engine/base/log.h"

namespace engine {

bool MainThreadQueue::Post(Action action) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            queue_.push_back(std::move(action));
            posted_.store(true, std::memory_order_release);
            return true;
        }
    }
    return false;  // `action` is destroyed here, outside the lock
}

size_t MainThreadQueue::Drain() {
    if (!posted_.load(std::memory_order_acquire)) return 0;
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock Post sets it under, so a post either joins this batch or leaves
        // the flag set for the next drain.
        posted_.store(false, std::memory_order_relaxed);
        if (queue_.empty()) return 0;
        draining_.swap(queue_);
    }
    const size_t count = draining_.size();
    for (size_t i = 0; i < draining_.size(); ++i) {
        try {
            draining_[i]();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    draining_.clear();
    return count;
}

void MainThreadQueue::Close() {
    // Declared outside the locked block so that the dropped actions are destroyed after the mutex
    // is released.
    std::vector<Action> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
    }
}

bool MainThreadQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
