#pragma once
// Tasks: coroutines on the frame loop that belong to no component.
//
//     Task<int> CountDown(int from) {                // parameters by value
//         for (int i = from; i > 0; --i) co_await Delay(1000);
//         co_return from;
//     }
//     FireAndForget Watch() {
//         int n = co_await CountDown(3);             // awaiting another task
//         ...
//     }
//
// - Starting: calling a task coroutine runs it inside the call up to its first real suspension
//   (a task with no wait has completed when the call returns). Task coroutines are started on the
//   main thread.
// - Resumption: frame-loop waits (task_waits.h) resume in the task phase (after physics, before
//   OnFrame), in the order they were registered. A task awaiting another task, or a completion
//   source, resumes the moment that completes when it completes on the main thread, and at the
//   next task phase (on the main thread) when it completes on another thread.
// - Results: `co_await task` gives the value (a copy) or rethrows the task's exception. A task
//   may be awaited by several tasks. Result() reads a completed task from plain code.
// - Faults nobody will observe: a FireAndForget coroutine, or a task given to Forget(), sends
//   its exception to the unobserved-exception hook the moment it faults
//   (Tasks::SetUnobservedExceptionHandler; the default writes it to the exception log). A faulted
//   task that is dropped without being awaited, read or forgotten reaches the hook when its last
//   handle goes away.
// - Tasks own no component and keep running across scene loads and unloads. Every engine
//   object a task uses may have been destroyed during any await: hold Refs and test them after
//   each co_await.
// - World teardown: a task still pending when the World (its TaskScheduler) is destroyed is
//   destroyed without being resumed; its locals are destroyed and its Task reads Abandoned.
// - Coroutine rules (as for routines, see routine.h): parameters by value; never a capturing
//   lambda coroutine (the captures die at the first suspension); never a lambda expression
//   inside a co_await operand (GCC 12 destroys the closure twice): name it first, then
//   `co_await RunOnWorker(work)`.
// - `co_await task` copies the value out, so T must be copy-constructible to be awaited.
// - Threads: Task handles and completion sources may be read, waited on (Wait) and completed from
//   any thread; everything else about tasks is main-thread work.
#include <concepts>
#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/main_thread.h"

namespace engine {

class TaskScheduler;
class MainThreadQueue;
template <class T>
class Task;

enum class TaskStatus {
    Pending,
    Succeeded,
    Faulted,
    // Destroyed before completing (its World went away); awaiting or reading it throws
    // TaskAbandonedError.
    Abandoned,
};

class TaskAbandonedError : public std::runtime_error {
public:
    TaskAbandonedError() : std::runtime_error("the task was destroyed before it completed") {}
};

namespace detail {

// Completion state shared by a task's handles, its coroutine and its completion source. Locked,
// so any thread may read or complete it.
class TaskStateBase {
public:
    // Lives in the awaiting coroutine's frame.
    struct Waiter {
        std::coroutine_handle<> handle;
    };

    explicit TaskStateBase(std::shared_ptr<MainThreadQueue> queue) : queue_(std::move(queue)) {}
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    TaskStatus status() const;
    bool IsDone() const { return status() != TaskStatus::Pending; }
    // Registers `waiter` unless the state is already done (then returns false).
    bool AddWaiter(Waiter& waiter);
    void RemoveWaiter(Waiter& waiter);
    // Blocks until done. Throws std::logic_error on the main thread while pending: the task
    // could only complete on the main thread.
    void Wait() const;
    // The fault, if any; counts as observing it.
    std::exception_ptr exception() const;
    // From now on a fault goes to the unobserved-exception hook (at once if already faulted).
    void Forget();
    bool TryFault(std::exception_ptr error);
    // The coroutine is gone without completing.
    void Abandon();

protected:
    // Rethrows a fault or an abandonment (observing it); std::logic_error while pending.
    void ThrowUnlessSucceeded() const;
    bool IsPendingLocked() const { return status_ == TaskStatus::Pending; }
    // With the lock held on a pending state: records the outcome, releases the lock, reports a
    // forgotten fault and resumes the waiters.
    void Settle(std::unique_lock<std::mutex>& lock, TaskStatus status, std::exception_ptr error);

    mutable std::mutex mutex_;

private:
    mutable std::condition_variable done_;
    TaskStatus status_ = TaskStatus::Pending;
    std::exception_ptr error_;
    mutable bool observed_ = false;
    bool forgotten_ = false;
    std::vector<Waiter*> waiters_;
    std::shared_ptr<MainThreadQueue> queue_;

    // The coroutine's side, kept here so that its frame holds little more than its own locals
    // (frames are walked every task phase). Untouched by completion sources.
    friend class TaskPromiseBase;
    friend class engine::TaskScheduler;
    // In the live list of the scheduler the coroutine started on (main thread only).
    std::coroutine_handle<> frame_;
    TaskStateBase* live_prev_ = nullptr;
    TaskStateBase* live_next_ = nullptr;
    bool live_ = false;
    // The coroutine's fault, until its end publishes it (written and read by the coroutine).
    std::exception_ptr pending_error_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    using TaskStateBase::TaskStateBase;
    bool TrySucceed(T value) {
        std::unique_lock lock(mutex_);
        if (!IsPendingLocked()) return false;
        value_.emplace(std::move(value));
        Settle(lock, TaskStatus::Succeeded, nullptr);
        return true;
    }
    // The value never changes once set, so it is read without the lock after the check.
    const T& Get() const {
        ThrowUnlessSucceeded();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    using TaskStateBase::TaskStateBase;
    bool TrySucceed();
    void Get() const { ThrowUnlessSucceeded(); }
};

// What every task coroutine's promise shares: the scheduler of the World it started in, and the
// shared state, which also carries the coroutine's registration there (so teardown can destroy
// it) and its fault until the outcome is published.
class TaskPromiseBase {
public:
    TaskPromiseBase();
    // A frame destroyed before its end (by teardown, or unwinding its start) abandons the task.
    ~TaskPromiseBase();
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    std::suspend_never initial_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { state_->pending_error_ = std::current_exception(); }
    // Frames come from the task frame pool (frame_pool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    TaskScheduler* scheduler() const noexcept { return scheduler_; }
    std::shared_ptr<MainThreadQueue> queue() const;

    // Off the main thread: hands `finish(frame)` to the main thread and returns true (if the
    // scheduler is already closing, the frame is left for its teardown). False when there is
    // no scheduler, and `finish` must run here.
    bool PostFinish(void (*finish)(std::coroutine_handle<>), std::coroutine_handle<> frame);

protected:
    // Called once from get_return_object: makes `state` the task's and registers `frame`.
    void Attach(std::shared_ptr<TaskStateBase> state, std::coroutine_handle<> frame);
    // At the end: leaves the scheduler's live list and hands the state over, with the fault.
    std::shared_ptr<TaskStateBase> Detach(std::exception_ptr& error) noexcept;

private:
    void Unregister() noexcept;

    TaskScheduler* scheduler_ = nullptr;
    std::shared_ptr<TaskStateBase> state_;
};

// The end of a task: publish the outcome on the main thread, after destroying the frame.
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        auto finish = [](std::coroutine_handle<> frame) {
            P::Finish(std::coroutine_handle<P>::from_address(frame.address()));
        };
        if (!IsMainThread() && h.promise().PostFinish(+finish, h)) return;
        P::Finish(h);
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    Task<T> get_return_object();
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    template <class U>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) { value_.emplace(std::forward<U>(value)); }

    template <class P>
    static void Finish(std::coroutine_handle<P> h) noexcept {
        TaskPromise& p = h.promise();
        std::exception_ptr error;
        std::shared_ptr<TaskState<T>> state =
            std::static_pointer_cast<TaskState<T>>(p.Detach(error));
        std::optional<T> value = std::move(p.value_);
        h.destroy();
        if (!state) return;
        if (error) {
            state->TryFault(error);
        } else if (value) {
            state->TrySucceed(std::move(*value));
        } else {
            state->TryFault(
                std::make_exception_ptr(std::logic_error("task ended without a value")));
        }
    }

protected:
    std::optional<T> value_;
};

template <class P>
concept TaskPromiseType = std::derived_from<P, TaskPromiseBase>;

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    Task<void> get_return_object();
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}

    template <class P>
    static void Finish(std::coroutine_handle<P> h) noexcept {
        TaskPromise& p = h.promise();
        std::exception_ptr error;
        std::shared_ptr<TaskState<void>> state =
            std::static_pointer_cast<TaskState<void>>(p.Detach(error));
        h.destroy();
        if (!state) return;
        if (error) {
            state->TryFault(error);
        } else {
            state->TrySucceed();
        }
    }

protected:
    std::shared_ptr<TaskState<void>> InitState(std::coroutine_handle<> frame) {
        auto state = std::make_shared<TaskState<void>>(queue());
        Attach(state, frame);
        return state;
    }
};

// co_await on a task: registers the awaiting task as a waiter of the state.
template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (state_ && waiter_.handle) state_->RemoveWaiter(waiter_);
    }
    bool await_ready() const { return !state_ || state_->IsDone(); }
    template <TaskPromiseType P>
    bool await_suspend(std::coroutine_handle<P> h) {
        waiter_.handle = h;
        return state_->AddWaiter(waiter_);
    }
    T await_resume() const {
        if (!state_) throw std::logic_error("awaiting an empty task");
        if constexpr (std::is_void_v<T>) {
            state_->Get();
        } else {
            return state_->Get();
        }
    }

private:
    std::shared_ptr<TaskState<T>> state_;
    TaskStateBase::Waiter waiter_;
};

}  // namespace detail

// A handle on a task's completion. Copies share it. A default-constructed Task is empty:
// every operation but valid() throws std::logic_error on it.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;

    bool valid() const noexcept { return state_ != nullptr; }
    TaskStatus status() const { return State().status(); }
    // Succeeded, faulted or abandoned.
    bool IsCompleted() const { return status() != TaskStatus::Pending; }
    bool IsSucceeded() const { return status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return status() == TaskStatus::Faulted; }
    // The value of a succeeded task; rethrows a fault (TaskAbandonedError for an abandoned
    // task); std::logic_error while pending.
    decltype(auto) Result() const { return State().Get(); }
    // The fault of a faulted task, else none; counts as observing it.
    std::exception_ptr Exception() const { return State().exception(); }
    // Blocks the calling thread until the task completes (for threads other than the main one).
    void Wait() const { State().Wait(); }
    // Sends a fault to the unobserved-exception hook (at once if it has already faulted).
    void Forget() const { State().Forget(); }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(state_); }

private:
    friend class detail::TaskPromise<T>;
    template <class U>
    friend class TaskCompletionSource;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    detail::TaskState<T>& State() const {
        if (!state_) throw std::logic_error("empty task");
        return *state_;
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
void Forget(const Task<T>& task) {
    task.Forget();
}

// The coroutine type of fire-and-forget tasks: no handle is returned; a fault goes to the
// unobserved-exception hook at once.
class FireAndForget {
public:
    struct promise_type : detail::TaskPromise<void> {
        FireAndForget get_return_object() {
            InitState(std::coroutine_handle<promise_type>::from_promise(*this))->Forget();
            return {};
        }
    };
};

// A task completed by hand. Copies share the same task. Create it on the main thread; complete
// it from any thread (awaiters then resume on the main thread, see the top of this file).
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource();

    Task<T> task() const { return Task<T>(state_); }

    // Throw std::logic_error when the task has already completed.
    template <class U = T>
    requires(!std::is_void_v<T> && std::convertible_to<U&&, T>) void SetResult(U&& value) {
        if (!TrySetResult(std::forward<U>(value)))
            throw std::logic_error("the task has already completed");
    }
    void SetResult() requires std::is_void_v<T> {
        if (!TrySetResult()) throw std::logic_error("the task has already completed");
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error)))
            throw std::logic_error("the task has already completed");
    }

    // False (and nothing changes) when the task has already completed.
    template <class U = T>
    requires(!std::is_void_v<T> && std::convertible_to<U&&, T>) bool TrySetResult(U&& value) {
        auto state = state_;
        return state->TrySucceed(T(std::forward<U>(value)));
    }
    bool TrySetResult() requires std::is_void_v<T> {
        auto state = state_;
        return state->TrySucceed();
    }
    bool TrySetException(std::exception_ptr error) {
        if (!error) error = std::make_exception_ptr(std::logic_error("empty exception"));
        auto state = state_;
        return state->TryFault(std::move(error));
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {
// The main-thread queue of the current World's scheduler, if any (used by new states).
std::shared_ptr<MainThreadQueue> CurrentSchedulerQueue();
}  // namespace detail

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    auto state = std::make_shared<TaskState<T>>(queue());
    Attach(state, std::coroutine_handle<TaskPromise>::from_promise(*this));
    return Task<T>(std::move(state));
}

inline Task<void> detail::TaskPromise<void>::get_return_object() {
    return Task<void>(InitState(std::coroutine_handle<TaskPromise>::from_promise(*this)));
}

template <class T>
TaskCompletionSource<T>::TaskCompletionSource()
    : state_(std::make_shared<detail::TaskState<T>>(detail::CurrentSchedulerQueue())) {}

}  // namespace engine
