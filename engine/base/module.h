#pragma once
// Frame-loop modules: engine areas (tasks, routines, physics, tweens, input, audio, ...) plug
// into the fixed frame order through these hooks. Modules run each hook in installation order.
// The frame, in order (world.cpp):
//   1 clock  2 input (OnInput)  3 scene phase  4 start phase
//   5 physics steps: OnPhysicsStep calls, then OnPhysicsSimulate, OnPhysicsContacts,
//     OnPhysicsRoutines of every module, per step
//   6 OnTasks  7 OnFrame calls  8 OnRoutines  9 OnAnimate (tweens, animators, feedback)
//   10 OnLateFrame calls  11 destroy phase  12 OnRender, then OnDrawOverlay calls
//   13 OnEndOfFrame  14 OnAudio, then pause and focus calls
namespace engine {

class Object;
class Component;

class EngineModule {
public:
    virtual ~EngineModule() = default;

    virtual void OnInput() {}
    virtual void OnPhysicsSimulate() {}
    virtual void OnPhysicsContacts() {}
    virtual void OnPhysicsRoutines() {}
    virtual void OnTasks() {}
    virtual void OnRoutines() {}
    virtual void OnAnimate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnAudio() {}

    // An object left the active hierarchy (deactivated, or about to be destroyed).
    virtual void OnObjectDeactivated(Object& /*object*/) {}
    // An object is being destroyed; its handles read none right after.
    virtual void OnObjectDestroyed(Object& /*object*/) {}
    virtual void OnComponentDestroyed(Component& /*component*/) {}
    // Quit: after every OnAppQuit, before teardown (stores flush here).
    virtual void OnQuit() {}
};

}  // namespace engine
