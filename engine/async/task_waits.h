#pragma once
// What a task can co_await besides another Task (task.h). They need the task scheduler of the
// World the task started in; without one, awaiting them faults the task with std::logic_error.
// They cannot be awaited by routines (routine.h has the routine waits).
//
// Frame-loop waits, resumed in the task phase (see task_scheduler.h):
// - Delay(ms), Delay(std::chrono duration): scaled time. Never completes inside the await: it
//   resumes at the task phase of the first later frame whose scaled time since the await is
//   >= the span (so Delay(0) resumes at the next frame's task phase). A time scale of 0 freezes
//   it.
// - DelayFrame(n): the task phase of the frame n frames after the await's frame; n <= 0 counts
//   as 1 (the next frame).
// - Yield(): the next frame's task phase (DelayFrame(1)).
// - WaitUntil(pred) / WaitWhile(pred): when the condition already holds at the await the task
//   continues at once, without suspending; otherwise pred is polled once per task phase, first
//   at the next one. A throwing pred faults the task.
// - EveryFrame(): a per-frame stream. `auto frames = EveryFrame(); for (;;) { co_await
//   frames.Next(); ... }` runs the body once per frame in the task phase; Next() resumes at the
//   next task phase after the call, never twice in one frame, and gives the frame count. The
//   stream has no cancellation: the loop ends only when the task does.
//
// Threads:
// - SwitchToMainThread(): continues at once on the main thread; from another thread, resumes on
//   the main thread at the next task phase.
// - SwitchToThreadPool(): continues on a worker. Code after it must touch no engine object;
//   awaiting SwitchToMainThread() (or any frame-loop wait, or the task's end) brings the task
//   back to the main thread at the next task phase. A frame-loop wait awaited on a worker begins
//   when the main thread takes it over.
// - RunOnWorker(fn): runs fn on a worker and gives its result (or rethrows its exception); the
//   task resumes on the main thread at the next task phase. fn must touch no engine object:
//   copy what it needs into it, and apply its result after the await.
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/main_thread.h"
#include "engine/async/task.h"
#include "engine/async/task_scheduler.h"

namespace engine {
namespace detail {

[[noreturn]] void NoScheduler();
inline TaskScheduler& RequireScheduler(TaskScheduler* scheduler) {
    if (!scheduler) NoScheduler();
    return *scheduler;
}

// Base of the waits the scheduler polls.
class FrameLoopWait : public TaskWait {
public:
    bool await_ready() const noexcept { return false; }
    template <TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> h) {
        TaskScheduler& scheduler = RequireScheduler(h.promise().scheduler());
        handle = h;
        scheduler.Register(*this);
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

class DelayWait : public detail::FrameLoopWait {
public:
    explicit DelayWait(int64_t microseconds) : span_us_(microseconds < 0 ? 0 : microseconds) {}
    void Begin(const TaskClock& clock) override {
        start_frame_ = clock.frame;
        start_us_ = clock.time_us;
    }
    bool Due(const TaskClock& clock) override {
        return clock.frame > start_frame_ && clock.time_us - start_us_ >= span_us_;
    }

private:
    int64_t span_us_;
    int64_t start_frame_ = 0;
    int64_t start_us_ = 0;
};

namespace detail {

// A wait of `frames` frames with nothing to poll: the scheduler resumes the task from its list
// once the frame has come.
template <TaskPromiseType P>
void AwaitFrames(std::coroutine_handle<P> h, int frames) {
    if (frames == 1 && IsMainThread()) {
        TaskStep* step = TaskStep::current;
        if (step && step->frame == h.address()) {
            step->next_frame = true;
            return;
        }
    }
    FileFrames(h.promise().scheduler(), h, frames);
}

}  // namespace detail

class FrameDelayWait {
public:
    explicit FrameDelayWait(int frames) : frames_(frames < 1 ? 1 : frames) {}
    bool await_ready() const noexcept { return false; }
    template <detail::TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::AwaitFrames(h, frames_);
    }
    void await_resume() const noexcept {}

private:
    int frames_;
};

// DelayFrame(1) with nothing to keep in the frame across the suspension.
class YieldWait {
public:
    bool await_ready() const noexcept { return false; }
    template <detail::TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::AwaitFrames(h, 1);
    }
    void await_resume() const noexcept {}
};

template <class Pred>
class ConditionWait : public detail::TaskWait {
public:
    ConditionWait(Pred pred, bool until) : pred_(std::move(pred)), until_(until) {}
    // Evaluated at once only on the main thread (the predicate may read engine objects).
    bool await_ready() { return IsMainThread() && Holds(); }
    template <detail::TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> h) {
        TaskScheduler& scheduler = detail::RequireScheduler(h.promise().scheduler());
        handle = h;
        scheduler.Register(*this);
    }
    void await_resume() const {
        if (error_) std::rethrow_exception(error_);
    }
    bool Due(const TaskClock&) override { return Holds(); }

private:
    bool Holds() {
        try {
            return static_cast<bool>(pred_()) == until_;
        } catch (...) {
            error_ = std::current_exception();
            return true;
        }
    }
    Pred pred_;
    bool until_;
    std::exception_ptr error_;
};

class FrameStream {
public:
    class NextWait : public detail::FrameLoopWait {
    public:
        explicit NextWait(FrameStream& stream) : stream_(&stream) {}
        bool Due(const TaskClock& clock) override {
            if (clock.frame <= stream_->last_frame_) return false;
            stream_->last_frame_ = clock.frame;
            return true;
        }
        int64_t await_resume() const noexcept { return stream_->last_frame_; }

    private:
        FrameStream* stream_;
    };

    NextWait Next() { return NextWait(*this); }
    // The frame of the last item (0 before the first).
    int64_t lastFrame() const noexcept { return last_frame_; }

private:
    int64_t last_frame_ = 0;
};

struct MainThreadSwitch {
    bool await_ready() const noexcept { return IsMainThread(); }
    template <detail::TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::RequireScheduler(h.promise().scheduler()).PostResume(h);
    }
    void await_resume() const noexcept {}
};

struct ThreadPoolSwitch {
    bool await_ready() const noexcept { return false; }
    template <detail::TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> h) const {
        TaskScheduler& scheduler = detail::RequireScheduler(h.promise().scheduler());
        std::coroutine_handle<> frame = h;
        if (!scheduler.workers().Submit([frame] { frame.resume(); }))
            throw std::logic_error("the worker pool has shut down");
    }
    void await_resume() const noexcept {}
};

template <class Fn>
class WorkerCall {
public:
    using Result = std::invoke_result_t<Fn&>;

    explicit WorkerCall(Fn fn) : fn_(std::move(fn)) {}
    bool await_ready() const noexcept { return false; }
    template <detail::TaskPromiseType P>
    void await_suspend(std::coroutine_handle<P> h) {
        TaskScheduler& scheduler = detail::RequireScheduler(h.promise().scheduler());
        std::shared_ptr<MainThreadQueue> queue = scheduler.queue();
        std::coroutine_handle<> frame = h;
        // Nothing here may touch the frame after Submit: the task may already be resuming.
        if (!scheduler.workers().Submit([this, frame, queue] {
                Run();
                queue->Post([frame] { frame.resume(); });
            }))
            throw std::logic_error("the worker pool has shut down");
    }
    Result await_resume() {
        if (error_) std::rethrow_exception(error_);
        if constexpr (!std::is_void_v<Result>) return std::move(*result_);
    }

private:
    void Run() noexcept {
        try {
            if constexpr (std::is_void_v<Result>) {
                fn_();
            } else {
                result_.emplace(fn_());
            }
        } catch (...) {
            error_ = std::current_exception();
        }
    }
    struct NoValue {};
    Fn fn_;
    std::conditional_t<std::is_void_v<Result>, NoValue, std::optional<Result>> result_{};
    std::exception_ptr error_;
};

inline DelayWait Delay(int milliseconds) {
    return DelayWait(static_cast<int64_t>(milliseconds) * 1000);
}
template <class Rep, class Period>
DelayWait Delay(std::chrono::duration<Rep, Period> span) {
    return DelayWait(std::chrono::ceil<std::chrono::microseconds>(span).count());
}
inline FrameDelayWait DelayFrame(int frames) {
    return FrameDelayWait(frames);
}
inline YieldWait Yield() {
    return {};
}
template <class Pred>
ConditionWait<Pred> WaitUntil(Pred pred) {
    return ConditionWait<Pred>(std::move(pred), true);
}
template <class Pred>
ConditionWait<Pred> WaitWhile(Pred pred) {
    return ConditionWait<Pred>(std::move(pred), false);
}
inline FrameStream EveryFrame() {
    return {};
}
inline MainThreadSwitch SwitchToMainThread() {
    return {};
}
inline ThreadPoolSwitch SwitchToThreadPool() {
    return {};
}
template <class Fn>
WorkerCall<Fn> RunOnWorker(Fn fn) {
    return WorkerCall<Fn>(std::move(fn));
}

}  // namespace engine
