/*
 * Carries a task's outcome from its coroutine to whoever holds or awaits it. The promise links its
 * frame to the scheduler in Attach and gives the shared state up in Detach, so the state outlives
 * the frame. A state leaves Pending at most once, under its mutex, and hooks and waiters run only
 * after that mutex is released.
 */
#include "engine/async/task.h"

#include <algorithm>
#include <utility>

#include "engine/async/frame_pool.h"
#include "engine/async/main_thread_queue.h"
#include "engine/async/task_scheduler.h"
#include "engine/base/world.h"

namespace engine {
namespace detail {

TaskStateBase::~TaskStateBase() {
    // A fault nobody awaited, read or forgot would otherwise vanish.
    if (status_ == TaskStatus::Faulted && !observed_) Tasks::ReportUnobservedException(error_);
}

TaskStatus TaskStateBase::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// The pending test and the push share one lock, so a completion cannot slip between them: either
// Settle finds the waiter, or false lets the awaiting coroutine go on without suspending.
bool TaskStateBase::AddWaiter(Waiter& waiter) {
    std::lock_guard lock(mutex_);
    if (status_ != TaskStatus::Pending) return false;
    waiters_.push_back(&waiter);
    return true;
}

// Does nothing when Settle or Abandon has already emptied the list.
void TaskStateBase::RemoveWaiter(Waiter& waiter) {
    std::lock_guard lock(mutex_);
    waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), &waiter), waiters_.end());
}

void TaskStateBase::Wait() const {
    std::unique_lock lock(mutex_);
    if (status_ != TaskStatus::Pending) return;
    // Comes after the pending test, so the main thread may still call this on a completed task.
    if (IsMainThread())
        throw std::logic_error("Task::Wait on the main thread would never return: await it");
    done_.wait(lock, [this] { return status_ != TaskStatus::Pending; });
}

std::exception_ptr TaskStateBase::exception() const {
    std::lock_guard lock(mutex_);
    observed_ = true;
    return status_ == TaskStatus::Faulted ? error_ : nullptr;
}

void TaskStateBase::Forget() {
    // Copied out so that the hook runs unlocked; a hook reading this same task would otherwise
    // block on the mutex.
    std::exception_ptr report;
    {
        std::lock_guard lock(mutex_);
        forgotten_ = true;
        if (status_ == TaskStatus::Faulted && !observed_) {
            // Keeps the destructor from reporting the same fault again.
            observed_ = true;
            report = error_;
        }
    }
    if (report) Tasks::ReportUnobservedException(report);
}

bool TaskStateBase::TryFault(std::exception_ptr error) {
    std::unique_lock lock(mutex_);
    if (status_ != TaskStatus::Pending) return false;
    Settle(lock, TaskStatus::Faulted, std::move(error));
    return true;
}

void TaskStateBase::Abandon() {
    {
        std::lock_guard lock(mutex_);
        if (status_ != TaskStatus::Pending) return;
        status_ = TaskStatus::Abandoned;
        waiters_.clear();  // their frames are being torn down too; never resume them
    }
    done_.notify_all();
}

void TaskStateBase::ThrowUnlessSucceeded() const {
    std::exception_ptr error;
    {
        std::lock_guard lock(mutex_);
        switch (status_) {
            case TaskStatus::Succeeded: return;
            case TaskStatus::Pending: throw std::logic_error("the task has not completed yet");
            case TaskStatus::Abandoned: throw TaskAbandonedError();
            case TaskStatus::Faulted:
                observed_ = true;
                error = error_;
                break;
        }
    }
    std::rethrow_exception(error);
}

void TaskStateBase::Settle(std::unique_lock<std::mutex>& lock, TaskStatus status,
                           std::exception_ptr error) {
    status_ = status;
    error_ = error;
    // Waiters live in the awaiting frames, which may die once resumed, so the handles are copied
    // first. With waiters A and B, resuming A can destroy A's Waiter while B's handle stays valid
    // here.
    std::vector<std::coroutine_handle<>> handles;
    handles.reserve(waiters_.size());
    for (Waiter* waiter : waiters_)
        handles.push_back(waiter->handle);
    waiters_.clear();
    // Read under the lock that Forget takes: a Forget that came earlier is reported here, a later
    // one sees Faulted and reports it itself.
    const bool report = status == TaskStatus::Faulted && forgotten_;
    if (report) observed_ = true;
    // A resumed waiter locks this mutex again to read the outcome.
    lock.unlock();
    done_.notify_all();
    if (report) Tasks::ReportUnobservedException(error);
    if (handles.empty()) return;
    if (!IsMainThread() && queue_) {
        for (auto h : handles)
            queue_->Post([h] { h.resume(); });
    } else {
        for (auto h : handles)
            h.resume();
    }
}

bool TaskState<void>::TrySucceed() {
    std::unique_lock lock(mutex_);
    if (!IsPendingLocked()) return false;
    Settle(lock, TaskStatus::Succeeded, nullptr);
    return true;
}

TaskPromiseBase::TaskPromiseBase() {
    RW_ASSERT_MAIN_THREAD();
    // With no World the scheduler stays null; linking and unlinking are then skipped and queue()
    // gives null.
    if (IsMainThread() && World::HasCurrent()) scheduler_ = TaskScheduler::Current();
}

TaskPromiseBase::~TaskPromiseBase() {
    // Detach has moved the state out on a normal end, so only a frame destroyed early goes on to
    // abandon its task.
    if (!state_) return;
    Unregister();
    state_->Abandon();
}

void TaskPromiseBase::Attach(std::shared_ptr<TaskStateBase> state, std::coroutine_handle<> frame) {
    state_ = std::move(state);
    state_->frame_ = frame;
    if (scheduler_) scheduler_->Link(*state_);
}

std::shared_ptr<TaskStateBase> TaskPromiseBase::Detach(std::exception_ptr& error) noexcept {
    if (!state_) return nullptr;
    Unregister();
    error = std::exchange(state_->pending_error_, nullptr);
    return std::move(state_);
}

void TaskPromiseBase::Unregister() noexcept {
    if (scheduler_) scheduler_->Unlink(*state_);  // a frame already out of the list stays out
    state_->frame_ = {};
}

void* TaskPromiseBase::operator new(std::size_t size) {
    return AllocateTaskFrame(size);
}

void TaskPromiseBase::operator delete(void* frame, std::size_t size) noexcept {
    FreeTaskFrame(frame, size);
}

std::shared_ptr<MainThreadQueue> TaskPromiseBase::queue() const {
    return scheduler_ ? scheduler_->queue() : nullptr;
}

bool TaskPromiseBase::PostFinish(void (*finish)(std::coroutine_handle<>),
                                 std::coroutine_handle<> frame) {
    if (!scheduler_) return false;
    scheduler_->queue()->Post([finish, frame] { finish(frame); });
    // Touches no member: once posted, the main thread may already have destroyed the frame holding
    // this promise.
    return true;
}

std::shared_ptr<MainThreadQueue> CurrentSchedulerQueue() {
    if (!IsMainThread()) return nullptr;
    TaskScheduler* scheduler = TaskScheduler::Current();
    return scheduler ? scheduler->queue() : nullptr;
}

}  // namespace detail
}  // namespace engine
