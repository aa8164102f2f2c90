/*
 * Translates the state hashes an animator reports into CharacterAnimatorState values and raises
 * them as events, and passes cross-fades the other way. Both report methods go through StateFor,
 * so until MapStates has been called every report comes out as None. OnCreated looks up the
 * Animator that CrossFade needs.
 */
#include "game/character_animator.h"

#include <string>

#include "engine/base/log.h"
#include "engine/base/object.h"

namespace Qorv_Rillwright::Scripts::Logic::Animations {

void CharacterAnimator::OnCreated() {
    _animator = gameObject().GetComponent<engine::Animator>();
    if (!_animator)
        engine::Log::Error(std::string(_adapter) + " on '" + gameObject().name() +
                           "' has no Animator; the " + std::string(_character) +
                           " is not animated");
}

void CharacterAnimator::CrossFade(int32_t stateHash) {
    if (engine::Animator* animator = _animator.get()) animator->CrossFade(stateHash, 0.0f);
}

void CharacterAnimator::EnteredState(int stateHash) {
    const CharacterAnimatorState state = StateFor(stateHash);
    // Stored before the event is raised, so a handler that reads animatorState() already gets the
    // new state.
    _animatorState = state;
    StateEntered.Raise(state);
}

void CharacterAnimator::ExitedState(int stateHash) {
    StateExited.Raise(StateFor(stateHash));
}

CharacterAnimatorState CharacterAnimator::StateFor(int stateHash) const {
    for (const MappedState& mapped : _mappedStates)
        if (mapped.hash == stateHash) return mapped.state;
    return CharacterAnimatorState::None;
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Animations
