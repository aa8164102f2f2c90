#pragma once
// Routines: frame-stepped coroutines owned by a component.
//
//     Routine Blink(Ref<Light> light, int times) {   // parameters by value
//         WaitForSeconds pause(0.25f);                // a wait object may be reused
//         for (int i = 0; i < times; ++i) {
//             if (!light) co_return;
//             light->Toggle();
//             co_await pause;
//         }
//     }
//     RoutineHandle h = StartRoutine(*this, Blink(light, 3));
//
// Starting: StartRoutine(owner, routine) runs the first step inside the call, up to the first
// wait (a routine with no wait ends inside the call). The owner's object must be active in the
// hierarchy: otherwise an error is logged, the routine never runs and the handle is empty. The
// owner's enabled switch does not matter.
//
// Waits (co_await inside a routine; they cannot be awaited by tasks, see task.h):
// - WaitForSeconds(s): scaled seconds. Checked in the routine phase (after OnFrame); due once
//   the scaled time since the wait began is >= s, so WaitForSeconds(0) resumes at the next
//   routine phase (this frame's when begun before it, e.g. in OnFrame) and a time scale of 0
//   freezes every positive wait. The object can be awaited again and again; each await waits
//   afresh.
// - NextFrame(): the routine phase of the next frame.
// - EndOfFrame(): the end-of-frame phase (after rendering and the overlay pass); this frame's
//   when begun before that phase, otherwise the next frame's.
// - NextPhysicsStep(): after the contacts of the next physics step; possibly frames later when
//   no step falls due (at time scale 0, never). A wait begun inside a step (OnPhysicsStep)
//   resumes at the end of that step.
// - WaitUntilDone(fn) / WaitUntilDone(operation): polls an outside asynchronous operation once
//   per routine phase, starting with the next one; resumes in the phase the poll reads done.
// - co_await OtherRoutine(...): the nested routine starts at once (its first step runs inside
//   the await) and the outer one resumes the moment the nested one ends, in the same step; a
//   nested routine that ends synchronously lets the outer one continue at once. A nested routine
//   that throws is logged and ends, and the outer one resumes as if it had ended normally.
//
// Order: routines resumed in the same phase resume in the order they were started (a nested
// routine counts as its outer routine).
//
// Ending: a routine ends when it returns; when it throws (the exception is written to the
// exception log); when stopped by StopRoutine / StopAllRoutines; when its owner component is
// destroyed; and when its owner's object is deactivated or destroyed (deactivating an ancestor
// counts). Disabling only the component does not stop it. A routine that is stopped, or whose
// object is deactivated or destroyed, while it is itself running (for example it destroys its
// own object with DestroyImmediate) finishes the current step and is ended at its next
// suspension; it is never resumed again. Ending destroys the coroutine frames, innermost first.
//
// Coroutine rules (routines and tasks alike):
// - Take parameters by value (hold engine objects as Ref<T> and test them after each wait).
// - Never write a routine as a capturing lambda: the lambda object, and so its captures, is gone
//   by the time the routine resumes.
// - Never write a lambda expression inside a co_await operand: GCC 12 destroys that closure
//   twice, which corrupts captures with destructors (shared_ptr, string, Task...). Name it first:
//       auto loaded = [request] { return request->isDone(); };
//       co_await WaitUntilDone(loaded);
// - A routine started on one component but written as a member of another keeps using that
//   other object; do not do it unless the owner's lifetime covers it.
// - Routines cannot co_await a Task; poll it instead:
//       auto finished = [task] { return task.IsCompleted(); };
//       co_await WaitUntilDone(finished);
//
// Main thread only. Resuming a waiting routine allocates nothing: wait lists are vectors kept
// from frame to frame, and each wait files the suspended frame, so a phase resumes from the
// list without looking anything up.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/time.h"

namespace engine {

class Component;
class AsyncOperation;
class Routine;
class RoutineRunner;

namespace detail {

enum class RoutineWaitKind : uint8_t { NextFrame, Seconds, Poll, EndOfFrame, PhysicsStep };

class RoutinePromise;
using RoutineFrame = std::coroutine_handle<RoutinePromise>;

// A started routine: its slot in the runner, and the slot's generation, which changes when
// the routine ends (copied whole, so a copy just written reads back at once).
struct RoutineId {
    uint32_t index;
    uint32_t generation;
};

// One suspended routine in a wait list, holding all a phase reads to decide and to resume it,
// so a phase is one pass over the list that touches nothing else until a routine resumes.
struct RoutineWait {
    RoutineWait() = default;
    RoutineWait(RoutineFrame frame, int64_t due, uint64_t order, RoutineWaitKind kind,
                RoutineId id) noexcept
        : frame(frame), due(due), key(order << 8 | static_cast<uint64_t>(kind)), id(id) {}
    uint64_t order() const noexcept { return key >> 8; }
    RoutineWaitKind kind() const noexcept { return static_cast<RoutineWaitKind>(key & 0xFF); }

    RoutineFrame frame;  // the innermost frame, the one suspended on the wait
    // NextFrame: the frame count when the wait began. Seconds: the scaled time (us) it is due.
    int64_t due;
    uint64_t key;  // the routine's start order, and the wait kind in the low byte
    RoutineId id;
};

// Waits in the order they began, and whether that is also start order (then a phase needs no
// sort: routines that wait again at once keep their order from phase to phase).
struct RoutineWaitList {
    std::vector<RoutineWait> entries;
    bool sorted = true;
    void Push(const RoutineWait& wait) {
        if (!entries.empty() && entries.back().key > wait.key) sorted = false;
        entries.push_back(wait);
    }
};

// The wait lists of a runner.
struct RoutineWaitLists {
    explicit RoutineWaitLists(const TimeState& time) : time(time) {}
    const TimeState& time;
    RoutineWaitList routine_phase, end_of_frame, physics_step;
};

// A step of one routine in progress (a resume, a poll, or its ending), on the stack of the
// runner call that runs it. Steps nest when a step starts or stops routines; the innermost is
// the routine running now, so a wait files the suspending frame from it, and frames need not
// carry which routine they belong to.
struct RoutineStep {
    RoutineWaitLists* waits;  // of the runner that owns the routine
    RoutineStep* outer;
    uint64_t order;
    RoutineId id;
    bool stop = false;   // stopped while running: ended at the next suspension
    bool ended = false;  // its outermost frame returned
    // Suspended on NextFrame: the runner files it when the step returns, so that this wait, the
    // commonest, costs the suspension one store.
    RoutineFrame next_frame{};

    // Main thread only, like routines themselves.
    static inline RoutineStep* current = nullptr;

    void File(RoutineWaitList& list, RoutineFrame frame, RoutineWaitKind kind,
              int64_t due) const noexcept {
        list.Push(RoutineWait(frame, due, order, kind, id));
    }
};

class RoutinePromise {
public:
    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept;
    // Frames come from the routine frame pool (frame_pool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    RoutineFrame parent;  // the routine that awaits this one, if any
};

}  // namespace detail

// The coroutine type of routines. Holds the not-yet-started routine until StartRoutine or a
// co_await takes it over; destroying an untaken Routine destroys it without running it.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const noexcept { return static_cast<bool>(frame_); }
    // Gives the frame to the caller (the runner).
    detail::RoutineFrame Release() noexcept { return std::exchange(frame_, {}); }

    struct NestedAwaiter {
        detail::RoutineFrame child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(detail::RoutineFrame parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return {Release()}; }
    NestedAwaiter operator co_await() & noexcept { return {Release()}; }

private:
    friend class detail::RoutinePromise;
    explicit Routine(detail::RoutineFrame frame) noexcept : frame_(frame) {}
    detail::RoutineFrame frame_;
};

// Names one started routine. Empty when the start was refused. Reads as not running once the
// routine has ended for any reason; stopping it then does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool empty() const noexcept { return runner_serial_ == 0; }
    bool IsRunning() const;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class RoutineRunner;
    RoutineHandle(uint64_t serial, uint32_t index, uint32_t generation)
        : runner_serial_(serial), index_(index), generation_(generation) {}
    uint64_t runner_serial_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// --- waits -----------------------------------------------------------------------------------

class WaitForSeconds {
public:
    // Negative seconds count as 0.
    explicit WaitForSeconds(float seconds);
    float seconds() const noexcept { return seconds_; }

    struct Awaiter {
        int64_t span_us;
        bool await_ready() const noexcept { return false; }
        void await_suspend(detail::RoutineFrame h) const noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return {span_us_}; }

private:
    float seconds_;
    int64_t span_us_;
};

struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame h) const noexcept {
        detail::RoutineStep::current->next_frame = h;
    }
    void await_resume() const noexcept {}
};

struct EndOfFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame h) const noexcept {
        const detail::RoutineStep& step = *detail::RoutineStep::current;
        step.File(step.waits->end_of_frame, h, detail::RoutineWaitKind::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

struct PhysicsStepWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame h) const noexcept {
        const detail::RoutineStep& step = *detail::RoutineStep::current;
        step.File(step.waits->physics_step, h, detail::RoutineWaitKind::PhysicsStep, 0);
    }
    void await_resume() const noexcept {}
};

// Polls `done` once per routine phase. A poll that throws ends the routine (logged).
struct DoneWait {
    std::function<bool()> done;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame h);
    void await_resume() const noexcept {}
};

inline NextFrameWait NextFrame() {
    return {};
}
inline EndOfFrameWait EndOfFrame() {
    return {};
}
inline PhysicsStepWait NextPhysicsStep() {
    return {};
}
inline DoneWait WaitUntilDone(std::function<bool()> done) {
    return {std::move(done)};
}
// Waits for a scene load or unload; an empty operation never completes.
DoneWait WaitUntilDone(std::shared_ptr<AsyncOperation> operation);

// --- starting and stopping (main thread; act on the current World's runner) ------------------

// Starts `routine` on `owner` and runs its first step. See the top of this file.
RoutineHandle StartRoutine(Component& owner, Routine routine);
// Stops one routine; does nothing when it is not running.
void StopRoutine(const RoutineHandle& handle);
// Stops every routine started on `owner`.
void StopAllRoutines(Component& owner);
bool IsRoutineRunning(const RoutineHandle& handle);

}  // namespace engine
