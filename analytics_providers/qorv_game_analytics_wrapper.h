#pragma once
// Holds GameAnalytics events back until the service has started, then sends them in arrival
// order, and later ones at once.
//
// States (kept per world, i.e. per run): Queuing (start), Sending (after Initialize(true)),
// Disabled (after Initialize(false)). Each Track* operation:
// - Disabled: returns; nothing is built.
// - Sending: builds the event and hands it to the client at once ("Sending event <name> to
//   GameAnalytics"); a client error reaches the caller.
// - Queuing: builds the event and appends it ("GameAnalytics NOT initialized queuing
//   event...<name>"). The queue holds at most kMaxQueuedEvents; beyond that the oldest event is
//   dropped and counted (DroppedQueuedEvents), so a run that never starts the service (switches
//   off) cannot grow without bound.
// <name> is the progression status, the ad action, the error severity (member names) or the
// design event's id.
//
// Initialize(true): makes sure the client's object exists (the first active object carrying the
// client's component is renamed "GameAnalytics"; otherwise such an object is created), calls the
// client's initialise, then sends the queued events oldest first and switches to Sending. An
// error of the client's initialise reaches the caller and leaves the queue as it was. An event
// whose sending fails during the flush is logged (QorvLog::LogException) and lost; the others
// are still sent and the wrapper still switches to Sending. Returns true.
// Initialize(false): drops the queue and disables the wrapper for the rest of the run
// ("Disabling GameAnalytics No User Consent."); returns whether the service had started.
//
// Ad and design events take no custom fields (the argument is ignored); progression and error
// events keep theirs. Information lines go through QorvLog (silent). Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/game_analytics.h"

namespace Qorv::QorvGameAnalytics::Scripts {

class QorvGameAnalyticsWrapper {
public:
    static constexpr std::string_view TAG = "GameAnalyticsWrapper";
    static constexpr std::string_view kObjectName = "GameAnalytics";
    static constexpr size_t kMaxQueuedEvents = 1000;

    using Fields = sdk::game_analytics::CustomFields;

    class GameAnalyticsEvent {
    public:
        virtual ~GameAnalyticsEvent() = default;
        // Hands the event to the client.
        virtual void Track() const = 0;
        // The name the wrapper's lines use.
        virtual std::string Name() const = 0;

        Fields Fields_;  // `Fields`
    };

    class ProgressEvent final : public GameAnalyticsEvent {
    public:
        void Track() const override;
        std::string Name() const override;

        std::string Progression01, Progression02, Progression03;
        sdk::game_analytics::ProgressionStatus ProgressionStatus{};
        std::optional<int32_t> Score;
    };

    class DesignEvent final : public GameAnalyticsEvent {
    public:
        void Track() const override;
        std::string Name() const override { return EventName; }

        std::string EventName;
        std::optional<float> EventValue;
    };

    class AdEvent final : public GameAnalyticsEvent {
    public:
        void Track() const override;
        std::string Name() const override;

        sdk::game_analytics::AdAction ADAction{};
        std::string ADPlacement, ADSdkName;
        sdk::game_analytics::AdType ADType{};
        std::optional<int64_t> Duration;
        std::optional<sdk::game_analytics::AdError> NoAdReason;
    };

    class ErrorEvent final : public GameAnalyticsEvent {
    public:
        void Track() const override;
        std::string Name() const override;

        std::optional<std::string> Message;
        sdk::game_analytics::ErrorSeverity Severity{};
    };

    QorvGameAnalyticsWrapper() = delete;

    static bool Initialize(bool consent);

    static void TrackProgressEvent(sdk::game_analytics::ProgressionStatus progressionStatus,
                                   std::string progression01, std::string progression02,
                                   std::string progression03, std::optional<int32_t> score,
                                   Fields fields);
    static void TrackAdEvent(sdk::game_analytics::AdAction adAction, std::string adPlacement,
                             std::string adSdkName, sdk::game_analytics::AdType adType,
                             std::optional<int64_t> duration,
                             std::optional<sdk::game_analytics::AdError> noAdReason,
                             const Fields& fields);
    static void TrackDesignEvent(std::string eventName, std::optional<float> eventValue,
                                 const Fields& fields);
    static void TrackErrorEvent(sdk::game_analytics::ErrorSeverity severity,
                                std::optional<std::string> message, Fields fields);

    static bool IsInitialized();
    static bool IsDisabled();
    static size_t QueuedCount();
    static size_t DroppedQueuedEvents();

private:
    static void InstantiateGameAnalytics();
    static void Disable();
    static void Send(std::unique_ptr<GameAnalyticsEvent> event);
};

}  // namespace Qorv::QorvGameAnalytics::Scripts
