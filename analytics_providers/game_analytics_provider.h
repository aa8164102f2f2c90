#pragma once
// Forwards analytics records to the GameAnalytics service, through QorvGameAnalyticsWrapper, in
// forms the service takes (its rules: sdk/game_analytics.h; free texts are made valid ids by
// game_analytics_ids.h):
//   Level (3)            -> progression event: Start/Complete/Fail as they are, Restart as Start
//                           (the level starts again); Undefined, above 4 (or negative) dropped;
//                           "missionID", "levelCollection1", "levelCollection2" as the three
//                           parts (made valid ids; a second collection without a first moves up);
//                           no "missionID" (or none) dropped; "userScore" as the score, 0 when
//                           missing; no fields.
//   Ad (2)               -> ad event: action by table (ShowFail and LoadFail -> FailedShow);
//                           Hide, Undefined and anything above 7 are not sent (the service has no
//                           such action); ad type 1..6 as is, any other type not sent;
//                           "placement" and "adProvider" ("unknown" when missing or none); for
//                           ShowFail and LoadFail always a reason ("adErrorType" 1..6, else
//                           Undefined); never a duration, no fields.
//   Debug (5), Heartbeat (8) -> design event: id "message" made a valid id, or the kind's name
//                           ("Debug", "Heartbeat") when missing or nothing of it is left; value
//                           "messageValue" if a float.
//   Error (10)           -> error event: severity "errorType" 1..5, any other as Error;
//                           "message"; fields: every parameter whose value is not nothing, as its
//                           text.
//   IAP (4)              -> nothing (a line "GameAnalytics: Business events not implemented!").
//   Every other kind is ignored.
// A record that cannot be mapped (a parameter of the wrong type, an out-of-range subtype, one of
// the drops above) or whose sending fails is dropped with a QorvLog warning under
// "GameAnalytics" ("event failed! " + the error for progression events, the error alone
// otherwise); nothing reaches the sender.
//
// Each provider subscribes when constructed (one subscription per construction; one
// UnregisterEvents removes one). Initialize(consent, root) starts the service only when
// ShouldStart holds: it instantiates the settings' gameAnalyticsPrefab into the active scene (a
// missing template throws NullReferenceError, which the caller logs), then starts the wrapper.
// `root` is not used. No settings asset counts as every switch off.
#include <string_view>

#include "analytics/i_analytics_provider.h"
#include "analytics/qorv_game_event.h"
#include "engine/base/world.h"
#include "shell/game_settings/qorv_game_settings_so.h"

namespace Qorv::QorvGameAnalytics::Scripts {

class GameAnalyticsProvider : public ::Qorv::QorvCore::Scripts::GameAnalytics::IAnalyticsProvider {
public:
    using QorvGameEvent = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvGameEvent;
    static constexpr std::string_view TAG = "GameAnalyticsProvider";

    // Appends the cached factory to the loader's analytics factory list.
    static void RegisterAtStartup();

    GameAnalyticsProvider();

    void Initialize(bool consent, engine::Component* root) override;
    // consent, gameAnalyticsEnabled, and (inside the editor) gameAnalyticsInEditorEnabled.
    static bool ShouldStart(
        bool consent, const ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo* settings,
        bool in_editor);

    static void RegisterEvents();
    static void UnregisterEvents();
    static void OnLogEvent(QorvGameEvent gameEvent);

private:
    static void FireProgressionEvent(QorvGameEvent gameEvent);
    static void FireAdEvent(QorvGameEvent gameEvent);
    static void FireBusinessEvent(QorvGameEvent gameEvent);
    static void FireDesignEvent(QorvGameEvent gameEvent);
    static void FireErrorEvent(QorvGameEvent gameEvent);
};

// The start-up table entry whose first stage runs GameAnalyticsProvider::RegisterAtStartup.
engine::StartupModule GameAnalyticsProviderStartupModule();

}  // namespace Qorv::QorvGameAnalytics::Scripts
