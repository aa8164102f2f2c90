/*
 * Builds the parameter dictionary for three kinds of record and logs each one inside an Event
 * task. Each operation fills a fresh dictionary and passes it through Send to SendFamilyEvent,
 * which wraps it in a record and calls QorvAnalytics::LogEvent. A funnel step leaves out the keys
 * of absent arguments, while the other two operations store a nothing value, so their keys are
 * present either way.
 */
#include "analytics/custom_events.h"

#include <memory>
#include <utility>

#include "analytics/event_param.h"
#include "analytics/family_event.h"
#include "analytics/qorv_analytics.h"
#include "analytics/qorv_game_event.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::CustomEvents {
namespace {

using Runtime::EventParam;
using Runtime::EventParamsDictionary;
using Runtime::ParamValue;

using GameAnalytics::TextOrNothing;

void Send(Runtime::QorvAnalyticsEventType kind, std::shared_ptr<EventParamsDictionary> params) {
    SendFamilyEvent(kind, std::move(params));
}

}  // namespace

void CustomEvents::FunnelEvent(int32_t funnelStep, Text funnelLabel,
                               std::optional<int32_t> funnelValue,
                               std::optional<int32_t> levelNum) {
    // The capture copies the arguments into the task, so its body never refers to the parameters
    // of this call.
    QorvAnalytics::RunEventTask([=] {
        auto params = std::make_shared<EventParamsDictionary>();
        params->Add(std::string(EventParam::FunnelStep), funnelStep);
        if (funnelLabel) params->Add(std::string(EventParam::FunnelLabel), *funnelLabel);
        if (funnelValue) params->Add(std::string(EventParam::FunnelValue), *funnelValue);
        // Because this is stored as an integer, reading the key as text would throw
        // InvalidCastError.
        if (levelNum) params->Add(std::string(EventParam::MissionID), *levelNum);
        Send(Runtime::QorvAnalyticsEventType::Funnel, std::move(params));
    });
}

void CustomEvents::PredictionResult(Text modelName, Text modelVersion, ParamValue modelInput,
                                    ParamValue modelOutput) {
    QorvAnalytics::RunEventTask([=] {
        auto params = std::make_shared<EventParamsDictionary>();
        params->Add(std::string(EventParam::ModelName), TextOrNothing(modelName));
        params->Add(std::string(EventParam::ModelVersion), TextOrNothing(modelVersion));
        // Captures are const in this lambda, so Add receives a copy; for a payload object that
        // copies only the shared pointer.
        params->Add(std::string(EventParam::ModelInput), modelInput);
        params->Add(std::string(EventParam::ModelOutput), modelOutput);
        Send(Runtime::QorvAnalyticsEventType::ML, std::move(params));
    });
}

void CustomEvents::AbCohort(Text experimentName, Text experimentCohort) {
    QorvAnalytics::RunEventTask([=] {
        auto params = std::make_shared<EventParamsDictionary>();
        params->Add(std::string(EventParam::ExperimentName), TextOrNothing(experimentName));
        params->Add(std::string(EventParam::ExperimentCohort), TextOrNothing(experimentCohort));
        Send(Runtime::QorvAnalyticsEventType::ABTest, std::move(params));
    });
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::CustomEvents
