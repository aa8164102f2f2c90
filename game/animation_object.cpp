/*
 * Drives a prop's scale or height from a curve, one step per frame, in coroutines that Rescale and
 * Jitter start. Each run keeps its progress in its own locals; overlapping runs share only the
 * transform, where the later write in a frame wins.
 */
#include "game/animation_object.h"

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/render/particle_system.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

void AnimationObject::Rescale() {
    engine::StartRoutine(*this, RescaleRoutine());
}

void AnimationObject::Jitter() {
    engine::StartRoutine(*this, JitterRoutine());
}

engine::Routine AnimationObject::RescaleRoutine() {
    float t = 0.0f;
    // Read once, so that each frame scales the original size rather than the previous result.
    const glm::vec3 start = transform().localScale();
    bool played = false;
    engine::Ref<engine::ParticleSystem> particles =
        gameObject().GetComponent<engine::ParticleSystem>();
    // With a speed of 2 and frames of 0.1 s, t goes 0.2, 0.4, and the particles play on the second
    // step.
    while (t < 1.0f) {
        t = engine::math::Clamp01(t + engine::Time::deltaTime() * _speedScale);
        transform().SetLocalScale(start * _totalScale.Evaluate(t));
        if (t > kParticleThreshold && !played) {
            played = true;
            // Resolved only now, because the system may have gone in the frames since the lookup.
            if (engine::ParticleSystem* system = particles.get()) system->Play();
        }
        co_await engine::NextFrame();
    }
}

engine::Routine AnimationObject::JitterRoutine() {
    float t = 0.0f;
    const glm::vec3 start = transform().position();
    while (t < 1.0f) {
        t = engine::math::Clamp01(t + engine::Time::deltaTime() * _speedJitter);
        transform().SetPosition(glm::vec3(start.x, _jitterCurve.Evaluate(t), start.z));
        co_await engine::NextFrame();
    }
}

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
