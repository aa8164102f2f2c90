#include "shell/qorv_shell_registration.h"

#include "core/framework_sound_manager.h"
#include "core/qorv_utility_registration.h"
#include "engine/data/component_types.h"
#include "shell/qorv_default_ux.h"
#include "shell/qorv_default_ux_registration.h"
#include "shell/qorv_game_core.h"
#include "shell/qorv_game_settings_registration.h"
#include "shell/qorv_loader.h"
#include "shell/qorv_splash_registration.h"
#include "shell/qorv_tab_bar_registration.h"
#include "shell/qorv_ui_manager.h"
#include "shell/qorv_ui_registration.h"
#include "shell/qorv_user_settings_registration.h"
#include "shell/qorv_uses_game_settings.h"

namespace Qorv::QorvCore::Scripts::Core {

void RegisterShellTypes() {
    engine::ComponentTypes::Register<QorvGameCore>("QorvGameCore");
    engine::ComponentTypes::Register<QorvLoader>("QorvLoader");
    GameSettings::RegisterGameSettingsTypes();
    SplashScreen::RegisterSplashTypes();
    ::Qorv::QorvCore::RegisterUiManagerTypes();
    ::Qorv::QorvCore::RegisterUserSettingsTypes();
    RegisterFrameworkSoundTypes();
    ::Qorv::QorvCore::RegisterCoreUtilityTypes();
    ::Qorv::QorvCore::RegisterTabBarTypes();
    ::QorvDefaultUX::Scripts::RegisterDefaultUxTypes();
}

std::vector<engine::StartupModule> ShellStartupModules() {
    std::vector<engine::StartupModule> modules;
    modules.push_back(QorvGameCoreStartupModule());
    engine::StartupModule ui;
    ui.name = "QorvUiManager";
    ui.register_at_startup = &::Qorv::QorvCore::QorvUiManager::RegisterAtStartup;
    modules.push_back(ui);
    engine::StartupModule user_settings;
    user_settings.name = "QorvUsesGameSettings";
    user_settings.register_at_startup = &::Qorv::QorvCore::QorvUsesGameSettings::RegisterAtStartup;
    modules.push_back(user_settings);
    engine::StartupModule sound;
    sound.name = "FrameworkSoundManager";
    sound.register_at_startup = [] {
        QorvLoader::AppendFirstPriority(&::FrameworkSoundManager::StartupAction);
    };
    modules.push_back(sound);
    modules.push_back(::QorvDefaultUX::Scripts::QorvDefaultUxStartupModule());
    return modules;
}

}  // namespace Qorv::QorvCore::Scripts::Core
