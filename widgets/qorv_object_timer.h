#pragma once
// A whole-second countdown component for UI.
//
// Init(seconds, attach): stores the count, gives the component three fresh, empty events (every
// listener attached before, designer-set ones included, is dropped), lets `attach` subscribe to
// them, then starts the countdown routine, whose first step runs inside the call:
// - it raises handleStartTimer;
// - while seconds remain it lowers the count by one, raises handleTick with the zero date-time
//   (0001-01-01 00:00:00) plus the remaining seconds, and waits one second of scaled game time
//   (one wait object, reused);
// - at 0 (or for a count of 0 or less) it raises handleCompleteTimer and ends.
// So a count of n > 0 raises the start and a tick of n-1 at once, ticks down to 0 one second
// apart and completes n seconds after the start. A count of a day or more gives ticks whose
// date lies past the first day (their time of day alone does not show the whole span).
//
// Destroy(): stops the countdown at once (nothing more is raised, not even later in the same
// frame) and destroys the component's object.
// OnDeactivated: stops the component's routines, then removes every run-time listener of
// handleTick, handleStartTimer and handleCompleteTimer; a hidden or destroyed countdown never
// completes.
//
// handleTick carries a date-time, which designer listeners cannot take: it has run-time
// listeners only. Designer fields: handleStartTimer, handleCompleteTimer.
#include <functional>

#include "core/time/qorv_date_time.h"
#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/data/fields.h"
#include "engine/events/designer_event.h"

using QorvDateTime = Qorv::QorvCore::Scripts::QorvUtilities::Time::DateTime;

// A run-time event with a date-time argument.
class QorvDateTimeEvent {
public:
    using Handler = std::function<void(const QorvDateTime&)>;
    engine::EventToken AddListener(Handler handler) { return event_.Add(std::move(handler)); }
    bool RemoveListener(engine::EventToken token) { return event_.Remove(token); }
    void RemoveAllListeners() { event_.Clear(); }
    size_t listenerCount() const { return event_.Count(); }
    void Invoke(const QorvDateTime& time) const { event_.Raise(time); }

private:
    engine::Event<const QorvDateTime&> event_;
};

class QorvObjectTImer : public engine::Component {
    RW_COMPONENT("QorvObjectTImer")

    QorvObjectTImer() = default;
    // A copy (template instantiation) keeps the designer listeners and starts idle.
    QorvObjectTImer(const QorvObjectTImer& other);

    engine::DesignerEvent<> handleStartTimer;
    engine::DesignerEvent<> handleCompleteTimer;
    QorvDateTimeEvent handleTick;

    void Init(int seconds, const std::function<void(QorvObjectTImer&)>& attach = {});
    void Destroy();
    void OnDeactivated() override;

    int remainingSeconds() const { return _seconds; }
    const QorvDateTime& currentTime() const { return _currentTime; }

    RW_FIELDS(QorvObjectTImer, handleStartTimer, handleCompleteTimer)

private:
    engine::Routine Tick();

    int _seconds = 0;
    QorvDateTime _currentTime;
    engine::WaitForSeconds _delay{1.0f};
};
