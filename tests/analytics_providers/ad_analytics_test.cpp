// Ad analytics from the ad network's callbacks: registration, the mapping of every callback, and
// whole advert sequences raised by the network stand-in's dispatcher.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/qorv_analytics.h"
#include "analytics_providers/qorv_ad_analytics.h"
#include "engine/async/async_modules.h"
#include "sdk/iron_source.h"
#include "sdk/sdk_module.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/support/data_folder_test.h"

namespace {

namespace Runtime = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime;
using ::Qorv::QorvAd::Scripts::QorvAdAnalytics;
using ::Qorv::QorvCore::Scripts::Core::QorvLoader;
using ::Qorv::QorvCore::Scripts::GameAnalytics::QorvAnalytics;
using Format = ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdFormat;
using Action = ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdEventType;
using sdk::IronSource;
using sdk::IronSourceError;
using sdk::IronSourceEvents;
using sdk::IronSourcePlacement;
using ::testing::ElementsAre;

// Gives each test a world with the async and SDK modules installed and a list of every record
// logged. The ad callbacks are not subscribed yet; a test does that through
// RegisterAndRunAfterAnalytics, or step by step when the steps themselves are under test.
class AdAnalyticsTest : public rwtest::DataFolderTest {
protected:
    AdAnalyticsTest() : DataFolderTest("rw-ads") {}

    void SetUp() override {
        engine::InstallAsyncModules(world());
        sdk::InstallSdkModule(world());
        IronSource::Reset();
        // Listens on the public log event, so the tests see records as any other consumer of
        // QorvAnalytics would.
        QorvAnalytics::OnLogEvent().Add([this](Runtime::QorvGameEvent e) { events_.push_back(e); });
    }
    void TearDown() override {
        world_.reset();
        IronSource::Reset();
    }

    // What the loader does with the after-analytics list.
    void RegisterAndRunAfterAnalytics() {
        // Registration just queues the subscribing action; the callbacks have handlers only after
        // the list has been run.
        QorvAdAnalytics::RegisterAtStartup();
        ::Qorv::QorvCore::Scripts::Core::RunGuarded(QorvLoader::AfterAnalyticsInitializeFuncList());
    }

    // Keeps the order of arrival and drops the other formats, so a sequence check on interstitials
    // is not disturbed by, for example, a rewarded video becoming ready in the same run.
    std::vector<Action> Actions(Format format) const {
        std::vector<Action> actions;
        for (const auto& e : events_)
            if (e.QorvAnalyticsAdType == format) actions.push_back(e.QorvAnalyticsAdEventType);
        return actions;
    }

    // Grows through the whole test; tests clear it where earlier records would blur a check.
    std::vector<Runtime::QorvGameEvent> events_;
};

TEST_F(AdAnalyticsTest, RegistrationQueuesOneActionThatSubscribesEveryCallbackOnce) {
    // Compared with the size before, not with a fixed number, because the list may already hold
    // actions from elsewhere.
    const size_t before = QorvLoader::AfterAnalyticsInitializeFuncList()->size();
    QorvAdAnalytics::RegisterAtStartup();
    EXPECT_EQ(QorvLoader::AfterAnalyticsInitializeFuncList()->size(), before + 1);
    // Queuing must not subscribe anything, so the callback raised next goes unheard and leaves no
    // record.
    EXPECT_EQ(IronSourceEvents::TotalHandlers(), 0u);
    IronSourceEvents::onInterstitialAdReadyEvent().Raise();  // before the action: no event
    EXPECT_TRUE(events_.empty());

    ::Qorv::QorvCore::Scripts::Core::RunGuarded(QorvLoader::AfterAnalyticsInitializeFuncList());
    // The same 51 as the number of rows in Mappings(). A callback that is subscribed or dropped
    // changes this total, and its row must change with it.
    EXPECT_EQ(IronSourceEvents::TotalHandlers(), 51u);
    // Two samples, one callback that produces a record and one that produces none, show a single
    // handler each. A double subscription would log each advert step twice.
    EXPECT_EQ(IronSourceEvents::onInterstitialAdReadyEvent().Count(), 1u);
    EXPECT_EQ(IronSourceEvents::onSegmentReceivedEvent().Count(), 1u);
    // The guard logs an error thrown by an action and carries on, so a failed subscription would
    // show up here and not as an exception.
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// One row of the callback table: how to raise the callback and which record, if any, must come
// out.
struct Mapping {
    const char* callback;
    std::function<void()> raise;
    std::optional<Format> format;  // none: the callback sends nothing
    // Rows without a format leave this out, since no record exists to compare it with.
    Action action = Action::Undefined;
};

// Builds 51 rows: 22 callbacks that send nothing, 13 for interstitials and 16 for rewarded videos.
// Names ending in DO stand for the demand-only variants, which must give the same format and
// action as their plain counterparts. Several callbacks share an action: opened, show succeeded
// and started all mean Show, while ended and closed both mean Hide.
std::vector<Mapping> Mappings() {
    using E = IronSourceEvents;
    // The lambdas that use the error or the placement capture by copy, because they run after this
    // function has returned and its locals are gone.
    const IronSourceError error{42, "network message"};
    const IronSourcePlacement placement{"Chest", "coins", 100};
    const Format I = Format::Interstitial;
    const Format R = Format::RewardedVideo;
    // Silent callbacks are listed too, with an empty format, so that the test proves they are
    // handled without logging anything.
    return {
        {"BannerAdClicked", [] { E::onBannerAdClickedEvent().Raise(); }, {}},
        {"BannerAdLeftApplication", [] { E::onBannerAdLeftApplicationEvent().Raise(); }, {}},
        {"BannerAdLoaded", [] { E::onBannerAdLoadedEvent().Raise(); }, {}},
        {"BannerAdLoadFailed", [=] { E::onBannerAdLoadFailedEvent().Raise(error); }, {}},
        {"BannerAdScreenDismissed", [] { E::onBannerAdScreenDismissedEvent().Raise(); }, {}},
        {"BannerAdScreenPresented", [] { E::onBannerAdScreenPresentedEvent().Raise(); }, {}},
        {"ConsentAccept", [] { E::onConsentViewDidAcceptEvent().Raise("pre"); }, {}},
        {"ConsentDismiss", [] { E::onConsentViewDidDismissEvent().Raise("pre"); }, {}},
        {"ConsentLoadError",
         [=] { E::onConsentViewDidFailToLoadWithErrorEvent().Raise("pre", error); },
         {}},
        {"ConsentShowError",
         [=] { E::onConsentViewDidFailToShowWithErrorEvent().Raise("pre", error); },
         {}},
        {"ConsentLoaded", [] { E::onConsentViewDidLoadSuccessEvent().Raise("pre"); }, {}},
        {"ConsentShown", [] { E::onConsentViewDidShowSuccessEvent().Raise("pre"); }, {}},
        {"OfferwallCreditsFailed", [=] { E::onGetOfferwallCreditsFailedEvent().Raise(error); }, {}},
        {"OfferwallCredited",
         [] {
             E::onOfferwallAdCreditedEvent().Raise({{"credits", "5"}});
         },
         {}},
        {"OfferwallAvailable", [] { E::onOfferwallAvailableEvent().Raise(true); }, {}},
        {"OfferwallClosed", [] { E::onOfferwallClosedEvent().Raise(); }, {}},
        {"OfferwallOpened", [] { E::onOfferwallOpenedEvent().Raise(); }, {}},
        {"OfferwallShowFailed", [=] { E::onOfferwallShowFailedEvent().Raise(error); }, {}},
        {"Impression", [] { E::onImpressionSuccessEvent().Raise({}); }, {}},
        {"RewardedAvailability",
         [] { E::onRewardedVideoAvailabilityChangedEvent().Raise(true); },
         {}},
        {"SdkInitialised", [] { E::onSdkInitializationCompletedEvent().Raise(); }, {}},
        {"Segment", [] { E::onSegmentReceivedEvent().Raise("whales"); }, {}},
        {"IReady", [] { E::onInterstitialAdReadyEvent().Raise(); }, I, Action::Loaded},
        {"IReadyDO", [] { E::onInterstitialAdReadyDemandOnlyEvent().Raise("i1"); }, I,
         Action::Loaded},
        {"ILoadFailed", [=] { E::onInterstitialAdLoadFailedEvent().Raise(error); }, I,
         Action::LoadFail},
        {"ILoadFailedDO",
         [=] { E::onInterstitialAdLoadFailedDemandOnlyEvent().Raise("i1", error); }, I,
         Action::LoadFail},
        {"IOpened", [] { E::onInterstitialAdOpenedEvent().Raise(); }, I, Action::Show},
        {"IOpenedDO", [] { E::onInterstitialAdOpenedDemandOnlyEvent().Raise("i1"); }, I,
         Action::Show},
        {"IShowSucceeded", [] { E::onInterstitialAdShowSucceededEvent().Raise(); }, I,
         Action::Show},
        {"IShowFailed", [=] { E::onInterstitialAdShowFailedEvent().Raise(error); }, I,
         Action::ShowFail},
        {"IShowFailedDO",
         [=] { E::onInterstitialAdShowFailedDemandOnlyEvent().Raise("i1", error); }, I,
         Action::ShowFail},
        {"IClicked", [] { E::onInterstitialAdClickedEvent().Raise(); }, I, Action::Clicked},
        {"IClickedDO", [] { E::onInterstitialAdClickedDemandOnlyEvent().Raise("i1"); }, I,
         Action::Clicked},
        {"IClosed", [] { E::onInterstitialAdClosedEvent().Raise(); }, I, Action::Hide},
        {"IClosedDO", [] { E::onInterstitialAdClosedDemandOnlyEvent().Raise("i1"); }, I,
         Action::Hide},
        {"RReady", [] { E::onRewardedVideoAdReadyEvent().Raise(); }, R, Action::Loaded},
        {"RLoadedDO", [] { E::onRewardedVideoAdLoadedDemandOnlyEvent().Raise("r1"); }, R,
         Action::Loaded},
        {"RLoadFailed", [=] { E::onRewardedVideoAdLoadFailedEvent().Raise(error); }, R,
         Action::LoadFail},
        {"RLoadFailedDO",
         [=] { E::onRewardedVideoAdLoadFailedDemandOnlyEvent().Raise("r1", error); }, R,
         Action::LoadFail},
        {"ROpened", [] { E::onRewardedVideoAdOpenedEvent().Raise(); }, R, Action::Show},
        {"ROpenedDO", [] { E::onRewardedVideoAdOpenedDemandOnlyEvent().Raise("r1"); }, R,
         Action::Show},
        {"RStarted", [] { E::onRewardedVideoAdStartedEvent().Raise(); }, R, Action::Show},
        {"RShowFailed", [=] { E::onRewardedVideoAdShowFailedEvent().Raise(error); }, R,
         Action::ShowFail},
        {"RShowFailedDO",
         [=] { E::onRewardedVideoAdShowFailedDemandOnlyEvent().Raise("r1", error); }, R,
         Action::ShowFail},
        {"RClicked", [=] { E::onRewardedVideoAdClickedEvent().Raise(placement); }, R,
         Action::Clicked},
        {"RClickedDO", [] { E::onRewardedVideoAdClickedDemandOnlyEvent().Raise("r1"); }, R,
         Action::Clicked},
        {"REnded", [] { E::onRewardedVideoAdEndedEvent().Raise(); }, R, Action::Hide},
        {"RClosed", [] { E::onRewardedVideoAdClosedEvent().Raise(); }, R, Action::Hide},
        {"RClosedDO", [] { E::onRewardedVideoAdClosedDemandOnlyEvent().Raise("r1"); }, R,
         Action::Hide},
        {"RRewarded", [=] { E::onRewardedVideoAdRewardedEvent().Raise(placement); }, R,
         Action::RewardRecieved},
        {"RRewardedDO", [] { E::onRewardedVideoAdRewardedDemandOnlyEvent().Raise("r1"); }, R,
         Action::RewardRecieved},
    };
}

// Raises each callback alone and checks the full record against rules derived from its format and
// action, so a new row needs no expectations beyond those two.
TEST_F(AdAnalyticsTest, EveryCallbackMapsToItsRecordOrToNothing) {
    RegisterAndRunAfterAnalytics();
    const std::vector<Mapping> mappings = Mappings();
    // Stops if the table and the number of subscribed handlers drift apart, as an unlisted
    // callback would otherwise go untested.
    ASSERT_EQ(mappings.size(), 51u);
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(m.callback);
        // Without this the record of the previous row would be counted for the current one.
        events_.clear();
        m.raise();
        if (!m.format) {
            EXPECT_TRUE(events_.empty());
            continue;
        }
        // Exactly one record for each callback; ASSERT also protects the access to the first
        // element below.
        ASSERT_EQ(events_.size(), 1u);
        const Runtime::QorvGameEvent& e = events_[0];
        EXPECT_EQ(e.QorvAnalyticsEventType, Runtime::QorvAnalyticsEventType::Ad);
        EXPECT_EQ(e.QorvAnalyticsAdType, *m.format);
        EXPECT_EQ(e.QorvAnalyticsAdEventType, m.action);

        // The kind's word is "interstitial" or "reward", and it moves with the action. IReady
        // gives placement "interstitial" and provider "unknown", while ILoadFailed gives placement
        // "no_placement" and provider "interstitial". For RLoadFailed the provider is "reward".
        const bool interstitial = *m.format == Format::Interstitial;
        const std::string kind = interstitial ? "interstitial" : "reward";
        const bool load_fail = m.action == Action::LoadFail;
        // Load failures carry the kind's word as the provider and no placement.
        EXPECT_EQ(e.TryGetParam<std::string>("placement"), load_fail ? "no_placement" : kind);
        if (m.action != Action::RewardRecieved) {
            EXPECT_EQ(e.TryGetParam<std::string>("adProvider"), load_fail ? kind : "unknown");
        }
        // The key has to exist while its value is nothing. Find gives null for a missing key, so
        // the pointer is tested before the value.
        ASSERT_NE(e.EventParams->Find("missionID"), nullptr);
        EXPECT_TRUE(e.EventParams->Find("missionID")->IsNothing());
        // Both failure actions carry an error type, but it stays Undefined although the callbacks
        // were raised with code 42 and a message.
        if (m.action == Action::LoadFail || m.action == Action::ShowFail) {
            EXPECT_EQ(e.TryGetParam<Runtime::QorvAnalyticsAdErrorType>("adErrorType"),
                      Runtime::QorvAnalyticsAdErrorType::Undefined);
        }
        // Reward records have their own shape: a reward key holding nothing and no adProvider key
        // at all. The placement raised with RRewarded, "Chest" with 100 coins, does not reach the
        // reward value.
        if (m.action == Action::RewardRecieved) {
            ASSERT_NE(e.EventParams->Find("reward"), nullptr);
            EXPECT_TRUE(e.EventParams->Find("reward")->IsNothing());
            EXPECT_FALSE(e.EventParams->ContainsKey("adProvider"));
        }
    }
}

TEST_F(AdAnalyticsTest, AnInterstitialShownByTheNetworkLogsItsWholeSequenceInOrder) {
    RegisterAndRunAfterAnalytics();
    IronSource::Start("a1b2c3d4e");
    IronSource::LoadInterstitial();
    // The load completes through the dispatcher on a later frame; the advert is not expected to be
    // ready straight after the call.
    Frame();
    ASSERT_TRUE(IronSource::IsInterstitialReady());
    IronSource::ShowInterstitial();
    IronSource::ClickShownInterstitial();
    // Lets the dispatcher deliver the callbacks of the show, the click and the close before the
    // list is read.
    Frames(2);
    // Show appears twice for one display, because opened and show succeeded each map to it.
    // Counting Show records therefore does not count adverts.
    EXPECT_THAT(
        Actions(Format::Interstitial),
        ElementsAre(Action::Loaded, Action::Show, Action::Show, Action::Clicked, Action::Hide));
    // Reads events_ directly, since Actions() returns just the action and not the parameters.
    // Other formats are skipped because their placement word differs.
    for (const auto& e : events_) {
        if (e.QorvAnalyticsAdType != Format::Interstitial) continue;
        EXPECT_EQ(e.TryGetParam<std::string>("placement"), "interstitial");
        EXPECT_EQ(e.TryGetParam<std::string>("adProvider"), "unknown");
    }
}

TEST_F(AdAnalyticsTest, ARewardedVideoLogsTwoShowsTwoHidesAndOneReward) {
    RegisterAndRunAfterAnalytics();
    IronSource::Start("a1b2c3d4e");
    Frame();
    // Drops what the start itself logged, so the expected list begins with the show.
    events_.clear();
    IronSource::ShowRewardedVideo("Chest");
    Frames(2);
    // Opened and started give the two Shows, ended and closed the two Hides. The reward falls
    // between the Hides, so the first Hide does not mean that the advert has finished with its
    // records.
    EXPECT_THAT(Actions(Format::RewardedVideo),
                ElementsAre(Action::Show, Action::Show, Action::Hide, Action::RewardRecieved,
                            Action::Hide));
}

TEST_F(AdAnalyticsTest, ANetworkLoadFailureIsReportedWithoutItsErrorDetails) {
    RegisterAndRunAfterAnalytics();
    IronSource::Start("a1b2c3d4e");
    // The failure is scripted before the load it applies to; scripted afterwards it would miss
    // this request.
    IronSource::ScriptNextLoadFails({1158, "Too many requests"});
    IronSource::LoadInterstitial();
    Frame();
    // A failed load logs LoadFail alone, with no Loaded record before or after it.
    ASSERT_THAT(Actions(Format::Interstitial), ElementsAre(Action::LoadFail));
    for (const auto& e : events_) {
        if (e.QorvAnalyticsAdType != Format::Interstitial) continue;
        EXPECT_EQ(e.TryGetParam<std::string>("placement"), "no_placement");
        EXPECT_EQ(e.TryGetParam<std::string>("adProvider"), "interstitial");
        // Neither code 1158 nor its text is passed on; the type is Undefined, as for any other
        // load failure in the mapping table.
        EXPECT_EQ(e.TryGetParam<Runtime::QorvAnalyticsAdErrorType>("adErrorType"),
                  Runtime::QorvAnalyticsAdErrorType::Undefined);
    }
}

}  // namespace
