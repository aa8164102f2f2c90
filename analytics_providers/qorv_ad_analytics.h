#pragma once
// Ad analytics from the ad network's callbacks. At the registration stage RegisterAtStartup
// appends one action to the loader's after-analytics list; when the loader runs that list (whether
// analytics are enabled or not) the action subscribes one handler to each of the network's 51
// callback lists (sdk/iron_source.h) for the rest of the run; nothing unsubscribes them.
//
// Each interstitial and rewarded-video ad callback (ready, load failure, opened, started, shown,
// show failure, clicked, ended, closed, rewarded; plain and demand-only) sends the matching ad
// event (analytics/qorv_analytics_ad.h) inside the callback with fixed arguments: placement
// "interstitial" or "reward", network "unknown", no level, reason Undefined, no reward. The
// load-failure operations take the network first, and receive the ad kind's word there, so their
// records carry "adProvider" "interstitial" or "reward" (and "placement" "no_placement"). The
// callbacks' own arguments (instance ids, error records, placement records) are never read. The
// banner, consent-view, offerwall, impression, availability, SDK-initialisation and segment
// callbacks are subscribed with handlers that do nothing.
//
// Main thread only, like the network's callbacks.
#include "engine/base/world.h"

namespace Qorv::QorvAd::Scripts {

class QorvAdAnalytics {
public:
    static constexpr const char* kLogSystem = "QorvAdAnalytics";

    QorvAdAnalytics() = default;

    // The registration stage: appends SubscribeToAdNetwork to the after-analytics list.
    static void RegisterAtStartup();
    // The after-analytics action: subscribes the 51 handlers.
    static void SubscribeToAdNetwork();
};

// The engine's start-up table entry (only its registration stage acts).
engine::StartupModule QorvAdAnalyticsStartupModule();

}  // namespace Qorv::QorvAd::Scripts
