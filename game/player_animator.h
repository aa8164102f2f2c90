#pragma once
// Drives the worker's animator and reads back the states it enters (game/character_animator.h).
//
// - PlayRun(speed): sets the animator's float "Speed" (no cross-fade).
// - PlayIdle / PlayHitAxe / PlayHitHummer / PlayHitPicker / PlayVictory: an immediate cross-fade
//   (normalized length 0) to the state "Idle", "HitAxe", "HitHummer", "HitPicker" or "Victory".
//   A cross-fade to the state already playing restarts it.
// - StateFor(hash): "Idle" -> Idle, "Speed" -> Run ("Speed" names the run state and its float),
//   "HitAxe", "HitHummer", "HitPicker", "Victory", tested in that order; None otherwise.
#include <cstdint>

#include "game/character_animator.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

class PlayerAnimator : public Animations::CharacterAnimator {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Players.PlayerAnimator")

    using CharacterAnimatorState = Animations::CharacterAnimatorState;

    static constexpr char kSpeedParameter[] = "Speed";

    PlayerAnimator();

    void PlayRun(float speed);
    void PlayIdle() { CrossFade(_idleStateHash); }
    void PlayHitAxe() { CrossFade(_hitAxeStateHash); }
    void PlayHitHummer() { CrossFade(_hitHummerStateHash); }
    void PlayHitPicker() { CrossFade(_hitPickerStateHash); }
    void PlayVictory() { CrossFade(_victoryStateHash); }

private:
    int32_t _idleStateHash;
    int32_t _runStateHash;
    int32_t _hitAxeStateHash;
    int32_t _hitHummerStateHash;
    int32_t _hitPickerStateHash;
    int32_t _victoryStateHash;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
