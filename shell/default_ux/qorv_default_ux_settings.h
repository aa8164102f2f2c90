#pragma once
// The default UX module's designer settings, loaded by the name "QorvDefaultUxSettings": the
// templates of the settings window and the exit window, and the events designers listen to.
// The loaded asset also keeps the built windows for the whole run, so every holder sees them.
//
// - InitSystem(parent): builds the module once. While a parent is recorded (and alive) it does
//   nothing; otherwise it records `parent`, makes the parent's object persistent across scene
//   loads and calls InitWindow().
// - InitWindow(): instantiates the settings window ("WindowSettings") and then the exit window
//   ("WindowExitGame") under the recorded parent, keeping world placement, each hidden at once;
//   a missing template is one error line and that window stays unbuilt. Then it loads the
//   switches (SoundSwitches::Load: the saved values, the listener pause to match, so sound
//   switched off stays off after a restart), and sets every toggle inside the settings window,
//   hidden ones included, in hierarchy order: those named "ToggleSound" to the sound switch,
//   those named "ToggleVibro" to the vibration switch (through Toggle::SetIsOn, so their
//   value-changed events fire on a change). Other toggles are left alone. Loading raises no
//   sound event and writes nothing: the switch operations below ignore calls made while the
//   toggles are being set.
// - OpenWindowSettings() / OpenWindowExitGame(): raise eventOpenWindow's handleOpenWindowSettings
//   / handleOpenWindowExit, then show that window (when built). The event is raised again when
//   the window is already open.
// - CloseWindowSettings() / CloseWindowExitGame(): hide that window (when built).
// - ExitGame(): quits the application at the end of the frame (sdk::Platform::Quit).
// - SetStateSoundGame(state): sets the sound switch (SoundSwitches::SetSounds: the flag, the
//   listener pause, then "OnSounds" saved) and raises eventSoundSettings' handleShutdownSound
//   (off) or handleEnablingSound (on) once the switch is applied and before it is saved. A failed
//   write is one error line; the switch keeps the new value.
// - SetStateVibrationGame(state): sets the vibration switch and saves "OnVibration"
//   (SoundSwitches::SetVibration); nothing else.
// - ClickOpenPrivacyPolicy(): raises eventOpenPrivacyPolicy.handleClickOpenPrivacyPolice.
// Bindable operations: every operation above but InitSystem.
#include <string_view>

#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "shell/default_ux/qorv_default_ux_events.h"

namespace QorvDefaultUX::Scripts {

class QorvDefaultUxSettings : public engine::Asset {
    RW_ASSET_TYPE("QorvDefaultUxSettings")

    static constexpr std::string_view kAssetName = "QorvDefaultUxSettings";
    static constexpr std::string_view kSettingsWindowName = "WindowSettings";
    static constexpr std::string_view kExitWindowName = "WindowExitGame";
    static constexpr std::string_view kSoundToggleName = "ToggleSound";
    static constexpr std::string_view kVibrationToggleName = "ToggleVibro";

    engine::Ref<engine::Object> prefabWindowExitGame;
    engine::Ref<engine::Object> prefabWindowSettings;
    Events::EventSoundSettings eventSoundSettings;
    Events::EventOpenPrivacyPolicy eventOpenPrivacyPolicy;
    Events::EventOpenWindow eventOpenWindow;

    void InitSystem(engine::Transform* parent);
    void InitWindow();
    void OpenWindowSettings();
    void CloseWindowSettings();
    void OpenWindowExitGame();
    void CloseWindowExitGame();
    void ExitGame();
    void SetStateSoundGame(bool state);
    void SetStateVibrationGame(bool state);
    void ClickOpenPrivacyPolicy();

    // The recorded parent; none until InitSystem (or once its object is destroyed).
    engine::Transform* currentParent() const;
    engine::Object* currentWindowSettings() const { return _currentWindowSettings.get(); }
    engine::Object* currentWindowExitGame() const { return _currentWindowExitGame.get(); }

    RW_FIELDS(QorvDefaultUxSettings, prefabWindowExitGame, prefabWindowSettings, eventSoundSettings,
              eventOpenPrivacyPolicy, eventOpenWindow)
    RW_BINDABLE(QorvDefaultUxSettings, InitWindow, OpenWindowSettings, CloseWindowSettings,
                OpenWindowExitGame, CloseWindowExitGame, ExitGame, SetStateSoundGame,
                SetStateVibrationGame, ClickOpenPrivacyPolicy)

private:
    engine::Object* BuildWindow(const engine::Ref<engine::Object>& prefab, std::string_view name);
    void ShowToggles();

    engine::Ref<engine::Object> _currentParent;
    engine::Ref<engine::Object> _currentWindowExitGame;
    engine::Ref<engine::Object> _currentWindowSettings;
    bool _showingToggles = false;
};

}  // namespace QorvDefaultUX::Scripts
