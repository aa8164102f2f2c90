#pragma once
// Small readers shared by the event-family suites.
#include <string>
#include <vector>

#include "analytics/qorv_game_event.h"

namespace rwtest {

// The keys of a delivered record, in order.
inline std::vector<std::string> ParamKeys(
    const ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime::QorvGameEvent& gameEvent) {
    std::vector<std::string> keys;
    for (const auto& entry : *gameEvent.EventParams)
        keys.push_back(entry.first);
    return keys;
}

// `keys` followed by the three stamps every delivered record ends with.
inline std::vector<std::string> ThenStamps(std::vector<std::string> keys) {
    keys.insert(keys.end(), {"timeInApp", "timestamp", "sequenceId"});
    return keys;
}

}  // namespace rwtest
