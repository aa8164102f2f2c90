/*
 * Turns ad operations into analytics records of kind Ad. Each public operation picks a format and
 * an action, lays out its key and value pairs in a fixed order, directly or through a row helper,
 * and passes them to Send. Send builds the record inside an Event task and gives it to LogEvent,
 * which adds the stamps and calls the subscribers. The row order matters, since it is the order in
 * which the keys are added to the dictionary.
 */
#include "analytics/qorv_analytics_ad.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/event_param.h"
#include "analytics/qorv_analytics.h"
#include "analytics/qorv_game_event.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::Ad {
namespace {

using Runtime::EventParam;
using Runtime::EventParamsDictionary;
using Runtime::ParamValue;
using Runtime::QorvGameEvent;
using Format = QorvAnalyticsAd::EventType;
using Action = QorvAnalyticsAd::QorvAnalyticsAdEventType;
using Entries = std::vector<std::pair<std::string_view, ParamValue>>;

// Keeps a missing text apart from an empty one: std::nullopt becomes a ParamValue holding nothing,
// while an empty string still goes through the text constructor.
ParamValue FromText(const QorvAnalyticsAd::Text& text) {
    return text ? ParamValue(*text) : ParamValue();
}

// The family's one sending path: the record is built and logged inside the Event task, so a
// failure anywhere in it goes to the unobserved-exception hook.
void Send(Format format, Action action, Entries entries) {
    // The row is moved into the closure, but its keys are still views, so the characters behind
    // them must stay valid until the task has run.
    QorvAnalytics::RunEventTask([format, action, entries = std::move(entries)] {
        QorvGameEvent gameEvent;
        gameEvent.QorvAnalyticsEventType = Runtime::QorvAnalyticsEventType::Ad;
        gameEvent.QorvAnalyticsAdType = format;
        gameEvent.QorvAnalyticsAdEventType = action;
        // A fresh dictionary is filled for each record, because LogEvent stamps it in place and
        // refuses one that already carries stamps. For the same reason a row must not use a stamp
        // key such as "timestamp".
        auto params = std::make_shared<EventParamsDictionary>();
        for (const auto& [key, value] : entries)
            params->Add(std::string(key), value);
        gameEvent.EventParams = std::move(params);
        QorvAnalytics::LogEvent(gameEvent);
    });
}

// The common row of the interstitial and rewarded-video operations.
Entries PlacementMissionProvider(const QorvAnalyticsAd::Text& placement,
                                 const QorvAnalyticsAd::Text& network, const ParamValue& level) {
    // Placement and network share one type, so a caller that swaps them still compiles and files
    // each under the other's key.
    return {{EventParam::ADPlacement, FromText(placement)},
            {EventParam::MissionID, level},
            {EventParam::ADProvider, FromText(network)}};
}

// The load-failure row: no placement known.
Entries NoPlacementFailure(const QorvAnalyticsAd::Text& network, QorvAnalyticsAd::Reason reason,
                           const ParamValue& level) {
    return {{EventParam::ADPlacement, QorvAnalyticsAd::kNoPlacement},
            {EventParam::MissionID, level},
            {EventParam::ADProvider, FromText(network)},
            {EventParam::ADErrorType, reason}};
}

// Appending the reason keeps the first three keys identical to those of a successful show, with
// "adErrorType" fourth.
Entries ShowFailure(const QorvAnalyticsAd::Text& placement, const QorvAnalyticsAd::Text& network,
                    QorvAnalyticsAd::Reason reason, const ParamValue& level) {
    Entries entries = PlacementMissionProvider(placement, network, level);
    entries.emplace_back(EventParam::ADErrorType, reason);
    return entries;
}

}  // namespace

void QorvAnalyticsAd::BannerLoad(Text placement, Text network) {
    Send(Format::Banner, Action::Loaded,
         {{EventParam::ADPlacement, FromText(placement)},
          {EventParam::ADProvider, FromText(network)}});
}

void QorvAnalyticsAd::BannerLoadFail(Text network, Reason reason) {
    Send(Format::Banner, Action::LoadFail,
         {{EventParam::ADPlacement, kNoPlacement},
          {EventParam::ADErrorType, reason},
          {EventParam::ADProvider, FromText(network)}});
}

void QorvAnalyticsAd::BannerShow(Text placement, Text network) {
    Send(Format::Banner, Action::Show,
         {{EventParam::ADPlacement, FromText(placement)},
          {EventParam::ADProvider, FromText(network)}});
}

void QorvAnalyticsAd::BannerShowFail(Text placement, Text network, Reason reason) {
    Send(Format::Banner, Action::ShowFail,
         {{EventParam::ADPlacement, FromText(placement)},
          {EventParam::ADProvider, FromText(network)},
          {EventParam::ADErrorType, reason}});
}

// With no network parameter there is no "adProvider" key at all, whereas BannerShow with a
// std::nullopt network still adds the key without a value.
void QorvAnalyticsAd::BannerHide(Text placement) {
    Send(Format::Banner, Action::Hide, {{EventParam::ADPlacement, FromText(placement)}});
}

void QorvAnalyticsAd::InterstitialLoad(Text placement, Text network, Value level) {
    Send(Format::Interstitial, Action::Loaded, PlacementMissionProvider(placement, network, level));
}

void QorvAnalyticsAd::InterstitialLoadFail(Text network, Reason reason, Value level) {
    Send(Format::Interstitial, Action::LoadFail, NoPlacementFailure(network, reason, level));
}

void QorvAnalyticsAd::InterstitialShow(Text placement, Text network, Value level) {
    Send(Format::Interstitial, Action::Show, PlacementMissionProvider(placement, network, level));
}

// The level precedes the reason here but follows it in ShowFailure and in RewardVideoShowFail, so
// the arguments are reordered on the way down.
void QorvAnalyticsAd::InterstitialShowFail(Text placement, Text network, Value level,
                                           Reason reason) {
    Send(Format::Interstitial, Action::ShowFail, ShowFailure(placement, network, reason, level));
}

// Calling both this and InterstitialShow with the same arguments for one display gives subscribers
// two Show records that differ only in their stamps, for example sequence numbers 7 and 8.
void QorvAnalyticsAd::InterstitialStart(Text placement, Text network, Value level) {
    Send(Format::Interstitial, Action::Show, PlacementMissionProvider(placement, network, level));
}

void QorvAnalyticsAd::InterstitialEnd(Text placement, Text network, Value level) {
    Send(Format::Interstitial, Action::Hide, PlacementMissionProvider(placement, network, level));
}

void QorvAnalyticsAd::InterstitialClick(Text placement, Text network, Value level) {
    Send(Format::Interstitial, Action::Clicked,
         PlacementMissionProvider(placement, network, level));
}

void QorvAnalyticsAd::RewardVideoLoad(Text placement, Text network, Value level) {
    Send(Format::RewardedVideo, Action::Loaded,
         PlacementMissionProvider(placement, network, level));
}

// Level and reason stand in the opposite order from InterstitialLoadFail; a call copied from one
// to the other needs them exchanged.
void QorvAnalyticsAd::RewardVideoLoadFail(Text network, Value level, Reason reason) {
    Send(Format::RewardedVideo, Action::LoadFail, NoPlacementFailure(network, reason, level));
}

void QorvAnalyticsAd::RewardVideoShow(Text placement, Text network, Value level) {
    Send(Format::RewardedVideo, Action::Show, PlacementMissionProvider(placement, network, level));
}

void QorvAnalyticsAd::RewardVideoShowFail(Text placement, Text network, Reason reason,
                                          Value level) {
    Send(Format::RewardedVideo, Action::ShowFail, ShowFailure(placement, network, reason, level));
}

void QorvAnalyticsAd::RewardVideoStart(Text placement, Text network, Value level) {
    Send(Format::RewardedVideo, Action::Show, PlacementMissionProvider(placement, network, level));
}

void QorvAnalyticsAd::RewardVideoEnd(Text placement, Text network, Value level) {
    Send(Format::RewardedVideo, Action::Hide, PlacementMissionProvider(placement, network, level));
}

// The row is written out because PlacementMissionProvider puts the level before the network; using
// it here would change the key order.
void QorvAnalyticsAd::RewardVideoClick(Text placement, Text network, Value level) {
    Send(Format::RewardedVideo, Action::Clicked,
         {{EventParam::ADPlacement, FromText(placement)},
          {EventParam::ADProvider, FromText(network)},
          {EventParam::MissionID, level}});
}

// Reward and level have the same type, so swapped arguments compile and end up under each other's
// key.
void QorvAnalyticsAd::RewardVideoCollect(Text placement, Value reward, Value level) {
    Send(Format::RewardedVideo, Action::RewardRecieved,
         {{EventParam::ADPlacement, FromText(placement)},
          {EventParam::MissionID, level},
          {EventParam::Reward, reward}});
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Ad
