#pragma once
// The heartbeat timer of the application analytics: a Heartbeat event goes out once 60 seconds
// of engine time (scaled: it stands still at a time scale of 0) have passed since the last event
// or heartbeat.

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application {

class QorvAnalyticsHeartbeatManager {
public:
    static constexpr float MAXHeartbeatDelay = 60.0f;

    // Starts the timer at the current engine time.
    QorvAnalyticsHeartbeatManager();

    // Once per frame. A clock that went back (a new world) restarts the timer. When 60 s or more
    // have passed (equal counts), restarts the timer and then sends a Heartbeat record without a
    // dictionary through QorvAnalytics::LogEvent directly, so it arrives with just the three
    // stamps. The timer restarts before the send: a subscriber that throws on heartbeats fails
    // once per 60 s (its exception reaches the caller), not on every frame.
    void CheckForHeartbeat();
    // Restarts the timer at the current engine time.
    void ResetHeartbeat();

private:
    // Engine time, in seconds, of the last event or heartbeat.
    double _lastHeartbeatTime;
};

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application
