#pragma once
// Drives a villager's animator and reads back the states it enters (game/character_animator.h).
//
// - PlayIdle / PlayVictory: an immediate cross-fade (length 0) to "Idle" or "Victory".
// - PlayRun(speed): sets the animator's float "Speed" ("Speed" also names the running state).
// - StateFor(hash): "Idle" -> Idle, "Speed" -> Run, "Victory" -> Victory, else None.
// A copy starts afresh: no subscribers, no animator and no state.
#include <cstdint>

#include "game/character_animator.h"

namespace Qorv_Rillwright::Scripts::Logic::Villagers {

class VillagerAnimator : public Animations::CharacterAnimator {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Villagers.VillagerAnimator")
public:
    using CharacterAnimatorState = Animations::CharacterAnimatorState;

    VillagerAnimator();
    VillagerAnimator(const VillagerAnimator& other) : VillagerAnimator() { (void)other; }

    void PlayIdle() { CrossFade(_idleStateHash); }
    void PlayRun(float speed);
    void PlayVictory() { CrossFade(_victoryStateHash); }

private:
    int32_t _idleStateHash;
    int32_t _runStateHash;
    int32_t _victoryStateHash;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Villagers
