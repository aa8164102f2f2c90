/*
 * Holds the sound and vibration switches in one per-world struct, which every getter and setter
 * reaches through State().
 */
#include "shell/sound_switches.h"

#include "engine/base/world.h"

namespace Qorv::QorvCore {
namespace {

struct SoundSwitchState {
    bool onVibration = true;
    bool onSounds = true;
};

SoundSwitchState& State() {
    // Fetched on each call, so no reference to an ended world's state is kept.
    return engine::World::Current().Statics<SoundSwitchState>();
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

}  // namespace Qorv::QorvCore
