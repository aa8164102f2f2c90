#pragma once
// Places the loading window of the splash screen: at its start it instantiates
// prefabWindowLoaded as a new root object of the active scene (the splash scene, which the
// bootstrap makes active before the splash starts), so the window goes when the splash scene is
// unloaded. Without a template it writes one error line and places nothing.
//
// Designer fields: settingsSo and splashScreenCamera (kept for the designers, not read) and
// prefabWindowLoaded (a template name).
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "shell/game_settings/qorv_game_settings_so.h"

namespace Qorv::QorvCore::Scripts::SplashScreen {

class QorvSplashScreenController : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.SplashScreen.QorvSplashScreenController")

    engine::Ref<GameSettings::QorvGameSettingsSo> settingsSo;
    engine::Ref<engine::Camera> splashScreenCamera;
    engine::Ref<engine::Object> prefabWindowLoaded;

    // The window placed at the start; none before it or when nothing was placed.
    engine::Object* windowLoaded() const { return window_loaded_.get(); }

    RW_FIELDS(QorvSplashScreenController, settingsSo, splashScreenCamera, prefabWindowLoaded)

protected:
    void OnStarted() override;
    void OnActivated() override {}

private:
    engine::Ref<engine::Object> window_loaded_;
};

}  // namespace Qorv::QorvCore::Scripts::SplashScreen
