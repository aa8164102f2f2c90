/*
 * Hashes the worker's animator state names once and maps each hash to a CharacterAnimatorState, so
 * playing a state and reading it back use the same numbers.
 */
#include "game/player_animator.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

PlayerAnimator::PlayerAnimator()
    : CharacterAnimator("PlayerAnimator", "worker"),
      _idleStateHash(engine::Animator::StringToHash("Idle")),
      _runStateHash(engine::Animator::StringToHash("Speed")),
      _hitAxeStateHash(engine::Animator::StringToHash("HitAxe")),
      _hitHummerStateHash(engine::Animator::StringToHash("HitHummer")),
      _hitPickerStateHash(engine::Animator::StringToHash("HitPicker")),
      _victoryStateHash(engine::Animator::StringToHash("Victory")) {
    // The hash fields are filled by the initialiser list, so they are ready when the table is
    // built here.
    MapStates({{_idleStateHash, CharacterAnimatorState::Idle},
               {_runStateHash, CharacterAnimatorState::Run},
               {_hitAxeStateHash, CharacterAnimatorState::HitAxe},
               {_hitHummerStateHash, CharacterAnimatorState::HitHummer},
               {_hitPickerStateHash, CharacterAnimatorState::HitPicker},
               {_victoryStateHash, CharacterAnimatorState::Victory}});
}

void PlayerAnimator::PlayRun(float speed) {
    // Without an animator the speed is dropped, not kept for later.
    if (engine::Animator* animator = this->animator()) animator->SetFloat(kSpeedParameter, speed);
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
