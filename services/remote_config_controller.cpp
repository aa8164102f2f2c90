#include "services/remote_config_controller.h"

#include "engine/base/log.h"
#include "services/ad_network_build_config.h"

RemoteConfigController::RemoteConfigController(const RemoteConfigController& other)
    : engine::Component(other),
      _cooldownAdsShowDefault(other._cooldownAdsShowDefault),
      _adsShowDefault(other._adsShowDefault),
      _ironSourceAndroidIdDefault(other._ironSourceAndroidIdDefault) {}

std::string_view RemoteConfigController::BuildApplicationKey() {
    return services_build::kAdNetworkApplicationKey;
}

engine::Task<void> RemoteConfigController::InitializeRemoteConfigAsync() {
    co_await sdk::CloudServices::InitializeAsync();
    if (!sdk::Authentication::IsSignedIn()) co_await sdk::Authentication::SignInAnonymouslyAsync();
}

engine::FireAndForget RemoteConfigController::RunStartUp(engine::Ref<RemoteConfigController> self) {
    // Offline, only the sign-in is skipped: the fetch is still requested, and its answer may have
    // a cached or default origin.
    if (sdk::CloudServices::InternetReachable()) {
        co_await InitializeRemoteConfigAsync();
        // Destroyed while waiting (its scene unloaded): nothing is left to subscribe.
        if (!self) co_return;
    }
    // The handler holds a handle and tests it, so an answer that arrives after the component is
    // gone does nothing.
    auto handler = [self](sdk::ConfigResponse response) {
        if (self) self->ApplyRemoteSettings(response);
    };
    // Subscribing comes before the fetch request, so that its answer cannot arrive with no handler
    // in place.
    self->fetch_token_ = sdk::RemoteConfig::FetchCompleted().Add(handler, self.get());
    sdk::RemoteConfig::FetchConfigs(userAttributes{}, appAttributes{});
}

void RemoteConfigController::OnCreated() {
    RunStartUp(engine::Ref<RemoteConfigController>(this));
}

void RemoteConfigController::ApplyRemoteSettings(sdk::ConfigResponse configResponse) {
    switch (configResponse.origin) {
        case sdk::ConfigOrigin::Remote:
            engine::Log::Info(
                "<Remote Config> New settings loaded this session; update values accordingly.");
            CopyRemoteToField();
            break;
        case sdk::ConfigOrigin::Cached:
            engine::Log::Info(
                "<Remote Config> No settings loaded this session; using cached values from a "
                "previous session.");
            CopyRemoteToField();
            break;
        case sdk::ConfigOrigin::Default:
            engine::Log::Info(
                "<Remote Config> No settings loaded this session; using default values.");
            _value =
                Settings(_cooldownAdsShowDefault, _adsShowDefault, _ironSourceAndroidIdDefault);
            break;
    }
    if (RemoteLoad.HasHandlers()) RemoteLoad.Raise(_value);
}

void RemoteConfigController::CopyRemoteToField() {
    const sdk::RuntimeConfig& config = sdk::RemoteConfig::AppConfig();
    // A missing key gives the fallback written here, not the designer default: a Remote answer
    // without the cooldown sets 0, not 45.
    _value.CooldownAdsShow = config.GetFloat(kCooldownKey, 0.0f);
    _value.AdsShow = config.GetBool(kAdsShowKey, false);
    _value.IronSourceAndroidId = config.GetString(kApplicationKeyKey, "");
}

void RemoteConfigController::OnDeactivated() {
    Unsubscribe();
}

void RemoteConfigController::OnDestroyed() {
    Unsubscribe();
}

void RemoteConfigController::Unsubscribe() {
    // Deactivation followed by destruction calls this twice; the zeroed token makes the second
    // call do nothing.
    if (fetch_token_ == 0) return;
    sdk::RemoteConfig::FetchCompleted().Remove(fetch_token_);
    fetch_token_ = 0;
}
