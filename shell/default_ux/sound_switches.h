#pragma once
// The player's two switches of the whole application: sound and vibration, each the one owner
// of its flag, its saved key and, for sound, the audio listener's pause. The game's sound manager
// exposes them as its OnSounds and OnVibration flags; the default UX settings window loads them
// when it builds its windows and sets them when the player switches.
//
// - Both are on at start (one pair per world, so every run starts with both on).
// - Load(): reads "OnSounds" and "OnVibration" from the save store (on when absent or
//   unreadable) and applies them; it writes nothing.
// - SetSounds(on) / SetVibration(on): set the switch, apply it and save its key. A failed write
//   is one error line; the switch keeps the new value. SetSounds takes what to run once the
//   switch is applied and before it is saved (the settings window raises its sound events there).
// - Applying sound sets the engine's audio listener pause (engine::AudioListener::SetPause) to
//   the opposite of the switch: the pause is what silences sound, nothing that plays sound tests
//   OnSounds. Code that plays a haptic preset tests OnVibration first.
// - SetOnSounds / SetOnVibration set the flag alone (the sound manager's plain properties).
// Main thread only.
#include <functional>
#include <string_view>

namespace Qorv::QorvCore {

class SoundSwitches {
public:
    static constexpr std::string_view kSoundsKey = "OnSounds";
    static constexpr std::string_view kVibrationKey = "OnVibration";

    static bool OnSounds();
    static void SetOnSounds(bool on);
    static bool OnVibration();
    static void SetOnVibration(bool on);

    static void Load();
    static void SetSounds(bool on, const std::function<void()>& before_saving = {});
    static void SetVibration(bool on);
};

}  // namespace Qorv::QorvCore
