/*
 * Measures quiet time from one stored engine time, which a reset or a sent heartbeat moves to the
 * present, and logs a Heartbeat record when a check finds the gap has reached the limit.
 */
#include "analytics/qorv_analytics_heartbeat_manager.h"

#include "analytics/qorv_analytics.h"
#include "engine/base/time.h"

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application {
namespace {

// Seconds of scaled engine time, from the engine's integer clock so that equality is exact.
double EngineTime() {
    return static_cast<double>(engine::Time::timeUs()) / 1e6;
}

}  // namespace

QorvAnalyticsHeartbeatManager::QorvAnalyticsHeartbeatManager() : _lastHeartbeatTime(EngineTime()) {}

void QorvAnalyticsHeartbeatManager::CheckForHeartbeat() {
    double now = EngineTime();
    // Without this, a stored 500 and a clock now at 3 would hold heartbeats back until 560.
    if (now < _lastHeartbeatTime) _lastHeartbeatTime = now;
    if (now - _lastHeartbeatTime < static_cast<double>(MAXHeartbeatDelay)) return;
    // Set to now, not advanced by 60: a check at 130 after 0 sends one heartbeat, not two.
    _lastHeartbeatTime = now;
    ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvGameEvent heartbeat;
    heartbeat.QorvAnalyticsEventType =
        ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvAnalyticsEventType::Heartbeat;
    ::Qorv::QorvCore::Scripts::GameAnalytics::QorvAnalytics::LogEvent(heartbeat);
}

void QorvAnalyticsHeartbeatManager::ResetHeartbeat() {
    _lastHeartbeatTime = EngineTime();
}

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application
