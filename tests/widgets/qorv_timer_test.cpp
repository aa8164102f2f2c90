// Whole-second countdowns and the wrapper that relays them.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/world.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"
#include "widgets/qorv_object_timer.h"
#include "widgets/qorv_timer.h"

namespace {

// One recorded timer event. The fixture's listeners append these in arrival order, so a single
// vector comparison checks kind, remaining count, order and time together. The defaulted equality
// compares the float times exactly.
struct Seen {
    std::string what;
    int value;  // remaining seconds for ticks, -1 otherwise
    float at;   // scaled game time of the event
    bool operator==(const Seen&) const = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Seen.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.what << "(" << s.value << ")@" << s.at;
}

int RemainingSeconds(const QorvDateTime& time) {
    // A tick carries its remaining time as an offset from a default-constructed QorvDateTime, so
    // subtracting that base recovers the count.
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(time.reading() - QorvDateTime().reading())
            .count());
}

class TimerTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // Listeners go on before any StartTimer call, because the start event and the first tick
        // are raised inside that call.
        timer_.handleStartTimer.Add([this] {
            seen_.push_back({"start", -1, engine::Time::time()});
        });
        timer_.handleEndTimer.Add([this] { seen_.push_back({"end", -1, engine::Time::time()}); });
        timer_.handleTickTimer.Add([this](const QorvDateTime& t) {
            seen_.push_back({"tick", RemainingSeconds(t), engine::Time::time()});
        });
    }
    // Four frames make one second. A quarter is exact in binary, which suits the exact time
    // comparisons.
    void Quarters(int n) { Frames(n, 0.25); }

    QorvTimer timer_;
    std::vector<Seen> seen_;
};

TEST_F(TimerTest, CountsDownOneTickPerSecondThenEnds) {
    timer_.StartTimer(3);
    // Four seconds, one more than the countdown, so a surplus tick or second end would show up.
    Quarters(16);
    const std::vector<Seen> expected{{"start", -1, 0.0f},
                                     {"tick", 2, 0.0f},
                                     {"tick", 1, 1.0f},
                                     {"tick", 0, 2.0f},
                                     {"end", -1, 3.0f}};
    EXPECT_EQ(seen_, expected);
    // Running out by itself leaves the timer enabled; StopTimer is what turns this false.
    EXPECT_TRUE(timer_.EnabledTimer());
}

TEST_F(TimerTest, TickTimeOfDayReadsTheRemainingTime) {
    QorvDateTime last;
    timer_.handleTickTimer.Add([&last](const QorvDateTime& t) { last = t; });
    // The first tick has already taken one second off, so 3:25:08 reads as 3:25:07. No frame is
    // needed to receive it.
    timer_.StartTimer(3 * 3600 + 25 * 60 + 8);
    const auto day = last.timeOfDay();
    EXPECT_EQ(day.hours().count(), 3);
    EXPECT_EQ(day.minutes().count(), 25);
    EXPECT_EQ(day.seconds().count(), 7);
}

class TimerZeroTest : public TimerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimerZeroTest, StartsAndEndsAtOnceWithoutTicks) {
    timer_.StartTimer(GetParam());
    const std::vector<Seen> expected{{"start", -1, 0.0f}, {"end", -1, 0.0f}};
    EXPECT_EQ(seen_, expected);
    Quarters(8);
    EXPECT_EQ(seen_, expected);
}

// Test names may hold only letters, digits and underscores, so -1 can't serve as a suffix
// unchanged.
INSTANTIATE_TEST_SUITE_P(Counts, TimerZeroTest, ::testing::Values(0, -1),
                         [](const auto& info) { return rwtest::CaseName("count", info.param); });

TEST_F(TimerTest, RestartReplacesTheCountdownEvenWithinTheFrame) {
    timer_.StartTimer(5);
    Quarters(3);  // t = 0.75; the old countdown's next tick falls due at 1.0
    seen_.clear();
    timer_.StartTimer(2);
    // Two seconds from 0.75 reach the new end at 2.75 and pass 1.0, where a surviving old
    // countdown would add a tick.
    Quarters(8);
    const std::vector<Seen> expected{
        {"start", -1, 0.75f}, {"tick", 1, 0.75f}, {"tick", 0, 1.75f}, {"end", -1, 2.75f}};
    EXPECT_EQ(seen_, expected);
    EXPECT_EQ(world().FindObject("Timer"), &timer_.CurrentTimer()->gameObject());
}

TEST_F(TimerTest, StopEndsWithoutCompletion) {
    timer_.StartTimer(3);
    Quarters(5);
    timer_.StopTimer();
    // Counted after the stop, so the check covers only what later frames add; they run past the
    // original end at 3.0.
    const size_t before = seen_.size();
    Quarters(16);
    EXPECT_EQ(seen_.size(), before);
    EXPECT_FALSE(timer_.EnabledTimer());
    EXPECT_EQ(world().FindObject("Timer"), nullptr);
}

TEST_F(TimerTest, CountdownDestroyedElsewhereCountsAsNone) {
    timer_.StartTimer(3);
    engine::DestroyImmediate(world().FindObject("Timer"));
    EXPECT_EQ(timer_.CurrentTimer(), nullptr);
    // Stopping with no countdown left must be harmless, and the wrapper must still be able to
    // start another.
    timer_.StopTimer();
    timer_.StartTimer(1);
    Quarters(4);
    EXPECT_EQ(seen_.back().what, "end");
}

TEST_F(TimerTest, TimeScaleZeroHoldsTheCountdown) {
    timer_.StartTimer(2);
    engine::Time::SetTimeScale(0.0f);
    Quarters(12);
    EXPECT_EQ(seen_.size(), 2u);  // start and the first tick
    engine::Time::SetTimeScale(1.0f);
    Quarters(8);
    EXPECT_EQ(seen_.back().what, "end");
}

TEST_F(TimerTest, DestroyingTheWrapperEndsItsCountdown) {
    {
        QorvTimer local;
        local.StartTimer(5);
        Frame();
        EXPECT_NE(world().FindObject("Timer"), nullptr);
    }
    Quarters(24);  // the relays of the gone wrapper must never run
    EXPECT_EQ(world().FindObject("Timer"), nullptr);
}

class ObjectTimerTest : public rwtest::EngineTest {
protected:
    QorvObjectTImer* MakeTimer() {
        return engine::Object::Create("Countdown")->AddComponent<QorvObjectTImer>();
    }
};

TEST_F(ObjectTimerTest, InitDropsEarlierListeners) {
    QorvObjectTImer* timer = MakeTimer();
    int early = 0;
    timer->handleStartTimer.AddListener([&early] { ++early; });
    int attached = 0;
    // Init drops old listeners, runs this callback, then raises start, so a listener attached here
    // still hears the start.
    timer->Init(1, [&attached](QorvObjectTImer& t) {
        t.handleStartTimer.AddListener([&attached] { ++attached; });
    });
    EXPECT_EQ(early, 0);
    EXPECT_EQ(attached, 1);
}

TEST_F(ObjectTimerTest, HidingTheObjectStopsItAndClearsListeners) {
    QorvObjectTImer* timer = MakeTimer();
    int ends = 0;
    timer->Init(
        2, [&ends](QorvObjectTImer& t) { t.handleCompleteTimer.AddListener([&ends] { ++ends; }); });
    timer->gameObject().SetActive(false);
    EXPECT_EQ(timer->handleCompleteTimer.listenerCount(), 0u);
    EXPECT_EQ(timer->handleTick.listenerCount(), 0u);
    timer->gameObject().SetActive(true);
    Frames(20, 0.25);
    EXPECT_EQ(ends, 0);
    // Init(2) took the first second at once, leaving 1. Five seconds after reactivation it is
    // still 1, so showing the object again does not resume the countdown.
    EXPECT_EQ(timer->remainingSeconds(), 1);
}

}  // namespace
