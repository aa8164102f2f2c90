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
// - The picture painter (engine/display) shows a living system as a few camera-facing quads of
//   startSize world units and startColor spreading out from the object over each second of
//   its clock; there is no particle simulation.
// Designer fields: "duration", "loop", "playOnAwake", "startLifetime", "simulationSpeed",
// "startSize" (the numbers not negative), "useUnscaledTime" and "startColor". A system placed with
// "loop": false stops after its duration, so a pooled effect (a template with this system) can hand
// itself back.
#include <string>

#include "engine/base/component.h"
#include "engine/data/fields.h"
#include "engine/render/color.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
    RW_COMPONENT("Engine.ParticleSystem")
    ParticleSystem() = default;
    // Copies the settings; the copy is stopped.
    ParticleSystem(const ParticleSystem& other)
        : Component(other),
          duration_(other.duration_),
          loop_(other.loop_),
          play_on_awake_(other.play_on_awake_),
          start_lifetime_(other.start_lifetime_),
          simulation_speed_(other.simulation_speed_),
          use_unscaled_time_(other.use_unscaled_time_),
          start_color_(other.start_color_),
          start_size_(other.start_size_) {}

    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return play_on_awake_; }
    void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
    float startLifetime() const { return start_lifetime_; }
    void SetStartLifetime(float seconds) { start_lifetime_ = seconds < 0 ? 0 : seconds; }
    float simulationSpeed() const { return simulation_speed_; }
    void SetSimulationSpeed(float speed) { simulation_speed_ = speed < 0 ? 0 : speed; }
    bool useUnscaledTime() const { return use_unscaled_time_; }
    void SetUseUnscaledTime(bool unscaled) { use_unscaled_time_ = unscaled; }

    void Play(bool with_children = true);
    void Stop(bool with_children = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool with_children = true);
    void Clear(bool with_children = true);

    bool isPlaying() const { return alive_ && !paused_; }
    bool isPaused() const { return alive_ && paused_; }
    bool isStopped() const { return !alive_; }
    bool isEmitting() const { return alive_ && emitting_; }
    const Color& startColor() const { return start_color_; }
    void SetStartColor(const Color& c) { start_color_ = c; }
    float startSize() const { return start_size_; }
    void SetStartSize(float size) { start_size_ = size < 0 ? 0 : size; }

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

    float duration_ = 5.0f;
    bool loop_ = true;
    bool play_on_awake_ = true;
    float start_lifetime_ = 0.0f;
    float simulation_speed_ = 1.0f;
    bool use_unscaled_time_ = false;
    Color start_color_ = Color::White();
    float start_size_ = 0.25f;

    bool alive_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float linger_ = 0.0f;
    int64_t hold_frame_ = -1;

public:
    RW_KEYED_FIELD_TABLE(
        ParticleSystem, void,
        RW_FIELD_CHECKED(ParticleSystem, "duration", duration_, fieldcheck::NonNegative),
        RW_FIELD_KEY(ParticleSystem, "loop", loop_),
        RW_FIELD_KEY(ParticleSystem, "playOnAwake", play_on_awake_),
        RW_FIELD_CHECKED(ParticleSystem, "startLifetime", start_lifetime_, fieldcheck::NonNegative),
        RW_FIELD_CHECKED(ParticleSystem, "simulationSpeed", simulation_speed_,
                         fieldcheck::NonNegative),
        RW_FIELD_KEY(ParticleSystem, "useUnscaledTime", use_unscaled_time_),
        RW_FIELD_KEY(ParticleSystem, "startColor", start_color_),
        RW_FIELD_CHECKED(ParticleSystem, "startSize", start_size_, fieldcheck::NonNegative))
};

}  // namespace engine
