#pragma once
// The ad event family: one operation per ad kind and action, each sending one record of kind Ad
// through the Event task (QorvAnalytics::RunEventTask), so every subscriber of OnLogEvent has the
// record before the operation returns, and no failure (a dictionary add, LogEvent, a throwing
// subscriber) ever reaches the caller: it goes to the task scheduler's unobserved-exception hook.
//
// Each record: kind Ad, the operation's ad format and action, every other kind field Undefined,
// and a new dictionary holding the operation's keys in the order listed below, followed by the
// stamps LogEvent adds. Every key is always added; a missing argument (std::nullopt text, a
// ParamValue holding nothing) is stored as a key with no value. Nothing is validated.
//   "placement"   the placement; "no_placement" in the three load-failure operations
//   "adProvider"  the network
//   "missionID"   the level, as passed
//   "adErrorType" the reason, as a QorvAnalyticsAdErrorType value
//   "reward"      the reward, as passed
// Key orders: banner operations carry no "missionID"; BannerLoadFail adds "adErrorType" before
// "adProvider"; RewardVideoClick adds "adProvider" before "missionID"; BannerHide and
// RewardVideoCollect carry no "adProvider". Start and Show of one kind build identical records
// (action Show); End builds Hide.
//
// Main thread only. The class holds no state.
#include <optional>
#include <string>

#include "analytics/event_params.h"
#include "analytics/qorv_analytics_enums.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::Ad {

class QorvAnalyticsAd {
public:
    using EventType = ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdFormat;
    using QorvAnalyticsAdEventType =
        ::Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdEventType;
    // A text argument that may be missing.
    using Text = std::optional<std::string>;
    using Value = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::ParamValue;
    using Reason = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvAnalyticsAdErrorType;

    static constexpr const char* kNoPlacement = "no_placement";

    QorvAnalyticsAd() = delete;

    static void BannerLoad(Text placement, Text network);
    static void BannerLoadFail(Text network, Reason reason);
    static void BannerShow(Text placement, Text network);
    static void BannerShowFail(Text placement, Text network, Reason reason);
    static void BannerHide(Text placement);

    static void InterstitialLoad(Text placement, Text network, Value level);
    static void InterstitialLoadFail(Text network, Reason reason, Value level);
    static void InterstitialShow(Text placement, Text network, Value level);
    static void InterstitialShowFail(Text placement, Text network, Value level, Reason reason);
    static void InterstitialStart(Text placement, Text network, Value level);
    static void InterstitialEnd(Text placement, Text network, Value level);
    static void InterstitialClick(Text placement, Text network, Value level);

    static void RewardVideoLoad(Text placement, Text network, Value level);
    static void RewardVideoLoadFail(Text network, Value level, Reason reason);
    static void RewardVideoShow(Text placement, Text network, Value level);
    static void RewardVideoShowFail(Text placement, Text network, Reason reason, Value level);
    static void RewardVideoStart(Text placement, Text network, Value level);
    static void RewardVideoEnd(Text placement, Text network, Value level);
    static void RewardVideoClick(Text placement, Text network, Value level);
    static void RewardVideoCollect(Text placement, Value reward, Value level);
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Ad
