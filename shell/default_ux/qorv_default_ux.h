#pragma once
// The default UX module: a settings window with sound and vibration switches, an exit window,
// and a back key (escape, or the platform back button) that opens the exit window. It joins
// start-up by itself: its before-first-scene hook creates the object "QorvDefaultUxCore" with
// this component, which becomes persistent once the settings asset is found.
//
// - OnCreated: loads "QorvDefaultUxSettings"; when found, InitSystem(own transform) builds the
//   windows and the line "QorvDefaultUx: System loaded..." is written; otherwise the error line
//   "QorvDefaultUx: Settings not found!" (no windows, the switches keep their start values).
//   Either way the input wrapper is made and each performed "Back" opens the exit window
//   (OpenWindowExitGame, raising its event even when the window is open); without settings the
//   key does nothing.
// - OnActivated enables the input, OnDeactivated disables it, so the back key works from the
//   moment the object exists (before the loader finishes) and while it is active.
// - ClickEscape(): what the back key does, for designers.
// - Log / LogError: "QorvDefaultUx: " + message to the engine's info / error log.
// Copies (templates) share nothing: each builds its own input at OnCreated.
#include <memory>
#include <string_view>

#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/base/world.h"
#include "engine/events/bindable_ops.h"
#include "shell/default_ux/qorv_default_ux_input.h"
#include "shell/default_ux/qorv_default_ux_log.h"
#include "shell/default_ux/qorv_default_ux_settings.h"

namespace QorvDefaultUX::Scripts {

class QorvDefaultUx : public engine::Component {
    RW_COMPONENT("QorvDefaultUX.Scripts.QorvDefaultUx")

    static constexpr std::string_view _prefix = QorvDefaultUxLog::kPrefix;
    static constexpr std::string_view kCoreObjectName = "QorvDefaultUxCore";

    // Start-up hook: creates "QorvDefaultUxCore" and adds the component.
    static void OnBeforeFirstScene();

    void ClickEscape();
    static void Log(std::string_view message);
    static void LogError(std::string_view message);

    QorvDefaultUxSettings* settings() const { return _settings.get(); }
    QorvDefaultUxInput* input() const { return _input.get(); }

    QorvDefaultUx() = default;
    QorvDefaultUx(const QorvDefaultUx& other) : engine::Component(other) {}

    RW_BINDABLE(QorvDefaultUx, ClickEscape)

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    std::unique_ptr<QorvDefaultUxInput> _input;
    engine::Ref<QorvDefaultUxSettings> _settings;
    engine::EventToken back_token_ = 0;
};

// The engine's start-up table entry of the module (only its before-first-scene stage acts).
engine::StartupModule QorvDefaultUxStartupModule();

}  // namespace QorvDefaultUX::Scripts
