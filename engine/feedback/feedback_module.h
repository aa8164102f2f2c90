#pragma once
// The frame-loop module of the feedback toolkit: advances playing FeedbackPlayers in OnAnimate
// (frame phase 9; installed after the tween and animation modules) and owns the event bus of
// feedback_events.h for its world.
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/base/module.h"
#include "engine/feedback/feedback_events.h"

namespace engine {

class FeedbackPlayer;
class World;

class FeedbackModule final : public EngineModule {
public:
    // The current world's module; none when it is not installed.
    static FeedbackModule* Current();

    // Adds a player that has started playing (once; players that stop are dropped).
    void Add(FeedbackPlayer& player);

    Event<const SoundEffectRequest&>& soundEffect() { return sound_effect_; }
    Event<const std::string&>& gameEvent() { return game_event_; }
    Event<const FloatingTextRequest&>& floatingText() { return floating_text_; }

    void OnAnimate() override;

private:
    std::vector<Ref<FeedbackPlayer>> players_;
    Event<const SoundEffectRequest&> sound_effect_;
    Event<const std::string&> game_event_;
    Event<const FloatingTextRequest&> floating_text_;
};

// Installs the module once (later calls do nothing). Order among the OnAnimate modules:
// tweens, then animators, then feedback.
void InstallFeedbackModule(World& world);

// Registers the designer types: components FeedbackPlayer and FloatingTextView, the asset type
// "FeedbackSequence", and the bindable operations "Play" and "Stop" of FeedbackPlayer. Call once
// from the start-up registration stage; calling again is harmless.
void RegisterFeedbackTypes();

}  // namespace engine
