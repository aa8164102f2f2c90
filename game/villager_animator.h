#pragma once
// Drives a villager's animator and reads back the states it enters.
//
// - OnCreated: takes the Animator of the same object (one error line when there is none; the
//   Play calls then do nothing).
// - PlayIdle / PlayVictory: an immediate cross-fade (length 0) to "Idle" or "Victory".
// - PlayRun(speed): sets the animator's float "Speed" ("Speed" also names the running state).
// - StateFor(hash): "Idle" -> Idle, "Speed" -> Run, "Victory" -> Victory, else None.
// - EnteredState(hash): the mapped state becomes animatorState() and StateEntered is raised;
//   ExitedState(hash): StateExited is raised and animatorState() is kept.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "game/character_animator_state.h"

namespace Qorv_Rillwright::Scripts::Logic::Villagers {

class VillagerAnimator : public engine::Component, public Animations::IAnimationStateReader {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Villagers.VillagerAnimator")
public:
    using CharacterAnimatorState = Animations::CharacterAnimatorState;

    VillagerAnimator();
    VillagerAnimator(const VillagerAnimator& other) : VillagerAnimator() { (void)other; }

    engine::Event<CharacterAnimatorState> StateEntered;
    engine::Event<CharacterAnimatorState> StateExited;

    void OnCreated() override;

    void PlayIdle() { CrossFade(_idleStateHash); }
    void PlayRun(float speed);
    void PlayVictory() { CrossFade(_victoryStateHash); }

    void EnteredState(int stateHash) override;
    void ExitedState(int stateHash) override;
    CharacterAnimatorState StateFor(int stateHash) const;

    CharacterAnimatorState animatorState() const { return _animatorState; }
    engine::Animator* animator() const { return _animator.get(); }

private:
    void CrossFade(int32_t stateHash);

    int32_t _idleStateHash;
    int32_t _runStateHash;
    int32_t _victoryStateHash;
    engine::Ref<engine::Animator> _animator;
    CharacterAnimatorState _animatorState = CharacterAnimatorState::None;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Villagers
