#pragma once
// The worker stands.
// - Enter: the idle animation.
// - Update, each frame: a pushed stick switches to movement; then, whatever that did, the
//   search runs, and when it finds an active interactable the state sends it with a
//   SetInteractionObjectCommand and switches to work. A pushed stick with a node in range thus
//   goes from idle through movement to work in one frame (and the work state's next frame hands
//   back to movement).
// - PhysicsUpdate, Exit: nothing.
#include <glm/vec3.hpp>

#include "engine/base/transform.h"
#include "game/commands.h"
#include "game/i_state.h"
#include "game/interaction_trigger.h"
#include "game/player_properties.h"
#include "game/state_machine.h"
#include "game/stick.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::States {

class IdleState : public IState {
public:
    IdleState(StateMachine& stateMachine, Commander::ICommander& commander,
              Core::JoystickVirtual::JoystickVirtual* joystick, ReferenceComponents components,
              FindTargetProperties findTargetProps, engine::Transform& playerTransform);

    void Enter() override;
    void Update() override;
    void PhysicsUpdate() override {}
    void Exit() override {}

    // Switches to movement when the stick is pushed.
    void CheckMovement();

private:
    StateMachine& _stateMachine;
    Commander::ICommander& _commander;
    JoystickRef _joystick;
    ReferenceComponents _components;
    FindTargetProperties _findTargetProps;
    InteractionTrigger _interactionTrigger;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
