/*
 * Runs one countdown at a time on its own engine object, reached through _tImer. Listeners
 * attached in StartTimer forward its events to Start, End and Tick, which raise the public events.
 */
#include "widgets/qorv_timer.h"

#include "engine/base/object.h"
#include "engine/base/world.h"

QorvTimer::~QorvTimer() {
    // Without a current world, the handle is neither resolved nor cleared.
    if (!engine::World::HasCurrent()) return;
    if (QorvObjectTImer* timer = _tImer.get()) timer->Destroy();
    _tImer = nullptr;
}

void QorvTimer::StartTimer(int seconds) {
    enabled_ = true;
    if (QorvObjectTImer* previous = _tImer.get()) previous->Destroy();
    engine::Object* object = engine::Object::Create(std::string(kObjectName));
    QorvObjectTImer* timer = object->AddComponent<QorvObjectTImer>();
    _tImer = timer;
    // The listeners capture this, so the countdown must not outlive the wrapper; the destructor
    // destroys it for that reason.
    timer->Init(seconds, [this](QorvObjectTImer& t) {
        t.handleStartTimer.AddListener([this] { Start(); });
        t.handleCompleteTimer.AddListener([this] { End(); });
        t.handleTick.AddListener([this](const QorvDateTime& time) { Tick(time); });
    });
}

void QorvTimer::StopTimer() {
    enabled_ = false;
    if (QorvObjectTImer* timer = _tImer.get()) timer->Destroy();
    _tImer = nullptr;
}
