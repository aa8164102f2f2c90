#pragma once
// What the worker's and the villagers' animator adapters share.
//
// - OnCreated: takes the Animator of the same object (one error line naming the adapter and the
//   character when there is none; cross-fades then do nothing).
// - StateFor(hash): the adapter's states are tested in the order it maps them, the first whose
//   name hash matches wins; None otherwise.
// - EnteredState(hash): the mapped state becomes animatorState() and StateEntered is raised with
//   it. ExitedState(hash): StateExited is raised; animatorState() is kept.
// The reports come from AnimatorStateReporter behaviours on the controller's states.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "game/character_animator_state.h"

namespace Qorv_Rillwright::Scripts::Logic::Animations {

class CharacterAnimator : public engine::Component, public IAnimationStateReader {
public:
    engine::Event<CharacterAnimatorState> StateEntered;
    engine::Event<CharacterAnimatorState> StateExited;

    void OnCreated() override;

    void EnteredState(int stateHash) override;
    void ExitedState(int stateHash) override;
    CharacterAnimatorState StateFor(int stateHash) const;

    CharacterAnimatorState animatorState() const { return _animatorState; }
    engine::Animator* animator() const { return _animator.get(); }

protected:
    struct MappedState {
        int32_t hash;
        CharacterAnimatorState state;
    };

    // `adapter` and `character` name the two in the error line of a missing Animator.
    CharacterAnimator(std::string_view adapter, std::string_view character)
        : _adapter(adapter), _character(character) {}

    // The states StateFor knows, in the order they are tested.
    void MapStates(std::initializer_list<MappedState> states) { _mappedStates = states; }
    // An immediate cross-fade (normalized length 0); to the state already playing restarts it.
    void CrossFade(int32_t stateHash);

private:
    std::string_view _adapter;
    std::string_view _character;
    std::vector<MappedState> _mappedStates;
    engine::Ref<engine::Animator> _animator;
    CharacterAnimatorState _animatorState = CharacterAnimatorState::None;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Animations
