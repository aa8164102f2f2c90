/*
 * Buffers analytics events as polymorphic objects until the GameAnalytics client is started, then
 * forwards them. The Track operations build an event, and Send either calls its Track at once or
 * queues it, depending on the per-world state. Initialize starts the client and drains the queue,
 * or on refused consent empties it and blocks further events. Each event type picks the client
 * overload that fits the optional values it carries.
 */
#include "analytics_providers/qorv_game_analytics_wrapper.h"

#include <deque>
#include <exception>
#include <utility>

#include "core/base/qorv_log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace Qorv::QorvGameAnalytics::Scripts {
namespace {

namespace ga = sdk::game_analytics;
using ::Qorv::QorvCore::Scripts::Log::QorvLog;
using Wrapper = QorvGameAnalyticsWrapper;

struct WrapperState {
    bool isInitialized = false;  // _isInitialized
    bool isDisabled = false;     // _isDisabled
    std::deque<std::unique_ptr<Wrapper::GameAnalyticsEvent>> queuedEvents;
    // Counts events pushed out by a full queue; those cleared by Disable are not included.
    size_t dropped = 0;
};

WrapperState& State() {
    return engine::World::Current().Statics<WrapperState>();
}

}  // namespace

void Wrapper::ProgressEvent::Track() const {
    // Tests whether a score is present, not its value: a score of 0 still uses the scored
    // overload.
    if (Score)
        ga::GameAnalytics::AddProgressionEvent(ProgressionStatus, Progression01, Progression02,
                                               Progression03, *Score, Fields_, false);
    else
        ga::GameAnalytics::AddProgressionEvent(ProgressionStatus, Progression01, Progression02,
                                               Progression03, Fields_, false);
}
std::string Wrapper::ProgressEvent::Name() const {
    return ga::ToString(ProgressionStatus);
}

void Wrapper::DesignEvent::Track() const {
    if (EventValue)
        ga::GameAnalytics::NewDesignEvent(EventName, *EventValue);
    else
        ga::GameAnalytics::NewDesignEvent(EventName);
}

void Wrapper::AdEvent::Track() const {
    // The reason takes precedence: with both a reason and a duration of 30 set, the duration is
    // not sent.
    if (NoAdReason)
        ga::GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, *NoAdReason,
                                      Fields_, false);
    else if (Duration)
        ga::GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, *Duration, Fields_,
                                      false);
    else
        ga::GameAnalytics::AddAdEvent(ADAction, ADType, ADSdkName, ADPlacement, Fields_, false);
}
std::string Wrapper::AdEvent::Name() const {
    return ga::ToString(ADAction);
}

void Wrapper::ErrorEvent::Track() const {
    ga::GameAnalytics::AddErrorEvent(Severity, Message, Fields_, false);
}
std::string Wrapper::ErrorEvent::Name() const {
    return ga::ToString(Severity);
}

bool Wrapper::Initialize(bool consent) {
    WrapperState& state = State();
    if (!consent) {
        Disable();
        // False after a refusal, unless an earlier call had already started the client.
        return state.isInitialized;
    }
    // Must precede the flush, because each queued event's Track calls straight into the client.
    InstantiateGameAnalytics();
    QorvLog::Log(TAG, "GameAnalytics initialized, tracking pending events: " +
                          std::to_string(state.queuedEvents.size()));
    while (!state.queuedEvents.empty()) {
        // Taken off the queue before it is sent, so an event that throws is not retried and the
        // loop still moves on to the next.
        std::unique_ptr<GameAnalyticsEvent> event = std::move(state.queuedEvents.front());
        state.queuedEvents.pop_front();
        try {
            event->Track();
        } catch (const std::exception& e) {
            QorvLog::LogException(e);
        } catch (...) {
            QorvLog::LogException(std::current_exception());
        }
    }
    // Set after the flush. During a first start, an event tracked while the loop runs is therefore
    // appended to the queue and sent by the same loop, after those that arrived before it.
    state.isInitialized = true;
    return true;
}

void Wrapper::InstantiateGameAnalytics() {
    engine::World& world = engine::World::Current();
    // Looks for an existing client component first, so that a second one is not added beside it.
    if (auto* client = world.FindFirstOfType<ga::GameAnalyticsComponent>()) {
        client->gameObject().SetName(std::string(kObjectName));
    } else {
        engine::Object* object = engine::Object::Create(std::string(kObjectName));
        object->AddComponent<ga::GameAnalyticsComponent>();
        object->SetActive(true);
    }
    ga::GameAnalytics::Initialize();
}

void Wrapper::Disable() {
    QorvLog::Log(TAG, "Disabling GameAnalytics No User Consent.");
    WrapperState& state = State();
    // Nothing here clears this flag, so a later Initialize(true) starts the client but the Track
    // operations still return early. isInitialized keeps its value, so both flags can be true; the
    // Track operations test this one first.
    state.isDisabled = true;
    state.queuedEvents.clear();
}

// Takes ownership: a sent event is destroyed on return, a queued one lives until it is flushed,
// dropped or cleared.
void Wrapper::Send(std::unique_ptr<GameAnalyticsEvent> event) {
    WrapperState& state = State();
    if (state.isInitialized) {
        QorvLog::Log(TAG, "Sending event " + event->Name() + " to GameAnalytics");
        event->Track();
        return;
    }
    // The name is read here, before the move below leaves `event` null.
    QorvLog::Log(TAG, "GameAnalytics NOT initialized queuing event..." + event->Name());
    // Makes room before appending: with 1000 events waiting, the front one goes, leaving 999, and
    // the new one brings the queue back to 1000.
    if (state.queuedEvents.size() >= kMaxQueuedEvents) {
        state.queuedEvents.pop_front();
        ++state.dropped;
        QorvLog::LogWarning(TAG, "queue full, oldest event dropped");
    }
    state.queuedEvents.push_back(std::move(event));
}

void Wrapper::TrackProgressEvent(ga::ProgressionStatus progressionStatus, std::string progression01,
                                 std::string progression02, std::string progression03,
                                 std::optional<int32_t> score, Fields fields) {
    if (State().isDisabled) return;
    auto event = std::make_unique<ProgressEvent>();
    event->Progression01 = std::move(progression01);
    event->Progression02 = std::move(progression02);
    event->Progression03 = std::move(progression03);
    event->ProgressionStatus = progressionStatus;
    event->Score = score;
    event->Fields_ = std::move(fields);
    Send(std::move(event));
}

void Wrapper::TrackAdEvent(ga::AdAction adAction, std::string adPlacement, std::string adSdkName,
                           ga::AdType adType, std::optional<int64_t> duration,
                           std::optional<ga::AdError> noAdReason, const Fields& /*fields*/) {
    if (State().isDisabled) return;
    // Fields_ stays empty, and AdEvent::Track hands that empty set to the client.
    auto event = std::make_unique<AdEvent>();
    event->ADAction = adAction;
    event->ADPlacement = std::move(adPlacement);
    event->ADSdkName = std::move(adSdkName);
    event->ADType = adType;
    event->Duration = duration;
    event->NoAdReason = noAdReason;
    Send(std::move(event));
}

void Wrapper::TrackDesignEvent(std::string eventName, std::optional<float> eventValue,
                               const Fields& /*fields*/) {
    if (State().isDisabled) return;
    auto event = std::make_unique<DesignEvent>();
    event->EventName = std::move(eventName);
    event->EventValue = eventValue;
    Send(std::move(event));
}

void Wrapper::TrackErrorEvent(ga::ErrorSeverity severity, std::optional<std::string> message,
                              Fields fields) {
    if (State().isDisabled) return;
    auto event = std::make_unique<ErrorEvent>();
    event->Message = std::move(message);
    event->Severity = severity;
    event->Fields_ = std::move(fields);
    Send(std::move(event));
}

bool Wrapper::IsInitialized() {
    return State().isInitialized;
}
bool Wrapper::IsDisabled() {
    return State().isDisabled;
}
// Falls to 0 after a completed flush or a refusal.
size_t Wrapper::QueuedCount() {
    return State().queuedEvents.size();
}
// Not reset by a flush or a refusal, so it covers the whole run.
size_t Wrapper::DroppedQueuedEvents() {
    return State().dropped;
}

}  // namespace Qorv::QorvGameAnalytics::Scripts
