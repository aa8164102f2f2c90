#pragma once
// The application side of analytics: the total time spent in the application across runs, the
// 60-second heartbeat, the providers' initialisation with the application-start event, and the
// application's pause and resume.
//
// A service singleton; the bootstrap creates it at the first scene as a root singleton
// (InstantiateSingleton(true)), and the loader's analytics state calls Initialize, only when the
// settings enable analytics. Time in app and heartbeats run whether or not Initialize is called.
//
// Time in app: the preferences store (engine::PersistentData::Preferences) holds under
// "com.qorv.core.analytics.time_in_app" the total in whole seconds (absent means 0).
// - Every activation loads it, replacing the running value.
// - Every late frame adds the scaled frame delta (nothing at a time scale of 0). The running
//   value is a double, so a total of months still grows by the true frame time.
// - GetTotalTimeInApp rounds the running value to the nearest integer, halves to even (2.5 -> 2,
//   3.5 -> 4), clamped to the 32-bit range; events carry it as "timeInApp".
// - The same rounded value is stored on pause, on deactivation and on quit (after the base
//   singleton step). A deactivation followed by an activation therefore leaves the running
//   value rounded. Time since the last store is lost when the process dies without any of them.
//
// Heartbeat: see QorvAnalyticsHeartbeatManager. Every event that reaches OnLogEvent restarts the
// timer; OnLogEvent is subscribed only by Initialize, so with analytics disabled a heartbeat goes
// out every 60 s of engine time whatever else is sent.
//
// Pause and resume (the engine's OnAppPause): pause stores the time in app, then raises
// OnAppPauseEvent (a handler's exception reaches the engine's pause call, which logs it). Resume
// restarts the heartbeat timer, then raises OnAppResumeEvent inside an Event task (a handler's
// exception goes to the unobserved-exception hook). No analytics event is sent for either.
//
// The providers list, the two events and the last known total are kept per world.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "analytics/i_analytics_provider.h"
#include "analytics/qorv_analytics_enums.h"
#include "analytics/qorv_analytics_heartbeat_manager.h"
#include "analytics/qorv_game_event.h"
#include "core/base/qorv_singleton.h"
#include "engine/base/event.h"

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application {

class QorvAnalyticsApplication
    : public ::Qorv::QorvCore::Scripts::Patterns::QorvSingleton<QorvAnalyticsApplication> {
    RW_COMPONENT(
        "Qorv.QorvCore.Qorv.QorvCore.Scripts.GameAnalytics.Application.QorvAnalyticsApplication")
public:
    using EventType = QorvAnalyticsApplicationEventType;
    using ProviderList =
        std::vector<std::shared_ptr<::Qorv::QorvCore::Scripts::GameAnalytics::IAnalyticsProvider>>;

    static constexpr std::string_view TimeInAppKey = "com.qorv.core.analytics.time_in_app";

    // 1. Keeps the list. 2. Calls each provider's Initialize(consent, the singleton), in list
    // order; an exception (or a missing provider) is logged through QorvLog::LogException and the
    // next provider follows. 3. Subscribes the singleton's OnLogEvent, after the providers that
    // subscribed when they were made. 4. Sends the application-start event as an Event task: kind
    // Application, sub-kind Started, an empty dictionary, delivered before Initialize returns.
    // While the application quits (no instance) the providers get none as root and nothing is
    // subscribed; the start event is still sent.
    static void Initialize(bool consent, ProviderList analyticsProviders);

    int32_t GetTotalTimeInApp() const;
    // The handler Initialize subscribes: restarts the heartbeat timer.
    void OnLogEvent(
        const ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvGameEvent& gameEvent);

    static engine::SyncEvent<>& OnAppPauseEvent();
    static engine::SyncEvent<>& OnAppResumeEvent();

    // The providers handed to Initialize (_analyticsProviders).
    static const ProviderList& AnalyticsProviders();
    // The total the last instance knew (its GetTotalTimeInApp at its last load, frame or store);
    // 0 before any instance existed. Events sent while no instance is handed out carry it.
    static int32_t LastKnownTotalTimeInApp();

    // The running value in seconds (_timeInApp).
    double timeInApp() const { return _timeInApp; }
    // None before OnCreated.
    const QorvAnalyticsHeartbeatManager* heartbeat() const {
        return _heartbeat ? &*_heartbeat : nullptr;
    }

    void OnCreated() override;
    void OnActivated() override;
    void OnLateFrame() override;
    void OnDeactivated() override;
    void OnAppPause(bool pause) override;
    void OnAppQuit() override;

private:
    static void GameAppStartEvent();
    void OnAppPaused();
    void OnAppResumed();
    void SaveAppTime();
    void LoadAppTime();
    void RememberTotal() const;

    std::optional<QorvAnalyticsHeartbeatManager> _heartbeat;
    double _timeInApp = 0.0;
};

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application
