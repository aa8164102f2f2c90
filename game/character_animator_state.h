#pragma once
// The animation states a character reports, and who receives the reports.
//
// IAnimationStateReader: a component on an animator's object that hears the states the animator
// enters and leaves, by the state's short name hash (engine::Animator::StringToHash of its own
// name). AnimatorStateReporter, a behaviour on the controller's states, delivers them.
#include <cstdint>

#include "engine/data/fields.h"

namespace Qorv_Rillwright::Scripts::Logic::Animations {

enum class CharacterAnimatorState : int32_t {
    None = 0,
    Idle = 1,
    Run = 2,
    HitAxe = 3,
    HitHummer = 4,
    HitPicker = 5,
    Victory = 6,
};

RW_ENUM_NAMES(CharacterAnimatorState, None, Idle, Run, HitAxe, HitHummer, HitPicker, Victory)

class IAnimationStateReader {
public:
    virtual ~IAnimationStateReader() = default;
    virtual void EnteredState(int stateHash) = 0;
    virtual void ExitedState(int stateHash) = 0;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Animations
