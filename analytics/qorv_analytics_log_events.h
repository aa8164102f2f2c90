#pragma once
// The log event family: debug messages and errors with a severity. Each operation sends one
// record as an Event task (QorvAnalytics::RunEventTask): it reaches every subscriber before the
// call returns, and nothing it throws reaches the caller.
//
//   DebugEvent(message)        kind Debug; "message" (nothing when absent; always written)
//   ErrorEvent(type, message)  kind Error; "message" (as above), then "errorType" = the
//                              severity stored as an enumeration value (reads back as an
//                              integer or as the enumeration)
// then LogEvent's "timeInApp", "timestamp" and "sequenceId".
#include <optional>
#include <string>

#include "analytics/qorv_analytics_enums.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::LogEvents {

class QorvAnalyticsLogEvents {
public:
    // The error severity.
    using EventType = QorvAnalyticsLogEventsEventType;
    using Text = std::optional<std::string>;

    QorvAnalyticsLogEvents() = default;

    static void DebugEvent(Text message);
    static void ErrorEvent(EventType type, Text message);
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::LogEvents
