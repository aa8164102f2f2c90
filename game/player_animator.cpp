#include "game/player_animator.h"

#include "engine/base/log.h"
#include "engine/base/object.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

PlayerAnimator::PlayerAnimator()
    : _idleStateHash(engine::Animator::StringToHash("Idle")),
      _runStateHash(engine::Animator::StringToHash("Speed")),
      _hitAxeStateHash(engine::Animator::StringToHash("HitAxe")),
      _hitHummerStateHash(engine::Animator::StringToHash("HitHummer")),
      _hitPickerStateHash(engine::Animator::StringToHash("HitPicker")),
      _victoryStateHash(engine::Animator::StringToHash("Victory")) {}

void PlayerAnimator::OnCreated() {
    _animator = gameObject().GetComponent<engine::Animator>();
    if (!_animator)
        engine::Log::Error("PlayerAnimator on '" + gameObject().name() +
                           "' has no Animator; the worker is not animated");
}

void PlayerAnimator::PlayRun(float speed) {
    if (engine::Animator* animator = _animator.get()) animator->SetFloat(kSpeedParameter, speed);
}

void PlayerAnimator::CrossFade(int32_t stateHash) {
    if (engine::Animator* animator = _animator.get()) animator->CrossFade(stateHash, 0.0f);
}

void PlayerAnimator::EnteredState(int stateHash) {
    const CharacterAnimatorState state = StateFor(stateHash);
    _animatorState = state;
    StateEntered.Raise(state);
}

void PlayerAnimator::ExitedState(int stateHash) {
    StateExited.Raise(StateFor(stateHash));
}

PlayerAnimator::CharacterAnimatorState PlayerAnimator::StateFor(int stateHash) const {
    if (stateHash == _idleStateHash) return CharacterAnimatorState::Idle;
    if (stateHash == _runStateHash) return CharacterAnimatorState::Run;
    if (stateHash == _hitAxeStateHash) return CharacterAnimatorState::HitAxe;
    if (stateHash == _hitHummerStateHash) return CharacterAnimatorState::HitHummer;
    if (stateHash == _hitPickerStateHash) return CharacterAnimatorState::HitPicker;
    if (stateHash == _victoryStateHash) return CharacterAnimatorState::Victory;
    return CharacterAnimatorState::None;
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
