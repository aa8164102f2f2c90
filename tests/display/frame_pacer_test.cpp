// Real time in the window: frames a refresh apart, deltas that follow the wall clock, no burst
// after an overrun and no leap after a stall.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display/frame_pacer.h"

namespace {

struct FakeTime {
    int64_t now = 1'000'000;
    std::vector<int64_t> sleeps;
};

engine::FramePacer Pacer(FakeTime& t, double hz, bool present_waits = false) {
    return engine::FramePacer(
        hz, present_waits, [&t] { return t.now; },
        [&t](int64_t us) {
            t.sleeps.push_back(us);
            t.now += us;
        });
}

TEST(FramePacer, WaitsForTheNextRefreshAndReportsTheWallTime) {
    FakeTime t;
    engine::FramePacer pacer = Pacer(t, 50.0);
    EXPECT_EQ(pacer.periodUs(), 20'000);
    EXPECT_EQ(pacer.NextFrame(), 20'000);  // the first frame: one period
    t.now += 5'000;                        // the frame's work
    EXPECT_EQ(pacer.NextFrame(), 20'000);
    ASSERT_EQ(t.sleeps.size(), 1u);
    EXPECT_EQ(t.sleeps[0], 15'000);
}

TEST(FramePacer, AnOverrunFrameIsFollowedAtOnceWithoutABurst) {
    FakeTime t;
    engine::FramePacer pacer = Pacer(t, 50.0);
    pacer.NextFrame();
    t.now += 50'000;  // two and a half periods of work
    EXPECT_EQ(pacer.NextFrame(), 50'000);
    EXPECT_TRUE(t.sleeps.empty());
    t.now += 1'000;
    EXPECT_EQ(pacer.NextFrame(), 20'000);  // a whole period again, not a catch-up
}

TEST(FramePacer, AStallCountsAsAtMostTheLongestDelta) {
    FakeTime t;
    engine::FramePacer pacer = Pacer(t, 60.0);
    pacer.NextFrame();
    t.now += 5'000'000;
    EXPECT_EQ(pacer.NextFrame(), engine::kMaxFrameDeltaUs);
}

TEST(FramePacer, APresentThatWaitsForTheRefreshIsNotWaitedForAgain) {
    FakeTime t;
    engine::FramePacer pacer = Pacer(t, 60.0, true);
    pacer.NextFrame();
    t.now += 16'000;
    EXPECT_EQ(pacer.NextFrame(), 16'000);
    EXPECT_TRUE(t.sleeps.empty());
}

TEST(FramePacer, AnUnknownRefreshRateIsSixtyHertz) {
    FakeTime t;
    for (double hz : {0.0, -5.0, 1.0 / 0.0})
        EXPECT_EQ(Pacer(t, hz).periodUs(), 16'667) << hz;
}

}  // namespace
