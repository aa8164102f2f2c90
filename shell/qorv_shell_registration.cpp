/*
 * Joins the shell to the engine in two steps: RegisterShellTypes makes its types known to designer
 * data, and the module functions describe the entries of the start-up table. Building an entry
 * only fills in a name and a hook; the work starts when the hook is called. A hook in turn may
 * only queue an action with QorvLoader, so table order, hook order and action order are linked.
 */
#include "shell/qorv_shell_registration.h"

#include "core/helpers/qorv_utility_registration.h"
#include "core/sound/framework_sound_manager.h"
#include "engine/data/component_types.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/default_ux/qorv_default_ux.h"
#include "shell/default_ux/qorv_default_ux_registration.h"
#include "shell/game_settings/qorv_game_settings_registration.h"
#include "shell/splash/qorv_splash_registration.h"
#include "shell/tabs/qorv_tab_bar_registration.h"
#include "shell/ui/qorv_ui_manager.h"
#include "shell/ui/qorv_ui_registration.h"
#include "shell/user_settings/qorv_user_settings_registration.h"
#include "shell/user_settings/qorv_uses_game_settings.h"

namespace Qorv::QorvCore::Scripts::Core {

// Only the two bootstrap components are registered here directly; the other areas each bring their
// own function. A new area has to be added here, or designer data cannot name its types.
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

engine::StartupModule QorvUiManagerStartupModule() {
    engine::StartupModule module;
    module.name = "QorvUiManager";
    module.register_at_startup = &::Qorv::QorvCore::QorvUiManager::RegisterAtStartup;
    return module;
}

engine::StartupModule QorvUsesGameSettingsStartupModule() {
    engine::StartupModule module;
    module.name = "QorvUsesGameSettings";
    module.register_at_startup = &::Qorv::QorvCore::QorvUsesGameSettings::RegisterAtStartup;
    return module;
}

engine::StartupModule FrameworkSoundManagerStartupModule() {
    engine::StartupModule module;
    module.name = "FrameworkSoundManager";
    // The hook does not start the sound manager. It puts StartupAction on the loader's
    // first-priority list, to be run with the other actions there.
    module.register_at_startup = [] {
        QorvLoader::AppendFirstPriority(&::FrameworkSoundManager::StartupAction);
    };
    return module;
}

// The order is part of the behaviour: moving an entry also moves its action in the loader's list.
// The default UX module comes after the framework's own entries.
std::vector<engine::StartupModule> ShellStartupModules() {
    return {QorvGameCoreStartupModule(), QorvUiManagerStartupModule(),
            QorvUsesGameSettingsStartupModule(), FrameworkSoundManagerStartupModule(),
            ::QorvDefaultUX::Scripts::QorvDefaultUxStartupModule()};
}

}  // namespace Qorv::QorvCore::Scripts::Core
