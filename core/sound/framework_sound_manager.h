#pragma once
// The framework's background-music and sound-effect service: a root service singleton
// ("[Qorv] FrameworkSoundManager") that plays the feedback toolkit's sound-effect events and keeps
// two switches, music on and effects on, in "FrameworkSound/sound.settings" under the persistent
// data path (written durably through the feedback save service).
//
// Sounds play on temporary objects named "TempAudio", created in the active scene (so they end
// with it at the latest):
// - a one-shot effect's object is destroyed once its clip has played: after length / |pitch|
//   seconds of unscaled time, the clock audio plays on, so the game's time scale never cuts an
//   effect short or keeps it (after the length when the pitch is 0, which would never end);
// - a looping effect stays in the looping list until StopLoopingSound destroys it;
// - the background music object stays, also after StopBackgroundMusic. Once it is gone (e.g. with
//   its scene) the next PlayBackgroundMusic creates a new one.
//
// Switches: SetMusic and SetSfx both change the switch and save the settings, so either choice
// survives a restart. SetMusic mutes or unmutes the current music source; it never starts music
// (PlayBackgroundMusic does). The settings are loaded at every activation; a missing file keeps the
// current values, an unreadable one does too (the save service logs one error line).
//
// Events: at activation the manager subscribes to FeedbackEvents::SoundEffect (played as a 2D
// effect at the manager's position) and FeedbackEvents::GameEvent ("inventoryOpens" mutes and
// "inventoryCloses" unmutes the looping effects while MuteSfxOnPause is on); at every deactivation
// it unsubscribes, so a destroyed manager is never called.
//
// Start-up: StartupAction() creates the singleton under the persistent root and writes
// "Sound Manager Init"; the shell appends it to the loader's first-priority list. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/base/qorv_singleton.h"
#include "core/sound/sound_settings.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/events/bindable_ops.h"
#include "engine/feedback/feedback_events.h"

class FrameworkSoundManager
    : public Qorv::QorvCore::Scripts::Patterns::QorvSingleton<FrameworkSoundManager> {
    RW_COMPONENT("FrameworkSoundManager")

    static constexpr std::string_view _saveFileName = "sound.settings";
    static constexpr std::string_view _saveFolderName = "FrameworkSound/";
    static constexpr std::string_view kInitLine = "Sound Manager Init";
    static constexpr std::string_view kTempObjectName = "TempAudio";

    FrameworkSoundManager() = default;
    // A copy (from a template) has its own subscriptions and sources: none until it activates.
    FrameworkSoundManager(const FrameworkSoundManager& other);

    SoundSettings Settings;
    float MusicVolume = 0.3f;
    float SfxVolume = 1.0f;
    bool MuteSfxOnPause = true;

    // The loader's first-priority action: the root singleton, then the log line.
    static void StartupAction();

    bool IsMusicOn() const { return Settings.MusicOn; }
    void SetIsMusicOn(bool on) { Settings.MusicOn = on; }
    bool IsSfxOn() const { return Settings.SfxOn; }
    void SetIsSfxOn(bool on) { Settings.SfxOn = on; }

    // With an existing music source: stops it and restarts it with `clip`, MusicVolume and `loop`.
    // Without one: creates it only while music is on. Plays only while music is on.
    virtual void PlayBackgroundMusic(engine::AudioClip* clip, bool loop);
    // A new "TempAudio" at `position` at SfxVolume; none (nothing created) with effects off or no
    // clip. Looping sources join the looping list; others are destroyed once played.
    virtual engine::AudioSource* PlaySound(engine::AudioClip* clip, const glm::vec3& position,
                                           bool loop);
    // The full form: `reuse_source` (when given) is moved to `position` and never destroyed here;
    // volume = SfxVolume x volume_multiplier; `mixer_group` (when given) routes the source.
    virtual engine::AudioSource* PlaySound(engine::AudioClip* clip, const glm::vec3& position,
                                           float pitch, float pan, float spatial_blend,
                                           float volume_multiplier, bool loop,
                                           engine::AudioSource* reuse_source,
                                           engine::AudioMixerGroup* mixer_group);
    // Removes the source from the looping list and destroys its object (this frame).
    virtual void StopLoopingSound(engine::AudioSource* source);
    virtual void SetMusic(bool status);
    virtual void SetSfx(bool status);
    virtual void MusicOn() { SetMusic(true); }
    virtual void MusicOff() { SetMusic(false); }
    virtual void SfxOn() { SetSfx(true); }
    virtual void SfxOff() { SetSfx(false); }
    // False (with the save service's error line) when the file could not be written.
    virtual bool SaveSoundSettings();
    // Replaces Settings by the saved record when one can be read; otherwise Settings stays.
    virtual void LoadSoundSettings();
    // Deletes the saved file; Settings in memory is unchanged.
    virtual void ResetSoundSettings();
    // These skip sources whose objects were destroyed elsewhere.
    virtual void StopAllLoopingSounds();
    virtual void MuteAllSfx();
    virtual void UnmuteAllSfx();
    virtual void UnmuteBackgroundMusic();
    virtual void MuteBackgroundMusic();
    virtual void PauseBackgroundMusic();
    virtual void ResumeBackgroundMusic();
    // Stops the music source and forgets it; its object stays.
    virtual void StopBackgroundMusic();
    // The sound-effect event: a one-shot 2D effect at the manager's position. A request that names
    // its clip only is played with the clip asset of that name.
    virtual void OnSfxEvent(engine::AudioClip* clip, engine::AudioMixerGroup* mixer_group,
                            float volume, float pitch);
    virtual void OnGameEvent(const std::string& name);

    bool IsBackgroundMusicInScene() const { return static_cast<bool>(_backgroundMusic); }
    bool IsBackgroundMusicPlaying() const;

    engine::AudioSource* backgroundMusic() const { return _backgroundMusic.get(); }
    // The looping sources whose objects still exist, in start order.
    std::vector<engine::AudioSource*> loopingSounds() const;

    RW_BINDABLE(FrameworkSoundManager, SetMusic, SetSfx, MusicOn, MusicOff, SfxOn, SfxOff,
                SaveSoundSettings, LoadSoundSettings, ResetSoundSettings, StopAllLoopingSounds,
                MuteAllSfx, UnmuteAllSfx, UnmuteBackgroundMusic, MuteBackgroundMusic,
                PauseBackgroundMusic, ResumeBackgroundMusic, StopBackgroundMusic, OnGameEvent)

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    // The folder name as the save service takes it (a name, not a path).
    static std::string_view SaveFolder();
    engine::AudioSource* CreateTempSource(const glm::vec3& position) const;
    void DestroyWhenPlayed(engine::AudioSource& source, float pitch);
    void Unsubscribe();

    engine::Ref<engine::AudioSource> _backgroundMusic;
    std::vector<engine::Ref<engine::AudioSource>> _loopingSounds;
    engine::EventToken sfx_token_ = 0;
    engine::EventToken game_event_token_ = 0;
};

// Registers FrameworkSoundManager with designer data (full and short name) and its bindable
// operations. Call once from the start-up table.
void RegisterFrameworkSoundTypes();
