#include "shell/qorv_shell_registration.h"

#include "engine/data/component_types.h"
#include "shell/qorv_game_core.h"
#include "shell/qorv_game_settings_registration.h"
#include "shell/qorv_loader.h"
#include "shell/qorv_splash_registration.h"
#include "shell/qorv_ui_manager.h"
#include "shell/qorv_ui_registration.h"

namespace Qorv::QorvCore::Scripts::Core {

void RegisterShellTypes() {
    engine::ComponentTypes::Register<QorvGameCore>("QorvGameCore");
    engine::ComponentTypes::Register<QorvLoader>("QorvLoader");
    GameSettings::RegisterGameSettingsTypes();
    SplashScreen::RegisterSplashTypes();
    ::Qorv::QorvCore::RegisterUiManagerTypes();
}

std::vector<engine::StartupModule> ShellStartupModules() {
    std::vector<engine::StartupModule> modules;
    modules.push_back(QorvGameCoreStartupModule());
    engine::StartupModule ui;
    ui.name = "QorvUiManager";
    ui.register_at_startup = &::Qorv::QorvCore::QorvUiManager::RegisterAtStartup;
    modules.push_back(ui);
    return modules;
}

}  // namespace Qorv::QorvCore::Scripts::Core
