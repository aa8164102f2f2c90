#pragma once
// A behaviour that designers attach to states of an animator controller (registered as
// "Qorv_Rillwright.Scripts.Logic.Animations.AnimatorStateReporter", short name
// "AnimatorStateReporter"). Each animator has its own instance per state.
//
// On each enter and exit of its state it passes the state's short name hash to the
// IAnimationStateReader on the animator's object (EnteredState / ExitedState). The reader is
// looked up on first use (the first component implementing it, in component order) and kept
// while it lives. With no reader the report is dropped and the lookup is tried again at the next
// report.
#include "engine/anim/anim_state_behaviour.h"
#include "game/character_animator_state.h"
#include "game/interface_ref.h"

namespace Qorv_Rillwright::Scripts::Logic::Animations {

class AnimatorStateReporter : public engine::AnimStateBehaviour {
public:
    static constexpr char kTypeName[] =
        "Qorv_Rillwright.Scripts.Logic.Animations.AnimatorStateReporter";
    static constexpr char kShortName[] = "AnimatorStateReporter";

    void OnAnimStateEnter(engine::Animator& animator, int shortNameHash) override;
    void OnAnimStateExit(engine::Animator& animator, int shortNameHash) override;

    IAnimationStateReader* reader() const { return _stateReader.get(); }

private:
    void FindReader(engine::Animator& animator);

    Core::InterfaceRef<IAnimationStateReader> _stateReader;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Animations
