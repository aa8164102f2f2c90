/*
 * Drives the frame-rate overlay with frames of chosen length and checks the text of its label. The
 * fixture boots an empty scene and attaches the component; the tests step frames through the
 * engine and compare the label with an expected average, minimum and maximum. Frame lengths are
 * exact in binary, so measuring windows close on predictable frame counts. With 1/64 s frames and
 * one-second windows, two full windows plus one frame, 129 in total, bring the text to its steady
 * state.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/helpers/qorv_fps.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/render/overlay.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv::QorvCore::QorvFps;

class FpsTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // The build list and the scene builder have to be in place before Boot, which starts the
        // world from them.
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
        fps_ = engine::Object::Create("FpsConsole")->AddComponent<QorvFps>();
    }

    // The text of the overlay label drawn in the latest frame.
    std::string Shown() const {
        // A label count other than one gives a text such as "<0>", so a missing or doubled label
        // fails the comparison instead of reading a wrong entry.
        const auto& labels = engine::Overlay::labels();
        return labels.size() == 1 ? labels[0].text : "<" + std::to_string(labels.size()) + ">";
    }
    static std::string Text(int avg, int min, int max) {
        return "AVG:" + std::to_string(avg) + "; MIN:" + std::to_string(min) +
               "; MAX:" + std::to_string(max);
    }
    // Frames of `seconds` until the shown text changes (at most `limit`).
    void UntilChanged(double seconds, int limit = 400) {
        const std::string before = Shown();
        // The limit ends the loop if the text never changes: at 1/64 s, 400 frames span more than
        // six one-second windows. The caller's own check then reports the stale text.
        for (int i = 0; i < limit && Shown() == before; ++i)
            Frame(seconds);
    }

    QorvFps* fps_ = nullptr;
};

TEST_F(FpsTest, DrawsOneLabelTopLeftInSize20) {
    Frame(1.0 / 64);
    const auto& labels = engine::Overlay::labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].rect, engine::Rect(5, 40, 100, 25));
    EXPECT_EQ(labels[0].style.fontSize, 20);
    EXPECT_EQ(labels[0].text, "AVG:0; MIN:0; MAX:0");
}

struct SteadyCase {
    double frame_seconds;  // exact in binary, so windows close on exact frame counts
    float refresh;
    int rate;
    int frames_per_window;
};

class SteadyRateTable : public FpsTest, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(SteadyRateTable, FirstWindowShowsZerosThenMinimumCatchesUp) {
    const SteadyCase& c = GetParam();
    fps_->refresh = c.refresh;
    Frames(c.frames_per_window, c.frame_seconds);
    EXPECT_EQ(Shown(), Text(0, 0, 0));
    // A finished window is shown one frame after its last one: with 64 frames per window, frame 65
    // is the first to show a rate.
    Frame(c.frame_seconds);
    EXPECT_EQ(Shown(), Text(c.rate, 0, c.rate)) << "the first window's minimum starts at 0";
    Frames(c.frames_per_window - 1, c.frame_seconds);
    EXPECT_EQ(Shown(), Text(c.rate, 0, c.rate));
    Frame(c.frame_seconds);
    EXPECT_EQ(Shown(), Text(c.rate, c.rate, c.rate));
    Frames(c.frames_per_window * 3, c.frame_seconds);
    EXPECT_EQ(Shown(), Text(c.rate, c.rate, c.rate));
}

INSTANTIATE_TEST_SUITE_P(
    Rates, SteadyRateTable,
    ::testing::Values(SteadyCase{1.0 / 64, 1.0f, 64, 64}, SteadyCase{1.0 / 32, 1.0f, 32, 32},
                      SteadyCase{1.0 / 16, 0.5f, 16, 8}, SteadyCase{1.0 / 64, 0.25f, 64, 16}),
    [](const auto& info) {
        return rwtest::CaseName(info.param.rate, "fps refresh", info.param.refresh);
    });

TEST_F(FpsTest, SlowFramesLowerTheWindowMinimumOnly) {
    Frames(129, 1.0 / 64);
    ASSERT_EQ(Shown(), Text(64, 64, 64));
    Frame(1.0 / 32);  // smoothed: 1/64 moved a fifth of the way to 1/32 -> 53 per second
    UntilChanged(1.0 / 64);
    const std::string shown = Shown();
    EXPECT_NE(shown.find("MIN:53;"), std::string::npos) << shown;
    EXPECT_NE(shown.find("MAX:64"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("AVG:64"), std::string::npos) << shown;
    // Smoothing carries the slow frame into the frames after it, so recovery is awaited over two
    // changes of text. If the text has already settled, a call just spends its 400 frames.
    UntilChanged(1.0 / 64);
    UntilChanged(1.0 / 64);
    EXPECT_EQ(Shown(), Text(64, 64, 64)) << "later steady windows recover";
}

TEST_F(FpsTest, AStallCountsAsOneSlowFrameAndClosesTheWindowSooner) {
    Frames(129, 1.0 / 64);
    Frame(2.0);  // smoothed frame time 0.4125 s: rate 2
    UntilChanged(1.0 / 64);
    EXPECT_NE(Shown().find("MIN:2;"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("MAX:64"), std::string::npos) << Shown();
}

TEST_F(FpsTest, FrozenTimeIsNotCounted) {
    engine::Time::SetTimeScale(0.0f);
    Frames(5, 1.0 / 64);
    EXPECT_EQ(Shown(), Text(0, 0, 0));

    engine::Time::SetTimeScale(1.0f);
    // A fresh counter needs the same 129 frames, so the five frozen ones added nothing to the
    // first window.
    Frames(129, 1.0 / 64);
    ASSERT_EQ(Shown(), Text(64, 64, 64));
    engine::Time::SetTimeScale(0.0f);
    Frames(300, 1.0 / 64);
    EXPECT_EQ(Shown(), Text(64, 64, 64));
    engine::Time::SetTimeScale(1.0f);
    Frames(128, 1.0 / 64);
    EXPECT_EQ(Shown(), Text(64, 64, 64));
}

TEST_F(FpsTest, DisabledOverlayDrawsNothing) {
    Frame(1.0 / 64);
    fps_->SetEnabled(false);
    Frame(1.0 / 64);
    EXPECT_TRUE(engine::Overlay::labels().empty());
}

}  // namespace
