#pragma once
// Routines for code that is not a component: `QorvRoutines` hosts them, `QorvRoutineQueue` runs
// queued routines strictly one after another, and the static facade `QorvRoutine` starts, stops,
// queues and runs actions after one wait. Runner and queue are root singletons created at the
// first scene; a call made before that creates the runner in the active scene.
#include <deque>
#include <functional>
#include <variant>

#include "core/base/qorv_singleton.h"
#include "engine/async/routine.h"

namespace Qorv::QorvCore::Scripts::QorvAsync {

// One wait a routine can yield: seconds of game time, the end of the frame, the next physics
// step or the next frame.
using RoutineInstruction = std::variant<engine::WaitForSeconds, engine::EndOfFrameWait,
                                        engine::PhysicsStepWait, engine::NextFrameWait>;

class QorvRoutines : public Patterns::QorvSingleton<QorvRoutines> {
    RW_COMPONENT("Qorv.QorvCore.Scripts.QorvAsync.QorvRoutines")

    engine::RoutineHandle RunRoutine(engine::Routine routine);
    void Stop(const engine::RoutineHandle& routine);
    engine::RoutineHandle StartInstruction(RoutineInstruction wait, std::function<void()> action);
    // Yields `wait`, then calls `action` once. Not started.
    static engine::Routine RunActionAfterInstruction(RoutineInstruction wait,
                                                     std::function<void()> action);
};

class QorvRoutineQueue : public Patterns::QorvSingleton<QorvRoutineQueue> {
    RW_COMPONENT("Qorv.QorvCore.Scripts.QorvAsync.QorvRoutineQueue")

    QorvRoutineQueue() = default;
    // The queue belongs to its component; a copy starts empty.
    QorvRoutineQueue(const QorvRoutineQueue& other) : QorvSingleton(other) {}

    // Appends to the tail; no check for duplicates.
    void AddRoutine(engine::Routine routine);
    size_t QueuedCount() const { return _routineQueue.size(); }

protected:
    void OnCreated() override;

private:
    engine::Routine Loop();
    std::deque<engine::Routine> _routineQueue;
    bool loop_started_ = false;
};

class QorvRoutine {
public:
    static engine::RoutineHandle Start(engine::Routine routine);
    static void Stop(const engine::RoutineHandle& routine);
    static void AddRoutineToQueue(engine::Routine routine);
    static engine::RoutineHandle RunAtEndOfFrame(std::function<void()> action);
    static engine::RoutineHandle RunAfterPhysicsStep(std::function<void()> action);
    static engine::RoutineHandle RunAfterSeconds(float seconds, std::function<void()> action);
    // Draws the wait from the engine's random source between min and max.
    static engine::RoutineHandle RunAfterRandomSeconds(float min, float max,
                                                       std::function<void()> action);
};

}  // namespace Qorv::QorvCore::Scripts::QorvAsync
