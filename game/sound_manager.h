#pragma once
// The game's sound effects and loops, played on pooled audio sources, and the player's two
// switches of the whole application.
//
// One SoundManager per run: Singleton<SoundManager>::Instance() finds an active one in the loaded
// scenes or creates the persistent object "[SINGLETON]Qorv_Rillwright.Scripts.Core.SoundManager"
// (rules in game/singleton.h). Each level owns one object "SoundManager" carrying a
// SoundManagerComponent; every audio source of the level hangs under it and ends with the level.
//
// - Init(): the per-level reset, called first thing when a level scene starts: forgets the idle
//   sources (they ended with the previous level's object) and creates a fresh "SoundManager"
//   object with an empty active list.
// - PlaySound(clip, isLoop): takes a source (GetSound), sets its clip and loop flag, starts it and
//   returns it. A one-shot source comes back to the pool by itself on the first frame after it has
//   stopped; a looped one stays out until its caller stops it, then comes back the same way.
//   PlaySound does not look at OnSounds: sound is silenced by the engine's listener pause only.
// - GetSound(): the front idle source (its object activated, registered as active, then taken off
//   the list), or, when none is idle, a new object "SoundObject" with an audio source that does
//   not play on activation, registered as active. Idle sources destroyed meanwhile are dropped.
//   Registering parents the source under the level object, keeping its world placement.
// - PutPoolSound(source): puts the source at the front of the idle list (most recently returned
//   is reused first), stops it and deactivates its object. A source already idle is not listed
//   twice.
// - ClearPool(): forgets every idle source.
//
// Failure handling:
// - Once the instance has been destroyed (the application ends, or an instance placed in a scene
//   went with its scene), PlaySound logs one error per world and returns none; callers test the
//   source they get. PutPoolSound then only stops and deactivates the source.
// - A sound asked for before any Init, or after the level object has gone without a new Init,
//   logs a warning and runs Init first, so the source still belongs to the current level.
// - A none clip or source is one error line; nothing plays or is pooled.
//
// OnSounds / OnVibration forward to the application's switches
// (shell/default_ux/sound_switches.h): both are on at start and keep their values for the run.
// OnVibration is tested by every caller of a haptic preset before it plays one.
// Main thread only (Instance() itself is locked).
#include <cstddef>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/handle.h"
#include "game/singleton.h"

namespace Qorv_Rillwright::Scripts::Core {

class SoundManagerComponent;

class SoundManager : public Singleton<SoundManager> {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Core.SoundManager")

    static bool OnVibration();
    static void SetOnVibration(bool on);
    static bool OnSounds();
    static void SetOnSounds(bool on);

    void Init();
    static engine::AudioSource* PlaySound(engine::AudioClip* clip, bool isLoop);
    static void PutPoolSound(engine::AudioSource* audioSource);
    engine::AudioSource* GetSound();
    void ClearPool();

    // The current level's component (none before the first Init or once it has gone) and the
    // number of live idle sources.
    SoundManagerComponent* component() const;
    size_t pooledCount() const;

private:
    void Park(engine::AudioSource& source);
    SoundManagerComponent& LevelComponent();

    // Idle sources, the last parked on top (taken first); a vector keeps its storage, so parking
    // and taking allocate nothing once it has grown.
    std::vector<engine::Ref<engine::AudioSource>> _poolAudioSources;
    engine::Ref<SoundManagerComponent> _component;
};

}  // namespace Qorv_Rillwright::Scripts::Core
