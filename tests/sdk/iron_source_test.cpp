// The ad-mediation stand-in: start, interstitial load/show cycle, scripted outcomes, rewarded
// videos, pause forwarding and delivery from the dispatcher only.
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/iron_source.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using sdk::InterstitialState;
using sdk::IronSource;
using sdk::IronSourceError;
using sdk::IronSourceEvents;
using ::testing::ElementsAre;

// Records the interstitial callbacks as words in trace_, so a test can compare the whole sequence,
// including its order, with one ElementsAre.
class IronSourceTest : public sdktest::SdkTest {
protected:
    IronSourceTest() {
        // The reset has to come before the handlers are added, so that they are attached to a
        // fresh client.
        IronSource::Reset();
        // Builds a handler that appends a fixed word. The name is captured as a pointer, which is
        // fine for the string literals passed below, as they live for the whole program.
        auto note = [this](const char* name) { return [this, name] { trace_.push_back(name); }; };
        IronSourceEvents::onSdkInitializationCompletedEvent().Add(note("init"));
        IronSourceEvents::onInterstitialAdReadyEvent().Add(note("ready"));
        // Failures carry an error, so these handlers add its code to the word, as in "loadFailed
        // 508".
        IronSourceEvents::onInterstitialAdLoadFailedEvent().Add([this](IronSourceError e) {
            trace_.push_back("loadFailed " + std::to_string(e.code));
        });
        IronSourceEvents::onInterstitialAdOpenedEvent().Add(note("opened"));
        IronSourceEvents::onInterstitialAdShowSucceededEvent().Add(note("shown"));
        IronSourceEvents::onInterstitialAdShowFailedEvent().Add([this](IronSourceError e) {
            trace_.push_back("showFailed " + std::to_string(e.code));
        });
        IronSourceEvents::onInterstitialAdClickedEvent().Add(note("clicked"));
        IronSourceEvents::onInterstitialAdClosedEvent().Add(note("closed"));
    }
    ~IronSourceTest() override { IronSource::Reset(); }

    // Clears the trace after the start has been answered, so the tests that use it do not see the
    // "init" entry.
    void StartAndSettle() {
        IronSource::Start("a1b2c3d4e");
        Frame();
        trace_.clear();
    }

    // Searches lines of any level, which is what the checks that a key is absent need.
    bool Logged(std::string_view fragment) {
        for (const engine::LogLine& line : log().Lines())
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> trace_;
};

TEST_F(IronSourceTest, StartRaisesInitialisationNextFrameAndNeverLogsTheKey) {
    IronSource::Start("a1b2c3d4e");
    // Start sets the started flag and the key at once, but the event waits for the next frame, so
    // the trace is still empty.
    EXPECT_TRUE(trace_.empty());
    EXPECT_TRUE(IronSource::isStarted());
    EXPECT_EQ(IronSource::startedKey(), "a1b2c3d4e");
    Frame();
    EXPECT_THAT(trace_, ElementsAre("init"));
    EXPECT_TRUE(IronSource::IsRewardedVideoAvailable());

    IronSource::Start("a1b2c3d4e");  // the same key again: nothing
    IronSource::Start("ffffffff0");  // another key: warned and ignored
    Frame();
    EXPECT_THAT(trace_, ElementsAre("init"));
    EXPECT_EQ(IronSource::startedKey(), "a1b2c3d4e");
    EXPECT_TRUE(Logged("already started"));
    // Both the accepted key and the ignored one must stay out of the log, including the warning
    // about the second start.
    EXPECT_FALSE(Logged("a1b2c3d4e"));
    EXPECT_FALSE(Logged("ffffffff0"));
    // Ignored calls are counted too: one real start, one repeat and one with another key make 3.
    EXPECT_EQ(IronSource::CallCount("Start"), 3);
}

TEST_F(IronSourceTest, EmptyKeyIsRefusedAndLoadsFailAsNotStarted) {
    // An empty key is logged as an error and does not throw, and the client stays unstarted.
    IronSource::Start("");
    EXPECT_FALSE(IronSource::isStarted());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "application key is empty"));
    IronSource::LoadInterstitial();
    Frame();
    // The refused load still answers through the event, a frame later, with code 508.
    EXPECT_THAT(trace_, ElementsAre("loadFailed 508"));
    EXPECT_FALSE(IronSource::IsInterstitialReady());
}

TEST_F(IronSourceTest, LoadShowCloseCycleArrivesFrameByFrame) {
    StartAndSettle();
    IronSource::LoadInterstitial();
    EXPECT_EQ(IronSource::interstitialState(), InterstitialState::Loading);
    EXPECT_FALSE(IronSource::IsInterstitialReady());
    // The second request joins the pending load, so a single "ready" arrives although the call
    // count at the end is 2.
    IronSource::LoadInterstitial();  // in flight: coalesced
    Frame();
    EXPECT_THAT(trace_, ElementsAre("ready"));
    EXPECT_TRUE(IronSource::IsInterstitialReady());

    IronSource::ShowInterstitial();
    // Showing uses up the loaded ad at once, before the opened event has been raised.
    EXPECT_FALSE(IronSource::IsInterstitialReady());
    // The click is made here, and the size is read after it. The trace may still hold only
    // "ready", because a click raises its event from a later frame and not inside the call. That
    // it was accepted shows in the "clicked" entry below.
    EXPECT_FALSE(IronSource::ClickShownInterstitial() && trace_.size() > 1);
    Frame();
    EXPECT_THAT(trace_, ElementsAre("ready", "opened", "shown", "clicked"));
    // The close comes one frame after the opening, so a test can act while the ad is on screen.
    Frame();
    EXPECT_THAT(trace_, ElementsAre("ready", "opened", "shown", "clicked", "closed"));
    EXPECT_EQ(IronSource::interstitialState(), InterstitialState::NotLoaded);
    // With the ad closed there is nothing to click, and the call reports that by returning false.
    EXPECT_FALSE(IronSource::ClickShownInterstitial());
    EXPECT_EQ(IronSource::CallCount("LoadInterstitial"), 2);
}

TEST_F(IronSourceTest, ScriptedOutcomes) {
    StartAndSettle();
    // A scripted error is passed on to the handler unchanged, so its code 7 shows up in the trace.
    IronSource::ScriptNextLoadFails({7, "offline"});
    IronSource::LoadInterstitial();
    Frame();
    EXPECT_THAT(trace_, ElementsAre("loadFailed 7"));
    EXPECT_EQ(IronSource::interstitialState(), InterstitialState::NotLoaded);

    // A stalled load raises neither ready nor loadFailed, so the trace stays as it was through
    // three frames.
    IronSource::ScriptNextLoadStalls();
    IronSource::LoadInterstitial();
    Frames(3);
    EXPECT_THAT(trace_, ElementsAre("loadFailed 7"));
    EXPECT_FALSE(IronSource::IsInterstitialReady());

    // The new request is not merged into the stalled one, as it would be with a load that is still
    // due to be answered. It gets its own answer in the next frame.
    IronSource::LoadInterstitial();  // a new load after the stalled one
    Frame();
    ASSERT_TRUE(IronSource::IsInterstitialReady());
    // The failed show uses up the ad too: the state returns to NotLoaded, and a new load is needed
    // before the next show.
    IronSource::ScriptNextShowFails({9, "broken creative"});
    IronSource::ShowInterstitial();
    Frames(2);
    EXPECT_THAT(trace_, ElementsAre("loadFailed 7", "ready", "showFailed 9"));
    EXPECT_EQ(IronSource::interstitialState(), InterstitialState::NotLoaded);

    IronSource::ShowInterstitial();  // nothing ready
    Frame();
    // A show with nothing loaded fails with 509, which tells it apart from the scripted 9.
    EXPECT_EQ(trace_.back(), "showFailed 509");
}

// If the reload were answered inside the handler, the three failures would follow one another
// within a single frame. Here each frame answers one load.
TEST_F(IronSourceTest, AHandlerRequestingAReloadOnFailureIsAnsweredNextFrameNotRecursively) {
    StartAndSettle();
    IronSourceEvents::onInterstitialAdLoadFailedEvent().Add(
        [](IronSourceError) { IronSource::LoadInterstitial(); });
    for (int i = 0; i < 3; ++i)
        IronSource::ScriptNextLoadFails();
    IronSource::LoadInterstitial();
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        // In frame 1 the first load fails and the handler requests the second, so the count is 2.
        // Frames 2 and 3 bring it to 3 and 4.
        EXPECT_EQ(IronSource::CallCount("LoadInterstitial"), frame + 1);
    }
    // The three scripted failures are spent, so the fourth load succeeds. The failure handler does
    // not run, and the count stays at 4.
    Frame();
    EXPECT_EQ(IronSource::CallCount("LoadInterstitial"), 4);
    EXPECT_THAT(trace_, ElementsAre("loadFailed 510", "loadFailed 510", "loadFailed 510", "ready"));
}

TEST_F(IronSourceTest, LatencyDelaysEveryAnswer) {
    // Set before Start because the latency applies to the initialisation answer as well: nothing
    // after two frames, "init" in the third.
    IronSource::SetLatencyFrames(3);
    IronSource::Start("a1b2c3d4e");
    Frames(2);
    EXPECT_TRUE(trace_.empty());
    Frame();
    EXPECT_THAT(trace_, ElementsAre("init"));
}

TEST_F(IronSourceTest, RewardedVideoRunsItsWholeSequence) {
    // The handlers below capture this local by reference, so no callback may run after the test
    // body has ended.
    std::vector<std::string> rewarded;
    IronSourceEvents::onRewardedVideoAdOpenedEvent().Add([&] { rewarded.push_back("opened"); });
    IronSourceEvents::onRewardedVideoAdStartedEvent().Add([&] { rewarded.push_back("started"); });
    IronSourceEvents::onRewardedVideoAdEndedEvent().Add([&] { rewarded.push_back("ended"); });
    IronSourceEvents::onRewardedVideoAdRewardedEvent().Add(
        [&](sdk::IronSourcePlacement p) { rewarded.push_back("rewarded " + p.placementName); });
    IronSourceEvents::onRewardedVideoAdClosedEvent().Add([&] { rewarded.push_back("closed"); });
    IronSourceEvents::onRewardedVideoAdShowFailedEvent().Add(
        [&](IronSourceError) { rewarded.push_back("failed"); });

    // Without a start the show is answered by the failed event alone, and no part of the normal
    // sequence runs.
    IronSource::ShowRewardedVideo();  // before start: nothing available
    Frame();
    EXPECT_THAT(rewarded, ElementsAre("failed"));
    rewarded.clear();
    StartAndSettle();
    // The placement name travels with the request and comes back in the reward. The video is
    // unavailable from the moment of the call.
    IronSource::ShowRewardedVideo("Chest");
    EXPECT_FALSE(IronSource::IsRewardedVideoAvailable());
    Frames(2);
    EXPECT_THAT(rewarded, ElementsAre("opened", "started", "ended", "rewarded Chest", "closed"));
    // Unlike an interstitial, a rewarded video becomes available again after closing without an
    // explicit load.
    EXPECT_TRUE(IronSource::IsRewardedVideoAvailable());
}

// Pause changes are accepted before any start. They update the flag and the call record but do not
// start the client.
TEST_F(IronSourceTest, PauseIsRecordedWithoutTouchingAdState) {
    IronSource::OnApplicationPause(true);
    EXPECT_TRUE(IronSource::paused());
    IronSource::OnApplicationPause(false);
    EXPECT_FALSE(IronSource::paused());
    EXPECT_THAT(IronSource::Calls(),
                ElementsAre("OnApplicationPause(true)", "OnApplicationPause(false)"));
    EXPECT_FALSE(IronSource::isStarted());
}

TEST_F(IronSourceTest, DeliveredCallbacksComeFromTheDispatcherAndEveryListIsPerRun) {
    int banners = 0;
    IronSourceEvents::onBannerAdLoadedEvent().Add([&] { ++banners; });
    // Deliver queues the callback and does not run it inside the call, so the counter moves in the
    // next frame.
    IronSource::Deliver([] { IronSourceEvents::onBannerAdLoadedEvent().Raise(); });
    EXPECT_EQ(banners, 0);
    Frame();
    EXPECT_EQ(banners, 1);
    EXPECT_GT(IronSourceEvents::TotalHandlers(), 0u);

    // The run ends with this start still unanswered. The new run must have neither the handlers
    // nor the started flag.
    IronSource::Start("a1b2c3d4e");
    NewRun();
    EXPECT_EQ(IronSourceEvents::TotalHandlers(), 0u);
    EXPECT_FALSE(IronSource::isStarted());
}

TEST_F(IronSourceTest, CallsFromAnotherThreadAreRefused) {
    bool refused = false;
    std::thread other([&] {
        // The exception has to be caught on this thread, because one that escapes a std::thread
        // function ends the program.
        try {
            IronSource::LoadInterstitial();
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    // Joining first makes it valid to read the flag here, since the other thread has finished
    // writing it.
    other.join();
    EXPECT_TRUE(refused);
}

}  // namespace
