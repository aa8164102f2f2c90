/*
 * Connects ironSource ad callbacks to the framework's ad analytics. Start-up only queues
 * SubscribeToAdNetwork with the loader; when that runs, it attaches a handler to each listed
 * event. Interstitial and rewarded video handlers discard the network's arguments and call a small
 * forwarding function that logs with fixed texts, while the banner, consent, offerwall, impression
 * and SDK handlers do nothing. All handlers are registered under one owner id.
 */
#include "analytics_providers/qorv_ad_analytics.h"

#include <string>

#include "analytics/qorv_analytics_ad.h"
#include "core/base/qorv_log.h"
#include "sdk/iron_source.h"
#include "shell/bootstrap/qorv_loader.h"

namespace Qorv::QorvAd::Scripts {
namespace {

using ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAd;
using ::sdk::IronSourceCredits;
using ::sdk::IronSourceError;
using ::sdk::IronSourceEvents;
using ::sdk::IronSourceImpressionData;
using ::sdk::IronSourcePlacement;
using Reason = QorvAnalyticsAd::Reason;

// These fixed texts stand in every record from this module, so records cannot be told apart by the
// instance or placement the callback named.
constexpr const char* kInterstitial = "interstitial";
constexpr const char* kReward = "reward";
// Passed wherever a call takes a network, because the handlers take no network name from the
// callbacks.
constexpr const char* kNetwork = "unknown";

// The owner id of every handler this module subscribes.
const char kHandlerOwner = 0;

// List is deduced, so one helper serves events with different argument lists; the handler's
// parameters must still match the event's. The owner id is the address of kHandlerOwner, and its
// value does not matter.
template <class List, class Handler>
void Subscribe(List& list, Handler handler) {
    list.Add(std::move(handler), &kHandlerOwner);
}

void InterstitialLoad() {
    QorvAnalyticsAd::InterstitialLoad(kInterstitial, kNetwork, {});
}
// The load failure call takes no network text, unlike the show failure below. The reason is
// Undefined because the callback's IronSourceError is dropped before this point.
void InterstitialLoadFail() {
    QorvAnalyticsAd::InterstitialLoadFail(kInterstitial, Reason::Undefined, {});
}
// Reached from the opened events, while InterstitialShow is reached from show-succeeded, so one
// advert can give both records.
void InterstitialStart() {
    QorvAnalyticsAd::InterstitialStart(kInterstitial, kNetwork, {});
}
void InterstitialShow() {
    QorvAnalyticsAd::InterstitialShow(kInterstitial, kNetwork, {});
}
// Here the empty argument comes before the reason; RewardVideoShowFail takes them the other way
// round. Check the order when copying one call to the other.
void InterstitialShowFail() {
    QorvAnalyticsAd::InterstitialShowFail(kInterstitial, kNetwork, {}, Reason::Undefined);
}
void InterstitialClick() {
    QorvAnalyticsAd::InterstitialClick(kInterstitial, kNetwork, {});
}
void InterstitialEnd() {
    QorvAnalyticsAd::InterstitialEnd(kInterstitial, kNetwork, {});
}

void RewardVideoLoad() {
    QorvAnalyticsAd::RewardVideoLoad(kReward, kNetwork, {});
}
// The empty argument precedes the reason here, the reverse of InterstitialLoadFail.
void RewardVideoLoadFail() {
    QorvAnalyticsAd::RewardVideoLoadFail(kReward, {}, Reason::Undefined);
}
void RewardVideoStart() {
    QorvAnalyticsAd::RewardVideoStart(kReward, kNetwork, {});
}
void RewardVideoShowFail() {
    QorvAnalyticsAd::RewardVideoShowFail(kReward, kNetwork, Reason::Undefined, {});
}
void RewardVideoClick() {
    QorvAnalyticsAd::RewardVideoClick(kReward, kNetwork, {});
}
void RewardVideoEnd() {
    QorvAnalyticsAd::RewardVideoEnd(kReward, kNetwork, {});
}
// Takes no network text; the two empty arguments mean that neither the placement nor the reward
// reported by the callback is passed on.
void RewardVideoCollect() {
    QorvAnalyticsAd::RewardVideoCollect(kReward, {}, {});
}

// Empty handlers: banner activity produces no analytics record here. To report one of these
// events, replace its lambda and keep the parameter list.
void SubscribeBanner() {
    Subscribe(IronSourceEvents::onBannerAdClickedEvent(), [] {});
    Subscribe(IronSourceEvents::onBannerAdLeftApplicationEvent(), [] {});
    Subscribe(IronSourceEvents::onBannerAdLoadedEvent(), [] {});
    Subscribe(IronSourceEvents::onBannerAdLoadFailedEvent(), [](IronSourceError) {});
    Subscribe(IronSourceEvents::onBannerAdScreenDismissedEvent(), [] {});
    Subscribe(IronSourceEvents::onBannerAdScreenPresentedEvent(), [] {});
}

// Two handler shapes cover all six events, since the failure events also carry an error. Each
// Subscribe call takes its own copy of the lambda, so reusing the named ones is fine.
void SubscribeConsentView() {
    auto text = [](std::string) {};
    auto text_error = [](std::string, IronSourceError) {};
    Subscribe(IronSourceEvents::onConsentViewDidAcceptEvent(), text);
    Subscribe(IronSourceEvents::onConsentViewDidDismissEvent(), text);
    Subscribe(IronSourceEvents::onConsentViewDidFailToLoadWithErrorEvent(), text_error);
    Subscribe(IronSourceEvents::onConsentViewDidFailToShowWithErrorEvent(), text_error);
    Subscribe(IronSourceEvents::onConsentViewDidLoadSuccessEvent(), text);
    Subscribe(IronSourceEvents::onConsentViewDidShowSuccessEvent(), text);
}

// Offerwall credits and impression data are received and discarded, so nothing from them reaches
// analytics through this module.
void SubscribeOfferwallAndImpression() {
    Subscribe(IronSourceEvents::onGetOfferwallCreditsFailedEvent(), [](IronSourceError) {});
    Subscribe(IronSourceEvents::onOfferwallAdCreditedEvent(), [](IronSourceCredits) {});
    Subscribe(IronSourceEvents::onOfferwallAvailableEvent(), [](bool) {});
    Subscribe(IronSourceEvents::onOfferwallClosedEvent(), [] {});
    Subscribe(IronSourceEvents::onOfferwallOpenedEvent(), [] {});
    Subscribe(IronSourceEvents::onOfferwallShowFailedEvent(), [](IronSourceError) {});
    Subscribe(IronSourceEvents::onImpressionSuccessEvent(), [](IronSourceImpressionData) {});
}

// Most events come in two forms, a plain one and a demand-only one that adds a string. Both lead
// to the same forwarding function and the string is ignored, so the resulting records look alike
// whichever form raised them.
void SubscribeInterstitial() {
    Subscribe(IronSourceEvents::onInterstitialAdReadyEvent(), [] { InterstitialLoad(); });
    Subscribe(IronSourceEvents::onInterstitialAdReadyDemandOnlyEvent(),
              [](std::string) { InterstitialLoad(); });
    Subscribe(IronSourceEvents::onInterstitialAdLoadFailedEvent(),
              [](IronSourceError) { InterstitialLoadFail(); });
    Subscribe(IronSourceEvents::onInterstitialAdLoadFailedDemandOnlyEvent(),
              [](std::string, IronSourceError) { InterstitialLoadFail(); });
    Subscribe(IronSourceEvents::onInterstitialAdOpenedEvent(), [] { InterstitialStart(); });
    Subscribe(IronSourceEvents::onInterstitialAdOpenedDemandOnlyEvent(),
              [](std::string) { InterstitialStart(); });
    // Subscribed in the plain form only, so in this module a demand-only interstitial gives a
    // start record from its opened event but no show record.
    Subscribe(IronSourceEvents::onInterstitialAdShowSucceededEvent(), [] { InterstitialShow(); });
    Subscribe(IronSourceEvents::onInterstitialAdShowFailedEvent(),
              [](IronSourceError) { InterstitialShowFail(); });
    Subscribe(IronSourceEvents::onInterstitialAdShowFailedDemandOnlyEvent(),
              [](std::string, IronSourceError) { InterstitialShowFail(); });
    Subscribe(IronSourceEvents::onInterstitialAdClickedEvent(), [] { InterstitialClick(); });
    Subscribe(IronSourceEvents::onInterstitialAdClickedDemandOnlyEvent(),
              [](std::string) { InterstitialClick(); });
    Subscribe(IronSourceEvents::onInterstitialAdClosedEvent(), [] { InterstitialEnd(); });
    Subscribe(IronSourceEvents::onInterstitialAdClosedDemandOnlyEvent(),
              [](std::string) { InterstitialEnd(); });
}

// Follows the interstitial pattern, with the collect step added for earned rewards. Ready and the
// demand-only loaded event both count as a load.
void SubscribeRewardedVideo() {
    Subscribe(IronSourceEvents::onRewardedVideoAdReadyEvent(), [] { RewardVideoLoad(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdLoadedDemandOnlyEvent(),
              [](std::string) { RewardVideoLoad(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdLoadFailedEvent(),
              [](IronSourceError) { RewardVideoLoadFail(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdLoadFailedDemandOnlyEvent(),
              [](std::string, IronSourceError) { RewardVideoLoadFail(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdOpenedEvent(), [] { RewardVideoStart(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdOpenedDemandOnlyEvent(),
              [](std::string) { RewardVideoStart(); });
    // Opened and started share RewardVideoStart, just as ended and closed share RewardVideoEnd
    // below. The calls therefore count callbacks, not videos: one that raises all four gives two
    // starts and two ends.
    Subscribe(IronSourceEvents::onRewardedVideoAdStartedEvent(), [] { RewardVideoStart(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdShowFailedEvent(),
              [](IronSourceError) { RewardVideoShowFail(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdShowFailedDemandOnlyEvent(),
              [](std::string, IronSourceError) { RewardVideoShowFail(); });
    // The plain click and reward events carry a placement object where the demand-only ones carry
    // a string, hence the different lambda parameters.
    Subscribe(IronSourceEvents::onRewardedVideoAdClickedEvent(),
              [](IronSourcePlacement) { RewardVideoClick(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdClickedDemandOnlyEvent(),
              [](std::string) { RewardVideoClick(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdEndedEvent(), [] { RewardVideoEnd(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdClosedEvent(), [] { RewardVideoEnd(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdClosedDemandOnlyEvent(),
              [](std::string) { RewardVideoEnd(); });
    // Collect is tied to the rewarded event alone, so closing or ending a video does not by itself
    // record a reward.
    Subscribe(IronSourceEvents::onRewardedVideoAdRewardedEvent(),
              [](IronSourcePlacement) { RewardVideoCollect(); });
    Subscribe(IronSourceEvents::onRewardedVideoAdRewardedDemandOnlyEvent(),
              [](std::string) { RewardVideoCollect(); });
    // Availability changes are ignored; load records come from the ready and loaded events above.
    Subscribe(IronSourceEvents::onRewardedVideoAvailabilityChangedEvent(), [](bool) {});
}

// Initialization and segment callbacks are accepted without any effect, and no other step in this
// module waits for them.
void SubscribeSdk() {
    Subscribe(IronSourceEvents::onSdkInitializationCompletedEvent(), [] {});
    Subscribe(IronSourceEvents::onSegmentReceivedEvent(), [](std::string) {});
}

}  // namespace

// Only hands the loader a function pointer; no ironSource event is touched until the loader calls
// it.
void QorvAdAnalytics::RegisterAtStartup() {
    ::Qorv::QorvCore::Scripts::Log::QorvLog::Log(kLogSystem, "RegisterAtStartup");
    ::Qorv::QorvCore::Scripts::Core::QorvLoader::AppendAfterAnalytics(&SubscribeToAdNetwork);
}

// Meant to run once: it neither removes handlers nor checks for earlier ones. The order of the
// groups does not matter, since none relies on another.
void QorvAdAnalytics::SubscribeToAdNetwork() {
    SubscribeBanner();
    SubscribeConsentView();
    SubscribeOfferwallAndImpression();
    SubscribeInterstitial();
    SubscribeRewardedVideo();
    SubscribeSdk();
}

// Only the first stage is filled, with RegisterAtStartup; the remaining stages are left empty.
engine::StartupModule QorvAdAnalyticsStartupModule() {
    return {"QorvAdAnalytics", &QorvAdAnalytics::RegisterAtStartup, {}, {}, {}, {}};
}

}  // namespace Qorv::QorvAd::Scripts
