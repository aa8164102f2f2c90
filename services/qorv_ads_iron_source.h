#pragma once
// The interstitial scheduler: shows full-screen interstitials through the ad network
// (sdk/iron_source.h), driven by the settings the scene's RemoteConfigController delivers.
//
// SetupRemoteSettings(settings) (the controller's RemoteLoad): takes the cooldown and the switch
// and restarts the count at the full cooldown. With adverts on it starts a fire-and-forget task:
// 100 ms of scaled game time later it starts the network with the settings' application key,
// sets the plugin version "7.2.1-ri" and requests an interstitial; any error in the task goes to
// QorvLog::LogException. An empty key is refused with one QorvLog error line instead (the
// network would refuse it anyway), and nothing is started or loaded. Every further settings call
// does the same again (the network ignores a repeated start with the same key).
//
// OnFrame: with adverts on, the count falls by the scaled frame time; once it is below zero
// (strictly) and the network reports an interstitial ready, the count restarts at the full
// cooldown (no overrun carried) and the interstitial is shown. While none is ready the count goes
// on falling and readiness is asked every frame.
//
// A closed rewarded video adds 10 s to the count when fewer than 10 s remain, whatever the
// switch. A closed interstitial, and a failed load or show, request a new load at once. Ready,
// shown, clicked and opened callbacks write "QorvAdsIronSource: I got <callback>" to the engine
// log. OnAppPause always forwards the pause state to the network.
//
// Listeners are added in OnActivated (only with a controller set) and removed in OnDeactivated;
// the network's are removed even when the controller is already gone, so no callback ever
// reaches a dead scheduler. A deactivated scheduler keeps its count. Main thread only.
#include <string>

#include "engine/async/task.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "sdk/iron_source.h"
#include "services/remote_config_controller.h"

namespace Qorv_Rillwright::Scripts {

class QorvAdsIronSource : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.QorvAdsIronSource")

public:
    static constexpr const char* kLogTag = "QorvAdsIronSource";
    static constexpr const char* kPluginVersion = "7.2.1-ri";
    static constexpr int kStartDelayMs = 100;
    static constexpr float kRewardTopUpBelow = 10.0f;
    static constexpr float kRewardTopUp = 10.0f;

    engine::Ref<RemoteConfigController> _remoteConfigController;

    QorvAdsIronSource() = default;
    // A copy (template instantiation) listens to nothing until its own activation.
    QorvAdsIronSource(const QorvAdsIronSource& other)
        : engine::Component(other),
          _remoteConfigController(other._remoteConfigController),
          _adsShow(other._adsShow),
          _currentTime(other._currentTime),
          _cooldownAdsShow(other._cooldownAdsShow) {}

    void SetupRemoteSettings(RemoteConfigController::Settings settings);
    void CheckTimerInterstitialAdsAfterRewardAds();

    bool adsShow() const { return _adsShow; }
    float currentTime() const { return _currentTime; }
    float cooldownAdsShow() const { return _cooldownAdsShow; }
    bool listening() const { return listening_; }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnAppPause(bool isPaused) override;

    RW_FIELDS(QorvAdsIronSource, _remoteConfigController)

private:
    static engine::FireAndForget StartAdNetwork(std::string applicationKey);

    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(sdk::IronSourceError error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(sdk::IronSourceError error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();

    bool _adsShow = false;
    float _currentTime = 0.0f;
    float _cooldownAdsShow = 0.0f;
    bool listening_ = false;
};

// Registers the designer type QorvAdsIronSource; calling it again changes nothing.
void RegisterAdsIronSourceTypes();

}  // namespace Qorv_Rillwright::Scripts
