#pragma once
// The worker's designer-filled property records (fields on the Player component, filled on the
// "Player" template). The states get copies of them when they are built.
//
// - ReferenceComponents: the worker's own parts (ids of the same template): "Rigidbody" (the
//   kinematic body that moves and turns it), "Animator" (PlayerAnimator), "Storage" (the carried
//   stock), "Instrument" (the tool holder); "LayerMask" is not read.
// - PlayerProperties: "Data" (the level blackboard; not read), "Speed" (units per second).
// - FindTargetProperties: "LayerMask", the layers the search for work looks at, and
//   "SearchRadius" (units). The search reads at most three colliders, so the mask holds the
//   resource nodes' layer only ("Interactable"): the worker's own collider and the zones' would
//   take slots and can hide a node.
// - AudioProperties: the looped step sound and the three hit sounds.
#include "engine/audio/audio_clip.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "game/instrument.h"
#include "game/player_animator.h"
#include "game/player_data.h"
#include "game/storage.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

struct ReferenceComponents {
    engine::Ref<engine::Rigidbody> Rigidbody;
    engine::Ref<::Qorv_Rillwright::Scripts::Logic::Players::PlayerAnimator> Animator;
    engine::Ref<::Qorv_Rillwright::Scripts::Logic::Players::Storage> Storage;
    engine::Ref<::Qorv_Rillwright::Scripts::Logic::Instruments::Instrument> Instrument;
    engine::LayerMask LayerMask;
    RW_FIELDS(ReferenceComponents, Rigidbody, Animator, Storage, Instrument, LayerMask)
};

struct PlayerProperties {
    engine::Ref<PlayerData> Data;
    float Speed = 6.0f;
    RW_FIELDS(PlayerProperties, Data, Speed)
};

struct FindTargetProperties {
    engine::LayerMask LayerMask;
    float SearchRadius = 1.5f;
    RW_FIELDS(FindTargetProperties, LayerMask, SearchRadius)
};

struct AudioProperties {
    engine::Ref<engine::AudioClip> ClipMove;
    engine::Ref<engine::AudioClip> ClipHitDefault;
    engine::Ref<engine::AudioClip> ClipHitAxe;
    engine::Ref<engine::AudioClip> ClipHitPicker;
    RW_FIELDS(AudioProperties, ClipMove, ClipHitDefault, ClipHitAxe, ClipHitPicker)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
