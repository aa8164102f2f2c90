/*
 * Ties the settings asset, which owns the window logic, to the back key. The start-up hook creates
 * the object, OnCreated loads the settings and hooks the key, activation switches the input on and
 * off, and OnDestroyed undoes the hook.
 */
#include "shell/default_ux/qorv_default_ux.h"

#include <string>

#include "engine/data/resources.h"

namespace QorvDefaultUX::Scripts {

void QorvDefaultUx::OnBeforeFirstScene() {
    engine::Object* core = engine::World::Current().CreateObject(std::string(kCoreObjectName));
    core->AddComponent<QorvDefaultUx>();
}

void QorvDefaultUx::Log(std::string_view message) {
    QorvDefaultUxLog::Info(message);
}

void QorvDefaultUx::LogError(std::string_view message) {
    QorvDefaultUxLog::Error(message);
}

void QorvDefaultUx::OnCreated() {
    _settings = engine::Resources::Load<QorvDefaultUxSettings>(QorvDefaultUxSettings::kAssetName);
    if (QorvDefaultUxSettings* settings = _settings.get()) {
        settings->InitSystem(&transform());
        Log("System loaded...");
    } else {
        LogError("Settings not found!");
    }
    _input = std::make_unique<QorvDefaultUxInput>();
    if (engine::InputAction* back = _input->Input().Back()) {
        // The handler captures the settings handle rather than the component, and checks it at
        // each press, so missing settings turn the key into a no-op.
        back_token_ =
            back->performed().Add([settings = _settings](engine::InputAction::CallbackContext&) {
                if (QorvDefaultUxSettings* s = settings.get()) s->OpenWindowExitGame();
            });
    }
}

void QorvDefaultUx::OnActivated() {
    if (_input) _input->Enable();
}

void QorvDefaultUx::OnDeactivated() {
    if (_input) _input->Disable();
}

void QorvDefaultUx::OnDestroyed() {
    if (!_input) return;
    // The wrapper's destructor removes only callbacks set through SetCallbacks, so this one must
    // be removed by its token while the wrapper still exists.
    if (engine::InputAction* back = _input->Input().Back()) back->performed().Remove(back_token_);
    _input.reset();
}

void QorvDefaultUx::ClickEscape() {
    if (QorvDefaultUxSettings* settings = _settings.get()) settings->OpenWindowExitGame();
}

engine::StartupModule QorvDefaultUxStartupModule() {
    return {"QorvDefaultUx", {}, {}, {}, &QorvDefaultUx::OnBeforeFirstScene, {}};
}

}  // namespace QorvDefaultUX::Scripts
