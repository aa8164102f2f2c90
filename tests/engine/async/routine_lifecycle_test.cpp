// Starting, stopping, nesting and failing routines.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/routine.h"
#include "engine/async/routine_runner.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "tests/engine/async/async_fixture.h"

namespace {

using asynctest::Host;
using asynctest::Sentinel;
using asynctest::Stamp;
using asynctest::Trace;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records "<label>:<n>" once per frame, forever; its frame holds a sentinel.
engine::Routine Ticker(std::string label, std::shared_ptr<Trace> out,
                       std::shared_ptr<bool> destroyed) {
    // The loop has no exit, so the flag can turn true only when the suspended frame is destroyed
    // from outside. The sentinel is a local of the body and exists only once the first step has
    // run.
    Sentinel sentinel(destroyed);
    for (int n = 0;; ++n) {
        out->push_back(label + ":" + std::to_string(n));
        co_await engine::NextFrame();
    }
}

class RoutineLifecycleTest : public asynctest::AsyncTest {
protected:
    // Dereferences the current runner, so call it only while a world with the asynchronous modules
    // is alive.
    engine::RoutineRunner& runner() { return *engine::Routines::Runner(); }
    std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);
};

TEST_F(RoutineLifecycleTest, FirstStepRunsInsideTheStartCall) {
    auto* host = MakeHost();
    auto handle = engine::StartRoutine(*host, Ticker("t", trace, destroyed));
    EXPECT_THAT(*trace, ElementsAre("t:0"));
    EXPECT_TRUE(handle.IsRunning());
    Frame();
    // One step ran in the start call and one in the frame, so n equals the number of frames since
    // the start.
    EXPECT_THAT(*trace, ElementsAre("t:0", "t:1"));
}

engine::Routine NoWait(std::shared_ptr<Trace> out) {
    out->push_back("ran");
    co_return;
}

TEST_F(RoutineLifecycleTest, RoutineWithoutAWaitEndsInsideTheStartCall) {
    auto* host = MakeHost();
    auto handle = engine::StartRoutine(*host, NoWait(trace));
    EXPECT_THAT(*trace, ElementsAre("ran"));
    // An empty handle stands for a start that was refused. This one refers to a routine that did
    // run and has ended, so it is neither empty nor running.
    EXPECT_FALSE(handle.empty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runner().runningCount(), 0u);
    engine::StopRoutine(handle);  // stopping an ended routine does nothing
}

struct StopCase {
    const char* name;
    // Called between frames, after the start call and one frame have recorded t:0 and t:1.
    std::function<void(engine::Object* parent, Host* host)> act;
    // Steps run in all (two before the action); -1 when the routine keeps running.
    int steps;
};

class RoutineStopTable : public RoutineLifecycleTest,
                         public ::testing::WithParamInterface<StopCase> {};

// Three more frames follow the action. A routine that survives therefore records 2 + 3 = 5 steps,
// and one that ends at once stays at 2. The deferred destroy gives 3, because the routine phase of
// the next frame still finds the object alive.
TEST_P(RoutineStopTable, RoutineEndsOnlyWhenItsObjectLeavesOrItIsStopped) {
    auto* parent = engine::Object::Create("Parent");
    auto* host = MakeHost();
    // Links the two objects so that the cases acting on the parent reach the host through the
    // hierarchy.
    host->transform().SetParent(&parent->transform());
    engine::StartRoutine(*host, Ticker("t", trace, destroyed));
    Frame();
    GetParam().act(parent, host);
    Frames(3);
    if (GetParam().steps >= 0) {
        EXPECT_EQ(trace->size(), static_cast<size_t>(GetParam().steps));
        EXPECT_TRUE(*destroyed) << "the routine's frame is destroyed";
        EXPECT_EQ(runner().runningCount(), 0u);
    } else {
        EXPECT_THAT(*trace, ElementsAre("t:0", "t:1", "t:2", "t:3", "t:4"));
        EXPECT_FALSE(*destroyed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routines, RoutineStopTable,
    ::testing::Values(
        StopCase{"DeactivateObject",
                 [](engine::Object*, Host* h) { h->gameObject().SetActive(false); }, 2},
        StopCase{"DeactivateParent", [](engine::Object* p, Host*) { p->SetActive(false); }, 2},
        StopCase{"DeactivateAndReactivate",
                 [](engine::Object*, Host* h) {
                     // Deactivation ends the routine right here, so the reactivation on the next
                     // line has nothing to resume and the count stays at 2.
                     h->gameObject().SetActive(false);
                     h->gameObject().SetActive(true);
                 },
                 2},
        StopCase{"DisableComponentOnly", [](engine::Object*, Host* h) { h->SetEnabled(false); },
                 -1},
        StopCase{"DestroyComponent", [](engine::Object*, Host* h) { engine::DestroyImmediate(h); },
                 2},
        // The destroy phase comes after the routine phase: one more step runs.
        StopCase{"DestroyObjectDeferred",
                 [](engine::Object*, Host* h) { engine::Destroy(&h->gameObject()); }, 3},
        StopCase{"DestroyParent", [](engine::Object* p, Host*) { engine::DestroyImmediate(p); }, 2},
        StopCase{"StopAllRoutines", [](engine::Object*, Host* h) { engine::StopAllRoutines(*h); },
                 2},
        StopCase{"DestroyOtherComponentOfTheObject",
                 [](engine::Object*, Host* h) {
                     // Adds a second Host to the same object and destroys it at once. Routines
                     // belong to the component they were started on, so the first host's routine
                     // keeps running.
                     engine::DestroyImmediate(h->gameObject().AddComponent<asynctest::Host>());
                 },
                 -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineLifecycleTest, StopRoutineStopsOnlyThatRoutine) {
    auto* host = MakeHost();
    auto a = engine::StartRoutine(*host, Ticker("a", trace, destroyed));
    // The second ticker gets a flag of its own, so that the fixture's flag reports on the first
    // one alone.
    auto b = engine::StartRoutine(*host, Ticker("b", trace, std::make_shared<bool>(false)));
    engine::StopRoutine(a);
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    engine::StopRoutine(a);  // twice: nothing
    // A default handle refers to no routine, and stopping it must be harmless too.
    engine::StopRoutine(engine::RoutineHandle());
    Frame();
    EXPECT_THAT(*trace, ElementsAre("a:0", "b:0", "b:1"));
}

engine::Routine EndsAfterFrames(int frames, std::string label, std::shared_ptr<Trace> out) {
    // The end is recorded in the step after the last wait: a count of 2 ends in the second frame
    // after the start, a count of 0 inside the start call.
    for (int i = 0; i < frames; ++i)
        co_await engine::NextFrame();
    out->push_back(label + " ended");
}

// The routines of one object are kept in a list through their slots: ends and stops in any
// order must leave the rest reachable, so stopping them all still finds every one.
TEST_F(RoutineLifecycleTest, StopAllAfterEndsAndStopsInAnyOrderFindsTheRest) {
    auto* host = MakeHost();
    auto* other = host->gameObject().AddComponent<Host>();
    std::vector<engine::RoutineHandle> h;
    for (int frames : {5, 1, 5, 2, 5})
        h.push_back(engine::StartRoutine(*host, EndsAfterFrames(frames, "h", trace)));
    auto others = engine::StartRoutine(*other, EndsAfterFrames(5, "other", trace));
    // Removes an entry from the middle while its neighbours are alive. With h[1] ending in frame 1
    // and h[3] in frame 2, only h[0] and h[4] are left for the stop-all call, with a gap between
    // them.
    engine::StopRoutine(h[2]);
    Frames(2);  // h[1] and h[3] end
    EXPECT_EQ(std::count(trace->begin(), trace->end(), "h ended"), 2);
    engine::StopAllRoutines(*host);
    for (const auto& handle : h)
        EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(others.IsRunning()) << "another component's routine on the object";
    auto again = engine::StartRoutine(*host, EndsAfterFrames(5, "again", trace));
    // The two are the other component's routine and the one just started. The new start also shows
    // that the host accepts routines after a stop-all.
    EXPECT_EQ(runner().runningCount(), 2u);
    // Destroying the object ends the routines of both of its components, where the stop-all call
    // above reached those of one.
    engine::DestroyImmediate(&host->gameObject());
    EXPECT_FALSE(again.IsRunning());
    EXPECT_FALSE(others.IsRunning());
    EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(RoutineLifecycleTest, StartOnAnInactiveObjectIsRefused) {
    auto* host = MakeHost();
    host->gameObject().SetActive(false);
    auto handle = engine::StartRoutine(*host, Ticker("t", trace, destroyed));
    EXPECT_TRUE(handle.empty());
    EXPECT_THAT(*trace, IsEmpty());
    // The sentinel cannot report this case, since the body that would construct it did not run.
    // The coroutine's own copy of the pointer shows it instead: a count of 1 means that only the
    // fixture's copy is left.
    EXPECT_EQ(destroyed.use_count(), 1) << "the refused routine is destroyed unrun";
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "'Host' is inactive"));
}

TEST_F(RoutineLifecycleTest, StartWithoutARunnerLogsAnError) {
    DestroyWorld();
    // The new world gets no asynchronous modules, so objects and components work in it but no
    // runner is there to take a routine.
    world_ = std::make_unique<engine::World>();
    auto* host = engine::Object::Create("Bare")->AddComponent<Host>();
    auto handle = engine::StartRoutine(*host, Ticker("t", trace, destroyed));
    EXPECT_TRUE(handle.empty());
    EXPECT_EQ(destroyed.use_count(), 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no routine runner"));
}

engine::Routine StopsItself(std::shared_ptr<engine::RoutineHandle> self,
                            std::shared_ptr<Trace> out) {
    // The first step runs before StartRoutine has returned, when the shared handle is still empty.
    // Waiting one frame lets the caller store the real handle before it is read below.
    co_await engine::NextFrame();
    // The routine is executing at this moment, so its frame cannot be destroyed yet. The stop
    // takes effect when the next co_await suspends it.
    engine::StopRoutine(*self);
    out->push_back("after stop");  // the step goes on to its next suspension
    co_await engine::NextFrame();
    out->push_back("never");
}

TEST_F(RoutineLifecycleTest, RoutineStoppingItselfEndsAtItsNextSuspension) {
    auto* host = MakeHost();
    auto self = std::make_shared<engine::RoutineHandle>();
    *self = engine::StartRoutine(*host, StopsItself(self, trace));
    Frames(3);
    EXPECT_THAT(*trace, ElementsAre("after stop"));
    EXPECT_FALSE(self->IsRunning());
}

engine::Routine DestroysOwnObject(Host* host, std::shared_ptr<Trace> out,
                                  std::shared_ptr<bool> destroyed) {
    Sentinel sentinel(destroyed);
    co_await engine::NextFrame();
    // A Ref can be tested after the object is destroyed, while the raw host pointer must not be
    // used from then on.
    engine::Ref<Host> self(host);
    engine::DestroyImmediate(&host->gameObject());
    // Writing to the trace still works here because the pointer is a parameter held in the
    // coroutine frame, and that frame lives until the step suspends.
    out->push_back(self ? "alive" : "gone");
    co_await engine::NextFrame();
    out->push_back("never");
}

TEST_F(RoutineLifecycleTest, RoutineDestroyingItsOwnObjectEndsSafely) {
    auto* host = MakeHost();
    auto handle = engine::StartRoutine(*host, DestroysOwnObject(host, trace, destroyed));
    Frame();
    EXPECT_THAT(*trace, ElementsAre("gone"));
    // The frame went away within the same Frame call, once the step had reached its second wait.
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(handle.IsRunning());
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("gone"));
}

engine::Routine Throws(std::shared_ptr<Trace> out) {
    out->push_back("step 1");
    co_await engine::NextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineLifecycleTest, ThrowingRoutineIsLoggedAndEndsWhileOthersGoOn) {
    auto* host = MakeHost();
    auto failing = engine::StartRoutine(*host, Throws(trace));
    engine::StartRoutine(*host, Ticker("t", trace, destroyed));
    Frames(2);
    // The failing routine was started first and throws in frame 1. The ticker still takes its
    // steps in that frame and in the next.
    EXPECT_THAT(*trace, ElementsAre("step 1", "t:0", "t:1", "t:2"));
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(log().Texts(engine::LogLevel::Exception).size(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "routine failed"));
}

TEST_F(RoutineLifecycleTest, PollThatThrowsEndsTheRoutine) {
    auto* host = MakeHost();
    // The lambda captures nothing and takes the trace as a parameter. The closure is a temporary
    // that dies at the end of this statement, while parameters are copied into the coroutine frame
    // and stay valid across waits.
    auto handle = engine::StartRoutine(*host, [](std::shared_ptr<Trace> out) -> engine::Routine {
        // The exception comes from the wait condition and not from the routine's body, yet it has
        // to end the routine and be logged in the same way.
        co_await engine::WaitUntilDone([]() -> bool { throw std::runtime_error("poll failed"); });
        out->push_back("never");
    }(trace));
    Frames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(*trace, IsEmpty());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "poll failed"));
}

// --- nested routines ---------------------------------------------------------------------------

engine::Routine Inner(int waits, bool fail, std::shared_ptr<Trace> out,
                      std::shared_ptr<bool> destroyed) {
    Sentinel sentinel(destroyed);
    out->push_back("inner start@" + Stamp());
    for (int i = 0; i < waits; ++i)
        co_await engine::NextFrame();
    // Thrown after the waits, so with one wait the failure happens while the runner is resuming
    // the chain, not inside the start call. The sentinel is released on this path too.
    if (fail) throw std::runtime_error("inner failed");
    out->push_back("inner end@" + Stamp());
}

engine::Routine Outer(int inner_waits, bool inner_fails, std::shared_ptr<Trace> out,
                      std::shared_ptr<bool> inner_destroyed) {
    out->push_back("outer before");
    // The nested routine starts within the outer's current step. The outer is held here until it
    // ends, and goes on without losing a frame.
    co_await Inner(inner_waits, inner_fails, out, inner_destroyed);
    out->push_back("outer after@" + Stamp());
    co_await engine::NextFrame();
    out->push_back("outer end@" + Stamp());
}

TEST_F(RoutineLifecycleTest, NestedRoutineThatEndsAtOnceLetsTheOuterContinueAtOnce) {
    auto* host = MakeHost();
    engine::StartRoutine(*host, Outer(0, false, trace, destroyed));
    EXPECT_THAT(*trace, ElementsAre("outer before", "inner start@0:outside", "inner end@0:outside",
                                    "outer after@0:outside"));
    // The nested frame is already gone while the outer one is still alive, waiting at its
    // NextFrame.
    EXPECT_TRUE(*destroyed);
}

TEST_F(RoutineLifecycleTest, OuterResumesInTheSameStepAsTheNestedRoutineEnds) {
    auto* host = MakeHost();
    engine::StartRoutine(*host, Outer(2, false, trace, destroyed));
    Frames(3);
    // Two waits put the nested end in frame 2, and the outer continues under the same stamp. The
    // outer's own wait then moves its end to frame 3.
    EXPECT_THAT(*trace, ElementsAre("outer before", "inner start@0:outside", "inner end@2:routines",
                                    "outer after@2:routines", "outer end@3:routines"));
    EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(RoutineLifecycleTest, FailingNestedRoutineIsLoggedAndTheOuterGoesOn) {
    auto* host = MakeHost();
    engine::StartRoutine(*host, Outer(1, true, trace, destroyed));
    Frames(2);
    // There is no "inner end" entry because the throw in frame 1 skips it. The exception is logged
    // and not passed on to the outer, whose co_await returns normally in that same step.
    EXPECT_THAT(*trace, ElementsAre("outer before", "inner start@0:outside",
                                    "outer after@1:routines", "outer end@2:routines"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "inner failed"));
}

TEST_F(RoutineLifecycleTest, StoppingTheOuterRoutineDestroysTheNestedOne) {
    auto* host = MakeHost();
    auto handle = engine::StartRoutine(*host, Outer(5, false, trace, destroyed));
    Frame();
    engine::StopRoutine(handle);
    EXPECT_TRUE(*destroyed);
    // The nested routine had four waits left, so six frames would be enough for it to record its
    // end if it were still alive.
    Frames(6);
    EXPECT_THAT(*trace, ElementsAre("outer before", "inner start@0:outside"));
}

engine::Routine InnerDestroysObject(Host* host, std::shared_ptr<Trace> out) {
    co_await engine::NextFrame();
    // Destroys the owner of the whole chain from its innermost level. This step still runs to its
    // end, as the next entry shows, but the outer routine is not resumed afterwards.
    engine::DestroyImmediate(&host->gameObject());
    out->push_back("inner destroyed it");
}

engine::Routine OuterOfDestroyer(Host* host, std::shared_ptr<Trace> out,
                                 std::shared_ptr<bool> destroyed) {
    Sentinel sentinel(destroyed);
    co_await InnerDestroysObject(host, out);
    out->push_back("never");
}

TEST_F(RoutineLifecycleTest, NestedRoutineDestroyingTheObjectEndsTheOuterToo) {
    auto* host = MakeHost();
    engine::StartRoutine(*host, OuterOfDestroyer(host, trace, destroyed));
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("inner destroyed it"));
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(runner().runningCount(), 0u);
}

// Records when a routine's frame goes away.
struct Farewell {
    Farewell(std::string name, std::shared_ptr<Trace> out) : name(std::move(name)), out(out) {}
    Farewell(const Farewell&) = delete;
    // Appends to the trace instead of setting a flag, so that the order in which several frames
    // are destroyed can be compared with the other entries.
    ~Farewell() { out->push_back(name + " gone"); }
    std::string name;
    std::shared_ptr<Trace> out;
};

// `depth` routines each awaiting the next; the innermost waits `waits` frames.
engine::Routine Level(int depth, int waits, std::shared_ptr<Trace> out) {
    // Declared first so that it covers the whole body: "gone" follows the level's last entry on a
    // normal end and is still written when the frame is destroyed at a wait.
    Farewell farewell("level " + std::to_string(depth), out);
    if (depth > 1) {
        // The nested frame is destroyed before this level continues, so "level 1 gone" comes ahead
        // of "level 2 after".
        co_await Level(depth - 1, waits, out);
        out->push_back("level " + std::to_string(depth) + " after@" + Stamp());
        co_await engine::NextFrame();
    } else {
        for (int i = 0; i < waits; ++i)
            co_await engine::NextFrame();
    }
    out->push_back("level " + std::to_string(depth) + " end@" + Stamp());
}

TEST_F(RoutineLifecycleTest, DeeplyNestedRoutinesUnwindOneLevelPerEnd) {
    engine::StartRoutine(*MakeHost(), Level(3, 1, trace));
    Frames(3);
    // Level 1 waits one frame and ends in frame 1. Each outer level resumes in the step where the
    // level below it ends and then waits one frame of its own, which puts the ends of levels 1, 2
    // and 3 in frames 1, 2 and 3.
    EXPECT_THAT(*trace,
                ElementsAre("level 1 end@1:routines", "level 1 gone", "level 2 after@1:routines",
                            "level 2 end@2:routines", "level 2 gone", "level 3 after@2:routines",
                            "level 3 end@3:routines", "level 3 gone"));
    EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(RoutineLifecycleTest, StoppingANestedChainDestroysEveryFrameInnermostFirst) {
    auto* host = MakeHost();
    auto handle = engine::StartRoutine(*host, Level(3, 5, trace));
    Frame();
    engine::StopRoutine(handle);
    // One frame has passed and the innermost level still has four waits to go, so no level has
    // recorded an end. Stopping the outermost handle takes down the whole chain within the call.
    EXPECT_THAT(*trace, ElementsAre("level 1 gone", "level 2 gone", "level 3 gone"));
    EXPECT_FALSE(handle.IsRunning());
    // The slot is free again: a routine started now runs, and the stopped one stays stopped.
    auto next = engine::StartRoutine(*host, Level(2, 1, trace));
    Frames(3);
    // The second chain starts after frame 1, so its single wait ends in frame 2 and its outer
    // level in frame 3. The first three entries are left from the stopped chain, which adds
    // nothing more.
    EXPECT_THAT(*trace,
                ElementsAre("level 1 gone", "level 2 gone", "level 3 gone",
                            "level 1 end@2:routines", "level 1 gone", "level 2 after@2:routines",
                            "level 2 end@3:routines", "level 2 gone"));
    EXPECT_FALSE(next.IsRunning());
}

// Holds `N` numbers in its frame across waits and counts any that changed.
template <size_t N>
engine::Routine HoldsNumbers(int seed, int waits, std::shared_ptr<int> damaged) {
    // The array is used on both sides of a co_await, so it has to live in the coroutine frame, and
    // N sets how large that frame is.
    std::array<int, N> numbers;
    // Seeds differ between routines and N is at most 900, below the factor 7919, so no two
    // routines hold a common number. A frame handed to two of them at once would show up as a
    // mismatch.
    for (size_t i = 0; i < N; ++i)
        numbers[i] = seed * 7919 + static_cast<int>(i);
    for (int w = 0; w < waits; ++w) {
        co_await engine::NextFrame();
        for (size_t i = 0; i < N; ++i)
            if (numbers[i] != seed * 7919 + static_cast<int>(i)) ++*damaged;
    }
}

// Frames are kept and handed out again by size: routines of many frame sizes, the largest
// beyond what is kept, alive together and ending in a mixed order, each keep their own locals.
TEST_F(RoutineLifecycleTest, RoutinesOfManyFrameSizesKeepTheirLocals) {
    auto* host = MakeHost();
    auto damaged = std::make_shared<int>(0);
    int seed = 0;
    auto start_batch = [&] {
        for (int i = 0; i < 40; ++i) {
            // Gives 1, 3, 5, 2, 4 for i from 0 to 4 and then repeats, so neighbours in start order
            // end in different frames.
            const int waits = 1 + (i * 7) % 5;
            engine::StartRoutine(*host, HoldsNumbers<2>(++seed, waits, damaged));
            engine::StartRoutine(*host, HoldsNumbers<40>(++seed, waits, damaged));
            engine::StartRoutine(*host, HoldsNumbers<130>(++seed, waits, damaged));
            engine::StartRoutine(*host, HoldsNumbers<900>(++seed, waits, damaged));
        }
    };
    start_batch();
    // Routines with one or two waits are done by now, which is 16 of the 40 of each size. The
    // others stay alive next to the second batch.
    Frames(2);  // some have ended, their frames free for the next batch
    start_batch();
    // The longest routine waits five frames, so six are enough for both batches to finish and the
    // running count to reach 0.
    Frames(6);
    EXPECT_EQ(*damaged, 0);
    EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(RoutineLifecycleTest, RoutinesStartedOnAnotherComponentBelongToIt) {
    auto* spawner = MakeHost("Spawner");
    auto* pickup = MakeHost("Pickup");
    spawner->on_frame = [&] {
        // The callback runs in every frame, and this check limits it to a single start.
        if (engine::Time::frameCount() == 1)
            engine::StartRoutine(*pickup, Ticker("p", trace, destroyed));
    };
    Frame();
    // The spawner stays active, so the routine can end here only because it belongs to the
    // component it was started on and not to the one whose callback started it.
    pickup->gameObject().SetActive(false);
    Frames(2);
    // The start came in the frame phase, before the routine phase of the same frame. The single
    // entry shows that NextFrame does not resume in the frame in which it was awaited.
    EXPECT_THAT(*trace, ElementsAre("p:0"));
    EXPECT_TRUE(*destroyed);
}

TEST_F(RoutineLifecycleTest, WorldTeardownDestroysLiveRoutines) {
    engine::StartRoutine(*MakeHost(), Ticker("t", trace, destroyed));
    DestroyWorld();
    // The ticker has no end of its own, so the flag proves that tearing down the world destroyed
    // its suspended frame. The flag itself is shared with the fixture and outlives the world.
    EXPECT_TRUE(*destroyed);
}

}  // namespace
