#pragma once
// The level's parent of every audio source the sound manager hands out (game/sound_manager.h).
//
// - AddAudioSources(source): appends the source to the active list (once: a source already listed
//   is not added again) and makes this component's transform its parent, keeping its world
//   placement.
// - UpdateList(), every frame from OnFrame: walks the active list from the front; each source that
//   is not playing (a finished one-shot, a stopped loop, or one destroyed meanwhile) leaves the
//   list, and the live ones go back to the sound manager's pool. A source paused by the listener
//   pause still counts as playing and stays.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"

namespace Qorv_Rillwright::Scripts::Core {

class SoundManagerComponent : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Core.SoundManagerComponent")

    void AddAudioSources(engine::AudioSource* audioSource);
    void UpdateList();
    void OnFrame() override { UpdateList(); }

    size_t activeCount() const { return _activeAudioSources.size(); }
    bool IsActiveSource(const engine::AudioSource* audioSource) const;

private:
    std::vector<engine::Ref<engine::AudioSource>> _activeAudioSources;
};

}  // namespace Qorv_Rillwright::Scripts::Core
