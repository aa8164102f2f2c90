#pragma once
// Shared by the event families that build a record and hand it to the dispatch.
#include <memory>
#include <optional>
#include <string>

#include "analytics/event_params.h"
#include "analytics/qorv_analytics.h"
#include "analytics/qorv_game_event.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics {

// An optional text as a parameter value: the text, or nothing.
inline Runtime::ParamValue TextOrNothing(const std::optional<std::string>& text) {
    return text ? Runtime::ParamValue(*text) : Runtime::ParamValue();
}

// A record of `kind` with `params`, logged at once.
inline void SendFamilyEvent(Runtime::QorvAnalyticsEventType kind,
                            std::shared_ptr<Runtime::EventParamsDictionary> params) {
    Runtime::QorvGameEvent gameEvent;
    gameEvent.QorvAnalyticsEventType = kind;
    gameEvent.EventParams = std::move(params);
    QorvAnalytics::LogEvent(gameEvent);
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
