#pragma once
// The worker works: hits a resource node with the tool of the node's type, or builds a pipeline
// part with the tool of type None for a given time.
//
// - Enter: for a stored resource node of type t, shows the tool of t (Instrument::Change) and
//   cross-fades to the hit animation of t: None -> "HitHummer", Wood -> "HitAxe", Silver and
//   Gold -> "HitPicker". Anything else stored (or nothing) changes nothing.
// - Update, each frame: turns towards the stored object; a pushed stick switches to movement
//   unless a building runs.
// - Exit: forgets the stored object, hides the tool, plays idle.
// - OnCommandReceived, whichever state is active, three tests in this order on each command:
//   a SetInteractionObjectCommand stores its object; an InteractionCommand (one hit) plays the
//   hit's sound and haptic (OnPlayVFX) and, with an object stored, calls its Interaction with
//   OnInteractionEnded; a BuildingConstructionCommand starts a building.
// - OnPlayVFX: no resource node stored (none included): ClipHitDefault. A node: the soft-impact
//   haptic when vibration is on (a failure of the library is logged and the hit goes on), then
//   Wood -> ClipHitAxe, Silver and Gold -> ClipHitPicker, None -> no sound.
// - OnInteractionEnded (the node broke): switches to idle.
// - OnBuildingConstruction(time, pillar): a building already running is stopped first (its
//   routine ends there, without switching state); then the success haptic when vibration is on,
//   building on, "HitHummer", the tool of type None (when no tool is shown) and the building
//   routine started on the worker.
// - ConstructionRoutine(delay, target): "HitHummer"; the direction to the target taken once;
//   each frame until `delay` seconds have passed the worker turns along it; then building off
//   and idle. With a delay of 0 or less that happens at once, inside the start.
// While building, the stick is ignored; hit events still arrive and, with no object stored,
// play only ClipHitDefault.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/async/routine.h"
#include "engine/data/transform_ref.h"
#include "game/commands.h"
#include "game/i_actor.h"
#include "game/i_routine_runner.h"
#include "game/i_state.h"
#include "game/interface_ref.h"
#include "game/player_properties.h"
#include "game/state_machine.h"
#include "game/stick.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::States {

class WorkState : public IState {
public:
    WorkState(StateMachine& stateMachine, Commander::ICommander& commander, IActor& actor,
              Core::Interface::IRoutineRunner& routineRunner,
              Core::JoystickVirtual::JoystickVirtual* joystick, ReferenceComponents components,
              AudioProperties audioProps, engine::Transform& transform);
    ~WorkState() override;
    WorkState(const WorkState&) = delete;
    WorkState& operator=(const WorkState&) = delete;

    void Enter() override;
    void Update() override;
    void PhysicsUpdate() override {}
    void Exit() override;

    void OnCommandReceived(const Commander::ICommand& command);
    void OnPlayVFX();
    void OnBuildingConstruction(float constructionTime, engine::Transform* pillar);
    void OnInteractionEnded();
    engine::Routine ConstructionRoutine(float delay, engine::TransformRef target);
    // Switches to movement when the stick is pushed and no building runs.
    void CheckMovement();

    bool isBuilding() const { return _isBuilding; }
    Core::Interface::IInteractable* interactableObject() const { return _interactableObject.get(); }

private:
    void PlayHitHummer();
    static void PlayClip(const engine::Ref<engine::AudioClip>& clip);

    StateMachine& _stateMachine;
    Commander::ICommander& _commander;
    IActor& _actor;
    Core::Interface::IRoutineRunner& _routineRunner;
    JoystickRef _joystick;
    ReferenceComponents _components;
    AudioProperties _audioProps;
    engine::TransformRef _transform;
    Core::InterfaceRef<Core::Interface::IInteractable> _interactableObject;
    bool _isBuilding = false;
    engine::RoutineHandle buildingRoutine_;
    engine::EventToken commandToken_;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
