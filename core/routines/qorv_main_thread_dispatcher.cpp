#include "core/routines/qorv_main_thread_dispatcher.h"

#include "engine/async/main_thread.h"

namespace Qorv::QorvCore::Scripts::QorvAsync::Threads {

std::recursive_mutex& QorvMainThreadDispatcherPlayMode::Lock() {
    static std::recursive_mutex lock;
    return lock;
}

std::deque<std::function<void()>>& QorvMainThreadDispatcherPlayMode::Actions() {
    static std::deque<std::function<void()>> actions;
    return actions;
}

std::deque<std::function<void()>>& QorvMainThreadDispatcherPlayMode::Draining() {
    static std::deque<std::function<void()>> draining;
    return draining;
}

namespace {

// True on the thread that is draining, for as long as the drain runs.
thread_local bool t_drainingHere = false;

}  // namespace

size_t QorvMainThreadDispatcherPlayMode::Append(std::function<void()> action) {
    std::lock_guard lock(Lock());
    // Posts from inside a drained action join this drain; everyone else's wait for the next.
    (t_drainingHere ? Draining() : Actions()).push_back(std::move(action));
    return Actions().size() + Draining().size();
}

void QorvMainThreadDispatcherPlayMode::Post(std::function<void()> action) {
    Append(std::move(action));
}

size_t QorvMainThreadDispatcherPlayMode::QueuedCount() {
    std::lock_guard lock(Lock());
    return Actions().size() + Draining().size();
}

void QorvMainThreadDispatcherPlayMode::Enqueue(std::function<void()> action) {
    _actionsCount.store(static_cast<int32_t>(Append(std::move(action))));
}

void QorvMainThreadDispatcherPlayMode::Enqueue(engine::Routine routine) {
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
    if (t_drainingHere) return;  // a drained action never starts a drain of its own
    {
        // This drain takes what is queued now; later posts from other threads stay queued.
        std::lock_guard lock(Lock());
        if (Actions().empty()) return;
        Draining().swap(Actions());
    }
    t_drainingHere = true;
    struct EndOfDrain {
        ~EndOfDrain() {
            t_drainingHere = false;
            // After a throw, the entries not yet run go back in front of the newer posts.
            std::lock_guard lock(Lock());
            auto& left = Draining();
            Actions().insert(Actions().begin(), std::make_move_iterator(left.begin()),
                             std::make_move_iterator(left.end()));
            left.clear();
        }
    } end_of_drain;
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(Lock());
            if (Draining().empty()) return;
            action = std::move(Draining().front());
            Draining().pop_front();
            _actionsCount.store(static_cast<int32_t>(Actions().size() + Draining().size()));
        }
        if (action) action();
    }
}

void VqMainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (engine::IsMainThread() && engine::World::HasCurrent()) {
        if (auto* dispatcher = QorvMainThreadDispatcherPlayMode::Instance()) {
            dispatcher->Enqueue(std::move(action));
            return;
        }
    }
    QorvMainThreadDispatcherPlayMode::Post(std::move(action));
}

}  // namespace Qorv::QorvCore::Scripts::QorvAsync::Threads
