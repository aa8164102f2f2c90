/*
 * Keeps a world's list of animators and updates the active ones on each OnAnimate pass. The list
 * holds Ref handles that are checked before use, and updating_ tells Remove whether a pass is
 * walking it. Set-up functions install the module and register its component types.
 */
#include "engine/anim/animation_module.h"

#include <algorithm>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/spline_path.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/data/component_types.h"

namespace engine {

AnimationModule* AnimationModule::Current() {
    return World::HasCurrent() ? World::Current().FindModule<AnimationModule>() : nullptr;
}

void AnimationModule::Add(Animator& animator) {
    Ref<Animator> ref(&animator);
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end())
        animators_.push_back(ref);
}

void AnimationModule::Remove(Animator& animator) {
    Ref<Animator> ref(&animator);
    auto it = std::find(animators_.begin(), animators_.end(), ref);
    if (it == animators_.end()) return;
    // Erasing during a pass would shift later animators down under the index in OnAnimate and skip
    // one, so the slot is just emptied.
    if (updating_)
        *it = Ref<Animator>();  // compacted after the pass
    else
        animators_.erase(it);
}

size_t AnimationModule::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const auto& r) { return bool(r); }));
}

void AnimationModule::OnAnimate() {
    const double scaled = static_cast<double>(Time::deltaUs()) * 1e-6;
    const double unscaled = static_cast<double>(World::Current().time().unscaled_delta_us) * 1e-6;
    updating_ = true;
    const size_t count = animators_.size();  // animators added during the pass wait a frame
    // Walks by index because Add may grow the vector during an update, which can invalidate
    // iterators. Remove does not shrink it meanwhile, so count stays within bounds.
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].get();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        const bool unscaled_mode = animator->updateMode() == AnimatorUpdateMode::UnscaledTime;
        // Guarded stops an exception in one animator from ending the pass with updating_ still
        // set.
        Guarded([&] { animator->Update(unscaled_mode ? unscaled : scaled); });
    }
    updating_ = false;
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [](const Ref<Animator>& r) { return !r; }),
                     animators_.end());
}

void InstallAnimationModule(World& world) {
    // A repeated call keeps the module already installed, along with its list.
    if (!world.FindModule<AnimationModule>())
        world.InstallModule(std::make_unique<AnimationModule>());
}

void RegisterAnimationTypes() {
    RegisterAnimationAssetTypes();
    ComponentTypes::Register<Animator>("Animator");
    ComponentTypes::Register<SplinePath>("SplinePath");
}

}  // namespace engine
