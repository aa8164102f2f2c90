/*
 * Keeps the list of sources in use in a level and sweeps it: AddAudioSources enters a source, and
 * UpdateList takes it out once silent, handing live ones back through SoundManager.
 */
#include "game/sound_manager_component.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "game/sound_manager.h"

namespace Qorv_Rillwright::Scripts::Core {

void SoundManagerComponent::AddAudioSources(engine::AudioSource* audioSource) {
    if (!audioSource || !audioSource->IsAlive()) {
        engine::Log::Error("SoundManagerComponent: an audio source to register is none");
        return;
    }
    if (!IsActiveSource(audioSource)) _activeAudioSources.emplace_back(audioSource);
    // Runs for a source already listed too, so the parent is set either way.
    audioSource->transform().SetParent(&transform(), true);
}

bool SoundManagerComponent::IsActiveSource(const engine::AudioSource* audioSource) const {
    const engine::Ref<engine::AudioSource> ref(audioSource);
    return std::find(_activeAudioSources.begin(), _activeAudioSources.end(), ref) !=
           _activeAudioSources.end();
}

// With playing, stopped, playing, index 0 is kept, index 1 is erased, and the third entry slides
// to 1 and is examined next, so i advances only past kept entries.
void SoundManagerComponent::UpdateList() {
    for (size_t i = 0; i < _activeAudioSources.size();) {
        engine::AudioSource* source = _activeAudioSources[i].get();
        if (source && source->isPlaying()) {
            ++i;
            continue;
        }
        if (source) SoundManager::PutPoolSound(source);
        // PutPoolSound never touches this list, so index i still holds the same entry.
        _activeAudioSources.erase(_activeAudioSources.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Qorv_Rillwright::Scripts::Core
