/*
 * Queues callables from any thread and runs them in the dispatcher's frame callback. Routines and
 * awaitable actions are wrapped into plain callables first, so one queue and one lock carry
 * everything in order: EnqueueAsync builds a routine, Enqueue wraps it in a lambda, Post appends
 * it, and OnFrame later starts it.
 */
#include "core/qorv_main_thread_dispatcher.h"

#include "engine/async/main_thread.h"

namespace Qorv::QorvCore::Scripts::QorvAsync::Threads {

// Function-local statics are built on first use, which C++ makes thread-safe, so posting works
// before a dispatcher exists.
std::recursive_mutex& QorvMainThreadDispatcherPlayMode::Lock() {
    static std::recursive_mutex lock;
    return lock;
}

std::deque<std::function<void()>>& QorvMainThreadDispatcherPlayMode::Actions() {
    static std::deque<std::function<void()>> actions;
    return actions;
}

void QorvMainThreadDispatcherPlayMode::Post(std::function<void()> action) {
    std::lock_guard lock(Lock());
    Actions().push_back(std::move(action));
}

size_t QorvMainThreadDispatcherPlayMode::QueuedCount() {
    std::lock_guard lock(Lock());
    return Actions().size();
}

void QorvMainThreadDispatcherPlayMode::Enqueue(std::function<void()> action) {
    std::lock_guard lock(Lock());
    Actions().push_back(std::move(action));
    _actionsCount.store(static_cast<int32_t>(Actions().size()));
}

void QorvMainThreadDispatcherPlayMode::Enqueue(engine::Routine routine) {
    // std::function needs a copyable target, so the lambda holds the routine through a shared
    // pointer and moves it out when run. The self reference is tested then, since the dispatcher
    // may be gone by that time.
    auto shared = std::make_shared<engine::Routine>(std::move(routine));
    engine::Ref<QorvMainThreadDispatcherPlayMode> self(this);
    Post([self, shared] {
        if (self) engine::StartRoutine(*self, std::move(*shared));
    });
}

engine::Routine QorvMainThreadDispatcherPlayMode::RunWrapped(
    std::function<void()> action, std::shared_ptr<engine::TaskCompletionSource<bool>> source) {
    try {
        if (action) action();
        source->TrySetResult(true);
    } catch (...) {
        source->TrySetException(std::current_exception());
    }
    co_await engine::NextFrame();
}

engine::Task<bool> QorvMainThreadDispatcherPlayMode::EnqueueAsync(std::function<void()> action) {
    auto source = std::make_shared<engine::TaskCompletionSource<bool>>();
    Enqueue(RunWrapped(std::move(action), source));
    return source->task();
}

void QorvMainThreadDispatcherPlayMode::OnFrame() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(Lock());
            if (Actions().empty()) return;
            // Taken off the queue before it runs, so an action that throws is not run again at the
            // next frame.
            action = std::move(Actions().front());
            Actions().pop_front();
            _actionsCount.store(static_cast<int32_t>(Actions().size()));
        }
        if (action) action();
    }
}

void VqMainThreadDispatcher::Enqueue(std::function<void()> action) {
    // Instance is reached only on the main thread with a current world; otherwise, or if it gives
    // null, the action goes to the queue without the component.
    if (engine::IsMainThread() && engine::World::HasCurrent()) {
        if (auto* dispatcher = QorvMainThreadDispatcherPlayMode::Instance()) {
            dispatcher->Enqueue(std::move(action));
            return;
        }
    }
    QorvMainThreadDispatcherPlayMode::Post(std::move(action));
}

}  // namespace Qorv::QorvCore::Scripts::QorvAsync::Threads
