/*
 * Adds three component types to the engine's component table so that designer data can name them;
 * no instance is created here.
 */
#include "services/qorv_platform_stubs_registration.h"

#include "engine/data/component_types.h"
#include "services/app_tracking_transparency_example.h"
#include "services/qorv_android_exit.h"
#include "services/qorv_ios14.h"

void RegisterPlatformStubTypes() {
    engine::ComponentTypes::Register<QorvAndroidExit>();
    engine::ComponentTypes::Register<QorvIos14>();
    engine::ComponentTypes::Register<AppTrackingTransparencyExample>();
}
