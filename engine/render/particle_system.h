#pragma once
// Particle systems, headless: the play state and clocks without particles.
// - Play() starts emission for `duration` seconds of scaled game time (unscaled when
//   useUnscaledTime), times simulationSpeed. Playing ends then, unless looping (the clock wraps
//   and it plays until stopped). After emission ends the system still counts as playing for
//   startLifetime seconds (the last particles living out; 0 by default, so it stops at once).
// - The clock starts with the frame after the Play call (the frame's delta was spent before
//   the call) and advances in the render phase, only while the object is active.
// - Play() on a paused system resumes it; on a playing one it does nothing; otherwise it
//   restarts from time 0. Stop() ends emission (StopEmittingAndClear also ends the lingering
//   particles at once). Clear() ends lingering particles of a system that no longer emits.
//   Pause() freezes the clock; isPlaying is false while paused.
// - The `with_children` forms act on the particle systems of active descendants too.
// - Activation plays when playOnAwake; deactivation stops and clears.
#include <string>

#include "engine/base/component.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
    RW_COMPONENT("Engine.ParticleSystem")
    ParticleSystem() = default;
    // Copies the settings; the copy is stopped.
    ParticleSystem(const ParticleSystem& other) : Component(other), settings_(other.settings_) {}

    struct Settings {
        float duration = 5.0f;
        bool loop = true;
        bool play_on_awake = true;
        float start_lifetime = 0.0f;
        float simulation_speed = 1.0f;
        bool use_unscaled_time = false;
    };
    const Settings& settings() const { return settings_; }
    float duration() const { return settings_.duration; }
    void SetDuration(float seconds) { settings_.duration = seconds < 0 ? 0 : seconds; }
    bool loop() const { return settings_.loop; }
    void SetLoop(bool loop) { settings_.loop = loop; }
    bool playOnAwake() const { return settings_.play_on_awake; }
    void SetPlayOnAwake(bool play) { settings_.play_on_awake = play; }
    float startLifetime() const { return settings_.start_lifetime; }
    void SetStartLifetime(float seconds) { settings_.start_lifetime = seconds < 0 ? 0 : seconds; }
    float simulationSpeed() const { return settings_.simulation_speed; }
    void SetSimulationSpeed(float speed) { settings_.simulation_speed = speed < 0 ? 0 : speed; }
    bool useUnscaledTime() const { return settings_.use_unscaled_time; }
    void SetUseUnscaledTime(bool unscaled) { settings_.use_unscaled_time = unscaled; }

    void Play(bool with_children = true);
    void Stop(bool with_children = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool with_children = true);
    void Clear(bool with_children = true);

    bool isPlaying() const { return alive_ && !paused_; }
    bool isPaused() const { return alive_ && paused_; }
    bool isStopped() const { return !alive_; }
    bool isEmitting() const { return alive_ && emitting_; }
    // Seconds into the current emission cycle.
    float time() const { return time_; }

    void OnActivated() override;
    void OnDeactivated() override;

    // Render-module step: advances the clocks by this frame's delta.
    void Advance();

private:
    template <class F>
    void ForEach(bool with_children, F&& f);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);

    Settings settings_;
    bool alive_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float linger_ = 0.0f;
    int64_t hold_frame_ = -1;
};

}  // namespace engine
