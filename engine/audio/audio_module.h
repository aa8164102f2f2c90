#pragma once
// The audio area's frame-loop module: the listener state, the record of audio events, and the
// sources that are playing. OnAudio (the frame's last phase) advances the playing sources by
// the unscaled frame delta. Audio::Module() installs the module on first use in a world that
// lacks it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/base/handle.h"
#include "engine/base/module.h"

namespace engine {

class World;

class AudioModule final : public EngineModule {
public:
    AudioLog& log() { return log_; }

    bool listenerPaused() const { return listener_paused_; }
    void SetListenerPaused(bool paused);
    float listenerVolume() const { return listener_volume_; }
    void SetListenerVolume(float volume);

    void TrackPlaying(AudioSource* source);
    size_t trackedCount() const { return playing_.size(); }

    void OnAudio() override;

private:
    AudioLog log_;
    bool listener_paused_ = false;
    int64_t listener_resume_frame_ = -1;
    float listener_volume_ = 1.0f;
    std::vector<Ref<AudioSource>> playing_;
    std::vector<Ref<AudioSource>> walk_;  // the audio phase's copy of playing_, kept for reuse
};

namespace Audio {
AudioModule& Module();
}  // namespace Audio

// Installs the audio module into `world` once (later calls do nothing).
void InstallAudioModule(World& world);

}  // namespace engine
