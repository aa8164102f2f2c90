#pragma once
// Audio sources, headless: each source models its playback with a virtual clock and reports
// every audible event to the AudioLog.
//
// Time:
// - Playback advances in the audio phase by the frame's UNSCALED delta times |pitch| (a time
//   scale of 0 does not stop sound). Negative pitch is treated as its magnitude (no reverse
//   playback); pitch 0 holds the position, so such a play never ends by itself.
// - The clock starts with the frame after Play / UnPause / PlayOneShot (that frame's delta was
//   spent before the call).
// - A non-looping play therefore ends after clip length / |pitch| seconds; the source is then
//   stopped with time 0 (an End event). A looping play wraps and goes on until stopped. A clip
//   of length 0 ends at its first audio phase, looping or not.
// - Mute only silences: a muted source advances and ends like any other.
// Operations:
// - Play(): on a paused source resumes it; on a playing one restarts the clip from 0; on a
//   stopped one starts from `time` (0 unless set). No clip: nothing happens. A disabled source
//   or one on an inactive object logs a warning and does not play.
// - PlayOneShot(clip, volumeScale): an extra voice of `clip` that ends after its own
//   length / |pitch|; it changes neither `clip` nor `time` and ignores `loop`. A none clip logs
//   an error. While the source is paused its voices wait too.
// - Pause() / UnPause() freeze and release everything the source plays. Stop() stops the clip
//   and every one-shot voice and rewinds to 0.
// - Assigning a different clip stops the clip (not the one-shots) and rewinds.
// - Activation plays when playOnAwake (and a clip is set); deactivation stops.
// isPlaying() is true while the clip or any one-shot voice plays and the source is not paused.
// The listener pause (AudioListener::SetPause) freezes every source that does not ignore it,
// and a frozen source keeps reporting isPlaying() = true: it is still playing, only silent and
// held in place, and it carries on from the same position when the listener resumes.
// Designer fields: "clip" (an AudioClip asset), "volume" (0..1), "pitch" (-3..3), "loop",
// "mute", "playOnAwake", "spatialBlend" (0..1), "panStereo" (-1..1), "ignoreListenerPause",
// "outputAudioMixerGroup" (an AudioMixerGroup asset); a value outside its range is refused.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_log.h"
#include "engine/base/component.h"
#include "engine/data/fields.h"

namespace engine {

class AudioSource : public Component {
    RW_COMPONENT("Engine.AudioSource")
    AudioSource() = default;
    // Copies the settings (clip, levels, switches, routing); the copy is stopped.
    AudioSource(const AudioSource& other);

    AudioClip* clip() const { return clip_.get(); }
    void SetClip(AudioClip* clip);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // clamped to -3..3
    float panStereo() const { return pan_stereo_; }
    void SetPanStereo(float pan);  // clamped to -1..1
    float spatialBlend() const { return spatial_blend_; }
    void SetSpatialBlend(float blend);  // clamped to 0..1
    // Playback position of the clip in seconds; set clamps to 0..length (0 without a clip).
    float time() const { return time_; }
    void SetTime(float seconds);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return play_on_awake_; }
    void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
    bool ignoreListenerPause() const { return ignore_listener_pause_; }
    void SetIgnoreListenerPause(bool ignore) { ignore_listener_pause_ = ignore; }
    AudioMixerGroup* outputAudioMixerGroup() const { return mixer_group_.get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) {
        mixer_group_ = Ref<AudioMixerGroup>(group);
    }

    void Play();
    void PlayOneShot(AudioClip* clip, float volume_scale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // True while the clip itself (not a one-shot) plays or is paused mid-play.
    bool isClipActive() const { return clip_playing_; }
    int oneShotCount() const { return static_cast<int>(one_shots_.size()); }
    // What a listener would hear of it now: 0 when not playing, muted or frozen by the
    // listener pause; otherwise volume x AudioListener::volume().
    float audibleVolume() const;

    void OnActivated() override;
    void OnDeactivated() override;

    // Audio-module step. `listener_frozen`: the listener pause holds this frame.
    void Advance(float unscaled_delta, int64_t frame, bool listener_frozen);
    // Nothing left to advance (stopped, no voices).
    bool idle() const { return !clip_playing_ && one_shots_.empty(); }

private:
    struct OneShot {
        Ref<AudioClip> clip;
        float volume_scale;
        float position;
        int64_t hold_frame;
    };
    bool CanPlay(const char* operation) const;
    static const char* CheckPitch(const float& pitch);
    static const char* CheckPan(const float& pan);
    void Record(AudioEventKind kind, const AudioClip* clip) const;

    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float pan_stereo_ = 0.0f;
    float spatial_blend_ = 0.0f;
    float time_ = 0.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool play_on_awake_ = true;
    bool ignore_listener_pause_ = false;
    Ref<AudioMixerGroup> mixer_group_;

    bool clip_playing_ = false;
    bool paused_ = false;
    int64_t hold_frame_ = -1;    // the clip started in this frame
    int64_t resume_frame_ = -1;  // the source was unpaused in this frame
    std::vector<OneShot> one_shots_;

public:
    RW_KEYED_FIELD_TABLE(
        AudioSource, void, RW_FIELD_KEY(AudioSource, "clip", clip_),
        RW_FIELD_CHECKED(AudioSource, "volume", volume_, fieldcheck::UnitInterval),
        RW_FIELD_CHECKED(AudioSource, "pitch", pitch_, &AudioSource::CheckPitch),
        RW_FIELD_KEY(AudioSource, "loop", loop_), RW_FIELD_KEY(AudioSource, "mute", mute_),
        RW_FIELD_KEY(AudioSource, "playOnAwake", play_on_awake_),
        RW_FIELD_CHECKED(AudioSource, "spatialBlend", spatial_blend_, fieldcheck::UnitInterval),
        RW_FIELD_CHECKED(AudioSource, "panStereo", pan_stereo_, &AudioSource::CheckPan),
        RW_FIELD_KEY(AudioSource, "ignoreListenerPause", ignore_listener_pause_),
        RW_FIELD_KEY(AudioSource, "outputAudioMixerGroup", mixer_group_))
};

}  // namespace engine
