// Where each routine wait resumes: frame and phase, per start point and time scale.
#include <functional>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/routine.h"
#include "engine/base/time.h"
#include "tests/engine/async/async_fixture.h"

namespace {

using asynctest::Stamp;
using asynctest::Trace;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Starts small coroutines on a host object, steps a fixed number of frames and compares the stamps
// they leave with the expected frame and phase. A table covers one wait per row, begun between
// frames or inside a frame's callback, at normal, half or zero time scale. The tests after it
// cover what a row cannot show: reused waits, order within a phase, and waits on an operation.
// Coroutine and test share one trace, and most entries have the form frame:phase. Each table row
// runs frame 1 before it starts anything, so frame 2 is the earliest possible resume.
enum class Wait { NextFrame, EndOfFrame, PhysicsStep, SecondsZero, Seconds40ms, PollTwice };
// The second start point lies after frame 2's physics and before its routine phase. That is why a
// physics wait begun there slips to frame 3 while a zero-second wait still ends in frame 2.
enum class StartAt { BetweenFrames, InOnFrameOfFrame2 };

engine::Routine WaitOnce(Wait kind, std::shared_ptr<Trace> out) {
    if (kind == Wait::NextFrame) {
        co_await engine::NextFrame();
    } else if (kind == Wait::EndOfFrame) {
        co_await engine::EndOfFrame();
    } else if (kind == Wait::PhysicsStep) {
        co_await engine::NextPhysicsStep();
    } else if (kind == Wait::SecondsZero) {
        co_await engine::WaitForSeconds(0.0f);
    } else if (kind == Wait::Seconds40ms) {
        co_await engine::WaitForSeconds(0.04f);
    } else {
        // The count lives on the heap so that copies of the predicate share it. The predicate is
        // true on its second call only; begun after frame 1, it is polled in frames 2 and 3 and
        // ends in frame 3, which also shows that the co_await itself does not poll.
        auto polls = std::make_shared<int>(0);
        auto second_poll = [polls] { return ++*polls == 2; };  // named: see routine.h
        co_await engine::WaitUntilDone(second_poll);
    }
    out->push_back(Stamp());
}

struct WaitCase {
    const char* name;
    Wait wait;
    StartAt start;
    // Set after frame 1 and kept for the ten frames: 0.5 makes a 0.02 s frame add 0.01 s of scaled
    // time, and 0 adds none.
    float time_scale;
    // Where the routine resumed within ten 0.02 s frames; empty when it never did.
    const char* resumed;
};

class RoutineWaitTable : public asynctest::AsyncTest,
                         public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTable, ResumesInTheExpectedFrameAndPhase) {
    const WaitCase& c = GetParam();
    auto* host = MakeHost();
    Frame();  // frame 1: the host has started
    engine::Time::SetTimeScale(c.time_scale);
    if (c.start == StartAt::BetweenFrames) {
        engine::StartRoutine(*host, WaitOnce(c.wait, trace));
    } else {
        // The callback runs in each frame, so the frame test is what limits it to a single start.
        // Without it, later frames would start more routines and the trace would hold several
        // stamps.
        host->on_frame = [&] {
            if (engine::Time::frameCount() == 2)
                engine::StartRoutine(*host, WaitOnce(c.wait, trace));
        };
    }
    Frames(10);
    if (*c.resumed) {
        // Matches exactly one entry, so a routine that resumed twice would fail here too.
        EXPECT_THAT(*trace, ElementsAre(c.resumed));
    } else {
        EXPECT_THAT(*trace, IsEmpty());
    }
}

// Half speed, traced: the wait begins at 0.02 s and each later frame adds 0.01 s, so 0.04 s have
// passed at 0.06 s, in frame 5. Started in frame 2's OnFrame the clock reads 0.04 s, so the same
// wait at full speed ends at 0.08 s, in frame 4. At scale 0 the seconds and physics waits never
// end, while frame, end-of-frame and polling waits go on as usual.
INSTANTIATE_TEST_SUITE_P(
    Routines, RoutineWaitTable,
    ::testing::Values(
        WaitCase{"NextFrame", Wait::NextFrame, StartAt::BetweenFrames, 1, "2:routines"},
        WaitCase{"EndOfFrame", Wait::EndOfFrame, StartAt::BetweenFrames, 1, "2:end"},
        WaitCase{"PhysicsStep", Wait::PhysicsStep, StartAt::BetweenFrames, 1, "2:physics-end"},
        WaitCase{"SecondsZero", Wait::SecondsZero, StartAt::BetweenFrames, 1, "2:routines"},
        // Begun at 0.02 s: 0.04 s have passed exactly at frame 3.
        WaitCase{"Seconds", Wait::Seconds40ms, StartAt::BetweenFrames, 1, "3:routines"},
        WaitCase{"Poll", Wait::PollTwice, StartAt::BetweenFrames, 1, "3:routines"},
        WaitCase{"NextFrameFromOnFrame", Wait::NextFrame, StartAt::InOnFrameOfFrame2, 1,
                 "3:routines"},
        WaitCase{"EndOfFrameFromOnFrame", Wait::EndOfFrame, StartAt::InOnFrameOfFrame2, 1, "2:end"},
        WaitCase{"PhysicsStepFromOnFrame", Wait::PhysicsStep, StartAt::InOnFrameOfFrame2, 1,
                 "3:physics-end"},
        WaitCase{"SecondsZeroFromOnFrame", Wait::SecondsZero, StartAt::InOnFrameOfFrame2, 1,
                 "2:routines"},
        WaitCase{"SecondsFromOnFrame", Wait::Seconds40ms, StartAt::InOnFrameOfFrame2, 1,
                 "4:routines"},
        WaitCase{"HalfSpeedSeconds", Wait::Seconds40ms, StartAt::BetweenFrames, 0.5f, "5:routines"},
        WaitCase{"FrozenSeconds", Wait::Seconds40ms, StartAt::BetweenFrames, 0, ""},
        WaitCase{"FrozenPhysicsStep", Wait::PhysicsStep, StartAt::BetweenFrames, 0, ""},
        WaitCase{"FrozenTimeNextFrame", Wait::NextFrame, StartAt::BetweenFrames, 0, "2:routines"},
        WaitCase{"FrozenTimeEndOfFrame", Wait::EndOfFrame, StartAt::BetweenFrames, 0, "2:end"},
        WaitCase{"FrozenTimePoll", Wait::PollTwice, StartAt::BetweenFrames, 0, "3:routines"}),
    [](const auto& info) { return std::string(info.param.name); });

class RoutineWaitTest : public asynctest::AsyncTest {};

TEST_F(RoutineWaitTest, FrozenSecondsResumeOnceTimeRunsAgain) {
    auto* host = MakeHost();
    Frame();
    engine::Time::SetTimeScale(0.0f);
    engine::StartRoutine(*host, WaitOnce(Wait::Seconds40ms, trace));
    // Frames 2 to 21 add no scaled time, so the wait still has its full 0.04 s to go. Frames 22
    // and 23 then add 0.02 s each, which gives the stamp at frame 23.
    Frames(20);
    EXPECT_THAT(*trace, IsEmpty());
    engine::Time::SetTimeScale(1.0f);
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("23:routines"));
}

engine::Routine ReuseOneWait(std::shared_ptr<Trace> out) {
    // One wait object serves three awaits. Each must measure from its own co_await: begun at 0.02
    // s, the first ends at 0.06 s (frame 3), the next at 0.10 s (frame 5) and the last at 0.14 s
    // (frame 7). A deadline fixed at construction would let the later two end early.
    engine::WaitForSeconds wait(0.04f);
    for (int i = 0; i < 3; ++i) {
        co_await wait;
        out->push_back(Stamp());
    }
}

TEST_F(RoutineWaitTest, OneSecondsWaitObjectWaitsAfreshEachTime) {
    auto* host = MakeHost();
    Frame();
    engine::StartRoutine(*host, ReuseOneWait(trace));
    Frames(10);
    EXPECT_THAT(*trace, ElementsAre("3:routines", "5:routines", "7:routines"));
}

engine::Routine EveryFrameFor(int frames, std::string label, std::shared_ptr<Trace> out) {
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame();
        out->push_back(label + "@" + Stamp());
    }
}

TEST_F(RoutineWaitTest, NextFrameResumesOncePerFrame) {
    auto* host = MakeHost();
    // No frame has run yet, so the first resume falls in frame 1. Five frames for three waits
    // leave room to catch an extra resume.
    engine::StartRoutine(*host, EveryFrameFor(3, "a", trace));
    Frames(5);
    EXPECT_THAT(*trace, ElementsAre("a@1:routines", "a@2:routines", "a@3:routines"));
}

engine::Routine EndOfFrameThenNextFrame(std::string label, std::shared_ptr<Trace> out) {
    co_await engine::EndOfFrame();
    co_await engine::NextFrame();
    out->push_back(label);
}

engine::Routine NextFrameTwice(std::string label, std::shared_ptr<Trace> out) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    out->push_back(label);
}

TEST_F(RoutineWaitTest, SamePhaseResumesInStartOrderNotWaitOrder) {
    auto* host = MakeHost();
    Frame();
    // `first` begins its frame-3 wait at frame 2's end, after `second` began its own in frame 2's
    // routine phase; they still resume in start order.
    engine::StartRoutine(*host, EndOfFrameThenNextFrame("first", trace));
    engine::StartRoutine(*host, NextFrameTwice("second", trace));
    // A second host shows that start order holds across hosts, not just among the routines of one.
    engine::StartRoutine(*MakeHost("Other"), NextFrameTwice("third", trace));
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("first", "second", "third"));
}

TEST_F(RoutineWaitTest, WaitUntilDoneFollowsASceneLoad) {
    auto* host = MakeHost();
    auto operation = world().LoadSceneAsync("Second");
    // The lambda captures nothing and takes its data as parameters, because parameters are copied
    // into the coroutine frame. Captures would live in the temporary closure, which is gone by the
    // time the routine resumes.
    engine::StartRoutine(*host,
                         [](std::shared_ptr<engine::AsyncOperation> op,
                            std::shared_ptr<Trace> out) -> engine::Routine {
                             co_await engine::WaitUntilDone(op);
                             out->push_back(Stamp());
                         }(operation, trace));
    Frames(3);
    EXPECT_THAT(*trace, ElementsAre("1:routines"));
}

TEST_F(RoutineWaitTest, EmptyOperationNeverCompletes) {
    auto* host = MakeHost();
    auto handle = engine::StartRoutine(*host, [](std::shared_ptr<Trace> out) -> engine::Routine {
        // A null operation counts as not done, so the routine stays suspended and its handle still
        // reports it as running after five frames.
        co_await engine::WaitUntilDone(std::shared_ptr<engine::AsyncOperation>());
        out->push_back("done");
    }(trace));
    Frames(5);
    EXPECT_THAT(*trace, IsEmpty());
    EXPECT_TRUE(handle.IsRunning());
}

}  // namespace
