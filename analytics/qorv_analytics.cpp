/*
 * Stamps a game event and delivers it to the subscribers within the caller's own call. LogEvent
 * first completes the record's parameter dictionary, then raises the event through the subscriber
 * list held in per-world statics, advances the counter kept beside that list, and finally logs a
 * text form of the record. The time in app comes from QorvAnalyticsApplication, which itself
 * subscribes to this dispatch.
 */
#include "analytics/qorv_analytics.h"

#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "analytics/event_param.h"
#include "analytics/qorv_analytics_application.h"
#include "core/base/qorv_log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics {
namespace {

using Runtime::EventParam;
using Runtime::EventParamsDictionary;
using Runtime::QorvGameEvent;
using App =
    ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::QorvAnalyticsApplication;

struct DispatchStatics {
    QorvAnalytics::EventList on_log_event;
    int32_t sequence_index = 0;  // _sequenceIndex
};

DispatchStatics& Statics() {
    return engine::World::Current().Statics<DispatchStatics>();
}

// Asks about quitting before touching Instance, and falls back to the remembered total again when
// Instance yields nothing, so an event sent during shutdown still carries a time.
int32_t TimeInAppForEvents() {
    if (App::ApplicationIsQuitting()) return App::LastKnownTotalTimeInApp();
    const App* app = App::Instance();
    return app ? app->GetTotalTimeInApp() : App::LastKnownTotalTimeInApp();
}

}  // namespace

QorvAnalytics::EventList& QorvAnalytics::OnLogEvent() {
    return Statics().on_log_event;
}

int32_t QorvAnalytics::SequenceIndex() {
    return Statics().sequence_index;
}

void QorvAnalytics::LogEvent(QorvGameEvent gameEvent) {
    if (!gameEvent.EventParams) gameEvent.EventParams = std::make_shared<EventParamsDictionary>();
    EventParamsDictionary& params = *gameEvent.EventParams;
    for (std::string_view stamp :
         {EventParam::TimeInApp, EventParam::Timestamp, EventParam::SequenceId}) {
        if (params.ContainsKey(stamp))
            throw Runtime::DuplicateKeyError(
                "An item with the same key has already been added. Key: " + std::string(stamp));
    }

    DispatchStatics& state = Statics();
    params.Add(std::string(EventParam::TimeInApp), std::to_string(TimeInAppForEvents()));
    params.Add(std::string(EventParam::Timestamp), FormatTimestamp(engine::Time::LocalNow()));
    params.Add(std::string(EventParam::SequenceId), state.sequence_index);

    // The text is built before the handlers run because they share the dictionary and could change
    // it; the log then shows the parameters as they were sent.
    std::string text = DescribeEvent(gameEvent);
    if (state.on_log_event.HasHandlers()) state.on_log_event.Raise(gameEvent);
    // Wraps like the platform's unchecked 32-bit counter instead of overflowing.
    state.sequence_index = static_cast<int32_t>(static_cast<uint32_t>(state.sequence_index) + 1u);
    Log::QorvLog::Log(kLogSystem, text);
}

// Also accepts a record that has not been through LogEvent: a null dictionary counts as 0 and
// lists no parameters. A kind without a name is shown by its number.
std::string QorvAnalytics::DescribeEvent(const QorvGameEvent& gameEvent) {
    std::string_view kind = Runtime::EnumName(gameEvent.QorvAnalyticsEventType);
    std::string text = "Sending event '";
    text += kind.empty() ? std::to_string(static_cast<int32_t>(gameEvent.QorvAnalyticsEventType))
                         : std::string(kind);
    text += "' - EventParams (";
    text += std::to_string(gameEvent.EventParams ? gameEvent.EventParams->Count() : 0);
    text += ")";
    if (gameEvent.EventParams) {
        for (const auto& [key, value] : *gameEvent.EventParams) {
            text += "\nParam '";
            text += key;
            text += "' (value: ";
            text += value.ToText();
            text += "))";
        }
    }
    return text;
}

std::string QorvAnalytics::FormatTimestamp(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    // Floor rounds toward the past, where a plain cast would round toward zero, so the time of day
    // stays non-negative before 1970 too. One second before the epoch gives day -1 and 86399
    // seconds into it, which prints as "12/31/1969 23:59:59".
    const auto seconds = floor<std::chrono::seconds>(instant);
    const auto day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss<std::chrono::seconds> clock(seconds - day);
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02u/%02u/%04d %02d:%02d:%02d",
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return std::string(buffer.data());
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
