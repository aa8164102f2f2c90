#pragma once
// The custom event family: funnel steps, the results of a prediction model and the A/B-test
// cohort the player was assigned to. No provider maps these kinds; they reach the subscribers of
// OnLogEvent and stop there. Each operation sends one record as an Event task
// (QorvAnalytics::RunEventTask): it reaches every subscriber before the call returns, and
// nothing it throws reaches the caller.
//
//   FunnelEvent       kind Funnel; "funnelStep" (integer); "funnelLabel" when present (an empty
//                     text is written); "funnelValue" when given; "missionID" = levelNum as an
//                     integer (not text, unlike level records) when given
//   PredictionResult  kind ML; "modelName", "modelVersion", "modelInput", "modelOutput", each
//                     written even when absent; input and output are stored unchanged (an
//                     object stays the very object passed in)
//   AbCohort          kind ABTest; "experimentName", "experimentCohort", each written even when
//                     absent
// then LogEvent's "timeInApp", "timestamp" and "sequenceId".
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/event_params.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::CustomEvents {

class CustomEvents {
public:
    using Text = std::optional<std::string>;

    CustomEvents() = default;

    static void FunnelEvent(int32_t funnelStep, Text funnelLabel = std::nullopt,
                            std::optional<int32_t> funnelValue = std::nullopt,
                            std::optional<int32_t> levelNum = std::nullopt);
    static void PredictionResult(Text modelName, Text modelVersion, Runtime::ParamValue modelInput,
                                 Runtime::ParamValue modelOutput);
    static void AbCohort(Text experimentName, Text experimentCohort);
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::CustomEvents
