#pragma once
// The advert settings delivered by the cloud services' remote configuration: the interstitial
// cooldown, the ad switch and the ad network's application key.
//
// Start-up (from OnCreated, awaited by no one): when the internet is reachable, initialise the
// cloud services and sign in anonymously unless already signed in; either way then subscribe
// ApplyRemoteSettings to the client's fetch-completed event and request a fetch with empty user
// and application attributes. A failure of the initialisation, the sign-in, the subscription or
// the fetch request ends the start-up there (no subscription or fetch after it, never a
// RemoteLoad) and is written to the exception log as an unobserved task fault; nothing retries.
// When the component is destroyed during the waits the start-up ends without subscribing.
//
// Every answer (of any fetch made through the client, for as long as the handler is subscribed)
// writes one plain log line naming its origin and sets the value:
//   Remote, Cached: the three values read from the client's application configuration
//                   ("CooldownAdsShow" 0, "AdsShow" false, "IronSourceAndroidId" "" when missing);
//   Default:        the controller's defaults (45 s, ads off, the built-in application key);
//   other origins:  no line, the value stays as it was.
// Then, when RemoteLoad has listeners, each is called with a copy of the value. Answers are never
// replayed to listeners that join later.
//
// OnDeactivated and OnDestroyed unsubscribe the handler; re-activation does not subscribe again.
// The application key is never written to the log.
//
// The three defaults are fixed in the component, none is designer data: the built-in application
// key is the build's (BuildApplicationKey(), from the configure-time cache variable
// RW_AD_NETWORK_APP_KEY; empty unless the build sets it). Designer data that tries to set a field
// of the controller is refused by the data reader. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/async/task.h"
#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "sdk/cloud_services.h"

class RemoteConfigController : public engine::Component {
    RW_COMPONENT("RemoteConfigController")

public:
    struct Settings {
        float CooldownAdsShow = 0.0f;     // seconds between interstitials
        bool AdsShow = false;             // whether interstitials are shown at all
        std::string IronSourceAndroidId;  // application key the ad network is started with

        Settings() = default;
        Settings(float time, bool adsShow, std::string ironSourceAndroidId)
            : CooldownAdsShow(time),
              AdsShow(adsShow),
              IronSourceAndroidId(std::move(ironSourceAndroidId)) {}
        bool operator==(const Settings&) const = default;
    };
    using RemoteEvent = std::function<void(Settings)>;
    // The (empty) attributes passed to the fetch.
    struct userAttributes {};
    struct appAttributes {};

    // The remote-configuration keys.
    static constexpr const char* kCooldownKey = "CooldownAdsShow";
    static constexpr const char* kAdsShowKey = "AdsShow";
    static constexpr const char* kApplicationKeyKey = "IronSourceAndroidId";

    RemoteConfigController() = default;
    // A copy (template instantiation) takes nothing of the run: no listeners, no answer, no
    // subscription.
    RemoteConfigController(const RemoteConfigController& other);

    // Listeners of every answer; add with RemoteLoad.Add(handler, owner), remove with
    // RemoteLoad.RemoveById(owner).
    engine::Event<Settings> RemoteLoad;

    // Initialises the cloud services, then signs in anonymously when not signed in yet; faults
    // with the first failure.
    static engine::Task<void> InitializeRemoteConfigAsync();
    // The fetch-completed handler (see the top of the file).
    void ApplyRemoteSettings(sdk::ConfigResponse configResponse);
    // Copies the three remote values into the value.
    void CopyRemoteToField();

    // The ad network's application key this build was configured with ("" when none).
    static std::string_view BuildApplicationKey();

    // The values of the last answer ((0, false, "") before the first).
    const Settings& value() const { return _value; }
    bool subscribed() const { return fetch_token_ != 0; }

    void OnCreated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    static engine::FireAndForget RunStartUp(engine::Ref<RemoteConfigController> self);
    void Unsubscribe();

    float _cooldownAdsShowDefault = 45.0f;
    bool _adsShowDefault = false;
    std::string _ironSourceAndroidIdDefault{BuildApplicationKey()};
    Settings _value;
    engine::EventToken fetch_token_ = 0;
};
