/*
 * Turns level starts, completions, failures and restarts into Level records. Each public operation
 * packs its arguments into one LevelArgs, leaving what it does not take absent, and SendLevel
 * decides which parameters the record carries. Building the dictionary and logging it both happen
 * inside the function handed to RunEventTask, so a failure in either ends in the task and not in
 * the game code. Nothing is kept between calls.
 */
#include "analytics/qorv_analytics_game.h"

#include <utility>

#include "analytics/event_param.h"
#include "analytics/qorv_analytics.h"
#include "analytics/qorv_game_event.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::Game {
namespace {

using Runtime::EventParam;
using Runtime::EventParamsDictionary;
using Runtime::ParamValue;

// Everything a level record may carry; the operations fill what they take.
struct LevelArgs {
    // The operations below fill this struct by position, so the field order must match their brace
    // lists. score and progress share a type: swapping them would still compile and send each
    // under the other's key.
    QorvAnalyticsGame::EventType type = QorvAnalyticsGame::EventType::Undefined;
    int32_t level = 0;
    int32_t attempt = 0;
    std::optional<int32_t> score;
    std::optional<int32_t> progress;
    std::shared_ptr<QorvAnalyticsGame::Reward> reward;
    QorvAnalyticsGame::Text collection1;
    QorvAnalyticsGame::Text collection2;
    QorvAnalyticsGame::Text missionType;
    QorvAnalyticsGame::Text missionName;
};

void AddTextIfSet(EventParamsDictionary& params, std::string_view key,
                  const QorvAnalyticsGame::Text& text) {
    // An absent text and an empty one both leave the key out, so a subscriber cannot tell them
    // apart.
    if (text && !text->empty()) params.Add(std::string(key), *text);
}

void SendLevel(LevelArgs args) {
    QorvAnalytics::RunEventTask([args = std::move(args)] {
        // Each call needs a new dictionary, because LogEvent adds its stamps to the one it gets
        // and a second use would hit duplicate keys.
        auto params = std::make_shared<EventParamsDictionary>();
        // The level goes out as text and the attempt as a number: level 12, attempt 3 gives "12"
        // and 3.
        params->Add(std::string(EventParam::MissionID), std::to_string(args.level));
        params->Add(std::string(EventParam::MissionAttempt), args.attempt);
        // The optional is tested for presence, not for its value, so a score of 0 passes.
        if (args.score) params->Add(std::string(EventParam::UserScore), *args.score);
        if (args.progress) params->Add(std::string(EventParam::MissionProgress), *args.progress);
        // The record shares the caller's Reward, so a later change to it shows in a record that a
        // subscriber has kept.
        if (args.reward)
            params->Add(std::string(EventParam::Reward), ParamValue::Object(args.reward));
        AddTextIfSet(*params, EventParam::LevelCollection1, args.collection1);
        AddTextIfSet(*params, EventParam::LevelCollection2, args.collection2);
        AddTextIfSet(*params, EventParam::MissionType, args.missionType);
        AddTextIfSet(*params, EventParam::MissionName, args.missionName);

        Runtime::QorvGameEvent gameEvent;
        gameEvent.QorvAnalyticsEventType = Runtime::QorvAnalyticsEventType::Level;
        gameEvent.EventType = args.type;
        gameEvent.EventParams = std::move(params);
        QorvAnalytics::LogEvent(gameEvent);
    });
}

}  // namespace

void QorvAnalyticsGame::LevelStart(int32_t level, int32_t attemptNum, std::optional<int32_t> score,
                                   Text levelCollection1, Text levelCollection2, Text missionType,
                                   Text missionName) {
    SendLevel({EventType::Start, level, attemptNum, score, std::nullopt, nullptr,
               std::move(levelCollection1), std::move(levelCollection2), std::move(missionType),
               std::move(missionName)});
}

void QorvAnalyticsGame::LevelComplete(int32_t level, int32_t attemptNum,
                                      std::optional<int32_t> score, std::shared_ptr<Reward> reward,
                                      Text levelCollection1, Text levelCollection2,
                                      Text missionType, Text missionName,
                                      std::optional<int32_t> missionProgress) {
    // missionProgress comes last in the signature but fifth in LevelArgs.
    SendLevel({EventType::Complete, level, attemptNum, score, missionProgress, std::move(reward),
               std::move(levelCollection1), std::move(levelCollection2), std::move(missionType),
               std::move(missionName)});
}

void QorvAnalyticsGame::LevelFail(int32_t level, int32_t attemptNum, std::optional<int32_t> score,
                                  Text levelCollection1, Text levelCollection2, Text missionType,
                                  Text missionName, std::optional<int32_t> missionProgress) {
    SendLevel({EventType::Fail, level, attemptNum, score, missionProgress, nullptr,
               std::move(levelCollection1), std::move(levelCollection2), std::move(missionType),
               std::move(missionName)});
}

void QorvAnalyticsGame::LevelRestart(int32_t level, int32_t attemptNum,
                                     std::optional<int32_t> score, Text levelCollection1,
                                     Text levelCollection2, Text missionType, Text missionName) {
    SendLevel({EventType::Restart, level, attemptNum, score, std::nullopt, nullptr,
               std::move(levelCollection1), std::move(levelCollection2), std::move(missionType),
               std::move(missionName)});
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Game
