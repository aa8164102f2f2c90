#pragma once
// The frame-loop module that plays animators: in OnAnimate (frame phase 9, after the tween
// module when installed in the default order) it updates every registered animator once, in
// activation order, with the frame's scaled delta (unscaled for AnimatorUpdateMode::
// UnscaledTime). Animators register themselves while active and enabled; one activated during
// the pass waits for the next frame.
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/module.h"

namespace engine {

class Animator;
class World;

class AnimationModule final : public EngineModule {
public:
    // The current world's module; none when it is not installed.
    static AnimationModule* Current();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t animatorCount() const;

    void OnAnimate() override;

private:
    std::vector<Ref<Animator>> animators_;
    bool updating_ = false;
};

// Installs the module once (later calls do nothing). Order among the OnAnimate modules:
// tweens, then animators, then feedback.
void InstallAnimationModule(World& world);

}  // namespace engine
