#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "core/base/qorv_root_for_singletons.h"
#include "core/routines/qorv_main_thread_dispatcher.h"
#include "tests/support/engine_fixture.h"

using ::testing::ElementsAre;

namespace {

using namespace Qorv::QorvCore::Scripts::QorvAsync::Threads;

class DispatcherTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
        dispatcher = QorvMainThreadDispatcherPlayMode::Instance();
        Frame();  // started
    }
    QorvMainThreadDispatcherPlayMode* dispatcher = nullptr;
    std::vector<std::string> trace;
};

TEST_F(DispatcherTest, WorkerPostsRunInOrderInOneDrainOnTheMainThread) {
    std::vector<bool> on_main;
    std::thread worker([&] {
        for (const char* name : {"a", "b", "c"})
            VqMainThreadDispatcher::Enqueue([&, name] {
                trace.push_back(name);
                on_main.push_back(engine::IsMainThread());
            });
    });
    worker.join();
    EXPECT_TRUE(trace.empty());
    Frame();
    EXPECT_THAT(trace, ElementsAre("a", "b", "c"));
    EXPECT_THAT(on_main, ElementsAre(true, true, true));
}

TEST_F(DispatcherTest, PostFromInsideADrainRunsInTheSameDrain) {
    dispatcher->Enqueue([&] {
        trace.push_back("outer");
        dispatcher->Enqueue([&] { trace.push_back("inner"); });
    });
    Frame();
    EXPECT_THAT(trace, ElementsAre("outer", "inner"));
}

// A worker that posts while a drain runs (here: while a drained action waits for it) belongs to
// the next drain, so a busy worker cannot keep one frame's drain going; the main thread's own
// posts from inside the drain still run in it.
TEST_F(DispatcherTest, WorkerPostsDuringADrainWaitForTheNextDrain) {
    dispatcher->Enqueue([&] {
        trace.push_back("first");
        std::thread worker([&] {
            for (const char* name : {"w1", "w2"})
                VqMainThreadDispatcher::Enqueue([&, name] { trace.push_back(name); });
        });
        worker.join();
        dispatcher->Enqueue([&] { trace.push_back("inner"); });
    });
    dispatcher->Enqueue([&] { trace.push_back("second"); });
    Frame();
    EXPECT_THAT(trace, ElementsAre("first", "second", "inner"));
    EXPECT_EQ(QorvMainThreadDispatcherPlayMode::QueuedCount(), 2u);
    Frame();
    EXPECT_THAT(trace, ElementsAre("first", "second", "inner", "w1", "w2"));
}

// After a throw, what the drain had not run yet goes before what workers posted meanwhile.
TEST_F(DispatcherTest, EntriesLeftByAThrowRunBeforeLaterWorkerPosts) {
    dispatcher->Enqueue([&] {
        std::thread worker([&] { VqMainThreadDispatcher::Enqueue([&] { trace.push_back("w"); }); });
        worker.join();
        throw std::runtime_error("stop");
    });
    dispatcher->Enqueue([&] { trace.push_back("left"); });
    Frame();
    EXPECT_TRUE(trace.empty());
    Frame();
    EXPECT_THAT(trace, ElementsAre("left", "w"));
}

TEST_F(DispatcherTest, ThrowingActionDefersTheRestToTheNextFrame) {
    dispatcher->Enqueue([&] { trace.push_back("a"); });
    dispatcher->Enqueue([] { throw std::runtime_error("action failed"); });
    dispatcher->Enqueue(std::function<void()>{});  // none: skipped
    dispatcher->Enqueue([&] { trace.push_back("c"); });
    Frame();
    EXPECT_THAT(trace, ElementsAre("a"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "action failed"));
    Frame();
    EXPECT_THAT(trace, ElementsAre("a", "c"));
}

TEST_F(DispatcherTest, EnqueueAsyncCompletesAtTheNextDrain) {
    auto ok = dispatcher->EnqueueAsync([&] { trace.push_back("ran"); });
    auto bad = dispatcher->EnqueueAsync([] { throw std::runtime_error("async failed"); });
    dispatcher->Enqueue([&] { trace.push_back("after"); });
    EXPECT_FALSE(ok.IsCompleted());
    Frame();
    ASSERT_TRUE(ok.IsSucceeded());
    EXPECT_TRUE(ok.Result());
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_THAT(trace, ElementsAre("ran", "after")) << "a faulted task does not stop the drain";
}

engine::Routine Counting(std::vector<std::string>* trace) {
    trace->push_back("begin");
    co_await engine::NextFrame();
    trace->push_back("next");
}

TEST_F(DispatcherTest, PostedRoutineBeginsInTheDrainThenRunsOnTheDispatcher) {
    dispatcher->Enqueue(Counting(&trace));
    EXPECT_TRUE(trace.empty());
    Frame();
    EXPECT_THAT(trace, ElementsAre("begin"));
    Frame();
    EXPECT_THAT(trace, ElementsAre("begin", "next"));
}

}  // namespace
