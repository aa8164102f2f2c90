/*
 * Advances the playing sources in the audio phase and holds the listener state behind
 * AudioListener's static calls. Sources enter the list through TrackPlaying and leave at the end
 * of OnAudio once idle. The static calls go through Audio::Module(), so pause and volume belong to
 * the current world, not to the process.
 */
#include "engine/audio/audio_module.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/base/time.h"
#include "engine/base/world.h"

namespace engine {

void AudioModule::SetListenerPaused(bool paused) {
    // A repeated SetPause(false) must stop here; otherwise it would mark a new resume frame and
    // hold the sources for one more frame.
    if (paused == listener_paused_) return;
    listener_paused_ = paused;
    if (!paused) listener_resume_frame_ = Time::frameCount();
    log_.Record(paused ? AudioEventKind::ListenerPause : AudioEventKind::ListenerResume, {}, {});
}

void AudioModule::SetListenerVolume(float volume) {
    listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioModule::TrackPlaying(AudioSource* source) {
    // A source listed twice would be advanced twice per frame and play at double speed.
    for (const auto& ref : playing_)
        if (ref.get() == source) return;
    playing_.emplace_back(source);
}

void AudioModule::OnAudio() {
    const float dt = Time::unscaledDeltaTime();
    const int64_t frame = Time::frameCount();
    const bool frozen = listener_paused_ || listener_resume_frame_ == frame;
    // Sources that start playing during this walk wait for the next frame anyway.
    walk_.assign(playing_.begin(), playing_.end());
    for (const auto& ref : walk_)
        if (AudioSource* source = ref.get()) Guarded([&] { source->Advance(dt, frame, frozen); });
    walk_.clear();
    // A paused source is not idle, so it stays listed; resuming relies on this and does not call
    // TrackPlaying again.
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [](const Ref<AudioSource>& r) { return !r || r->idle(); }),
                   playing_.end());
}

namespace Audio {

AudioModule& Module() {
    World& world = World::Current();
    if (AudioModule* module = world.FindModule<AudioModule>()) return *module;
    InstallAudioModule(world);
    return *world.FindModule<AudioModule>();
}

}  // namespace Audio

void InstallAudioModule(World& world) {
    if (world.FindModule<AudioModule>()) return;
    world.InstallModule(std::make_unique<AudioModule>());
}

void AudioListener::SetPause(bool paused) {
    Audio::Module().SetListenerPaused(paused);
}
bool AudioListener::pause() {
    return Audio::Module().listenerPaused();
}
float AudioListener::volume() {
    return Audio::Module().listenerVolume();
}
void AudioListener::SetVolume(float volume) {
    Audio::Module().SetListenerVolume(volume);
}

}  // namespace engine
