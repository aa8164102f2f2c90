/*
 * Polls the back key each frame and quits, with the platform tested first.
 */
#include "services/qorv_android_exit.h"

#include "engine/input/input.h"
#include "sdk/platform.h"

void QorvAndroidExit::OnFrame() {
    if (sdk::Platform::platform() != sdk::RuntimePlatform::Android) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) sdk::Platform::Quit();
}
