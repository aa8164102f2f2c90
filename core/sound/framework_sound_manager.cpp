/*
 * Plays music and sound effects on sources made by CreateTempSource and tracks them by weak
 * reference, since a scene may destroy their objects at any time. Effects come from direct
 * PlaySound calls or from the feedback event, which OnSfxEvent passes to the full PlaySound. From
 * there a looping source goes into _loopingSounds, which the mute and stop methods walk, while a
 * one-shot on a new source goes to DestroyWhenPlayed. Music has one slot, _backgroundMusic, filled
 * by PlayBackgroundMusic; the other music methods do nothing while it is empty. Subscriptions last
 * from OnActivated to OnDeactivated.
 */
#include "core/sound/framework_sound_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/async/routine.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/data/component_types.h"
#include "engine/data/resources.h"
#include "engine/events/bindable_ops.h"
#include "engine/feedback/feedback_save.h"

// Members missing from this list start at their defaults. The event tokens must stay out of it: a
// copied token would let the copy's Unsubscribe remove the original's handler. A new setting has
// to be added here by hand, or copies lose it.
FrameworkSoundManager::FrameworkSoundManager(const FrameworkSoundManager& other)
    : QorvSingleton(other),
      Settings(other.Settings),
      MusicVolume(other.MusicVolume),
      SfxVolume(other.SfxVolume),
      MuteSfxOnPause(other.MuteSfxOnPause) {}

void FrameworkSoundManager::StartupAction() {
    InstantiateSingleton(true);
    engine::Log::Info(kInitLine);
}

std::string_view FrameworkSoundManager::SaveFolder() {
    std::string_view folder = _saveFolderName;
    // Turns "FrameworkSound/" into "FrameworkSound". The view still points into the constant, so
    // it stays valid after the return.
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    return folder;
}

void FrameworkSoundManager::OnActivated() {
    QorvSingleton::OnActivated();
    Unsubscribe();  // never hold two subscriptions
    // The handlers capture this reference instead of a raw pointer, so each call can check that
    // the manager still exists.
    engine::Ref<FrameworkSoundManager> self(this);
    sfx_token_ = engine::FeedbackEvents::SoundEffect().Add(
        [self](const engine::SoundEffectRequest& request) {
            FrameworkSoundManager* manager = self.get();
            if (!manager) return;
            engine::AudioClip* clip = request.clip.get();
            // A clip passed directly wins; the name is looked up only when there is none. If the
            // lookup finds nothing, PlaySound drops the request because its clip is null.
            if (!clip && !request.clipName.empty())
                clip = engine::Resources::Load<engine::AudioClip>(request.clipName);
            manager->OnSfxEvent(clip, request.mixerGroup.get(), request.volume, request.pitch);
        });
    game_event_token_ = engine::FeedbackEvents::GameEvent().Add([self](const std::string& name) {
        if (FrameworkSoundManager* manager = self.get()) manager->OnGameEvent(name);
    });
    // Replaces switches changed in memory only, for example through SetIsMusicOn, which does not
    // save, whenever a saved record can be read.
    LoadSoundSettings();
    // Sources that are still looping stay reachable, so they can still be stopped.
    std::erase_if(_loopingSounds, [](const auto& source) { return !source; });
}

void FrameworkSoundManager::OnDeactivated() {
    Unsubscribe();
}

void FrameworkSoundManager::Unsubscribe() {
    // Token 0 stands for "not subscribed". Both tokens are reset below, so a second call, such as
    // the one at the next activation, removes nothing.
    if (sfx_token_ != 0) engine::FeedbackEvents::SoundEffect().Remove(sfx_token_);
    if (game_event_token_ != 0) engine::FeedbackEvents::GameEvent().Remove(game_event_token_);
    sfx_token_ = 0;
    game_event_token_ = 0;
}

engine::AudioSource* FrameworkSoundManager::CreateTempSource(const glm::vec3& position) const {
    engine::Object* object = engine::Object::Create(std::string(kTempObjectName));
    object->transform().SetPosition(position);
    return object->AddComponent<engine::AudioSource>();
}

namespace {

// The parameters are taken by value because the routine outlives the call that made it. The object
// is held by reference handle, as its scene may have destroyed it before the due time.
engine::Routine DestroyAtUnscaledTime(engine::Ref<engine::Object> object, int64_t due_us) {
    auto played = [due_us] { return engine::Time::unscaledTimeUs() >= due_us; };
    co_await engine::WaitUntilDone(played);
    if (object) engine::Destroy(object.get());
}

}  // namespace

void FrameworkSoundManager::DestroyWhenPlayed(engine::AudioSource& source, float pitch) {
    const engine::AudioClip* clip = source.clip();
    // Without a clip the length is 0, so the object is due at once. A 3 s clip is due after 6 s at
    // pitch 0.5 and after 2 s at pitch -1.5, since only the size of the pitch counts.
    double seconds = clip ? clip->length() : 0.0;
    // A slowed effect plays longer than its clip; pitch 0 never ends, so keep the plain length.
    if (std::abs(pitch) > 0.0f) seconds /= std::abs(pitch);
    constexpr double kLongestSeconds = 1e9;  // a near-zero pitch plays for ever in practice
    // The cap comes before the conversion: 1e9 s is 1e15 microseconds, which fits int64_t, while
    // an uncapped value from a tiny pitch could exceed the range of std::llround.
    const int64_t due_us =
        engine::Time::unscaledTimeUs() + std::llround(std::min(seconds, kLongestSeconds) * 1e6);
    engine::StartRoutine(
        *this, DestroyAtUnscaledTime(engine::Ref<engine::Object>(&source.gameObject()), due_us));
}

void FrameworkSoundManager::PlayBackgroundMusic(engine::AudioClip* clip, bool loop) {
    // An existing source takes the new clip, volume and loop flag even while music is off, but
    // stays stopped. Turning music on later only unmutes it, so another PlayBackgroundMusic call
    // is needed to hear it.
    if (engine::AudioSource* music = _backgroundMusic.get()) {
        music->Stop();
        // A new clip replaces the old one; the same clip restarts.
        if (clip) music->SetClip(clip);
        music->SetVolume(MusicVolume);
        music->SetLoop(loop);
    } else if (Settings.MusicOn) {
        engine::AudioSource* created = CreateTempSource(glm::vec3(0.0f));
        created->SetClip(clip);
        _backgroundMusic = engine::Ref<engine::AudioSource>(created);
        created->SetVolume(MusicVolume);
        created->SetLoop(loop);
    }
    // The slot is read again because the branch above may just have filled it.
    if (Settings.MusicOn)
        if (engine::AudioSource* music = _backgroundMusic.get()) music->Play();
}

engine::AudioSource* FrameworkSoundManager::PlaySound(engine::AudioClip* clip,
                                                      const glm::vec3& position, bool loop) {
    // The switch is tested only here, at the start of a sound. Callers must be ready for a null
    // result.
    if (!Settings.SfxOn || !clip) return nullptr;
    engine::AudioSource* source = CreateTempSource(position);
    source->SetClip(clip);
    source->SetVolume(SfxVolume);
    source->SetLoop(loop);
    source->Play();
    if (loop)
        _loopingSounds.emplace_back(source);
    else
        DestroyWhenPlayed(*source, source->pitch());
    // For a one-shot the pointer is good only until the clip has played and its object is
    // destroyed; don't keep it longer.
    return source;
}

engine::AudioSource* FrameworkSoundManager::PlaySound(engine::AudioClip* clip,
                                                      const glm::vec3& position, float pitch,
                                                      float pan, float spatial_blend,
                                                      float volume_multiplier, bool loop,
                                                      engine::AudioSource* reuse_source,
                                                      engine::AudioMixerGroup* mixer_group) {
    if (!Settings.SfxOn || !clip) return nullptr;
    engine::AudioSource* source = reuse_source ? reuse_source : CreateTempSource(position);
    source->gameObject().transform().SetPosition(position);
    // A reused source may have stopped partway through its last clip, so it is rewound. The
    // setters below likewise replace what its previous use left behind.
    source->SetTime(0.0f);
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->SetSpatialBlend(spatial_blend);
    source->SetPanStereo(pan);
    // The volume is fixed at this moment: SfxVolume 0.8 with multiplier 0.5 gives 0.4, and a later
    // change of SfxVolume does not reach a sound already playing.
    source->SetVolume(SfxVolume * volume_multiplier);
    source->SetLoop(loop);
    // With no group given, a reused source keeps the routing it had.
    if (mixer_group) source->SetOutputAudioMixerGroup(mixer_group);
    source->Play();
    if (loop) {
        // A reused source may already be in the list from an earlier call. A second entry would
        // make loopingSounds() return it twice.
        const bool listed = std::any_of(_loopingSounds.begin(), _loopingSounds.end(),
                                        [&](const auto& s) { return s.get() == source; });
        if (!listed) _loopingSounds.emplace_back(source);
    } else if (!reuse_source) {
        DestroyWhenPlayed(*source, pitch);
    }
    return source;
}

void FrameworkSoundManager::StopLoopingSound(engine::AudioSource* source) {
    if (!source || !source->IsAlive()) return;
    // Entries whose objects are already gone are dropped in the same pass. A source that was never
    // listed is still destroyed below.
    std::erase_if(_loopingSounds, [&](const auto& s) { return !s || s.get() == source; });
    engine::Destroy(&source->gameObject());
}

void FrameworkSoundManager::SetMusic(bool status) {
    // The switch changes first and the save comes last, so the file receives the new value. The
    // result of the save is ignored: if writing fails, the choice still holds in memory.
    Settings.MusicOn = status;
    if (status)
        UnmuteBackgroundMusic();
    else
        MuteBackgroundMusic();
    SaveSoundSettings();
}

void FrameworkSoundManager::SetSfx(bool status) {
    // Effects already playing are left alone, so loops go on after the switch is turned off until
    // they are stopped or muted.
    Settings.SfxOn = status;
    SaveSoundSettings();
}

bool FrameworkSoundManager::SaveSoundSettings() {
    return engine::FeedbackSaveService::Save(SaveFolder(), _saveFileName, Settings);
}

void FrameworkSoundManager::LoadSoundSettings() {
    if (auto loaded = engine::FeedbackSaveService::Load<SoundSettings>(SaveFolder(), _saveFileName))
        Settings = *loaded;
}

void FrameworkSoundManager::ResetSoundSettings() {
    // A later load finds no file and keeps the current values, so deleting does not bring the
    // defaults back by itself.
    engine::FeedbackSaveService::Delete(SaveFolder(), _saveFileName);
}

std::vector<engine::AudioSource*> FrameworkSoundManager::loopingSounds() const {
    // Returns a snapshot of raw pointers, meant for immediate use. Dead entries are skipped but
    // not erased, as the method is const.
    std::vector<engine::AudioSource*> out;
    for (const auto& source : _loopingSounds)
        if (engine::AudioSource* s = source.get()) out.push_back(s);
    return out;
}

void FrameworkSoundManager::StopAllLoopingSounds() {
    // Stopped sources keep their objects and their place in the list; StopLoopingSound is what
    // releases them.
    for (engine::AudioSource* source : loopingSounds())
        source->Stop();
}

void FrameworkSoundManager::MuteAllSfx() {
    // Reaches only the loops listed now. One-shots play on, and a loop started later is not
    // covered.
    for (engine::AudioSource* source : loopingSounds())
        source->SetMute(true);
}

void FrameworkSoundManager::UnmuteAllSfx() {
    for (engine::AudioSource* source : loopingSounds())
        source->SetMute(false);
}

void FrameworkSoundManager::UnmuteBackgroundMusic() {
    if (engine::AudioSource* music = _backgroundMusic.get()) music->SetMute(false);
}

void FrameworkSoundManager::MuteBackgroundMusic() {
    if (engine::AudioSource* music = _backgroundMusic.get()) music->SetMute(true);
}

void FrameworkSoundManager::PauseBackgroundMusic() {
    if (engine::AudioSource* music = _backgroundMusic.get()) music->Pause();
}

void FrameworkSoundManager::ResumeBackgroundMusic() {
    if (engine::AudioSource* music = _backgroundMusic.get()) music->Play();
}

void FrameworkSoundManager::StopBackgroundMusic() {
    if (engine::AudioSource* music = _backgroundMusic.get()) {
        music->Stop();
        // Once forgotten, the old source is out of reach of the mute, pause and resume methods,
        // and the next PlayBackgroundMusic creates a new one if music is on.
        _backgroundMusic = {};
    }
}

bool FrameworkSoundManager::IsBackgroundMusicPlaying() const {
    const engine::AudioSource* music = _backgroundMusic.get();
    return music && music->isPlaying();
}

void FrameworkSoundManager::OnSfxEvent(engine::AudioClip* clip,
                                       engine::AudioMixerGroup* mixer_group, float volume,
                                       float pitch) {
    // No source is passed for reuse, so each event gets its own and effects can overlap. The
    // event's volume acts as a multiplier on SfxVolume.
    PlaySound(clip, transform().position(), pitch, 0.0f, 0.0f, volume, false, nullptr, mixer_group);
}

void FrameworkSoundManager::OnGameEvent(const std::string& name) {
    if (!MuteSfxOnPause) return;
    // Names must match exactly; other game events are ignored.
    if (name == "inventoryOpens")
        MuteAllSfx();
    else if (name == "inventoryCloses")
        UnmuteAllSfx();
}

void RegisterFrameworkSoundTypes() {
    engine::ComponentTypes::Register<FrameworkSoundManager>();
    engine::BindableOps::Register<FrameworkSoundManager>();
}
