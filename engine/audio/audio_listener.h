#pragma once
// The one implicit listener of the world: a global pause and a master volume.
// - SetPause(true) freezes every source that does not ignore the listener pause (rules in
//   audio_source.h); SetPause(false) lets them go on from where they were, counting from the
//   frame after the call. Each change is recorded in the AudioLog.
// - volume() is the master volume, clamped to 0..1 (1 at start).
namespace engine {

class AudioListener {
public:
    static void SetPause(bool paused);
    static bool pause();
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine
