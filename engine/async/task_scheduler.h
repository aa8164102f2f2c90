#pragma once
// The frame-loop module that drives tasks (task.h, task_waits.h). Installed by
// InstallAsyncModules.
//
// Task phase (OnTasks, after physics and before OnFrame), in this order:
//   1. the cross-thread queue, in posting order: continuations coming back from workers,
//      main-thread switches, completions made on other threads, waits handed over by workers;
//   2. the frame-loop waits, in registration order: each is polled once; the due ones resume.
//   Waits registered while the phase runs are first polled at the next frame's task phase.
//
// Threads: the scheduler owns a small worker pool (started on first use) and a locked
// MainThreadQueue. Workers touch only that queue; every wait list, frame registry and engine
// object is main-thread only.
//
// Teardown (when the World destroys its modules): the workers finish their running job and are
// joined, queued worker jobs and cross-thread items are dropped, and every task frame still alive
// is destroyed without being resumed (its Task reads Abandoned).
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/async/main_thread_queue.h"
#include "engine/async/task.h"
#include "engine/async/worker_pool.h"
#include "engine/base/module.h"
#include "engine/base/time.h"

namespace engine {

class World;

// The frame clock as the task phase sees it.
struct TaskClock {
    int64_t frame = 0;
    int64_t time_us = 0;  // scaled time since start
};

namespace detail {

// A frame-loop wait of a suspended task; lives in the task's frame.
class TaskWait {
public:
    // Called on the main thread when the scheduler takes the wait over.
    virtual void Begin(const TaskClock& /*clock*/) {}
    // Polled once per task phase (main thread); true resumes the task.
    virtual bool Due(const TaskClock& clock) = 0;

    std::coroutine_handle<> handle;

protected:
    ~TaskWait() = default;
};

// The task the task phase is resuming (main thread only). A task that waits for the next frame
// from inside that resume only says so here, and the pass files it (TaskScheduler::OnTasks):
// the commonest wait then costs the suspension one store.
struct TaskStep {
    void* frame = nullptr;
    bool next_frame = false;
    static TaskStep* current;  // none outside a task phase
};

// Files `frame` `frames` frames ahead on the scheduler it started on (RegisterFrames), or faults
// it when there is none. Out of line, so that the waits' own fast path stays small.
void FileFrames(TaskScheduler* scheduler, std::coroutine_handle<> frame, int frames);

}  // namespace detail

class TaskScheduler final : public EngineModule {
public:
    explicit TaskScheduler(World& world, int worker_threads = WorkerPool::DefaultThreadCount());
    ~TaskScheduler() override;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The current World's scheduler, or none (main thread).
    static TaskScheduler* Current();

    void OnTasks() override;

    // Takes over the wait of the suspended task `wait.handle`. Called from another thread, the
    // hand-over goes through the queue and the wait begins when the next task phase drains it.
    void Register(detail::TaskWait& wait) {
        if (!IsMainThread()) {
            RegisterFromWorker(wait);
            return;
        }
        Begin(wait);
    }
    // Resumes the suspended task `frame` at the task phase `frames` (>= 1) frames after the
    // current one: a wait with nothing to poll, decided from the list alone. From another
    // thread, as Register.
    void RegisterFrames(std::coroutine_handle<> frame, int frames) {
        if (!IsMainThread()) {
            RegisterFramesFromWorker(frame, frames);
            return;
        }
        BeginFrames(frame, frames);
    }
    // Resumes `frame` on the main thread at the next task phase. Any thread. False when the
    // scheduler is shutting down (the frame is then left for teardown).
    bool PostResume(std::coroutine_handle<> frame);

    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }
    WorkerPool& workers() { return workers_; }
    TaskClock Clock() const { return TaskClock{time_.frame_count, time_.time_us}; }
    // Task coroutines started on this scheduler and not yet finished.
    size_t liveTaskCount() const { return live_count_; }
    // Frame-loop waits registered and not yet due.
    size_t waitingCount() const { return waiting_.size(); }

private:
    friend class detail::TaskPromiseBase;
    void Link(detail::TaskStateBase& task);
    void Unlink(detail::TaskStateBase& task);  // nothing for a task not in the list
    // A frame-loop wait as the task phase reads it: a polled wait, or a frame to resume at a
    // frame count. Two words, so that filing one is two stores.
    struct WaitEntry {
        void* target;       // the polled TaskWait, else the suspended frame
        int64_t due_frame;  // kPolled for a polled wait
    };
    static constexpr int64_t kPolled = INT64_MIN;

    void MoveToWaiting(const WaitEntry* from, const WaitEntry* to);
    void RegisterFromWorker(detail::TaskWait& wait);
    void RegisterFramesFromWorker(std::coroutine_handle<> frame, int frames);
    void Begin(detail::TaskWait& wait) {
        if (closing_) return;
        wait.Begin(Clock());
        waiting_.push_back({&wait, kPolled});
    }
    void BeginFrames(std::coroutine_handle<> frame, int frames) {
        if (closing_) return;
        waiting_.push_back({frame.address(), time_.frame_count + frames});
    }

    World& world_;
    const TimeState& time_;
    std::shared_ptr<MainThreadQueue> queue_;
    WorkerPool workers_;
    std::vector<WaitEntry> waiting_;
    std::vector<WaitEntry> processing_;
    detail::TaskStateBase* live_head_ = nullptr;  // the task coroutines alive, newest first
    size_t live_count_ = 0;
    bool closing_ = false;
};

// Static access for task users.
class Tasks {
public:
    using UnobservedExceptionHandler = std::function<void(std::exception_ptr)>;

    // Replaces the hook that receives the faults of fire-and-forget and forgotten tasks (and of
    // faulted tasks dropped unobserved). An empty function restores the default, which writes
    // the exception to the exception log at once. Process-wide; the hook may be called on the
    // thread that drops the last handle of an unobserved faulted task.
    static void SetUnobservedExceptionHandler(UnobservedExceptionHandler handler);
    static void ReportUnobservedException(std::exception_ptr error);

    static TaskScheduler* Scheduler() { return TaskScheduler::Current(); }

    static Task<void> Completed();
    template <class T>
    static Task<std::decay_t<T>> FromResult(T&& value) {
        TaskCompletionSource<std::decay_t<T>> source;
        source.SetResult(std::forward<T>(value));
        return source.task();
    }
    template <class T = void>
    static Task<T> FromException(std::exception_ptr error) {
        TaskCompletionSource<T> source;
        source.SetException(std::move(error));
        return source.task();
    }
};

}  // namespace engine
