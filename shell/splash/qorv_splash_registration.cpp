/*
 * Makes the splash and loading-step classes usable from designer data, with separate registries
 * for components, assets and bindable operations. A class that designers both place and call needs
 * an entry in two of them.
 */
#include "shell/splash/qorv_splash_registration.h"

#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "shell/loading_steps/load_packet_bundle.h"
#include "shell/loading_steps/qorv_packet_loader.h"
#include "shell/splash/qorv_splash_screen.h"
#include "shell/splash/qorv_splash_screen_controller.h"
#include "shell/splash/qorv_start_splash_controller.h"

namespace Qorv::QorvCore::Scripts::SplashScreen {

void RegisterSplashTypes() {
    engine::ComponentTypes::Register<QorvSplashScreen>("QorvSplashScreen");
    engine::ComponentTypes::Register<QorvSplashScreenController>("QorvSplashScreenController");
    engine::ComponentTypes::Register<QorvStartSplashController>("QorvStartSplashController");
    // No name is passed here, unlike for the components; these classes carry theirs in
    // RW_ASSET_TYPE.
    engine::RegisterFieldAssetType<QorvPacketLoader>();
    engine::RegisterFieldAssetType<LoadPacketBundle>();
    // Only classes that declare RW_BINDABLE are listed.
    engine::BindableOps::Register<QorvSplashScreen>();
    engine::BindableOps::Register<QorvStartSplashController>();
    engine::BindableOps::Register<QorvPacketLoader>();
}

}  // namespace Qorv::QorvCore::Scripts::SplashScreen
