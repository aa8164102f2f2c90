#include "engine/async/task_scheduler.h"

#include <mutex>

#include "engine/async/task_waits.h"
#include "engine/base/log.h"
#include "engine/base/world.h"

namespace engine {
namespace {

struct UnobservedHook {
    std::mutex mutex;
    Tasks::UnobservedExceptionHandler handler;
};

UnobservedHook& Hook() {
    static UnobservedHook hook;
    return hook;
}

}  // namespace

namespace detail {

void NoScheduler() {
    throw std::logic_error("no task scheduler is installed in this World");
}

TaskStep* TaskStep::current = nullptr;

void FileFrames(TaskScheduler* scheduler, std::coroutine_handle<> frame, int frames) {
    RequireScheduler(scheduler).RegisterFrames(frame, frames);
}

}  // namespace detail

TaskScheduler::TaskScheduler(World& world, int worker_threads)
    : world_(world),
      time_(world.time()),
      queue_(std::make_shared<MainThreadQueue>()),
      workers_(worker_threads) {}

TaskScheduler::~TaskScheduler() {
    closing_ = true;
    workers_.Shutdown();
    queue_->Close();
    waiting_.clear();
    processing_.clear();
    // Each frame leaves the list before it is destroyed; a destructor run by that may even start
    // another task, which joins the list and goes the same way.
    while (live_head_) {
        std::coroutine_handle<> frame = live_head_->frame_;
        Unlink(*live_head_);
        if (frame) frame.destroy();
    }
}

TaskScheduler* TaskScheduler::Current() {
    return World::HasCurrent() ? World::Current().FindModule<TaskScheduler>() : nullptr;
}

void TaskScheduler::OnTasks() {
    RW_ASSERT_MAIN_THREAD();
    queue_->Drain();
    if (waiting_.empty()) return;
    const TaskClock clock = Clock();
    processing_.swap(waiting_);  // waits registered from here on are for the next phase
    // Nothing files into `processing_` during the pass (waits go to `waiting_`): its extent
    // holds, and an entry is only ever written at or before the one being read.
    //
    // A task resumed here that waits for the next frame again only says so in `step`, and is
    // filed here, in registration order. While nothing has filed into `waiting_` this phase,
    // that order puts it after the entries kept for not being due and before everything filed
    // from now on, so it is kept in place. The entries kept that way stay together at the end
    // of the kept ones; an entry kept for not being due after them belongs before them, so they
    // move to the front of `waiting_` first, and from then on every such task is filed there.
    WaitEntry* const entries = processing_.data();
    const size_t count = processing_.size();
    size_t kept = 0;
    size_t stayed_from = count;  // where the entries kept in place begin; none yet
    const int64_t next_frame = clock.frame + 1;
    detail::TaskStep step;
    detail::TaskStep* const outer_step = detail::TaskStep::current;
    detail::TaskStep::current = &step;
    for (size_t i = 0; i < count; ++i) {
        if (i + 8 < count) __builtin_prefetch(entries[i + 8].target);
        // Field by field: a copy of the whole entry goes through the stack, and reading it back
        // from that copy stalls every resume.
        void* const target = entries[i].target;
        const int64_t due_frame = entries[i].due_frame;
        std::coroutine_handle<> frame;
        if (due_frame == kPolled) {
            auto* wait = static_cast<detail::TaskWait*>(target);
            if (wait->Due(clock)) frame = wait->handle;  // the wait lives in the frame
        } else if (clock.frame >= due_frame) {
            frame = std::coroutine_handle<>::from_address(target);
        }
        if (!frame) {
            if (stayed_from != count) [[unlikely]] {
                MoveToWaiting(entries + stayed_from, entries + kept);
                kept = stayed_from;
                stayed_from = count;
            }
            entries[kept++] = {target, due_frame};
            continue;
        }
        step.frame = frame.address();
        frame.resume();
        step.frame = nullptr;
        if (!step.next_frame) continue;
        step.next_frame = false;
        const WaitEntry again{frame.address(), next_frame};
        if (!waiting_.empty()) [[unlikely]] {
            waiting_.push_back(again);
            continue;
        }
        if (stayed_from == count) stayed_from = kept;
        entries[kept++] = again;
    }
    detail::TaskStep::current = outer_step;
    processing_.resize(kept);
    if (kept == 0) return;  // `waiting_` holds the waits begun meanwhile, in order
    processing_.insert(processing_.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
    waiting_.swap(processing_);
}

void TaskScheduler::MoveToWaiting(const WaitEntry* from, const WaitEntry* to) {
    waiting_.insert(waiting_.begin(), from, to);
}

void TaskScheduler::RegisterFromWorker(detail::TaskWait& wait) {
    detail::TaskWait* pending = &wait;
    queue_->Post([this, pending] { Begin(*pending); });
}

void TaskScheduler::RegisterFramesFromWorker(std::coroutine_handle<> frame, int frames) {
    queue_->Post([this, frame, frames] { BeginFrames(frame, frames); });
}

bool TaskScheduler::PostResume(std::coroutine_handle<> frame) {
    return queue_->Post([frame] { frame.resume(); });
}

void TaskScheduler::Link(detail::TaskStateBase& task) {
    task.live_prev_ = nullptr;
    task.live_next_ = live_head_;
    if (live_head_) live_head_->live_prev_ = &task;
    live_head_ = &task;
    task.live_ = true;
    ++live_count_;
}

void TaskScheduler::Unlink(detail::TaskStateBase& task) {
    if (!task.live_) return;
    if (task.live_prev_) {
        task.live_prev_->live_next_ = task.live_next_;
    } else {
        live_head_ = task.live_next_;
    }
    if (task.live_next_) task.live_next_->live_prev_ = task.live_prev_;
    task.live_prev_ = task.live_next_ = nullptr;
    task.live_ = false;
    --live_count_;
}

void Tasks::SetUnobservedExceptionHandler(UnobservedExceptionHandler handler) {
    std::lock_guard lock(Hook().mutex);
    Hook().handler = std::move(handler);
}

void Tasks::ReportUnobservedException(std::exception_ptr error) {
    // The handler is copied under the lock and called outside it, so it may itself replace the
    // hook without deadlocking.
    UnobservedExceptionHandler handler;
    {
        std::lock_guard lock(Hook().mutex);
        handler = Hook().handler;
    }
    if (!handler) {
        Log::Exception(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

Task<void> Tasks::Completed() {
    TaskCompletionSource<void> source;
    source.SetResult();
    return source.task();
}

}  // namespace engine
