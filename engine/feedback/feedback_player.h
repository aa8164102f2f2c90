#pragma once
// Plays a feedback sequence (see feedback_effect.h for the effects).
//
// - Initialize(owner): sets the object effects without a target act on (by default the
//   player's own object) and, when the player has no effects of its own, copies those of its
//   `sequence` asset. Play() initialises on first use.
// - Play(): starts from time 0 (a player that is not active and enabled writes a warning and
//   plays nothing). Active effects with start <= 0 run inside the call, in list
//   order. The others run in the feedback module's OnAnimate (frame phase 9, after tweens and
//   animators) of the first frame whose scaled time since the Play call's frame reaches their
//   start, in start order (list order for equal starts). Play() while playing starts over:
//   effects of the earlier run still pending are dropped; what already ran goes on.
// - IsPlaying(): from Play() until every active effect has run and the longest tween it
//   started has had its duration.
// - Stop(): drops the pending effects and kills (without completing) the tweens this player
//   started. Deactivating or destroying the player stops it the same way.
// - effects() may be walked and changed between runs: clear `active` to switch an effect off
//   (SetActiveByLabel does this by label). Changes made while playing apply from the next Play.
// - An exception from one effect is written to the exception log; the others still run.
// Designer data (component type "Engine.FeedbackPlayer", short name "FeedbackPlayer"):
// {"effects": [...], "sequence": "<FeedbackSequence asset>"}.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/component.h"
#include "engine/data/fields.h"
#include "engine/feedback/feedback_effect.h"
#include "engine/tween/tween.h"

namespace engine {

class FeedbackPlayer : public Component {
    RW_COMPONENT("Engine.FeedbackPlayer")

    std::vector<FeedbackEffect> effects;
    Ref<FeedbackSequence> sequence;
    RW_FIELDS(FeedbackPlayer, effects, sequence)

    FeedbackPlayer() = default;
    // A copy is stopped and not initialised.
    FeedbackPlayer(const FeedbackPlayer& other)
        : Component(other), effects(other.effects), sequence(other.sequence) {}

    void Initialize(Object* owner = nullptr);
    bool isInitialized() const { return initialized_; }
    Object* owner() const;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

    // Sets `active` on every effect with that label; returns how many there were.
    int SetActiveByLabel(std::string_view label, bool active);
    // The first effect of that kind (or with that label); none when there is none.
    FeedbackEffect* FindFirst(FeedbackKind kind);
    FeedbackEffect* FindByLabel(std::string_view label);
    // Sets the text of the first floating-text effect; false when there is none.
    bool SetFloatingText(std::string text);

    // Called by the feedback module once per frame while playing.
    void Advance();

    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void Run(const FeedbackEffect& effect);
    void RunTween(const FeedbackEffect& effect, Object& target);
    void RunFloatingText(const FeedbackEffect& effect, Object& target);
    Object* TargetOf(const FeedbackEffect& effect) const;

    Ref<Object> owner_;
    bool initialized_ = false;
    bool playing_ = false;
    int64_t play_time_us_ = 0;     // scaled time of the frame Play was called in
    double busy_until_ = 0.0;      // seconds from Play until the last tween ends
    std::vector<size_t> pending_;  // effect indices not yet run, in start order
    // The effects of the current run as they were at Play (kept alive while one of them runs).
    std::shared_ptr<const std::vector<FeedbackEffect>> running_;
    std::vector<TweenHandle> tweens_;
    uint64_t run_ = 0;  // bumped by every Play and Stop
};

}  // namespace engine
