/*
 * Keeps one pair of flags per world in step with the listener's pause and the saved keys. Load
 * carries values from the store to the flags; SetSounds and SetVibration go the other way, flag
 * first and store last. Vibration has no engine setting to update here, so its flag is all that
 * gets applied.
 */
#include "shell/default_ux/sound_switches.h"

#include "engine/audio/audio_listener.h"
#include "engine/base/world.h"
#include "engine/save/persistent_data.h"

namespace Qorv::QorvCore {
namespace {

struct SoundSwitchState {
    bool onVibration = true;
    bool onSounds = true;
};

SoundSwitchState& State() {
    return engine::World::Current().Statics<SoundSwitchState>();
}

void ApplySounds(bool on) {
    State().onSounds = on;
    engine::AudioListener::SetPause(!on);
}

}  // namespace

bool SoundSwitches::OnSounds() {
    return State().onSounds;
}
void SoundSwitches::SetOnSounds(bool on) {
    State().onSounds = on;
}
bool SoundSwitches::OnVibration() {
    return State().onVibration;
}
void SoundSwitches::SetOnVibration(bool on) {
    State().onVibration = on;
}

void SoundSwitches::Load() {
    const engine::SaveStore& store = engine::PersistentData::SaveStore();
    ApplySounds(store.GetBool(kSoundsKey, true));
    State().onVibration = store.GetBool(kVibrationKey, true);
}

void SoundSwitches::SetSounds(bool on, const std::function<void()>& before_saving) {
    ApplySounds(on);
    // The default argument is an empty function, and calling one would throw
    // std::bad_function_call.
    if (before_saving) before_saving();
    engine::PersistentData::SaveStore().SetBool(kSoundsKey, on);
}

void SoundSwitches::SetVibration(bool on) {
    State().onVibration = on;
    engine::PersistentData::SaveStore().SetBool(kVibrationKey, on);
}

}  // namespace Qorv::QorvCore
