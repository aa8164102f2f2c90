#pragma once
// One effect of a feedback sequence, as designer data. A single record type carries the fields
// of every kind; each kind reads only its own (listed below), the others are ignored.
//
// Common fields:
//   label   text the code may look effects up by (empty: unlabelled)
//   active  false: skipped when the sequence plays
//   start   seconds from Play() (<= 0: inside the Play call)
//   kind    "SetActive", "Sound", "Tween", "Particles", "FloatingText", "Invoke", "GameEvent"
//   target  the object the effect acts on (none: the player's owner, see feedback_player.h)
//
// Kinds:
//   SetActive     target.SetActive(value)
//   Sound         raises FeedbackEvents::SoundEffect with clip (an AudioClip asset) or
//                 clipName, mixerGroup, volume, pitch
//   Tween         a tween of target's transform: tween = "Move" (world position), "LocalMove",
//                 "Scale", "PunchScale", "PunchPosition" or "Jump" (local); to = end value (the
//                 punch amount for punches); with useFrom the value is first set to from;
//                 duration; ease (an ease name, default "OutQuad"); vibrato and elasticity
//                 (punches); power and jumps (Jump)
//   Particles     activates target (when inactive) and plays its particle systems (children
//                 included); without any particle system it is only activated
//   FloatingText  spawns a floating text `text` at target's position + offset for lifetime
//                 seconds (textTemplate: a template to copy instead of a bare text object) and
//                 raises FeedbackEvents::FloatingText
//   Invoke        raises action: designer listeners calling bindable operations
//   GameEvent     raises FeedbackEvents::GameEvent with eventName
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/data/field_asset.h"
#include "engine/data/fields.h"
#include "engine/events/designer_event.h"

namespace engine {

enum class FeedbackKind { SetActive, Sound, Tween, Particles, FloatingText, Invoke, GameEvent };
RW_ENUM_NAMES(FeedbackKind, SetActive, Sound, Tween, Particles, FloatingText, Invoke, GameEvent)

enum class FeedbackTween { Move, LocalMove, Scale, PunchScale, PunchPosition, Jump };
RW_ENUM_NAMES(FeedbackTween, Move, LocalMove, Scale, PunchScale, PunchPosition, Jump)

struct FeedbackEffect {
    std::string label;
    bool active = true;
    float start = 0.0f;
    FeedbackKind kind = FeedbackKind::SetActive;
    Ref<Object> target;

    // SetActive
    bool value = true;
    // Sound
    Ref<AudioClip> clip;
    std::string clipName;
    Ref<AudioMixerGroup> mixerGroup;
    float volume = 1.0f;
    float pitch = 1.0f;
    // Tween
    FeedbackTween tween = FeedbackTween::Scale;
    bool useFrom = false;
    glm::vec3 from{0.0f};
    glm::vec3 to{1.0f};
    float duration = 0.0f;
    std::string ease = "OutQuad";
    int vibrato = 10;
    float elasticity = 1.0f;
    float power = 1.0f;
    int jumps = 1;
    // FloatingText
    std::string text;
    glm::vec3 offset{0.0f};
    float lifetime = 1.0f;
    Ref<Object> textTemplate;
    // Invoke
    DesignerEvent<> action;
    // GameEvent
    std::string eventName;

    // Seconds the effect keeps going after its start (a tween's duration; 0 for the others).
    float Length() const;

    RW_FIELDS(FeedbackEffect, label, active, start, kind, target, value, clip, clipName, mixerGroup,
              volume, pitch, tween, useFrom, from, to, duration, ease, vibrato, elasticity, power,
              jumps, text, offset, lifetime, textTemplate, action, eventName)
};

// A sequence kept as a settings asset ("FeedbackSequence": {"effects": [...]}), for players
// that share one. Its effects normally leave `target` empty, so they act on each player's owner.
class FeedbackSequence final : public Asset {
    RW_ASSET_TYPE("FeedbackSequence")
    std::vector<FeedbackEffect> effects;
    RW_FIELDS(FeedbackSequence, effects)
};

}  // namespace engine
