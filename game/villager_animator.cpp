/*
 * Hashes the animator names once at construction and gives the base class the table that turns
 * those hashes into states.
 */
#include "game/villager_animator.h"

namespace Qorv_Rillwright::Scripts::Logic::Villagers {

VillagerAnimator::VillagerAnimator()
    : CharacterAnimator("VillagerAnimator", "villager"),
      _idleStateHash(engine::Animator::StringToHash("Idle")),
      _runStateHash(engine::Animator::StringToHash("Speed")),
      _victoryStateHash(engine::Animator::StringToHash("Victory")) {
    MapStates({{_idleStateHash, CharacterAnimatorState::Idle},
               {_runStateHash, CharacterAnimatorState::Run},
               {_victoryStateHash, CharacterAnimatorState::Victory}});
}

// Requests no cross-fade itself, unlike the idle and victory calls; it only changes the parameter.
void VillagerAnimator::PlayRun(float speed) {
    if (engine::Animator* animator = this->animator()) animator->SetFloat(_runStateHash, speed);
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Villagers
