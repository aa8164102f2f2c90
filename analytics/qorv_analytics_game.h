#pragma once
// The level event family: a level (mission) started, was completed, failed or was restarted.
// Each operation sends one Level record (EventType = the sub-kind, every other kind field
// Undefined) as an Event task (QorvAnalytics::RunEventTask): the record reaches every subscriber
// before the call returns, and nothing it throws reaches the caller (the task scheduler's
// unobserved-exception hook gets it).
//
// Parameters, in this order, skipping those whose condition fails:
//   "missionID"        the level number as decimal text           always
//   "missionAttempt"   the attempt number (32-bit integer)        always
//   "userScore"        the score (integer)                        when given (0 is sent)
//   "missionProgress"  the progress (integer)                     LevelComplete, LevelFail; given
//   "reward"           the Reward object                          LevelComplete; given
//   "levelCollection1", "levelCollection2", "missionType", "missionName"
//                      texts                                      when given and not empty
// then LogEvent's "timeInApp", "timestamp" and "sequenceId".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/qorv_analytics_enums.h"
#include "analytics/qorv_analytics_in_app.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::Game {

class QorvAnalyticsGame {
public:
    using EventType = QorvAnalyticsGameEventType;
    using Reward = InAppAnalytics::QorvAnalyticsInApp::Reward;
    using Text = std::optional<std::string>;

    QorvAnalyticsGame() = default;

    static void LevelStart(int32_t level, int32_t attemptNum,
                           std::optional<int32_t> score = std::nullopt,
                           Text levelCollection1 = std::nullopt,
                           Text levelCollection2 = std::nullopt, Text missionType = std::nullopt,
                           Text missionName = std::nullopt);
    static void LevelComplete(int32_t level, int32_t attemptNum,
                              std::optional<int32_t> score = std::nullopt,
                              std::shared_ptr<Reward> reward = nullptr,
                              Text levelCollection1 = std::nullopt,
                              Text levelCollection2 = std::nullopt, Text missionType = std::nullopt,
                              Text missionName = std::nullopt,
                              std::optional<int32_t> missionProgress = std::nullopt);
    static void LevelFail(int32_t level, int32_t attemptNum,
                          std::optional<int32_t> score = std::nullopt,
                          Text levelCollection1 = std::nullopt,
                          Text levelCollection2 = std::nullopt, Text missionType = std::nullopt,
                          Text missionName = std::nullopt,
                          std::optional<int32_t> missionProgress = std::nullopt);
    static void LevelRestart(int32_t level, int32_t attemptNum,
                             std::optional<int32_t> score = std::nullopt,
                             Text levelCollection1 = std::nullopt,
                             Text levelCollection2 = std::nullopt, Text missionType = std::nullopt,
                             Text missionName = std::nullopt);
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Game
