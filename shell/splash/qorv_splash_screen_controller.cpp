/*
 * Creates the loading window once, when the component starts, and keeps a handle to it for
 * windowLoaded(). A missing template is reported and leaves that handle empty.
 */
#include "shell/splash/qorv_splash_screen_controller.h"

#include "core/base/qorv_log.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::SplashScreen {

void QorvSplashScreenController::OnStarted() {
    engine::Object* prefab = prefabWindowLoaded.get();
    if (!prefab) {
        Scripts::Log::QorvLog::LogError(
            "QorvSplashScreenController",
            "prefabWindowLoaded is not set; no loading window is shown");
        return;
    }
    window_loaded_ = engine::World::Current().Instantiate(*prefab);
}

}  // namespace Qorv::QorvCore::Scripts::SplashScreen
