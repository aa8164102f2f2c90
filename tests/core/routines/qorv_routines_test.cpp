#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/routines/qorv_routines.h"
#include "engine/math/random.h"
#include "tests/support/engine_fixture.h"

using ::testing::ElementsAre;

namespace {

using namespace Qorv::QorvCore::Scripts::QorvAsync;

class RoutinesTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
        QorvRoutines::InstantiateSingleton(true);
        QorvRoutineQueue::InstantiateSingleton(true);
    }
    std::vector<std::string> trace;
};

engine::Routine Step(std::vector<std::string>* trace, std::string name, int frames) {
    trace->push_back(name + ".start");
    for (int i = 0; i < frames; ++i)
        co_await engine::NextFrame();
    trace->push_back(name + ".end");
}

TEST_F(RoutinesTest, QueueRunsRoutinesStrictlyOneAfterAnother) {
    QorvRoutine::AddRoutineToQueue(Step(&trace, "a", 2));
    QorvRoutine::AddRoutineToQueue(Step(&trace, "b", 1));
    Frames(6);
    EXPECT_THAT(trace, ElementsAre("a.start", "a.end", "b.start", "b.end"));
}

// The engine's quit call reaching the queue (OnAppQuit is public on the component base): the
// routine that runs finishes, the loop then ends for good, and what is still queued never runs.
void QuitCall(engine::Component& component) {
    component.OnAppQuit();
}

TEST_F(RoutinesTest, QueueLoopEndsAtTheQuitCallAndLeavesQueuedRoutinesUnrun) {
    QorvRoutine::AddRoutineToQueue(Step(&trace, "a", 2));
    QorvRoutine::AddRoutineToQueue(Step(&trace, "b", 1));
    Frame();
    ASSERT_THAT(trace, ElementsAre("a.start"));
    QorvRoutineQueue* queue = QorvRoutineQueue::Instance();
    QuitCall(*queue);
    EXPECT_FALSE(QorvRoutineQueue::HasInstance());
    Frames(6);
    EXPECT_THAT(trace, ElementsAre("a.start", "a.end")) << "b stays queued";

    // An activation clears the quitting flag, but nothing restarts the loop.
    queue->SetEnabled(false);
    queue->SetEnabled(true);
    ASSERT_EQ(QorvRoutineQueue::Instance(), queue);
    QorvRoutine::AddRoutineToQueue(Step(&trace, "c", 0));
    Frames(3);
    EXPECT_THAT(trace, ElementsAre("a.start", "a.end"));
}

// While the runner's and the queue's types are quitting their lookups give none; the facade then
// does nothing and hands out empty handles.
TEST_F(RoutinesTest, FacadeDoesNothingWhileTheServicesAreQuitting) {
    QuitCall(*QorvRoutines::Instance());
    QuitCall(*QorvRoutineQueue::Instance());
    log().Clear();
    int calls = 0;
    EXPECT_TRUE(QorvRoutine::Start(Step(&trace, "a", 1)).empty());
    EXPECT_TRUE(QorvRoutine::RunAtEndOfFrame([&] { ++calls; }).empty());
    EXPECT_TRUE(QorvRoutine::RunAfterPhysicsStep([&] { ++calls; }).empty());
    EXPECT_TRUE(QorvRoutine::RunAfterSeconds(0.0f, [&] { ++calls; }).empty());
    EXPECT_TRUE(QorvRoutine::RunAfterRandomSeconds(0.0f, 0.1f, [&] { ++calls; }).empty());
    QorvRoutine::Stop(engine::RoutineHandle{});
    QorvRoutine::AddRoutineToQueue(Step(&trace, "b", 0));
    Frames(3, 0.1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(
        log().Contains(engine::LogLevel::Warning,
                       "Приложение закрывается!Qorv.QorvCore.Scripts.QorvAsync.QorvRoutines"));
}

struct WaitCase {
    const char* name;
    std::function<engine::RoutineHandle(std::function<void()>)> start;
    int frames_before_action;  // frames of 20 ms stepped before the action has run
};

class WaitTable : public RoutinesTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTable, ActionRunsOnceAfterTheWait) {
    int calls = 0;
    GetParam().start([&] { ++calls; });
    for (int f = 0; f < GetParam().frames_before_action - 1; ++f) {
        Frame(0.02);
        EXPECT_EQ(calls, 0) << "frame " << f + 1;
    }
    Frame(0.02);
    EXPECT_EQ(calls, 1);
    Frames(5, 0.02);
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Routine, WaitTable,
    ::testing::Values(
        WaitCase{"EndOfFrame", [](auto a) { return QorvRoutine::RunAtEndOfFrame(a); }, 1},
        WaitCase{"PhysicsStep", [](auto a) { return QorvRoutine::RunAfterPhysicsStep(a); }, 1},
        WaitCase{"Seconds", [](auto a) { return QorvRoutine::RunAfterSeconds(0.1f, a); }, 5},
        WaitCase{"RandomEqualBounds",
                 [](auto a) { return QorvRoutine::RunAfterRandomSeconds(0.1f, 0.1f, a); }, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutinesTest, StoppedBeforeTheWaitTheActionNeverRuns) {
    int calls = 0;
    auto handle = QorvRoutine::RunAfterSeconds(0.05f, [&] { ++calls; });
    QorvRoutine::Stop(handle);
    QorvRoutine::Stop(handle);  // not running any more: nothing happens
    Frames(10, 0.02);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutinesTest, RunnerSurvivesSceneChangesUnderTheRoot) {
    world().SetBuildList({"Main", "Other"});
    world().RegisterSceneBuilder("Other", [](engine::Scene&) { return true; });
    int calls = 0;
    QorvRoutine::RunAfterSeconds(0.1f, [&] { ++calls; });
    world().LoadSceneAsync("Other", engine::LoadSceneMode::Single);
    Frames(10, 0.02);
    EXPECT_EQ(calls, 1);
}

}  // namespace
