#pragma once
// The event kinds and sub-kinds of analytics records. Every enumeration is stored as a 32-bit
// signed integer and counts from 0 = Undefined, the value of a field no producer set.
//
// The sub-kind enumerations belong to their event families and are reached there by their short
// names (QorvAnalyticsApplication::EventType, QorvAnalyticsGame::EventType,
// QorvAnalyticsAd::EventType and ::QorvAnalyticsAdEventType, QorvAnalyticsLogEvents::EventType);
// they are declared here, in the families' namespaces, so that the record can hold them without
// depending on the families.
//
// EnumName(value) gives a member's name ("Heartbeat"), or an empty view for a value outside the
// enumeration; analytics texts print such values as their number.
#include <cstdint>
#include <string_view>

#include "engine/base/field_table.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime {

enum class QorvAnalyticsEventType : int32_t {
    Undefined = 0,
    Application = 1,
    Ad = 2,
    Level = 3,
    IAP = 4,
    Debug = 5,
    ML = 6,
    ABTest = 7,
    Heartbeat = 8,
    Funnel = 9,
    Error = 10,
    Custom = 11,
};

enum class QorvAnalyticsAdErrorType : int32_t {
    Undefined = 0,
    Unknown = 1,
    Offline = 2,
    NoFill = 3,
    InternalError = 4,
    InvalidRequest = 5,
    UnableToPrecache = 6,
};

enum class QorvAnalyticsIAPEventType : int32_t {
    Undefined = 0,
    Purchase = 1,
    Trade = 2,
    Sell = 3,
    Return = 4,
};

enum class QorvAnalyticsIAPEventStore : int32_t {
    Undefined = 0,
    GooglePlay = 1,
    AppleAppStore = 2,
    Other = 3,
};

RW_ENUM_NAMES(QorvAnalyticsEventType, Undefined, Application, Ad, Level, IAP, Debug, ML, ABTest,
              Heartbeat, Funnel, Error, Custom)
inline std::string_view EnumName(QorvAnalyticsEventType value) {
    return engine::EnumName(value);
}
RW_ENUM_NAMES(QorvAnalyticsAdErrorType, Undefined, Unknown, Offline, NoFill, InternalError,
              InvalidRequest, UnableToPrecache)
inline std::string_view EnumName(QorvAnalyticsAdErrorType value) {
    return engine::EnumName(value);
}
RW_ENUM_NAMES(QorvAnalyticsIAPEventType, Undefined, Purchase, Trade, Sell, Return)
inline std::string_view EnumName(QorvAnalyticsIAPEventType value) {
    return engine::EnumName(value);
}
RW_ENUM_NAMES(QorvAnalyticsIAPEventStore, Undefined, GooglePlay, AppleAppStore, Other)
inline std::string_view EnumName(QorvAnalyticsIAPEventStore value) {
    return engine::EnumName(value);
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application {

// QorvAnalyticsApplication::EventType. Only Started is ever sent.
enum class QorvAnalyticsApplicationEventType : int32_t {
    Undefined = 0,
    Started = 1,
    Ended = 2,
    Paused = 3,
    Resumed = 4,
};

RW_ENUM_NAMES(QorvAnalyticsApplicationEventType, Undefined, Started, Ended, Paused, Resumed)
inline std::string_view EnumName(QorvAnalyticsApplicationEventType value) {
    return engine::EnumName(value);
}

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application

namespace Qorv::QorvCore::Scripts::GameAnalytics::Game {

// QorvAnalyticsGame::EventType: the level sub-kind.
enum class QorvAnalyticsGameEventType : int32_t {
    Undefined = 0,
    Start = 1,
    Complete = 2,
    Fail = 3,
    Restart = 4,
};

RW_ENUM_NAMES(QorvAnalyticsGameEventType, Undefined, Start, Complete, Fail, Restart)
inline std::string_view EnumName(QorvAnalyticsGameEventType value) {
    return engine::EnumName(value);
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Game

namespace Qorv::QorvCore::Scripts::GameAnalytics::Ad {

// QorvAnalyticsAd::EventType: the ad format.
enum class QorvAnalyticsAdFormat : int32_t {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
};

// QorvAnalyticsAd::QorvAnalyticsAdEventType: the ad action (RewardRecieved is spelled so).
enum class QorvAnalyticsAdEventType : int32_t {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    ShowFail = 3,
    RewardRecieved = 4,
    Loaded = 5,
    LoadFail = 6,
    Hide = 7,
};

RW_ENUM_NAMES(QorvAnalyticsAdFormat, Undefined, Video, RewardedVideo, Playable, Interstitial,
              OfferWall, Banner)
inline std::string_view EnumName(QorvAnalyticsAdFormat value) {
    return engine::EnumName(value);
}
RW_ENUM_NAMES(QorvAnalyticsAdEventType, Undefined, Clicked, Show, ShowFail, RewardRecieved, Loaded,
              LoadFail, Hide)
inline std::string_view EnumName(QorvAnalyticsAdEventType value) {
    return engine::EnumName(value);
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Ad

namespace Qorv::QorvCore::Scripts::GameAnalytics::LogEvents {

// QorvAnalyticsLogEvents::EventType: the severity of a log-family event.
enum class QorvAnalyticsLogEventsEventType : int32_t {
    Undefined = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Critical = 5,
};

RW_ENUM_NAMES(QorvAnalyticsLogEventsEventType, Undefined, Debug, Info, Warning, Error, Critical)
inline std::string_view EnumName(QorvAnalyticsLogEventsEventType value) {
    return engine::EnumName(value);
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::LogEvents
