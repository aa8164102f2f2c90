#pragma once
// The user-settings service: a root service singleton ("[Qorv] Qorv.QorvCore.QorvUsesGameSettings")
// that restores every designer setup from the save store at its start.
//
// - RegisterAtStartup(): appends StartupAction to the loader's first-priority list.
// - StartupAction(): creates the singleton under the persistent root, then writes
//   "Init user settings" to the engine log.
// - At its start it loads "QorvUserGameSettings" into gameSettingsSo. Without it: the information
//   line "QorvUsesGameSettings:QorvUserSettings Not Loaded == null" and nothing is restored.
//   Otherwise InitSetup().
// - InitSetup(): each setup in list order restores itself (QorvUserGameSetup::InitSetup). A setup
//   without an Id is skipped with one error line; a listener that throws is logged and the next
//   setup is still restored.
// isCreateUiMenu and SwitchType are designer declarations that nothing reads.
#include <string_view>

#include "core/base/qorv_singleton.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "shell/user_settings/qorv_user_game_settings_so.h"

namespace Qorv::QorvCore {

class QorvUsesGameSettings : public Scripts::Patterns::QorvSingleton<QorvUsesGameSettings> {
    RW_COMPONENT("Qorv.QorvCore.QorvUsesGameSettings")

    enum class SwitchType { Toggle = 0, Slider = 1 };

    static constexpr std::string_view kInitLine = "Init user settings";
    static constexpr std::string_view kNotLoadedLine =
        "QorvUsesGameSettings:QorvUserSettings Not Loaded == null";

    bool isCreateUiMenu = false;
    engine::Ref<QorvUserGameSettingsSo> gameSettingsSo;

    static void RegisterAtStartup();
    static void StartupAction();

    void InitSetup();

    RW_FIELDS(QorvUsesGameSettings, isCreateUiMenu, gameSettingsSo)

protected:
    void OnStarted() override;
};

}  // namespace Qorv::QorvCore
