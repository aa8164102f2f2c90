/*
 * Keeps the running total of time spent in the app and connects the analytics providers to the
 * event dispatch. Initialize stores and starts the providers, subscribes the singleton component
 * to logged events and then sends the start event. From there the lifecycle callbacks drive the
 * component: activation loads the total from preferences, late frames add to it, and pause,
 * deactivation and quit save it. Logged events and resuming reset the heartbeat that late frames
 * check.
 */
#include "analytics/qorv_analytics_application.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "analytics/analytics_errors.h"
#include "analytics/qorv_analytics.h"
#include "core/base/qorv_log.h"
#include "engine/base/handle.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/save/persistent_data.h"

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application {
namespace {

namespace Analytics = ::Qorv::QorvCore::Scripts::GameAnalytics;
namespace Runtime = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime;
using ::Qorv::QorvCore::Scripts::Log::QorvLog;

// Kept per world rather than in the component, so the last total can still be read when Instance
// returns nothing.
struct ApplicationStatics {
    QorvAnalyticsApplication::ProviderList providers;
    engine::SyncEvent<> pause_event;
    engine::SyncEvent<> resume_event;
    int32_t last_known_total = 0;
};

ApplicationStatics& AppStatics() {
    return engine::World::Current().Statics<ApplicationStatics>();
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundToWholeSeconds(double seconds) {
    // nearbyint rounds halves to even in the default rounding mode.
    double rounded = std::nearbyint(seconds);
    // The negated comparison is also true for NaN, which therefore returns the minimum here.
    // Together with the upper check it keeps the final cast in range, as casting an out-of-range
    // double to an integer is undefined.
    if (!(rounded >= static_cast<double>(std::numeric_limits<int32_t>::min())))
        return std::numeric_limits<int32_t>::min();
    if (rounded > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

}  // namespace

// --- static interface ----------------------------------------------------------------------

void QorvAnalyticsApplication::Initialize(bool consent, ProviderList analyticsProviders) {
    AppStatics().providers = std::move(analyticsProviders);
    // The loop walks a local copy, so a provider that causes the stored list to be replaced cannot
    // invalidate the iteration.
    ProviderList providers = AppStatics().providers;
    QorvAnalyticsApplication* root = Instance();
    for (const auto& provider : providers) {
        // Catching inside the loop lets the remaining providers start after one fails. A null
        // entry is thrown as an error so that it is logged the same way.
        try {
            if (!provider)
                throw Runtime::NullReferenceError("An analytics provider in the list is missing");
            provider->Initialize(consent, root);
        } catch (const std::exception& error) {
            QorvLog::LogException(error);
        } catch (...) {
            QorvLog::LogException(std::current_exception());
        }
    }
    // Subscribing comes before GameAppStartEvent, so the start event already resets the heartbeat.
    // The handler looks the component up through its handle on each event and does nothing when
    // the handle yields none.
    if (root) {
        engine::Ref<QorvAnalyticsApplication> self(root);
        Analytics::QorvAnalytics::OnLogEvent().Add(
            [self](Runtime::QorvGameEvent gameEvent) {
                if (QorvAnalyticsApplication* app = self.get()) app->OnLogEvent(gameEvent);
            },
            root);
    }
    GameAppStartEvent();
}

engine::SyncEvent<>& QorvAnalyticsApplication::OnAppPauseEvent() {
    return AppStatics().pause_event;
}

engine::SyncEvent<>& QorvAnalyticsApplication::OnAppResumeEvent() {
    return AppStatics().resume_event;
}

const QorvAnalyticsApplication::ProviderList& QorvAnalyticsApplication::AnalyticsProviders() {
    return AppStatics().providers;
}

int32_t QorvAnalyticsApplication::LastKnownTotalTimeInApp() {
    return AppStatics().last_known_total;
}

void QorvAnalyticsApplication::GameAppStartEvent() {
    Analytics::QorvAnalytics::RunEventTask([] {
        Runtime::QorvGameEvent started;
        started.QorvAnalyticsEventType = Runtime::QorvAnalyticsEventType::Application;
        started.QorvAnalyticsApplicationEventType = EventType::Started;
        started.EventParams = std::make_shared<Runtime::EventParamsDictionary>();
        Analytics::QorvAnalytics::LogEvent(started);
    });
}

// --- time in app ---------------------------------------------------------------------------

int32_t QorvAnalyticsApplication::GetTotalTimeInApp() const {
    return RoundToWholeSeconds(_timeInApp);
}

void QorvAnalyticsApplication::RememberTotal() const {
    AppStatics().last_known_total = GetTotalTimeInApp();
}

// Overwrites the running total with the stored whole seconds, so time that was not saved before a
// reactivation would be lost; OnDeactivated saves for that reason.
void QorvAnalyticsApplication::LoadAppTime() {
    _timeInApp = engine::PersistentData::Preferences().GetInt(TimeInAppKey, 0);
    RememberTotal();
}

void QorvAnalyticsApplication::SaveAppTime() {
    RememberTotal();
    engine::PersistentData::Preferences().SetInt(TimeInAppKey, GetTotalTimeInApp());
}

// --- lifecycle -----------------------------------------------------------------------------

void QorvAnalyticsApplication::OnCreated() {
    QorvSingleton::OnCreated();
    _heartbeat.emplace();
}

void QorvAnalyticsApplication::OnActivated() {
    QorvSingleton::OnActivated();
    LoadAppTime();
}

void QorvAnalyticsApplication::OnLateFrame() {
    // Microseconds become fractional seconds, so 16667 adds 0.016667. The sum stays a double and
    // is rounded on reading, since rounding each frame would turn such steps into 0.
    _timeInApp += static_cast<double>(engine::Time::deltaUs()) / 1e6;
    RememberTotal();
    if (_heartbeat) _heartbeat->CheckForHeartbeat();
}

void QorvAnalyticsApplication::OnDeactivated() {
    QorvSingleton::OnDeactivated();
    SaveAppTime();
}

void QorvAnalyticsApplication::OnAppPause(bool pause) {
    QorvSingleton::OnAppPause(pause);
    if (pause)
        OnAppPaused();
    else
        OnAppResumed();
}

void QorvAnalyticsApplication::OnAppQuit() {
    QorvSingleton::OnAppQuit();
    SaveAppTime();
}

void QorvAnalyticsApplication::OnLogEvent(const Runtime::QorvGameEvent& /*gameEvent*/) {
    if (_heartbeat) _heartbeat->ResetHeartbeat();
}

void QorvAnalyticsApplication::OnAppPaused() {
    // Saved before the handlers run, so an exception from one of them cannot cost the stored time.
    SaveAppTime();
    engine::SyncEvent<>& paused = OnAppPauseEvent();
    if (paused.HasHandlers()) paused.Raise();
}

void QorvAnalyticsApplication::OnAppResumed() {
    if (_heartbeat) _heartbeat->ResetHeartbeat();
    // Raised inside the Event task, so a throwing resume handler does not disturb the caller,
    // whereas an exception from a pause handler leaves OnAppPaused.
    Analytics::QorvAnalytics::RunEventTask([] {
        engine::SyncEvent<>& resumed = OnAppResumeEvent();
        if (resumed.HasHandlers()) resumed.Raise();
    });
}

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application
