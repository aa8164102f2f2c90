/*
 * Simulates an ad mediation client whose results arrive later as events. Public calls change the
 * state of the current World at once where needed, then post a callback through the SdkModule,
 * which raises the matching event lists after the scripted latency. Start must be accepted before
 * an interstitial can load, and a load must finish before a show; rewarded videos become available
 * when the start completes. Scripted outcomes, the latency and the record of calls are
 * process-wide, so they carry over from one World to the next.
 */
#include "sdk/iron_source.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "sdk/sdk_module.h"

// Every callback list: (accessor, list type).
#define RW_IRON_SOURCE_EVENTS(X)                                     \
    X(onBannerAdClickedEvent, Plain)                                 \
    X(onBannerAdLeftApplicationEvent, Plain)                         \
    X(onBannerAdLoadedEvent, Plain)                                  \
    X(onBannerAdLoadFailedEvent, WithError)                          \
    X(onBannerAdScreenDismissedEvent, Plain)                         \
    X(onBannerAdScreenPresentedEvent, Plain)                         \
    X(onConsentViewDidAcceptEvent, WithText)                         \
    X(onConsentViewDidDismissEvent, WithText)                        \
    X(onConsentViewDidFailToLoadWithErrorEvent, WithTextError)       \
    X(onConsentViewDidFailToShowWithErrorEvent, WithTextError)       \
    X(onConsentViewDidLoadSuccessEvent, WithText)                    \
    X(onConsentViewDidShowSuccessEvent, WithText)                    \
    X(onGetOfferwallCreditsFailedEvent, WithError)                   \
    X(onOfferwallAdCreditedEvent, WithCredits)                       \
    X(onOfferwallAvailableEvent, WithFlag)                           \
    X(onOfferwallClosedEvent, Plain)                                 \
    X(onOfferwallOpenedEvent, Plain)                                 \
    X(onOfferwallShowFailedEvent, WithError)                         \
    X(onImpressionSuccessEvent, WithImpression)                      \
    X(onInterstitialAdReadyEvent, Plain)                             \
    X(onInterstitialAdReadyDemandOnlyEvent, WithInstance)            \
    X(onInterstitialAdLoadFailedEvent, WithError)                    \
    X(onInterstitialAdLoadFailedDemandOnlyEvent, WithInstanceError)  \
    X(onInterstitialAdOpenedEvent, Plain)                            \
    X(onInterstitialAdOpenedDemandOnlyEvent, WithInstance)           \
    X(onInterstitialAdShowSucceededEvent, Plain)                     \
    X(onInterstitialAdShowFailedEvent, WithError)                    \
    X(onInterstitialAdShowFailedDemandOnlyEvent, WithInstanceError)  \
    X(onInterstitialAdClickedEvent, Plain)                           \
    X(onInterstitialAdClickedDemandOnlyEvent, WithInstance)          \
    X(onInterstitialAdClosedEvent, Plain)                            \
    X(onInterstitialAdClosedDemandOnlyEvent, WithInstance)           \
    X(onRewardedVideoAdReadyEvent, Plain)                            \
    X(onRewardedVideoAdLoadedDemandOnlyEvent, WithInstance)          \
    X(onRewardedVideoAdLoadFailedEvent, WithError)                   \
    X(onRewardedVideoAdLoadFailedDemandOnlyEvent, WithInstanceError) \
    X(onRewardedVideoAdOpenedEvent, Plain)                           \
    X(onRewardedVideoAdOpenedDemandOnlyEvent, WithInstance)          \
    X(onRewardedVideoAdStartedEvent, Plain)                          \
    X(onRewardedVideoAdShowFailedEvent, WithError)                   \
    X(onRewardedVideoAdShowFailedDemandOnlyEvent, WithInstanceError) \
    X(onRewardedVideoAdClickedEvent, WithPlacement)                  \
    X(onRewardedVideoAdClickedDemandOnlyEvent, WithInstance)         \
    X(onRewardedVideoAdEndedEvent, Plain)                            \
    X(onRewardedVideoAdClosedEvent, Plain)                           \
    X(onRewardedVideoAdClosedDemandOnlyEvent, WithInstance)          \
    X(onRewardedVideoAdRewardedEvent, WithPlacement)                 \
    X(onRewardedVideoAdRewardedDemandOnlyEvent, WithInstance)        \
    X(onRewardedVideoAvailabilityChangedEvent, WithFlag)             \
    X(onSdkInitializationCompletedEvent, Plain)                      \
    X(onSegmentReceivedEvent, WithText)

namespace sdk {
namespace {

// A string_view has to be turned into a std::string before `+` can join it with the message, hence
// the conversions at the log calls.
constexpr std::string_view kLogTag = "[IronSource] ";

// The macro list yields one member per event here and also drives the accessors and TotalHandlers
// below, so these three stay in step when an entry is added.
struct EventHub {
#define RW_DECLARE_LIST(name, type) IronSourceEvents::type name;
    RW_IRON_SOURCE_EVENTS(RW_DECLARE_LIST)
#undef RW_DECLARE_LIST
};

// Ready is the default, so an unscripted load succeeds. Stall stands for a load that never reports
// back.
struct LoadOutcome {
    enum Kind { Ready, Fail, Stall } kind = Ready;
    IronSourceError error;
};

struct ShowOutcome {
    bool fails = false;
    IronSourceError error;
};

// The outside world: scripts and records. Process-wide.
struct Outside {
    // Scripts are taken from the front, one per accepted load or show.
    std::deque<LoadOutcome> loads;
    std::deque<ShowOutcome> shows;
    int latency_frames = 1;
    std::vector<std::string> calls;
};

Outside& Scripted() {
    static Outside outside;
    return outside;
}

// One run of the application (one World).
struct IronSourceRun {
    // Handlers live with the run, so those subscribed in one World are not called in another.
    EventHub events;
    bool started = false;
    std::string key;
    std::string plugin_version;
    InterstitialState interstitial = InterstitialState::NotLoaded;
    // Stays true once the start has completed; a running show is tracked by the separate flag
    // below, and a video is on offer only when this is set and that one is not.
    bool rewarded_available = false;
    bool rewarded_showing = false;
    bool paused = false;
};

IronSourceRun& Run() {
    return engine::World::Current().Statics<IronSourceRun>();
}

// Also checks the thread and the World.
SdkModule& Dispatcher() {
    return SdkModule::Current();
}

// Dispatcher() is called for its checks alone, so calls that post nothing are checked too. The
// checks come first, before the list is touched.
void Record(std::string call) {
    Dispatcher();
    Scripted().calls.push_back(std::move(call));
}

// With the default latency of 1, an extra of 0 means one frame and an extra of 1 means two; with a
// latency of 3 they mean three and four. The latency is read here, so later changes leave posted
// callbacks as they are.
void Post(int extra_frames, std::function<void()> raise) {
    Dispatcher().Post(Scripted().latency_frames + extra_frames, std::move(raise));
}

// An empty queue gives a default outcome, which for both types means success. Otherwise the front
// entry is copied out and removed, so each script serves once.
template <class T>
T Next(std::deque<T>& queue) {
    if (queue.empty()) return T{};
    T outcome = queue.front();
    queue.pop_front();
    return outcome;
}

}  // namespace

// Each accessor looks up the current World anew, so a reference obtained from it should not be
// kept beyond that World.
#define RW_DEFINE_ACCESSOR(name, type)                 \
    IronSourceEvents::type& IronSourceEvents::name() { \
        return Run().events.name;                      \
    }
RW_IRON_SOURCE_EVENTS(RW_DEFINE_ACCESSOR)
#undef RW_DEFINE_ACCESSOR

size_t IronSourceEvents::TotalHandlers() {
    size_t total = 0;
#define RW_COUNT_LIST(name, type) total += Run().events.name.Count();
    RW_IRON_SOURCE_EVENTS(RW_COUNT_LIST)
#undef RW_COUNT_LIST
    return total;
}

void IronSource::Start(const std::string& appKey) {
    Record("Start");
    IronSourceRun& run = Run();
    // A refused start leaves the run unstarted, so a later call with a proper key can still
    // succeed.
    if (appKey.empty()) {
        engine::Log::Error(std::string(kLogTag) + "start refused: the application key is empty");
        return;
    }
    // Just a differing key is worth a warning; repeating the same key is ignored silently, and
    // neither case raises a second completion event.
    if (run.started) {
        if (appKey != run.key)
            engine::Log::Warning(std::string(kLogTag) +
                                 "already started with another application key; ignored");
        return;
    }
    // Set at once rather than in the callback, so a second Start during the latency posts nothing
    // and LoadInterstitial is accepted straight away.
    run.started = true;
    run.key = appKey;
    Post(0, [] {
        // The completion event goes first, while no video is available yet. The flag is then set
        // ahead of the two availability events, so their handlers find it already true.
        IronSourceEvents::onSdkInitializationCompletedEvent().Raise();
        Run().rewarded_available = true;
        IronSourceEvents::onRewardedVideoAvailabilityChangedEvent().Raise(true);
        IronSourceEvents::onRewardedVideoAdReadyEvent().Raise();
    });
}

void IronSource::SetPluginVersion(const std::string& version) {
    Record("SetPluginVersion");
    Run().plugin_version = version;
}

void IronSource::LoadInterstitial() {
    Record("LoadInterstitial");
    IronSourceRun& run = Run();
    // A load before Start reports its failure through the event, later like any other result, and
    // consumes no scripted outcome.
    if (!run.started) {
        Post(0, [] {
            IronSourceEvents::onInterstitialAdLoadFailedEvent().Raise(
                {kErrorNotInitialized, "the SDK is not started"});
        });
        return;
    }
    // A load while one is loading, ready or showing is dropped without an event and leaves the
    // scripts alone.
    if (run.interstitial != InterstitialState::NotLoaded) return;
    const LoadOutcome outcome = Next(Scripted().loads);
    // The stall is used up but the state stays NotLoaded and no event follows. With one stall
    // scripted, the first load stays silent and a second one becomes ready after the latency.
    if (outcome.kind == LoadOutcome::Stall) return;
    // Marks the wait, so further loads are ignored until the callback settles the state.
    run.interstitial = InterstitialState::Loading;
    // The outcome is captured by value because the callback runs after this method has returned.
    // In both branches the state changes before the event, so a handler can show the ad, or load
    // again after a failure, right away.
    Post(0, [outcome] {
        if (outcome.kind == LoadOutcome::Ready) {
            Run().interstitial = InterstitialState::Ready;
            IronSourceEvents::onInterstitialAdReadyEvent().Raise();
        } else {
            Run().interstitial = InterstitialState::NotLoaded;
            IronSourceEvents::onInterstitialAdLoadFailedEvent().Raise(outcome.error);
        }
    });
}

// The query is itself recorded, so polling it adds to Calls() and CallCount().
bool IronSource::IsInterstitialReady() {
    Record("IsInterstitialReady");
    return Run().interstitial == InterstitialState::Ready;
}

void IronSource::ShowInterstitial() {
    Record("ShowInterstitial");
    IronSourceRun& run = Run();
    // The state and the scripted shows are left untouched: an ad still loading can become ready
    // after this refusal.
    if (run.interstitial != InterstitialState::Ready) {
        Post(0, [] {
            IronSourceEvents::onInterstitialAdShowFailedEvent().Raise(
                {kErrorNoAdsToShow, "no ads to show"});
        });
        return;
    }
    const ShowOutcome outcome = Next(Scripted().shows);
    if (outcome.fails) {
        // A failed show uses the ad up at once, before the event arrives, so another load is
        // needed.
        run.interstitial = InterstitialState::NotLoaded;
        Post(0, [error = outcome.error] {
            IronSourceEvents::onInterstitialAdShowFailedEvent().Raise(error);
        });
        return;
    }
    // Showing begins with the call itself, not with the opened event, which blocks a second show
    // or load during the latency.
    run.interstitial = InterstitialState::Showing;
    Post(0, [] {
        IronSourceEvents::onInterstitialAdOpenedEvent().Raise();
        IronSourceEvents::onInterstitialAdShowSucceededEvent().Raise();
    });
    // Closing comes one frame after opening: with a latency of 2, frame 2 opens and frame 3
    // closes. The state is cleared before the closed event, so its handler can load the next ad.
    Post(1, [] {
        Run().interstitial = InterstitialState::NotLoaded;
        IronSourceEvents::onInterstitialAdClosedEvent().Raise();
    });
}

// Not recorded, as it plays the user's part and not the application's. True means that a click
// event was posted, not that it has been raised yet.
bool IronSource::ClickShownInterstitial() {
    if (Run().interstitial != InterstitialState::Showing) return false;
    Post(0, [] { IronSourceEvents::onInterstitialAdClickedEvent().Raise(); });
    return true;
}

bool IronSource::IsRewardedVideoAvailable() {
    Record("IsRewardedVideoAvailable");
    return Run().rewarded_available && !Run().rewarded_showing;
}

// Needs no load call, and takes nothing from the scripted shows, which serve interstitials.
void IronSource::ShowRewardedVideo(const std::string& placementName) {
    Record("ShowRewardedVideo");
    IronSourceRun& run = Run();
    if (!run.rewarded_available || run.rewarded_showing) {
        Post(0, [] {
            IronSourceEvents::onRewardedVideoAdShowFailedEvent().Raise(
                {kErrorNoAdsToShow, "no ads to show"});
        });
        return;
    }
    run.rewarded_showing = true;
    Post(0, [] {
        IronSourceEvents::onRewardedVideoAdOpenedEvent().Raise();
        IronSourceEvents::onRewardedVideoAdStartedEvent().Raise();
    });
    // Built now and captured by value, so the reward event carries the name given to this call.
    IronSourcePlacement placement{placementName, "reward", 1};
    Post(1, [placement] {
        // Cleared before the three events, so a handler of any of them can start another video;
        // availability was never withdrawn.
        Run().rewarded_showing = false;
        IronSourceEvents::onRewardedVideoAdEndedEvent().Raise();
        IronSourceEvents::onRewardedVideoAdRewardedEvent().Raise(placement);
        IronSourceEvents::onRewardedVideoAdClosedEvent().Raise();
    });
}

// The flag is kept for paused(); events already posted are not held back by it.
void IronSource::OnApplicationPause(bool paused) {
    Record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    Run().paused = paused;
}

bool IronSource::isStarted() {
    return Run().started;
}
// Empty until a start has been accepted.
const std::string& IronSource::startedKey() {
    return Run().key;
}
const std::string& IronSource::pluginVersion() {
    return Run().plugin_version;
}
InterstitialState IronSource::interstitialState() {
    return Run().interstitial;
}
bool IronSource::paused() {
    return Run().paused;
}

// Scripts queue up in call order: after one failure and one stall, the first accepted load fails,
// the second stalls and the third succeeds.
void IronSource::ScriptNextLoadFails(IronSourceError error) {
    Scripted().loads.push_back({LoadOutcome::Fail, std::move(error)});
}
void IronSource::ScriptNextLoadStalls() {
    Scripted().loads.push_back({LoadOutcome::Stall, {}});
}
void IronSource::ScriptNextShowFails(IronSourceError error) {
    Scripted().shows.push_back({true, std::move(error)});
}
void IronSource::SetLatencyFrames(int frames) {
    // Clamped so that events come at least one frame later: 0 and -5 both become 1.
    Scripted().latency_frames = frames < 1 ? 1 : frames;
}
int IronSource::latencyFrames() {
    return Scripted().latency_frames;
}

// Lets the caller raise any event with the same latency as the client's own; no call is recorded
// and no state changes here.
void IronSource::Deliver(std::function<void()> raise) {
    Post(0, std::move(raise));
}

const std::vector<std::string>& IronSource::Calls() {
    return Scripted().calls;
}
// Names must match in full: "OnApplicationPause" finds nothing, since those entries are stored
// with "(true)" or "(false)".
int IronSource::CallCount(std::string_view name) {
    const auto& calls = Scripted().calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}
void IronSource::ClearCalls() {
    Scripted().calls.clear();
}
// Clears scripts, latency and recorded calls. The run state of the current World, such as the
// started flag and the handlers, remains.
void IronSource::Reset() {
    Scripted() = Outside{};
}

const char* ToString(InterstitialState state) {
    return engine::EnumNameOr(state, "Unknown");
}

}  // namespace sdk
