/*
 * Keeps the play state and clock of a particle system. The public calls go through ForEach, which
 * runs a per-system step on this system alone or on those found among its children; activation and
 * deactivation touch this one only. PlaySelf and StopSelf set the flags, and Advance moves a
 * running system on from emitting to lingering to stopped. time_ counts during emission, linger_
 * counts down after it.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/render/render_module.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool with_children, F&& f) {
    if (!with_children) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>())
        f(*ps);
    // An inactive object still answers for itself.
    if (!gameObject().activeInHierarchy()) f(*this);
}

void ParticleSystem::Play(bool with_children) {
    ForEach(with_children, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool with_children, ParticleSystemStopBehavior behavior) {
    ForEach(with_children, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool with_children) {
    ForEach(with_children, [](ParticleSystem& ps) {
        if (ps.alive_) ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool with_children) {
    ForEach(with_children, [](ParticleSystem& ps) {
        if (ps.alive_ && !ps.emitting_) {
            ps.alive_ = false;
            ps.paused_ = false;
            ps.time_ = 0.0f;
        }
    });
}

void ParticleSystem::PlaySelf() {
    // A resume leaves time_, linger_ and emitting_ as they were, so a system paused while
    // lingering finishes its linger and does not emit again.
    if (alive_ && paused_) {
        paused_ = false;
        hold_frame_ = Time::frameCount();
        return;
    }
    if (alive_ && emitting_) return;
    alive_ = true;
    emitting_ = true;
    paused_ = false;
    time_ = 0.0f;
    linger_ = 0.0f;
    hold_frame_ = Time::frameCount();
    Render::Module().TrackPlaying(this);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    if (!alive_) return;
    emitting_ = false;
    paused_ = false;
    linger_ = start_lifetime_;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || linger_ <= 0.0f) {
        alive_ = false;
        time_ = 0.0f;
    }
}

void ParticleSystem::OnActivated() {
    if (play_on_awake_) PlaySelf();
}

void ParticleSystem::OnDeactivated() {
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Advance() {
    if (!alive_ || paused_ || hold_frame_ == Time::frameCount()) return;
    if (!gameObject().activeInHierarchy()) return;
    const float dt =
        (use_unscaled_time_ ? Time::unscaledDeltaTime() : Time::deltaTime()) * simulation_speed_;
    if (emitting_) {
        time_ += dt;
        if (time_ < duration_) return;
        if (loop_) {
            // fmod keeps the excess for the next cycle: with duration 5, a clock at 5.2 wraps to
            // 0.2. A zero duration would give NaN, hence the separate 0.
            time_ = duration_ > 0.0f ? std::fmod(time_, duration_) : 0.0f;
            return;
        }
        // Time past the end is taken off the linger: duration 5, clock 5.2 and lifetime 1 leave
        // 0.8 seconds. With lifetime 0 the system stops in this same step.
        const float overshoot = time_ - duration_;
        time_ = duration_;
        emitting_ = false;
        linger_ = start_lifetime_ - overshoot;
    } else {
        linger_ -= dt;
    }
    if (linger_ <= 0.0f) {
        alive_ = false;
        time_ = 0.0f;
    }
}

}  // namespace engine
