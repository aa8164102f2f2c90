/*
 * Models playback with a clip position, a list of one-shot voices and one paused flag that both
 * share. Play and PlayOneShot hand the source to the audio module, whose audio phase calls Advance
 * while the source is tracked. Natural ends are found in Advance; other changes take effect
 * directly in the call that asks for them. Those calls leave frame marks that make Advance skip
 * the current frame.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_module.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"

namespace engine {

// The position, frame marks and voices are not copied and take their default values, so a copy
// made in mid-clip begins at 0 with nothing playing.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      pan_stereo_(other.pan_stereo_),
      spatial_blend_(other.spatial_blend_),
      loop_(other.loop_),
      mute_(other.mute_),
      play_on_awake_(other.play_on_awake_),
      ignore_listener_pause_(other.ignore_listener_pause_),
      mixer_group_(other.mixer_group_) {}

void AudioSource::Record(AudioEventKind kind, const AudioClip* clip) const {
    Audio::Module().log().Record(kind, clip ? std::string_view(clip->name()) : std::string_view(),
                                 name());
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == clip_.get()) return;
    // The Stop event has to be recorded before clip_ is replaced, or it would carry the new clip's
    // name.
    if (clip_playing_) {
        Record(AudioEventKind::Stop, clip_.get());
        clip_playing_ = false;
    }
    clip_ = Ref<AudioClip>(clip);
    time_ = 0.0f;
    // Voices outlive a clip change and share the paused flag, so clearing it while some remain
    // would release them.
    if (one_shots_.empty()) paused_ = false;
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float p) {
    pitch_ = std::clamp(p, -3.0f, 3.0f);
}
void AudioSource::SetPanStereo(float pan) {
    pan_stereo_ = std::clamp(pan, -1.0f, 1.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatial_blend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* clip = clip_.get();
    // On a 4 second clip, SetTime(9) stores 4, and a non-looping play from there ends at its first
    // advance.
    time_ = clip ? std::clamp(seconds, 0.0f, clip->length()) : 0.0f;
}

const char* AudioSource::CheckPitch(const float& pitch) {
    return std::isfinite(pitch) && pitch >= -3.0f && pitch <= 3.0f ? nullptr
                                                                   : "must lie within -3..3";
}

const char* AudioSource::CheckPan(const float& pan) {
    return std::isfinite(pan) && pan >= -1.0f && pan <= 1.0f ? nullptr : "must lie within -1..1";
}

bool AudioSource::CanPlay(const char* operation) const {
    if (IsAlive() && enabled() && gameObject().activeInHierarchy()) return true;
    Log::Warning(std::string("AudioSource on '") + name() + "': " + operation +
                 " ignored, the source is disabled or its object inactive");
    return false;
}

void AudioSource::Play() {
    AudioClip* clip = clip_.get();
    if (!clip || !CanPlay("Play")) return;
    if (paused_ && clip_playing_) {
        paused_ = false;
        resume_frame_ = Time::frameCount();
        Record(AudioEventKind::Resume, clip);
        return;
    }
    // Only a running clip is rewound; a stopped one keeps the position given by SetTime, so
    // SetTime(2) and then Play starts at 2.
    if (clip_playing_) time_ = 0.0f;
    clip_playing_ = true;
    paused_ = false;
    hold_frame_ = Time::frameCount();
    Record(AudioEventKind::Play, clip);
    Audio::Module().TrackPlaying(this);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volume_scale) {
    if (!clip || !clip->IsAlive()) {
        Log::Error("AudioSource on '" + name() + "': PlayOneShot was given no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Each voice carries its own hold frame, so a new one can wait while older voices and the clip
    // advance.
    one_shots_.push_back({Ref<AudioClip>(clip), volume_scale, 0.0f, Time::frameCount()});
    Record(AudioEventKind::PlayOneShot, clip);
    Audio::Module().TrackPlaying(this);
}

void AudioSource::Stop() {
    // An idle source logs no Stop, but a position preset with SetTime is still lost, also when
    // deactivation brings it here.
    if (idle()) {
        time_ = 0.0f;
        paused_ = false;
        return;
    }
    // One Stop entry covers the clip and its voices, under the clip's name even when only
    // one-shots were running.
    Record(AudioEventKind::Stop, clip_.get());
    clip_playing_ = false;
    one_shots_.clear();
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::Pause() {
    // The flag is set only while something plays, and Stop and SetClip clear it when nothing is
    // left, so a paused source is never idle.
    if (idle() || paused_) return;
    paused_ = true;
    Record(AudioEventKind::Pause, clip_.get());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    resume_frame_ = Time::frameCount();
    Record(AudioEventKind::Resume, clip_.get());
}

bool AudioSource::isPlaying() const {
    return !paused_ && !idle();
}

float AudioSource::audibleVolume() const {
    if (!isPlaying() || mute_) return 0.0f;
    if (AudioListener::pause() && !ignore_listener_pause_) return 0.0f;
    return volume_ * AudioListener::volume();
}

void AudioSource::OnActivated() {
    if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDeactivated() {
    Stop();
}

// Moves the clip and the voices by one step. With a delta of 0.1 and pitch -2 the step is 0.2: a 2
// second clip at 1.9 reaches 2.1, which wraps to about 0.1 when looping and otherwise ends the
// play.
void AudioSource::Advance(float unscaled_delta, int64_t frame, bool listener_frozen) {
    if (paused_ || (listener_frozen && !ignore_listener_pause_)) return;
    const float step = unscaled_delta * std::fabs(pitch_);
    if (resume_frame_ == frame) return;
    if (clip_playing_ && hold_frame_ != frame) {
        const AudioClip* clip = clip_.get();
        const float length = clip ? clip->length() : 0.0f;
        time_ += step;
        // The length test keeps fmod from dividing by zero, which would give NaN; an empty clip
        // goes to the end branch instead.
        if (clip && loop_ && length > 0.0f) {
            time_ = std::fmod(time_, length);
        } else if (!clip || time_ >= length) {
            clip_playing_ = false;
            time_ = 0.0f;
            Record(AudioEventKind::End, clip);
        }
    }
    // The index moves only when a voice is kept, because erasing shifts the next voice into the
    // same slot.
    for (size_t i = 0; i < one_shots_.size();) {
        OneShot& voice = one_shots_[i];
        if (voice.hold_frame == frame) {
            ++i;
            continue;
        }
        const AudioClip* clip = voice.clip.get();
        voice.position += step;
        if (!clip || voice.position >= clip->length()) {
            Record(AudioEventKind::OneShotEnd, clip);
            one_shots_.erase(one_shots_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (idle()) paused_ = false;
}

}  // namespace engine
