// Main-thread identity, worker hand-offs and the locked queues. Worker results are awaited by
// stepping frames in a bounded loop, never by timing.
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/main_thread.h"
#include "engine/async/main_thread_queue.h"
#include "engine/async/task.h"
#include "engine/async/task_scheduler.h"
#include "engine/async/task_waits.h"
#include "engine/async/worker_pool.h"
#include "engine/base/world.h"
#include "tests/engine/async/async_fixture.h"

namespace {

using asynctest::Sentinel;
using asynctest::Stamp;
using asynctest::Trace;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Spins (sleeping) until `done` holds; bounded so a fault fails the test instead of hanging.
template <class Done>
bool SpinUntil(Done done) {
    // Gives up after 5000 sleeps of at least 1 ms each, so about five seconds at the least.
    for (int i = 0; i < 5000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Evaluated once more, so a condition that came true during the last sleep still counts.
    // `done` must therefore bear being called repeatedly.
    return done();
}

class ThreadTest : public asynctest::AsyncTest {
protected:
    template <class Done>
    bool FramesUntil(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            Frame();
            // Sleeps only while the condition is still false, which gives the workers time to run
            // between frames.
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    engine::TaskScheduler& scheduler() { return *engine::Tasks::Scheduler(); }
};

TEST_F(ThreadTest, MainThreadIsTheWorldsThread) {
    EXPECT_TRUE(engine::IsMainThread());
    // Starts as true, so the false expected below can only come from the thread. The join makes
    // its write visible before the read.
    bool on_main = true;
    std::thread([&] { on_main = engine::IsMainThread(); }).join();
    EXPECT_FALSE(on_main);
}

engine::Task<int> ComputeOnWorker(std::shared_ptr<Trace> out) {
    // The worker returns what it saw instead of recording it, because the trace has no lock and is
    // touched on the main thread only.
    auto work = [] { return std::make_pair(engine::IsMainThread(), 6 * 7); };
    auto [worker_was_main, value] = co_await engine::RunOnWorker(work);
    // Records the phase without the frame number, as the frame in which the result arrives depends
    // on how fast the worker is.
    out->push_back(std::string(worker_was_main ? "ran on main" : "ran on a worker") + ", back " +
                   (engine::IsMainThread() ? "on main" : "off main") + "@" +
                   asynctest::CurrentPhase());
    co_return value;
}

TEST_F(ThreadTest, RunOnWorkerResultComesBackToTheMainThreadInTheTaskPhase) {
    auto task = ComputeOnWorker(trace);
    // However quickly the worker finishes, its result is only delivered by a later frame.
    EXPECT_FALSE(task.IsCompleted()) << "never completes inside the call";
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result(), 42);
    EXPECT_THAT(*trace, ElementsAre("ran on a worker, back on main@tasks"));
}

engine::Task<void> WorkerThrows(std::shared_ptr<Trace> out) {
    // The explicit return type is needed, since a lambda that only throws would be deduced to
    // return void.
    auto work = []() -> int { throw std::runtime_error("worker failed"); };
    try {
        co_await engine::RunOnWorker(work);
    } catch (const std::exception& e) {
        out->push_back(std::string("caught ") + e.what() +
                       (engine::IsMainThread() ? " on main" : ""));
    }
}

TEST_F(ThreadTest, RunOnWorkerExceptionIsRethrownToTheTask) {
    auto task = WorkerThrows(trace);
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_THAT(*trace, ElementsAre("caught worker failed on main"));
}

engine::Task<void> HopToPoolAndBack(std::shared_ptr<Trace> out) {
    // Already on the main thread, so this goes on without suspending and the entry is stamped
    // "0:outside".
    co_await engine::SwitchToMainThread();
    out->push_back("on main at once@" + Stamp());
    co_await engine::SwitchToThreadPool();
    // Kept in the coroutine frame and written to the trace only after the switch back.
    const bool on_main = engine::IsMainThread();  // a worker: no engine object here
    co_await engine::SwitchToMainThread();
    out->push_back(std::string(on_main ? "pool was main" : "pool was a worker") + ", back@" +
                   asynctest::CurrentPhase() + (engine::IsMainThread() ? " on main" : ""));
}

TEST_F(ThreadTest, SwitchToThePoolAndBackToTheMainThread) {
    auto task = HopToPoolAndBack(trace);
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_THAT(*trace,
                ElementsAre("on main at once@0:outside", "pool was a worker, back@tasks on main"));
}

engine::Task<int> EndsOnAWorker() {
    co_await engine::SwitchToThreadPool();
    co_return 5;
}

engine::Task<void> AwaitsWorkerEnding(std::shared_ptr<Trace> out) {
    const int value = co_await EndsOnAWorker();
    out->push_back("got " + std::to_string(value) + "@" + asynctest::CurrentPhase() +
                   (engine::IsMainThread() ? " on main" : " off main"));
}

// The inner task reaches its co_return on a worker, yet the task awaiting it must go on in the
// main thread's task phase.
TEST_F(ThreadTest, TaskEndingOnAWorkerCompletesOnTheMainThread) {
    auto task = AwaitsWorkerEnding(trace);
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_THAT(*trace, ElementsAre("got 5@tasks on main"));
}

engine::Task<void> FrameWaitFromAWorker(std::shared_ptr<Trace> out) {
    co_await engine::SwitchToThreadPool();
    // Awaited off the main thread, where no frame loop runs; the wait must still be counted in
    // frames and end on the main thread.
    co_await engine::DelayFrame(2);
    out->push_back(std::string(engine::IsMainThread() ? "on main" : "off main") + "@" +
                   asynctest::CurrentPhase());
}

TEST_F(ThreadTest, FrameLoopWaitAwaitedOnAWorkerResumesOnTheMainThread) {
    auto task = FrameWaitFromAWorker(trace);
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_THAT(*trace, ElementsAre("on main@tasks"));
}

engine::Task<void> AwaitSource(engine::Task<int> source, std::shared_ptr<Trace> out) {
    const int value = co_await source;
    out->push_back("got " + std::to_string(value) + "@" + Stamp() +
                   (engine::IsMainThread() ? " on main" : " off main"));
}

TEST_F(ThreadTest, CompletionFromAnotherThreadResumesAtTheNextTaskPhase) {
    engine::TaskCompletionSource<int> source;
    auto task = AwaitSource(source.task(), trace);
    Frame();
    // The thread works on a copy of the source, which shares its state with the original, as the
    // IsCompleted check below relies on. The join ensures that completion has happened before
    // anything is checked.
    std::thread([source]() mutable { source.SetResult(9); }).join();
    EXPECT_THAT(*trace, IsEmpty()) << "not resumed on the completing thread";
    // The state changes at once, while the awaiting task stays suspended until frame 2's task
    // phase.
    EXPECT_TRUE(source.task().IsCompleted());
    Frame();
    EXPECT_THAT(*trace, ElementsAre("got 9@2:tasks on main"));
}

TEST_F(ThreadTest, OtherThreadsMayBlockOnATask) {
    engine::TaskCompletionSource<std::string> source;
    auto task = source.task();
    std::string seen;
    // The thread may reach Wait() before or after SetResult, and both orders must work. Joining it
    // makes `seen` readable here.
    std::thread waiter([&] {
        task.Wait();
        seen = task.Result();
    });
    source.SetResult("ready");
    waiter.join();
    EXPECT_EQ(seen, "ready");
}

engine::Task<void> WorkerResultNeverCollected(std::shared_ptr<bool> destroyed,
                                              std::shared_ptr<Trace> out) {
    Sentinel sentinel(destroyed);
    auto work = [] { return 1; };
    co_await engine::RunOnWorker(work);
    out->push_back("resumed");
}

TEST_F(ThreadTest, TeardownDropsAWorkerResultNotYetCollected) {
    auto destroyed = std::make_shared<bool>(false);
    auto task = WorkerResultNeverCollected(destroyed, trace);
    // Spins without stepping frames, because a frame would collect the result. A queue size of 1
    // means that it has arrived and is still waiting.
    ASSERT_TRUE(SpinUntil([&] { return scheduler().queue()->size() == 1; }));
    DestroyWorld();
    EXPECT_TRUE(*destroyed);
    EXPECT_THAT(*trace, IsEmpty());
    // The handle outlives the world, so the status can still be read and tells a dropped task from
    // a finished one.
    EXPECT_EQ(task.status(), engine::TaskStatus::Abandoned);
}

// --- the building blocks -------------------------------------------------------------------------

TEST_F(ThreadTest, QueueDrainRunsWhatWasQueuedWhenItStarted) {
    engine::MainThreadQueue queue;
    std::vector<int> ran;
    queue.Post([&] {
        ran.push_back(1);
        queue.Post([&] { ran.push_back(3); });  // waits for the next drain
    });
    queue.Post([&] { throw std::runtime_error("action failed"); });
    queue.Post([&] { ran.push_back(2); });
    // Counts the throwing action too, which is logged and does not keep the next one from running.
    // The action posted during the drain is left for the second call.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_THAT(ran, ElementsAre(1, 2));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "action failed"));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

// Covers both sides of Close(): the action queued before it is discarded without running, and a
// later Post reports false.
TEST_F(ThreadTest, ClosedQueueDropsAndRefuses) {
    engine::MainThreadQueue queue;
    int ran = 0;
    queue.Post([&] { ++ran; });
    queue.Close();
    EXPECT_FALSE(queue.Post([&] { ++ran; }));
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(ran, 0);
}

TEST_F(ThreadTest, PostsFromManyThreadsKeepEachThreadsOrder) {
    engine::MainThreadQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPosts = 250;
    // Sized up front so that the lists stay in place. Only drained actions write to them, and
    // these run on this thread, so no lock is needed.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i)
                queue.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    size_t total = 0;
    // Drains while the threads are still posting, so that Post and Drain really overlap; the bound
    // keeps a lost post from looping forever.
    for (int i = 0; i < 100000 && total < kThreads * kPosts; ++i)
        total += queue.Drain();
    for (auto& p : posters)
        p.join();
    // After the joins no further post can come, so this collects whatever is left of the 4 * 250
    // actions.
    total += queue.Drain();
    EXPECT_EQ(total, static_cast<size_t>(kThreads * kPosts));
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<size_t>(kPosts));
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }
}

TEST_F(ThreadTest, PoolShutdownFinishesTheRunningJobAndDropsQueuedOnes) {
    // A single worker, so the second job has to queue behind the first.
    engine::WorkerPool pool(1);
    EXPECT_EQ(pool.startedThreads(), 0u) << "threads start on first use";
    std::atomic<bool> started{false}, gate{false}, queued_ran{false};
    ASSERT_TRUE(pool.Submit([&] {
        started = true;
        while (!gate)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    // The first job must be running before the shutdown, or it could be dropped as a queued one.
    ASSERT_TRUE(SpinUntil([&] { return started.load(); }));
    ASSERT_TRUE(pool.Submit([&] { queued_ran = true; }));
    // Shutdown waits for the running job, which ends only once the gate opens below. Called on
    // this thread, it would never return.
    std::thread stopper([&] { pool.Shutdown(); });
    // A refused Submit is the sign that shutdown has begun; empty jobs accepted before that have
    // no effect.
    ASSERT_TRUE(SpinUntil([&] { return !pool.Submit([] {}); })) << "shutdown has begun";
    gate = true;
    stopper.join();
    EXPECT_FALSE(queued_ran);
}

TEST_F(ThreadTest, PoolJobExceptionIsLogged) {
    engine::WorkerPool pool(2);
    std::atomic<bool> after{false};
    pool.Submit([] { throw std::runtime_error("job failed"); });
    pool.Submit([&] { after = true; });
    // With two workers the jobs may finish in either order, so both the later job and the log
    // entry are awaited.
    ASSERT_TRUE(SpinUntil(
        [&] { return after.load() && log().Contains(engine::LogLevel::Exception, "job failed"); }));
    EXPECT_GE(engine::WorkerPool::DefaultThreadCount(), 2);
    EXPECT_LE(engine::WorkerPool::DefaultThreadCount(), 4);
}

engine::Task<int> PlusOne(engine::Task<int> from) {
    // co_await binds tighter than +, so 1 is added to the awaited value.
    co_return co_await from + 1;
}

// With no World there is no scheduler: a task completed from another thread ends on that
// thread, and its frame is handed back there while this thread starts and ends more tasks.
TEST(TaskWithoutSchedulerTest, EndsOnTheThreadThatCompletesIt) {
    ASSERT_FALSE(engine::World::HasCurrent());
    constexpr int kTasks = 300;
    std::vector<engine::TaskCompletionSource<int>> sources(kTasks);
    std::vector<engine::Task<int>> waiting;
    for (auto& source : sources)
        waiting.push_back(PlusOne(source.task()));
    // Completes the 300 parked tasks while this thread creates and ends others, so that coroutine
    // frames are allocated and freed on both threads at once.
    std::thread completer([&] {
        for (auto& source : sources)
            source.SetResult(1);
    });
    int ended_here = 0;
    for (int i = 0; i < kTasks; ++i)
        ended_here += PlusOne(engine::Tasks::FromResult(i)).Result() - i;
    completer.join();
    EXPECT_EQ(ended_here, kTasks);
    for (const auto& task : waiting)
        EXPECT_EQ(task.Result(), 2);
}

#ifndef NDEBUG
TEST(MainThreadAssertDeathTest, AbortsOffTheMainThread) {
    // The threadsafe style runs the test binary afresh in the child process instead of going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Makes this thread the main one, so the thread started below is certain to be a different one
    // and trips the assertion.
    engine::SetMainThread();
    EXPECT_DEATH(std::thread([] { RW_ASSERT_MAIN_THREAD(); }).join(), "main-thread-only");
}
#endif

}  // namespace
