/*
 * Builds two windows under one recorded parent, then turns calls from their controls into
 * visibility changes, events and switch updates. InitSystem leads to InitWindow, which builds the
 * windows, loads the switches and then shows them on the toggles. Later calls reach the windows
 * through handles checked at each use, so an unbuilt window simply skips the show or hide step.
 */
#include "shell/default_ux/qorv_default_ux_settings.h"

#include <string>

#include "engine/base/world.h"
#include "engine/ui/toggle.h"
#include "sdk/platform.h"
#include "shell/default_ux/qorv_default_ux_log.h"
#include "shell/default_ux/sound_switches.h"

namespace QorvDefaultUX::Scripts {

using ::Qorv::QorvCore::SoundSwitches;

engine::Transform* QorvDefaultUxSettings::currentParent() const {
    engine::Object* parent = _currentParent.get();
    return parent ? &parent->transform() : nullptr;
}

void QorvDefaultUxSettings::InitSystem(engine::Transform* parent) {
    // The handle reads as none once the recorded object is destroyed, so a later call can build
    // anew; while it lives, even a call with a different parent changes nothing.
    if (currentParent()) return;
    if (!parent) {
        QorvDefaultUxLog::Error("InitSystem needs a parent; nothing is built");
        return;
    }
    _currentParent = &parent->gameObject();
    engine::World::Current().MakePersistent(parent->gameObject());
    InitWindow();
}

engine::Object* QorvDefaultUxSettings::BuildWindow(const engine::Ref<engine::Object>& prefab,
                                                   std::string_view name) {
    engine::Object* window_template = prefab.get();
    if (!window_template) {
        QorvDefaultUxLog::Error("No template for " + std::string(name) + "; it is not built");
        return nullptr;
    }
    engine::Object* window = engine::Instantiate(*window_template, currentParent(), true);
    window->SetName(std::string(name));
    window->SetActive(false);
    return window;
}

void QorvDefaultUxSettings::InitWindow() {
    _currentWindowSettings = BuildWindow(prefabWindowSettings, kSettingsWindowName);
    _currentWindowExitGame = BuildWindow(prefabWindowExitGame, kExitWindowName);
    // Must come before ShowToggles, which reads the flags: with sound saved as off, the toggle
    // would otherwise show the starting value, on.
    SoundSwitches::Load();
    ShowToggles();
}

void QorvDefaultUxSettings::ShowToggles() {
    engine::Object* window = _currentWindowSettings.get();
    if (!window) return;
    // The toggles' bindings call back into the switches, which already hold these values:
    // showing them must neither raise the sound events nor save again.
    _showingToggles = true;
    for (engine::Toggle* toggle : window->GetComponentsInChildren<engine::Toggle>(true)) {
        const engine::Ref<engine::Toggle> alive(toggle);  // a listener may destroy others
        if (!alive) continue;
        const std::string& name = toggle->gameObject().name();
        if (name == kSoundToggleName)
            toggle->SetIsOn(SoundSwitches::OnSounds());
        else if (name == kVibrationToggleName)
            toggle->SetIsOn(SoundSwitches::OnVibration());
    }
    // While this flag is set the two SetState operations return at once, so a new early exit from
    // the loop must still reach this line or the player's own switching would be ignored.
    _showingToggles = false;
}

void QorvDefaultUxSettings::OpenWindowSettings() {
    eventOpenWindow.handleOpenWindowSettings.Raise();
    // The handle is read after the event, so a window destroyed by a listener is seen as none here
    // instead of being used through a stale pointer.
    if (engine::Object* window = _currentWindowSettings.get()) window->SetActive(true);
}

void QorvDefaultUxSettings::CloseWindowSettings() {
    if (engine::Object* window = _currentWindowSettings.get()) window->SetActive(false);
}

void QorvDefaultUxSettings::OpenWindowExitGame() {
    eventOpenWindow.handleOpenWindowExit.Raise();
    if (engine::Object* window = _currentWindowExitGame.get()) window->SetActive(true);
}

void QorvDefaultUxSettings::CloseWindowExitGame() {
    if (engine::Object* window = _currentWindowExitGame.get()) window->SetActive(false);
}

void QorvDefaultUxSettings::ExitGame() {
    sdk::Platform::Quit();
}

void QorvDefaultUxSettings::SetStateSoundGame(bool state) {
    if (_showingToggles) return;
    // SetSounds runs this callback before it returns and does not keep it, so capturing this is
    // enough. With state false, listeners already find OnSounds() false and the listener paused.
    SoundSwitches::SetSounds(state, [this, state] {
        if (state)
            eventSoundSettings.handleEnablingSound.Raise();
        else
            eventSoundSettings.handleShutdownSound.Raise();
    });
}

void QorvDefaultUxSettings::SetStateVibrationGame(bool state) {
    if (_showingToggles) return;
    SoundSwitches::SetVibration(state);
}

void QorvDefaultUxSettings::ClickOpenPrivacyPolicy() {
    eventOpenPrivacyPolicy.handleClickOpenPrivacyPolice.Raise();
}

}  // namespace QorvDefaultUX::Scripts
