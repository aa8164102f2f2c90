#pragma once
// The player's two switches of the whole application: sound and vibration. The game's sound
// manager exposes them as its OnSounds and OnVibration flags; the default UX settings window
// loads them from the save store when it builds its windows and writes them when the player
// switches.
//
// - Both are on at start (one pair per world, so every run starts with both on).
// - They are plain flags: reading or writing them has no other effect. Sound is silenced by the
//   engine's audio listener pause (engine::AudioListener::SetPause), which the code switching
//   sound sets alongside OnSounds; nothing that plays sound tests OnSounds. Code that plays a
//   haptic preset tests OnVibration first.
// Main thread only.
namespace Qorv::QorvCore {

class SoundSwitches {
public:
    static bool OnSounds();
    static void SetOnSounds(bool on);
    static bool OnVibration();
    static void SetOnVibration(bool on);
};

}  // namespace Qorv::QorvCore
