#pragma once
// The ad-mediation SDK of the ironSource network, answered offline by scripted ad outcomes.
//
// The agent (IronSource) is started with an application key, loads, ready-checks and shows
// interstitials, shows rewarded videos and is told when the application pauses or resumes. Every
// answer is a callback of IronSourceEvents, queued and raised from the SDK's own per-frame
// dispatcher (the SDK module, sdk_module.h) in the task phase of a later frame, on the main
// thread; never inside the call that caused it. So a handler that asks for a new load on a load
// failure is answered next frame, not recursively.
//
// Start(key):
// - the first start with a non-empty key starts the SDK for the rest of the run and raises
//   onSdkInitializationCompletedEvent, then (a rewarded video being fetched automatically)
//   onRewardedVideoAvailabilityChangedEvent(true) and onRewardedVideoAdReadyEvent;
// - a further start with the same key does nothing; with another key it writes a warning and is
//   ignored (one SDK start per run);
// - an empty key is refused with one error line; the SDK stays unstarted.
// The key is never written to the log or to the call records.
//
// Interstitials: one at a time; state NotLoaded, Loading, Ready or Showing.
// - LoadInterstitial(): before start, answered with onInterstitialAdLoadFailedEvent (code 508).
//   While Loading or Showing, or when Ready, the request is ignored (recorded). Otherwise the next
//   scripted load outcome applies (default Ready): Ready raises onInterstitialAdReadyEvent and the
//   state becomes Ready when it is raised; Fail raises onInterstitialAdLoadFailedEvent with the
//   scripted error and the state goes back to NotLoaded; Stall never answers (the state is
//   NotLoaded again at once, so a later request starts a new load).
// - IsInterstitialReady(): true from the ready callback until a show.
// - ShowInterstitial(): when not Ready, answered with onInterstitialAdShowFailedEvent (code 509,
//   "no ads to show"). When Ready the next scripted show outcome applies (default Succeed): Succeed
//   raises onInterstitialAdOpenedEvent and onInterstitialAdShowSucceededEvent (state Showing),
//   then one frame later onInterstitialAdClosedEvent (state NotLoaded); Fail raises
//   onInterstitialAdShowFailedEvent with the scripted error (state NotLoaded). A player's click
//   on the shown advert is ClickShownInterstitial().
// - Rewarded videos: ShowRewardedVideo(placement) while available raises opened and started,
//   one frame later ended, rewarded (with the placement) and closed, and the next video is
//   available again; while unavailable it answers onRewardedVideoAdShowFailedEvent (code 509).
//
// OnApplicationPause(paused) is recorded and kept (paused()); it changes no ad state.
//
// Answers arrive `latencyFrames()` frames after the call (default 1); a close comes one frame
// after its show's answers. Callbacks the network raises on its own (banners, offerwall, consent
// views, impressions, segments, demand-only instances) are delivered with Deliver().
//
// Run state (started, key, interstitial state, pause, the event lists) belongs to the current
// World, one run of the application. Scripts and call records are process-wide, like the outside
// world they stand for, until Reset(). Calls are recorded by name: "Start", "SetPluginVersion",
// "LoadInterstitial", "IsInterstitialReady", "ShowInterstitial", "IsRewardedVideoAvailable",
// "ShowRewardedVideo", "OnApplicationPause(true)" / "OnApplicationPause(false)".
//
// Main thread only: calls from another thread throw std::logic_error.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/field_table.h"

namespace sdk {

// An error the network reports; the code and text are the network's.
struct IronSourceError {
    int code = 0;
    std::string description;
};

// A rewarded-video placement and its reward.
struct IronSourcePlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

// Revenue data of one shown advert.
struct IronSourceImpressionData {
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    double revenue = 0.0;
};

// Offerwall credits: credit names to values, as the network reports them.
using IronSourceCredits = std::map<std::string, std::string>;

// The network's callbacks. Each accessor gives the current run's list (engine/base/event.h:
// snapshot raise, a handler's exception ends that raise).
class IronSourceEvents {
public:
    using Plain = engine::Event<>;
    using WithError = engine::Event<IronSourceError>;
    using WithInstance = engine::Event<std::string>;
    using WithInstanceError = engine::Event<std::string, IronSourceError>;
    using WithPlacement = engine::Event<IronSourcePlacement>;
    using WithText = engine::Event<std::string>;
    using WithTextError = engine::Event<std::string, IronSourceError>;
    using WithFlag = engine::Event<bool>;
    using WithCredits = engine::Event<IronSourceCredits>;
    using WithImpression = engine::Event<IronSourceImpressionData>;

    // Banner.
    static Plain& onBannerAdClickedEvent();
    static Plain& onBannerAdLeftApplicationEvent();
    static Plain& onBannerAdLoadedEvent();
    static WithError& onBannerAdLoadFailedEvent();
    static Plain& onBannerAdScreenDismissedEvent();
    static Plain& onBannerAdScreenPresentedEvent();
    // Consent view (the text is the consent view's type).
    static WithText& onConsentViewDidAcceptEvent();
    static WithText& onConsentViewDidDismissEvent();
    static WithTextError& onConsentViewDidFailToLoadWithErrorEvent();
    static WithTextError& onConsentViewDidFailToShowWithErrorEvent();
    static WithText& onConsentViewDidLoadSuccessEvent();
    static WithText& onConsentViewDidShowSuccessEvent();
    // Offerwall and impressions.
    static WithError& onGetOfferwallCreditsFailedEvent();
    static WithCredits& onOfferwallAdCreditedEvent();
    static WithFlag& onOfferwallAvailableEvent();
    static Plain& onOfferwallClosedEvent();
    static Plain& onOfferwallOpenedEvent();
    static WithError& onOfferwallShowFailedEvent();
    static WithImpression& onImpressionSuccessEvent();
    // Interstitial (the demand-only ones carry the instance id).
    static Plain& onInterstitialAdReadyEvent();
    static WithInstance& onInterstitialAdReadyDemandOnlyEvent();
    static WithError& onInterstitialAdLoadFailedEvent();
    static WithInstanceError& onInterstitialAdLoadFailedDemandOnlyEvent();
    static Plain& onInterstitialAdOpenedEvent();
    static WithInstance& onInterstitialAdOpenedDemandOnlyEvent();
    static Plain& onInterstitialAdShowSucceededEvent();
    static WithError& onInterstitialAdShowFailedEvent();
    static WithInstanceError& onInterstitialAdShowFailedDemandOnlyEvent();
    static Plain& onInterstitialAdClickedEvent();
    static WithInstance& onInterstitialAdClickedDemandOnlyEvent();
    static Plain& onInterstitialAdClosedEvent();
    static WithInstance& onInterstitialAdClosedDemandOnlyEvent();
    // Rewarded video.
    static Plain& onRewardedVideoAdReadyEvent();
    static WithInstance& onRewardedVideoAdLoadedDemandOnlyEvent();
    static WithError& onRewardedVideoAdLoadFailedEvent();
    static WithInstanceError& onRewardedVideoAdLoadFailedDemandOnlyEvent();
    static Plain& onRewardedVideoAdOpenedEvent();
    static WithInstance& onRewardedVideoAdOpenedDemandOnlyEvent();
    static Plain& onRewardedVideoAdStartedEvent();
    static WithError& onRewardedVideoAdShowFailedEvent();
    static WithInstanceError& onRewardedVideoAdShowFailedDemandOnlyEvent();
    static WithPlacement& onRewardedVideoAdClickedEvent();
    static WithInstance& onRewardedVideoAdClickedDemandOnlyEvent();
    static Plain& onRewardedVideoAdEndedEvent();
    static Plain& onRewardedVideoAdClosedEvent();
    static WithInstance& onRewardedVideoAdClosedDemandOnlyEvent();
    static WithPlacement& onRewardedVideoAdRewardedEvent();
    static WithInstance& onRewardedVideoAdRewardedDemandOnlyEvent();
    static WithFlag& onRewardedVideoAvailabilityChangedEvent();
    // SDK.
    static Plain& onSdkInitializationCompletedEvent();
    static WithText& onSegmentReceivedEvent();

    // Handlers subscribed across all 51 lists of the current run.
    static size_t TotalHandlers();
};

enum class InterstitialState { NotLoaded, Loading, Ready, Showing };
RW_ENUM_NAMES(InterstitialState, NotLoaded, Loading, Ready, Showing)
const char* ToString(InterstitialState state);

// Codes the stand-in itself answers with.
inline constexpr int kErrorNotInitialized = 508;
inline constexpr int kErrorNoAdsToShow = 509;
inline constexpr int kErrorNoFill = 510;

class IronSource {
public:
    static void Start(const std::string& appKey);
    static void SetPluginVersion(const std::string& version);
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo(const std::string& placementName = "DefaultRewardedVideo");
    static void OnApplicationPause(bool paused);

    // --- run state (the current World) ----------------------------------------------------
    static bool isStarted();
    // The key the SDK was started with (empty before start). For checks, never for logging.
    static const std::string& startedKey();
    static const std::string& pluginVersion();
    static InterstitialState interstitialState();
    static bool paused();
    // A player's click on the interstitial being shown: raises onInterstitialAdClickedEvent in a
    // later frame; false (nothing raised) when none is showing.
    static bool ClickShownInterstitial();

    // --- scripts and records (tests and content) ------------------------------------------
    // Outcomes of the next loads (each load takes the next; when none is left, Ready).
    static void ScriptNextLoadFails(IronSourceError error = {kErrorNoFill, "no fill"});
    static void ScriptNextLoadStalls();
    // Outcome of the next show of a ready interstitial (when none is left, it succeeds).
    static void ScriptNextShowFails(IronSourceError error = {kErrorNoAdsToShow, "show failed"});
    static void SetLatencyFrames(int frames);  // < 1 counts as 1
    static int latencyFrames();
    // Raises `raise` from the dispatcher `latencyFrames()` frames from now: the network's own
    // callbacks, e.g. Deliver([] { IronSourceEvents::onBannerAdLoadedEvent().Raise(); }).
    static void Deliver(std::function<void()> raise);
    static const std::vector<std::string>& Calls();
    static int CallCount(std::string_view name);
    static void ClearCalls();
    // Scripts, records and latency back to their defaults (run state is the World's).
    static void Reset();
};

}  // namespace sdk
