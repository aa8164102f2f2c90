/*
 * Joins the coroutine mechanics of routines to the runner. The timed and polled waits read the
 * innermost step in progress to learn which routine is suspending, then file its frame in that
 * runner's routine-phase list. Awaiting another routine, or finishing a body, passes control from
 * frame to frame and tells the runner, which tracks the innermost one. The free functions act on
 * the current World's runner; without one, a start logs an error and the others do nothing.
 */
#include "engine/async/routine.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/async/frame_pool.h"
#include "engine/async/routine_runner.h"
#include "engine/base/log.h"
#include "engine/base/scene.h"

namespace engine {
namespace detail {

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineFrame::from_promise(*this));
}

void* RoutinePromise::operator new(std::size_t size) {
    return AllocateRoutineFrame(size);
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
    FreeRoutineFrame(frame, size);
}

void RoutinePromise::unhandled_exception() const noexcept {
    // Returning normally from here takes the coroutine on to its final suspension, so a routine
    // that throws ends by the same path as one that returns.
    Log::Exception(std::current_exception());
}

// FrameEnded destroys the finished frame and its promise, so nothing here may use `h` after that
// call. The no-op handle gives control back to whoever resumed the routine.
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    // The outer routine goes on in the same step, unless the routine was stopped meanwhile.
    if (const RoutineFrame next = RoutineRunner::Running().FrameEnded(h)) return next;
    return std::noop_coroutine();
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (frame_) frame_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(
    detail::RoutineFrame parent) noexcept {
    child.promise().parent = parent;
    RoutineRunner::Running().NestedStarted(child);
    return child;  // the nested routine's first step runs now
}

bool RoutineHandle::IsRunning() const {
    return IsRoutineRunning(*this);
}

WaitForSeconds::WaitForSeconds(float seconds)
    : seconds_(seconds < 0.0f ? 0.0f : seconds),
      span_us_(static_cast<int64_t>(std::llround(static_cast<double>(seconds_) * 1e6))) {}

void WaitForSeconds::Awaiter::await_suspend(detail::RoutineFrame h) const noexcept {
    const detail::RoutineStep& step = *detail::RoutineStep::current;
    const int64_t now = step.waits->time.time_us;
    // Tested by subtraction because `now + span_us` could overflow; a wait too long to represent
    // is due at the maximum instead. At now = 2,000,000, a wait of 0.25 s has a span of 250,000
    // and is due at 2,250,000.
    const int64_t due = span_us > std::numeric_limits<int64_t>::max() - now
                            ? std::numeric_limits<int64_t>::max()
                            : now + span_us;
    step.File(step.waits->routine_phase, h, detail::RoutineWaitKind::Seconds, due);
}

void DoneWait::await_suspend(detail::RoutineFrame h) {
    const detail::RoutineStep& step = *detail::RoutineStep::current;
    RoutineRunner::Running().SetPoll(std::move(done));
    step.File(step.waits->routine_phase, h, detail::RoutineWaitKind::Poll, 0);
}

DoneWait WaitUntilDone(std::shared_ptr<AsyncOperation> operation) {
    return {[operation = std::move(operation)] { return operation && operation->isDone(); }};
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    RoutineRunner* runner = RoutineRunner::Current();
    if (!runner) {
        Log::Error("StartRoutine: no routine runner is installed; the routine was not started");
        return {};
    }
    return runner->Start(owner, std::move(routine));
}

void StopRoutine(const RoutineHandle& handle) {
    if (RoutineRunner* runner = RoutineRunner::Current()) runner->Stop(handle);
}

void StopAllRoutines(Component& owner) {
    if (RoutineRunner* runner = RoutineRunner::Current()) runner->StopAll(owner);
}

bool IsRoutineRunning(const RoutineHandle& handle) {
    RoutineRunner* runner = RoutineRunner::Current();
    return runner && runner->IsRunning(handle);
}

}  // namespace engine
