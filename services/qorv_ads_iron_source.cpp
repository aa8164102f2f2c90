/*
 * Shows interstitial adverts on a countdown set by remote settings. While active, the component
 * listens for those settings, which restart the countdown and, when adverts are on, start the ad
 * network after a delay. Each frame lowers the countdown and shows an advert once time has run out
 * and one is ready. The failure and close callbacks request the next load, which keeps the cycle
 * going, and a closed rewarded video can push the next interstitial back.
 */
#include "services/qorv_ads_iron_source.h"

#include <exception>
#include <utility>

#include "core/base/qorv_log.h"
#include "engine/async/task_waits.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/data/component_types.h"

namespace Qorv_Rillwright::Scripts {
namespace {

using ::Qorv::QorvCore::Scripts::Log::QorvLog;
using sdk::IronSource;
using sdk::IronSourceError;
using sdk::IronSourceEvents;

void LogGot(const char* callback) {
    engine::Log::Info(std::string(QorvAdsIronSource::kLogTag) + ": I got " + callback);
}

}  // namespace

void QorvAdsIronSource::SetupRemoteSettings(RemoteConfigController::Settings settings) {
    _cooldownAdsShow = settings.CooldownAdsShow;
    _adsShow = settings.AdsShow;
    _currentTime = _cooldownAdsShow;
    if (!_adsShow) return;
    // An empty key has to stop here. Start would refuse it, the load after it would be answered
    // with error 508, and InterstitialAdLoadFailedEvent would then ask again after every such
    // answer.
    if (settings.IronSourceAndroidId.empty()) {
        QorvLog::LogError(kLogTag,
                          "adverts are on but no application key was delivered; the ad "
                          "network is not started");
        return;
    }
    StartAdNetwork(std::move(settings.IronSourceAndroidId));
}

// The key is taken by value so that the coroutine owns it across the delay. Nobody awaits the
// result, so exceptions are caught and logged here.
engine::FireAndForget QorvAdsIronSource::StartAdNetwork(std::string applicationKey) {
    try {
        co_await engine::Delay(kStartDelayMs);
        IronSource::Start(applicationKey);
        IronSource::SetPluginVersion(kPluginVersion);
        // Has to follow Start, since a load requested before it is answered with a failure.
        IronSource::LoadInterstitial();
    } catch (const std::exception& e) {
        QorvLog::LogException(e);
    }
}

void QorvAdsIronSource::OnFrame() {
    if (!_adsShow) return;
    _currentTime -= engine::Time::deltaTime();
    // The countdown keeps falling below zero while no advert is ready, so an overdue one is shown
    // on the first frame it is. With a cooldown of 30, the earliest show comes just after 30
    // seconds of frame time. The countdown restarts before the show, so a failed show also costs a
    // full cooldown.
    if (_currentTime < 0.0f && IronSource::IsInterstitialReady()) {
        _currentTime = _cooldownAdsShow;
        IronSource::ShowInterstitial();
    }
}

void QorvAdsIronSource::CheckTimerInterstitialAdsAfterRewardAds() {
    // Adds to the time left instead of replacing it, and leaves a countdown at or above the
    // threshold alone, so repeated rewarded videos cannot raise it to kRewardTopUpBelow +
    // kRewardTopUp or beyond.
    if (_currentTime < kRewardTopUpBelow) _currentTime += kRewardTopUp;
}

void QorvAdsIronSource::OnAppPause(bool isPaused) {
    IronSource::OnApplicationPause(isPaused);
}

void QorvAdsIronSource::OnActivated() {
    RemoteConfigController* controller = _remoteConfigController.get();
    // Without a controller nothing is subscribed and `listening_` stays false, so a later
    // activation can try again. The flag also prevents a second set of handlers.
    if (!controller || listening_) return;
    // The handlers capture `this`, which is also the id that OnDeactivated removes them by. A
    // subscription added here needs its matching removal there.
    controller->RemoteLoad.Add(
        [this](RemoteConfigController::Settings s) { SetupRemoteSettings(s); }, this);
    IronSourceEvents::onInterstitialAdReadyEvent().Add([this] { InterstitialAdReadyEvent(); },
                                                       this);
    IronSourceEvents::onInterstitialAdLoadFailedEvent().Add(
        [this](IronSourceError e) { InterstitialAdLoadFailedEvent(e); }, this);
    IronSourceEvents::onInterstitialAdShowSucceededEvent().Add(
        [this] { InterstitialAdShowSucceededEvent(); }, this);
    IronSourceEvents::onInterstitialAdShowFailedEvent().Add(
        [this](IronSourceError e) { InterstitialAdShowFailedEvent(e); }, this);
    IronSourceEvents::onInterstitialAdClickedEvent().Add([this] { InterstitialAdClickedEvent(); },
                                                         this);
    IronSourceEvents::onInterstitialAdOpenedEvent().Add([this] { InterstitialAdOpenedEvent(); },
                                                        this);
    IronSourceEvents::onInterstitialAdClosedEvent().Add([this] { InterstitialAdClosedEvent(); },
                                                        this);
    IronSourceEvents::onRewardedVideoAdClosedEvent().Add(
        [this] { CheckTimerInterstitialAdsAfterRewardAds(); }, this);
    listening_ = true;
}

void QorvAdsIronSource::OnDeactivated() {
    if (!listening_) return;
    listening_ = false;
    // The controller may be gone by now; the advert handlers below are removed either way.
    if (RemoteConfigController* controller = _remoteConfigController.get())
        controller->RemoteLoad.RemoveById(this);
    IronSourceEvents::onInterstitialAdReadyEvent().RemoveById(this);
    IronSourceEvents::onInterstitialAdLoadFailedEvent().RemoveById(this);
    IronSourceEvents::onInterstitialAdShowSucceededEvent().RemoveById(this);
    IronSourceEvents::onInterstitialAdShowFailedEvent().RemoveById(this);
    IronSourceEvents::onInterstitialAdClickedEvent().RemoveById(this);
    IronSourceEvents::onInterstitialAdOpenedEvent().RemoveById(this);
    IronSourceEvents::onInterstitialAdClosedEvent().RemoveById(this);
    IronSourceEvents::onRewardedVideoAdClosedEvent().RemoveById(this);
}

void QorvAdsIronSource::InterstitialAdReadyEvent() {
    LogGot("InterstitialAdReadyEvent");
}
void QorvAdsIronSource::InterstitialAdLoadFailedEvent(IronSourceError) {
    // Retries without a limit or a pause of its own. The answer comes in a later frame, so
    // repeated failures do not recurse.
    IronSource::LoadInterstitial();
}
void QorvAdsIronSource::InterstitialAdShowSucceededEvent() {
    LogGot("InterstitialAdShowSucceededEvent");
}
void QorvAdsIronSource::InterstitialAdShowFailedEvent(IronSourceError) {
    // A failed show leaves the state at NotLoaded, so a new advert is needed before OnFrame can
    // show again.
    IronSource::LoadInterstitial();
}
void QorvAdsIronSource::InterstitialAdClickedEvent() {
    LogGot("InterstitialAdClickedEvent");
}
void QorvAdsIronSource::InterstitialAdOpenedEvent() {
    LogGot("InterstitialAdOpenedEvent");
}
void QorvAdsIronSource::InterstitialAdClosedEvent() {
    // The shown advert is used up; loading now gives the next one the whole cooldown to arrive.
    IronSource::LoadInterstitial();
}

void RegisterAdsIronSourceTypes() {
    engine::ComponentTypes::Register<QorvAdsIronSource>("QorvAdsIronSource");
}

}  // namespace Qorv_Rillwright::Scripts
