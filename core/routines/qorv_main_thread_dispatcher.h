#pragma once
// Hands work from any thread to the main thread: actions, routines and awaitable actions go into
// one locked first-in-first-out queue, which the dispatcher component drains once per frame.
//
// The queue is process-wide and shared by every instance; posting touches only the queue, never
// the singleton lookup, so workers may post at any time. A drain runs what was queued when it
// began, first in, first out, and each action runs with the lock released, so a worker posting
// during a drain never waits for the actions to finish; what other threads post meanwhile
// belongs to the next drain, so a busy worker cannot keep one drain going. An action that posts
// from inside the drain joins the tail and runs in the same drain. An action that throws ends
// that frame's drain (the engine logs the exception) and the entries behind it run at the next
// frame, ahead of anything posted later.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "core/base/qorv_singleton.h"
#include "engine/async/routine.h"
#include "engine/async/task.h"

namespace Qorv::QorvCore::Scripts::QorvAsync::Threads {

class QorvMainThreadDispatcherPlayMode
    : public Patterns::QorvSingleton<QorvMainThreadDispatcherPlayMode> {
    RW_COMPONENT("Qorv.QorvCore.Scripts.QorvAsync.Threads.QorvMainThreadDispatcherPlayMode")

    QorvMainThreadDispatcherPlayMode() = default;
    QorvMainThreadDispatcherPlayMode(const QorvMainThreadDispatcherPlayMode& other)
        : QorvSingleton(other) {}

    // Any thread.
    void Enqueue(std::function<void()> action);
    // Any thread: when drained, the routine starts on this dispatcher.
    void Enqueue(engine::Routine routine);
    // Any thread: runs the action in a later drain, as the first step of a routine on this
    // dispatcher; the task completes with true once it has returned, or faults with its
    // exception (never false).
    engine::Task<bool> EnqueueAsync(std::function<void()> action);

    // Appends to the process-wide queue without touching any engine object.
    static void Post(std::function<void()> action);
    static size_t QueuedCount();

protected:
    void OnFrame() override;

private:
    static std::recursive_mutex& Lock();
    static std::deque<std::function<void()>>& Actions();
    // The entries of the drain in progress (empty between drains).
    static std::deque<std::function<void()>>& Draining();
    // Appends under the lock; returns the number of entries now waiting.
    static size_t Append(std::function<void()> action);
    static engine::Routine RunWrapped(std::function<void()> action,
                                      std::shared_ptr<engine::TaskCompletionSource<bool>> source);
    // The queue length after the last enqueue of an action or removal in a drain, for a debugger
    // to see; nothing reads it.
    std::atomic<int32_t> _actionsCount{0};
};

class VqMainThreadDispatcher {
public:
    // Does nothing; the bootstrap calls it once before creating the dispatcher.
    static void Initialize() {}
    // On the main thread through the dispatcher's Instance (creating it if needed); from any
    // other thread straight into the locked queue.
    static void Enqueue(std::function<void()> action);
};

}  // namespace Qorv::QorvCore::Scripts::QorvAsync::Threads
