/*
 * Runs the player's working state, both hitting an interactable and constructing a building.
 * Commands supply the object, trigger each hit and start a construction; Enter picks tool and
 * animation from the object's resource type, and Update keeps the actor facing it. Work ends in
 * IdleState, through the interaction's callback or the construction routine, or in MovementState
 * when the stick is pushed. _isBuilding blocks that last way out while a construction runs.
 */
#include "game/work_state.h"

#include <exception>

#include "core/base/qorv_log.h"
#include "engine/base/time.h"
#include "game/idle_state.h"
#include "game/instrument.h"
#include "game/movement_state.h"
#include "game/player_animator.h"
#include "game/sound_manager.h"
#include "sdk/haptics.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::States {
namespace {

using Common::ResourceType;
using Core::Interface::IResourceNode;

// Does nothing when vibration is switched off. A standard exception from the haptics call is
// logged here, so the hit or construction that asked for it carries on.
void PlayHaptic(sdk::HapticTypes type) {
    if (!Core::SoundManager::OnVibration()) return;
    try {
        sdk::Haptics::Play(type);
    } catch (const std::exception& e) {
        Qorv::QorvCore::Scripts::Log::QorvLog::LogException(e);
    }
}

}  // namespace

WorkState::WorkState(StateMachine& stateMachine, Commander::ICommander& commander, IActor& actor,
                     Core::Interface::IRoutineRunner& routineRunner,
                     Core::JoystickVirtual::JoystickVirtual* joystick,
                     ReferenceComponents components, AudioProperties audioProps,
                     engine::Transform& transform)
    : _stateMachine(stateMachine),
      _commander(commander),
      _actor(actor),
      _routineRunner(routineRunner),
      _joystick(joystick),
      _components(std::move(components)),
      _audioProps(std::move(audioProps)),
      _transform(&transform) {
    // Subscribed for the object's whole life, not just between Enter and Exit, so an interactable
    // can be set before the state is entered.
    commandToken_ = _commander.AddCommandReceived(
        [this](const Commander::ICommand& command) { OnCommandReceived(command); });
}

// The command callback and the construction routine both use this object, so both must be stopped
// before it goes.
WorkState::~WorkState() {
    _commander.RemoveCommandReceived(commandToken_);
    engine::StopRoutine(buildingRoutine_);
}

void WorkState::Enter() {
    // The cast gives null for no object as well as for one that is not a resource node. Enter then
    // leaves tool and animation alone, as in a construction, where OnBuildingConstruction sets
    // them.
    auto* node = dynamic_cast<IResourceNode*>(_interactableObject.get());
    if (node == nullptr) return;
    const ResourceType type = node->GetResourceType();
    if (Instruments::Instrument* instrument = _components.Instrument.get())
        instrument->Change(type);
    PlayerAnimator* animator = _components.Animator.get();
    if (animator == nullptr) return;
    switch (type) {
        case ResourceType::None: animator->PlayHitHummer(); break;
        case ResourceType::Wood: animator->PlayHitAxe(); break;
        case ResourceType::Silver:
        case ResourceType::Gold: animator->PlayHitPicker(); break;
    }
}

void WorkState::Update() {
    if (Core::Interface::IInteractable* object = _interactableObject.get()) {
        const engine::Transform* self = _transform.get();
        // The direction is worked out anew each frame, so the actor follows an object that moves.
        if (self != nullptr)
            _actor.RotateToTarget(object->GetTransform().position() - self->position());
    }
    CheckMovement();
}

void WorkState::CheckMovement() {
    if (StickPushed(_joystick) && !_isBuilding) _stateMachine.Enter<MovementState>();
}

void WorkState::Exit() {
    // Dropping the object means a later Enter does nothing until another
    // SetInteractionObjectCommand arrives.
    _interactableObject = nullptr;
    if (Instruments::Instrument* instrument = _components.Instrument.get()) instrument->Hide();
    if (PlayerAnimator* animator = _components.Animator.get()) animator->PlayIdle();
}

void WorkState::OnCommandReceived(const Commander::ICommand& command) {
    if (auto* set = dynamic_cast<const Commander::SetInteractionObjectCommand*>(&command))
        _interactableObject = set->InteractableObject;
    if (dynamic_cast<const Commander::InteractionCommand*>(&command) != nullptr) {
        // The effects read the interactable, which Exit clears, so they come before Interaction,
        // whose callback changes the state.
        OnPlayVFX();
        if (Core::Interface::IInteractable* object = _interactableObject.get())
            object->Interaction([this] { OnInteractionEnded(); });
    }
    if (auto* build = dynamic_cast<const Commander::BuildingConstructionCommand*>(&command))
        OnBuildingConstruction(build->ConstructionTime, build->Pillar.get());
}

// An object that is not a resource node gets the default clip and no haptic; a node of type None
// gets the haptic but no clip.
void WorkState::OnPlayVFX() {
    auto* node = dynamic_cast<IResourceNode*>(_interactableObject.get());
    if (node == nullptr) {
        PlayClip(_audioProps.ClipHitDefault);
        return;
    }
    PlayHaptic(sdk::HapticTypes::SoftImpact);
    switch (node->GetResourceType()) {
        case ResourceType::Wood: PlayClip(_audioProps.ClipHitAxe); break;
        case ResourceType::Silver:
        case ResourceType::Gold: PlayClip(_audioProps.ClipHitPicker); break;
        case ResourceType::None: break;
    }
}

void WorkState::OnInteractionEnded() {
    _stateMachine.Enter<IdleState>();
}

void WorkState::OnBuildingConstruction(float constructionTime, engine::Transform* pillar) {
    // Stops an earlier construction first, so its end cannot clear _isBuilding or switch to idle
    // during the new one.
    engine::StopRoutine(buildingRoutine_);
    PlayHaptic(sdk::HapticTypes::Success);
    _isBuilding = true;
    PlayHitHummer();
    // None goes with the hammer animation, the same pairing as in Enter.
    if (Instruments::Instrument* instrument = _components.Instrument.get())
        instrument->Change(ResourceType::None);
    buildingRoutine_ = _routineRunner.StartRoutine(ConstructionRoutine(constructionTime, pillar));
}

engine::Routine WorkState::ConstructionRoutine(float delay, engine::TransformRef target) {
    PlayHitHummer();
    float timer = 0.0f;
    const engine::Transform* self = _transform.get();
    // Taken once before the loop, so the pillar may disappear during the construction. Without a
    // pillar the direction is zero.
    const glm::vec3 direction =
        target && self != nullptr ? target->position() - self->position() : glm::vec3(0.0f);
    // The frame time is added before the wait: a delay of 1 s with 0.25 s frames makes four
    // passes. A delay of zero or less skips the loop and finishes without waiting.
    while (timer < delay) {
        timer += engine::Time::deltaTime();
        _actor.RotateToTarget(direction);
        co_await engine::NextFrame();
    }
    // Cleared before the state change; left true, it would keep CheckMovement from ever leaving on
    // a stick push.
    _isBuilding = false;
    _stateMachine.Enter<IdleState>();
}

void WorkState::PlayHitHummer() {
    if (PlayerAnimator* animator = _components.Animator.get()) animator->PlayHitHummer();
}

void WorkState::PlayClip(const engine::Ref<engine::AudioClip>& clip) {
    if (engine::AudioClip* audio = clip.get()) Core::SoundManager::PlaySound(audio, false);
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
