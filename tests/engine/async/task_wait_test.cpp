// Where each task wait resumes: frame and phase, per start point and time scale.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/task.h"
#include "engine/async/task_waits.h"
#include "engine/base/time.h"
#include "tests/engine/async/async_fixture.h"

namespace {

using asynctest::Stamp;
using asynctest::Trace;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks where and in which order awaited task waits resume, by having small coroutines push a
// label or a stamp once their wait is over. A table begins one wait per case at a chosen point,
// runs ten frames and expects one stamp or none. The tests after it cover frozen time, the frame
// stream, failing predicates and above all order: waits due in the same task phase resume in the
// order they were begun, not in the order their tasks were started.
enum class Wait {
    DelayZero,
    Delay40ms,
    DelayChrono40ms,
    DelayFrame3,
    DelayFrame0,
    DelayFrameNegative,
    Yield,
    UntilAlreadyTrue,
    WhileAlreadyFalse,
    UntilFlag,
    WhileFlagUnset,
};
// The start point shifts the result, since a wait begun during or after a frame's task phase
// cannot resume in that phase again. A Yield begun between frames 1 and 2 resumes in frame 2, but
// one begun inside frame 2 resumes in frame 3.
enum class StartAt { BetweenFrames, InTaskPhaseOfFrame2, InOnFrameOfFrame2 };

// Trace and flag are shared_ptr parameters taken by value, so the coroutine frame owns a share of
// both for as long as it is suspended.
engine::Task<void> WaitOnce(Wait kind, std::shared_ptr<Trace> out, std::shared_ptr<bool> flag) {
    // Predicates are named before the co_await (see task_waits.h).
    auto flag_set = [flag] { return *flag; };
    auto flag_unset = [flag] { return !*flag; };
    auto always = [] { return true; };
    auto never = [] { return false; };
    switch (kind) {
        case Wait::DelayZero: co_await engine::Delay(0); break;
        case Wait::Delay40ms: co_await engine::Delay(40); break;
        case Wait::DelayChrono40ms: co_await engine::Delay(std::chrono::milliseconds(40)); break;
        case Wait::DelayFrame3: co_await engine::DelayFrame(3); break;
        case Wait::DelayFrame0: co_await engine::DelayFrame(0); break;
        case Wait::DelayFrameNegative: co_await engine::DelayFrame(-2); break;
        case Wait::Yield: co_await engine::Yield(); break;
        // A condition that already holds completes the wait without suspending, so the stamp is
        // written inside the call, as "1:outside" when begun after frame 1.
        case Wait::UntilAlreadyTrue: co_await engine::WaitUntil(always); break;
        case Wait::WhileAlreadyFalse: co_await engine::WaitWhile(never); break;
        case Wait::UntilFlag: co_await engine::WaitUntil(flag_set); break;
        case Wait::WhileFlagUnset: co_await engine::WaitWhile(flag_unset); break;
    }
    out->push_back(Stamp());
}

engine::FireAndForget StartInTaskPhase(Wait kind, std::shared_ptr<Trace> out,
                                       std::shared_ptr<bool> flag) {
    // Called after frame 1, so this resumes in frame 2's task phase and the wait under test begins
    // there.
    co_await engine::Yield();
    engine::Forget(WaitOnce(kind, out, flag));
}

// One table row: the wait, where it begins, and the time scale in force from frame 2 on.
struct WaitCase {
    const char* name;
    Wait wait;
    StartAt start;
    float time_scale;
    // Where the task resumed within ten 0.02 s frames (started after frame 1); empty: never.
    const char* resumed;
};

class TaskWaitTable : public asynctest::AsyncTest,
                      public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TaskWaitTable, ResumesInTheExpectedFrameAndPhase) {
    const WaitCase& c = GetParam();
    auto flag = std::make_shared<bool>(false);
    auto* host = MakeHost();
    host->on_frame = [&] {
        const int64_t frame = engine::Time::frameCount();
        // OnFrame runs after the task phase, so a task polling the flag first sees it set in frame
        // 4.
        if (frame == 3) *flag = true;
        if (frame == 2 && c.start == StartAt::InOnFrameOfFrame2)
            engine::Forget(WaitOnce(c.wait, trace, flag));
    };
    // Frame 1 runs at normal speed, so waits begun between frames start from frame 1 at 0.02 s.
    Frame();
    engine::Time::SetTimeScale(c.time_scale);
    if (c.start == StartAt::BetweenFrames) engine::Forget(WaitOnce(c.wait, trace, flag));
    if (c.start == StartAt::InTaskPhaseOfFrame2) StartInTaskPhase(c.wait, trace, flag);
    // Goes well past the latest expected resume, frame 5, so a wait that resumed twice would show
    // up as an extra entry.
    Frames(10);
    if (*c.resumed) {
        EXPECT_THAT(*trace, ElementsAre(c.resumed));
    } else {
        EXPECT_THAT(*trace, IsEmpty());
    }
}

constexpr StartAt kBetween = StartAt::BetweenFrames;
constexpr StartAt kInTasks = StartAt::InTaskPhaseOfFrame2;
constexpr StartAt kInFrame = StartAt::InOnFrameOfFrame2;

INSTANTIATE_TEST_SUITE_P(
    Tasks, TaskWaitTable,
    ::testing::Values(
        WaitCase{"DelayZero", Wait::DelayZero, kBetween, 1, "2:tasks"},
        // Begun at 0.02 s: 40 ms have passed exactly at frame 3.
        WaitCase{"Delay", Wait::Delay40ms, kBetween, 1, "3:tasks"},
        WaitCase{"DelaySpan", Wait::DelayChrono40ms, kBetween, 1, "3:tasks"},
        WaitCase{"DelayFrame", Wait::DelayFrame3, kBetween, 1, "4:tasks"},
        WaitCase{"DelayFrameZero", Wait::DelayFrame0, kBetween, 1, "2:tasks"},
        WaitCase{"DelayFrameNegative", Wait::DelayFrameNegative, kBetween, 1, "2:tasks"},
        WaitCase{"Yield", Wait::Yield, kBetween, 1, "2:tasks"},
        WaitCase{"UntilAlreadyTrue", Wait::UntilAlreadyTrue, kBetween, 1, "1:outside"},
        WaitCase{"WhileAlreadyFalse", Wait::WhileAlreadyFalse, kBetween, 1, "1:outside"},
        // The flag is set in frame 3's OnFrame, after that frame's task phase.
        WaitCase{"UntilFlag", Wait::UntilFlag, kBetween, 1, "4:tasks"},
        WaitCase{"WhileFlagUnset", Wait::WhileFlagUnset, kBetween, 1, "4:tasks"},
        WaitCase{"DelayZeroInTaskPhase", Wait::DelayZero, kInTasks, 1, "3:tasks"},
        WaitCase{"DelayInTaskPhase", Wait::Delay40ms, kInTasks, 1, "4:tasks"},
        WaitCase{"YieldInTaskPhase", Wait::Yield, kInTasks, 1, "3:tasks"},
        WaitCase{"DelayFrameInTaskPhase", Wait::DelayFrame3, kInTasks, 1, "5:tasks"},
        WaitCase{"UntilAlreadyTrueInTaskPhase", Wait::UntilAlreadyTrue, kInTasks, 1, "2:tasks"},
        WaitCase{"DelayZeroInOnFrame", Wait::DelayZero, kInFrame, 1, "3:tasks"},
        WaitCase{"YieldInOnFrame", Wait::Yield, kInFrame, 1, "3:tasks"},
        WaitCase{"HalfSpeedDelay", Wait::Delay40ms, kBetween, 0.5f, "5:tasks"},
        WaitCase{"FrozenDelay", Wait::Delay40ms, kBetween, 0, ""},
        WaitCase{"FrozenDelaySpan", Wait::DelayChrono40ms, kBetween, 0, ""},
        WaitCase{"FrozenTimeDelayFrame", Wait::DelayFrame3, kBetween, 0, "4:tasks"},
        WaitCase{"FrozenTimeYield", Wait::Yield, kBetween, 0, "2:tasks"}),
    [](const auto& info) { return std::string(info.param.name); });

class TaskWaitTest : public asynctest::AsyncTest {};

engine::Task<void> DelayThenRecord(int ms, std::shared_ptr<Trace> out) {
    co_await engine::Delay(ms);
    out->push_back(Stamp());
}

// The clock stands still through frame 21. Frames 22 and 23 then supply the 40 ms, and the third
// frame after the thaw shows that the task does not resume a second time.
TEST_F(TaskWaitTest, FrozenDelayResumesOnceTimeRunsAgain) {
    Frame();
    engine::Time::SetTimeScale(0.0f);
    auto task = DelayThenRecord(40, trace);
    Frames(20);
    EXPECT_THAT(*trace, IsEmpty());
    engine::Time::SetTimeScale(1.0f);
    Frames(3);
    EXPECT_THAT(*trace, ElementsAre("23:tasks"));
    EXPECT_TRUE(task.IsSucceeded());
}

engine::Task<void> ReadFrames(int count, std::shared_ptr<Trace> out) {
    auto frames = engine::EveryFrame();
    for (int i = 0; i < count; ++i) {
        // The value is the number of the frame that resumed the task, so it must match the frame
        // in the stamp.
        const int64_t frame = co_await frames.Next();
        out->push_back(std::to_string(frame) + "@" + Stamp());
    }
}

TEST_F(TaskWaitTest, EveryFrameStreamYieldsOncePerFrameInTheTaskPhase) {
    Frame();
    auto task = ReadFrames(3, trace);
    // Two frames more than the three reads, so that an entry after the last read would be noticed.
    Frames(5);
    EXPECT_THAT(*trace, ElementsAre("2@2:tasks", "3@3:tasks", "4@4:tasks"));
}

// The label is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first suspension.
engine::Task<void> YieldThenRecord(std::string label, std::shared_ptr<Trace> out) {
    co_await engine::Yield();
    out->push_back(label);
}

engine::Task<void> AfterSignalYieldThenRecord(engine::Task<void> signal, std::string label,
                                              std::shared_ptr<Trace> out) {
    co_await signal;
    co_await engine::Yield();
    out->push_back(label);
}

TEST_F(TaskWaitTest, TasksResumeInRegistrationOrder) {
    engine::TaskCompletionSource<void> signal;
    // Started first, but its wait is registered last.
    auto late = AfterSignalYieldThenRecord(signal.task(), "registered last", trace);
    auto a = YieldThenRecord("registered first", trace);
    auto b = YieldThenRecord("registered second", trace);
    // Has to run the waiting task on to its Yield before the frame begins. If it were only resumed
    // by the coming task phase, its label would be missing after a single frame.
    signal.SetResult();
    Frame();
    EXPECT_THAT(*trace, ElementsAre("registered first", "registered second", "registered last"));
}

engine::Task<void> FramesThenRecord(int frames, std::string label, std::shared_ptr<Trace> out) {
    co_await engine::DelayFrame(frames);
    out->push_back(label + "@" + Stamp());
}

engine::Task<void> UntilThenRecord(std::shared_ptr<bool> flag, std::string label,
                                   std::shared_ptr<Trace> out) {
    // A named local of the coroutine, so the predicate stays alive in its frame while it is being
    // polled.
    auto raised = [flag] { return *flag; };
    co_await engine::WaitUntil(raised);
    out->push_back(label + "@" + Stamp());
}

engine::Task<void> YieldTwiceAndRecord(std::string label, std::shared_ptr<Trace> out) {
    for (int i = 0; i < 2; ++i) {
        co_await engine::Yield();
        out->push_back(label + "@" + Stamp());
    }
}

// Waits are begun in the order two frames, until, one frame, yield. Frame 1 resumes the last two
// from behind waits that stay. In frame 2 the two that stayed come first, followed by the yield,
// which was begun again during frame 1.
TEST_F(TaskWaitTest, PolledAndFrameWaitsKeepRegistrationOrderWhileOthersResume) {
    auto flag = std::make_shared<bool>(false);
    auto two_frames = FramesThenRecord(2, "two frames", trace);
    auto until = UntilThenRecord(flag, "until", trace);
    auto one_frame = FramesThenRecord(1, "one frame", trace);
    auto yields = YieldTwiceAndRecord("yield", trace);
    Frame();
    *flag = true;
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("one frame@1:tasks", "yield@1:tasks", "two frames@2:tasks",
                                    "until@2:tasks", "yield@2:tasks"));
}

// A task resumed by the task phase that waits one frame again is filed in registration order,
// behind waits begun before it, whether they were still pending or begun earlier in the phase.
engine::Task<void> YieldThreeTimesAndRecord(std::string label, std::shared_ptr<Trace> out) {
    for (int i = 0; i < 3; ++i) {
        co_await engine::Yield();
        out->push_back(label + "@" + Stamp());
    }
}

// The yielding task is started first, yet comes second in frame 3: its third Yield was begun in
// frame 2, while the three-frame wait dates from before frame 1.
TEST_F(TaskWaitTest, AYieldAgainComesAfterAWaitStillPendingFromBefore) {
    auto yields = YieldThreeTimesAndRecord("yield", trace);
    auto three_frames = FramesThenRecord(3, "three frames", trace);
    Frames(3);
    EXPECT_THAT(*trace, ElementsAre("yield@1:tasks", "yield@2:tasks", "three frames@3:tasks",
                                    "yield@3:tasks"));
}

engine::Task<void> YieldThenDelayZeroAndRecord(std::string label, std::shared_ptr<Trace> out) {
    co_await engine::Yield();
    co_await engine::Delay(0);
    out->push_back(label + "@" + Stamp());
}

// In frame 1 the delay task resumes first and begins Delay(0) before the other task yields again,
// so it also comes first in frame 2. Different kinds of wait share one order.
TEST_F(TaskWaitTest, AYieldAgainComesAfterAWaitBegunEarlierInThePhase) {
    auto delay = YieldThenDelayZeroAndRecord("delay", trace);
    auto yields = YieldTwiceAndRecord("yield", trace);
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("yield@1:tasks", "delay@2:tasks", "yield@2:tasks"));
}

// The source is taken by reference, so it must outlive the task; the test declares it ahead of
// both tasks.
engine::Task<void> YieldSignalYieldAndRecord(engine::TaskCompletionSource<void>& signal,
                                             std::string label, std::shared_ptr<Trace> out) {
    co_await engine::Yield();
    // The woken task runs inside this call and begins its Yield there, ahead of the Yield below.
    // Both are due in frame 2, with the woken one first.
    signal.SetResult();
    co_await engine::Yield();
    out->push_back(label + "@" + Stamp());
}

engine::Task<void> AfterSignalYieldAndRecord(engine::Task<void> signal, std::string label,
                                             std::shared_ptr<Trace> out) {
    co_await signal;
    co_await engine::Yield();
    out->push_back(label + "@" + Stamp());
}

TEST_F(TaskWaitTest, AYieldAgainComesAfterATaskItWokeThatYields) {
    engine::TaskCompletionSource<void> signal;
    auto woken = AfterSignalYieldAndRecord(signal.task(), "woken", trace);
    auto waker = YieldSignalYieldAndRecord(signal, "waker", trace);
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("woken@2:tasks", "waker@2:tasks"));
}

template <class Pred>
engine::Task<void> AwaitUntil(Pred pred) {
    co_await engine::WaitUntil(pred);
}

// A predicate polled after a task ended in the phase may start a task, whose frame can take the
// ended one's storage; its yield is its own and must be filed.
TEST_F(TaskWaitTest, ATaskStartedByAPredicateAfterATaskEndedIsFiledWhenItYields) {
    std::vector<engine::Task<void>> started;
    int polls = 0;
    // Captures by reference, so the copies that AwaitUntil and the wait may hold still share the
    // same counter and vector.
    auto start_one = [&] {
        // The first poll happens in the AwaitUntil call. The second is in frame 1's task phase,
        // just after `ended` finished, so the new task's Yield is due in frame 2.
        if (++polls == 2) started.push_back(YieldThenRecord("started", trace));
        // Never lets the polling task finish, so that it contributes nothing to the trace.
        return false;
    };
    auto ended = YieldThenRecord("ended", trace);
    auto poller = AwaitUntil(start_one);
    Frames(2);
    EXPECT_THAT(*trace, ElementsAre("ended", "started"));
}

engine::Task<void> WaitForFailingPredicate(std::shared_ptr<bool> fail) {
    auto poll = [fail]() -> bool {
        if (*fail) throw std::runtime_error("predicate failed");
        return false;
    };
    co_await engine::WaitUntil(poll);
}

// The exception must end up in the task and not escape from Frame(). Result() then rethrows it
// with its original type, even for a task without a value.
TEST_F(TaskWaitTest, ThrowingPredicateFaultsTheTask) {
    auto fail = std::make_shared<bool>(false);
    auto task = WaitForFailingPredicate(fail);
    Frame();
    EXPECT_FALSE(task.IsCompleted());
    *fail = true;
    Frame();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

}  // namespace
