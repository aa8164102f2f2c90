#include "game/villager_animator.h"

#include "engine/base/log.h"
#include "engine/base/object.h"

namespace Qorv_Rillwright::Scripts::Logic::Villagers {

VillagerAnimator::VillagerAnimator()
    : _idleStateHash(engine::Animator::StringToHash("Idle")),
      _runStateHash(engine::Animator::StringToHash("Speed")),
      _victoryStateHash(engine::Animator::StringToHash("Victory")) {}

void VillagerAnimator::OnCreated() {
    _animator = gameObject().GetComponent<engine::Animator>();
    if (!_animator)
        engine::Log::Error("VillagerAnimator on '" + gameObject().name() +
                           "' has no Animator; the villager is not animated");
}

void VillagerAnimator::PlayRun(float speed) {
    if (engine::Animator* animator = _animator.get()) animator->SetFloat(_runStateHash, speed);
}

void VillagerAnimator::CrossFade(int32_t stateHash) {
    if (engine::Animator* animator = _animator.get()) animator->CrossFade(stateHash, 0.0f);
}

void VillagerAnimator::EnteredState(int stateHash) {
    _animatorState = StateFor(stateHash);
    StateEntered.Raise(_animatorState);
}

void VillagerAnimator::ExitedState(int stateHash) {
    StateExited.Raise(StateFor(stateHash));
}

VillagerAnimator::CharacterAnimatorState VillagerAnimator::StateFor(int stateHash) const {
    if (stateHash == _idleStateHash) return CharacterAnimatorState::Idle;
    if (stateHash == _runStateHash) return CharacterAnimatorState::Run;
    if (stateHash == _victoryStateHash) return CharacterAnimatorState::Victory;
    return CharacterAnimatorState::None;
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Villagers
