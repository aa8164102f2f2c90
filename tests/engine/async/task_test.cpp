// Task results, faults, completion sources, the unobserved-exception hook and teardown.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/task.h"
#include "engine/async/task_scheduler.h"
#include "engine/async/task_waits.h"
#include "engine/base/world.h"
#include "tests/engine/async/async_fixture.h"

namespace {

using asynctest::Sentinel;
using asynctest::Stamp;
using asynctest::Trace;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how a task moves from its first step to success, fault or abandonment, and who learns of
// it. Small coroutines finish at once, after some frames, or by throwing; others await them and
// write what they receive to a shared trace. Faults that no one awaits or reads go to a
// replaceable hook, which the tests swap for one that collects messages, so it must be installed
// before the fault occurs. The last tests destroy or replace the world under pending tasks.
// Messages are taken by rethrowing the stored exception, which must not be null and must derive
// from std::exception.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

class TaskTest : public asynctest::AsyncTest {
protected:
    // Replaces the unobserved-exception hook with one that records messages.
    void CaptureUnobserved() {
        // The handler holds a pointer to this fixture, so it may be called only while the fixture
        // is alive.
        engine::Tasks::SetUnobservedExceptionHandler(
            [this](std::exception_ptr e) { unobserved.push_back(MessageOf(e)); });
    }
    // Dereferences the scheduler without a check, so call it only while a world that has one
    // exists.
    engine::TaskScheduler& scheduler() { return *engine::Tasks::Scheduler(); }
    std::vector<std::string> unobserved;
};

// The first push comes before any wait, so it runs inside the caller's call. The sum is ready in
// the task phase that ends the frame delay.
engine::Task<int> AddAfterFrames(int a, int b, int frames, std::shared_ptr<Trace> out) {
    out->push_back("started@" + Stamp());
    co_await engine::DelayFrame(frames);
    co_return a + b;
}

engine::Task<int> Immediate(int value) {
    co_return value;
}

engine::Task<int> FailAfterFrames(int frames, std::string message) {
    // With 0 frames the throw happens inside the call, yet the caller gets a faulted task and not
    // an exception. The co_await makes this a coroutine even when it is not reached; without it
    // the function would throw straight at its caller.
    if (frames > 0) co_await engine::DelayFrame(frames);
    throw std::runtime_error(message);
}

TEST_F(TaskTest, FirstStepRunsInsideTheCall) {
    auto task = AddAfterFrames(2, 3, 2, trace);
    EXPECT_THAT(*trace, ElementsAre("started@0:outside"));
    EXPECT_EQ(task.status(), engine::TaskStatus::Pending);
    Frames(2);
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), 5);
    // The handle is still held here, so the count follows unfinished tasks, not handles.
    EXPECT_EQ(scheduler().liveTaskCount(), 0u);
}

TEST_F(TaskTest, TaskWithoutAWaitHasCompletedWhenTheCallReturns) {
    auto task = Immediate(7);
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), 7);
    EXPECT_EQ(scheduler().liveTaskCount(), 0u);
}

engine::Task<void> AwaitAndRecord(engine::Task<int> inner, std::string label,
                                  std::shared_ptr<Trace> out) {
    try {
        // Awaiting a faulted task rethrows its exception here. As the handler below catches it,
        // this outer task ends as succeeded even when the inner one failed.
        const int value = co_await inner;
        out->push_back(label + " got " + std::to_string(value) + "@" + Stamp());
    } catch (const std::exception& e) {
        out->push_back(label + " caught '" + e.what() + "'@" + Stamp());
    }
}

TEST_F(TaskTest, AwaiterResumesTheMomentTheAwaitedTaskCompletes) {
    Frame();
    auto outer = AwaitAndRecord(AddAfterFrames(2, 3, 2, trace), "outer", trace);
    Frames(3);
    // Begun after frame 1, the two-frame delay ends in frame 3. The awaiter gets its value in that
    // same task phase, with no extra frame for the hand-over.
    EXPECT_THAT(*trace, ElementsAre("started@1:outside", "outer got 5@3:tasks"));
    EXPECT_TRUE(outer.IsSucceeded());
}

TEST_F(TaskTest, AwaitingACompletedTaskContinuesAtOnce) {
    auto outer = AwaitAndRecord(Immediate(4), "outer", trace);
    EXPECT_THAT(*trace, ElementsAre("outer got 4@0:outside"));
    EXPECT_TRUE(outer.IsSucceeded());
}

TEST_F(TaskTest, SeveralTasksMayAwaitOneTask) {
    auto shared = AddAfterFrames(1, 1, 1, trace);
    // Both awaiters hold copies of one handle and resume in the order in which they began to
    // await.
    auto a = AwaitAndRecord(shared, "a", trace);
    auto b = AwaitAndRecord(shared, "b", trace);
    Frame();
    EXPECT_THAT(*trace, ElementsAre("started@0:outside", "a got 2@1:tasks", "b got 2@1:tasks"));
}

TEST_F(TaskTest, FaultPropagatesToTheAwaiter) {
    CaptureUnobserved();
    auto outer = AwaitAndRecord(FailAfterFrames(1, "inner failed"), "outer", trace);
    Frame();
    EXPECT_THAT(*trace, ElementsAre("outer caught 'inner failed'@1:tasks"));
    EXPECT_TRUE(outer.IsSucceeded());
    EXPECT_THAT(unobserved, IsEmpty()) << "an awaited fault is observed";
}

engine::Task<int> PassThrough(engine::Task<int> inner) {
    // Nothing is caught here, so an inner fault becomes this task's own fault and passes to
    // whoever awaits it.
    co_return co_await inner;
}

TEST_F(TaskTest, UncaughtFaultTravelsUpTheChain) {
    CaptureUnobserved();
    auto outer = PassThrough(PassThrough(FailAfterFrames(1, "deep failure")));
    Frame();
    ASSERT_TRUE(outer.IsFaulted());
    EXPECT_EQ(MessageOf(outer.Exception()), "deep failure");
    EXPECT_THROW(outer.Result(), std::runtime_error);
    // Each inner fault was observed by the task awaiting it, and the outer one by the reads above,
    // so none is left for the hook.
    EXPECT_THAT(unobserved, IsEmpty());
}

TEST_F(TaskTest, MisuseOfAHandleThrowsLogicError) {
    engine::Task<int> empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_THROW(empty.status(), std::logic_error);
    engine::TaskCompletionSource<int> source;
    auto pending = source.task();
    EXPECT_THROW(pending.Result(), std::logic_error) << "not completed yet";
    // Blocking the main thread would also stop the frames and calls that could complete the task,
    // so Wait throws where it would otherwise hang.
    EXPECT_THROW(pending.Wait(), std::logic_error) << "waiting on the main thread never returns";
    source.SetResult(1);
}

// --- completion sources ------------------------------------------------------------------------

TEST_F(TaskTest, CompletionSourceResumesItsAwaiterInsideSetResult) {
    engine::TaskCompletionSource<int> source;
    auto outer = AwaitAndRecord(source.task(), "outer", trace);
    Frame();
    EXPECT_THAT(*trace, IsEmpty());
    // The awaiter runs before this call returns, which is why its stamp says outside and not
    // tasks. Code after a SetResult on the main thread must expect the awaiter's effects to have
    // happened.
    source.SetResult(42);
    EXPECT_THAT(*trace, ElementsAre("outer got 42@1:outside"));
}

TEST_F(TaskTest, CompletionSourceFaultReachesTheAwaiter) {
    engine::TaskCompletionSource<int> source;
    auto outer = AwaitAndRecord(source.task(), "outer", trace);
    source.SetException(std::make_exception_ptr(std::runtime_error("no connection")));
    EXPECT_THAT(*trace, ElementsAre("outer caught 'no connection'@0:outside"));
    EXPECT_TRUE(source.task().IsFaulted());
}

TEST_F(TaskTest, CompletionSourceCompletesOnlyOnce) {
    engine::TaskCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    // The Try forms report a second completion by returning false, and the plain forms throw. In
    // both cases the first value stays: the task still yields 1 after the attempts with 2 and 3.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("x"))),
                 std::logic_error);
    EXPECT_EQ(source.task().Result(), 1);

    engine::TaskCompletionSource<void> done;
    done.SetResult();
    EXPECT_TRUE(done.task().IsSucceeded());
    EXPECT_FALSE(done.TrySetResult());
}

TEST_F(TaskTest, ReadyMadeTasks) {
    EXPECT_TRUE(engine::Tasks::Completed().IsSucceeded());
    EXPECT_EQ(engine::Tasks::FromResult(std::string("ok")).Result(), "ok");
    auto failed =
        engine::Tasks::FromException<int>(std::make_exception_ptr(std::runtime_error("failed")));
    EXPECT_EQ(MessageOf(failed.Exception()), "failed");
}

// --- unobserved faults ---------------------------------------------------------------------------

engine::FireAndForget FailingFlow(int frames, std::string message) {
    // A caller gets no task to await or read, so the hook is the one place where this fault can
    // show up.
    if (frames > 0) co_await engine::DelayFrame(frames);
    throw std::runtime_error(message);
}

TEST_F(TaskTest, FireAndForgetFaultReachesTheHookTheMomentItHappens) {
    CaptureUnobserved();
    FailingFlow(0, "at once");
    EXPECT_THAT(unobserved, ElementsAre("at once"));
    // The delay ends in frame 2, so the hook must still be silent after the first of the two
    // frames.
    FailingFlow(2, "later");
    Frame();
    EXPECT_THAT(unobserved, ElementsAre("at once"));
    Frame();
    EXPECT_THAT(unobserved, ElementsAre("at once", "later"));
}

TEST_F(TaskTest, ForgottenTaskFaultReachesTheHook) {
    CaptureUnobserved();
    // A task that has already faulted is reported inside Forget. One that is still pending is
    // reported when it faults, here in frame 1.
    engine::Forget(FailAfterFrames(0, "already faulted"));
    EXPECT_THAT(unobserved, ElementsAre("already faulted"));
    engine::Forget(FailAfterFrames(1, "faults later"));
    EXPECT_EQ(unobserved.size(), 1u);
    Frame();
    EXPECT_THAT(unobserved, ElementsAre("already faulted", "faults later"));
}

TEST_F(TaskTest, DroppedFaultNobodyObservedReachesTheHook) {
    CaptureUnobserved();
    {
        // The hook stays silent while this handle lives, since someone could still read the fault.
        // Destroying the last handle at the end of the block reports it; in the next block,
        // reading the result first prevents that.
        auto task = FailAfterFrames(0, "dropped");
        EXPECT_THAT(unobserved, IsEmpty());
    }
    EXPECT_THAT(unobserved, ElementsAre("dropped"));
    {
        auto task = FailAfterFrames(0, "read");
        EXPECT_THROW(task.Result(), std::runtime_error);
    }
    EXPECT_THAT(unobserved, ElementsAre("dropped"));
}

TEST_F(TaskTest, DefaultHookWritesTheExceptionLogAtOnce) {
    FailingFlow(0, "boom");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "boom"));
}

TEST_F(TaskTest, ThrowingHookIsLogged) {
    engine::Tasks::SetUnobservedExceptionHandler(
        [](std::exception_ptr) { throw std::runtime_error("hook failed"); });
    // The hook's own exception must not escape into the code that started the flow; it goes to the
    // log instead.
    FailingFlow(0, "boom");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "hook failed"));
}

// --- lifetime ------------------------------------------------------------------------------------

engine::Task<void> WaitsForever(engine::Task<void> never, std::shared_ptr<bool> destroyed,
                                std::shared_ptr<Trace> out) {
    // Lives in the coroutine frame, so its flag turns true when the frame is destroyed, whether or
    // not the task ever resumed.
    Sentinel sentinel(destroyed);
    // 1,000,000 ms are 1000 s, or 50,000 frames of 0.02 s, so the three frames of the test do not
    // get past this wait.
    co_await engine::Delay(1000000);
    co_await never;
    out->push_back("resumed");
}

TEST_F(TaskTest, PendingTasksAreDestroyedWithTheWorldWithoutResuming) {
    engine::TaskCompletionSource<void> never;
    auto on_delay_destroyed = std::make_shared<bool>(false);
    auto on_source_destroyed = std::make_shared<bool>(false);
    auto on_delay = WaitsForever(never.task(), on_delay_destroyed, trace);
    auto on_source = WaitsForever(never.task(), on_source_destroyed, trace);
    Frames(3);
    // The two coroutines count as live; the task behind the completion source has no coroutine and
    // does not.
    EXPECT_EQ(scheduler().liveTaskCount(), 2u);
    DestroyWorld();
    EXPECT_TRUE(*on_delay_destroyed);
    EXPECT_TRUE(*on_source_destroyed);
    EXPECT_THAT(*trace, IsEmpty());
    EXPECT_EQ(on_delay.status(), engine::TaskStatus::Abandoned);
    // The handle outlives the world and can still be asked, but its result is now an error of its
    // own type.
    EXPECT_THROW(on_delay.Result(), engine::TaskAbandonedError);
    never.SetResult();  // the destroyed awaiters are no longer registered
    EXPECT_THAT(*trace, IsEmpty());
}

engine::Task<void> OutlivesScenes(std::shared_ptr<Trace> out) {
    co_await engine::DelayFrame(3);
    out->push_back("still running@" + Stamp());
}

TEST_F(TaskTest, TasksKeepRunningAcrossSceneChanges) {
    auto task = OutlivesScenes(trace);
    // Single mode replaces the scene that was loaded, so Main is gone while the task is still
    // waiting. The task completes in frame 3 all the same, because it is tied to the world and not
    // to a scene.
    world().LoadSceneAsync("Second", engine::LoadSceneMode::Single);
    Frames(3);
    ASSERT_NE(world().FindScene("Second"), nullptr);
    EXPECT_EQ(world().FindScene("Main"), nullptr);
    EXPECT_THAT(*trace, ElementsAre("still running@3:tasks"));
}

engine::Task<void> NeedsTheScheduler() {
    co_await engine::Yield();
}

TEST_F(TaskTest, WaitingWithoutASchedulerFaultsTheTask) {
    DestroyWorld();
    // A bare world has no task scheduler. The wait throws inside the coroutine, so the error ends
    // up in the task and does not reach the caller.
    world_ = std::make_unique<engine::World>();
    auto task = NeedsTheScheduler();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THAT(MessageOf(task.Exception()), ::testing::HasSubstr("no task scheduler"));
}

}  // namespace
