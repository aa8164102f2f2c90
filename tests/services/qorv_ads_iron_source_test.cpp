// The interstitial scheduler: remote switch and cooldown, the delayed network start, showing only
// when ready, the reward top-up, reloads, pause forwarding and listener lifetime.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "sdk/cloud_services.h"
#include "sdk/iron_source.h"
#include "services/qorv_ads_iron_source.h"
#include "services/remote_config_controller.h"
#include "tests/services/services_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::QorvAdsIronSource;
using Settings = RemoteConfigController::Settings;
using sdk::IronSource;
using sdk::IronSourceEvents;

constexpr const char* kKey = "0000adkey";  // an obvious dummy

class AdsSchedulerTest : public servicestest::ServicesTest {
protected:
    // The network is reset before the scheduler exists, because a reset afterwards could undo what
    // the scheduler sets up on activation.
    AdsSchedulerTest() {
        IronSource::Reset();
        // The controller's own start-up stays off (inactive object): tests deliver its answers.
        config_object_ = engine::Object::Create("Config");
        config_object_->SetActive(false);
        controller_ = config_object_->AddComponent<RemoteConfigController>();
        scheduler_ = Place(controller_);
    }
    ~AdsSchedulerTest() override { IronSource::Reset(); }

    // The object stays inactive until the reference is set, so the scheduler already has its
    // controller when it is activated. Passing null gives a scheduler without one.
    QorvAdsIronSource* Place(RemoteConfigController* controller) {
        engine::Object* ads = engine::Object::Create("Ads");
        ads->SetActive(false);
        auto* scheduler = ads->AddComponent<QorvAdsIronSource>();
        scheduler->_remoteConfigController = engine::Ref<RemoteConfigController>(controller);
        ads->SetActive(true);
        return scheduler;
    }

    // Raises the controller's event directly, which works although its object is inactive. The
    // scheduler sees the same call as for a real answer, with no fetch involved.
    void Deliver(float cooldown, bool ads, std::string key = kKey) {
        controller_->RemoteLoad.Raise(Settings(cooldown, ads, std::move(key)));
    }
    // Delivers the settings and lets the network start and load.
    void StartAds(float cooldown) {
        Deliver(cooldown, true);
        // Eight frames of 0.02 make 0.16 s, enough for the start delay to run out.
        Frames(8, 0.02);
        ASSERT_TRUE(IronSource::isStarted());
    }
    // Shows and Loads count the recorded calls, so ClearCalls sets both back to zero.
    int Shows() { return IronSource::CallCount("ShowInterstitial"); }
    int Loads() { return IronSource::CallCount("LoadInterstitial"); }

    engine::Object* config_object_ = nullptr;
    RemoteConfigController* controller_ = nullptr;
    QorvAdsIronSource* scheduler_ = nullptr;
};

// 120 frames of 0.5 s are a full minute, twice the cooldown, yet the count stays at 30: with
// adverts off it does not run at all.
TEST_F(AdsSchedulerTest, AdvertsOffStartNothingAndHoldTheCount) {
    Deliver(30.0f, false);
    Frames(120, 0.5);
    EXPECT_FALSE(IronSource::isStarted());
    EXPECT_EQ(Loads(), 0);
    EXPECT_EQ(Shows(), 0);
    EXPECT_FLOAT_EQ(scheduler_->currentTime(), 30.0f);
}

TEST_F(AdsSchedulerTest, AdvertsOnStartTheNetworkAfterADelayAndWaitOneCooldown) {
    const float delivered_at = engine::Time::time();
    Deliver(45.0f, true);
    // After 0.05 s the network must still be waiting; the three frames that follow bring the total
    // to 0.2 s, by which time it has started.
    Frame(0.05);
    EXPECT_FALSE(IronSource::isStarted());
    Frames(3, 0.05);
    ASSERT_TRUE(IronSource::isStarted());
    EXPECT_EQ(IronSource::startedKey(), kKey);
    EXPECT_EQ(IronSource::pluginVersion(), "7.2.1-ri");
    EXPECT_EQ(Loads(), 1);
    // The key is handed to the network but must not appear in the info log.
    EXPECT_FALSE(log().Contains(engine::LogLevel::Info, kKey));

    EXPECT_TRUE(IronSource::IsInterstitialReady());
    // The limit of 60 s ends the loop if no advert is shown, so the test fails instead of hanging.
    while (Shows() == 0 && engine::Time::time() < 60.0f)
        Frame(0.25);
    EXPECT_EQ(Shows(), 1);
    EXPECT_GE(engine::Time::time() - delivered_at, 45.0f);
    // The count is checked once a frame, so the show can come up to one 0.25 s step after 45 s.
    // The half-second window leaves room for that but not for a second cooldown.
    EXPECT_LT(engine::Time::time() - delivered_at, 45.5f);
    EXPECT_FLOAT_EQ(scheduler_->currentTime(), 45.0f) << "restarted in full on the show frame";
}

// Both the start delay and the count use scaled time. One second of frames at scale 0 changes
// neither, and 0.2 s at scale 1 is then enough for the start.
TEST_F(AdsSchedulerTest, TimeScaleZeroFreezesTheStartDelayAndTheCount) {
    engine::Time::SetTimeScale(0.0f);
    Deliver(5.0f, true);
    Frames(20, 0.05);
    EXPECT_FALSE(IronSource::isStarted());
    EXPECT_FLOAT_EQ(scheduler_->currentTime(), 5.0f);
    engine::Time::SetTimeScale(1.0f);
    Frames(4, 0.05);
    EXPECT_TRUE(IronSource::isStarted());
}

TEST_F(AdsSchedulerTest, ZeroCooldownShowsOnTheFirstReadyFrame) {
    Deliver(0.0f, true);
    // The loop ends at the first frame that leaves an advert ready or shown. If the scheduler let
    // a ready frame pass without showing, Shows would still be 0 and the check would fail.
    while (!IronSource::IsInterstitialReady() && Shows() == 0)
        Frame(0.02);
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(IronSource::interstitialState(), sdk::InterstitialState::Showing);
}

TEST_F(AdsSchedulerTest, AnOverdueCountShowsOnTheFirstReadyFrameAndRestartsInFull) {
    // The stall applies to the next load, so it has to be scripted before StartAds, which triggers
    // that load.
    IronSource::ScriptNextLoadStalls();
    StartAds(2.0f);
    // With no advert ready the count runs on below zero instead of stopping or restarting.
    while (scheduler_->currentTime() > -3.0f)
        Frame(0.25);
    EXPECT_EQ(Shows(), 0);
    EXPECT_GT(IronSource::CallCount("IsInterstitialReady"), 1) << "asked every overdue frame";

    const float overdue = scheduler_->currentTime();
    IronSourceEvents::onRewardedVideoAdClosedEvent().Raise();  // overdue: about -3 + 10
    EXPECT_FLOAT_EQ(scheduler_->currentTime(), overdue + 10.0f);
    // The added 10 s put the count at about 7, so it has to run down past zero again before the
    // scheduler can show.
    while (scheduler_->currentTime() > -3.0f)
        Frame(0.25);
    // The stalled load never completes, so the test asks for another one itself. One frame later
    // the advert is shown and the count is back at 2, not at 2 minus the overrun of about 3.
    IronSource::LoadInterstitial();
    Frame(0.25);
    EXPECT_EQ(Shows(), 1);
    EXPECT_FLOAT_EQ(scheduler_->currentTime(), 2.0f) << "no overrun carried";
}

// A count below 10 gains 10: 4 becomes 14 and 9.5 becomes 19.5. At 10 or more it is left alone, so
// 10 stays 10 and 12 stays 12.
TEST_F(AdsSchedulerTest, AClosedRewardedVideoTopsUpAShortCount) {
    struct Case {
        float left;
        float expected;
    };
    for (const Case c :
         {Case{4.0f, 14.0f}, Case{12.0f, 12.0f}, Case{10.0f, 10.0f}, Case{9.5f, 19.5f}}) {
        SCOPED_TRACE(c.left);
        Deliver(c.left, false);  // adverts off: the rule applies all the same
        IronSourceEvents::onRewardedVideoAdClosedEvent().Raise();
        EXPECT_FLOAT_EQ(scheduler_->currentTime(), c.expected);
    }
}

// No frame runs between raising the event and counting, so the load must be requested inside the
// handler itself. The 30 s cooldown keeps the scheduler's own shows out of the way.
TEST_F(AdsSchedulerTest, EachClosedOrFailedInterstitialRequestsExactlyOneLoad) {
    StartAds(30.0f);
    struct Case {
        const char* name;
        // The lambdas below capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*raise)();
    };
    for (const Case c : {
             Case{"closed", [] { IronSourceEvents::onInterstitialAdClosedEvent().Raise(); }},
             Case{"load failed",
                  [] {
                      IronSourceEvents::onInterstitialAdLoadFailedEvent().Raise({1, "x"});
                  }},
             Case{"show failed",
                  [] {
                      IronSourceEvents::onInterstitialAdShowFailedEvent().Raise({2, "y"});
                  }},
         }) {
        SCOPED_TRACE(c.name);
        // Drops the load made at start-up and the one from the previous case, so each case counts
        // from zero.
        IronSource::ClearCalls();
        c.raise();
        EXPECT_EQ(Loads(), 1);
    }
}

// 60 frames of 0.05 s make 3 s against a 1 s cooldown, enough for one show, its close and the load
// that follows. The counts are lower bounds because a second cycle may fit in.
TEST_F(AdsSchedulerTest, AWholeCycleLogsTheNetworkCallbacksAndReloadsAfterTheClose) {
    StartAds(1.0f);
    IronSource::ClearCalls();
    Frames(60, 0.05);
    EXPECT_GE(Shows(), 1);
    EXPECT_GE(Loads(), 1) << "the close asks for the next interstitial";
    for (const char* line : {"QorvAdsIronSource: I got InterstitialAdReadyEvent",
                             "QorvAdsIronSource: I got InterstitialAdOpenedEvent",
                             "QorvAdsIronSource: I got InterstitialAdShowSucceededEvent"})
        EXPECT_TRUE(log().Contains(engine::LogLevel::Info, line)) << line;
}

// Half a second is well past the start delay, so a start that was merely late would show up here.
// The single error also proves that the refusal is not repeated every frame.
TEST_F(AdsSchedulerTest, AnEmptyKeyWithAdvertsOnIsRefusedWithOneError) {
    Deliver(10.0f, true, "");
    Frames(10, 0.05);
    EXPECT_FALSE(IronSource::isStarted());
    EXPECT_EQ(IronSource::CallCount("Start"), 0);
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(scheduler_->adsShow()) << "the count still runs; nothing is ever ready";
}

// No settings are delivered, so adverts were never switched on. The call list must hold just these
// two entries, which also shows that setting up the scheduler calls nothing on the network.
TEST_F(AdsSchedulerTest, PauseIsForwardedAlsoWithAdvertsOff) {
    world().SetPaused(true);
    Frame();
    world().SetPaused(false);
    Frame();
    EXPECT_THAT(IronSource::Calls(),
                ::testing::ElementsAre("OnApplicationPause(true)", "OnApplicationPause(false)"));
}

// Follows the handler counts through deactivation, reactivation and destruction of the controller.
TEST_F(AdsSchedulerTest, ListenersFollowActivationAndNeverOutliveTheScheduler) {
    EXPECT_TRUE(scheduler_->listening());
    EXPECT_EQ(controller_->RemoteLoad.Count(), 1u);
    scheduler_->gameObject().SetActive(false);
    EXPECT_EQ(controller_->RemoteLoad.Count(), 0u);
    // Settings raised while nobody listens are not replayed later; only the delivery after
    // reactivation reaches the count.
    Deliver(3.0f, true);  // missed while deactivated
    EXPECT_FALSE(scheduler_->adsShow());
    scheduler_->gameObject().SetActive(true);
    Deliver(3.0f, false);
    EXPECT_FLOAT_EQ(scheduler_->currentTime(), 3.0f);

    // The controller goes first (scene teardown order); the network's lists still let go.
    engine::DestroyImmediate(config_object_);
    // The scheduler has to drop its network handlers even though its controller no longer exists.
    // A closed event raised afterwards must therefore request no load.
    scheduler_->gameObject().SetActive(false);
    EXPECT_EQ(IronSourceEvents::TotalHandlers(), 0u);
    IronSource::ClearCalls();
    IronSourceEvents::onInterstitialAdClosedEvent().Raise();
    EXPECT_EQ(Loads(), 0);
}

// The fixture's scheduler keeps its one handler, so a count of 1 means that the orphan added none.
TEST_F(AdsSchedulerTest, WithoutAControllerNothingListens) {
    QorvAdsIronSource* orphan = Place(nullptr);
    EXPECT_FALSE(orphan->listening());
    EXPECT_EQ(IronSourceEvents::onInterstitialAdClosedEvent().Count(), 1u);  // the fixture's one
}

// Runs the whole chain from server values to a started network, without Deliver. The values are
// set before the controller is activated, since its fetch takes them as they are at that moment.
TEST_F(AdsSchedulerTest, SettingsFetchedByTheControllerDriveTheScheduler) {
    sdk::RemoteConfigServer::Set("CooldownAdsShow", 30.0f);
    sdk::RemoteConfigServer::Set("AdsShow", true);
    sdk::RemoteConfigServer::Set("IronSourceAndroidId", kKey);
    config_object_->SetActive(true);  // the controller starts up and fetches
    // One second of frames covers both the fetched answer and the start delay.
    Frames(20, 0.05);
    EXPECT_TRUE(scheduler_->adsShow());
    EXPECT_FLOAT_EQ(scheduler_->cooldownAdsShow(), 30.0f);
    EXPECT_TRUE(IronSource::isStarted());
    EXPECT_EQ(IronSource::startedKey(), kKey);
}

}  // namespace
