/*
 * Builds a parameter dictionary for a debug or error message and passes it with its event kind to
 * SendFamilyEvent. The dictionary is filled inside the task given to QorvAnalytics::RunEventTask,
 * so a failure while building it is handled in the same place as one while sending.
 */
#include "analytics/qorv_analytics_log_events.h"

#include <memory>
#include <utility>

#include "analytics/event_param.h"
#include "analytics/family_event.h"
#include "analytics/qorv_analytics.h"
#include "analytics/qorv_game_event.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::LogEvents {
namespace {

using Runtime::EventParam;
using Runtime::EventParamsDictionary;
using Runtime::ParamValue;

using GameAnalytics::TextOrNothing;

void Send(Runtime::QorvAnalyticsEventType kind, std::shared_ptr<EventParamsDictionary> params) {
    SendFamilyEvent(kind, std::move(params));
}

}  // namespace

void QorvAnalyticsLogEvents::DebugEvent(Text message) {
    // The text is moved into the closure, so the task owns it; the lambda is not mutable, so
    // TextOrNothing receives a const text.
    QorvAnalytics::RunEventTask([message = std::move(message)] {
        auto params = std::make_shared<EventParamsDictionary>();
        params->Add(std::string(EventParam::Message), TextOrNothing(message));
        Send(Runtime::QorvAnalyticsEventType::Debug, std::move(params));
    });
}

void QorvAnalyticsLogEvents::ErrorEvent(EventType type, Text message) {
    QorvAnalytics::RunEventTask([type, message = std::move(message)] {
        auto params = std::make_shared<EventParamsDictionary>();
        params->Add(std::string(EventParam::Message), TextOrNothing(message));
        params->Add(std::string(EventParam::ErrorType), type);
        Send(Runtime::QorvAnalyticsEventType::Error, std::move(params));
    });
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::LogEvents
