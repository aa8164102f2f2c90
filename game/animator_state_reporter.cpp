/*
 * Forwards state changes of an animator to a reader on the same object; both callbacks run
 * FindReader first, so a report can be the one that finds the reader.
 */
#include "game/animator_state_reporter.h"

#include "engine/anim/animator.h"
#include "engine/base/object.h"

namespace Qorv_Rillwright::Scripts::Logic::Animations {

void AnimatorStateReporter::OnAnimStateEnter(engine::Animator& animator, int shortNameHash) {
    FindReader(animator);
    if (IAnimationStateReader* reader = _stateReader.get()) reader->EnteredState(shortNameHash);
}

void AnimatorStateReporter::OnAnimStateExit(engine::Animator& animator, int shortNameHash) {
    FindReader(animator);
    if (IAnimationStateReader* reader = _stateReader.get()) reader->ExitedState(shortNameHash);
}

void AnimatorStateReporter::FindReader(engine::Animator& animator) {
    // Keeps the component search to reports that arrive while no live reader is held.
    if (_stateReader) return;
    _stateReader = animator.gameObject().GetComponent<IAnimationStateReader>();
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Animations
