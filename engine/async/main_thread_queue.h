#pragma once
// A locked first-in-first-out queue of actions handed to the main thread. It is the one thing
// worker threads may touch: they post, the main thread drains.
// - Post is callable from any thread; actions run in posting order.
// - Drain (main thread) runs the actions that were queued when it started; actions posted while
//   it runs wait for the next drain, so one drain always ends. A drain with nothing posted
//   takes no lock. The lock is not held while an
//   action runs, so a posting worker never waits for a drain. An action's exception is written
//   to the exception log and the drain goes on.
// - Close drops the queued actions (unrun) and refuses later posts; the task scheduler closes its
//   queue when its World goes away.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Action = std::function<void()>;

    // False (and the action is dropped) once the queue is closed.
    bool Post(Action action);
    // Returns the number of actions run.
    size_t Drain();
    void Close();
    bool closed() const;
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<Action> queue_;
    std::vector<Action> draining_;  // main thread only; kept to reuse its capacity
    bool closed_ = false;
    // Whether `queue_` may hold actions: a drain with nothing posted takes no lock.
    std::atomic<bool> posted_{false};
};

}  // namespace engine
