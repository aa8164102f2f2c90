/*
 * Keeps the worker idle until the stick is pushed, which enters MovementState, or the search finds
 * something to act on, which enters WorkState.
 */
#include "game/idle_state.h"

#include "game/movement_state.h"
#include "game/player_animator.h"
#include "game/work_state.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::States {

// The trigger is built from the member _findTargetProps, as the parameter has already been moved
// from; that member must therefore be initialised first.
IdleState::IdleState(StateMachine& stateMachine, Commander::ICommander& commander,
                     Core::JoystickVirtual::JoystickVirtual* joystick,
                     ReferenceComponents components, FindTargetProperties findTargetProps,
                     engine::Transform& playerTransform)
    : _stateMachine(stateMachine),
      _commander(commander),
      _joystick(joystick),
      _components(std::move(components)),
      _findTargetProps(std::move(findTargetProps)),
      _interactionTrigger(_findTargetProps, playerTransform) {}

void IdleState::Enter() {
    if (PlayerAnimator* animator = _components.Animator.get()) animator->PlayIdle();
}

void IdleState::Update() {
    CheckMovement();
    Core::Interface::IInteractable* found = _interactionTrigger.FindObject();
    if (found == nullptr) return;
    // The commander receives the object before the switch, so the target is already set when
    // WorkState is entered.
    _commander.Command(Commander::SetInteractionObjectCommand(found));
    _stateMachine.Enter<WorkState>();
}

void IdleState::CheckMovement() {
    if (StickPushed(_joystick)) _stateMachine.Enter<MovementState>();
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
