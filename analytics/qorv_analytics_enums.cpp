/*
 * Translates the analytics enumerations to text. Each EnumName overload holds a table of names and
 * passes it with the numeric value to NameAt, which does the range check and the lookup. The
 * overload is chosen by the argument's type and sits in a namespace for that family of events. A
 * name's position is its numeric value, so a table has to follow its enumeration's values without
 * gaps.
 */
#include "analytics/qorv_analytics_enums.h"

#include <array>
#include <cstddef>

namespace {

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t value) {
    // For a table of five names, 4 gives the last one, while 5 and -1 give an empty view;
    // DescribeEvent relies on that emptiness to fall back to the number.
    if (value < 0 || static_cast<size_t>(value) >= N) return {};
    return names[static_cast<size_t>(value)];
}

}  // namespace

namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime {

std::string_view EnumName(QorvAnalyticsEventType value) {
    // A size larger than the list of names would still compile and leave empty views at the end,
    // while too small a size is rejected, so change both together. The views point to string
    // literals and stay valid after the call.
    static constexpr std::array<std::string_view, 12> kNames = {
        "Undefined", "Application", "Ad",        "Level",  "IAP",   "Debug",
        "ML",        "ABTest",      "Heartbeat", "Funnel", "Error", "Custom"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

std::string_view EnumName(QorvAnalyticsAdErrorType value) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "Undefined",     "Unknown",        "Offline",         "NoFill",
        "InternalError", "InvalidRequest", "UnableToPrecache"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

std::string_view EnumName(QorvAnalyticsIAPEventType value) {
    static constexpr std::array<std::string_view, 5> kNames = {"Undefined", "Purchase", "Trade",
                                                               "Sell", "Return"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

std::string_view EnumName(QorvAnalyticsIAPEventStore value) {
    static constexpr std::array<std::string_view, 4> kNames = {"Undefined", "GooglePlay",
                                                               "AppleAppStore", "Other"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application {

std::string_view EnumName(QorvAnalyticsApplicationEventType value) {
    static constexpr std::array<std::string_view, 5> kNames = {"Undefined", "Started", "Ended",
                                                               "Paused", "Resumed"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application

namespace Qorv::QorvCore::Scripts::GameAnalytics::Game {

std::string_view EnumName(QorvAnalyticsGameEventType value) {
    static constexpr std::array<std::string_view, 5> kNames = {"Undefined", "Start", "Complete",
                                                               "Fail", "Restart"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Game

namespace Qorv::QorvCore::Scripts::GameAnalytics::Ad {

std::string_view EnumName(QorvAnalyticsAdFormat value) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "Undefined", "Video", "RewardedVideo", "Playable", "Interstitial", "OfferWall", "Banner"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

std::string_view EnumName(QorvAnalyticsAdEventType value) {
    // The text at 4 repeats the spelling of the enumerator that RewardVideoCollect sends, so code
    // comparing names must match it exactly.
    static constexpr std::array<std::string_view, 8> kNames = {
        "Undefined", "Clicked", "Show", "ShowFail", "RewardRecieved", "Loaded", "LoadFail", "Hide"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Ad

namespace Qorv::QorvCore::Scripts::GameAnalytics::LogEvents {

std::string_view EnumName(QorvAnalyticsLogEventsEventType value) {
    // "Debug" is 1 and "Error" is 4 here, but 5 and 10 in the event-type table, so a number can be
    // named only through its own enumeration.
    static constexpr std::array<std::string_view, 6> kNames = {"Undefined", "Debug", "Info",
                                                               "Warning",   "Error", "Critical"};
    return NameAt(kNames, static_cast<int32_t>(value));
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::LogEvents
