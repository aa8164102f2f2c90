#pragma once
// A countdown a caller keeps: each StartTimer(seconds) replaces the previous countdown with a
// fresh "Timer" object (in the active scene) carrying a QorvObjectTImer, whose start, ticks and
// completion are relayed to handleStartTimer, handleTickTimer and handleEndTimer (the first tick
// included). The replaced countdown raises nothing more.
// - EnabledTimer is set by StartTimer and stays set after completion; StopTimer clears it and
//   destroys the running countdown without a completion.
// - A countdown whose object was destroyed elsewhere (with its scene, say) counts as none.
// - Destroying the wrapper destroys its countdown too (nobody could hear it any more).
// Main thread only.
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "widgets/qorv_object_timer.h"

class QorvTimer {
public:
    static constexpr std::string_view kObjectName = "Timer";

    QorvTimer() = default;
    ~QorvTimer();
    QorvTimer(const QorvTimer&) = delete;
    QorvTimer& operator=(const QorvTimer&) = delete;

    engine::Event<> handleStartTimer;
    engine::Event<> handleEndTimer;
    engine::Event<const QorvDateTime&> handleTickTimer;

    void StartTimer(int seconds);
    void StopTimer();
    bool EnabledTimer() const { return enabled_; }
    // The running countdown, or none.
    QorvObjectTImer* CurrentTimer() const { return _tImer.get(); }

    void Start() { handleStartTimer.Raise(); }
    void End() { handleEndTimer.Raise(); }
    void Tick(const QorvDateTime& time) { handleTickTimer.Raise(time); }

private:
    engine::Ref<QorvObjectTImer> _tImer;
    bool enabled_ = false;
};
