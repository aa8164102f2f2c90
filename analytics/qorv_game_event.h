#pragma once
// One analytics event: seven kind fields and a parameter dictionary.
//
// A value type: copying a record copies the seven enumeration fields, while the dictionary is one
// shared object referred to by every copy (a parameter added through one copy is seen by all).
// Fields a producer does not set hold Undefined (0). `EventParams` may be absent until
// QorvAnalytics::LogEvent gives its own copy one; records that reached subscribers always have
// one.
#include <memory>
#include <string_view>

#include "analytics/event_params.h"
#include "analytics/qorv_analytics_enums.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime {

struct QorvGameEvent {
    // The kind of event.
    ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvAnalyticsEventType
        QorvAnalyticsEventType =
            ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvAnalyticsEventType::Undefined;
    // Application sub-kind; set on Application events.
    ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::
        QorvAnalyticsApplicationEventType QorvAnalyticsApplicationEventType =
            ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::
                QorvAnalyticsApplicationEventType::Undefined;
    // Level sub-kind; set on Level events.
    ::Qorv::QorvCore::Scripts::GameAnalytics::Game::QorvAnalyticsGameEventType EventType =
        ::Qorv::QorvCore::Scripts::GameAnalytics::Game::QorvAnalyticsGameEventType::Undefined;
    // Purchase sub-kind; no producer sets it.
    ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvAnalyticsIAPEventType
        QorvAnalyticsIAPEventType =
            ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvAnalyticsIAPEventType::Undefined;
    // Store of a purchase; no producer sets it.
    ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvAnalyticsIAPEventStore
        QorvAnalyticsIAPStore = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::
            QorvAnalyticsIAPEventStore::Undefined;
    // Ad format; set on Ad events.
    ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdFormat QorvAnalyticsAdType =
        ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdFormat::Undefined;
    // Ad action; set on Ad events.
    ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdEventType
        QorvAnalyticsAdEventType =
            ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdEventType::Undefined;
    // The parameters, shared by every copy; may be absent.
    std::shared_ptr<EventParamsDictionary> EventParams;

    QorvGameEvent() = default;
    // Copies all eight fields, the dictionary by reference.
    QorvGameEvent(const QorvGameEvent& e) = default;
    QorvGameEvent& operator=(const QorvGameEvent& e) = default;

    // The parameter under `key` converted to T (conversions in event_params.h). A missing key, or a
    // record without a dictionary, gives T's default: none for text, objects and the optional
    // float, 0 for integers and enumerations.
    template <class T>
    ParamReadResult<T> TryGetParam(std::string_view key) const {
        const ParamValue* value = EventParams ? EventParams->Find(key) : nullptr;
        if (!value) return ParamReadResult<T>{};
        return value->As<T>(key);
    }
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime
