/*
 * Drives the worker's run from the joystick and hands over to idle or work through the shared
 * state machine. Enter and Exit bracket the looping sound. PhysicsUpdate turns and moves the body,
 * then passes the length it used to CheckMovement, which feeds the animator and may leave the
 * state. The command subscription lasts from constructor to destructor, not from Enter to Exit.
 */
#include "game/movement_state.h"

#include <glm/geometric.hpp>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "game/idle_state.h"
#include "game/location_controller.h"
#include "game/player_animator.h"
#include "game/sound_manager.h"
#include "game/work_state.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::States {

MovementState::MovementState(StateMachine& stateMachine, IActor& actor,
                             Commander::ICommander& commander,
                             Core::JoystickVirtual::JoystickVirtual* joystick,
                             ReferenceComponents components, PlayerProperties props,
                             AudioProperties audioProps)
    : _stateMachine(stateMachine),
      _actor(actor),
      _commander(commander),
      _joystick(joystick),
      _components(std::move(components)),
      _props(std::move(props)),
      _audioProps(std::move(audioProps)),
      _radius(ReadRadius()) {
    // The callback captures this, so the token is kept for the destructor to remove. The commander
    // must outlive this state.
    commandToken_ = _commander.AddCommandReceived(
        [this](const Commander::ICommand& command) { OnCommandReceived(command); });
}

MovementState::~MovementState() {
    _commander.RemoveCommandReceived(commandToken_);
}

float MovementState::ReadRadius() {
    engine::Object* location = engine::World::Current().FindObjectWithTag(kLocationTag);
    const auto* controller =
        location != nullptr ? location->GetComponent<::LocationController>() : nullptr;
    if (controller == nullptr) {
        engine::Log::Error(
            std::string("MovementState: no LocationController on an object tagged \"") +
            kLocationTag + "\"; the worker's movement is not bounded");
        // No finite distance exceeds infinity, so the clamp in PhysicsUpdate needs no special
        // case.
        return kUnbounded;
    }
    return controller->Radius();
}

void MovementState::Enter() {
    engine::AudioClip* clip = _audioProps.ClipMove.get();
    _movementSound = clip != nullptr ? Core::SoundManager::PlaySound(clip, true) : nullptr;
}

void MovementState::Exit() {
    if (engine::AudioSource* sound = _movementSound.get()) sound->Stop();
    _movementSound = nullptr;
}

void MovementState::PhysicsUpdate() {
    engine::Rigidbody* body = _components.Rigidbody.get();
    glm::vec3 direction = StickDirection(_joystick);
    const float magnitude = glm::length(direction);
    // A zero direction must not reach RotateToTarget.
    if (magnitude != 0.0f) {
        _actor.RotateToTarget(direction);
        if (magnitude >= kStickDeadZone) {
            // A stick of (0.3, 0, 0.4) has length 0.5, so it is scaled by 0.8 / 0.5 = 1.6 to
            // (0.48, 0, 0.64).
            if (magnitude < kSmallestMoveLength) direction *= kSmallestMoveLength / magnitude;
            if (body != nullptr) {
                glm::vec3 next =
                    body->position() + _props.Speed * engine::Time::fixedDeltaTime() * direction;
                const float distance = glm::length(next);
                // With radius 10, a target of (9, 0, 12) has length 15 and is scaled to (6, 0, 8).
                // Height counts towards the length and is scaled too.
                if (distance > _radius) next *= _radius / distance;
                body->MovePosition(next);
            }
        }
    }
    // Runs last because it may switch the state, and runs without a body too, so animation and
    // idle still follow the stick.
    CheckMovement(glm::length(direction));
}

void MovementState::CheckMovement(float magnitude) {
    if (PlayerAnimator* animator = _components.Animator.get()) animator->PlayRun(magnitude);
    if (magnitude < kStickDeadZone) _stateMachine.Enter<IdleState>();
}

void MovementState::OnCommandReceived(const Commander::ICommand& command) {
    if (dynamic_cast<const Commander::BuildingConstructionCommand*>(&command) != nullptr)
        _stateMachine.Enter<WorkState>();
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
