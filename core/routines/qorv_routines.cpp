/*
 * Hosts coroutines on singleton components, so that code without a component of its own can start
 * them. The static facade fetches the runner or the queue through Instance() on each call; with no
 * instance, starting yields an empty handle, while stopping and queueing do nothing. The
 * delayed-action helpers end in StartInstruction, which wraps one wait and one callback in a
 * routine. The queue works apart from the runner: AddRoutine only stores, and a single Loop,
 * started in OnCreated, takes entries from the front.
 */
#include "core/routines/qorv_routines.h"

#include "engine/math/random.h"

namespace Qorv::QorvCore::Scripts::QorvAsync {

engine::RoutineHandle QorvRoutines::RunRoutine(engine::Routine routine) {
    return engine::StartRoutine(*this, std::move(routine));
}

void QorvRoutines::Stop(const engine::RoutineHandle& routine) {
    engine::StopRoutine(routine);
}

engine::RoutineHandle QorvRoutines::StartInstruction(RoutineInstruction wait,
                                                     std::function<void()> action) {
    return RunRoutine(RunActionAfterInstruction(std::move(wait), std::move(action)));
}

engine::Routine QorvRoutines::RunActionAfterInstruction(RoutineInstruction wait,
                                                        std::function<void()> action) {
    // The case numbers follow the order of the types in RoutineInstruction. If that order changes
    // without this switch, std::get throws std::bad_variant_access.
    switch (wait.index()) {
        case 0: co_await std::get<engine::WaitForSeconds>(wait); break;
        case 1: co_await std::get<engine::EndOfFrameWait>(wait); break;
        case 2: co_await std::get<engine::PhysicsStepWait>(wait); break;
        default: co_await std::get<engine::NextFrameWait>(wait); break;
    }
    // An empty std::function throws when called, so a null action just makes this a plain wait.
    if (action) action();
}

void QorvRoutineQueue::AddRoutine(engine::Routine routine) {
    _routineQueue.push_back(std::move(routine));
}

void QorvRoutineQueue::OnCreated() {
    QorvSingleton::OnCreated();
    // Loop must run once per component: two loops would take entries side by side and break the
    // one-after-another order.
    if (loop_started_) return;
    loop_started_ = true;
    engine::StartRoutine(*this, Loop());
}

engine::Routine QorvRoutineQueue::Loop() {
    for (;;) {
        if (ApplicationIsQuitting()) co_return;
        if (!_routineQueue.empty()) {
            // The entry leaves the deque before it runs, so it may itself call AddRoutine, and
            // QueuedCount() leaves out the running routine. With A and B queued, the count is 1
            // while A runs.
            engine::Routine head = std::move(_routineQueue.front());
            _routineQueue.pop_front();
            co_await std::move(head);
        } else {
            // Without this wait an empty queue would spin here for ever and block the thread.
            co_await engine::EndOfFrame();
        }
    }
}

namespace {

QorvRoutines* Runner() {
    return QorvRoutines::Instance();
}

}  // namespace

engine::RoutineHandle QorvRoutine::Start(engine::Routine routine) {
    QorvRoutines* runner = Runner();
    return runner ? runner->RunRoutine(std::move(routine)) : engine::RoutineHandle{};
}

void QorvRoutine::Stop(const engine::RoutineHandle& routine) {
    if (QorvRoutines* runner = Runner()) runner->Stop(routine);
}

void QorvRoutine::AddRoutineToQueue(engine::Routine routine) {
    if (QorvRoutineQueue* queue = QorvRoutineQueue::Instance())
        queue->AddRoutine(std::move(routine));
}

engine::RoutineHandle QorvRoutine::RunAtEndOfFrame(std::function<void()> action) {
    QorvRoutines* runner = Runner();
    return runner ? runner->StartInstruction(engine::EndOfFrame(), std::move(action))
                  : engine::RoutineHandle{};
}

engine::RoutineHandle QorvRoutine::RunAfterPhysicsStep(std::function<void()> action) {
    QorvRoutines* runner = Runner();
    return runner ? runner->StartInstruction(engine::NextPhysicsStep(), std::move(action))
                  : engine::RoutineHandle{};
}

engine::RoutineHandle QorvRoutine::RunAfterSeconds(float seconds, std::function<void()> action) {
    QorvRoutines* runner = Runner();
    return runner ? runner->StartInstruction(engine::WaitForSeconds(seconds), std::move(action))
                  : engine::RoutineHandle{};
}

engine::RoutineHandle QorvRoutine::RunAfterRandomSeconds(float min, float max,
                                                         std::function<void()> action) {
    // The delay is drawn once, at the call, not when the wait begins.
    const float seconds = engine::Random::Default().Range(min, max);
    return RunAfterSeconds(seconds, std::move(action));
}

}  // namespace Qorv::QorvCore::Scripts::QorvAsync
