#pragma once
// The feedback toolkit's event bus: plain engine::Events owned by the current world's feedback
// module (InstallFeedbackModule), so each world (each run) has its own subscribers.
// - SoundEffect: a sequence asks for a one-shot sound (the game's sound service plays it).
// - GameEvent: a named game event (sequences raise it; code may too).
// - FloatingText: a floating text was spawned (for views that draw it).
// Handlers run inside the raise (snapshot semantics, engine/base/event.h). Without the module
// the accessors write one error line and hand out an unconnected stand-in.
#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"

namespace engine {

struct SoundEffectRequest {
    Ref<AudioClip> clip;   // none when only a name is given
    std::string clipName;  // the clip's name (filled from clip when set)
    Ref<AudioMixerGroup> mixerGroup;
    float volume = 1.0f;
    float pitch = 1.0f;
};

struct FloatingTextRequest {
    std::string text;
    glm::vec3 position{0.0f};
    float lifetime = 1.0f;
};

class FeedbackEvents {
public:
    static Event<const SoundEffectRequest&>& SoundEffect();
    static Event<const std::string&>& GameEvent();
    static Event<const FloatingTextRequest&>& FloatingText();

    static void RaiseSoundEffect(const SoundEffectRequest& request) {
        SoundEffect().Raise(request);
    }
    static void RaiseGameEvent(const std::string& name) { GameEvent().Raise(name); }
};

}  // namespace engine
