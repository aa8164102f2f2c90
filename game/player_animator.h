#pragma once
// Drives the worker's animator and reads back the states it enters.
//
// - OnCreated: takes the Animator of the same object (one error line when there is none; the
//   Play calls then do nothing).
// - PlayRun(speed): sets the animator's float "Speed" (no cross-fade).
// - PlayIdle / PlayHitAxe / PlayHitHummer / PlayHitPicker / PlayVictory: an immediate cross-fade
//   (normalized length 0) to the state "Idle", "HitAxe", "HitHummer", "HitPicker" or "Victory".
//   A cross-fade to the state already playing restarts it.
// - EnteredState(hash): the mapped state becomes animatorState() and StateEntered is raised with
//   it. ExitedState(hash): StateExited is raised; animatorState() is kept.
// - StateFor(hash): the first of "Idle" -> Idle, "Speed" -> Run ("Speed" names the run state
//   and its float), "HitAxe", "HitHummer", "HitPicker", "Victory" whose name hash matches; None
//   otherwise.
// The reports come from AnimatorStateReporter behaviours on the controller's states.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "game/character_animator_state.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

class PlayerAnimator : public engine::Component, public Animations::IAnimationStateReader {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Players.PlayerAnimator")

    using CharacterAnimatorState = Animations::CharacterAnimatorState;

    static constexpr char kSpeedParameter[] = "Speed";

    PlayerAnimator();

    engine::Event<CharacterAnimatorState> StateEntered;
    engine::Event<CharacterAnimatorState> StateExited;

    void OnCreated() override;

    void PlayRun(float speed);
    void PlayIdle() { CrossFade(_idleStateHash); }
    void PlayHitAxe() { CrossFade(_hitAxeStateHash); }
    void PlayHitHummer() { CrossFade(_hitHummerStateHash); }
    void PlayHitPicker() { CrossFade(_hitPickerStateHash); }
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
    int32_t _hitAxeStateHash;
    int32_t _hitHummerStateHash;
    int32_t _hitPickerStateHash;
    int32_t _victoryStateHash;
    engine::Ref<engine::Animator> _animator;
    CharacterAnimatorState _animatorState = CharacterAnimatorState::None;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
