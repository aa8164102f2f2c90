// A routine phase changed from inside the steps it runs: routines started, stopped or losing
// their owner in the middle of the pass, steps nested inside steps, and the start order of
// waits that stay in the list next to waits begun again in the same pass.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/routine.h"
#include "engine/async/routine_runner.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "tests/engine/async/async_fixture.h"

namespace {

using asynctest::Host;
using asynctest::Stamp;
using ::testing::ElementsAre;
using Out = std::shared_ptr<asynctest::Trace>;

// Matches full records of what coroutines did against expected sequences, to show how the routine
// phase behaves when its own steps change the set of waiting routines. A test starts routines
// between frames, steps some frames and compares, so a missing, extra or misplaced resume fails
// it. A routine's first step runs inside StartRoutine, and resumes within a phase are expected in
// start order. A bool shared with a Sentinel in a coroutine frame tells whether that frame has
// been destroyed.
class RoutinePhaseTest : public asynctest::AsyncTest {
protected:
    engine::RoutineRunner& runner() { return *engine::Routines::Runner(); }
    // Held by shared_ptr so that a coroutine frame with its own copy can still set the flag,
    // whichever of the fixture and the frame goes first.
    std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);
};

// Records "<label>@<stamp>" at its start and at every resume, forever.
engine::Routine Recorder(std::string label, Out out, std::shared_ptr<bool> destroyed) {
    // The loop below has no exit, so this local is destroyed only when the coroutine frame itself
    // is.
    asynctest::Sentinel sentinel(destroyed);
    for (;;) {
        // Runs before the first suspension, so the first entry is written inside StartRoutine, for
        // example "b@0:outside" when started before frame 1.
        out->push_back(label + "@" + Stamp());
        co_await engine::NextFrame();
    }
}

engine::Routine StartsALateOne(Host* host, Out out, std::shared_ptr<bool> destroyed) {
    co_await engine::NextFrame();
    out->push_back("a@" + Stamp());
    // The new routine's first step runs nested in this one, which puts "late@1" right after "a@1"
    // and ahead of "b@1".
    engine::StartRoutine(*host, Recorder("late", out, destroyed));
    for (;;) {
        co_await engine::NextFrame();
        out->push_back("a@" + Stamp());
    }
}

// In frame 1 the late routine begins a wait while the pass is still going on. That pass must not
// pick it up, or "late@1" would appear twice. From frame 2 it comes after `b`, because it was
// started after `b`.
TEST_F(RoutinePhaseTest, RoutineStartedInThePassResumesFromTheNextPhaseInStartOrder) {
    auto* host = MakeHost();
    engine::StartRoutine(*host, StartsALateOne(host, trace, destroyed));
    engine::StartRoutine(*host, Recorder("b", trace, std::make_shared<bool>(false)));
    Frames(2);
    EXPECT_THAT(*trace,
                ElementsAre("b@0:outside", "a@1:routines", "late@1:routines", "b@1:routines",
                            "a@2:routines", "b@2:routines", "late@2:routines"));
}

// What a routine does, in its step, to the routine waiting after it in the same pass.
enum class Action {
    StopIt,
    StopAllOnItsOwner,
    DestroyItsObject,
    DeactivateItsObject,
    DestroyItsOwner
};

// The name becomes the test's suffix, so it has to be unique within the suite.
struct ActionCase {
    const char* name;
    Action action;
};

// The target is a shared handle because the victim is started after this routine; the test fills
// it in before the first frame. The successor runs on `own`, the actor's host, so that ending the
// victim's owner or object does not touch it.
engine::Routine ActsOnce(Action action, Host* victim, std::shared_ptr<engine::RoutineHandle> target,
                         Host* own, Out out) {
    // Moves the action into the pass, at a point where the victim is already waiting behind this
    // routine.
    co_await engine::NextFrame();
    switch (action) {
        case Action::StopIt: engine::StopRoutine(*target); break;
        case Action::StopAllOnItsOwner: engine::StopAllRoutines(*victim); break;
        case Action::DestroyItsObject: engine::DestroyImmediate(&victim->gameObject()); break;
        case Action::DeactivateItsObject: victim->gameObject().SetActive(false); break;
        case Action::DestroyItsOwner: engine::DestroyImmediate(victim); break;
    }
    out->push_back("acted@" + Stamp());
    // Started right after the victim ended, so it takes the victim's slot over.
    engine::StartRoutine(*own, Recorder("successor", out, std::make_shared<bool>(false)));
    // Stays alive to the end of the test, so the actor still counts as running.
    for (;;)
        co_await engine::NextFrame();
}

class RoutinePhaseActionTable : public RoutinePhaseTest,
                                public ::testing::WithParamInterface<ActionCase> {};

TEST_P(RoutinePhaseActionTable, RoutineEndedEarlierInThePassIsNeverResumed) {
    auto* actor = MakeHost("Actor");
    auto* victim = MakeHost("Victim");
    auto* bystander = MakeHost("Bystander");
    auto target = std::make_shared<engine::RoutineHandle>();
    // Start order is the point here: actor, victim, bystander. The actor resumes first, while the
    // victim is still due in the same pass.
    engine::StartRoutine(*actor, ActsOnce(GetParam().action, victim, target, actor, trace));
    *target = engine::StartRoutine(*victim, Recorder("victim", trace, destroyed));
    // Has its own flag, so that only the victim's frame can set `destroyed`.
    engine::StartRoutine(*bystander, Recorder("bystander", trace, std::make_shared<bool>(false)));
    // Drops the first-step entries of the victim and the bystander, leaving only what the frames
    // produce.
    trace->clear();
    Frames(2);
    EXPECT_TRUE(*destroyed) << "the victim's frame is destroyed";
    EXPECT_FALSE(target->IsRunning());
    // There is no victim entry, and "successor@1" appears once: its nested first step. A second
    // one would mean that the victim's pending resume had reached the routine now in its slot. In
    // frame 2 the bystander precedes the successor, which was started later.
    EXPECT_THAT(*trace,
                ElementsAre("acted@1:routines", "successor@1:routines", "bystander@1:routines",
                            "bystander@2:routines", "successor@2:routines"));
    // Actor, bystander and successor remain.
    EXPECT_EQ(runner().runningCount(), 3u);
}

// All five ways of ending the victim must give the same trace, so the test body has no expectation
// per action.
INSTANTIATE_TEST_SUITE_P(
    Routines, RoutinePhaseActionTable,
    ::testing::Values(ActionCase{"stop_it", Action::StopIt},
                      ActionCase{"stop_all_on_its_owner", Action::StopAllOnItsOwner},
                      ActionCase{"destroy_its_object", Action::DestroyItsObject},
                      ActionCase{"deactivate_its_object", Action::DeactivateItsObject},
                      ActionCase{"destroy_its_owner", Action::DestroyItsOwner}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// --- steps inside steps --------------------------------------------------------------------------

engine::Routine EndsAtOnce(Out out) {
    out->push_back("ends at once");
    // Without a coroutine keyword this would be an ordinary function that returns no Routine. As
    // nothing is awaited, the routine is over by the time StartRoutine returns.
    co_return;
}

// Nests one routine that ends and one that suspends inside its own first step. Its own co_await
// afterwards must still be filed for this routine and not for either nested one.
engine::Routine StartsOthersThenWaits(Host* host, Out out, std::shared_ptr<bool> destroyed) {
    engine::StartRoutine(*host, EndsAtOnce(out));
    engine::StartRoutine(*host, Recorder("waits", out, destroyed));
    co_await engine::NextFrame();
    out->push_back("outer@" + Stamp());
    co_await engine::EndOfFrame();
    out->push_back("outer end@" + Stamp());
}

TEST_F(RoutinePhaseTest, RoutineStartingOthersInItsStepKeepsItsOwnWaits) {
    auto* host = MakeHost();
    auto outer = engine::StartRoutine(*host, StartsOthersThenWaits(host, trace, destroyed));
    Frames(2);
    // "outer@1" precedes "waits@1" although the outer wait was begun later: the outer routine was
    // started first. Its second wait resumes in the same frame, in the end phase.
    EXPECT_THAT(*trace, ElementsAre("ends at once", "waits@0:outside", "outer@1:routines",
                                    "waits@1:routines", "outer end@1:end", "waits@2:routines"));
    EXPECT_FALSE(outer.IsRunning());
    EXPECT_EQ(runner().runningCount(), 1u);
}

engine::Routine StopsInItsFirstStep(std::shared_ptr<engine::RoutineHandle> target, Out out) {
    engine::StopRoutine(*target);
    // The target is the routine further up the call stack, still in the middle of its step; its
    // handle must already report that it is not running.
    out->push_back(target->IsRunning() ? "still running" : "stopped");
    co_return;
}

engine::Routine StartsItsStopper(Host* host, std::shared_ptr<engine::RoutineHandle> self, Out out,
                                 std::shared_ptr<bool> destroyed) {
    asynctest::Sentinel sentinel(destroyed);
    // Lets the test store the handle in `self` before the nested stopper reads it.
    co_await engine::NextFrame();
    engine::StartRoutine(*host, StopsInItsFirstStep(self, out));
    // The frame cannot be destroyed while its own code is executing, so the flag must still be
    // false here.
    out->push_back(*destroyed ? "destroyed while running" : "finishes its step");
    // The stop takes effect at this suspension: the frame is destroyed and the next line is not
    // reached.
    co_await engine::NextFrame();
    out->push_back("never");
}

TEST_F(RoutinePhaseTest, RoutineStoppedByAStepNestedInItsOwnEndsAtItsNextSuspension) {
    auto* host = MakeHost();
    auto self = std::make_shared<engine::RoutineHandle>();
    *self = engine::StartRoutine(*host, StartsItsStopper(host, self, trace, destroyed));
    Frame();
    EXPECT_THAT(*trace, ElementsAre("stopped", "finishes its step"));
    EXPECT_TRUE(*destroyed);
    // Two more frames would bring out a resume that was still pending.
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("stopped", "finishes its step"));
    EXPECT_EQ(runner().runningCount(), 0u);
}

// --- order of kept and refiled waits ------------------------------------------------------------

// Every resume records (frame, start position); waits 0.03 s or one frame.
engine::Routine Alternating(int position, bool seconds, std::shared_ptr<std::vector<int>> frames,
                            std::shared_ptr<std::vector<int>> positions) {
    // One wait object is awaited again and again, and each co_await has to begin a fresh 0.03 s.
    engine::WaitForSeconds pause(0.03f);
    for (;;) {
        if (seconds) {
            co_await pause;
        } else {
            co_await engine::NextFrame();
        }
        frames->push_back(static_cast<int>(engine::Time::frameCount()));
        positions->push_back(position);
    }
}

TEST_F(RoutinePhaseTest, WaitsThatStayAndWaitsBegunAgainResumeInStartOrder) {
    auto frames = std::make_shared<std::vector<int>>();
    auto positions = std::make_shared<std::vector<int>>();
    std::vector<Host*> hosts;
    for (int i = 0; i < 3; ++i)
        hosts.push_back(MakeHost("Host" + std::to_string(i)));
    constexpr int kRoutines = 12;
    // Positions 0, 1, 4, 5, 8 and 9 wait in seconds and the rest wait one frame. Hosts rotate by
    // three, so neither the owner nor the kind of wait gives the expected order by accident.
    for (int i = 0; i < kRoutines; ++i)
        engine::StartRoutine(*hosts[i % 3], Alternating(i, i % 4 < 2, frames, positions));
    Frames(6);
    // Keeps the push order within a frame, while the map sorts the frames for the comparison.
    std::map<int, std::vector<int>> by_frame;
    for (size_t i = 0; i < frames->size(); ++i)
        by_frame[(*frames)[i]].push_back((*positions)[i]);
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // In odd frames the seconds waits stay put while these are begun again. A wait begun at 0.04 s
    // is due at 0.07 s, so frame 3 at 0.06 s passes it by and frame 4 at 0.08 s resumes it among
    // them.
    const std::vector<int> frame_only = {2, 3, 6, 7, 10, 11};
    // 0.03 s waits are due every second 0.02 s frame (frames 2, 4, 6).
    EXPECT_THAT(by_frame,
                ElementsAre(std::pair{1, frame_only}, std::pair{2, all}, std::pair{3, frame_only},
                            std::pair{4, all}, std::pair{5, frame_only}, std::pair{6, all}));
}

// Records "<label>@<stamp>" at its start and at every resume, waiting WaitForSeconds(0) between.
engine::Routine SecondsRecorder(std::string label, Out out) {
    for (;;) {
        out->push_back(label + "@" + Stamp());
        // A zero wait still suspends until the next frame's pass; otherwise this loop would never
        // give control back.
        co_await engine::WaitForSeconds(0.0f);
    }
}

engine::Routine StartsASecondsOne(Host* host, Out out) {
    // `started` turns true after the first round, so the late routine is started only once.
    for (bool started = false;; started = true) {
        co_await engine::NextFrame();
        out->push_back("b@" + Stamp());
        if (!started) engine::StartRoutine(*host, SecondsRecorder("late", out));
    }
}

TEST_F(RoutinePhaseTest, WaitsBegunOutOfStartOrderInOnePassResumeInStartOrder) {
    auto* host = MakeHost();
    engine::StartRoutine(*host, Recorder("a", trace, destroyed));
    engine::StartRoutine(*host, StartsASecondsOne(host, trace));
    engine::StartRoutine(*host, SecondsRecorder("d", trace));
    // Removes the entries that `a` and `d` wrote in their first steps; `b` writes nothing before
    // its first wait.
    trace->clear();
    // In frame 1 the late routine begins its wait before `d`, which was started before it.
    Frames(2);
    EXPECT_THAT(*trace,
                ElementsAre("a@1:routines", "b@1:routines", "late@1:routines", "d@1:routines",
                            "a@2:routines", "b@2:routines", "d@2:routines", "late@2:routines"));
}

}  // namespace
