#pragma once
// Forwards analytics records to the Facebook app-events client.
//
// Initialize(consent, root) starts the client only when ShouldStart holds: it passes the
// client's seven settings, no authorisation response, the locale "en_US", an on-hide handler
// that does nothing and an on-init-complete handler that marks the client started (Inited) and
// activates the app. The start completes in a later frame. An error of the client's Init
// reaches the caller. `root` is not used; no settings asset counts as every switch off.
//
// Records, by kind:
// - Application Started or Resumed: the app is activated when the client reports itself
//   initialised; otherwise nothing (the init handler activates it once the start completes).
// - Level: once the start has completed, the app event "fb_mobile_level_achieved" without a
//   value to sum, parameters in this order: "fb_level" (the "missionID" text, "" when missing
//   or none), then by subtype: Start: "fb_description" "Level Started"; Complete: "fb_success"
//   1, "fb_num_items" 0, "fb_description" "Level Complete"; Fail: "fb_success" 0,
//   "fb_num_items" 0, "fb_description" "Level Failed"; Restart: "fb_description"
//   "Level Restart". Subtype Undefined sends nothing. Level records before the start has
//   completed are dropped, never kept for later. A "missionID" that is not text, an out-of-range
//   subtype or a client error drops the record with a QorvLog warning under "GameAnalytics"
//   ("event failed! " + the error).
// - Every other kind is ignored.
//
// Each provider subscribes when constructed; nothing unsubscribes it. Inited is kept per world
// (one run) and never cleared within it.
#include <string_view>

#include "analytics/i_analytics_provider.h"
#include "analytics/qorv_game_event.h"
#include "engine/base/world.h"
#include "shell/game_settings/qorv_game_settings_so.h"

class QorvFacebookAnalyticsProvider
    : public ::Qorv::QorvCore::Scripts::GameAnalytics::IAnalyticsProvider {
public:
    using QorvGameEvent = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvGameEvent;
    static constexpr std::string_view TAG = "QorvFacebookAnalyticsProvider";
    static constexpr char kLocale[] = "en_US";
    static constexpr char kLevelAchieved[] = "fb_mobile_level_achieved";

    // Appends the cached factory to the loader's analytics factory list.
    static void RegisterAtStartup();

    QorvFacebookAnalyticsProvider();

    void Initialize(bool consent, engine::Component* root) override;
    // consent, facebookEnabled, and (inside the editor) facebookInEditorEnabled.
    static bool ShouldStart(
        bool consent, const ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo* settings,
        bool in_editor);

    static void RegisterEvents();
    static void UnregisterEvents();
    static void OnLogEvent(QorvGameEvent gameEvent);

    // _inited: the client reported that its start completed.
    static bool Inited();

private:
    static void FireProgressionEvent(QorvGameEvent gameEvent);
    static void OnInitComplete();
    static void OnHideUnity(bool shown);
};

// The start-up table entry whose first stage runs QorvFacebookAnalyticsProvider::RegisterAtStartup.
engine::StartupModule QorvFacebookAnalyticsProviderStartupModule();
