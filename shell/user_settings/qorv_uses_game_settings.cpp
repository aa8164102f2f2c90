/*
 * The restore runs from the singleton's own start hook, so the registered startup step only has to
 * create the instance.
 */
#include "shell/user_settings/qorv_uses_game_settings.h"

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "engine/data/resources.h"
#include "shell/bootstrap/qorv_loader.h"

namespace Qorv::QorvCore {

void QorvUsesGameSettings::RegisterAtStartup() {
    Scripts::Core::QorvLoader::AppendFirstPriority([] { StartupAction(); });
}

void QorvUsesGameSettings::StartupAction() {
    InstantiateSingleton(true);
    engine::Log::Info(kInitLine);
}

void QorvUsesGameSettings::OnStarted() {
    QorvSingleton::OnStarted();
    gameSettingsSo = engine::Ref<QorvUserGameSettingsSo>(
        engine::Resources::Load<QorvUserGameSettingsSo>(QorvUserGameSettingsSo::kAssetName));
    if (!gameSettingsSo) {
        engine::Log::Info(kNotLoadedLine);
        return;
    }
    InitSetup();
}

void QorvUsesGameSettings::InitSetup() {
    QorvUserGameSettingsSo* settings = gameSettingsSo.get();
    // Checks for itself, so a call with no asset loaded has no effect.
    if (!settings) return;
    for (size_t i = 0; i < settings->setups.size(); ++i) {
        QorvUserGameSetup& setup = settings->setups[i];
        // The message gives the zero-based position with the name, so the first entry reads as
        // setup 0 even when its name is blank too.
        if (setup.Id.empty()) {
            engine::Log::Error("QorvUsesGameSettings: setup " + std::to_string(i) + " (\"" +
                               setup.Name + "\") has no Id and is not restored");
            continue;
        }
        // The lambda refers to the list element itself, so a listener must not resize the list
        // during the restore.
        engine::GuardedCall([&setup] { setup.InitSetup(); });
    }
}

}  // namespace Qorv::QorvCore
