/*
 * Lends out audio sources and takes them back through a stack of idle ones. PlaySound checks the
 * clip and the instance, then gets its source from GetSound, which registers it with the level's
 * component before it is started; PutPoolSound leads back through Park. Both directions share
 * _poolAudioSources, whose handles test false once their source is destroyed. Init empties that
 * list and replaces the component, and LevelComponent runs it on demand.
 */
#include "game/sound_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "game/sound_manager_component.h"
#include "shell/default_ux/sound_switches.h"

namespace Qorv_Rillwright::Scripts::Core {
namespace {

struct SoundManagerWorldState {
    bool reportedMissingInstance = false;
};

SoundManager* InstanceOrReport() {
    SoundManager* instance = SoundManager::Instance();
    auto& state = engine::World::Current().Statics<SoundManagerWorldState>();
    if (!instance && !state.reportedMissingInstance) {
        state.reportedMissingInstance = true;
        engine::Log::Error("SoundManager: the sound manager is gone; no sound is played");
    }
    return instance;
}

}  // namespace

bool SoundManager::OnVibration() {
    return ::Qorv::QorvCore::SoundSwitches::OnVibration();
}
void SoundManager::SetOnVibration(bool on) {
    ::Qorv::QorvCore::SoundSwitches::SetOnVibration(on);
}
bool SoundManager::OnSounds() {
    return ::Qorv::QorvCore::SoundSwitches::OnSounds();
}
void SoundManager::SetOnSounds(bool on) {
    ::Qorv::QorvCore::SoundSwitches::SetOnSounds(on);
}

void SoundManager::Init() {
    ClearPool();
    engine::Object* level = engine::Object::Create("SoundManager");
    _component = level->AddComponent<SoundManagerComponent>();
}

void SoundManager::ClearPool() {
    _poolAudioSources.clear();
}

// Counts instead of returning the size, because handles of destroyed sources can still be in the
// list.
size_t SoundManager::pooledCount() const {
    return static_cast<size_t>(std::count_if(_poolAudioSources.begin(), _poolAudioSources.end(),
                                             [](const auto& ref) { return bool(ref); }));
}

SoundManagerComponent& SoundManager::LevelComponent() {
    if (!_component) {
        engine::Log::Warning(
            "SoundManager: a sound was asked for with no level object; Init runs first");
        // Init assigns _component, which the dereference below relies on.
        Init();
    }
    return *_component;
}

engine::AudioSource* SoundManager::GetSound() {
    // This comes before the pool is looked at: LevelComponent may run Init, which clears the list,
    // and back() on a list emptied after the check would be undefined.
    SoundManagerComponent& level = LevelComponent();
    // Trims dead handles only from the back. With [A, dead, B], B is taken now, and the next call
    // drops the dead handle and reaches A.
    while (!_poolAudioSources.empty() && !_poolAudioSources.back())
        _poolAudioSources.pop_back();
    if (_poolAudioSources.empty()) {
        engine::Object* object = engine::Object::Create("SoundObject");
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        level.AddAudioSources(source);
        return source;
    }
    engine::AudioSource* source = _poolAudioSources.back().get();
    // Undoes the deactivation done by PutPoolSound, so the object is active again before the
    // caller starts the source.
    source->gameObject().SetActive(true);
    level.AddAudioSources(source);
    _poolAudioSources.pop_back();
    return source;
}

engine::AudioSource* SoundManager::PlaySound(engine::AudioClip* clip, bool isLoop) {
    if (!clip || !clip->IsAlive()) {
        engine::Log::Error("SoundManager: PlaySound was given no clip");
        return nullptr;
    }
    SoundManager* instance = InstanceOrReport();
    if (!instance) return nullptr;
    engine::AudioSource* source = instance->GetSound();
    source->SetClip(clip);
    source->SetLoop(isLoop);
    source->Play();
    return source;
}

void SoundManager::PutPoolSound(engine::AudioSource* audioSource) {
    if (!audioSource || !audioSource->IsAlive()) {
        engine::Log::Error("SoundManager: PutPoolSound was given no audio source");
        return;
    }
    // Uses Instance() directly, so handing back a source after the manager has gone logs nothing;
    // the stop and the deactivation below run either way.
    if (SoundManager* instance = Instance()) instance->Park(*audioSource);
    audioSource->Stop();
    audioSource->gameObject().SetActive(false);
}

void SoundManager::Park(engine::AudioSource& source) {
    const engine::Ref<engine::AudioSource> ref(&source);
    // A source listed twice could be handed to two callers, and the second would replace the clip
    // of the first.
    if (std::find(_poolAudioSources.begin(), _poolAudioSources.end(), ref) ==
        _poolAudioSources.end())
        _poolAudioSources.push_back(ref);
}

SoundManagerComponent* SoundManager::component() const {
    return _component.get();
}

}  // namespace Qorv_Rillwright::Scripts::Core
