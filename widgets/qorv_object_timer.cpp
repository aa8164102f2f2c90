/*
 * Runs a countdown as a coroutine: Init resets the events and starts Tick, which raises them as
 * the count falls. Destroy and OnDeactivated both stop the routine before clearing the listeners,
 * so no step resumes against emptied events.
 */
#include "widgets/qorv_object_timer.h"

#include <chrono>

#include "engine/base/object.h"
#include "engine/base/world.h"

// handleTick, _currentTime and the wait object are left at their defaults, and no routine is
// started; the copy needs its own Init.
QorvObjectTImer::QorvObjectTImer(const QorvObjectTImer& other)
    : engine::Component(other),
      handleStartTimer(other.handleStartTimer),
      handleCompleteTimer(other.handleCompleteTimer),
      _seconds(other._seconds) {}

void QorvObjectTImer::Init(int seconds, const std::function<void(QorvObjectTImer&)>& attach) {
    _seconds = seconds;
    handleStartTimer = engine::DesignerEvent<>{};
    handleCompleteTimer = engine::DesignerEvent<>{};
    handleTick = QorvDateTimeEvent{};
    // Subscribing has to happen between the reset and the start: earlier listeners would be wiped,
    // later ones would miss the start and the first tick.
    if (attach) attach(*this);
    engine::StartRoutine(*this, Tick());
}

engine::Routine QorvObjectTImer::Tick() {
    handleStartTimer.Invoke();
    for (;;) {
        // Tested before lowering, so Init(2) raises ticks of 1 and 0, waits after each, and only
        // then completes.
        if (_seconds <= 0) {
            handleCompleteTimer.Invoke();
            co_return;
        }
        --_seconds;
        _currentTime = QorvDateTime(QorvDateTime().reading() + std::chrono::seconds(_seconds),
                                    QorvDateTime().kind());
        handleTick.Invoke(_currentTime);
        co_await _delay;
    }
}

void QorvObjectTImer::Destroy() {
    // The object goes at the end of the frame; its countdown must not step before that.
    engine::StopAllRoutines(*this);
    handleTick.RemoveAllListeners();
    handleStartTimer.RemoveAllListeners();
    handleCompleteTimer.RemoveAllListeners();
    engine::Destroy(&gameObject());
}

void QorvObjectTImer::OnDeactivated() {
    engine::StopAllRoutines(*this);
    handleTick.RemoveAllListeners();
    handleStartTimer.RemoveAllListeners();
    handleCompleteTimer.RemoveAllListeners();
}
